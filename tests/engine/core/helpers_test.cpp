// Engine-wide helpers: overlap tests on their edges, bearings, direction steps, random draws, file tests,
// colours and the busy wait.
#include "core/helpers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine_support.h"
#include "engine_thread.h"
#include "pylplatform/system/clock.h"
#include "session/engine_context.h"
#include "temp_dir.h"

namespace {

using testing_support::TempDir;
using testing_support::WriteText;

TEST(Helpers, BoxesOverlapOnlyWhenTheyShareAPixel) {
    struct Case {
        float x2, y2, w2, h2;
        bool overlap;
    };
    // Against the 10 x 10 box at (0, 0), which covers pixels 0 to 9.
    const Case cases[] = {
        {10, 0, 10, 10, false},   // touches the right edge
        {0, 10, 10, 10, false},   // touches the bottom edge
        {-10, 0, 10, 10, false},  // touches the left edge
        {9, 9, 10, 10, true},     // shares pixel (9, 9)
        {2, 2, 3, 3, true},       // inside
        {-5, -5, 30, 30, true},   // around
        {9.5F, 0, 1, 1, false},   // starts past the last pixel, 9
        {8.5F, 0, 1, 1, true},
    };
    // The edge rule follows from whole pixels: a box 10 wide at 0 ends at pixel 9, not at 10. A
    // box at 8.5 therefore still overlaps it, while one at 9.5 does not, though both start before
    // x = 10.
    for (const Case& c : cases) {
        EXPECT_EQ(pyl::BoxesOverlap(0, 0, 10, 10, c.x2, c.y2, c.w2, c.h2), c.overlap)
            << c.x2 << "," << c.y2 << " " << c.w2 << "x" << c.h2;
    }
}

TEST(Helpers, CirclesOverlapWhenTheyTouch) {
    EXPECT_TRUE(pyl::CirclesOverlap(0, 0, 2, 5, 0, 3));
    EXPECT_FALSE(pyl::CirclesOverlap(0, 0, 2, 5.001F, 0, 3));
    EXPECT_TRUE(pyl::CirclesOverlap(0, 0, 0, 0, 0, 0));
    EXPECT_DOUBLE_EQ(pyl::PointDistance(1, 2, 4, 6), 5.0);
}

// Unlike two circles, a circle that just touches the box does not overlap it. The distance runs to
// the nearest point of the box: from (13, 14) that is the corner (10, 10), 5 away, so radius 5
// fails and 5.01 passes. A centre inside the box or on its edge has distance 0, so any radius
// above 0 is enough there.
TEST(Helpers, CircleOverlapsBoxNeedsToBeStrictlyCloser) {
    struct Case {
        float cx, cy, radius;
        bool overlap;
    };
    // Against the box at (0, 0) of 10 x 10, edges 0 and 10 included.
    const Case cases[] = {
        {5, 5, 0, false},  {5, 5, 0.1F, true},   {12, 5, 2, false},  {12, 5, 2.5F, true},   {10, 5, 0.001F, true},
        {5, -3, 3, false}, {5, -3, 3.01F, true}, {13, 14, 5, false}, {13, 14, 5.01F, true}, {-3, -4, 5.01F, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pyl::CircleOverlapsBox(c.cx, c.cy, c.radius, 0, 0, 10, 10), c.overlap)
            << c.cx << "," << c.cy << " r " << c.radius;
    }
}

ENGINE_TEST(Helpers, BearingsOfTheMainDirections) {
    // The lookup tables hold zeros until they are built, so this has to come before the first
    // bearing is asked for.
    engine_test::BuildMathTables();
    struct Case {
        float x, y;
        std::int32_t bearing;
    };
    // Bearings are whole degrees rounded down, so the first degree right of up reads 360 like up itself.
    const Case cases[] = {{0, -10, 360}, {10, -10, 44},   {10, 0, 90},   {10, 10, 135},
                          {0, 10, 179},  {-10, 10, 225},  {-10, 0, 270}, {-10, -10, 315},
                          {0, 0, 360},   {1, -1000, 360}, {10, -100, 5}, {-1, -1000, 359}};
    // Screen y grows downwards, so (0, -10) is straight up. Rounding down explains the uneven
    // values: (10, -100) lies at about 5.7 degrees and reads 5, and (-1, -1000) lies just short of
    // a full turn and reads 359. The diagonal up to the right reads 44 and straight down 179, not
    // 45 and 180; the test holds these results fixed.
    const pyl::MathTables& math = pyl::CoreContext::Current().Math;
    for (const Case& c : cases)
        EXPECT_EQ(pyl::AngleBetweenPoints(math, 0, 0, c.x, c.y), c.bearing) << c.x << "," << c.y;
    // Only the offset between the points counts: (100, 100) to (110, 100) is the same step as (0,
    // 0) to (10, 0).
    EXPECT_EQ(pyl::AngleBetweenPoints(math, 100, 100, 110, 100), 90);
}

ENGINE_TEST(Helpers, DirectionVectorClampsAndRoundsItsAngle) {
    engine_test::BuildMathTables();
    struct Case {
        float angle;
        float rx, ry;
    };
    const Case cases[] = {
        {0, 0, -2},   {90, 2, 0},  {180, 0, 2},   {270, -2, 0},  {-30, 0, -2},
        {720, 0, -2}, {450, 2, 0}, {1e9F, 0, -2}, {0.5F, 0, -2},  // 0.5 rounds to degree 0
    };
    // Angles outside the table are clamped and not wrapped. -30 acts as 0 and not as 330, and 1e9
    // acts as 720, straight up; wrapped, it would be 280 degrees and point almost left.
    for (const Case& c : cases) {
        pyl::SetDirectionVector(pyl::EngineContext::Current(), c.angle, 2);
        const pyl::DirectionVector& cell = pyl::EngineContext::Current().Direction;
        // The result is left in the context's Direction cell and read from there. A small
        // tolerance is needed because the float sine of 180 degrees is not exactly 0.
        EXPECT_NEAR(cell.Rx, c.rx, 1e-6) << c.angle;
        EXPECT_NEAR(cell.Ry, c.ry, 1e-6) << c.angle;
    }
    // 1.5 rounds to degree 2: a small step to the right of straight up.
    pyl::SetDirectionVector(pyl::EngineContext::Current(), 1.5F, 100);
    const pyl::PylXY two = pyl::DirectionStep(pyl::EngineContext::Current().Math, 2, 100);
    // An exact comparison is possible because both values come from the table entry for degree 2.
    // Rounding 1.5 down to degree 1 would give about 1.75 instead of 3.49.
    EXPECT_EQ(pyl::EngineContext::Current().Direction.Rx, two.X);
    EXPECT_NEAR(two.X, 3.49F, 1e-3);  // 100 sin 2 degrees
}

TEST(Helpers, FileNameOnlyTakesTheLastComponent) {
    EXPECT_EQ(pyl::GetFileNameOnly(""), "");
    EXPECT_EQ(pyl::GetFileNameOnly("name.png"), "name.png");
    EXPECT_EQ(pyl::GetFileNameOnly("/srv/game/temp/name.png"), "name.png");
    EXPECT_EQ(pyl::GetFileNameOnly("temp\\maps\\map1.map"), "map1.map");
    // Slash and backslash both separate folders, and the last one of either kind decides. A path
    // ending in a separator therefore has an empty file name.
    EXPECT_EQ(pyl::GetFileNameOnly("mixed\\dir/name"), "name");
    EXPECT_EQ(pyl::GetFileNameOnly("folder/"), "");
}

TEST(Helpers, FileHasDataNeedsTwoBytes) {
    TempDir dir;
    WriteText(dir / "one", "x");
    WriteText(dir / "two", "xy");
    EXPECT_FALSE(pyl::FileHasData(dir / "one"));
    EXPECT_TRUE(pyl::FileHasData(dir / "two"));
    EXPECT_FALSE(pyl::FileHasData(dir / "missing"));
    // A folder exists but is not a file with data, so the answer is false, just as for a missing
    // path.
    EXPECT_FALSE(pyl::FileHasData(dir.Path().string()));
}

ENGINE_TEST(Helpers, RandomDrawsStayInTheirRanges) {
    plat::Random& random = pyl::CoreContext::Current().Random;
    for (int i = 0; i < 2000; ++i) {
        const float r = pyl::NextRandom(random);
        // 1.0 itself must not come up, or a draw scaled to a range could land one past its top.
        ASSERT_TRUE(r >= 0.0F && r < 1.0F);
        ASSERT_TRUE(pyl::RollPercent(random, 100));
        ASSERT_FALSE(pyl::RollPercent(random, -1));
        ASSERT_EQ(pyl::RandomInRange(random, 3, 3), 3);
        const std::int32_t backwards = pyl::RandomInRange(random, 5, 3);  // high below low gives high + 1 to low
        ASSERT_TRUE(backwards == 4 || backwards == 5) << backwards;
        // The whole 32-bit range is a valid range (the count does not overflow).
        pyl::RandomInRange(random, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    }
    // One flag for each value from -3 to 3, found at index v + 3. Over 2000 draws the chance that
    // an even spread misses one of the seven is negligible, so a missing flag means that an end of
    // the range cannot be reached.
    bool seen[7] = {};
    for (int i = 0; i < 2000; ++i) {
        const std::int32_t v = pyl::RandomInRange(random, -3, 3);
        ASSERT_TRUE(v >= -3 && v <= 3);
        seen[v + 3] = true;
    }
    for (bool s : seen) EXPECT_TRUE(s);
}

TEST(Helpers, ColoursPackAlphaRedGreenBlue) {
    EXPECT_EQ(pyl::ARGBFromSingles(255, 0, 0, 0), static_cast<std::int32_t>(0xFF000000U));
    EXPECT_EQ(pyl::ARGBFromSingles(255, 255, 255, 255), -1);
    EXPECT_EQ(pyl::ARGBFromSingles(0x12, 0x34, 0x56, 0x78), 0x12345678);
    // The four parts round to 2, 4, 0 and 254, which are the bytes 02, 04, 00 and FE.
    EXPECT_EQ(pyl::ARGBFromSingles(2.5F, 3.5F, 0.5F, 254.5F), 0x020400FE);  // halves to even
}

ENGINE_TEST(Helpers, BusyWaitEndsAcrossTheClockWrap) {
    // The clock starts 10 ms below the largest 32-bit value, so the 25 ms wait has to run across
    // the wrap. Comparing the time with a fixed end value would go wrong there.
    plat::ManualClock clock(std::numeric_limits<std::int32_t>::max() - 10);
    pyl::WaitMilliseconds(25);
    // Ten milliseconds reach the largest value, the eleventh wraps to the smallest, and the
    // remaining 14 give min + 14. Waits of zero or less must then return without moving the clock.
    EXPECT_EQ(pyl::GetTickMs(), std::numeric_limits<std::int32_t>::min() + 14);
    pyl::WaitMilliseconds(0);
    pyl::WaitMilliseconds(-100);
    EXPECT_EQ(pyl::GetTickMs(), std::numeric_limits<std::int32_t>::min() + 14);
}

}  // namespace
