// Orbits and waves: the starters Orbit, OrbitStill, OrbitStillX, OrbitStillY, OrbitMove, OrbitMoveXY,
// XSin, YCos, YCosYThrust, XSinRepeat and YCosRepeat, the OrbitRadius and OrbitRadiusSpeed properties, and
// their per-frame steps. A sprite on a circle stands at (Cx + cos(a) x d x r, Cy + sin(a) x r) with the
// angle a in radians taken before the frame's advance; d = OrbitDirection mirrors the horizontal part, so
// d = 1 and a rising angle turn clockwise on the screen.
#include <algorithm>
#include <cmath>

#include "core/core_context.h"
#include "pylengine/numeric.h"
#include "pylengine/sprite_engine.h"
#include "sprites/sprite_behaviours.h"
#include "sprites/sprite_motion.h"

namespace pyl {

using namespace motion;
using sprite_fields::Read;
using sprite_fields::Write;

namespace {

// The angle the repeating waves and the drifting orbits start at.
constexpr float kRepeatStartAngle = 4.7F;

// OrbitStillX and OrbitStillY take the sprite's own coordinate for a base at or below this.
constexpr float kOwnPositionSentinel = -10000.0F;

// The radians of a compass start angle (whole degrees, 0 to 720): the sprite then stands at that bearing
// from the centre of a full circle with OrbitDirection 1.
float StartAngleRadians(const MathTables& math, float startAngle) {
    return math.Radian(Int(math.Compass(Int(startAngle))));
}

// The horizontal and vertical terms of the circle, each computed in double and stored as Single.
float CosTerm(const SpriteRecord& r, float base, std::int32_t direction) {
    return ToSingle(std::cos(static_cast<double>(r.OrbitAngle)) * direction * r.OrbitRadius + base);
}

float SinTerm(const SpriteRecord& r, float base, std::int32_t direction) {
    return ToSingle(std::sin(static_cast<double>(r.OrbitAngle)) * direction * r.OrbitRadius + base);
}

void Advance(SpriteRecord& r, float delta) {
    r.OrbitAngle += r.OrbitSpeed * delta;
}

// The end of an orbit about a fixed point: the angle advances, the sprite faces the point, Length.
StepOutcome AboutBase(SpriteRecord& r, float delta) {
    Advance(r, delta);
    r.MoveDirection = GetDirectionToXY(r, r.BaseX, r.BaseY);
    return LengthExpired(r, delta) ? StepOutcome::SwitchOff : StepOutcome::GoOn;
}

StepOutcome BoxThenLength(SpriteRecord& r, float delta) {
    if (OutsideBox(r)) return StepOutcome::SwitchOff;
    return LengthExpired(r, delta) ? StepOutcome::SwitchOff : StepOutcome::GoOn;
}

std::int32_t Sense(bool positive) {
    return positive ? 1 : -1;
}

// A base coordinate: the sprite's own when the argument is at or below its sentinel.
float BaseOrOwn(float given, float own, float sentinel) {
    return given <= sentinel ? own : given;
}

void StartCircle(SpriteRecord& r, std::int32_t code, float radius, float speed, float angle, std::int32_t direction) {
    r.OrbitRadius = radius;
    r.OrbitSpeed = speed;
    r.OrbitAngle = angle;
    r.OrbitDirection = direction;
    r.EngineType = code;
}

// The wave starters: velocity along the line, swing, bounds and the direction of the velocity.
void StartWave(SpriteRecord& r, std::int32_t code, float xDir, float yDir, float radius, float speed, float angle,
               std::int32_t direction, const MoveBounds& bounds) {
    r.XDir = xDir;
    r.YDir = yDir;
    StartCircle(r, code, radius, speed, angle, direction);
    StoreBounds(r, bounds);
    r.MoveDirection = GetMoveDirectionIndex(r);
}

}  // namespace

StepOutcome StepOrbit(std::int32_t /*sprite*/, SpriteRecord& r, float delta) {
    if (r.TurnOffWhenOrbitedIsOff && FollowedIsOff(r.TargetSprite)) return StepOutcome::SwitchOff;
    const SpriteRecord* centre = Followed(r.TargetSprite);
    if (centre == nullptr) return StepOutcome::GoOn;  // nothing to circle
    // The orbited sprite's raw position, not its centre.
    const float cx = centre->X + r.OrbitXOffset;
    const float cy = centre->Y + r.OrbitYOffset;
    r.X = r.OrbitStyle == 2 ? cx : CosTerm(r, cx, r.OrbitDirection);
    r.Y = r.OrbitStyle == 1 ? cy : SinTerm(r, cy, 1);
    Advance(r, delta);
    r.MoveDirection = GetDirectionToSprite(r, r.TargetSprite);
    // The radius grows by BehaviourParam6 every BehaviourParam8 ms (never with a period of 0).
    if (r.BehaviourParam7 > 0.0F) {
        r.BehaviourParam7 -= delta;
        if (r.BehaviourParam7 < 1.0F) {
            r.OrbitRadius += r.BehaviourParam6;
            r.BehaviourParam7 = r.BehaviourParam8;
        }
    }
    return LengthExpired(r, delta) ? StepOutcome::SwitchOff : StepOutcome::GoOn;
}

StepOutcome StepOrbitStill(std::int32_t /*sprite*/, SpriteRecord& r, float delta) {
    r.X = CosTerm(r, r.BaseX, r.OrbitDirection);
    r.Y = SinTerm(r, r.BaseY, 1);
    return AboutBase(r, delta);
}

StepOutcome StepOrbitStillX(std::int32_t /*sprite*/, SpriteRecord& r, float delta) {
    r.X = CosTerm(r, r.BaseX, r.OrbitDirection);
    r.Y = r.BaseY;
    return AboutBase(r, delta);
}

StepOutcome StepOrbitStillY(std::int32_t /*sprite*/, SpriteRecord& r, float delta) {
    r.X = r.BaseX;
    r.Y = SinTerm(r, r.BaseY, r.OrbitDirection);
    return AboutBase(r, delta);
}

StepOutcome StepOrbitMove(std::int32_t /*sprite*/, SpriteRecord& r, float delta) {
    r.X = CosTerm(r, r.BaseX, r.OrbitDirection);
    r.Y = SinTerm(r, r.BaseY, 1);
    Advance(r, delta);
    r.OrbitRadius += r.BehaviourParam1 * delta;  // may shrink through 0: nothing keeps it positive
    r.BaseX += r.XDir * delta;
    r.BaseY += r.YDir * delta;
    return BoxThenLength(r, delta);
}

StepOutcome StepOrbitMoveXY(std::int32_t /*sprite*/, SpriteRecord& r, float delta) {
    if (r.BehaviourParam1 > 0.0F) {
        r.BehaviourParam1 -= delta;
        if (r.BehaviourParam1 < 1.0F) {
            r.BehaviourParam1 = RandomCoordinate(r.BehaviourParam2, r.BehaviourParam3);
            r.OrbitSpeed = -r.OrbitSpeed;
        }
    }
    // OrbitRadius is a speed here: the circle is added to the position as a velocity.
    r.X += ToSingle(std::cos(static_cast<double>(r.OrbitAngle)) * r.OrbitDirection * r.OrbitRadius * delta);
    r.Y += ToSingle(std::sin(static_cast<double>(r.OrbitAngle)) * r.OrbitRadius * delta);
    Advance(r, delta);
    Integrate(r, delta);
    if (r.Wrap) {
        WrapBox(r);
    } else if (OutsideBox(r)) {
        return StepOutcome::SwitchOff;
    }
    return LengthExpired(r, delta) ? StepOutcome::SwitchOff : StepOutcome::GoOn;
}

StepOutcome StepYCos(std::int32_t /*sprite*/, SpriteRecord& r, float delta) {
    r.X = CosTerm(r, r.BaseX, r.OrbitDirection);
    r.Y += r.YDir * delta;
    Advance(r, delta);
    return BoxThenLength(r, delta);
}

StepOutcome StepYCosYThrust(std::int32_t /*sprite*/, SpriteRecord& r, float delta) {
    r.X = CosTerm(r, r.BaseX, r.OrbitDirection);
    r.Y += r.YDir * delta;
    r.YDir += r.BehaviourParam1 * delta;  // takes effect next frame
    Advance(r, delta);
    return BoxThenLength(r, delta);
}

StepOutcome StepXSin(std::int32_t /*sprite*/, SpriteRecord& r, float delta) {
    r.X += r.XDir * delta;
    r.Y = SinTerm(r, r.BaseY, r.OrbitDirection);
    Advance(r, delta);
    return BoxThenLength(r, delta);
}

StepOutcome StepYCosRepeat(std::int32_t /*sprite*/, SpriteRecord& r, float delta) {
    r.X = CosTerm(r, r.BaseX, r.OrbitDirection);
    r.Y += r.YDir * delta;
    Advance(r, delta);
    // Re-enters at the other Y bound, on a random column unless Wrap keeps its line.
    if (WrapAxis(r.Y, r.YMin, r.YMax) && !r.Wrap) {
        r.X = RandomCoordinate(r.XMin, r.XMax);
        r.BaseX = r.X;
    }
    return StepOutcome::GoOn;
}

StepOutcome StepXSinRepeat(std::int32_t /*sprite*/, SpriteRecord& r, float delta) {
    r.X += r.XDir * delta;
    r.Y = SinTerm(r, r.BaseY, r.OrbitDirection);
    Advance(r, delta);
    if (WrapAxis(r.X, r.XMin, r.XMax) && !r.Wrap) {
        r.Y = RandomCoordinate(r.YMin, r.YMax);
        r.BaseY = r.Y;
    }
    return StepOutcome::GoOn;
}

void SpriteEngine::Orbit(std::int32_t sprite, std::int32_t spriteToOrbit, float radius, float orbitSpeed, float xOffset,
                         float yOffset, float style, bool orbitRight, float length, float radiusGrowth,
                         float radiusGrowthSpeed, bool turnOffWhenOrbitedIsOff, float startAngle) {
    Starting(sprite, [&](SpriteRecord& r) {
        r.TargetSprite = spriteToOrbit;
        StartCircle(r, 4, radius, orbitSpeed, StartAngleRadians(CoreContext::Current().Math, startAngle),
                    Sense(orbitRight));
        r.OrbitXOffset = xOffset;
        r.OrbitYOffset = yOffset;
        r.OrbitStyle = Round(std::clamp(style, 0.0F, 2.0F));
        r.Length = length;
        r.BehaviourParam6 = radiusGrowth;
        r.BehaviourParam7 = radiusGrowthSpeed;
        r.BehaviourParam8 = radiusGrowthSpeed;
        r.TurnOffWhenOrbitedIsOff = turnOffWhenOrbitedIsOff;
    });
}

void SpriteEngine::OrbitStill(std::int32_t sprite, float radius, float orbitSpeed, bool orbitRight, float length,
                              float startAngle, float xpos, float ypos) {
    Starting(sprite, [&](SpriteRecord& r) {
        // A zero argument takes the sprite's own coordinate, each axis on its own.
        r.BaseX = xpos == 0.0F ? r.X : xpos;
        r.BaseY = ypos == 0.0F ? r.Y : ypos;
        StartCircle(r, 21, radius, orbitSpeed, StartAngleRadians(CoreContext::Current().Math, startAngle),
                    Sense(orbitRight));
        r.Length = length;
    });
}

void SpriteEngine::OrbitStillX(std::int32_t sprite, float radius, float orbitSpeed, bool orbitRight, float length,
                               float startAngle, float xpos, float ypos) {
    Starting(sprite, [&](SpriteRecord& r) {
        r.BaseX = BaseOrOwn(xpos, r.X, kOwnPositionSentinel);
        r.BaseY = BaseOrOwn(ypos, r.Y, kOwnPositionSentinel);
        // The reverse of OrbitStill: orbitRight starts the swing toward the left.
        StartCircle(r, 6, radius, orbitSpeed, StartAngleRadians(CoreContext::Current().Math, startAngle),
                    Sense(!orbitRight));
        r.Length = length;
    });
}

void SpriteEngine::OrbitStillY(std::int32_t sprite, float radius, float orbitSpeed, bool orbitDown, float length,
                               float startAngle, float xpos, float ypos) {
    Starting(sprite, [&](SpriteRecord& r) {
        r.BaseX = BaseOrOwn(xpos, r.X, kOwnPositionSentinel);
        r.BaseY = BaseOrOwn(ypos, r.Y, kOwnPositionSentinel);
        StartCircle(r, 20, radius, orbitSpeed, StartAngleRadians(CoreContext::Current().Math, startAngle),
                    Sense(orbitDown));
        r.Length = length;
    });
}

void SpriteEngine::OrbitMove(std::int32_t sprite, float radius, float orbitSpeed, float xDir, float yDir, float xMin,
                             float yMin, float xMax, float yMax, bool orbitRight, float radiusGrowthSpeed,
                             float length) {
    Starting(sprite, [&](SpriteRecord& r) {
        r.BaseX = r.X;
        r.BaseY = r.Y;
        StartCircle(r, 22, radius, orbitSpeed, kRepeatStartAngle, Sense(orbitRight));
        r.BehaviourParam1 = radiusGrowthSpeed;
        r.XDir = xDir;
        r.YDir = yDir;
        StoreBounds(r, {xMin, yMin, xMax, yMax});
        r.Length = length;
    });
}

void SpriteEngine::OrbitMoveXY(std::int32_t sprite, float radius, float orbitSpeed, float xDir, float yDir, float xMin,
                               float yMin, float xMax, float yMax, bool orbitRight, float length, bool wrap,
                               float randomMovementLengthMin, float randomMovementLengthMax) {
    Starting(sprite, [&](SpriteRecord& r) {
        StartCircle(r, 42, radius, orbitSpeed, kRepeatStartAngle, Sense(orbitRight));
        r.XDir = xDir;
        r.YDir = yDir;
        StoreBounds(r, {xMin, yMin, xMax, yMax});
        r.Length = length;
        r.Wrap = wrap;
        r.BehaviourParam1 = 0.0F;
        if (randomMovementLengthMin > 0.0F) {
            r.BehaviourParam1 = RandomCoordinate(randomMovementLengthMin, randomMovementLengthMax);
            r.BehaviourParam2 = randomMovementLengthMin;
            r.BehaviourParam3 = randomMovementLengthMax;
        }
    });
}

float SpriteEngine::OrbitRadius(std::int32_t sprite) const {
    return Read(sprite, &SpriteRecord::OrbitRadius);
}

void SpriteEngine::OrbitRadius(std::int32_t sprite, float value) {
    Write(sprite, &SpriteRecord::OrbitRadius, value);
}

float SpriteEngine::OrbitRadiusSpeed(std::int32_t sprite) const {
    return Read(sprite, &SpriteRecord::OrbitSpeed);
}

void SpriteEngine::OrbitRadiusSpeed(std::int32_t sprite, float value) {
    Write(sprite, &SpriteRecord::OrbitSpeed, value);
}

void SpriteEngine::XSin(std::int32_t sprite, float xDir, float radius, float rotateSpeed, float xMin, float yMin,
                        float xMax, float yMax, bool startDown, float length, float startAngle) {
    Starting(sprite, [&](SpriteRecord& r) {
        r.BaseY = r.Y;
        StartWave(r, 12, xDir, 0.0F, radius, rotateSpeed, StartAngleRadians(CoreContext::Current().Math, startAngle),
                  Sense(startDown), {xMin, yMin, xMax, yMax});
        r.Length = length;
    });
}

void SpriteEngine::YCos(std::int32_t sprite, float yDir, float radius, float rotateSpeed, float xMin, float yMin,
                        float xMax, float yMax, bool startRight, float length, float startAngle) {
    Starting(sprite, [&](SpriteRecord& r) {
        r.BaseX = r.X;
        StartWave(r, 7, 0.0F, yDir, radius, rotateSpeed, StartAngleRadians(CoreContext::Current().Math, startAngle),
                  Sense(startRight), {xMin, yMin, xMax, yMax});
        r.Length = length;
    });
}

void SpriteEngine::YCosYThrust(std::int32_t sprite, float yDir, float yThrust, float radius, float rotateSpeed,
                               float xMin, float yMin, float xMax, float yMax, bool startRight, float length,
                               float startAngle) {
    Starting(sprite, [&](SpriteRecord& r) {
        r.BaseX = r.X;
        StartWave(r, 33, 0.0F, yDir, radius, rotateSpeed, StartAngleRadians(CoreContext::Current().Math, startAngle),
                  Sense(startRight), {xMin, yMin, xMax, yMax});
        r.BehaviourParam1 = yThrust;
        r.Length = length;
    });
}

void SpriteEngine::XSinRepeat(std::int32_t sprite, float xDir, float radius, float rotateSpeed, float xMin, float yMin,
                              float xMax, float yMax, bool startDown, bool wrap) {
    Starting(sprite, [&](SpriteRecord& r) {
        r.BaseY = r.Y;
        StartWave(r, 31, xDir, 0.0F, radius, rotateSpeed, kRepeatStartAngle, Sense(startDown),
                  {xMin, yMin, xMax, yMax});
        r.Wrap = wrap;
    });
}

void SpriteEngine::YCosRepeat(std::int32_t sprite, float yDir, float radius, float rotateSpeed, float xMin, float yMin,
                              float xMax, float yMax, bool startDown, bool wrap) {
    Starting(sprite, [&](SpriteRecord& r) {
        r.BaseX = r.X;
        StartWave(r, 30, 0.0F, yDir, radius, rotateSpeed, kRepeatStartAngle, Sense(startDown),
                  {xMin, yMin, xMax, yMax});
        r.Wrap = wrap;
    });
}

}  // namespace pyl
