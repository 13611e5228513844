// Map tile effects: the setters of the scale, alpha, rotation, animation and shake effects of one cell,
// the switches that stop them, the values set on a whole layer, the queries, and the per-frame step
// that drawing runs on each cell it visits.
#include "core/effect_step.h"
#include "core/helpers.h"
#include "core/value_effect.h"
#include "maps/map_internal.h"
#include "pylengine/map.h"
#include "pylengine/numeric.h"

namespace pyl {

namespace {

// Null when the map has no such cell. The setters and queries below test for it before they touch
// the tile.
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

// Only raises the flag. RemoveTile and EffectsOff are what lower it again.
void MarkVanishing(MapTile& cell, float style) {
    if (IsRemovingStyle(style)) cell.RemoveWhenDone = true;
}

// The tile goes: the effect that removed it stops, the cell is empty and no longer vanishing.
void RemoveTile(MapTile& cell, ValueEffect& effect) {
    // Only the effect that ended is switched off, the others keep their flags. The callers return
    // false after this, so nothing more is stepped on the cell in that pass.
    effect.On = false;
    cell.RemoveWhenDone = false;
    cell.Value = 0;
}

// One scale, alpha or rotation step; false when it removed the tile.
bool StepValue(MapTile& cell, float& value, ValueEffect& effect, float delta, float resetValue) {
    // `value` refers to the cell's own field, so the step changes the tile directly. An effect
    // that merely ends is switched off and leaves its tile in place, which is why that case also
    // returns true.
    switch (StepEffect(value, effect, delta, resetValue)) {
        case EffectOutcome::Running:
            return true;
        case EffectOutcome::Ended:
            effect.On = false;
            return true;
        case EffectOutcome::Remove:
            RemoveTile(cell, effect);
            return false;
    }
    // Reached only for an outcome outside the three cases, and the tile is kept.
    return true;
}

// Rotation style 9: the tile's centre on the screen (its drawn corner plus half a tile) turned toward
// the sprite's point. The sprite's point is taken on the screen as well, draw-area origin included, so
// that both points share one space wherever the draw area lies.
void FaceSprite(const MapContext& context, const MathTables& math, MapTile& cell, std::int32_t x, std::int32_t y) {
    // Without a way to look sprites up, or when the sprite is not found, the tile keeps its last
    // rotation and the effect stays on, so it turns again once the sprite can be found.
    if (context.FindSprite == nullptr) return;
    const MapSpriteView sprite = context.FindSprite(Round(cell.RotateEffect.Length));
    if (!sprite.Found) return;
    const MapState& map = context.Map;
    const std::int32_t halfW = map.TileWidth / 2;
    const std::int32_t halfH = map.TileHeight / 2;
    const double cx = Int(map.CameraX);
    const double cy = Int(map.CameraY);
    const float s = cell.Scaled;
    // A scaled tile is drawn around its middle, so its corner moves in by half the size it lost.
    // For column 3, tiles 32 wide, the camera at 10 and the draw area at 0, the unscaled corner is
    // 86. At scale 1 this gives 86 + 32 - 16 = 102, at scale 0.5 it gives 86 + 32 - 8 = 110, which
    // is the drawn corner 94 plus 16.
    const float tx = ToSingle(map.ScreenX + static_cast<double>(x) * map.TileWidth - cx + 2.0 * halfW) -
                     static_cast<float>(halfW) * s;
    const float ty = ToSingle(map.ScreenY + static_cast<double>(y) * map.TileHeight - cy + 2.0 * halfH) -
                     static_cast<float>(halfH) * s;
    float px = sprite.X;
    float py = sprite.Y;
    // A position that is not top-left is already the point to face. A top-left one is first moved
    // by half the frame's width and height.
    if (sprite.OriginTopLeft) {
        px = sprite.X + static_cast<float>(sprite.Width / 2);
        py = sprite.Y + static_cast<float>(sprite.Height / 2);
    }
    const double sx = static_cast<double>(Int(px - map.CameraX)) + map.ScreenX;
    const double sy = static_cast<double>(Int(py - map.CameraY)) + map.ScreenY;
    // The effect is not ended here, so the angle is worked out again at each step and the tile
    // follows a moving sprite.
    cell.Rotate = static_cast<float>(AngleBetweenPoints(math, tx, ty, ToSingle(sx), ToSingle(sy)));
}

// The animation step: the position moves through the tile numbers and the cell shows its whole part.
bool StepAnimation(MapTile& cell, float delta) {
    ValueEffect& anim = cell.AnimEffect;
    const std::int32_t style = anim.Style;
    // An unknown style moves nothing and removes nothing. The effect stays on.
    if (!IsEffectStyle(style)) return true;
    // Limits and length are stepped separately, unlike in StepValue, because the shown tile number
    // has to be taken from the moved position between the two.
    const EffectOutcome atLimits =
        StepEffectLimits(cell.AnimValue, anim.Dir, anim.Min, anim.Max, style, delta, anim.Min);
    // Has to come before the number is written below, or the removed tile would get a number again
    // in place of its 0.
    if (atLimits == EffectOutcome::Remove) {
        RemoveTile(cell, anim);
        return false;
    }
    // The fraction stays in AnimValue, so slow animations add up over several frames: at 5.75 the
    // cell still shows tile 5.
    cell.Value = Int(cell.AnimValue);
    // An animation ended by its limits keeps the number just written, and its length is no longer
    // counted.
    if (atLimits == EffectOutcome::Ended) {
        anim.On = false;
        return true;
    }
    switch (StepEffectLength(anim.Length, style, delta)) {
        case EffectOutcome::Running:
            return true;
        case EffectOutcome::Ended:
            // The animation's first tile; the position itself keeps its last value.
            cell.Value = Round(anim.Min);
            anim.On = false;
            return true;
        case EffectOutcome::Remove:
            RemoveTile(cell, anim);
            return false;
    }
    return true;
}

}  // namespace

// Steps scale, rotation, alpha and animation in that order and stops with false as soon as one
// removes the tile. Going on would let a later effect work on an empty cell, and the animation
// would even fill it again. Shaking is not advanced here.
bool StepTileEffects(const MapContext& context, const MathTables& math, MapTile& cell, std::int32_t x, std::int32_t y,
                     float delta) {
    // The last argument is the reset value handed to the step: 1 for scale, 0 for rotation and 255
    // for alpha, the same values EffectsOff restores.
    if (cell.ScaleEffect.On && !StepValue(cell, cell.Scaled, cell.ScaleEffect, delta, 1.0F)) return false;
    if (cell.RotateEffect.On) {
        // Style 9 must not reach StepValue, which would take the sprite number in Length for the
        // effect's length.
        if (cell.RotateEffect.Style == 9) {
            FaceSprite(context, math, cell, x, y);
        } else if (!StepValue(cell, cell.Rotate, cell.RotateEffect, delta, 0.0F)) {
            return false;
        }
    }
    if (cell.AlphaEffect.On && !StepValue(cell, cell.Alpha, cell.AlphaEffect, delta, 255.0F)) return false;
    // The only effect here that writes a new tile number, so it must not run after a removal.
    if (cell.AnimEffect.On && !StepAnimation(cell, delta)) return false;
    return true;
}

// ---- setters ----

void Map::SetScaling(float xpos, float ypos, float startingScale, float startingDir, float min, float max, float length,
                     float style, std::int32_t layer) {
    MapTile* cell = CellAt(MapContext::Current().Map, xpos, ypos, layer);
    if (cell == nullptr) return;
    cell->Scaled = startingScale;
    // The limits are held within 0 and 1, so a min of -0.5 becomes 0 and a max of 2 becomes 1. The
    // starting scale above is stored as given.
    StartEffect(cell->ScaleEffect, startingDir, min < 0.0F ? 0.0F : min, max > 1.0F ? 1.0F : max, length, Round(style));
    MarkVanishing(*cell, style);
}

void Map::SetAlphaFading(float xpos, float ypos, float startingAlpha, float startingDir, float min, float max,
                         float length, float style, std::int32_t layer) {
    MapTile* cell = CellAt(MapContext::Current().Map, xpos, ypos, layer);
    if (cell == nullptr) return;
    cell->Alpha = startingAlpha;
    // The limits are held within 0 and 255, so a max of 300 becomes 255. The starting alpha is not
    // limited.
    StartEffect(cell->AlphaEffect, startingDir, min < 0.0F ? 0.0F : min, max > 255.0F ? 255.0F : max, length,
                Round(style));
    MarkVanishing(*cell, style);
}

void Map::SetRotating(float xpos, float ypos, float startingRotate, float startingDir, float min, float max,
                      float length, float style, std::int32_t layer) {
    MapTile* cell = CellAt(MapContext::Current().Map, xpos, ypos, layer);
    if (cell == nullptr) return;
    // With -1 or less the turn starts from the rotation the tile already has.
    if (startingRotate > -1.0F) cell->Rotate = startingRotate;
    // A min below 0 becomes 0 and a max above 719 becomes 719.
    StartEffect(cell->RotateEffect, startingDir, min < 0.0F ? 0.0F : min, max > 719.0F ? 719.0F : max, length,
                Round(style));
    MarkVanishing(*cell, style);
}

// Shares RotateEffect with SetRotating, so a cell either turns by itself or faces a sprite, not
// both. The sprite number is not checked here, since FaceSprite looks it up anew at each step.
void Map::SetRotateToSprite(float xpos, float ypos, std::int32_t sprite, std::int32_t layer) {
    MapTile* cell = CellAt(MapContext::Current().Map, xpos, ypos, layer);
    if (cell == nullptr) return;
    cell->RotateEffect.Length = static_cast<float>(sprite);
    cell->RotateEffect.Style = 9;
    cell->RotateEffect.On = true;
}

void Map::SetAnimating(float xpos, float ypos, float startingDir, float startValue, float endValue, float length,
                       float style, std::int32_t layer) {
    MapTile* cell = CellAt(MapContext::Current().Map, xpos, ypos, layer);
    if (cell == nullptr) return;
    // Only the position is set. The cell goes on showing its old number until the first animation
    // step writes one.
    cell->AnimValue = startValue;
    // The start value serves as the lower limit and is also the tile shown when the length runs
    // out. Neither limit is clamped.
    StartEffect(cell->AnimEffect, startingDir, startValue, endValue, length, Round(style));
    MarkVanishing(*cell, style);
}

void Map::SetShaking(float xpos, float ypos, float velocity, float speedMS, float length, std::int32_t layer) {
    MapTile* cell = CellAt(MapContext::Current().Map, xpos, ypos, layer);
    if (cell == nullptr) return;
    cell->ShakeSpeedMS = speedMS;
    cell->ShakeVelocity = velocity;
    // A shake set on a cell that is already shaking begins again from zero.
    cell->ShakeTimer = 0.0F;
    cell->ShakeLength = length;
    cell->IsShaking = true;
}

namespace {

// Puts the look back to plain and stops everything, but keeps the tile's number, so an animated
// tile stays at the number it last showed. Clearing RemoveWhenDone turns a vanishing tile back
// into an ordinary one.
void EffectsOff(MapTile& cell) {
    cell.Alpha = 255.0F;
    cell.Rotate = 0.0F;
    cell.Scaled = 1.0F;
    cell.ScaleEffect.On = false;
    cell.AlphaEffect.On = false;
    cell.RotateEffect.On = false;
    cell.AnimEffect.On = false;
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

// Sets the value without stopping anything: a cell that is scaling goes on from it at its next
// step. FxOffAll is what ends the effects.
void Map::SetScaleOnAll(float scaleValue, std::int32_t layer) {
    ForEachCell(MapContext::Current().Map, layer, [scaleValue](MapTile& cell) { cell.Scaled = scaleValue; });
}

// Tiles that face a sprite turn back to it at their next step.
void Map::SetRotateOnAll(float rotate, std::int32_t layer) {
    ForEachCell(MapContext::Current().Map, layer, [rotate](MapTile& cell) { cell.Rotate = rotate; });
}

void Map::SetAlphaOnAll(float tileAlpha, std::int32_t layer) {
    ForEachCell(MapContext::Current().Map, layer, [tileAlpha](MapTile& cell) { cell.Alpha = tileAlpha; });
}

// ---- queries ----

namespace {

// True when the cell exists and its effect `effect` runs.
bool EffectOn(MapState& map, float xpos, float ypos, std::int32_t layer, ValueEffect MapTile::*effect) {
    // The member pointer picks the effect, so one lookup serves the four queries on value effects.
    const MapTile* cell = CellAt(map, xpos, ypos, layer);
    return cell != nullptr && (cell->*effect).On;
}

}  // namespace

bool Map::IsScaling(float xpos, float ypos, std::int32_t layer) const {
    return EffectOn(MapContext::Current().Map, xpos, ypos, layer, &MapTile::ScaleEffect);
}
bool Map::IsAlphaFading(float xpos, float ypos, std::int32_t layer) const {
    return EffectOn(MapContext::Current().Map, xpos, ypos, layer, &MapTile::AlphaEffect);
}
// Also true for a tile that faces a sprite, as style 9 uses the same flag.
bool Map::IsRotating(float xpos, float ypos, std::int32_t layer) const {
    return EffectOn(MapContext::Current().Map, xpos, ypos, layer, &MapTile::RotateEffect);
}
bool Map::IsAnimating(float xpos, float ypos, std::int32_t layer) const {
    return EffectOn(MapContext::Current().Map, xpos, ypos, layer, &MapTile::AnimEffect);
}
// Shaking has a plain flag of its own instead of a ValueEffect, so EffectOn cannot answer for it.
bool Map::IsShaking(float xpos, float ypos, std::int32_t layer) const {
    const MapTile* cell = CellAt(MapContext::Current().Map, xpos, ypos, layer);
    return cell != nullptr && cell->IsShaking;
}

}  // namespace pyl
