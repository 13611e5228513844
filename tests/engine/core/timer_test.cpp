// Interval timers on the manual clock: sizing, clamped configuration, the check sequence, pausing,
// restarts and out-of-range indexes.
#include "pylengine/timer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine_thread.h"
#include "pylplatform/system/clock.h"
#include "session/engine_context.h"

namespace {

const pyl::TimerTable& Table() {
    return pyl::EngineContext::Current().Timers;
}

// One frame: the clock moves on and Scene::Begin advances the timers.
void Frame(plat::ManualClock& clock, int ms) {
    // The clock has to move first, because AdvanceTimers takes the step from the difference to its
    // last reading.
    clock.Advance(ms);
    pyl::AdvanceTimers(pyl::EngineContext::Current().Timers);
}

// The count is held within 0 to 100, so 150 becomes 100 and -5 becomes 0.
ENGINE_TEST(Timer, InitClampsTheCount) {
    pyl::Timer timer;
    timer.Init(150);
    EXPECT_EQ(Table().TimerCount, 100);
    timer.Init(-5);
    EXPECT_EQ(Table().TimerCount, 0);
    timer.Init(6);
    EXPECT_EQ(Table().TimerCount, 6);
}

// With a count of 0 the advance returns without reading the clock: the stored reading stays at
// 1000 although 40 ms have passed.
ENGINE_TEST(Timer, NoTimersNoAdvance) {
    plat::ManualClock clock(1000);
    pyl::Timer timer;
    timer.Init(-5);
    Frame(clock, 40);
    EXPECT_EQ(Table().TimerClock, 1000);
    EXPECT_EQ(Table().TimerStep, 0);
}

ENGINE_TEST(Timer, ConfigureClampsItsIndex) {
    pyl::Timer timer;
    timer.Init(6);
    // Timers are numbered from 1, so with six of them index 9 falls to 6 and index 0 rises to 1.
    timer.Configure(9, 500);
    EXPECT_EQ(Table().Rows[6].Interval, 500);
    timer.Configure(0, 300);
    EXPECT_EQ(Table().Rows[1].Interval, 300);
    timer.Init(0);
    timer.Configure(4, 200, false);  // with no timers every index lands on timer 1
    EXPECT_EQ(Table().Rows[1].Interval, 200);
    EXPECT_FALSE(timer.Enabled(1));
}

// 31 frames make 496 ms, just short of 500. If the 12 ms of excess were carried over, the second
// true would come at frame 63 instead of 64.
ENGINE_TEST(Timer, ChecksOnceTheIntervalHasPassedAndDropsTheExcess) {
    plat::ManualClock clock;
    pyl::Timer timer;
    timer.Init(2);
    timer.Configure(1, 500);
    std::vector<int> trueFrames;
    for (int frame = 1; frame <= 70; ++frame) {
        Frame(clock, 16);
        if (timer.Check(1)) trueFrames.push_back(frame);
    }
    // 32 frames make 512 ms; the excess is dropped, so the next true comes 32 frames later.
    EXPECT_EQ(trueFrames, (std::vector<int>{32, 64}));
}

// The comparison includes equality, so 0 ms elapsed already meets an interval of 0, even without a
// frame in between.
ENGINE_TEST(Timer, ZeroIntervalIsAlwaysDue) {
    pyl::Timer timer;
    timer.Init(1);
    timer.Configure(1, 0);
    EXPECT_TRUE(timer.Check(1));
    EXPECT_TRUE(timer.Check(1));
}

ENGINE_TEST(Timer, DisabledTimerKeepsCountingAndStartsOverWhenEnabled) {
    plat::ManualClock clock;
    pyl::Timer timer;
    timer.Init(1);
    timer.Configure(1, 100);
    timer.Enabled(1, false);
    Frame(clock, 150);
    EXPECT_FALSE(timer.Enabled(1));
    EXPECT_FALSE(timer.Check(1));
    EXPECT_EQ(Table().Rows[1].Elapsed, 150);
    // Enabling sets the elapsed time back to 0; otherwise the 150 ms counted while disabled would
    // make the timer due at once.
    timer.Enabled(1, true);
    EXPECT_EQ(Table().Rows[1].Elapsed, 0);
    EXPECT_FALSE(timer.Check(1));
    Frame(clock, 100);
    EXPECT_TRUE(timer.Check(1));
}

// Configure takes a new clock reading for the whole table, so timer 1 ends at 10 + 20 = 30 ms, not
// 330.
ENGINE_TEST(Timer, ConfigureRestartsTheStepOfAllTimers) {
    plat::ManualClock clock;
    pyl::Timer timer;
    timer.Init(2);
    timer.Configure(1, 1000);
    Frame(clock, 10);
    clock.Advance(300);        // time since the last frame...
    timer.Configure(2, 1000);  // ...is not added to any timer
    Frame(clock, 20);
    EXPECT_EQ(Table().TimerStep, 20);
    EXPECT_EQ(Table().Rows[1].Elapsed, 30);
    EXPECT_EQ(Table().Rows[2].Elapsed, 20);
}

ENGINE_TEST(Timer, ResetOneOrAll) {
    plat::ManualClock clock;
    pyl::Timer timer;
    timer.Init(3);
    for (int i = 1; i <= 3; ++i) timer.Configure(i, 1000);
    Frame(clock, 50);
    timer.Reset(2);
    EXPECT_EQ(Table().Rows[1].Elapsed, 50);
    EXPECT_EQ(Table().Rows[2].Elapsed, 0);
    // Without an index the reset covers all timers, including 1 and 3, which the reset of timer 2
    // left alone.
    timer.Reset();
    EXPECT_EQ(Table().Rows[1].Elapsed, 0);
    EXPECT_EQ(Table().Rows[3].Elapsed, 0);
}

// Adding 12 to 2147483642 passes the largest 32-bit value and the reading turns negative; the step
// must still come out as 12.
ENGINE_TEST(Timer, StepsAcrossTheClockWrap) {
    plat::ManualClock clock(2147483647 - 5);
    pyl::Timer timer;
    timer.Init(1);
    timer.Configure(1, 10);
    Frame(clock, 12);
    EXPECT_EQ(Table().TimerStep, 12);
    EXPECT_TRUE(timer.Check(1));
}

// Unlike Configure, which clamps, these calls drop a bad index. Row 0 exists in the table but is
// no timer, so enabling it must leave it untouched.
ENGINE_TEST(Timer, IndexesOutsideTheTableAreIgnored) {
    pyl::Timer timer;
    timer.Init(100);
    for (const int index : {0, -1, 101, 100000}) {
        timer.Enabled(index, true);
        EXPECT_FALSE(timer.Enabled(index)) << index;
        EXPECT_FALSE(timer.Check(index)) << index;
        timer.Reset(index);
    }
    EXPECT_EQ(Table().Rows[0].Enabled, 0);
}

}  // namespace
