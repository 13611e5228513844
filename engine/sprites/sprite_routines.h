// Routines shared by the sprite classes, the mouse and the tile map: a sprite's collision area and centre,
// the eight-way direction index of a velocity, the index of an angle into the whole-degree tables, and the
// helpers the per-frame behaviour step calls for the sprite it is stepping.
#pragma once

#include <cstdint>

#include "core/math_tables.h"
#include "pylengine/sprite_collide.h"
#include "pylengine/types.h"
#include "sprites/sprite_store.h"

namespace pyl {

// Which of the two stored shapes CollideArea turns into an area.
enum class CollideShape { AsStored, Box, Circle };

// The sprite's collision shape in world pixels. A box is CollideWidth x CollideHeight scaled by
// XScaled x Scaled and YScaled x Scaled, its offsets scaled likewise and measured from the top-left corner
// of the scaled frame (a centre-origin sprite's box moves left and up by half the scaled frame). A circle is
// centred at the position plus the scaled offsets, whatever the origin, with radius CollideRadius x Scaled.
// Mirror, Flip and Rotate play no part; neither do Enabled and CollideEnabled.
PylCollideArea CollideArea(const SpriteRecord& record, CollideShape shape = CollideShape::AsStored);

// False when the sprite is off, outside the store or its collision is disabled; else whether its shape
// overlaps the box (x, y, width, height): BoxesOverlap for a box shape, CircleOverlapsBox for a circle.
bool IsSpriteOverBox(const SpriteStore& store, std::int32_t sprite, float x, float y, float width, float height);

// The centre of the unscaled frame: (X + Width / 2, Y + Height / 2) for a top-left origin, else (X, Y).
PylXY SpriteCentre(const SpriteRecord& record);

// The eight-way direction of a velocity: 0 up, clockwise to 7 (up-left), 8 for no movement. Each component
// is first rounded halves-to-even, so a component below 0.5 in size counts as 0. Inline: the movers run it
// for every sprite in every frame.
inline std::int32_t GetMoveDirectionIndex(float xDir, float yDir) {
    // The sign of Round(value) plus 1, without rounding or branching: halves go to the even neighbour, so only
    // a value beyond a half either way rounds away from 0 (and NaN, rounding to 0, is neither).
    const auto roundedSign = [](float value) {
        return static_cast<std::int32_t>(value > 0.5F) - static_cast<std::int32_t>(value < -0.5F) + 1;
    };
    // By the rounded signs of x (rows) and y (columns), each -1, 0 or 1.
    constexpr std::int32_t kIndexes[3][3] = {{7, 6, 5}, {0, 8, 4}, {1, 2, 3}};
    return kIndexes[roundedSign(xDir)][roundedSign(yDir)];
}

// The index into a whole-degree table running 0 to `tableTop` (720 for the radian, compass and wrap
// tables, 360 for the sector table) for a whole compass degree, which the caller takes from its angle by
// its own rule (Int or Round; both saturate, so any finite angle has one). A degree inside the table is
// kept; any other is brought into 0 to 359, which the tables map to the same direction.
inline std::int32_t AngleTableIndex(std::int32_t degree, std::int32_t tableTop = kAngleTableTop) {
    if (degree >= 0 && degree <= tableTop) return degree;
    const std::int32_t wrapped = degree % 360;
    return wrapped < 0 ? wrapped + 360 : wrapped;
}

// The box a behaviour keeps its sprite in, each bound by name.
struct MoveBounds {
    float XMin = 0.0F;
    float YMin = 0.0F;
    float XMax = 0.0F;
    float YMax = 0.0F;
};

// What plain movement (behaviour code 1) starts with: a velocity, its box and a time limit (0: none).
struct PlainMove {
    float XDir = 0.0F;
    float YDir = 0.0F;
    MoveBounds Bounds;
    float Length = 0.0F;
};

// The direction index of the sprite's velocity (XDir, YDir).
inline std::int32_t GetMoveDirectionIndex(const SpriteRecord& record) {
    return GetMoveDirectionIndex(record.XDir, record.YDir);
}

// Stores the box in XMin, YMin, XMax and YMax.
void StoreBounds(SpriteRecord& record, const MoveBounds& bounds);

// Hands the sprite over to plain movement (behaviour code 1): stores the velocity, the bounds and Length
// and sets MoveDirection from the velocity. Enabled, Delay and TurnOffOnExpiry are not changed. The
// fields are named so that no caller can hand the bounds over crossed.
void SetMoveEngine(SpriteRecord& record, const PlainMove& move);

// The cursor step, which Scene::Render runs first: advances a running cursor animation by Delta and
// draws the enabled cursor (its shadow first) through the frame's sprite batch and the blend-state cache.
// A cursor whose texture slot holds no texture is not drawn; a failing draw raises EngineError.
void RenderMouseCursor();

}  // namespace pyl
