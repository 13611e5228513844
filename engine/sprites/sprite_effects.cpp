// The value effects of the sprite step (Scaled, XScaled, YScaled, Rotate, Alpha), run after the behaviour
// and the animation of each sprite that is on, and the SpriteEngine starters that fill their blocks.
#include <cstdint>
#include <limits>

#include "core/effect_step.h"
#include "core/helpers.h"
#include "core/value_effect.h"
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

// Phases of the fade on, hold, fade off style (kept in the alpha effect's Min).
constexpr float kFadeOnPhase = 0.0F;
constexpr float kHoldPhase = 1.0F;
constexpr float kFadeOffPhase = 2.0F;

// The sprite's own extra styles beyond the shared ones.
constexpr std::int32_t kScaleOutAndBack = 9;
constexpr std::int32_t kScaleInAndOut = 10;
constexpr std::int32_t kScaleByPointDistance = 11;
constexpr std::int32_t kScaleBySpriteDistance = 12;
// A style number has meaning only together with its block: 9 is out and back for Scaled, the swing
// for the axis scales, turning to a sprite for Rotate and the flash for Alpha.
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
    // The frame size is taken unscaled: a 32 by 32 sprite at (100, 50) gives (116, 66) whatever
    // its Scaled value is.
    return {r.X + static_cast<float>(r.Width) / 2.0F, r.Y + static_cast<float>(r.Height) / 2.0F};
}

// Scale styles 11 and 12: the scale follows the distance to (x, y).
void ScaleByDistance(SpriteRecord& r, float x, float y) {
    // Measured from the sprite's own position, not from its Centre, so a top-left origin measures
    // from the corner.
    const float distance = ToSingle(PointDistance(r.X, r.Y, x, y));
    // Here Length holds the value to subtract from and ScalingHold the factor. At distance 200
    // with factor 0.01, a Length of 0 gives scale 2, growing with distance, and a Length of 3
    // gives 1, shrinking with distance.
    r.Scaled =
        r.ScaleEffect.Length == 0.0F ? distance * r.ScalingHold : r.ScaleEffect.Length - distance * r.ScalingHold;
}

EffectOutcome StepScale(const SpriteStore& store, SpriteRecord& r, float delta) {
    switch (r.ScaleEffect.Style) {
        case kScaleOutAndBack:
            r.Scaled += r.ScaleEffect.Dir * delta;
            if (r.ScaleEffect.Dir > 0.0F && r.Scaled > r.ScaleEffect.Max) {
                r.Scaled = r.ScaleEffect.Max;
                r.ScaleEffect.Dir = -r.ScaleEffect.Dir;
            }
            // The minimum is tested only on the way down, so a sprite that starts below Min can
            // grow through it without ending the effect at once.
            if (r.ScaleEffect.Dir <= 0.0F && r.Scaled < r.ScaleEffect.Min) {
                r.Scaled = r.ScaleEffect.Min;
                return EffectOutcome::Ended;
            }
            return EffectOutcome::Running;
        case kScaleInAndOut:
            r.Scaled += r.ScaleEffect.Dir * delta;
            if (r.ScaleEffect.Dir > 0.0F && r.Scaled > r.ScaleEffect.Max) {
                // Each frame's move passes the maximum again, so the value stays pinned there while the hold lasts.
                r.Scaled = r.ScaleEffect.Max;
                // The hold counts down in the unit of delta. With a hold of 100 and a delta of 16
                // it stands at 4 after six frames at the maximum, and the seventh brings it below
                // 1 and turns the scale around.
                r.ScalingHold -= delta;
                if (r.ScalingHold < 1.0F) {
                    r.ScalingHold = 0.0F;
                    r.ScaleEffect.Dir = -r.ScaleEffect.Dir;
                }
            }
            if (r.ScaleEffect.Dir <= 0.0F && r.Scaled < r.ScaleEffect.Min) {
                r.Scaled = r.ScaleEffect.Min;
                // Unlike style 9, which leaves the sprite on at its minimum, this outcome makes
                // Settle switch the sprite off.
                return EffectOutcome::Remove;
            }
            return EffectOutcome::Running;
        case kScaleByPointDistance:
            // For this style Min and Max are not limits: they hold the x and y of the point, as
            // SetScalingXYDistance stores them.
            ScaleByDistance(r, r.ScaleEffect.Min, r.ScaleEffect.Max);
            return EffectOutcome::Running;
        case kScaleBySpriteDistance: {
            // Min holds the number of the other sprite as a float, so it is rounded back. If that
            // sprite is not in the store, the scale keeps its last value and the effect stays on.
            const SpriteRecord* from = store.Record(Round(r.ScaleEffect.Min));
            if (from != nullptr) ScaleByDistance(r, from->X, from->Y);
            return EffectOutcome::Running;
        }
        default:
            // Every style without a case above is stepped by the shared code, which is given 1 as
            // the reset value.
            return StepEffect(r.Scaled, r.ScaleEffect, delta, kScaleReset);
    }
}

// One axis scale: the shared styles, and style 9, the swing between the limits at the start speed.
EffectOutcome StepAxisScale(float& value, ValueEffect& effect, float baseDir, float delta) {
    if (effect.Style != kAxisScaleSwing) return StepEffect(value, effect, delta, kScaleReset);
    value += effect.Dir * delta;
    // The direction is set from the start speed instead of being negated. With a positive start
    // speed the value therefore heads down from Max and up from Min, even if a limit is hit on two
    // frames in a row.
    if (value > effect.Max) {
        value = effect.Max;
        effect.Dir = -baseDir;
    }
    if (value < effect.Min) {
        value = effect.Min;
        effect.Dir = baseDir;
    }
    // The swing has no end of its own: it runs until the block's On flag is cleared or another
    // style is started.
    return EffectOutcome::Running;
}

EffectOutcome StepRotate(const SpritePassContext& pass, SpriteRecord& r, float delta) {
    switch (r.RotateEffect.Style) {
        case kRotateToSprite: {
            // The target is looked up again on each step, so a moving target is followed. When it
            // is not in the store, the last angle stays and the effect keeps running.
            const SpriteRecord* target = pass.Sprites.Record(r.RotateTargetSprite);
            if (target != nullptr) {
                const PylXY from = Centre(r);
                const PylXY to = Centre(*target);
                r.Rotate = static_cast<float>(AngleBetweenPoints(pass.Math, from.X, from.Y, to.X, to.Y));
            }
            return EffectOutcome::Running;
        }
        case kRotateToDirection: {
            // The remembered position is moved along with the drift, which takes the drift out of
            // the comparison: a sprite carried only by that same drift shows no movement and keeps
            // its angle.
            const PylXY drift = pass.Sprites.ParticleDrift;
            r.LastRotateX += drift.X * delta;
            r.LastRotateY += drift.Y * delta;
            const bool moved = r.X != r.LastRotateX || r.Y != r.LastRotateY;
            // The `moved` test keeps an angle from being taken between two identical points, which
            // a negative update step would otherwise let through.
            if (moved &&
                PointDistance(r.X, r.Y, r.LastRotateX, r.LastRotateY) > static_cast<double>(r.RotateUpdateStep)) {
                r.Rotate = static_cast<float>(AngleBetweenPoints(pass.Math, r.LastRotateX, r.LastRotateY, r.X, r.Y));
                // The position is remembered only after a turn, so short moves add up. With an
                // update step of 5 and a sprite moving 2 per frame in a straight line, distances 2
                // and 4 do nothing and 6 turns it.
                r.LastRotateX = r.X;
                r.LastRotateY = r.Y;
            }
            return EffectOutcome::Running;
        }
        case kRotateRandom:
            // The effect's Min is the timer and its Dir the period; the time beyond the period is dropped.
            r.RotateEffect.Min += delta;
            // With a period of 250 and a delta of 16 the timer reads 240 after fifteen frames and
            // 256 on the sixteenth, which draws the new angle.
            if (r.RotateEffect.Min > r.RotateEffect.Dir) {
                r.RotateEffect.Min = 0.0F;
                r.Rotate = static_cast<float>(RandomInRange(pass.Random, 0, 360));
            }
            // A Length of 0 or less at the start means no time limit. Ending as soon as it drops
            // below 1 also keeps a running countdown from reaching 0 and being taken for endless.
            if (r.RotateEffect.Length > 0.0F) {
                r.RotateEffect.Length -= delta;
                if (r.RotateEffect.Length < 1.0F) {
                    r.Rotate = kRotateReset;
                    return EffectOutcome::Ended;
                }
            }
            return EffectOutcome::Running;
        case kRotateWithSprite: {
            const SpriteRecord* target = pass.Sprites.Record(r.RotateTargetSprite);
            // The angle is copied outright, with no offset, so any rotation the sprite had before
            // is lost.
            if (target != nullptr) r.Rotate = target->Rotate;
            return EffectOutcome::Running;
        }
        default:
            return StepEffect(r.Rotate, r.RotateEffect, delta, kRotateReset);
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
    // Exact comparison works on these floats because a step that passes the target is replaced by
    // the target itself: 250 toward 255 by 10 gives 255 and true.
    return channel == target;
}

EffectOutcome StepAlpha(SpriteRecord& r, float delta) {
    switch (r.AlphaEffect.Style) {
        case kAlphaFlash: {
            const float step = r.AlphaEffect.Dir * delta;
            // Each result goes into its own variable so that all three channels move on every
            // frame. Calls joined directly by && would stop at the first channel still on its way
            // and leave the others waiting.
            const bool red = ChannelToward(r.Red, r.FlashRed, step);
            const bool green = ChannelToward(r.Green, r.FlashGreen, step);
            const bool blue = ChannelToward(r.Blue, r.FlashBlue, step);
            return red && green && blue ? EffectOutcome::Ended : EffectOutcome::Running;
        }
        case kFadeOnFadeOff:
            // Comparing floats for equality is sound here because Min only takes the phase
            // constants in this style.
            if (r.AlphaEffect.Min == kFadeOnPhase) {
                r.Alpha += r.AlphaEffect.Dir * delta;
                if (r.Alpha > kAlphaTop) {
                    r.Alpha = kAlphaTop;
                    r.AlphaEffect.Min = kHoldPhase;
                }
            } else if (r.AlphaEffect.Min == kHoldPhase) {
                // The hold ends below 1 instead of at 0, so a hold time of 0 is over on the first
                // frame of this phase.
                r.AlphaEffect.Length -= delta;
                if (r.AlphaEffect.Length < 1.0F) {
                    r.AlphaEffect.Length = 0.0F;
                    r.AlphaEffect.Min = kFadeOffPhase;
                }
            } else if (r.AlphaEffect.Min == kFadeOffPhase) {
                // Dir keeps the sign it was given through all phases; the phase decides whether it
                // is added or subtracted, so the speed should be positive.
                r.Alpha -= r.AlphaEffect.Dir * delta;
                if (r.Alpha < 0.0F) return EffectOutcome::Remove;
            }
            return EffectOutcome::Running;
        case kFadeIn:
            r.Alpha += r.AlphaEffect.Dir * delta;
            if (r.Alpha > r.AlphaEffect.Max) {
                r.Alpha = r.AlphaEffect.Max;
                // The sprite stays on at the target alpha; only the effect stops.
                return EffectOutcome::Ended;
            }
            return EffectOutcome::Running;
        default:
            // This includes style 8, which SetFadeOff starts.
            return StepEffect(r.Alpha, r.AlphaEffect, delta, kAlphaReset);
    }
}

// Acts on a block's outcome: an ended effect switches itself off; a removing one also switches the sprite
// off, ending its turn. False when the sprite was removed.
bool Settle(const SpritePassContext& pass, EffectOutcome outcome, ValueEffect& effect, SpriteRecord& r, float delta) {
    if (outcome == EffectOutcome::Running) return true;
    // Cleared for both endings and before TurnOffInStep, so a finished effect is already off when
    // the sprite is turned off.
    effect.On = false;
    if (outcome == EffectOutcome::Ended) return true;
    TurnOffInStep(pass, r, delta);
    return false;
}

// Writes an effect block through `start` when the sprite is in the store. The SpriteEngine starter members
// call it on entry: it looks the store up in the calling thread's context.
template <class Start>
void Starting(std::int32_t sprite, Start start) {
    SpriteRecord* record = Store().Record(sprite);
    // A sprite number outside the store is ignored silently, so the starters have no failure to
    // report.
    if (record != nullptr) start(*record);
}

// The starting value of an effect: a value of -1 or less keeps the present one.
void StartValue(float& value, float starting) {
    if (starting > -1.0F) value = starting;
}

// Starts a value and its effect: the starting value as StartValue takes it, the rest as given.
void StartValueEffect(float& value, ValueEffect& effect, float starting, float dir, float min, float max, float length,
                      float style, bool enabled) {
    StartValue(value, starting);
    // The style arrives as a float and is rounded to the whole code that the step functions switch
    // on.
    StartEffect(effect, dir, min, max, length, Round(style), enabled);
}

}  // namespace

// Runs the blocks in a fixed order: scale, x scale, y scale, rotation, alpha. An effect that ends
// lets the following ones run, but one that removes the sprite returns false at once, and the
// blocks after it are not stepped in that frame.
bool StepValueEffects(const SpritePassContext& pass, SpriteRecord& r, float delta) {
    if (r.ScaleEffect.On && !Settle(pass, StepScale(pass.Sprites, r, delta), r.ScaleEffect, r, delta)) return false;
    if (r.XScaleEffect.On &&
        !Settle(pass, StepAxisScale(r.XScaled, r.XScaleEffect, r.XScalingBaseDir, delta), r.XScaleEffect, r, delta)) {
        return false;
    }
    if (r.YScaleEffect.On &&
        !Settle(pass, StepAxisScale(r.YScaled, r.YScaleEffect, r.YScalingBaseDir, delta), r.YScaleEffect, r, delta)) {
        return false;
    }
    if (r.RotateEffect.On && !Settle(pass, StepRotate(pass, r, delta), r.RotateEffect, r, delta)) return false;
    if (r.AlphaEffect.On && !Settle(pass, StepAlpha(r, delta), r.AlphaEffect, r, delta)) return false;
    return true;
}

void SpriteEngine::SetScaling(std::int32_t sprite, float startingScale, float startingDir, float min, float max,
                              float length, float style, bool enabled) {
    Starting(sprite, [&](SpriteRecord& r) {
        // ScalingHold is not written here, so the styles that read it, 10 to 12, have starters of
        // their own.
        StartValueEffect(r.Scaled, r.ScaleEffect, startingScale, startingDir, min, max, length, style, enabled);
    });
}

// The axis scales also keep their start speed, the speed of the swing style.
void SpriteEngine::SetXScaling(std::int32_t sprite, float startingScale, float startingDir, float min, float max,
                               float length, float style, bool enabled) {
    Starting(sprite, [&](SpriteRecord& r) {
        StartValueEffect(r.XScaled, r.XScaleEffect, startingScale, startingDir, min, max, length, style, enabled);
        // Kept apart from Dir because the swing overwrites Dir at each limit and needs the
        // original speed to turn around.
        r.XScalingBaseDir = startingDir;
    });
}

void SpriteEngine::SetYScaling(std::int32_t sprite, float startingScale, float startingDir, float min, float max,
                               float length, float style, bool enabled) {
    Starting(sprite, [&](SpriteRecord& r) {
        StartValueEffect(r.YScaled, r.YScaleEffect, startingScale, startingDir, min, max, length, style, enabled);
        r.YScalingBaseDir = startingDir;
    });
}

void SpriteEngine::SetScalingInAndOut(std::int32_t sprite, float startingScale, float scalingSpeed, float min,
                                      float max, float holdTimeAtMax, bool enabled) {
    Starting(sprite, [&](SpriteRecord& r) {
        StartValue(r.Scaled, startingScale);
        // Only the fields that style 10 reads are set. Dir is expected to be positive, since the
        // scale has to pass Max before the hold begins.
        r.ScaleEffect.Dir = scalingSpeed;
        r.ScaleEffect.Min = min;
        r.ScaleEffect.Max = max;
        r.ScalingHold = holdTimeAtMax;
        r.ScaleEffect.Style = kScaleInAndOut;
        r.ScaleEffect.On = enabled;
    });
}

void SpriteEngine::SetScalingXYDistance(std::int32_t sprite, float xpos, float ypos, float factor, float preScaleValue,
                                        bool enabled) {
    Starting(sprite, [&](SpriteRecord& r) {
        // This style has no speed or limits, so the block's Min, Max and Length and the record's
        // ScalingHold carry the point, the value to subtract from and the factor instead.
        // ScaleByDistance reads them back in those roles.
        r.ScaleEffect.Min = xpos;
        r.ScaleEffect.Max = ypos;
        r.ScalingHold = factor;
        r.ScaleEffect.Length = preScaleValue;
        r.ScaleEffect.Style = kScaleByPointDistance;
        r.ScaleEffect.On = enabled;
    });
}

void SpriteEngine::SetScalingSpriteDistance(std::int32_t sprite, std::int32_t fromSprite, float factor,
                                            float preScaleValue, bool enabled) {
    Starting(sprite, [&](SpriteRecord& r) {
        // A float holds whole numbers exactly up to 16,777,216, so rounding in StepScale gives
        // back the same sprite number.
        r.ScaleEffect.Min = static_cast<float>(fromSprite);
        r.ScalingHold = factor;
        r.ScaleEffect.Length = preScaleValue;
        r.ScaleEffect.Style = kScaleBySpriteDistance;
        r.ScaleEffect.On = enabled;
    });
}

void SpriteEngine::SetRotating(std::int32_t sprite, float startingRotate, float startingDir, float min, float max,
                               float length, float style, bool enabled) {
    Starting(sprite, [&](SpriteRecord& r) {
        // The limits are clamped before they are stored: -90 to 900 becomes 0 to 719. The starting
        // angle is not clamped.
        StartValueEffect(r.Rotate, r.RotateEffect, startingRotate, startingDir, min < 0.0F ? 0.0F : min,
                         max > kRotateTop ? kRotateTop : max, length, style, enabled);
    });
}

void SpriteEngine::SetRotatingRandom(std::int32_t sprite, std::int32_t timesPerSecond, float length, bool enabled) {
    Starting(sprite, [&](SpriteRecord& r) {
        // No times per second is an endless period: the timer never passes it.
        r.RotateEffect.Dir =
            timesPerSecond == 0 ? std::numeric_limits<float>::infinity() : 1000.0F / static_cast<float>(timesPerSecond);
        // The timer starts empty, so the present angle stays for one full period before the first
        // random one.
        r.RotateEffect.Min = 0.0F;
        r.RotateEffect.Length = length;
        r.RotateEffect.Style = kRotateRandom;
        r.RotateEffect.On = enabled;
    });
}

void SpriteEngine::SetRotateToSprite(std::int32_t sprite, std::int32_t spriteToRotateTo, bool enabled) {
    Starting(sprite, [&](SpriteRecord& r) {
        // RotateTargetSprite is shared with SetRotateWithSprite and only Style tells the two
        // apart, so starting one replaces the other along with its target.
        r.RotateTargetSprite = spriteToRotateTo;
        r.RotateEffect.Style = kRotateToSprite;
        r.RotateEffect.On = enabled;
    });
}

void SpriteEngine::SetRotateWithSprite(std::int32_t sprite, std::int32_t spriteToRotateTo, bool enabled) {
    Starting(sprite, [&](SpriteRecord& r) {
        r.RotateTargetSprite = spriteToRotateTo;
        r.RotateEffect.Style = kRotateWithSprite;
        r.RotateEffect.On = enabled;
    });
}

void SpriteEngine::SetRotateToDirection(std::int32_t sprite, float updateStep, bool enabled) {
    Starting(sprite, [&](SpriteRecord& r) {
        // Movement is measured from where the sprite is now. Without this, a position left by an
        // earlier use could cause a false turn on the first step.
        r.LastRotateX = r.X;
        r.LastRotateY = r.Y;
        // Stored as a whole number, so fractional steps are lost.
        r.RotateUpdateStep = Round(updateStep);
        r.RotateEffect.Style = kRotateToDirection;
        r.RotateEffect.On = enabled;
    });
}

void SpriteEngine::SetAlphaFading(std::int32_t sprite, float startingAlpha, float startingDir, float min, float max,
                                  float length, float style, bool enabled) {
    Starting(sprite, [&](SpriteRecord& r) {
        // Alpha limits are held within 0 to 255: -20 to 300 is stored as 0 to 255.
        StartValueEffect(r.Alpha, r.AlphaEffect, startingAlpha, startingDir, min < 0.0F ? 0.0F : min,
                         max > kAlphaTop ? kAlphaTop : max, length, style, enabled);
    });
}

void SpriteEngine::SetFadeIn(std::int32_t sprite, float speed, float targetAlpha, bool enabled) {
    Starting(sprite, [&](SpriteRecord& r) {
        // The fade always begins fully transparent, whatever alpha the sprite had.
        r.Alpha = 0.0F;
        r.AlphaEffect.Dir = speed;
        r.AlphaEffect.Max = targetAlpha;
        r.AlphaEffect.Style = kFadeIn;
        r.AlphaEffect.On = enabled;
    });
}

void SpriteEngine::SetFadeOff(std::int32_t sprite, float speed, bool enabled) {
    // The caller gives a positive speed; it is negated because the fade runs down from 255 to 0.
    SetAlphaFading(sprite, kAlphaTop, -speed, 0.0F, kAlphaTop, 0.0F, 8.0F, enabled);
}

void SpriteEngine::SetFadeOnFadeOff(std::int32_t sprite, float speed, float holdTime, bool enabled) {
    Starting(sprite, [&](SpriteRecord& r) {
        r.Alpha = 0.0F;
        // The phase must be put back to the first one here. Otherwise a restart could carry on
        // from the hold or the fade off of an earlier run.
        r.AlphaEffect.Min = kFadeOnPhase;
        r.AlphaEffect.Dir = speed;
        r.AlphaEffect.Length = holdTime;
        r.AlphaEffect.Style = kFadeOnFadeOff;
        r.AlphaEffect.On = enabled;
    });
}

void SpriteEngine::SetAlphaFlash(std::int32_t sprite, float red, float green, float blue, float speed, float alpha) {
    Starting(sprite, [&](SpriteRecord& r) {
        // The flash fades back to the saved tint, not to the present one. A second flash started
        // in the middle of the first therefore still ends at the sprite's own colour instead of a
        // half-faded one.
        r.FlashRed = r.SavedRed;
        r.FlashGreen = r.SavedGreen;
        r.FlashBlue = r.SavedBlue;
        r.Red = red;
        r.Green = green;
        r.Blue = blue;
        // Alpha is set once and not moved afterwards, since the flash style steps only the three
        // colour channels.
        r.Alpha = alpha;
        r.AlphaEffect.Dir = speed;
        r.AlphaEffect.Style = kAlphaFlash;
        r.AlphaEffect.On = true;
    });
}

void SpriteEngine::Shake(std::int32_t sprite, float velocity, float speed, float length) {
    Starting(sprite, [&](SpriteRecord& r) {
        r.ShakeVelocity = velocity;
        r.ShakeSpeed = speed;
        // The shake is not one of the blocks that StepValueEffects runs; this only fills its
        // state. Restarting the timer lets a shake begun during another one run for its full
        // length.
        r.ShakeTimer = 0.0F;
        r.ShakeLength = length;
        r.ShakeOn = true;
    });
}

}  // namespace pyl
