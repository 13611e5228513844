// The per-frame step of a value effect (a scale, an alpha, a rotation, a run through tile numbers) under
// the engine's effect styles, on plain values so that every owner of such effects (map tiles, sprites)
// steps them alike. The owner keeps the value, its direction, limits and remaining length, and acts on the
// outcome: switching its effect off, or removing the thing the effect belongs to.
//
// Styles 0 to 8, three rules at the limits times three ways to end:
//   wrap (0, 1, 2): above the upper limit the value jumps to the lower one, below the lower to the upper;
//   ping-pong (3, 4, 5): outside the limits the direction turns and the value takes one step back;
//   run (6, 7, 8): at a limit the effect stops (6 keeps the limit, 7 resets the value, 8 removes).
//   0 and 3 never end; 1 and 4 reset when their length runs out, 2 and 5 remove.
// A style outside 0 to 8 is not stepped at all.
#pragma once

#include <cstdint>

namespace pyl {

inline constexpr std::int32_t kLastEffectStyle = 8;

enum class EffectOutcome : std::uint8_t {
    Running,  // the effect goes on
    Ended,    // the effect stops; its value is final (held at a limit or reset)
    Remove,   // the effect stops and what it belongs to goes away
};

inline bool IsEffectStyle(std::int32_t style) {
    return style >= 0 && style <= kLastEffectStyle;
}

// True for the styles that remove their owner at the end (2, 5 and 8), given as set by the program: only
// exactly these values mark the owner as vanishing.
inline bool IsRemovingStyle(float style) {
    return style == 2.0F || style == 5.0F || style == 8.0F;
}

// Moves `value` by dir * delta and applies the style's rule at the limits. Style 7 sets `resetValue`.
// Runs in single precision throughout.
inline EffectOutcome StepEffectLimits(float& value, float& dir, float min, float max, std::int32_t style, float delta,
                                      float resetValue) {
    value = value + dir * delta;
    const bool outside = value > max || value < min;
    switch (style) {
        case 0:
        case 1:
        case 2:
            if (value > max) {
                value = min;
            } else if (value < min) {
                value = max;
            }
            return EffectOutcome::Running;
        case 3:
        case 4:
        case 5:
            if (outside) {
                dir = -dir;
                value = value + dir * delta;
            }
            return EffectOutcome::Running;
        case 6:
            if (value > max) {
                value = max;
                return EffectOutcome::Ended;
            }
            if (value < min) {
                value = min;
                return EffectOutcome::Ended;
            }
            return EffectOutcome::Running;
        case 7:
            if (!outside) return EffectOutcome::Running;
            value = resetValue;
            return EffectOutcome::Ended;
        case 8:
            return outside ? EffectOutcome::Remove : EffectOutcome::Running;
        default:
            return EffectOutcome::Running;
    }
}

// Counts a timed style's remaining `length` down by delta. Once it falls below 1: Ended for the resetting
// styles 1 and 4 (the owner resets its value), Remove for 2 and 5. Other styles keep their length.
inline EffectOutcome StepEffectLength(float& length, std::int32_t style, float delta) {
    const bool resets = style == 1 || style == 4;
    const bool removes = style == 2 || style == 5;
    if (!resets && !removes) return EffectOutcome::Running;
    length = length - delta;
    if (length >= 1.0F) return EffectOutcome::Running;
    return resets ? EffectOutcome::Ended : EffectOutcome::Remove;
}

// The whole step of a scale, alpha or rotation: the limits, then the length; a timed-out reset sets
// `resetValue`. Nothing changes for a style outside 0 to 8.
inline EffectOutcome StepEffect(float& value, float& dir, float& length, float min, float max, std::int32_t style,
                                float delta, float resetValue) {
    if (!IsEffectStyle(style)) return EffectOutcome::Running;
    const EffectOutcome atLimits = StepEffectLimits(value, dir, min, max, style, delta, resetValue);
    if (atLimits != EffectOutcome::Running) return atLimits;
    const EffectOutcome timed = StepEffectLength(length, style, delta);
    if (timed == EffectOutcome::Ended) value = resetValue;
    return timed;
}

}  // namespace pyl
