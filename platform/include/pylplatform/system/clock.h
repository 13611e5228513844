// The platform's millisecond clock, waits, and the local date and time. The clock counts from the first time the
// process asks for it, in a signed 32-bit value that wraps like a hardware counter; compare readings only through
// TickDiff/TickReached so that a wrap never makes a wait end early or hang.
// Tests install a ManualClock, which replaces the real clock for the whole process and moves only when
// told to or when somebody waits on it.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "pylplatform/export.h"

namespace plat {

// A local calendar date and time of day.
struct PLAT_API DateTime {
    int Year = 2000;
    int Month = 1;  // 1 to 12
    int Day = 1;    // 1 to 31
    int Hour = 0;   // 0 to 23
    int Minute = 0;
    int Second = 0;
    int Millisecond = 0;
};

// The local date and time now; while a ManualClock is in force, the one it reports.
PLAT_API DateTime LocalNow();

// Writes `when` after `pattern`: "YYYY" the four-digit year, "MM" month, "DD" day, "HH" hour (24-hour),
// "NN" minute, "SS" second, each of the last five with two digits; every other character is copied.
PLAT_API std::string FormatDateTime(const DateTime& when, std::string_view pattern);

// Milliseconds since the process first read the clock (or the manual clock's reading).
PLAT_API std::int32_t TickMs();

// The signed distance from `start` to `now`, correct across a wrap of the counter.
constexpr std::int32_t TickDiff(std::int32_t now, std::int32_t start) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(start));
}
// `base` moved on by `ms`, wrapping like the counter.
constexpr std::int32_t TickAdd(std::int32_t base, std::int32_t ms) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(ms));
}
// True once `now` is at or past `due`.
constexpr bool TickReached(std::int32_t now, std::int32_t due) {
    return TickDiff(now, due) >= 0;
}

// The frame clock: with PYL_FRAME_MS=N (a whole number, 1 or more) set when the process starts (or when
// ReadFrameClockSetting reads it again), the clock reads 0 at first and moves exactly N ms per presented frame; waits
// do not wait but move it on to their end. FrameClockStepMs() is N, or 0 when the real clock runs. The graphics device
// calls AdvanceFrameClock once per present; it does nothing without the setting. A ManualClock still takes precedence.
PLAT_API std::int32_t FrameClockStepMs();
PLAT_API void AdvanceFrameClock();
// Reads PYL_FRAME_MS again (it is otherwise read once, when the clock is first used) and starts the frame
// clock over at 0. An engine calls it at each session start, so that every session begins afresh.
PLAT_API void ReadFrameClockSetting();

// Busy-waits until the clock reaches `due`, reading it again and again; never sleeps.
PLAT_API void SpinUntil(std::int32_t due);
// Busy-waits `ms` milliseconds from now; 0 or less returns at once.
PLAT_API void SpinMs(std::int32_t ms);
// Gives up the processor for `ms` milliseconds; 0 or less returns at once.
PLAT_API void SleepMs(std::int32_t ms);

// A clock that stands still until told to move. While one exists it is the process's clock (the newest
// one alive when several are, whatever order they end in). Spinning waits advance it one millisecond per reading,
// sleeps advance it by the whole sleep, so code that waits finishes at once with the times it would have seen.
class PLAT_API ManualClock {
public:
    explicit ManualClock(std::int32_t startMs = 0);
    ~ManualClock();
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    std::int32_t Now() const { return static_cast<std::int32_t>(now_.load()); }
    void Set(std::int32_t tick) { now_.store(static_cast<std::uint32_t>(tick)); }
    void Advance(std::int32_t ms) { now_.fetch_add(static_cast<std::uint32_t>(ms)); }

    // The local date and time at the current reading; it moves on with the clock. Starts at 2000-01-01 0:00.
    void SetLocalTime(const DateTime& when);
    DateTime LocalTime() const;

private:
    std::atomic<std::uint32_t> now_;
    std::atomic<std::int64_t> localBaseMs_;  // local time at localBaseTick_, in ms since 1970-01-01 0:00
    std::atomic<std::int32_t> localBaseTick_;
};

// The manual clock in force, or nullptr when the real clock runs.
PLAT_API ManualClock* ActiveManualClock();

}  // namespace plat
