// The value effects of the sprite step (Scaled, XScaled, YScaled, Rotate, Alpha), run after the behaviour
// and the animation of each sprite that is on, and the SpriteEngine starters that fill their blocks.
#include <cstdint>
#include <limits>

#include "core/effect_step.h"
#include "core/helpers.h"
#include "pylengine/numeric.h"
#include "pylengine/sprite_engine.h"
#include "sprites/sprite_fields.h"
#include "sprites/sprite_pass.h"

namespace pyl {

using sprite_fields::Store;

namespace {

constexpr float kScaleReset = 1.0F;
constexpr float kRotateReset = 0.0F;
constexpr float kAlphaReset = 255.0F;
constexpr float kRotateTop = 719.0F;  // the angle table ends at 720; limits stay one below
constexpr float kAlphaTop = 255.0F;

// Phases of the fade on, hold, fade off style (kept in AlphaMin).
constexpr float kFadeOnPhase = 0.0F;
constexpr float kHoldPhase = 1.0F;
constexpr float kFadeOffPhase = 2.0F;

// The sprite's own extra styles beyond the shared ones.
constexpr std::int32_t kScaleOutAndBack = 9;
constexpr std::int32_t kScaleInAndOut = 10;
constexpr std::int32_t kScaleByPointDistance = 11;
constexpr std::int32_t kScaleBySpriteDistance = 12;
constexpr std::int32_t kAxisScaleSwing = 9;
constexpr std::int32_t kRotateToSprite = 9;
constexpr std::int32_t kRotateToDirection = 10;
constexpr std::int32_t kRotateRandom = 11;
constexpr std::int32_t kRotateWithSprite = 12;
constexpr std::int32_t kAlphaFlash = 9;
constexpr std::int32_t kFadeOnFadeOff = 10;
constexpr std::int32_t kFadeIn = 11;

// The centre of a sprite: its position when centred, else the middle of its frame.
PylXY Centre(const SpriteRecord& r) {
    if (!r.OriginTopLeft) return {r.X, r.Y};
    return {r.X + static_cast<float>(r.Width) / 2.0F, r.Y + static_cast<float>(r.Height) / 2.0F};
}

// Scale styles 11 and 12: the scale follows the distance to (x, y).
void ScaleByDistance(SpriteRecord& r, float x, float y) {
    const float distance = ToSingle(PointDistance(r.X, r.Y, x, y));
    r.Scaled = r.ScalingLength == 0.0F ? distance * r.ScalingHold : r.ScalingLength - distance * r.ScalingHold;
}

EffectOutcome StepScale(SpriteRecord& r, float delta) {
    switch (r.ScalingStyle) {
        case kScaleOutAndBack:
            r.Scaled += r.ScalingDir * delta;
            if (r.ScalingDir > 0.0F && r.Scaled > r.ScalingMax) {
                r.Scaled = r.ScalingMax;
                r.ScalingDir = -r.ScalingDir;
            }
            if (r.ScalingDir <= 0.0F && r.Scaled < r.ScalingMin) {
                r.Scaled = r.ScalingMin;
                return EffectOutcome::Ended;
            }
            return EffectOutcome::Running;
        case kScaleInAndOut:
            r.Scaled += r.ScalingDir * delta;
            if (r.ScalingDir > 0.0F && r.Scaled > r.ScalingMax) {
                // Each frame's move passes the maximum again, so the value stays pinned there while the hold lasts.
                r.Scaled = r.ScalingMax;
                r.ScalingHold -= delta;
                if (r.ScalingHold < 1.0F) {
                    r.ScalingHold = 0.0F;
                    r.ScalingDir = -r.ScalingDir;
                }
            }
            if (r.ScalingDir <= 0.0F && r.Scaled < r.ScalingMin) {
                r.Scaled = r.ScalingMin;
                return EffectOutcome::Remove;
            }
            return EffectOutcome::Running;
        case kScaleByPointDistance:
            ScaleByDistance(r, r.ScalingMin, r.ScalingMax);
            return EffectOutcome::Running;
        case kScaleBySpriteDistance: {
            const SpriteRecord* from = Store().Record(Round(r.ScalingMin));
            if (from != nullptr) ScaleByDistance(r, from->X, from->Y);
            return EffectOutcome::Running;
        }
        default:
            return StepEffect(r.Scaled, r.ScalingDir, r.ScalingLength, r.ScalingMin, r.ScalingMax, r.ScalingStyle,
                              delta, kScaleReset);
    }
}

// One axis scale: the shared styles, and style 9, the swing between the limits at the start speed.
EffectOutcome StepAxisScale(float& value, float& dir, float baseDir, float& length, float min, float max,
                            std::int32_t style, float delta) {
    if (style != kAxisScaleSwing) return StepEffect(value, dir, length, min, max, style, delta, kScaleReset);
    value += dir * delta;
    if (value > max) {
        value = max;
        dir = -baseDir;
    }
    if (value < min) {
        value = min;
        dir = baseDir;
    }
    return EffectOutcome::Running;
}

EffectOutcome StepRotate(SpriteRecord& r, float delta) {
    switch (r.RotateStyle) {
        case kRotateToSprite: {
            const SpriteRecord* target = Store().Record(r.RotateTargetSprite);
            if (target != nullptr) {
                const PylXY from = Centre(r);
                const PylXY to = Centre(*target);
                r.Rotate = static_cast<float>(AngleBetweenPoints(from.X, from.Y, to.X, to.Y));
            }
            return EffectOutcome::Running;
        }
        case kRotateToDirection: {
            const PylXY drift = Store().ParticleDrift;
            r.LastRotateX += drift.X * delta;
            r.LastRotateY += drift.Y * delta;
            const bool moved = r.X != r.LastRotateX || r.Y != r.LastRotateY;
            if (moved &&
                PointDistance(r.X, r.Y, r.LastRotateX, r.LastRotateY) > static_cast<double>(r.RotateUpdateStep)) {
                r.Rotate = static_cast<float>(AngleBetweenPoints(r.LastRotateX, r.LastRotateY, r.X, r.Y));
                r.LastRotateX = r.X;
                r.LastRotateY = r.Y;
            }
            return EffectOutcome::Running;
        }
        case kRotateRandom:
            // RotateMin is the timer and RotateDir the period; the time beyond the period is dropped.
            r.RotateMin += delta;
            if (r.RotateMin > r.RotateDir) {
                r.RotateMin = 0.0F;
                r.Rotate = static_cast<float>(RandomInRange(0, 360));
            }
            if (r.RotateLength > 0.0F) {
                r.RotateLength -= delta;
                if (r.RotateLength < 1.0F) {
                    r.Rotate = kRotateReset;
                    return EffectOutcome::Ended;
                }
            }
            return EffectOutcome::Running;
        case kRotateWithSprite: {
            const SpriteRecord* target = Store().Record(r.RotateTargetSprite);
            if (target != nullptr) r.Rotate = target->Rotate;
            return EffectOutcome::Running;
        }
        default:
            return StepEffect(r.Rotate, r.RotateDir, r.RotateLength, r.RotateMin, r.RotateMax, r.RotateStyle, delta,
                              kRotateReset);
    }
}

// Moves one tint channel toward its target by `step`, never past it; true once it is there.
bool ChannelToward(float& channel, float target, float step) {
    if (channel < target) {
        channel += step;
        if (channel > target) channel = target;
    } else if (channel > target) {
        channel -= step;
        if (channel < target) channel = target;
    }
    return channel == target;
}

EffectOutcome StepAlpha(SpriteRecord& r, float delta) {
    switch (r.AlphaStyle) {
        case kAlphaFlash: {
            const float step = r.AlphaDir * delta;
            const bool red = ChannelToward(r.Red, r.FlashRed, step);
            const bool green = ChannelToward(r.Green, r.FlashGreen, step);
            const bool blue = ChannelToward(r.Blue, r.FlashBlue, step);
            return red && green && blue ? EffectOutcome::Ended : EffectOutcome::Running;
        }
        case kFadeOnFadeOff:
            if (r.AlphaMin == kFadeOnPhase) {
                r.Alpha += r.AlphaDir * delta;
                if (r.Alpha > kAlphaTop) {
                    r.Alpha = kAlphaTop;
                    r.AlphaMin = kHoldPhase;
                }
            } else if (r.AlphaMin == kHoldPhase) {
                r.AlphaLength -= delta;
                if (r.AlphaLength < 1.0F) {
                    r.AlphaLength = 0.0F;
                    r.AlphaMin = kFadeOffPhase;
                }
            } else if (r.AlphaMin == kFadeOffPhase) {
                r.Alpha -= r.AlphaDir * delta;
                if (r.Alpha < 0.0F) return EffectOutcome::Remove;
            }
            return EffectOutcome::Running;
        case kFadeIn:
            r.Alpha += r.AlphaDir * delta;
            if (r.Alpha > r.AlphaMax) {
                r.Alpha = r.AlphaMax;
                return EffectOutcome::Ended;
            }
            return EffectOutcome::Running;
        default:
            return StepEffect(r.Alpha, r.AlphaDir, r.AlphaLength, r.AlphaMin, r.AlphaMax, r.AlphaStyle, delta,
                              kAlphaReset);
    }
}

// Acts on a block's outcome: an ended effect switches itself off; a removing one also switches the sprite
// off, ending its turn. False when the sprite was removed.
bool Settle(EffectOutcome outcome, bool& on, std::int32_t sprite, SpriteRecord& r, float delta) {
    if (outcome == EffectOutcome::Running) return true;
    on = false;
    if (outcome == EffectOutcome::Ended) return true;
    TurnOffInStep(sprite, r, delta);
    return false;
}

// Writes an effect block through `start` when the sprite is in the store.
template <class Start>
void Starting(std::int32_t sprite, Start start) {
    SpriteRecord* record = Store().Record(sprite);
    if (record != nullptr) start(*record);
}

// The starting value of an effect: a value of -1 or less keeps the present one.
void StartValue(float& value, float starting) {
    if (starting > -1.0F) value = starting;
}

}  // namespace

bool StepValueEffects(std::int32_t sprite, SpriteRecord& r, float delta) {
    if (r.ScalingOn && !Settle(StepScale(r, delta), r.ScalingOn, sprite, r, delta)) return false;
    if (r.XScalingOn && !Settle(StepAxisScale(r.XScaled, r.XScalingDir, r.XScalingBaseDir, r.XScalingLength,
                                              r.XScalingMin, r.XScalingMax, r.XScalingStyle, delta),
                                r.XScalingOn, sprite, r, delta)) {
        return false;
    }
    if (r.YScalingOn && !Settle(StepAxisScale(r.YScaled, r.YScalingDir, r.YScalingBaseDir, r.YScalingLength,
                                              r.YScalingMin, r.YScalingMax, r.YScalingStyle, delta),
                                r.YScalingOn, sprite, r, delta)) {
        return false;
    }
    if (r.RotatingOn && !Settle(StepRotate(r, delta), r.RotatingOn, sprite, r, delta)) return false;
    if (r.AlphaFadingOn && !Settle(StepAlpha(r, delta), r.AlphaFadingOn, sprite, r, delta)) return false;
    return true;
}

void SpriteEngine::SetScaling(std::int32_t sprite, float startingScale, float startingDir, float min, float max,
                              float length, float style, bool enabled) {
    Starting(sprite, [&](SpriteRecord& r) {
        StartValue(r.Scaled, startingScale);
        r.ScalingDir = startingDir;
        r.ScalingMin = min;
        r.ScalingMax = max;
        r.ScalingLength = length;
        r.ScalingStyle = Round(style);
        r.ScalingOn = enabled;
    });
}

void SpriteEngine::SetXScaling(std::int32_t sprite, float startingScale, float startingDir, float min, float max,
                               float length, float style, bool enabled) {
    Starting(sprite, [&](SpriteRecord& r) {
        StartValue(r.XScaled, startingScale);
        r.XScalingDir = startingDir;
        r.XScalingBaseDir = startingDir;
        r.XScalingMin = min;
        r.XScalingMax = max;
        r.XScalingLength = length;
        r.XScalingStyle = Round(style);
        r.XScalingOn = enabled;
    });
}

void SpriteEngine::SetYScaling(std::int32_t sprite, float startingScale, float startingDir, float min, float max,
                               float length, float style, bool enabled) {
    Starting(sprite, [&](SpriteRecord& r) {
        StartValue(r.YScaled, startingScale);
        r.YScalingDir = startingDir;
        r.YScalingBaseDir = startingDir;
        r.YScalingMin = min;
        r.YScalingMax = max;
        r.YScalingLength = length;
        r.YScalingStyle = Round(style);
        r.YScalingOn = enabled;
    });
}

void SpriteEngine::SetScalingInAndOut(std::int32_t sprite, float startingScale, float scalingSpeed, float min,
                                      float max, float holdTimeAtMax, bool enabled) {
    Starting(sprite, [&](SpriteRecord& r) {
        StartValue(r.Scaled, startingScale);
        r.ScalingDir = scalingSpeed;
        r.ScalingMin = min;
        r.ScalingMax = max;
        r.ScalingHold = holdTimeAtMax;
        r.ScalingStyle = kScaleInAndOut;
        r.ScalingOn = enabled;
    });
}

void SpriteEngine::SetScalingXYDistance(std::int32_t sprite, float xpos, float ypos, float factor, float preScaleValue,
                                        bool enabled) {
    Starting(sprite, [&](SpriteRecord& r) {
        r.ScalingMin = xpos;
        r.ScalingMax = ypos;
        r.ScalingHold = factor;
        r.ScalingLength = preScaleValue;
        r.ScalingStyle = kScaleByPointDistance;
        r.ScalingOn = enabled;
    });
}

void SpriteEngine::SetScalingSpriteDistance(std::int32_t sprite, std::int32_t fromSprite, float factor,
                                            float preScaleValue, bool enabled) {
    Starting(sprite, [&](SpriteRecord& r) {
        r.ScalingMin = static_cast<float>(fromSprite);
        r.ScalingHold = factor;
        r.ScalingLength = preScaleValue;
        r.ScalingStyle = kScaleBySpriteDistance;
        r.ScalingOn = enabled;
    });
}

void SpriteEngine::SetRotating(std::int32_t sprite, float startingRotate, float startingDir, float min, float max,
                               float length, float style, bool enabled) {
    Starting(sprite, [&](SpriteRecord& r) {
        StartValue(r.Rotate, startingRotate);
        r.RotateDir = startingDir;
        r.RotateMin = min < 0.0F ? 0.0F : min;
        r.RotateMax = max > kRotateTop ? kRotateTop : max;
        r.RotateLength = length;
        r.RotateStyle = Round(style);
        r.RotatingOn = enabled;
    });
}

void SpriteEngine::SetRotatingRandom(std::int32_t sprite, std::int32_t timesPerSecond, float length, bool enabled) {
    Starting(sprite, [&](SpriteRecord& r) {
        // No times per second is an endless period: the timer never passes it.
        r.RotateDir =
            timesPerSecond == 0 ? std::numeric_limits<float>::infinity() : 1000.0F / static_cast<float>(timesPerSecond);
        r.RotateMin = 0.0F;
        r.RotateLength = length;
        r.RotateStyle = kRotateRandom;
        r.RotatingOn = enabled;
    });
}

void SpriteEngine::SetRotateToSprite(std::int32_t sprite, std::int32_t spriteToRotateTo, bool enabled) {
    Starting(sprite, [&](SpriteRecord& r) {
        r.RotateTargetSprite = spriteToRotateTo;
        r.RotateStyle = kRotateToSprite;
        r.RotatingOn = enabled;
    });
}

void SpriteEngine::SetRotateWithSprite(std::int32_t sprite, std::int32_t spriteToRotateTo, bool enabled) {
    Starting(sprite, [&](SpriteRecord& r) {
        r.RotateTargetSprite = spriteToRotateTo;
        r.RotateStyle = kRotateWithSprite;
        r.RotatingOn = enabled;
    });
}

void SpriteEngine::SetRotateToDirection(std::int32_t sprite, float updateStep, bool enabled) {
    Starting(sprite, [&](SpriteRecord& r) {
        r.LastRotateX = r.X;
        r.LastRotateY = r.Y;
        r.RotateUpdateStep = Round(updateStep);
        r.RotateStyle = kRotateToDirection;
        r.RotatingOn = enabled;
    });
}

void SpriteEngine::SetAlphaFading(std::int32_t sprite, float startingAlpha, float startingDir, float min, float max,
                                  float length, float style, bool enabled) {
    Starting(sprite, [&](SpriteRecord& r) {
        StartValue(r.Alpha, startingAlpha);
        r.AlphaDir = startingDir;
        r.AlphaMin = min < 0.0F ? 0.0F : min;
        r.AlphaMax = max > kAlphaTop ? kAlphaTop : max;
        r.AlphaLength = length;
        r.AlphaStyle = Round(style);
        r.AlphaFadingOn = enabled;
    });
}

void SpriteEngine::SetFadeIn(std::int32_t sprite, float speed, float targetAlpha, bool enabled) {
    Starting(sprite, [&](SpriteRecord& r) {
        r.Alpha = 0.0F;
        r.AlphaDir = speed;
        r.AlphaMax = targetAlpha;
        r.AlphaStyle = kFadeIn;
        r.AlphaFadingOn = enabled;
    });
}

void SpriteEngine::SetFadeOff(std::int32_t sprite, float speed, bool enabled) {
    SetAlphaFading(sprite, kAlphaTop, -speed, 0.0F, kAlphaTop, 0.0F, 8.0F, enabled);
}

void SpriteEngine::SetFadeOnFadeOff(std::int32_t sprite, float speed, float holdTime, bool enabled) {
    Starting(sprite, [&](SpriteRecord& r) {
        r.Alpha = 0.0F;
        r.AlphaMin = kFadeOnPhase;
        r.AlphaDir = speed;
        r.AlphaLength = holdTime;
        r.AlphaStyle = kFadeOnFadeOff;
        r.AlphaFadingOn = enabled;
    });
}

void SpriteEngine::SetAlphaFlash(std::int32_t sprite, float red, float green, float blue, float speed, float alpha) {
    Starting(sprite, [&](SpriteRecord& r) {
        r.FlashRed = r.SavedRed;
        r.FlashGreen = r.SavedGreen;
        r.FlashBlue = r.SavedBlue;
        r.Red = red;
        r.Green = green;
        r.Blue = blue;
        r.Alpha = alpha;
        r.AlphaDir = speed;
        r.AlphaStyle = kAlphaFlash;
        r.AlphaFadingOn = true;
    });
}

void SpriteEngine::Shake(std::int32_t sprite, float velocity, float speed, float length) {
    Starting(sprite, [&](SpriteRecord& r) {
        r.ShakeVelocity = velocity;
        r.ShakeSpeed = speed;
        r.ShakeTimer = 0.0F;
        r.ShakeLength = length;
        r.ShakeOn = true;
    });
}

}  // namespace pyl
