// Map drawing: the five draws of a layer (or a buffer) through the sprite batch, the window of cells a
// draw visits from a camera position, and the shake of a drawn tile.
// A draw sets its blend pair, finds the cells the camera shows (the draw area's tiles plus one column and
// one row for the tiles shown in part, cut to the cells the map has) and draws each tile whole at its
// screen place; tiles are neither clipped nor sorted.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/core_context.h"
#include "core/helpers.h"
#include "maps/map_internal.h"
#include "pylengine/map.h"
#include "pylengine/numeric.h"
#include "render/draw_state.h"
#include "render/graphics_objects.h"
#include "render/render_context.h"
#include "render/texture_table.h"

namespace pyl {

namespace {

namespace gfx = plat::gfx;

// The cells a draw visits, FirstX..LastX and FirstY..LastY (none when first > last), and the screen
// position of cell (0, 0)'s corner, from which every cell's place follows.
struct TileWindow {
    std::int32_t FirstX = 0;
    std::int32_t LastX = -1;
    std::int32_t FirstY = 0;
    std::int32_t LastY = -1;
    std::int64_t OriginX = 0;
    std::int64_t OriginY = 0;
};

// The window from the camera at (cameraX, cameraY): from the cell holding the camera's whole-pixel
// position (the division truncated toward zero), TilesAcrossToDraw + 1 columns and TilesDownToDraw + 1
// rows, of which only the cells inside the map are kept.
TileWindow WindowFrom(const MapState& map, float cameraX, float cameraY) {
    const std::int64_t cx = Int(cameraX);
    const std::int64_t cy = Int(cameraY);
    const std::int64_t firstX = cx / map.TileWidth;
    const std::int64_t firstY = cy / map.TileHeight;
    TileWindow window;
    window.FirstX = static_cast<std::int32_t>(std::max<std::int64_t>(firstX, 0));
    window.FirstY = static_cast<std::int32_t>(std::max<std::int64_t>(firstY, 0));
    window.LastX = static_cast<std::int32_t>(std::min<std::int64_t>(firstX + map.TilesAcrossToDraw, map.MapWidth - 1));
    window.LastY = static_cast<std::int32_t>(std::min<std::int64_t>(firstY + map.TilesDownToDraw, map.MapHeight - 1));
    window.OriginX = map.ScreenX - cx;
    window.OriginY = map.ScreenY - cy;
    return window;
}

// A map that can be drawn.
bool CanDraw(const MapState& map) {
    return map.MapInitialised && map.TileWidth >= 1 && map.TileHeight >= 1;
}

// The stored tile number of a cell and its alpha; 0 where the map has no such cell.
std::int32_t StoredTile(const MapState& map, std::int32_t layer, std::int32_t x, std::int32_t y) {
    const MapTile* cell = map.Cell(layer, x, y);
    return cell != nullptr ? cell->Value : 0;
}
float StoredAlpha(const MapState& map, std::int32_t layer, std::int32_t x, std::int32_t y) {
    const MapTile* cell = map.Cell(layer, x, y);
    return cell != nullptr ? cell->Alpha : 0.0F;
}

std::uint32_t ColorByte(std::int32_t value) {
    return static_cast<std::uint32_t>(std::clamp(value, 0, 255));
}

// An opaque-to-transparent grey: alpha and one value for red, green and blue, each kept within 0..255.
std::uint32_t GreyColor(std::int32_t alpha, std::int32_t grey) {
    const std::uint32_t g = ColorByte(grey);
    return (ColorByte(alpha) << 24U) | (g << 16U) | (g << 8U) | g;
}

// The device rotation of a tile turned `degrees` compass degrees (the whole part); angles outside the
// table wrap into 0..359.
float TileRotation(const MathTables& math, float degrees) {
    std::int32_t d = Int(degrees);
    if (d < 0 || d > kAngleTableTop) d = ((d % 360) + 360) % 360;
    return math.Radian(d);
}

// What every tile of one draw shares: the map, the batch, the shared draw record, the tables and the
// random generator.
class TileBatch {
public:
    TileBatch(const MapState& map, RenderContext& render, CoreContext& core)
        : map_(map),
          render_(render),
          batch_(RequireSpriteBatch(render.Graphics)),
          math_(core.Math),
          random_(core.Random),
          halfW_(map.TileWidth / 2),
          halfH_(map.TileHeight / 2) {}

    // The texture of a tile number and its place in it; false, drawing nothing, for a number outside
    // the tile table or a tile whose texture slot is empty.
    bool Find(std::int32_t tile) {
        entry_ = map_.Lookup(tile);
        texture_ = entry_ != nullptr ? SlotTextureOrNull(render_.Textures, entry_->Texture) : nullptr;
        return texture_ != nullptr;
    }

    // The found tile at its place on the screen, unscaled and unturned.
    void DrawPlain(float x, float y, std::uint32_t color) {
        Draw({1.0F, 1.0F}, {static_cast<float>(map_.TileWidth) / 2.0F, static_cast<float>(map_.TileHeight) / 2.0F},
             0.0F, {x, y}, color);
    }

    // The found tile with the cell's scale (about the tile's centre), rotation, alpha and shake; (px, py)
    // is the cell's unscaled place on the screen.
    void DrawWithEffects(MapTile& cell, std::int64_t px, std::int64_t py) {
        const float s = cell.Scaled;
        const float scaledHalfW = static_cast<float>(halfW_) * s;
        const float scaledHalfH = static_cast<float>(halfH_) * s;
        std::int32_t x = Int(static_cast<double>(px + halfW_) - scaledHalfW);
        std::int32_t y = Int(static_cast<double>(py + halfH_) - scaledHalfH);
        if (cell.IsShaking) Shake(cell, x, y);
        Draw({s, s}, {scaledHalfW, scaledHalfH}, TileRotation(math_, cell.Rotate),
             {static_cast<float>(x), static_cast<float>(y)}, GreyColor(Int(cell.Alpha), 255));
    }

    float Delta() const { return render_.Timing.Delta; }

private:
    void Draw(gfx::Vec2 scaling, gfx::Vec2 centre, float rotation, gfx::Vec2 translation, std::uint32_t color) {
        SpriteDrawArgs& args = render_.DrawArgs;
        args.SrcRect = {entry_->SrcX, entry_->SrcY, entry_->SrcX + map_.TileWidth, entry_->SrcY + map_.TileHeight};
        args.Scaling = scaling;
        args.RotationCenter = centre;
        args.Translation = translation;
        CheckGraphics(batch_.Draw(texture_, &args.SrcRect, scaling, centre, rotation, translation, color),
                      "SpriteBatch.Draw");
    }

    // The shake step of a drawn, shaking cell: every ShakeSpeedMS ms the tile is drawn once displaced by
    // up to ShakeVelocity pixels in a random direction; a positive length counts down and ends it.
    void Shake(MapTile& cell, std::int32_t& x, std::int32_t& y) {
        const float delta = Delta();
        cell.ShakeTimer = cell.ShakeTimer + delta;
        if (cell.ShakeTimer >= cell.ShakeSpeedMS) {
            cell.ShakeTimer = 0.0F;
            std::int32_t angle = RandomInRange(random_, 0, 359) + 270;
            if (angle > 360) angle -= 360;
            const float radians = static_cast<float>(angle) * math_.Pi / 180.0F;
            // Held within 32 bits whatever the velocity: a huge jump puts the tile off the screen.
            x = SaturateToInt32(static_cast<double>(x) + Int(cell.ShakeVelocity * std::cos(radians)));
            y = SaturateToInt32(static_cast<double>(y) + Int(cell.ShakeVelocity * std::sin(radians)));
        }
        if (cell.ShakeLength > 0.0F) {
            cell.ShakeLength = cell.ShakeLength - delta;
            if (cell.ShakeLength < 1.0F) cell.IsShaking = false;
        }
    }

    const MapState& map_;
    RenderContext& render_;
    gfx::SpriteBatch& batch_;
    const MathTables& math_;
    plat::Random& random_;
    const std::int32_t halfW_;
    const std::int32_t halfH_;
    const TileLookupEntry* entry_ = nullptr;
    gfx::Texture* texture_ = nullptr;
};

// Visits the window's cells row by row, left to right, with each cell's unscaled screen place.
template <class Visit>
void ForEachWindowCell(const MapState& map, const TileWindow& window, Visit visit) {
    for (std::int32_t y = window.FirstY; y <= window.LastY; ++y) {
        const std::int64_t py = window.OriginY + static_cast<std::int64_t>(y) * map.TileHeight;
        for (std::int32_t x = window.FirstX; x <= window.LastX; ++x) {
            visit(x, y, window.OriginX + static_cast<std::int64_t>(x) * map.TileWidth, py);
        }
    }
}

// The plain draw of RenderFast, RenderFastFrom and RenderFastFromBuffer: tile numbers from `tileAt`,
// colours from `colorOf`.
template <class TileAt, class ColorOf>
void DrawPlainWindow(const MapState& map, RenderContext& render, CoreContext& core, const TileWindow& window,
                     TileAt tileAt, ColorOf colorOf) {
    TileBatch tiles(map, render, core);
    ForEachWindowCell(map, window, [&](std::int32_t x, std::int32_t y, std::int64_t px, std::int64_t py) {
        const std::int32_t tile = tileAt(x, y);
        if (tile == 0 || !tiles.Find(tile)) return;
        tiles.DrawPlain(static_cast<float>(px), static_cast<float>(py), colorOf(x, y));
    });
}

}  // namespace

void Map::Render(std::int32_t layer) {
    MapContext& context = MapContext::Current();
    RenderContext& render = RenderContext::Current();
    CoreContext& core = CoreContext::Current();
    MapState& map = context.Map;
    if (!CanDraw(map) || !map.IsLayer(layer)) return;
    SetBlendStates(render, map.SourceMode, map.DestinationMode);
    FollowCameraSprite(context);
    const TileWindow window = WindowFrom(map, map.CameraX, map.CameraY);
    TileBatch tiles(map, render, core);
    const float delta = tiles.Delta();
    ForEachWindowCell(map, window, [&](std::int32_t x, std::int32_t y, std::int64_t px, std::int64_t py) {
        MapTile* cell = map.Cell(layer, x, y);
        // An empty cell keeps its effects as they are until a tile is put back.
        if (cell == nullptr || cell->Value == 0) return;
        if (!StepTileEffects(context, core.Math, *cell, x, y, delta)) return;
        if (tiles.Find(cell->Value)) tiles.DrawWithEffects(*cell, px, py);
    });
}

void Map::RenderAll(std::int32_t layer) {
    MapContext& context = MapContext::Current();
    RenderContext& render = RenderContext::Current();
    CoreContext& core = CoreContext::Current();
    MapState& map = context.Map;
    if (!CanDraw(map) || !map.IsLayer(layer)) return;
    const float delta = render.Timing.Delta;
    for (std::int32_t y = 0; y < map.MapHeight; ++y) {
        for (std::int32_t x = 0; x < map.MapWidth; ++x) {
            MapTile* cell = map.Cell(layer, x, y);
            if (cell != nullptr && cell->Value != 0) StepTileEffects(context, core.Math, *cell, x, y, delta);
        }
    }
    SetBlendStates(render, map.SourceMode, map.DestinationMode);
    FollowCameraSprite(context);
    const TileWindow window = WindowFrom(map, map.CameraX, map.CameraY);
    TileBatch tiles(map, render, core);
    ForEachWindowCell(map, window, [&](std::int32_t x, std::int32_t y, std::int64_t px, std::int64_t py) {
        MapTile* cell = map.Cell(layer, x, y);
        if (cell != nullptr && cell->Value != 0 && tiles.Find(cell->Value)) tiles.DrawWithEffects(*cell, px, py);
    });
}

void Map::RenderFast(std::int32_t layer) {
    MapContext& context = MapContext::Current();
    RenderContext& render = RenderContext::Current();
    CoreContext& core = CoreContext::Current();
    MapState& map = context.Map;
    if (!CanDraw(map) || !map.IsLayer(layer)) return;
    SetBlendStates(render, map.SourceMode, map.DestinationMode);
    FollowCameraSprite(context);
    // A vanishing tile is drawn too: only the stored number counts here.
    DrawPlainWindow(
        map, render, core, WindowFrom(map, map.CameraX, map.CameraY),
        [&](std::int32_t x, std::int32_t y) { return StoredTile(map, layer, x, y); },
        [&](std::int32_t x, std::int32_t y) { return GreyColor(Int(StoredAlpha(map, layer, x, y)), 255); });
}

void Map::RenderFastFrom(float xpos, float ypos, float mapAlpha, float mapRGB, std::int32_t layer) {
    const MapState& map = MapContext::Current().Map;
    RenderContext& render = RenderContext::Current();
    CoreContext& core = CoreContext::Current();
    if (!CanDraw(map) || !map.IsLayer(layer)) return;
    SetBlendStates(render, map.SourceMode, map.DestinationMode);
    const std::uint32_t color = GreyColor(Round(mapAlpha), Round(mapRGB));
    DrawPlainWindow(
        map, render, core, WindowFrom(map, xpos, ypos),
        [&](std::int32_t x, std::int32_t y) { return StoredTile(map, layer, x, y); },
        [color](std::int32_t, std::int32_t) { return color; });
}

void Map::RenderFastFromBuffer(std::int32_t index, float xpos, float ypos, float mapAlpha, float mapRGB) {
    const MapState& map = MapContext::Current().Map;
    RenderContext& render = RenderContext::Current();
    CoreContext& core = CoreContext::Current();
    if (!CanDraw(map) || !map.IsBufferIndex(index)) return;
    SetBlendStates(render, map.SourceMode, map.DestinationMode);
    const std::uint32_t color = GreyColor(Round(mapAlpha), Round(mapRGB));
    DrawPlainWindow(
        map, render, core, WindowFrom(map, xpos, ypos),
        [&](std::int32_t x, std::int32_t y) {
            const std::int32_t* value = map.BufferValue(index, x, y);
            return value != nullptr ? *value : 0;
        },
        [color](std::int32_t, std::int32_t) { return color; });
}

}  // namespace pyl
