// The millisecond clock: wrap-safe arithmetic, the manual clock and the waits on it, local date and time
// text, and the system cursor's display count.
#include "pylplatform/system/clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>

#include "pylplatform/system/cursor.h"

namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

TEST(Clock, TickArithmeticHoldsAcrossTheWrap) {
    EXPECT_EQ(plat::TickAdd(kMax, 1), kMin);
    EXPECT_EQ(plat::TickDiff(kMin + 4, kMax - 5), 10);
    EXPECT_EQ(plat::TickDiff(kMax - 5, kMin + 4), -10);
    EXPECT_TRUE(plat::TickReached(kMin, kMax));
    EXPECT_FALSE(plat::TickReached(kMax, kMin));
    EXPECT_TRUE(plat::TickReached(7, 7));
}

TEST(Clock, ManualClockReplacesTheRealOneWhileItLives) {
    {
        plat::ManualClock clock(1000);
        EXPECT_EQ(plat::ActiveManualClock(), &clock);
        EXPECT_EQ(plat::TickMs(), 1000);
        EXPECT_EQ(plat::TickMs(), 1000);  // stands still until told
        clock.Advance(25);
        EXPECT_EQ(plat::TickMs(), 1025);
        {
            plat::ManualClock inner(5);
            EXPECT_EQ(plat::TickMs(), 5);
        }
        EXPECT_EQ(plat::TickMs(), 1025);
        clock.Set(-3);
        EXPECT_EQ(plat::TickMs(), -3);
    }
    EXPECT_EQ(plat::ActiveManualClock(), nullptr);
    const std::int32_t first = plat::TickMs();
    EXPECT_GE(plat::TickDiff(plat::TickMs(), first), 0);  // the real clock never runs backwards
}

TEST(Clock, ManualClocksMayEndInAnyOrder) {
    // The older of two ends first: the newer stays in force, and once it ends too the real clock runs
    // again (no clock that has ended is left in force).
    auto older = std::make_unique<plat::ManualClock>(100);
    auto newer = std::make_unique<plat::ManualClock>(200);
    older.reset();
    EXPECT_EQ(plat::ActiveManualClock(), newer.get());
    EXPECT_EQ(plat::TickMs(), 200);
    newer.reset();
    EXPECT_EQ(plat::ActiveManualClock(), nullptr);

    // One from the middle of three ends: the newest stays; then the oldest comes back in force.
    auto first = std::make_unique<plat::ManualClock>(1);
    auto second = std::make_unique<plat::ManualClock>(2);
    auto third = std::make_unique<plat::ManualClock>(3);
    second.reset();
    EXPECT_EQ(plat::TickMs(), 3);
    third.reset();
    EXPECT_EQ(plat::ActiveManualClock(), first.get());
    EXPECT_EQ(plat::TickMs(), 1);
    first.reset();
    EXPECT_EQ(plat::ActiveManualClock(), nullptr);
}

TEST(Clock, WaitsMoveTheManualClockByTheirLength) {
    plat::ManualClock clock(100);
    plat::SpinMs(30);
    EXPECT_EQ(clock.Now(), 130);
    plat::SleepMs(250);
    EXPECT_EQ(clock.Now(), 380);
    plat::SpinMs(0);
    plat::SpinMs(-5);
    plat::SleepMs(-5);
    EXPECT_EQ(clock.Now(), 380);
    plat::SpinUntil(370);  // already past
    EXPECT_EQ(clock.Now(), 380);
}

TEST(Clock, WaitAcrossTheWrapEnds) {
    plat::ManualClock clock(kMax - 10);
    plat::SpinMs(25);
    EXPECT_EQ(clock.Now(), kMin + 14);
    plat::SpinUntil(plat::TickAdd(clock.Now(), 5));
    EXPECT_EQ(clock.Now(), kMin + 19);
}

TEST(LocalTime, FormatsPatterns) {
    const plat::DateTime when{2006, 3, 15, 14, 5, 9, 500};
    EXPECT_EQ(plat::FormatDateTime(when, "MM-DD-YYYY HH:NN:SS"), "03-15-2006 14:05:09");
    EXPECT_EQ(plat::FormatDateTime(when, "YYYYMMDDHHNNSS"), "20060315140509");
    EXPECT_EQ(plat::FormatDateTime(when, "at HH h"), "at 14 h");
}

TEST(LocalTime, ManualClockCarriesItsOwnCalendar) {
    plat::ManualClock clock(kMax - 500);
    EXPECT_EQ(plat::FormatDateTime(plat::LocalNow(), "YYYY-MM-DD HH:NN:SS"), "2000-01-01 00:00:00");
    clock.SetLocalTime({2004, 2, 28, 23, 59, 59, 250});
    clock.Advance(24 * 3600 * 1000 + 1000);  // crosses the clock's wrap, midnight and a leap day
    const plat::DateTime later = plat::LocalNow();
    EXPECT_EQ(plat::FormatDateTime(later, "YYYY-MM-DD HH:NN:SS"), "2004-03-01 00:00:00");
    EXPECT_EQ(later.Millisecond, 250);
}

TEST(LocalTime, RealClockGivesAPlausibleDate) {
    const plat::DateTime now = plat::LocalNow();
    EXPECT_GE(now.Year, 2020);
    EXPECT_TRUE(now.Month >= 1 && now.Month <= 12 && now.Day >= 1 && now.Day <= 31);
    EXPECT_TRUE(now.Hour >= 0 && now.Hour <= 23 && now.Minute >= 0 && now.Minute <= 59);
    EXPECT_TRUE(now.Millisecond >= 0 && now.Millisecond <= 999);
}

TEST(Cursor, DisplayCountShowsWhileNotNegative) {
    EXPECT_TRUE(plat::SystemCursorVisible());
    EXPECT_EQ(plat::StepCursorCount(false), -1);
    EXPECT_FALSE(plat::SystemCursorVisible());
    EXPECT_EQ(plat::StepCursorCount(true), 0);
    EXPECT_TRUE(plat::SystemCursorVisible());
}

}  // namespace
