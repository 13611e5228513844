// PYL_FRAME_MS and PYL_RANDOM_SEED, which a process reads when it first needs them: each check runs in a fresh copy of
// the test program (a threadsafe death test re-runs it) with the setting in its environment.
#include <gtest/gtest.h>

#include <cstdlib>

#include "pylplatform/system/clock.h"
#include "pylplatform/system/random.h"

namespace {

// The frame clock starts at 0, moves exactly N per frame and lets waits end at once without real time.
void CheckFrameClock() {
    bool ok = plat::FrameClockStepMs() == 20 && plat::TickMs() == 0;
    plat::AdvanceFrameClock();
    plat::AdvanceFrameClock();
    ok = ok && plat::TickMs() == 40;
    plat::SleepMs(60 * 60 * 1000);  // an hour, skipped
    ok = ok && plat::TickMs() == 40 + 60 * 60 * 1000;
    plat::SpinUntil(plat::TickMs() + 5);
    ok = ok && plat::TickMs() == 40 + 60 * 60 * 1000 + 5;
    std::exit(ok ? 0 : 1);
}

// The first clock-seeded source starts from exactly the seed, the next from the seed mixed with its place.
void CheckSeededSources() {
    plat::Random first = plat::Random::FromClock();
    plat::Random second = plat::Random::FromClock();
    plat::Random expectedFirst(12345);
    plat::Random expectedSecond(12345ULL ^ 0x9E3779B97F4A7C15ULL);
    bool ok = plat::RandomSeedFixed();
    for (int i = 0; i < 8; ++i)
        ok = ok && first.Next() == expectedFirst.Next() && second.Next() == expectedSecond.Next();
    std::exit(ok ? 0 : 1);
}

TEST(FrameClockDeathTest, MovesExactlyTheStepPerFrameAndNeverWaits) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_EQ(setenv("PYL_FRAME_MS", "20", 1), 0);
    EXPECT_EXIT(CheckFrameClock(), testing::ExitedWithCode(0), "");
    unsetenv("PYL_FRAME_MS");
}

TEST(RandomSeedDeathTest, AFixedSeedReplacesTheClockInEverySource) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_EQ(setenv("PYL_RANDOM_SEED", "12345", 1), 0);
    EXPECT_EXIT(CheckSeededSources(), testing::ExitedWithCode(0), "");
    unsetenv("PYL_RANDOM_SEED");
}

}  // namespace
