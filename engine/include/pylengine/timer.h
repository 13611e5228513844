// Interval timers: up to 100 timers counting milliseconds of the engine clock. Every Scene::Begin adds
// the time since the previous one to all timers in use; Check answers true once a timer's interval has
// passed and starts it over. Indexes outside 1 to 100 are ignored (reads give false).
#pragma once

#include <cstdint>

#include "pylengine/export.h"

namespace pyl {

class PYL_API Timer {
public:
    // True: Elapsed = 0 and on; false: off, keeping Elapsed (a timer that is off still counts).
    void Enabled(std::int32_t index, bool value);
    [[nodiscard]] bool Enabled(std::int32_t index) const;
    // Configures timer `index`, clamped into 1 to TimerCount (timer 1 when there are none), and restarts
    // the step clock of all timers.
    void Configure(std::int32_t index, std::int32_t intervalMs, bool enabled = true);
    // True when the timer is on and its interval has passed; then it starts over from 0 (time beyond
    // the interval is dropped).
    [[nodiscard]] bool Check(std::int32_t index);
    // Uses timers 1 to `totalTimers` (clamped to 0 to 100), clearing them; restarts the step clock.
    void Init(std::int32_t totalTimers);
    // Elapsed = 0 for all timers in use, or for timer `thisIndexOnly` alone when it is not 0.
    void Reset(std::int32_t thisIndexOnly = 0);
};

}  // namespace pyl
