// The per-frame steps of the straight movers and bouncers: Move, Pong, MoveToXY, Thrust, YBounce, XBounce,
// Wrap, BounceY, BounceX, RoboMove, MoveYRepeat, MoveXRepeat, JumpAndMove and Throttle.
// Velocities are pixels per ms and every change per frame is its rate times Delta; the bounds box is
// inclusive (a sprite exactly on a bound is inside).
#include "core/core_context.h"
#include "core/helpers.h"
#include "pylengine/numeric.h"
#include "sprites/sprite_behaviours.h"
#include "sprites/sprite_motion.h"
#include "sprites/sprite_routines.h"

namespace pyl {

using namespace motion;

namespace {

// The pull of the bouncers on one axis: the position moves first, then the velocity changes; the bound the
// sprite is pulled toward sends it back at the speed it arrived with, the other stops it.
void BounceAxis(float& position, float& velocity, float pull, bool restsAtLow, float low, float high, float delta) {
    position += velocity * delta;
    velocity += pull * delta;
    if (position < low) {
        position = low;
        velocity = restsAtLow ? 0.0F : -velocity;
    }
    if (position > high) {
        position = high;
        velocity = restsAtLow ? -velocity : 0.0F;
    }
}

}  // namespace

StepOutcome StepMove(const SpriteStepContext& /*steps*/, std::int32_t /*sprite*/, SpriteRecord& r, float delta) {
    Integrate(r, delta);
    if (OutsideBox(r)) return StepOutcome::SwitchOff;
    if (LengthExpired(r, delta)) return r.TurnOffOnExpiry == 1 ? StepOutcome::SwitchOff : StepOutcome::Stop;
    return StepOutcome::GoOn;
}

StepOutcome StepPong(const SpriteStepContext& /*steps*/, std::int32_t /*sprite*/, SpriteRecord& r, float delta) {
    Integrate(r, delta);
    // Outside on an axis: the velocity turns and the sprite takes one step back along it (no clamping).
    if (OutsideX(r)) {
        r.XDir = -r.XDir;
        r.X += r.XDir * delta;
    }
    if (OutsideY(r)) {
        r.YDir = -r.YDir;
        r.Y += r.YDir * delta;
    }
    UpdateMoveDirection(r);
    return LengthExpired(r, delta) ? StepOutcome::SwitchOff : StepOutcome::GoOn;
}

StepOutcome StepMoveToXY(const SpriteStepContext& steps, std::int32_t /*sprite*/, SpriteRecord& r, float delta) {
    // The bearing from the position itself (not the centre) to the target, whole degrees.
    CoreContext& core = steps.Core;
    SetDirectionVector(core, static_cast<float>(AngleBetweenPoints(core.Math, r.X, r.Y, r.TargetX, r.TargetY)),
                       r.BehaviourParam1);
    const DirectionVector& direction = core.Direction;
    r.XDir = direction.Rx;
    r.YDir = direction.Ry;
    Integrate(r, delta);
    // Never past the target on either axis.
    if ((r.XDir > 0.0F && r.X > r.TargetX) || (r.XDir < 0.0F && r.X < r.TargetX)) r.X = r.TargetX;
    if ((r.YDir > 0.0F && r.Y > r.TargetY) || (r.YDir < 0.0F && r.Y < r.TargetY)) r.Y = r.TargetY;
    if (Int(r.X) == Int(r.TargetX) && Int(r.Y) == Int(r.TargetY)) {
        r.X = r.TargetX;
        r.Y = r.TargetY;
        return StepOutcome::Stop;
    }
    return StepOutcome::GoOn;
}

StepOutcome StepThrust(const SpriteStepContext& /*steps*/, std::int32_t /*sprite*/, SpriteRecord& r, float delta) {
    r.XDir += r.BehaviourParam1 * delta;
    r.YDir += r.BehaviourParam2 * delta;
    Integrate(r, delta);
    if (OutsideBox(r)) return StepOutcome::SwitchOff;
    UpdateMoveDirection(r);
    return LengthExpired(r, delta) ? StepOutcome::Stop : StepOutcome::GoOn;
}

StepOutcome StepYBounce(const SpriteStepContext& /*steps*/, std::int32_t /*sprite*/, SpriteRecord& r, float delta) {
    r.XDir += r.BehaviourParam1 * delta;
    r.YDir += r.BehaviourParam2 * delta;
    Integrate(r, delta);
    // The pull chooses the floor; the other Y bound is not tested.
    if (r.BehaviourParam2 > 0.0F) {
        if (r.Y > r.YMax) {
            r.YDir = -r.YDir;
            r.Y = r.YMax;
        }
    } else if (r.Y < r.YMin) {
        r.YDir = -r.YDir;
        r.Y = r.YMin;
    }
    UpdateMoveDirection(r);
    if (OutsideX(r)) return StepOutcome::SwitchOff;
    return LengthExpired(r, delta) ? StepOutcome::Stop : StepOutcome::GoOn;
}

StepOutcome StepXBounce(const SpriteStepContext& /*steps*/, std::int32_t /*sprite*/, SpriteRecord& r, float delta) {
    r.XDir += r.BehaviourParam1 * delta;
    r.YDir += r.BehaviourParam2 * delta;
    Integrate(r, delta);
    if (r.BehaviourParam1 > 0.0F) {
        if (r.X > r.XMax) {
            r.XDir = -r.XDir;
            r.X = r.XMax;
        }
    } else if (r.X < r.XMin) {
        r.XDir = -r.XDir;
        r.X = r.XMin;
    }
    UpdateMoveDirection(r);
    if (OutsideY(r)) return StepOutcome::SwitchOff;
    return LengthExpired(r, delta) ? StepOutcome::Stop : StepOutcome::GoOn;
}

StepOutcome StepWrap(const SpriteStepContext& /*steps*/, std::int32_t /*sprite*/, SpriteRecord& r, float delta) {
    Integrate(r, delta);
    WrapBox(r);
    return LengthExpired(r, delta) ? StepOutcome::SwitchOff : StepOutcome::GoOn;
}

StepOutcome StepBounceY(const SpriteStepContext& /*steps*/, std::int32_t /*sprite*/, SpriteRecord& r, float delta) {
    BounceAxis(r.Y, r.YDir, r.BehaviourParam1, r.BehaviourParam2 == 1.0F, r.YMin, r.YMax, delta);
    UpdateMoveDirection(r);
    return LengthExpired(r, delta) ? StepOutcome::SwitchOff : StepOutcome::GoOn;
}

StepOutcome StepBounceX(const SpriteStepContext& /*steps*/, std::int32_t /*sprite*/, SpriteRecord& r, float delta) {
    BounceAxis(r.X, r.XDir, r.BehaviourParam1, r.BehaviourParam2 == 1.0F, r.XMin, r.XMax, delta);
    UpdateMoveDirection(r);
    return LengthExpired(r, delta) ? StepOutcome::SwitchOff : StepOutcome::GoOn;
}

StepOutcome StepRoboMove(const SpriteStepContext& /*steps*/, std::int32_t /*sprite*/, SpriteRecord& r, float delta) {
    r.BehaviourParam7 += r.BehaviourParam8 * delta;
    if (static_cast<float>(Int(r.BehaviourParam7)) > r.BehaviourParam9) {
        // A whole jump, not scaled by Delta; the box is tested only after a jump.
        r.BehaviourParam7 = 1.0F;
        r.X += r.XDir;
        r.Y += r.YDir;
        if (OutsideBox(r)) return StepOutcome::SwitchOff;
    }
    return LengthExpired(r, delta) ? StepOutcome::Stop : StepOutcome::GoOn;
}

StepOutcome StepMoveYRepeat(const SpriteStepContext& steps, std::int32_t /*sprite*/, SpriteRecord& r, float delta) {
    Integrate(r, delta);
    if (WrapAxis(r.Y, r.YMin, r.YMax) && !r.Wrap) r.X = RandomCoordinate(steps.Core.Random, r.XMin, r.XMax);
    return StepOutcome::GoOn;
}

StepOutcome StepMoveXRepeat(const SpriteStepContext& steps, std::int32_t /*sprite*/, SpriteRecord& r, float delta) {
    Integrate(r, delta);
    if (WrapAxis(r.X, r.XMin, r.XMax) && !r.Wrap) r.Y = RandomCoordinate(steps.Core.Random, r.YMin, r.YMax);
    return StepOutcome::GoOn;
}

StepOutcome StepJumpAndMove(const SpriteStepContext& /*steps*/, std::int32_t /*sprite*/, SpriteRecord& r, float delta) {
    r.X += r.XDir * delta;
    r.YDir += r.BehaviourParam1 * delta;
    r.Y += r.YDir * delta;
    if (r.Y > r.YMax) {
        // Landed: exactly on the landing height, moving on in a straight line from the next frame.
        r.Y = r.YMax;
        SetMoveEngine(r, {.XDir = r.BehaviourParam2,
                          .YDir = r.BehaviourParam3,
                          .Bounds = {.XMin = r.BehaviourParam4,
                                     .YMin = r.BehaviourParam5,
                                     .XMax = r.BehaviourParam6,
                                     .YMax = r.BehaviourParam7},
                          .Length = 0.0F});
    } else {
        UpdateMoveDirection(r);
    }
    return StepOutcome::GoOn;
}

StepOutcome StepThrottle(const SpriteStepContext& /*steps*/, std::int32_t /*sprite*/, SpriteRecord& r, float delta) {
    r.XDir += r.BehaviourParam1 * delta;
    r.YDir += r.BehaviourParam4 * delta;
    Integrate(r, delta);
    // Each speed swings between its limits: at a limit it is held there and its change turns round.
    if (r.XDir < r.BehaviourParam2) {
        r.BehaviourParam1 = -r.BehaviourParam1;
        r.XDir = r.BehaviourParam2;
    } else if (r.XDir > r.BehaviourParam3) {
        r.BehaviourParam1 = -r.BehaviourParam1;
        r.XDir = r.BehaviourParam3;
    }
    if (r.YDir < r.BehaviourParam5) {
        r.BehaviourParam4 = -r.BehaviourParam4;
        r.YDir = r.BehaviourParam5;
    } else if (r.YDir > r.BehaviourParam6) {
        r.BehaviourParam4 = -r.BehaviourParam4;
        r.YDir = r.BehaviourParam6;
    }
    if (r.Wrap) {
        WrapBox(r);
    } else if (OutsideBox(r)) {
        return StepOutcome::SwitchOff;
    }
    UpdateMoveDirection(r);
    return LengthExpired(r, delta) ? StepOutcome::Stop : StepOutcome::GoOn;
}

}  // namespace pyl
