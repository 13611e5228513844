// SpriteEngine: the starters of the straight movers and bouncers, the behaviour queries, the start delay
// and the particle drift.
#include "pylengine/sprite_engine.h"

#include <algorithm>
#include <cmath>

#include "core/core_context.h"
#include "core/helpers.h"
#include "pylengine/numeric.h"
#include "sprites/sprite_fields.h"
#include "sprites/sprite_motion.h"
#include "sprites/sprite_routines.h"
#include "sprites/sprite_store.h"

namespace pyl {

using motion::Starting;
using sprite_fields::Read;
using sprite_fields::Store;

namespace {

// A straight-line behaviour: velocity, box, Length and the direction of the velocity.
void StartStraight(SpriteRecord& r, std::int32_t code, float xDir, float yDir, const MoveBounds& bounds, float length) {
    r.XDir = xDir;
    r.YDir = yDir;
    StoreBounds(r, bounds);
    r.Length = length;
    r.EngineType = code;
    // Taken last because it reads the record, which by then holds the new velocity, box and engine
    // type.
    r.MoveDirection = GetMoveDirectionIndex(r);
}

// The thrust family (Thrust, YBounce, XBounce) shares its arguments and stores.
void StartThrust(SpriteRecord& r, std::int32_t code, float startXThrust, float startYThrust, float thrustXSpeed,
                 float thrustYSpeed, const MoveBounds& bounds, float length) {
    // The start thrust becomes the velocity, while the two thrust speeds wait in the behaviour
    // parameters.
    r.BehaviourParam1 = thrustXSpeed;
    r.BehaviourParam2 = thrustYSpeed;
    StartStraight(r, code, startXThrust, startYThrust, bounds, length);
}

// The random whole spread of a shot from `random`: -diff to 2 x diff, each end rounded.
float Spread(plat::Random& random, float diff) {
    // A diff of 5 draws from -5 to 10, so the spread leans to the positive side; a diff of 0
    // leaves the angle as it was.
    return static_cast<float>(RandomInRange(random, Round(-diff), Round(2.0 * diff)));
}

// A shot: Move with the bounds and Length, switched off when Length runs out.
void StartShot(SpriteRecord& r, const PylXY& velocity, std::int32_t sector, const MoveBounds& bounds, float length) {
    r.XDir = velocity.X;
    r.YDir = velocity.Y;
    // The caller has already worked out the angle, so the direction index comes from that and not
    // from the record as in StartStraight.
    r.MoveDirection = sector;
    StoreBounds(r, bounds);
    r.Length = length;
    r.TurnOffOnExpiry = 1;
    r.EngineType = 1;
}

// The start corner, first edge and inward-facing rotation of each FrameMove start direction 0 to 7.
struct FrameMoveStart {
    // These choose between the minimum and maximum edge of the movement box on each axis; both
    // false is the top-left corner.
    bool AtXMax;
    bool AtYMax;
    float Rotate;
};
// The index is the start direction and is also stored as FrameMoveEdge, so the order of the
// entries matters. Each corner appears twice with a different rotation: entries 0 and 6 both start
// at (xMax, yMax), one at 270 degrees and one at 0.
constexpr FrameMoveStart kFrameMoveStarts[8] = {
    {true, true, 270.0F},  {false, true, 90.0F},  {false, true, 0.0F}, {false, false, 180.0F},
    {true, false, 270.0F}, {false, false, 90.0F}, {true, true, 0.0F},  {true, false, 180.0F},
};

}  // namespace

void SpriteEngine::Move(std::int32_t sprite, float xDir, float yDir, float xMin, float yMin, float xMax, float yMax,
                        float length) {
    Starting(sprite, [&](SpriteRecord& r) { StartStraight(r, 1, xDir, yDir, {xMin, yMin, xMax, yMax}, length); });
}

float SpriteEngine::Shoot(std::int32_t sprite, float angle, float velocity, float xMin, float yMin, float xMax,
                          float yMax, float length, float diff) {
    SpriteRecord* record = Store().Record(sprite);
    // 0 is also an angle a shot can have, so the return value alone does not tell a missing sprite
    // from a fired shot.
    if (record == nullptr) return 0.0F;
    CoreContext& core = CoreContext::Current();
    float a = angle + Spread(core.Random, diff);
    // One turn is added or taken off at most, which is enough while angle and spread together stay
    // within one turn of the range: 350 plus 15 becomes 5. Exactly 360 is left as it is.
    if (a < 0.0F) a += 360.0F;
    if (a > 360.0F) a -= 360.0F;
    // The motion takes the whole degree of the angle, brought into 0 to 359.
    const MathTables& math = core.Math;
    const std::int32_t degree = math.Wrap(AngleTableIndex(Round(a)));
    StartShot(*record, DirectionStep(math, static_cast<float>(degree), velocity), math.Sector(degree),
              {xMin, yMin, xMax, yMax}, length);
    // The angle with its spread but before rounding: a shot at 45.4 flies along 45 and returns
    // 45.4.
    return a;
}

float SpriteEngine::ShootSprite(std::int32_t sprite, std::int32_t spriteToShoot, float velocity, float xMin, float yMin,
                                float xMax, float yMax, float length, float diff) {
    SpriteRecord* record = Store().Record(sprite);
    const SpriteRecord* target = Store().Record(spriteToShoot);
    // Both sprites must be in the store; otherwise nothing is written and no random number is
    // drawn.
    if (record == nullptr || target == nullptr) return 0.0F;
    const PylXY from = SpriteCentre(*record);
    const PylXY to = SpriteCentre(*target);
    CoreContext& core = CoreContext::Current();
    const MathTables& math = core.Math;
    float a = static_cast<float>(AngleBetweenPoints(math, from.X, from.Y, to.X, to.Y)) + Spread(core.Random, diff);
    if (a < 0.0F) a += 360.0F;
    if (a >= 360.0F) a -= 360.0F;
    // The velocity follows the exact angle; the direction index its whole degree.
    double mathAngle = static_cast<double>(a) + 270.0;
    if (mathAngle > 360.0) mathAngle -= 360.0;
    const double radians = mathAngle * static_cast<double>(math.Pi) / 180.0;
    const PylXY step{ToSingle(std::cos(radians) * velocity), ToSingle(std::sin(radians) * velocity)};
    StartShot(*record, step, math.Sector(AngleTableIndex(Round(a), kSectorTableTop)), {xMin, yMin, xMax, yMax}, length);
    return a;
}

void SpriteEngine::MoveToXY(std::int32_t sprite, float xpos, float ypos, float velocity) {
    Starting(sprite, [&](SpriteRecord& r) {
        // Target and engine type go in before GetMoveDirectionIndex, which works from the record.
        r.TargetX = xpos;
        r.TargetY = ypos;
        r.BehaviourParam1 = velocity;
        r.EngineType = 10;
        r.MoveDirection = GetMoveDirectionIndex(r);
    });
}

void SpriteEngine::UpdateToXY(std::int32_t sprite, float xpos, float ypos) {
    Starting(sprite, [&](SpriteRecord& r) {
        // Only the target changes. Speed, engine type and direction index stay, so this redirects
        // a MoveToXY under way but does not start a movement.
        r.TargetX = xpos;
        r.TargetY = ypos;
    });
}

void SpriteEngine::Pong(std::int32_t sprite, float xDir, float yDir, float xMin, float yMin, float xMax, float yMax,
                        float length) {
    Starting(sprite, [&](SpriteRecord& r) {
        r.XDir = xDir;
        r.YDir = yDir;
        StoreBounds(r, {xMin, yMin, xMax, yMax});
        r.Length = length;
        r.EngineType = 2;
    });
}

void SpriteEngine::Wrap(std::int32_t sprite, float xDir, float yDir, float xMin, float yMin, float xMax, float yMax,
                        float length) {
    // Stores the same fields as Move; only the engine type differs.
    Starting(sprite, [&](SpriteRecord& r) { StartStraight(r, 25, xDir, yDir, {xMin, yMin, xMax, yMax}, length); });
}

void SpriteEngine::MoveXRepeat(std::int32_t sprite, float xDir, float yDir, float xMin, float yMin, float xMax,
                               float yMax, bool wrap) {
    Starting(sprite, [&](SpriteRecord& r) {
        // There is no length argument, so the record's present Length is passed back in and
        // survives.
        StartStraight(r, 29, xDir, yDir, {xMin, yMin, xMax, yMax}, r.Length);
        r.Wrap = wrap;
    });
}

void SpriteEngine::MoveYRepeat(std::int32_t sprite, float xDir, float yDir, float xMin, float yMin, float xMax,
                               float yMax, bool wrap) {
    Starting(sprite, [&](SpriteRecord& r) {
        StartStraight(r, 28, xDir, yDir, {xMin, yMin, xMax, yMax}, r.Length);
        r.Wrap = wrap;
    });
}

void SpriteEngine::FrameMove(std::int32_t sprite, float xSpeed, float ySpeed, float xMin, float yMin, float xMax,
                             float yMax, FrameMoveStartDirection startDirection, float length, bool rotateIn) {
    Starting(sprite, [&](SpriteRecord& r) {
        r.EngineType = 9;
        r.XDir = xSpeed;
        r.YDir = ySpeed;
        StoreBounds(r, {xMin, yMin, xMax, yMax});
        r.Length = length;
        r.BehaviourFlag1 = rotateIn;
        // The fallback comes first: the top-left corner with edge 3, the table entry for that same
        // corner. An invalid start direction then leaves a complete state at the early return.
        r.X = xMin;
        r.Y = yMin;
        r.FrameMoveEdge = 3;
        std::int32_t start = static_cast<std::int32_t>(startDirection);
        if (startDirection == FrameMoveStartDirection::RandomCorner) {
            // The draw replaces RandomCorner before the range check, so that value itself is not
            // tested as a table index.
            start = RandomInRange(CoreContext::Current().Random, 0, 7);
        }
        if (start < 0 || start > 7) return;  // not a start direction: the top-left corner, no rotation
        const FrameMoveStart& corner = kFrameMoveStarts[start];
        r.X = corner.AtXMax ? xMax : xMin;
        r.Y = corner.AtYMax ? yMax : yMin;
        r.FrameMoveEdge = start;
        // The rotation is touched only when asked for; the flag above keeps the choice in the
        // record.
        if (rotateIn) r.Rotate = corner.Rotate;
    });
}

void SpriteEngine::TurnOffMovement(std::int32_t sprite) {
    // Only the engine type is cleared. Velocity, box and Length stay, and running scale, rotation
    // or alpha effects are not affected.
    Starting(sprite, [](SpriteRecord& r) { r.EngineType = 0; });
}

void SpriteEngine::Thrust(std::int32_t sprite, float startXThrust, float startYThrust, float thrustXSpeed,
                          float thrustYSpeed, float xMin, float yMin, float xMax, float yMax, float length) {
    Starting(sprite, [&](SpriteRecord& r) {
        // Thrust, YBounce and XBounce fill the record identically and differ only in the engine
        // type: 14, 18 and 19.
        StartThrust(r, 14, startXThrust, startYThrust, thrustXSpeed, thrustYSpeed, {xMin, yMin, xMax, yMax}, length);
    });
}

void SpriteEngine::YBounce(std::int32_t sprite, float startXThrust, float startYThrust, float thrustXSpeed,
                           float thrustYSpeed, float xMin, float yMin, float xMax, float yMax, float length) {
    Starting(sprite, [&](SpriteRecord& r) {
        StartThrust(r, 18, startXThrust, startYThrust, thrustXSpeed, thrustYSpeed, {xMin, yMin, xMax, yMax}, length);
    });
}

void SpriteEngine::XBounce(std::int32_t sprite, float startXThrust, float startYThrust, float thrustXSpeed,
                           float thrustYSpeed, float xMin, float yMin, float xMax, float yMax, float length) {
    Starting(sprite, [&](SpriteRecord& r) {
        StartThrust(r, 19, startXThrust, startYThrust, thrustXSpeed, thrustYSpeed, {xMin, yMin, xMax, yMax}, length);
    });
}

void SpriteEngine::BounceY(std::int32_t sprite, float yBounce, float yMin, float yMax, bool bounceDown, float length) {
    Starting(sprite, [&](SpriteRecord& r) {
        r.EngineType = 26;
        r.XDir = 0.0F;
        r.YDir = 0.0F;
        // Only the vertical limits are written; XMin and XMax keep whatever an earlier behaviour
        // left.
        r.YMin = yMin;
        r.YMax = yMax;
        r.Length = length;
        // The sprite is moved at once to the edge it bounces away from, so its previous y is lost.
        r.Y = bounceDown ? yMin : yMax;
        // The sign of the argument does not matter, only its size: with bounceDown true both 3 and
        // -3 are stored as 3, and with it false as -3.
        r.BehaviourParam1 = bounceDown ? std::abs(yBounce) : -std::abs(yBounce);
        r.BehaviourParam2 = bounceDown ? 1.0F : 0.0F;
        r.MoveDirection = GetMoveDirectionIndex(r);
    });
}

void SpriteEngine::BounceX(std::int32_t sprite, float xBounce, float xMin, float xMax, bool bounceRight, float length) {
    Starting(sprite, [&](SpriteRecord& r) {
        r.EngineType = 34;
        r.XDir = 0.0F;
        r.YDir = 0.0F;
        r.XMin = xMin;
        r.XMax = xMax;
        r.Length = length;
        // The horizontal counterpart of BounceY: going right starts at xMin with a positive speed,
        // going left at xMax with a negative one.
        r.X = bounceRight ? xMin : xMax;
        r.BehaviourParam1 = bounceRight ? std::abs(xBounce) : -std::abs(xBounce);
        r.BehaviourParam2 = bounceRight ? 1.0F : 0.0F;
        r.MoveDirection = GetMoveDirectionIndex(r);
    });
}

void SpriteEngine::RoboMove(std::int32_t sprite, float roboSpeed, float roboSpeedTarget, float xDir, float yDir,
                            float xMin, float yMin, float xMax, float yMax, float length) {
    Starting(sprite, [&](SpriteRecord& r) {
        StartStraight(r, 27, xDir, yDir, {xMin, yMin, xMax, yMax}, length);
        r.BehaviourParam7 = 1.0F;
        // The robo speed and its target are kept apart from XDir and YDir, which hold the plain
        // velocity.
        r.BehaviourParam8 = roboSpeed;
        r.BehaviourParam9 = roboSpeedTarget;
    });
}

void SpriteEngine::JumpAndMove(std::int32_t sprite, float xDir, float startYThrust, float thrustYSpeed, float yLandon,
                               float xDirAfterJump, float yDirAfterJump, float xMinAfterJump, float yMinAfterJump,
                               float xMaxAfterJump, float yMaxAfterJump) {
    Starting(sprite, [&](SpriteRecord& r) {
        r.XDir = xDir;
        r.YDir = startYThrust;
        r.BehaviourParam1 = thrustYSpeed;
        // The landing height takes the YMax field during the jump, which is why the yMax meant for
        // afterwards needs a parameter slot of its own.
        r.YMax = yLandon;
        // Kept for the landing, which hands them to Move by name.
        r.BehaviourParam2 = xDirAfterJump;
        r.BehaviourParam3 = yDirAfterJump;
        r.BehaviourParam4 = xMinAfterJump;
        r.BehaviourParam5 = yMinAfterJump;
        r.BehaviourParam6 = xMaxAfterJump;
        r.BehaviourParam7 = yMaxAfterJump;
        r.EngineType = 36;
        r.MoveDirection = GetMoveDirectionIndex(r);
    });
}

void SpriteEngine::Throttle(std::int32_t sprite, float startXSpeed, float xSpeed, float xSpeedMin, float xSpeedMax,
                            float startYSpeed, float ySpeed, float ySpeedMin, float ySpeedMax, float xMin, float yMin,
                            float xMax, float yMax, float length, bool wrap) {
    Starting(sprite, [&](SpriteRecord& r) {
        // Each axis has a speed with its lower and upper limit in the parameters, x in 1 to 3 and
        // y in 4 to 6. The start speeds become the velocity itself.
        r.BehaviourParam1 = xSpeed;
        r.BehaviourParam2 = xSpeedMin;
        r.BehaviourParam3 = xSpeedMax;
        r.BehaviourParam4 = ySpeed;
        r.BehaviourParam5 = ySpeedMin;
        r.BehaviourParam6 = ySpeedMax;
        r.Wrap = wrap;
        StartStraight(r, 38, startXSpeed, startYSpeed, {xMin, yMin, xMax, yMax}, length);
    });
}

bool SpriteEngine::IsMoving(std::int32_t sprite) const {
    // Asks only whether a behaviour is set; Enabled and Delay are not considered.
    return Read(sprite, &SpriteRecord::EngineType) > 0;
}

std::int32_t SpriteEngine::GetEngineType(std::int32_t sprite) const {
    return Read(sprite, &SpriteRecord::EngineType);
}

PylXY SpriteEngine::GetMoveDirection(std::int32_t sprite) const {
    // This is the stored velocity and not a unit vector: right after Move with 3 and -2 it is (3,
    // -2).
    return {Read(sprite, &SpriteRecord::XDir), Read(sprite, &SpriteRecord::YDir)};
}

bool SpriteEngine::IsBillboardWaiting(std::int32_t sprite) const {
    return Read(sprite, &SpriteRecord::BillboardWaiting);
}

bool SpriteEngine::IsScaling(std::int32_t sprite) const {
    // Looks at the overall scale only; the x and y scales have blocks of their own that are not
    // checked.
    return Read(sprite, &SpriteRecord::ScaleEffect).On;
}

bool SpriteEngine::IsRotating(std::int32_t sprite) const {
    return Read(sprite, &SpriteRecord::RotateEffect).On;
}

bool SpriteEngine::IsAlphaFading(std::int32_t sprite) const {
    // Also true during an alpha flash, which runs in the same block.
    return Read(sprite, &SpriteRecord::AlphaEffect).On;
}

bool SpriteEngine::IsAnyOfTheseDelaying(std::int32_t startSprite, std::int32_t endSprite) const {
    const SpriteStore& store = Store();
    // Both ends are cut to the store because the loop indexes the records directly: with 100
    // sprites, -5 to 500 checks 1 to 100. A start beyond the end gives false.
    const std::int32_t last = std::min(endSprite, store.SpriteTotal);
    for (std::int32_t i = std::max(startSprite, 1); i <= last; ++i) {
        if (store.SpriteRecords[static_cast<std::size_t>(i)].Delay > 0) return true;
    }
    return false;
}

bool SpriteEngine::IsAnyOfTheseOnOrDelaying(std::int32_t startSprite, std::int32_t endSprite) const {
    const SpriteStore& store = Store();
    const std::int32_t last = std::min(endSprite, store.SpriteTotal);
    for (std::int32_t i = std::max(startSprite, 1); i <= last; ++i) {
        const SpriteRecord& r = store.SpriteRecords[static_cast<std::size_t>(i)];
        // A delayed sprite has Enabled at 0, so both fields are needed to catch sprites that are
        // still to appear.
        if (r.Enabled > 0 || r.Delay > 0) return true;
    }
    return false;
}

std::int32_t SpriteEngine::Delay(std::int32_t sprite) const {
    return Read(sprite, &SpriteRecord::Delay);
}

void SpriteEngine::Delay(std::int32_t sprite, std::int32_t value) {
    Starting(sprite, [value](SpriteRecord& r) {
        if (value > 0) {
            // The type is copied at this moment, so the behaviour has to be started before the
            // delay for SavedEngineType to hold it.
            r.SavedEngineType = r.EngineType;
            r.Enabled = 0;
            r.Delay = value;
        } else {
            // A value of 0 or less cancels the wait, but it does not switch the sprite back on.
            r.SavedEngineType = 0;
            r.Delay = 0;
        }
    });
}

void SpriteEngine::SetMiscAddXY(float dirX, float dirY) {
    // One drift serves the whole store and not a single sprite; the rotate to direction effect
    // reads it to discount that movement.
    Store().ParticleDrift = {dirX, dirY};
}

}  // namespace pyl
