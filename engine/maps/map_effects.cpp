// Map tile effects: the setters of the scale, alpha, rotation, animation and shake effects of one cell,
// the switches that stop them, the values set on a whole layer, the queries, and the per-frame step
// that drawing runs on each cell it visits.
#include "core/effect_step.h"
#include "core/helpers.h"
#include "maps/map_internal.h"
#include "pylengine/map.h"
#include "pylengine/numeric.h"

namespace pyl {

namespace {

MapTile* CellAt(MapState& map, float xpos, float ypos, std::int32_t layer) {
    const CellSpot spot = CellFromXY(xpos, ypos);
    return map.Cell(layer, spot.X, spot.Y);
}

// Applies `change` to every cell of the layer; nothing for a layer that does not exist.
template <class Change>
void ForEachCell(MapState& map, std::int32_t layer, Change change) {
    if (!map.IsLayer(layer)) return;
    for (std::int32_t y = 0; y < map.MapHeight; ++y) {
        for (std::int32_t x = 0; x < map.MapWidth; ++x) {
            if (MapTile* cell = map.Cell(layer, x, y)) change(*cell);
        }
    }
}

void MarkVanishing(MapTile& cell, float style) {
    if (IsRemovingStyle(style)) cell.RemoveWhenDone = true;
}

// The tile goes: the effect that removed it stops, the cell is empty and no longer vanishing.
void RemoveTile(MapTile& cell, bool& effectFlag) {
    effectFlag = false;
    cell.RemoveWhenDone = false;
    cell.Value = 0;
}

// One scale, alpha or rotation step; false when it removed the tile.
bool StepValue(MapTile& cell, bool& flag, float& value, float& dir, float& length, float min, float max,
               std::int32_t style, float delta, float resetValue) {
    switch (StepEffect(value, dir, length, min, max, style, delta, resetValue)) {
        case EffectOutcome::Running:
            return true;
        case EffectOutcome::Ended:
            flag = false;
            return true;
        case EffectOutcome::Remove:
            RemoveTile(cell, flag);
            return false;
    }
    return true;
}

// Rotation style 9: the tile's centre on the screen (its drawn corner plus half a tile) turned toward
// the sprite's point. The sprite's point is taken on the screen as well, draw-area origin included, so
// that both points share one space wherever the draw area lies.
void FaceSprite(const MapContext& context, const MathTables& math, MapTile& cell, std::int32_t x, std::int32_t y) {
    if (context.FindSprite == nullptr) return;
    const MapSpriteView sprite = context.FindSprite(Round(cell.RotateLength));
    if (!sprite.Found) return;
    const MapState& map = context.Map;
    const std::int32_t halfW = map.TileWidth / 2;
    const std::int32_t halfH = map.TileHeight / 2;
    const double cx = Int(map.CameraX);
    const double cy = Int(map.CameraY);
    const float s = cell.Scaled;
    const float tx = ToSingle(map.ScreenX + static_cast<double>(x) * map.TileWidth - cx + 2.0 * halfW) -
                     static_cast<float>(halfW) * s;
    const float ty = ToSingle(map.ScreenY + static_cast<double>(y) * map.TileHeight - cy + 2.0 * halfH) -
                     static_cast<float>(halfH) * s;
    float px = sprite.X;
    float py = sprite.Y;
    if (sprite.OriginTopLeft) {
        px = sprite.X + static_cast<float>(sprite.Width / 2);
        py = sprite.Y + static_cast<float>(sprite.Height / 2);
    }
    const double sx = static_cast<double>(Int(px - map.CameraX)) + map.ScreenX;
    const double sy = static_cast<double>(Int(py - map.CameraY)) + map.ScreenY;
    cell.Rotate = static_cast<float>(AngleBetweenPoints(math, tx, ty, ToSingle(sx), ToSingle(sy)));
}

// The animation step: the position moves through the tile numbers and the cell shows its whole part.
bool StepAnimation(MapTile& cell, float delta) {
    const std::int32_t style = cell.AnimStyle;
    if (!IsEffectStyle(style)) return true;
    const EffectOutcome atLimits =
        StepEffectLimits(cell.AnimValue, cell.AnimDir, cell.AnimStart, cell.AnimEnd, style, delta, cell.AnimStart);
    if (atLimits == EffectOutcome::Remove) {
        RemoveTile(cell, cell.IsAnimating);
        return false;
    }
    cell.Value = Int(cell.AnimValue);
    if (atLimits == EffectOutcome::Ended) {
        cell.IsAnimating = false;
        return true;
    }
    switch (StepEffectLength(cell.AnimLength, style, delta)) {
        case EffectOutcome::Running:
            return true;
        case EffectOutcome::Ended:
            // The animation's first tile; the position itself keeps its last value.
            cell.Value = Round(cell.AnimStart);
            cell.IsAnimating = false;
            return true;
        case EffectOutcome::Remove:
            RemoveTile(cell, cell.IsAnimating);
            return false;
    }
    return true;
}

}  // namespace

bool StepTileEffects(const MapContext& context, const MathTables& math, MapTile& cell, std::int32_t x, std::int32_t y,
                     float delta) {
    if (cell.IsScaling && !StepValue(cell, cell.IsScaling, cell.Scaled, cell.ScaleDir, cell.ScaleLength, cell.ScaleMin,
                                     cell.ScaleMax, cell.ScaleStyle, delta, 1.0F)) {
        return false;
    }
    if (cell.IsRotating) {
        if (cell.RotateStyle == 9) {
            FaceSprite(context, math, cell, x, y);
        } else if (!StepValue(cell, cell.IsRotating, cell.Rotate, cell.RotateDir, cell.RotateLength, cell.RotateMin,
                              cell.RotateMax, cell.RotateStyle, delta, 0.0F)) {
            return false;
        }
    }
    if (cell.IsAlphaFading && !StepValue(cell, cell.IsAlphaFading, cell.Alpha, cell.AlphaDir, cell.AlphaLength,
                                         cell.AlphaMin, cell.AlphaMax, cell.AlphaStyle, delta, 255.0F)) {
        return false;
    }
    if (cell.IsAnimating && !StepAnimation(cell, delta)) return false;
    return true;
}

// ---- setters ----

void Map::SetScaling(float xpos, float ypos, float startingScale, float startingDir, float min, float max, float length,
                     float style, std::int32_t layer) {
    MapTile* cell = CellAt(MapContext::Current().Map, xpos, ypos, layer);
    if (cell == nullptr) return;
    cell->ScaleMin = min < 0.0F ? 0.0F : min;
    cell->ScaleMax = max > 1.0F ? 1.0F : max;
    cell->Scaled = startingScale;
    cell->ScaleDir = startingDir;
    cell->ScaleLength = length;
    cell->ScaleStyle = Round(style);
    MarkVanishing(*cell, style);
    cell->IsScaling = true;
}

void Map::SetAlphaFading(float xpos, float ypos, float startingAlpha, float startingDir, float min, float max,
                         float length, float style, std::int32_t layer) {
    MapTile* cell = CellAt(MapContext::Current().Map, xpos, ypos, layer);
    if (cell == nullptr) return;
    cell->AlphaMin = min < 0.0F ? 0.0F : min;
    cell->AlphaMax = max > 255.0F ? 255.0F : max;
    cell->Alpha = startingAlpha;
    cell->AlphaDir = startingDir;
    cell->AlphaLength = length;
    cell->AlphaStyle = Round(style);
    MarkVanishing(*cell, style);
    cell->IsAlphaFading = true;
}

void Map::SetRotating(float xpos, float ypos, float startingRotate, float startingDir, float min, float max,
                      float length, float style, std::int32_t layer) {
    MapTile* cell = CellAt(MapContext::Current().Map, xpos, ypos, layer);
    if (cell == nullptr) return;
    cell->RotateMin = min < 0.0F ? 0.0F : min;
    cell->RotateMax = max > 719.0F ? 719.0F : max;
    if (startingRotate > -1.0F) cell->Rotate = startingRotate;
    cell->RotateDir = startingDir;
    cell->RotateLength = length;
    cell->RotateStyle = Round(style);
    MarkVanishing(*cell, style);
    cell->IsRotating = true;
}

void Map::SetRotateToSprite(float xpos, float ypos, std::int32_t sprite, std::int32_t layer) {
    MapTile* cell = CellAt(MapContext::Current().Map, xpos, ypos, layer);
    if (cell == nullptr) return;
    cell->RotateLength = static_cast<float>(sprite);
    cell->RotateStyle = 9;
    cell->IsRotating = true;
}

void Map::SetAnimating(float xpos, float ypos, float startingDir, float startValue, float endValue, float length,
                       float style, std::int32_t layer) {
    MapTile* cell = CellAt(MapContext::Current().Map, xpos, ypos, layer);
    if (cell == nullptr) return;
    cell->AnimValue = startValue;
    cell->AnimStart = startValue;
    cell->AnimDir = startingDir;
    cell->AnimEnd = endValue;
    cell->AnimLength = length;
    cell->AnimStyle = Round(style);
    MarkVanishing(*cell, style);
    cell->IsAnimating = true;
}

void Map::SetShaking(float xpos, float ypos, float velocity, float speedMS, float length, std::int32_t layer) {
    MapTile* cell = CellAt(MapContext::Current().Map, xpos, ypos, layer);
    if (cell == nullptr) return;
    cell->ShakeSpeedMS = speedMS;
    cell->ShakeVelocity = velocity;
    cell->ShakeTimer = 0.0F;
    cell->ShakeLength = length;
    cell->IsShaking = true;
}

namespace {

void EffectsOff(MapTile& cell) {
    cell.Alpha = 255.0F;
    cell.Rotate = 0.0F;
    cell.Scaled = 1.0F;
    cell.IsScaling = false;
    cell.IsAlphaFading = false;
    cell.IsRotating = false;
    cell.IsAnimating = false;
    cell.IsShaking = false;
    cell.RemoveWhenDone = false;
}

}  // namespace

void Map::FxOff(float xpos, float ypos, std::int32_t layer) {
    if (MapTile* cell = CellAt(MapContext::Current().Map, xpos, ypos, layer)) EffectsOff(*cell);
}

void Map::FxOffAll(std::int32_t layer) {
    ForEachCell(MapContext::Current().Map, layer, EffectsOff);
}

void Map::SetScaleOnAll(float scaleValue, std::int32_t layer) {
    ForEachCell(MapContext::Current().Map, layer, [scaleValue](MapTile& cell) { cell.Scaled = scaleValue; });
}

void Map::SetRotateOnAll(float rotate, std::int32_t layer) {
    ForEachCell(MapContext::Current().Map, layer, [rotate](MapTile& cell) { cell.Rotate = rotate; });
}

void Map::SetAlphaOnAll(float tileAlpha, std::int32_t layer) {
    ForEachCell(MapContext::Current().Map, layer, [tileAlpha](MapTile& cell) { cell.Alpha = tileAlpha; });
}

// ---- queries ----

namespace {

template <class Flag>
bool CellFlag(MapState& map, float xpos, float ypos, std::int32_t layer, Flag flag) {
    const MapTile* cell = CellAt(map, xpos, ypos, layer);
    return cell != nullptr && cell->*flag;
}

}  // namespace

bool Map::IsScaling(float xpos, float ypos, std::int32_t layer) const {
    return CellFlag(MapContext::Current().Map, xpos, ypos, layer, &MapTile::IsScaling);
}
bool Map::IsAlphaFading(float xpos, float ypos, std::int32_t layer) const {
    return CellFlag(MapContext::Current().Map, xpos, ypos, layer, &MapTile::IsAlphaFading);
}
bool Map::IsRotating(float xpos, float ypos, std::int32_t layer) const {
    return CellFlag(MapContext::Current().Map, xpos, ypos, layer, &MapTile::IsRotating);
}
bool Map::IsAnimating(float xpos, float ypos, std::int32_t layer) const {
    return CellFlag(MapContext::Current().Map, xpos, ypos, layer, &MapTile::IsAnimating);
}
bool Map::IsShaking(float xpos, float ypos, std::int32_t layer) const {
    return CellFlag(MapContext::Current().Map, xpos, ypos, layer, &MapTile::IsShaking);
}

}  // namespace pyl
