// Pieces shared by the behaviour steps and their starters: integration, the inclusive bounds box, the wrap
// rule, the Length countdown, the movement direction update, a random whole coordinate, the centre of a
// followed sprite, and the guarded write of a starter.
#pragma once

#include <cstdint>
#include <optional>

#include "core/helpers.h"
#include "pylengine/numeric.h"
#include "pylengine/types.h"
#include "sprites/sprite_fields.h"
#include "sprites/sprite_routines.h"
#include "sprites/sprite_store.h"

namespace pyl::motion {

inline void Integrate(SpriteRecord& r, float delta) {
    r.X += r.XDir * delta;
    r.Y += r.YDir * delta;
}

inline bool OutsideX(const SpriteRecord& r) {
    return r.X < r.XMin || r.X > r.XMax;
}

inline bool OutsideY(const SpriteRecord& r) {
    return r.Y < r.YMin || r.Y > r.YMax;
}

inline bool OutsideBox(const SpriteRecord& r) {
    return OutsideX(r) || OutsideY(r);
}

// A coordinate below its lower bound reappears at the upper one and one above the upper at the lower; a
// coordinate exactly on a bound stays. True when it jumped.
inline bool WrapAxis(float& value, float low, float high) {
    if (value < low) {
        value = high;
        return true;
    }
    if (value > high) {
        value = low;
        return true;
    }
    return false;
}

inline void WrapBox(SpriteRecord& r) {
    WrapAxis(r.X, r.XMin, r.XMax);
    WrapAxis(r.Y, r.YMin, r.YMax);
}

// True when a time limit is set and this frame used it up; Length 0 or below never expires.
inline bool LengthExpired(SpriteRecord& r, float delta) {
    if (r.Length <= 0.0F) return false;
    r.Length -= delta;
    return r.Length < 1.0F;
}

inline void UpdateMoveDirection(SpriteRecord& r) {
    r.MoveDirection = GetMoveDirectionIndex(r);
}

// A random whole coordinate from the rounded low bound to the rounded high bound, drawn from `random`.
inline float RandomCoordinate(plat::Random& random, float low, float high) {
    return static_cast<float>(RandomInRange(random, Round(low), Round(high)));
}

// The record of a sprite another one follows; nullptr for a number outside the store.
inline const SpriteRecord* Followed(const SpriteStore& store, std::int32_t sprite) {
    return store.Record(sprite);
}

// Whether a followed sprite counts as off: a number outside the store has nothing on to follow.
inline bool FollowedIsOff(const SpriteStore& store, std::int32_t sprite) {
    const SpriteRecord* followed = Followed(store, sprite);
    return followed == nullptr || followed->Enabled == 0;
}

// Writes a behaviour through `start` when the sprite is in the store. The SpriteEngine starter members
// call it on entry: it looks the store up in the calling thread's context.
template <class Start>
void Starting(std::int32_t sprite, Start start) {
    SpriteRecord* record = sprite_fields::Store().Record(sprite);
    if (record != nullptr) start(*record);
}

}  // namespace pyl::motion
