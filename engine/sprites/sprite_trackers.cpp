// Trackers and chasers: the starters Track, TrackI, TrackIWrap, TrackIBoundry, Chase, ChaseC and
// ChaseCToXY, their per-frame steps, and the eight-way direction from a sprite to another sprite or a
// point. Trackers and chasers aim from centre to centre and never arrive: at the target they keep steering
// round it.
#include <algorithm>

#include "core/core_context.h"
#include "core/helpers.h"
#include "pylengine/numeric.h"
#include "pylengine/sprite_engine.h"
#include "sprites/sprite_behaviours.h"
#include "sprites/sprite_motion.h"

namespace pyl {

using namespace motion;

namespace {

// The whole-pixel reference point of the direction operations: the floor of the position plus half the
// frame, rounded halves to even, whatever the origin.
std::int32_t ReferencePoint(float position, std::int32_t size) {
    return Round(static_cast<double>(Int(position)) + size / 2.0);
}

// The direction code of a step (dx, dy); 64 bits, so that the difference of two 32-bit positions keeps its sign.
std::int32_t DirectionBetween(std::int64_t dx, std::int64_t dy) {
    if (dx == 0) return dy < 0 ? 0 : (dy > 0 ? 4 : 8);
    if (dx > 0) return dy < 0 ? 1 : (dy == 0 ? 2 : 3);
    return dy > 0 ? 5 : (dy == 0 ? 6 : 7);
}

// The centre of the followed sprite; the sprite's own centre (nothing to steer toward) for a number
// outside the store.
PylXY TargetCentre(const SpriteStore& store, const SpriteRecord& r) {
    const SpriteRecord* target = Followed(store, r.TargetSprite);
    return SpriteCentre(target != nullptr ? *target : r);
}

// -1, 0 or 1 by which way `to` lies from `from`.
std::int32_t Side(float from, float to) {
    return to > from ? 1 : (to < from ? -1 : 0);
}

// One axis of inertial steering: the speed grows toward the target up to its limit either way, then moves.
void SteerAxis(float& position, float& speed, float change, float limit, float own, float target, float delta) {
    if (target > own) speed = std::min(speed + change * delta, limit);
    if (target < own) speed = std::max(speed - change * delta, -limit);
    position += speed * delta;
}

void SteerInertially(const SpriteStore& store, SpriteRecord& r, float delta) {
    const PylXY a = SpriteCentre(r);
    const PylXY b = TargetCentre(store, r);
    SteerAxis(r.X, r.BehaviourParam1, r.BehaviourParam2, r.BehaviourParam3, a.X, b.X, delta);
    SteerAxis(r.Y, r.BehaviourParam4, r.BehaviourParam5, r.BehaviourParam6, a.Y, b.Y, delta);
}

// XDir, YDir = Velocity (BehaviourParam1) along the whole-degree bearing from the sprite's centre to `to`.
void AimAt(const MathTables& math, SpriteRecord& r, const PylXY& to) {
    const PylXY from = SpriteCentre(r);
    const PylXY step = DirectionStep(math, static_cast<float>(AngleBetweenPoints(math, from.X, from.Y, to.X, to.Y)),
                                     r.BehaviourParam1);
    r.XDir = step.X;
    r.YDir = step.Y;
}

// One axis of the ChaseC wobble: it grows by its change and, past its limit either way, is held there and
// its change turns round.
void Wobble(float& wobble, float& change, float limit, float delta) {
    wobble += change * delta;
    if (wobble < -limit) {
        wobble = -limit;
        change = -change;
    } else if (wobble > limit) {
        wobble = limit;
        change = -change;
    }
}

// ChaseC and ChaseCToXY up to their Length: chase velocity plus wobble, then wrap or the box.
StepOutcome ChaseWithWobble(const MathTables& math, SpriteRecord& r, const PylXY& to, float delta) {
    AimAt(math, r, to);
    Wobble(r.BehaviourParam6, r.BehaviourParam2, r.BehaviourParam3, delta);
    Wobble(r.BehaviourParam7, r.BehaviourParam4, r.BehaviourParam5, delta);
    r.X += (r.XDir + r.BehaviourParam6) * delta;
    r.Y += (r.YDir + r.BehaviourParam7) * delta;
    if (r.Wrap) {
        WrapBox(r);
    } else if (OutsideBox(r)) {
        return StepOutcome::SwitchOff;
    }
    return LengthExpired(r, delta) ? StepOutcome::Stop : StepOutcome::GoOn;
}

void StartInertial(SpriteRecord& r, std::int32_t code, std::int32_t target, const float (&params)[6]) {
    r.TargetSprite = target;
    r.BehaviourParam1 = params[0];
    r.BehaviourParam2 = params[1];
    r.BehaviourParam3 = params[2];
    r.BehaviourParam4 = params[3];
    r.BehaviourParam5 = params[4];
    r.BehaviourParam6 = params[5];
    r.EngineType = code;
}

void StartWobble(SpriteRecord& r, std::int32_t code, float velocity, float xDiffSpeed, float yDiffSpeed,
                 float maxXDiffSpeed, float maxYDiffSpeed, const MoveBounds& bounds, float length, bool wrap) {
    r.BehaviourParam1 = velocity;
    r.BehaviourParam2 = xDiffSpeed;
    r.BehaviourParam3 = maxXDiffSpeed;
    r.BehaviourParam4 = yDiffSpeed;
    r.BehaviourParam5 = maxYDiffSpeed;
    r.BehaviourParam6 = 0.0F;
    r.BehaviourParam7 = 0.0F;
    StoreBounds(r, bounds);
    r.Length = length;
    r.Wrap = wrap;
    r.EngineType = code;
}

}  // namespace

std::int32_t GetDirectionToXY(const SpriteRecord& record, float x, float y) {
    return DirectionBetween(std::int64_t{Int(x)} - ReferencePoint(record.X, record.Width),
                            std::int64_t{Int(y)} - ReferencePoint(record.Y, record.Height));
}

std::int32_t GetDirectionToSprite(const SpriteStore& store, const SpriteRecord& record, std::int32_t otherSprite) {
    const SpriteRecord* other = Followed(store, otherSprite);
    if (other == nullptr) return 8;
    return DirectionBetween(
        std::int64_t{ReferencePoint(other->X, other->Width)} - ReferencePoint(record.X, record.Width),
        std::int64_t{ReferencePoint(other->Y, other->Height)} - ReferencePoint(record.Y, record.Height));
}

StepOutcome StepTrack(const SpriteStepContext& steps, std::int32_t /*sprite*/, SpriteRecord& r, float delta) {
    const PylXY a = SpriteCentre(r);
    const PylXY b = TargetCentre(steps.Pass.Sprites, r);
    const std::int32_t sx = Side(a.X, b.X);
    const std::int32_t sy = Side(a.Y, b.Y);
    // XDir and YDir are magnitudes: the side of the target gives the sign (negative values flee).
    r.X += static_cast<float>(sx) * r.XDir * delta;
    r.Y += static_cast<float>(sy) * r.YDir * delta;
    if (sx != 0 || sy != 0) r.MoveDirection = DirectionBetween(sx, sy);
    return LengthExpired(r, delta) ? StepOutcome::SwitchOff : StepOutcome::GoOn;
}

StepOutcome StepTrackIWrap(const SpriteStepContext& steps, std::int32_t /*sprite*/, SpriteRecord& r, float delta) {
    SteerInertially(steps.Pass.Sprites, r, delta);
    WrapBox(r);
    return StepOutcome::GoOn;
}

StepOutcome StepTrackI(const SpriteStepContext& steps, std::int32_t /*sprite*/, SpriteRecord& r, float delta) {
    const SpriteStore& store = steps.Pass.Sprites;
    SteerInertially(store, r, delta);
    // The direction toward the target, not that of the movement.
    r.MoveDirection = GetDirectionToSprite(store, r, r.TargetSprite);
    return LengthExpired(r, delta) ? StepOutcome::SwitchOff : StepOutcome::GoOn;
}

StepOutcome StepTrackIBoundry(const SpriteStepContext& steps, std::int32_t /*sprite*/, SpriteRecord& r, float delta) {
    const SpriteStore& store = steps.Pass.Sprites;
    SteerInertially(store, r, delta);
    if (OutsideBox(r) || FollowedIsOff(store, r.TargetSprite)) return StepOutcome::SwitchOff;
    return StepOutcome::GoOn;
}

StepOutcome StepChase(const SpriteStepContext& steps, std::int32_t /*sprite*/, SpriteRecord& r, float delta) {
    const SpriteStore& store = steps.Pass.Sprites;
    AimAt(steps.Core.Math, r, TargetCentre(store, r));
    Integrate(r, delta);
    if (OutsideBox(r)) return StepOutcome::SwitchOff;
    const bool expired = LengthExpired(r, delta);
    // A target gone off ends the chaser even in the frame its Length runs out.
    if (r.BehaviourFlag1 && FollowedIsOff(store, r.TargetSprite)) return StepOutcome::SwitchOff;
    return expired ? StepOutcome::Stop : StepOutcome::GoOn;
}

StepOutcome StepChaseC(const SpriteStepContext& steps, std::int32_t /*sprite*/, SpriteRecord& r, float delta) {
    const SpriteStore& store = steps.Pass.Sprites;
    const StepOutcome outcome = ChaseWithWobble(steps.Core.Math, r, TargetCentre(store, r), delta);
    if (outcome == StepOutcome::SwitchOff) return outcome;
    if (r.BehaviourFlag1 && FollowedIsOff(store, r.TargetSprite)) return StepOutcome::SwitchOff;
    return outcome;
}

StepOutcome StepChaseCToXY(const SpriteStepContext& steps, std::int32_t /*sprite*/, SpriteRecord& r, float delta) {
    return ChaseWithWobble(steps.Core.Math, r, {r.TargetX, r.TargetY}, delta);
}

void SpriteEngine::Track(std::int32_t sprite, std::int32_t spriteToTrack, float xDir, float yDir, float length) {
    Starting(sprite, [&](SpriteRecord& r) {
        r.TargetSprite = spriteToTrack;
        r.XDir = xDir;
        r.YDir = yDir;
        r.Length = length;
        r.EngineType = 3;
    });
}

void SpriteEngine::TrackI(std::int32_t sprite, std::int32_t spriteToTrack, float xSpeed, float xSpeedMax, float ySpeed,
                          float ySpeedMax, float length) {
    Starting(sprite, [&](SpriteRecord& r) {
        StartInertial(r, 11, spriteToTrack, {0.0F, xSpeed, xSpeedMax, 0.0F, ySpeed, ySpeedMax});
        r.Length = length;
    });
}

void SpriteEngine::TrackIWrap(std::int32_t sprite, std::int32_t spriteToTrack, float xSpeedStart, float xSpeed,
                              float xSpeedMax, float ySpeedStart, float ySpeed, float ySpeedMax, float xMin, float yMin,
                              float xMax, float yMax) {
    Starting(sprite, [&](SpriteRecord& r) {
        StartInertial(r, 5, spriteToTrack, {xSpeedStart, xSpeed, xSpeedMax, ySpeedStart, ySpeed, ySpeedMax});
        StoreBounds(r, {xMin, yMin, xMax, yMax});
    });
}

void SpriteEngine::TrackIBoundry(std::int32_t sprite, std::int32_t spriteToTrack, float xSpeedStart, float xSpeed,
                                 float xSpeedMax, float ySpeedStart, float ySpeed, float ySpeedMax, float xMin,
                                 float yMin, float xMax, float yMax) {
    Starting(sprite, [&](SpriteRecord& r) {
        StartInertial(r, 43, spriteToTrack, {xSpeedStart, xSpeed, xSpeedMax, ySpeedStart, ySpeed, ySpeedMax});
        StoreBounds(r, {xMin, yMin, xMax, yMax});
    });
}

void SpriteEngine::Chase(std::int32_t sprite, std::int32_t spriteToChase, float velocity, float xMin, float yMin,
                         float xMax, float yMax, float length, bool turnOffIfSpriteToChaseIsOff) {
    Starting(sprite, [&](SpriteRecord& r) {
        r.TargetSprite = spriteToChase;
        r.BehaviourParam1 = velocity;
        StoreBounds(r, {xMin, yMin, xMax, yMax});
        r.Length = length;
        r.BehaviourFlag1 = turnOffIfSpriteToChaseIsOff;
        r.EngineType = 39;
    });
}

void SpriteEngine::ChaseC(std::int32_t sprite, std::int32_t spriteToChase, float velocity, float xDiffSpeed,
                          float yDiffSpeed, float maxXDiffSpeed, float maxYDiffSpeed, float xMin, float yMin,
                          float xMax, float yMax, float length, bool turnOffIfSpriteToChaseIsOff, bool wrap) {
    Starting(sprite, [&](SpriteRecord& r) {
        r.TargetSprite = spriteToChase;
        r.BehaviourFlag1 = turnOffIfSpriteToChaseIsOff;
        StartWobble(r, 44, velocity, xDiffSpeed, yDiffSpeed, maxXDiffSpeed, maxYDiffSpeed, {xMin, yMin, xMax, yMax},
                    length, wrap);
    });
}

void SpriteEngine::ChaseCToXY(std::int32_t sprite, float xpos, float ypos, float velocity, float xDiffSpeed,
                              float yDiffSpeed, float maxXDiffSpeed, float maxYDiffSpeed, float xMin, float yMin,
                              float xMax, float yMax, float length, bool wrap) {
    Starting(sprite, [&](SpriteRecord& r) {
        r.TargetX = xpos;
        r.TargetY = ypos;
        r.BehaviourFlag1 = false;
        StartWobble(r, 45, velocity, xDiffSpeed, yDiffSpeed, maxXDiffSpeed, maxYDiffSpeed, {xMin, yMin, xMax, yMax},
                    length, wrap);
    });
}

}  // namespace pyl
