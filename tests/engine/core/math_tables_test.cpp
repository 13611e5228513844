// The angle and direction tables: zero until built, sample entries once built, checked lookups.
#include "core/math_tables.h"

#include <gtest/gtest.h>

#include "engine_support.h"
#include "engine_thread.h"
#include "session/engine_context.h"

namespace {

// The current context is looked up on each call, so a test reads the tables as they stand at that
// moment, before or after building.
const pyl::MathTables& Math() {
    return pyl::EngineContext::Current().Math;
}

ENGINE_TEST(MathTables, ZeroUntilBuilt) {
    EXPECT_EQ(Math().Pi, 0.0F);
    EXPECT_EQ(Math().TwoPi, 0.0F);
    for (int d = 0; d <= pyl::kAngleTableTop; ++d) {
        ASSERT_EQ(Math().Radian(d), 0.0F);
        ASSERT_EQ(Math().Compass(d), 0.0F);
        ASSERT_EQ(Math().Wrap(d), 0);
    }
}

ENGINE_TEST(MathTables, RadianAndCompassEntries) {
    engine_test::BuildMathTables();
    EXPECT_EQ(Math().Pi, 3.14159274F);
    EXPECT_EQ(Math().TwoPi, 6.28318548F);
    struct Case {
        int degree;
        float radian;
        float compass;
    };
    // Compass is 90 minus the degree, brought into 0 to 359: 91 gives -1, which becomes 359.
    // Radian runs backwards as well: degree 1 holds 359 degrees in radians, about 6.2657. From 360
    // on the entries repeat, so 450 equals 90.
    const Case cases[] = {
        {0, 0.0F, 90.0F},         {1, 6.2657323F, 89.0F},    {45, 5.497787F, 45.0F},     {90, 4.712389F, 0.0F},
        {91, 4.6949356F, 359.0F}, {180, 3.1415927F, 270.0F}, {270, 1.5707964F, 180.0F},  {359, 0.017453292F, 91.0F},
        {360, 0.0F, 90.0F},       {450, 4.712389F, 0.0F},    {719, 0.017453292F, 91.0F}, {720, 0.0F, 90.0F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degree);
        EXPECT_FLOAT_EQ(Math().Radian(c.degree), c.radian);
        EXPECT_EQ(Math().Compass(c.degree), c.compass);
    }
    EXPECT_EQ(Math().Radian(90), 4.712389F);  // exactly the float the device gets for 90 degrees
}

ENGINE_TEST(MathTables, SectorAndWrapEntries) {
    engine_test::BuildMathTables();
    struct Case {
        int degree;
        int sector;
    };
    // Each sector spans 45 degrees around a multiple of 45. Sector 1 runs from 22 to 66, and
    // sector 0 joins 337 to 360 with 0 to 21.
    const Case sectors[] = {{0, 0},   {21, 0},  {22, 1},  {66, 1},  {67, 2},  {111, 2}, {112, 3}, {156, 3}, {157, 4},
                            {201, 4}, {202, 5}, {246, 5}, {247, 6}, {291, 6}, {292, 7}, {336, 7}, {337, 0}, {360, 0}};
    for (const Case& c : sectors) EXPECT_EQ(Math().Sector(c.degree), c.sector) << c.degree;
    EXPECT_EQ(Math().Wrap(0), 0);
    EXPECT_EQ(Math().Wrap(359), 359);
    EXPECT_EQ(Math().Wrap(360), 0);
    EXPECT_EQ(Math().Wrap(541), 181);
    EXPECT_EQ(Math().Wrap(720), 0);
}

// Zero is also a genuine entry, such as Compass(90), so a caller cannot tell from the result that
// its degree was out of range. Sector already ends at 360, while the other tables go on to 720.
ENGINE_TEST(MathTables, LookupsOutsideTheTablesGiveZero) {
    engine_test::BuildMathTables();
    EXPECT_EQ(Math().Radian(-1), 0.0F);
    EXPECT_EQ(Math().Radian(721), 0.0F);
    EXPECT_EQ(Math().Compass(100000), 0.0F);
    EXPECT_EQ(Math().Sector(361), 0);
    // The smallest int is written as a subtraction because 2147483648 does not fit an int literal.
    EXPECT_EQ(Math().Sector(-2147483647 - 1), 0);
    EXPECT_EQ(Math().Wrap(721), 0);
}

}  // namespace
