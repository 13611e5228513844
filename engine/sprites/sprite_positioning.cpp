// Sprite: moving sprites by hand (with or without their orbit anchor, clamped or wrapped to a box), pulling
// one sprite toward another, a point fixed to a turning sprite, and a sprite made from a map tile.
#include <algorithm>

#include "core/core_context.h"
#include "core/helpers.h"
#include "maps/map_state.h"
#include "pylengine/numeric.h"
#include "pylengine/sprite.h"
#include "render/render_context.h"
#include "sprites/sprite_fields.h"
#include "sprites/sprite_routines.h"
#include "sprites/sprite_store.h"

namespace pyl {

using sprite_fields::Store;

namespace {

// The step of (xDir, yDir), times Delta when `withDelta`.
PylXY Step(const RenderContext& render, float xDir, float yDir, bool withDelta) {
    if (!withDelta) return {xDir, yDir};
    const float delta = render.Timing.Delta;
    return {xDir * delta, yDir * delta};
}

// Below the minimum gives the minimum, else above the maximum gives the maximum.
float Limit(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

// Calls `visit` with every sprite number of the range that lies in the store.
template <class Visit>
void ForEachSprite(const SpriteStore& store, std::int32_t startSprite, std::int32_t endSprite, Visit visit) {
    const std::int32_t first = std::max(startSprite, 1);
    const std::int32_t last = std::min(endSprite, store.SpriteTotal);
    for (std::int32_t i = first; i <= last; ++i) visit(i);
}

// The step that SetDirectionVector leaves in the direction cell.
PylXY DirectionCell(CoreContext& core, float angle, float velocity) {
    SetDirectionVector(core, angle, velocity);
    const DirectionVector& cell = core.Direction;
    return {cell.Rx, cell.Ry};
}

}  // namespace

void Sprite::AddToPos(std::int32_t sprite, float xDir, float yDir, bool withDelta) {
    SpriteRecord* record = Store().Record(sprite);
    if (record == nullptr) return;
    const PylXY step = Step(RenderContext::Current(), xDir, yDir, withDelta);
    record->X += step.X;
    record->Y += step.Y;
    record->BaseX += step.X;
    record->BaseY += step.Y;
}

void Sprite::AddToPosRange(std::int32_t startSprite, std::int32_t endSprite, float xDir, float yDir, bool withDelta) {
    ForEachSprite(Store(), startSprite, endSprite, [&](std::int32_t i) { AddToPos(i, xDir, yDir, withDelta); });
}

void Sprite::AddToPosLimit(std::int32_t sprite, float xDir, float yDir, float xMin, float yMin, float xMax, float yMax,
                           bool withDelta) {
    SpriteRecord* record = Store().Record(sprite);
    if (record == nullptr) return;
    const PylXY step = Step(RenderContext::Current(), xDir, yDir, withDelta);
    record->X = Limit(record->X + step.X, xMin, xMax);
    record->Y = Limit(record->Y + step.Y, yMin, yMax);
}

void Sprite::AddToPosLimitRange(std::int32_t startSprite, std::int32_t endSprite, float xDir, float yDir, float xMin,
                                float yMin, float xMax, float yMax, bool withDelta) {
    ForEachSprite(Store(), startSprite, endSprite,
                  [&](std::int32_t i) { AddToPosLimit(i, xDir, yDir, xMin, yMin, xMax, yMax, withDelta); });
}

void Sprite::AddToPosWrapRange(std::int32_t startSprite, std::int32_t endSprite, float xDir, float yDir, float xMin,
                               float yMin, float xMax, float yMax, bool withDelta) {
    ForEachSprite(Store(), startSprite, endSprite,
                  [&](std::int32_t i) { AddToPosWrap(i, xDir, yDir, xMin, yMin, xMax, yMax, withDelta); });
}

void Sprite::PullTowards(std::int32_t sprite, std::int32_t spriteToPullTowards, float speed, float distance) {
    SpriteRecord* record = Store().Record(sprite);
    if (record == nullptr || Store().Record(spriteToPullTowards) == nullptr) return;
    if (!(GetDistanceBetweenSprites(sprite, spriteToPullTowards) < distance)) return;
    const PylXY step =
        DirectionCell(CoreContext::Current(), GetAngleBetweenSprites(sprite, spriteToPullTowards), speed);
    const float delta = RenderContext::Current().Timing.Delta;
    record->X += step.X * delta;
    record->Y += step.Y * delta;
    record->BaseX += step.X * delta;
    record->BaseY += step.Y * delta;
}

PylXY Sprite::GetOffsetPosition(std::int32_t sprite, float xOffset, float yOffset, bool latchRotate) const {
    const SpriteRecord* record = Store().Record(sprite);
    if (record == nullptr) return {};
    if (!latchRotate) return {record->X + xOffset, record->Y + yOffset};
    // The sprite's right-hand axis lies a quarter turn before its facing, its downward axis half a turn.
    const float rotate = record->Rotate;
    const float rightAngle = rotate >= 91.0F ? rotate - 90.0F : rotate + 270.0F;
    const float downAngle = rotate >= 181.0F ? rotate - 180.0F : rotate + 180.0F;
    CoreContext& core = CoreContext::Current();
    const PylXY along = DirectionCell(core, rightAngle, -xOffset);
    const PylXY down = DirectionCell(core, downAngle, yOffset);
    return {record->X + along.X + down.X, record->Y + along.Y + down.Y};
}

void Sprite::SetMapTileToSprite(float mapTile, std::int32_t sprite, float xpos, float ypos) {
    const MapState& map = MapContext::Current().Map;
    const TileLookupEntry* tile = map.Lookup(Round(mapTile));
    const TileLookupEntry image = tile != nullptr ? *tile : TileLookupEntry{};
    Activate(sprite, xpos, ypos, image.Texture, image.SrcX, image.SrcY, 0, 0, map.TileWidth, map.TileHeight, true,
             true);
}

}  // namespace pyl
