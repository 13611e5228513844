// Attached and framed behaviours: the latches (Latch, LatchMove, LatchRotate) with their starters, the
// billboards (BillboardX, BillboardY) that fly in to a line, wait and fly out, with their starters, and
// the per-frame step of FrameMove, which runs round the sides of its box.
#include <cmath>

#include "core/core_context.h"
#include "core/helpers.h"
#include "pylengine/numeric.h"
#include "pylengine/sprite_engine.h"
#include "sprites/sprite_behaviours.h"
#include "sprites/sprite_motion.h"

namespace pyl {

using namespace motion;

namespace {

// One side of FrameMove: the axis it runs along, which way, the next side, the inward-facing rotation the
// sprite takes for that next side when it reaches the corner, and the direction index along this side.
struct FrameSide {
    bool AlongX;
    float Sign;  // +1 toward the larger coordinate
    std::int32_t Next;
    float Rotate;
    std::int32_t Direction;
};
constexpr FrameSide kFrameSides[8] = {
    {false, -1.0F, 7, 180.0F, 0}, {false, -1.0F, 3, 180.0F, 0}, {true, 1.0F, 0, 270.0F, 2}, {true, 1.0F, 4, 270.0F, 2},
    {false, 1.0F, 6, 0.0F, 4},    {false, 1.0F, 2, 0.0F, 4},    {true, -1.0F, 1, 90.0F, 6}, {true, -1.0F, 5, 90.0F, 6},
};

// The billboard phases kept in TurnOffOnExpiry.
constexpr std::int32_t kComingIn = 0;
constexpr std::int32_t kGoingOut = 1;

// The step of a billboard on one axis: `along` is X for BillboardX (code 17), Y for BillboardY (13).
StepOutcome StepBillboard(SpriteRecord& r, float delta, float SpriteRecord::*along, float SpriteRecord::*speed,
                          float SpriteRecord::*low, float SpriteRecord::*high) {
    if (r.BillboardTimer > 0.0F) {
        r.BillboardTimer -= delta;
        if (r.BillboardTimer < 1.0F) r.BillboardWaiting = false;
        return StepOutcome::GoOn;
    }
    r.XDir += r.BehaviourParam1 * delta;
    r.YDir += r.BehaviourParam2 * delta;
    Integrate(r, delta);
    UpdateMoveDirection(r);
    const float c = r.*along;
    if (r.TurnOffOnExpiry == kComingIn) {
        const float v = r.*speed;
        const bool passed = (v <= 0.0F && c < r.BehaviourParam3) || (v > 0.0F && c > r.BehaviourParam3);
        if (!passed) return StepOutcome::GoOn;
        r.*along = r.BehaviourParam3;
        r.BillboardTimer = r.Length;
        r.BillboardWaiting = true;
        r.XDir = 0.0F;
        r.YDir = 0.0F;
        r.BehaviourParam1 = -r.BehaviourParam1;
        r.BehaviourParam2 = -r.BehaviourParam2;
        r.TurnOffOnExpiry = kGoingOut;
        // A wait of exactly -1 stays on the line for good, still waiting.
        return r.Length == -1.0F ? StepOutcome::Stop : StepOutcome::GoOn;
    }
    return (c < r.*low || c > r.*high) ? StepOutcome::SwitchOff : StepOutcome::GoOn;
}

void StartBillboard(SpriteRecord& r, std::int32_t code, float xDir, float yDir, float thrustXSpeed, float thrustYSpeed,
                    float target, float targetDelay) {
    r.XDir = xDir;
    r.YDir = yDir;
    r.BehaviourParam1 = thrustXSpeed;
    r.BehaviourParam2 = thrustYSpeed;
    r.BehaviourParam3 = target;
    r.Length = targetDelay;
    r.BillboardTimer = 0.0F;
    r.BillboardWaiting = false;
    r.TurnOffOnExpiry = kComingIn;
    r.EngineType = code;
    UpdateMoveDirection(r);
}

void StartLatch(SpriteRecord& r, std::int32_t code, std::int32_t spriteToLatchOn, float xOffset, float yOffset,
                float length) {
    r.LatchSprite = spriteToLatchOn;
    r.LatchXOffset = xOffset;
    r.LatchYOffset = yOffset;
    r.Length = length;
    r.EngineType = code;
}

}  // namespace

StepOutcome StepLatch(const SpriteStepContext& steps, std::int32_t /*sprite*/, SpriteRecord& r, float delta) {
    const SpriteStore& store = steps.Pass.Sprites;
    if (FollowedIsOff(store, r.LatchSprite)) return StepOutcome::SwitchOff;
    if (LengthExpired(r, delta)) return StepOutcome::SwitchOff;
    const SpriteRecord& latched = *Followed(store, r.LatchSprite);
    r.X = static_cast<float>(Int(latched.X)) + r.LatchXOffset;
    r.Y = static_cast<float>(Int(latched.Y)) + r.LatchYOffset;
    r.MoveDirection = latched.MoveDirection;
    return StepOutcome::GoOn;
}

StepOutcome StepLatchMove(const SpriteStepContext& steps, std::int32_t /*sprite*/, SpriteRecord& r, float delta) {
    const SpriteStore& store = steps.Pass.Sprites;
    r.BaseX += r.XDir * delta;
    r.BaseY += r.YDir * delta;
    const SpriteRecord* latched = Followed(store, r.LatchSprite);
    if (latched != nullptr) {
        r.X = latched->X + r.LatchXOffset + r.BaseX;
        r.Y = latched->Y + r.LatchYOffset + r.BaseY;
    }
    if (LengthExpired(r, delta)) return StepOutcome::SwitchOff;
    return FollowedIsOff(store, r.LatchSprite) ? StepOutcome::SwitchOff : StepOutcome::GoOn;
}

StepOutcome StepLatchRotate(const SpriteStepContext& steps, std::int32_t /*sprite*/, SpriteRecord& r, float delta) {
    const SpriteRecord* latched = Followed(steps.Pass.Sprites, r.LatchSprite);
    if (latched != nullptr) {
        // The offsets turn with the latched sprite: X along its right-hand side (the starter stores the X
        // offset negated), Y toward its bottom. It follows a latched sprite that is off as well.
        const float rotate = latched->Rotate;
        r.X = latched->X;
        r.Y = latched->Y;
        const MathTables& math = steps.Core.Math;
        const PylXY across = DirectionStep(math, rotate < 91.0F ? rotate + 270.0F : rotate - 90.0F, r.LatchXOffset);
        r.X += across.X;
        r.Y += across.Y;
        const PylXY down = DirectionStep(math, rotate < 181.0F ? rotate + 180.0F : rotate - 180.0F, r.LatchYOffset);
        r.X += down.X;
        r.Y += down.Y;
        if (r.BehaviourParam1 == 1.0F) r.Rotate = rotate;
    }
    return LengthExpired(r, delta) ? StepOutcome::SwitchOff : StepOutcome::GoOn;
}

StepOutcome StepFrameMove(const SpriteStepContext& /*steps*/, std::int32_t /*sprite*/, SpriteRecord& r, float delta) {
    if (r.FrameMoveEdge >= 0 && r.FrameMoveEdge <= 7) {
        const FrameSide& side = kFrameSides[r.FrameMoveEdge];
        // XDir and YDir are speeds: the side gives the sign. The corner is reached exactly; the overshoot
        // is dropped and the next side begins next frame.
        float& position = side.AlongX ? r.X : r.Y;
        position += side.Sign * std::abs(side.AlongX ? r.XDir : r.YDir) * delta;
        const float bound = side.AlongX ? (side.Sign > 0.0F ? r.XMax : r.XMin) : (side.Sign > 0.0F ? r.YMax : r.YMin);
        if (side.Sign > 0.0F ? position > bound : position < bound) {
            position = bound;
            r.FrameMoveEdge = side.Next;
            if (r.BehaviourFlag1) r.Rotate = side.Rotate;
        }
        r.MoveDirection = side.Direction;
    }
    return LengthExpired(r, delta) ? StepOutcome::SwitchOff : StepOutcome::GoOn;
}

StepOutcome StepBillboardX(const SpriteStepContext& /*steps*/, std::int32_t /*sprite*/, SpriteRecord& r, float delta) {
    return StepBillboard(r, delta, &SpriteRecord::X, &SpriteRecord::XDir, &SpriteRecord::XMin, &SpriteRecord::XMax);
}

StepOutcome StepBillboardY(const SpriteStepContext& /*steps*/, std::int32_t /*sprite*/, SpriteRecord& r, float delta) {
    return StepBillboard(r, delta, &SpriteRecord::Y, &SpriteRecord::YDir, &SpriteRecord::YMin, &SpriteRecord::YMax);
}

void SpriteEngine::Latch(std::int32_t sprite, std::int32_t spriteToLatchOn, float xOffset, float yOffset,
                         float length) {
    Starting(sprite, [&](SpriteRecord& r) { StartLatch(r, 8, spriteToLatchOn, xOffset, yOffset, length); });
}

void SpriteEngine::LatchMove(std::int32_t sprite, float xDir, float yDir, std::int32_t spriteToLatchOn, float xOffset,
                             float yOffset, float length) {
    Starting(sprite, [&](SpriteRecord& r) {
        StartLatch(r, 37, spriteToLatchOn, xOffset, yOffset, length);
        r.XDir = xDir;
        r.YDir = yDir;
        r.BaseX = 0.0F;
        r.BaseY = 0.0F;
        UpdateMoveDirection(r);
    });
}

void SpriteEngine::LatchRotate(std::int32_t sprite, std::int32_t spriteToLatchOn, float xOffset, float yOffset,
                               bool rotateSprite, float length) {
    Starting(sprite, [&](SpriteRecord& r) {
        StartLatch(r, 40, spriteToLatchOn, -xOffset, yOffset, length);
        r.BehaviourParam1 = rotateSprite ? 1.0F : 0.0F;
    });
}

void SpriteEngine::BillboardX(std::int32_t sprite, float xDir, float yDir, float thrustXSpeed, float thrustYSpeed,
                              float xTarget, float targetDelay, float xMin, float xMax) {
    Starting(sprite, [&](SpriteRecord& r) {
        StartBillboard(r, 17, xDir, yDir, thrustXSpeed, thrustYSpeed, xTarget, targetDelay);
        r.XMin = xMin;
        r.XMax = xMax;
    });
}

void SpriteEngine::BillboardY(std::int32_t sprite, float xDir, float yDir, float thrustXSpeed, float thrustYSpeed,
                              float yTarget, float targetDelay, float yMin, float yMax) {
    Starting(sprite, [&](SpriteRecord& r) {
        StartBillboard(r, 13, xDir, yDir, thrustXSpeed, thrustYSpeed, yTarget, targetDelay);
        r.YMin = yMin;
        r.YMax = yMax;
    });
}

}  // namespace pyl
