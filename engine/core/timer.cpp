// Interval timers on the engine clock.
#include "pylengine/timer.h"

#include <algorithm>
#include <limits>

#include "core/core_context.h"
#include "core/helpers.h"
#include "core/timer_table.h"
#include "pylplatform/system/clock.h"

namespace pyl {

namespace {

// Valid indexes run from 1 to kMaxTimers, whatever TimerCount is; null tells the caller to ignore
// the request.
TimerRow* RowAt(TimerTable& table, std::int32_t index) {
    if (index < 1 || index > kMaxTimers) return nullptr;
    return &table.Rows[static_cast<std::size_t>(index)];
}

// Elapsed times stop at the ends of the 32-bit range instead of wrapping.
std::int32_t AddClamped(std::int32_t value, std::int32_t step) {
    // Widening before the addition keeps the sum from overflowing: 2147483640 + 16 is clamped to
    // 2147483647.
    const std::int64_t sum = static_cast<std::int64_t>(value) + step;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void Timer::Enabled(std::int32_t index, bool value) {
    TimerRow* row = RowAt(CoreContext::Current().Timers, index);
    if (row == nullptr) return;
    if (value) {
        // Enabling restarts the interval, even for a timer already on; disabling leaves Elapsed as
        // it is.
        row->Elapsed = 0;
        row->Enabled = 1;
    } else {
        row->Enabled = 0;
    }
}

bool Timer::Enabled(std::int32_t index) const {
    const TimerRow* row = RowAt(CoreContext::Current().Timers, index);
    return row != nullptr && row->Enabled == 1;
}

void Timer::Configure(std::int32_t index, std::int32_t intervalMs, bool enabled) {
    TimerTable& table = CoreContext::Current().Timers;
    std::int32_t i = index;
    // Unlike the other members, an index out of range is moved to the nearest row, not ignored:
    // with 4 timers, 9 configures row 4. The lower bound comes second so that a TimerCount of 0
    // still ends at row 1.
    if (i > table.TimerCount) i = table.TimerCount;
    if (i < 1) i = 1;
    TimerRow& row = table.Rows[static_cast<std::size_t>(i)];
    row.Elapsed = 0;
    row.Enabled = enabled ? 1 : 0;
    row.Interval = intervalMs;
    // All rows share this clock, so the next AdvanceTimers step is measured from here for every
    // timer.
    table.TimerClock = GetTickMs();
}

bool Timer::Check(std::int32_t index) {
    TimerRow* row = RowAt(CoreContext::Current().Timers, index);
    if (row == nullptr || row->Enabled == 0 || row->Elapsed < row->Interval) return false;
    // Elapsed returns to zero instead of dropping by one interval: at 250 with an interval of 100,
    // the check succeeds once and the extra 150 is discarded.
    row->Elapsed = 0;
    return true;
}

void Timer::Init(std::int32_t totalTimers) {
    TimerTable& table = CoreContext::Current().Timers;
    table.TimerCount = std::clamp(totalTimers, 0, kMaxTimers);
    for (std::int32_t i = 1; i <= table.TimerCount; ++i) table.Rows[static_cast<std::size_t>(i)] = TimerRow{};
    table.TimerClock = GetTickMs();
}

void Timer::Reset(std::int32_t thisIndexOnly) {
    TimerTable& table = CoreContext::Current().Timers;
    // Index 0 stands for all timers up to TimerCount.
    if (thisIndexOnly == 0) {
        for (std::int32_t i = 1; i <= table.TimerCount; ++i) table.Rows[static_cast<std::size_t>(i)].Elapsed = 0;
    } else if (TimerRow* row = RowAt(table, thisIndexOnly)) {
        row->Elapsed = 0;
    }
}

void AdvanceTimers(TimerTable& table) {
    if (table.TimerCount == 0) return;
    table.TimerStep = plat::TickDiff(GetTickMs(), table.TimerClock);
    table.TimerClock = GetTickMs();
    // Disabled rows gain time too; Check tests Enabled first, and enabling a timer clears what has
    // built up.
    for (std::int32_t i = 1; i <= table.TimerCount; ++i) {
        TimerRow& row = table.Rows[static_cast<std::size_t>(i)];
        row.Elapsed = AddClamped(row.Elapsed, table.TimerStep);
    }
}

}  // namespace pyl
