// The one table of the game's pictures and bitmap fonts: every file vostrel-media writes, its canvas size
// and every source rectangle the game, its sprite definitions and the engine's explosion and particle
// presets read from it. The drawing code places its art by these rectangles and the media test loads each
// file through the engine and checks it against them, so a rectangle is written down once, here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "shell/sprite_sheet.h"

namespace vostrel_media {

struct Rect {
    std::string_view label;  // what reads the rectangle: a sprite definition, a preset, a screen element
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

// One picture: the file is `name` + ".png" (the name is the reference name the packs use).
struct PictureSpec {
    std::string_view name;
    int width = 0;
    int height = 0;
    std::span<const Rect> rects;
};

// ---- Tile set "mapblocks": tiles 1 to 35, 40 x 40 on a 41-pixel pitch, 6 across and 6 down ----------------
inline constexpr int kTileSize = 40;
inline constexpr int kTilePitch = 41;
inline constexpr int kTilesAcross = 6;
inline constexpr int kTilesDown = 6;
inline constexpr int kTileCount = 35;
inline constexpr int kWallVariants = 16;  // 1 to 16; variant v joins the wall neighbours in bits of v - 1
inline constexpr int kTileSwitch = 17;
inline constexpr int kTileStart = 18;
inline constexpr int kTileGemSite = 19;
inline constexpr int kTileFirstCracked = 20;  // cracked wall = intact wall + 19
// Bits of (variant - 1): which neighbours of a wall cell are walls too.
inline constexpr int kWallNorth = 1;
inline constexpr int kWallEast = 2;
inline constexpr int kWallSouth = 4;
inline constexpr int kWallWest = 8;

constexpr int TileX(int tile) {
    return (tile - 1) % kTilesAcross * kTilePitch;
}
constexpr int TileY(int tile) {
    return (tile - 1) / kTilesAcross * kTilePitch;
}

inline constexpr Rect kTileRects[kTileCount] = {
    {"wall 1", TileX(1), TileY(1), 40, 40},       {"wall 2", TileX(2), TileY(2), 40, 40},
    {"wall 3", TileX(3), TileY(3), 40, 40},       {"wall 4", TileX(4), TileY(4), 40, 40},
    {"wall 5", TileX(5), TileY(5), 40, 40},       {"wall 6", TileX(6), TileY(6), 40, 40},
    {"wall 7", TileX(7), TileY(7), 40, 40},       {"wall 8", TileX(8), TileY(8), 40, 40},
    {"wall 9", TileX(9), TileY(9), 40, 40},       {"wall 10", TileX(10), TileY(10), 40, 40},
    {"wall 11", TileX(11), TileY(11), 40, 40},    {"wall 12", TileX(12), TileY(12), 40, 40},
    {"wall 13", TileX(13), TileY(13), 40, 40},    {"wall 14", TileX(14), TileY(14), 40, 40},
    {"wall 15", TileX(15), TileY(15), 40, 40},    {"wall 16", TileX(16), TileY(16), 40, 40},
    {"switch", TileX(17), TileY(17), 40, 40},     {"start", TileX(18), TileY(18), 40, 40},
    {"gem site", TileX(19), TileY(19), 40, 40},   {"cracked 1", TileX(20), TileY(20), 40, 40},
    {"cracked 2", TileX(21), TileY(21), 40, 40},  {"cracked 3", TileX(22), TileY(22), 40, 40},
    {"cracked 4", TileX(23), TileY(23), 40, 40},  {"cracked 5", TileX(24), TileY(24), 40, 40},
    {"cracked 6", TileX(25), TileY(25), 40, 40},  {"cracked 7", TileX(26), TileY(26), 40, 40},
    {"cracked 8", TileX(27), TileY(27), 40, 40},  {"cracked 9", TileX(28), TileY(28), 40, 40},
    {"cracked 10", TileX(29), TileY(29), 40, 40}, {"cracked 11", TileX(30), TileY(30), 40, 40},
    {"cracked 12", TileX(31), TileY(31), 40, 40}, {"cracked 13", TileX(32), TileY(32), 40, 40},
    {"cracked 14", TileX(33), TileY(33), 40, 40}, {"cracked 15", TileX(34), TileY(34), 40, 40},
    {"cracked 16", TileX(35), TileY(35), 40, 40},
};

// ---- Backdrop "background": drawn doubled over the 1000 x 760 map window, one 20-pixel square per cell ------
inline constexpr int kBackdropCell = 20;
inline constexpr Rect kBackdropRects[] = {{"backdrop", 0, 0, 500, 380}};

// ---- Sprite sheet "gfx": the 31 sprite definitions, the how-to-play pictures and the HUD stock icons ------
// The layout is the game's own (shell/sprite_sheet.h): its sprite definitions first, then the how-to-play
// pictures; the HUD's stock icons are the frames kSheetFlatLinerBlue and kSheetGrenadeBlue.
inline constexpr int kSpriteDefinitions = static_cast<int>(vostrel::kSpriteFrames.size());
inline constexpr auto kSpriteRects = [] {
    std::array<Rect, vostrel::kSpriteFrames.size() + vostrel::kHowToPlayFrames.size()> rects{};
    std::size_t i = 0;
    for (const auto& frames : {std::span<const vostrel::SheetFrame>(vostrel::kSpriteFrames),
                               std::span<const vostrel::SheetFrame>(vostrel::kHowToPlayFrames)}) {
        for (const vostrel::SheetFrame& frame : frames)
            rects[i++] = Rect{frame.Name, frame.SrcX, frame.SrcY, frame.Width, frame.Height};
    }
    return rects;
}();

// ---- Effects image "pylres": the regions the explosion presets (styles) and particle presets read --------
inline constexpr Rect kEffectRects[] = {
    {"styles 1-4: smoke puff", 0, 0, 32, 29},
    {"styles 5-6: small puff", 34, 2, 20, 21},
    {"style 8: burst", 90, 0, 60, 65},
    {"style 9: ring burst", 90, 65, 64, 64},
    {"styles 10-13: shards", 154, 0, 50, 45},
    {"styles 14-15: cloud", 0, 32, 64, 64},
    {"styles 16-17: small cloud", 0, 96, 32, 32},
    {"styles 18-19: ring", 58, 1, 32, 32},
    {"styles 20-25: debris 0", 0, 130, 16, 16},
    {"styles 20-25: debris 1", 16, 130, 16, 16},
    {"styles 20-25: debris 2", 32, 130, 16, 16},
    {"styles 20-25: debris 3", 48, 130, 16, 16},
    {"styles 20-25: debris 4", 64, 130, 16, 16},
    {"styles 20-25: debris 5", 80, 130, 16, 16},
    {"styles 20-25: debris 6", 96, 130, 16, 16},
    {"styles 20-25: debris 7", 112, 130, 16, 16},
    {"styles 20-25: debris 8", 128, 130, 16, 16},
    {"styles 20-25: debris 9", 144, 130, 16, 16},
    {"styles 20-25: debris 10", 160, 130, 16, 16},
    {"styles 20-25: debris 11", 176, 130, 16, 16},
    {"styles 20-25: debris 12", 192, 130, 16, 16},
    {"styles 20-25: debris 13", 208, 130, 16, 16},
    {"styles 20-25: debris 14", 224, 130, 16, 16},
    {"styles 20-25: debris 15", 240, 130, 16, 16},
    {"styles 26-37, particles 29-44: spark", 155, 48, 18, 18},
    {"styles 38-43, particles 13-28: flare", 180, 50, 40, 41},
    {"styles 44-45: star", 0, 150, 50, 50},
    {"styles 46-48: wide flash", 50, 150, 86, 46},
    {"styles 49-51: wide flash 2", 135, 150, 87, 49},
    {"styles 52-71: flash a", 1, 202, 18, 18},
    {"styles 52-71: flash b", 21, 202, 18, 18},
    {"styles 52-71: flash c", 41, 201, 21, 19},
    {"styles 52-71: flash d", 65, 197, 29, 29},
    {"styles 52-71: flash e", 99, 197, 27, 26},
    {"style 72: glow ring", 204, 0, 31, 31},
    {"styles 73-84: star a", 129, 199, 32, 33},
    {"styles 73-84: star b", 165, 202, 32, 30},
    {"styles 73-84: star c", 200, 202, 32, 33},
    {"styles 85-90: streak 0", 200, 95, 3, 20},
    {"styles 85-90: streak 1", 204, 95, 3, 20},
    {"styles 85-90: streak 2", 208, 95, 3, 20},
    {"styles 85-90: streak 3", 212, 95, 3, 20},
    {"styles 85-90: streak 4", 216, 95, 3, 20},
    {"styles 85-90: streak 5", 220, 95, 3, 20},
    {"styles 85-90: streak 6", 224, 95, 3, 20},
    {"styles 85-90: streak 7", 228, 95, 3, 20},
    {"styles 91-92: dot", 240, 0, 8, 8},
    {"styles 93-94: pixel", 250, 0, 1, 1},
    {"particles 1-4: puff", 67, 47, 20, 20},
    {"particles 5-8: glow", 155, 70, 20, 20},
    {"particles 9, 46: flame up", 68, 70, 18, 27},
    {"particle 10: flame up 2", 68, 98, 18, 27},
    {"particle 11: flame side", 36, 95, 27, 18},
    {"particle 12: flame side 2", 36, 113, 27, 18},
    {"particle 45: ring", 155, 92, 20, 20},
};

// ---- Panel square "square", title graphic "vq_title" and title splash "zuv_title" ------------------------
inline constexpr Rect kSquareRects[] = {{"panel", 0, 0, 500, 500}};
// The title graphic is one 998 x 250 picture drawn as two halves at x 12 and x 510 (2 pixels overlap).
inline constexpr int kTitleWidth = 998;
inline constexpr int kTitleHalfStep = 498;
inline constexpr Rect kTitleRects[] = {{"title left half", 0, 0, 500, 250}, {"title right half", 0, 250, 500, 250}};
// The splash is one 800 x 250 picture drawn as two halves side by side.
inline constexpr Rect kSplashRects[] = {{"splash left half", 0, 0, 400, 250}, {"splash right half", 0, 250, 400, 250}};

// ---- The bottom line: the hint line (black) and the song line (blues) in font 1 at screen y 738 ---------------
// It lies over the backdrop's foot (the backdrop is drawn doubled from (12, 4)), over the feet of the title
// screen's panels (their tops at y 265) and over the bottom wall row in play (its top at y 724). The art keeps
// a light band under it on all three: the backdrop and the panel carry a rail from y 730 to 760 on screen,
// and a wall whose south side is open has a glass window that shows the rail of the backdrop beneath.
inline constexpr int kBottomLineTop = 738;
inline constexpr int kBottomLineBottom = 753;  // font 1 lines are 15 pixels high
inline constexpr int kBottomLineLeft = 20;
inline constexpr int kBottomLineRight = 1000;
inline constexpr int kBottomRailTop = 730;
inline constexpr int kBottomRailBottom = 760;
inline constexpr int kBackdropLeft = 12;
inline constexpr int kBackdropTop = 4;
inline constexpr int kTitlePanelTop = 265;
inline constexpr int kBottomWallRowTop = 724;
// The window of a south-open wall, in rows of the tile: the bottom line's rows with a little room.
inline constexpr int kWallWindowTop = kBottomLineTop - kBottomWallRowTop - 2;
inline constexpr int kWallWindowBottom = kBottomLineBottom - kBottomWallRowTop + 3;

inline constexpr PictureSpec kPictures[] = {
    {"mapblocks", 256, 256, kTileRects},   {"background", 500, 380, kBackdropRects},
    {"gfx", 256, 256, kSpriteRects},       {"pylres", 256, 256, kEffectRects},
    {"square", 500, 500, kSquareRects},    {"vq_title", 500, 500, kTitleRects},
    {"zuv_title", 400, 500, kSplashRects},
};

// ---- Bitmap fonts: glyphs 32 to 126 ----------------------------------------------------------------------
inline constexpr int kFirstChar = 32;
inline constexpr int kLastChar = 126;

struct FontSpec {
    std::string_view texture;      // glyph picture, texture + ".png"
    std::string_view description;  // description file, description + ".txt"
    std::string_view faceFile;     // the DejaVu face it is rendered from
    int pixelSize = 0;             // FreeType pixel size
    int maxHeight = 0;             // the glyph height the fixed layouts leave room for
    int textureWidth = 0;
};

inline constexpr FontSpec kFonts[] = {
    {"a9_t", "a9_d", "DejaVuSansCondensed.ttf", 12, 15, 256},
    {"a18_t", "a18_d", "DejaVuSans.ttf", 18, 25, 256},
    {"a18bi_t", "a18bi_d", "DejaVuSans-BoldOblique.ttf", 22, 30, 256},
};

}  // namespace vostrel_media
