// The interval timers of the engine context: up to 100 timers numbered from 1, advanced each frame.
#pragma once

#include <array>
#include <cstdint>

namespace pyl {

inline constexpr std::int32_t kMaxTimers = 100;

struct TimerRow {
    std::int32_t Elapsed = 0;   // ms since the timer last started over
    std::int32_t Enabled = 0;   // 1 on, 0 off
    std::int32_t Interval = 0;  // ms
};

struct TimerTable {
    std::int32_t TimerCount = 0;                  // timers 1 to TimerCount are in use
    std::array<TimerRow, kMaxTimers + 1> Rows{};  // row 0 exists but is never used
    std::int32_t TimerClock = 0;                  // clock reading when the timers were last advanced or restarted
    std::int32_t TimerStep = 0;                   // ms added by the last advance
};

// The per-frame step of Scene::Begin: adds the time since the last advance to every timer in use,
// enabled or not. Does nothing while no timers are in use.
void AdvanceTimers(TimerTable& table);

}  // namespace pyl
