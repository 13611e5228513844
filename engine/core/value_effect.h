// One value effect as its owner (a map tile, a sprite, a texture effect) holds it for each value it can
// drive: whether it runs, the value's change per ms, the limits, the remaining length of a timed style and
// the style. The value itself stays with the owner, which draws it; StepEffect moves it under the effect.
#pragma once

#include <cstdint>

#include "core/effect_step.h"

namespace pyl {

struct ValueEffect {
    bool On = false;      // the effect is stepped each frame
    float Dir = 0.0F;     // change of the value per ms
    float Min = 0.0F;     // lower limit
    float Max = 0.0F;     // upper limit
    float Length = 0.0F;  // remaining ms of a timed style
    std::int32_t Style = 0;

    bool operator==(const ValueEffect&) const = default;
};

// Sets the effect's direction, limits, length and style and switches it on or off; the value is the
// owner's to set.
inline void StartEffect(ValueEffect& effect, float dir, float min, float max, float length, std::int32_t style,
                        bool on = true) {
    effect.Dir = dir;
    effect.Min = min;
    effect.Max = max;
    effect.Length = length;
    effect.Style = style;
    effect.On = on;
}

// The whole step of `value` under the effect (see StepEffect on plain values); the owner acts on the
// outcome.
inline EffectOutcome StepEffect(float& value, ValueEffect& effect, float delta, float resetValue) {
    return StepEffect(value, effect.Dir, effect.Length, effect.Min, effect.Max, effect.Style, delta, resetValue);
}

}  // namespace pyl
