// The contact sheet of vostrel-media --preview: every picture as the game loads it (the small sheets
// doubled) on a checked ground, each with its name, and lines of each bitmap font drawn on the panel in
// the colours the game uses, to judge the look and the legibility in one picture.
#include <algorithm>
#include <string>
#include <string_view>

#include "lettering.h"
#include "media.h"

namespace vostrel_media {

namespace {

// Used twice over: as the border round the sheet and as the gap between neighbouring pictures and
// rows.
constexpr int kMargin = 24;
// Height of the strip a label takes. Each picture starts this far below the y it is given, so a
// row is its picture height plus kLabel plus kMargin.
constexpr int kLabel = 22;

// Squares are counted until they reach past the edge and the clip trims the last ones: a width of
// 20 draws three columns, 24 pixels, of which 20 show. The grey alternates with the parity of
// column plus row, so transparent parts of a picture stand out.
void Checks(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    for (int cy = 0; cy * 8 < h; ++cy) {
        for (int cx = 0; cx * 8 < w; ++cx) {
            const double grey = (cx + cy) % 2 == 0 ? 0.16 : 0.22;
            cairo_set_source_rgb(cr, grey, grey, grey);
            cairo_rectangle(cr, x + cx * 8, y + cy * 8, 8, 8);
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

// The lettering is only a mask: the colour set first is painted through it, with its top left
// corner at x, y.
void Label(Canvas& sheet, const Face& face, std::string_view text, double x, double y) {
    const TextMask mask(face, text);
    SetColour(sheet.Cr(), Rgb8(220, 230, 240));
    cairo_mask_surface(sheet.Cr(), mask.Mask().Surface(), x, y);
}

// Draws a picture at `scale` with its label above; returns the width used.
double Show(Canvas& sheet, const Face& face, const Canvas& picture, std::string_view name, double x, double y,
            int scale) {
    const double w = picture.Width() * scale;
    const double h = picture.Height() * scale;
    Label(sheet, face, std::string(name) + (scale > 1 ? "  (x2)" : ""), x, y);
    Checks(sheet.Cr(), x, y + kLabel, w, h);
    cairo_t* cr = sheet.Cr();
    cairo_save(cr);
    // Moving the origin before scaling keeps x and y in sheet pixels; only the picture itself
    // grows by the scale.
    cairo_translate(cr, x, y + kLabel);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, picture.Surface(), 0, 0);
    // The filter belongs to the source pattern, so it is set after the source and would be lost if
    // the source were set again. Nearest keeps the doubled pixels as hard squares instead of
    // blurring them.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
    return w;
}

// Text in a bitmap font as the engine draws it: glyph after glyph, tinted, spacing 2.
void BitmapText(Canvas& sheet, const BitmapFont& font, std::string_view text, double x, double y, const Rgb& tint) {
    cairo_t* cr = sheet.Cr();
    for (const char ch : text) {
        // A character outside the font's range is dropped without moving the pen, so it leaves no
        // gap.
        if (ch < kFirstChar || ch > kLastChar) continue;
        const Rect& g = font.glyphs[static_cast<std::size_t>(ch - kFirstChar)];
        cairo_save(cr);
        // The clip is the glyph's own cell on the sheet; without it the mask would paint the
        // neighbouring glyphs of the texture as well.
        cairo_rectangle(cr, x, y, g.w, g.h);
        cairo_clip(cr);
        SetColour(cr, tint);
        // The whole texture is shifted so that the glyph lands on the pen: with g.x of 40 the
        // texture starts 40 pixels left of x and its column 40 falls on x. Only the texture's
        // alpha counts; the colour comes from the tint.
        cairo_mask_surface(cr, font.texture.Surface(), x - g.x, y - g.y);
        cairo_restore(cr);
        x += g.w + 2;
    }
}

}  // namespace

// Needs seven pictures by name (mapblocks, gfx, pylres, background, square, vq_title and
// zuv_title) and at least three fonts, in the order of kFonts because their labels are taken from
// there by index. A picture that is not found ends the drawing with an exception.
Canvas DrawContactSheet(const std::vector<NamedPicture>& pictures, const std::vector<BitmapFont>& fonts) {
    // The written return type matters: without it the lambda would return a Canvas by value rather
    // than refer to the one in the list.
    const auto find = [&](std::string_view name) -> const Canvas& {
        for (const NamedPicture& p : pictures) {
            if (p.name == name) return p.canvas;
        }
        throw std::runtime_error("no picture " + std::string(name));
    };
    constexpr int kWidth = 1660;
    // The rows use this up exactly: they start at y 24, 582, 1128 and 1674, the play area begins
    // 22 lower at 1696, and 440 pixels remain above the bottom margin. A taller row shrinks the
    // play area.
    constexpr int kHeight = 2160;
    Canvas sheet(kWidth, kHeight);
    cairo_t* cr = sheet.Cr();
    cairo_set_source_rgb(cr, 0.07, 0.08, 0.10);
    cairo_paint(cr);
    const Face face("DejaVuSans.ttf", 15);

    // Row 1: the three sheets doubled.
    double x = kMargin;
    double y = kMargin;
    for (const std::string_view name : {"mapblocks", "gfx", "pylres"}) {
        x += Show(sheet, face, find(name), name, x, y, 2) + kMargin;
    }
    // Row 2: backdrop, panel, title graphic.
    y += 512 + kLabel + kMargin;
    x = kMargin;
    for (const std::string_view name : {"background", "square", "vq_title"}) {
        x += Show(sheet, face, find(name), name, x, y, 1) + kMargin;
    }
    // Row 3: the splash, the font pictures and font samples on the panel.
    y += 500 + kLabel + kMargin;
    x = kMargin;
    x += Show(sheet, face, find("zuv_title"), "zuv_title", x, y, 1) + kMargin;
    double fontY = y;
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        // The width is ignored here because the font pictures are stacked downwards; the column is
        // taken to be 256 wide when x moves on below.
        Show(sheet, face, fonts[i].texture, kFonts[i].texture, x, fontY, 1);
        fontY += fonts[i].texture.Height() + kLabel + 10;
    }
    x += 256 + kMargin;
    Label(sheet, face, "fonts on the panel", x, y);
    const Canvas& panel = find("square");
    cairo_save(cr);
    cairo_rectangle(cr, x, y + kLabel, 500, 500);
    cairo_clip(cr);
    cairo_set_source_surface(cr, panel.Surface(), x, y + kLabel);
    cairo_paint(cr);
    cairo_restore(cr);
    // Corner of the panel picture, below its label. The sample lines are placed by offsets from
    // it, so they move with the panel.
    const double px = x;
    const double py = y + kLabel;
    BitmapText(sheet, fonts[2], "High Scores", px + 25, py + 15, Rgb8(128, 0, 128));
    BitmapText(sheet, fonts[1], "1 - Player - $12,345", px + 41, py + 55, Rgb8(20, 0, 20));
    BitmapText(sheet, fonts[0], "Rank: A1 ... 20 Successful Sectors", px + 125, py + 80, Rgb8(20, 0, 20));
    BitmapText(sheet, fonts[1], "Design, Code, Graphics & Music", px + 25, py + 110, Rgb8(255, 255, 255));
    BitmapText(sheet, fonts[0], "Move over the 4 security override switches (pictured to the", px + 35, py + 140,
               Rgb8(255, 255, 255));
    BitmapText(sheet, fonts[0], "right) as quickly as possible without being destroyed by", px + 35, py + 155,
               Rgb8(255, 255, 255));
    BitmapText(sheet, fonts[2], "Practice", px + 80, py + 185, Rgb8(128, 0, 0));
    BitmapText(sheet, fonts[2], "Play", px + 80, py + 225, Rgb8(0, 128, 0));
    BitmapText(sheet, fonts[2], "Credits", px + 80, py + 265, Rgb8(255, 128, 0));
    BitmapText(sheet, fonts[2], "How to Play", px + 80, py + 305, Rgb8(255, 255, 0));
    BitmapText(sheet, fonts[2], "Exit", px + 80, py + 345, Rgb8(96, 96, 96));
    BitmapText(sheet, fonts[1], "Mutant Gems Found in this Sector:", px + 13, py + 378, Rgb8(255, 255, 0));
    BitmapText(sheet, fonts[0], "Black Gems launch very dangerous 'Seekers'.  Avoid", px + 13, py + 403, Rgb8(0, 0, 0));
    BitmapText(sheet, fonts[0], "Purple Gems spawn 'Stalkers' ... annoying pests that", px + 13, py + 418,
               Rgb8(64, 0, 64));
    BitmapText(sheet, fonts[0], "Red Gems launch 'FlatLiner' Missiles at you when your", px + 13, py + 433,
               Rgb8(255, 128, 128));
    BitmapText(sheet, fonts[0], "Press Mouse Button to Enter Sector", px + 118, py + 446, Rgb8(255, 255, 255));
    // The difference of the two constants turns a position into an offset from the panel's top,
    // which py already stands for.
    BitmapText(sheet, fonts[0], "F6- SFX Volume     F7- Music Volume", px + 8, py + kBottomLineTop - kTitlePanelTop,
               Rgb8(0, 0, 0));
    BitmapText(sheet, fonts[0], "Current Song:", px + 330, py + kBottomLineTop - kTitlePanelTop, Rgb8(0, 0, 255));

    // Row 4: a corner of play: the backdrop doubled with walls, pads, gems and the HUD over it.
    y += 500 + kLabel + kMargin;
    Label(sheet, face, "in play (backdrop doubled, tiles, sprites and the HUD as the game places them)", kMargin, y);
    const Canvas& backdrop = find("background");
    const Canvas& tiles = find("mapblocks");
    const Canvas& sprites = find("gfx");
    const double ox = kMargin;
    const double oy = y + kLabel;
    const double playW = kWidth - 2 * kMargin;
    const double playH = kHeight - oy - kMargin;
    cairo_save(cr);
    cairo_rectangle(cr, ox, oy, playW, playH);
    cairo_clip(cr);
    // From here to the matching restore, positions count from the corner of the play area, and the
    // clip set before keeps the doubled backdrop inside it.
    cairo_translate(cr, ox, oy);
    // The doubling has its own save and restore, so the tiles and sprites that follow are drawn at
    // their real size.
    cairo_save(cr);
    cairo_scale(cr, 2, 2);
    cairo_set_source_surface(cr, backdrop.Surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_paint(cr);
    cairo_restore(cr);
    // Copies one cell of a sheet to dx, dy: the sheet is shifted back by the cell's own corner and
    // the clip hides the rest of it.
    const auto blit = [&](const Canvas& from, const Rect& r, double dx, double dy) {
        cairo_save(cr);
        cairo_rectangle(cr, dx, dy, r.w, r.h);
        cairo_clip(cr);
        cairo_set_source_surface(cr, from.Surface(), dx - r.x, dy - r.y);
        cairo_paint(cr);
        cairo_restore(cr);
    };
    // A small walled room: wall variants chosen from the neighbours, as the map sources will.
    const char* room[] = {
        "#######....######...#######", "#.....#....#....#...#.....#", "#..S..###..#.G..#...#..s..#",
        "#.............X.....#.....#", "#..####..c.....######..T..#", "#..#..#.........#.........#",
        "####..##########.#########",
    };
    // Held as int so that the row number -1, asked for above the top row, compares as a negative
    // number.
    const int roomRows = static_cast<int>(std::size(room));
    // Outside the room counts as no wall. The length is taken per row, since the last row has 26
    // cells and the others 27. A cracked wall 'c' joins its neighbours like a plain one.
    const auto wallAt = [&](int c, int r) {
        if (r < 0 || r >= roomRows || c < 0 || c >= static_cast<int>(std::string_view(room[r]).size())) return false;
        return room[r][c] == '#' || room[r][c] == 'c';
    };
    for (int r = 0; r < roomRows; ++r) {
        for (int c = 0; room[r][c] != '\0'; ++c) {
            const char cell = room[r][c];
            const double dx = 40.0 * c;
            const double dy = 40.0 * r;
            if (cell == '#' || cell == 'c') {
                // One flag for each side that touches a wall. The corner at row 0, column 0 has
                // walls to the east and south only, so it gets kWallEast | kWallSouth.
                const int joins = (wallAt(c, r - 1) ? kWallNorth : 0) | (wallAt(c + 1, r) ? kWallEast : 0) |
                                  (wallAt(c, r + 1) ? kWallSouth : 0) | (wallAt(c - 1, r) ? kWallWest : 0);
                // Tile numbers start at 1 and kTileRects at 0, hence the -1 on the next line. The
                // 'c' in row 4 touches no wall, so joins is 0 and the tile is 0 + 1 +
                // kTileFirstCracked - 1, which is kTileFirstCracked itself.
                const int tile = joins + 1 + (cell == 'c' ? kTileFirstCracked - 1 : 0);
                blit(tiles, kTileRects[tile - 1], dx, dy);
            } else if (cell == 'S' || cell == 's') {
                blit(tiles, kTileRects[kTileSwitch - 1], dx, dy);
                blit(sprites, kSpriteRects[cell == 'S' ? 3 : 4], dx, dy);
            } else if (cell == 'T') {
                blit(tiles, kTileRects[kTileStart - 1], dx, dy);
                // Later sprites cover earlier ones, so the order 0, 2, 1 is deliberate in its
                // effect: sprite 1 ends on top.
                blit(sprites, kSpriteRects[0], dx, dy);
                blit(sprites, kSpriteRects[2], dx, dy);
                blit(sprites, kSpriteRects[1], dx, dy);
            } else if (cell == 'G') {
                blit(tiles, kTileRects[kTileGemSite - 1], dx, dy);
                blit(sprites, kSpriteRects[6], dx, dy);
            } else if (cell == 'X') {
                blit(sprites, kSpriteRects[15], dx, dy);
            }
        }
    }
    // The room ends at 7 * 40 = 280, so these loose sprites at 300 and lower stay clear of it.
    for (int i = 7; i <= 14; ++i) blit(sprites, kSpriteRects[i], 300.0 + (i - 7) * 55, 300);
    for (int i = 17; i <= 27; ++i) blit(sprites, kSpriteRects[i], 780.0 + (i - 17) * 30, 310);
    blit(sprites, kSpriteRects[29], 1140, 312);
    blit(sprites, kSpriteRects[30], 1200, 312);
    const Rect& hud = kSpriteRects[28];
    blit(sprites, hud, 10, 290);
    cairo_restore(cr);
    // The restore has put the origin back at the sheet's corner, so the HUD position 10, 290 is
    // repeated here in sheet coordinates.
    const double hx = ox + 10;
    const double hy = oy + 290;
    const std::string bonus = "$1,234";
    double bonusWidth = 0;
    // Must add up widths as BitmapText does, glyph plus 2, or the amount is off centre. Glyphs are
    // indexed directly, so the text has to stay within kFirstChar to kLastChar.
    for (const char ch : bonus) bonusWidth += fonts[1].glyphs[static_cast<std::size_t>(ch - kFirstChar)].w + 2;
    // Centres the amount on hx + 95. The whole-number halving keeps the glyphs on whole pixels: a
    // width of 61 starts the text at hx + 65.
    BitmapText(sheet, fonts[1], bonus, hx + 95 - static_cast<int>(bonusWidth) / 2, hy + 15, Rgb8(255, 255, 255));
    BitmapText(sheet, fonts[0], "P3/5", hx + 18, hy + 40, Rgb8(255, 255, 255));
    BitmapText(sheet, fonts[0], "M5/5", hx + 150, hy + 40, Rgb8(255, 255, 255));
    return sheet;
}

}  // namespace vostrel_media
