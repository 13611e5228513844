// The real millisecond clock (std::chrono::steady_clock from the first reading), the frame clock of
// PYL_FRAME_MS, the process-wide switch to a ManualClock, and the waits on whichever clock is in force.
#include "pylplatform/system/clock.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace plat {

namespace {

// The manual clocks alive, oldest first. The newest is in force and is mirrored in activeManual, which
// every clock reading loads. A clock leaves by identity, so clocks may end in any order.
struct ManualClockStack {
    std::mutex mutex;
    std::vector<ManualClock*> clocks;
};

ManualClockStack& Stack() {
    static ManualClockStack stack;
    return stack;
}

std::atomic<ManualClock*> activeManual{nullptr};

void PushManualClock(ManualClock* clock) {
    ManualClockStack& stack = Stack();
    const std::lock_guard lock(stack.mutex);
    stack.clocks.push_back(clock);
    activeManual.store(clock);
}

void RemoveManualClock(const ManualClock* clock) {
    ManualClockStack& stack = Stack();
    const std::lock_guard lock(stack.mutex);
    std::erase(stack.clocks, clock);
    activeManual.store(stack.clocks.empty() ? nullptr : stack.clocks.back());
}

// PYL_FRAME_MS=N (1 or more): the frame clock. It stands still between frames, moves exactly N ms with
// each presented frame (AdvanceFrameClock) and jumps over waits instead of waiting, so a run repeats and
// goes as fast as the machine allows. Read when the clock is first used, and again at each
// ReadFrameClockSetting.
struct FrameClock {
    explicit FrameClock(std::int32_t stepMs) : StepMs(stepMs) {}
    std::atomic<std::int32_t> StepMs;  // 0: the real clock runs
    std::atomic<std::uint32_t> Now{0};
};

std::int32_t FrameStepFromEnvironment() {
    const char* text = std::getenv("PYL_FRAME_MS");
    if (text == nullptr || *text == '\0') return 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return *end == '\0' && value >= 1 && value <= 1000000 ? static_cast<std::int32_t>(value) : 0;
}

FrameClock& TheFrameClock() {
    static FrameClock clock(FrameStepFromEnvironment());
    return clock;
}

std::int32_t RealTickMs() {
    using std::chrono::steady_clock;
    static const steady_clock::time_point origin = steady_clock::now();
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(steady_clock::now() - origin).count();
    // Keep the low 32 bits: the counter wraps after about 24.8 days like any 32-bit millisecond counter.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(elapsed)));
}

}  // namespace

ManualClock::ManualClock(std::int32_t startMs)
    : now_(static_cast<std::uint32_t>(startMs)), localBaseMs_(0), localBaseTick_(startMs) {
    SetLocalTime(DateTime{});
    PushManualClock(this);
}

ManualClock::~ManualClock() {
    RemoveManualClock(this);
}

ManualClock* ActiveManualClock() {
    return activeManual.load();
}

std::int32_t TickMs() {
    if (const ManualClock* manual = activeManual.load()) return manual->Now();
    const FrameClock& frame = TheFrameClock();
    if (frame.StepMs != 0) return static_cast<std::int32_t>(frame.Now.load());
    return RealTickMs();
}

std::int32_t FrameClockStepMs() {
    return TheFrameClock().StepMs;
}

void ReadFrameClockSetting() {
    FrameClock& frame = TheFrameClock();
    frame.StepMs.store(FrameStepFromEnvironment());
    frame.Now.store(0);
}

void AdvanceFrameClock() {
    FrameClock& frame = TheFrameClock();
    const std::int32_t step = frame.StepMs.load();
    if (step != 0) frame.Now.fetch_add(static_cast<std::uint32_t>(step));
}

void SpinUntil(std::int32_t due) {
    if (activeManual.load() == nullptr) {
        FrameClock& frame = TheFrameClock();
        if (frame.StepMs != 0) {
            // The frame clock never waits: it stands at `due` at once when it was short of it.
            const std::int32_t now = static_cast<std::int32_t>(frame.Now.load());
            if (!TickReached(now, due)) frame.Now.store(static_cast<std::uint32_t>(due));
            return;
        }
    }
    while (!TickReached(TickMs(), due)) {
        // A manual clock moves a millisecond per reading, so the loop sees every tick up to `due`.
        if (ManualClock* manual = activeManual.load()) manual->Advance(1);
    }
}

void SpinMs(std::int32_t ms) {
    if (ms <= 0) return;
    SpinUntil(TickAdd(TickMs(), ms));
}

void SleepMs(std::int32_t ms) {
    if (ms <= 0) return;
    if (ManualClock* manual = activeManual.load()) {
        manual->Advance(ms);
        return;
    }
    FrameClock& frame = TheFrameClock();
    if (frame.StepMs != 0) {
        frame.Now.fetch_add(static_cast<std::uint32_t>(ms));
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace plat
