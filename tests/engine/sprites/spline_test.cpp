// Splines: the spline file and SplineAdd filling the table, damaged files refused with the table as it was,
// the placing of segments (offsets, mirror, flip, negated X), and a sprite running along segments to their
// end, over again, or left on, turning to its way of travel and leaving its box.
#include "sprites/spline.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine_thread.h"
#include "sprite_test_support.h"
#include "temp_dir.h"

namespace {

using pyl::SplineSegment;
using sprite_test::Rec;
using sprite_test::Steps;
using testing_support::TempDir;
using testing_support::WriteText;

std::vector<SplineSegment>& Table() {
    return pyl::EngineContext::Current().SplineSegments;
}

// Sprites that are on, the engine's path and log in a scratch folder, and an 800 x 600 display.
class Splines : public Steps {
public:
    Splines() : Steps(1) {
        pyl::EngineContext& context = pyl::EngineContext::Current();
        context.Settings.Path = dir.Path().string() + "/";
        context.Log.LogState = true;
        context.Device.ScreenWidth = 800;
        context.Device.ScreenHeight = 600;
    }
    std::vector<std::string> Log() const { return engine_test::UndatedLogLines(dir / "data.log"); }

    TempDir dir;
};

// Segments 3 to 5 of a path: each runs 100 pixels right from x = 100 * (segment - 2), at y = 10 * segment.
void AddStraightSegments() {
    pyl::SpriteEngine engine;
    for (std::int32_t s = 3; s <= 5; ++s) {
        const auto x = static_cast<float>(100 * (s - 2));
        const auto y = static_cast<float>(10 * s);
        engine.SplineAdd(s, x, y, x + 30, y, x + 100, y, x + 70, y);
    }
}

ENGINE_TEST(Spline, TheFileFillsTheTableWithTheFloorsOfItsValues) {
    Splines s;
    s.engine.SplineAdd(7, 1, 1, 1, 1, 1, 1, 1, 1);
    WriteText(s.dir / "path.txt", " 2 \r\n10.7, -3.2, 0,0 ,5,5,1,1\r\n1,2,3,4\n5,6,7,8.9\nthe rest is not read");
    ASSERT_TRUE(s.engine.SplineLoad("path.txt"));
    // The whole table is replaced: the added segment 7 is gone and segment 0 is zero.
    ASSERT_EQ(Table().size(), 3U);
    EXPECT_EQ(Table()[0], SplineSegment{});
    EXPECT_EQ(Table()[1], (SplineSegment{10, -4, 0, 0, 5, 5, 1, 1}));
    EXPECT_EQ(Table()[2], (SplineSegment{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_TRUE(s.Log().empty());

    // The count is a whole number however it is written.
    WriteText(s.dir / "path.txt", "1.0\n1,2,3,4,5,6,7,8\n");
    ASSERT_TRUE(s.engine.SplineLoad("path.txt"));
    EXPECT_EQ(Table().size(), 2U);
}

ENGINE_TEST(Spline, DamagedFilesAreRefusedWithTheTableUnchanged) {
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"empty", ""},
        {"a word for the count", "two\n1,2,3,4,5,6,7,8\n"},
        {"negative count", "-1\n1,2,3,4,5,6,7,8\n"},
        {"count with a fraction", "1.5\n1,2,3,4,5,6,7,8\n1,2,3,4,5,6,7,8\n"},
        {"count beyond 32 bits", "99999999999\n1,2,3,4,5,6,7,8\n"},
        {"more segments than the file holds", "2000000000\n1,2,3,4,5,6,7,8\n"},
        {"second segment one value short", "2\n1,2,3,4,5,6,7,8\n10,20,30,40,50,60,70\n"},
        {"a word among the values", "1\n1,2,3,four,5,6,7,8\n"},
        {"an empty field", "1\n1,2,,4,5,6,7,8,9\n"},
        {"a value too large for a float", "1\n1,2,3,4,5,6,7,1e999\n"},
        {"two values without a separator", "1\n1,2,3 4,5,6,7,8,9\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Splines s;
        s.engine.SplineAdd(2, 1.5F, 2, 3, 4, 5, 6, 7, 8);
        const std::vector<SplineSegment> before = Table();
        WriteText(s.dir / "bad.txt", c.text);
        EXPECT_FALSE(s.engine.SplineLoad("bad.txt"));
        EXPECT_EQ(Table(), before);
        EXPECT_EQ(s.Log(), (std::vector<std::string>{"Error: (SplineLoad)"}));
    }
    Splines missing;
    const std::vector<SplineSegment> before = Table();
    EXPECT_FALSE(missing.engine.SplineLoad("none.txt"));
    EXPECT_EQ(Table(), before);
    EXPECT_EQ(missing.Log(), (std::vector<std::string>{"Error: (SplineLoad)"}));
}

ENGINE_TEST(Spline, SplineAddSizesTheTableKeepingItsSegments) {
    Splines s;
    s.engine.SplineAdd(2, 9, 9, 9, 9, 9, 9, 9, 9);
    s.engine.SplineAdd(5, 10.7F, -3.2F, 1, 2, 3, 4, 5, 6);
    ASSERT_EQ(Table().size(), 6U);
    EXPECT_EQ(Table()[2], (SplineSegment{9, 9, 9, 9, 9, 9, 9, 9}));
    EXPECT_EQ(Table()[3], SplineSegment{});
    EXPECT_EQ(Table()[5], (SplineSegment{10, -4, 1, 2, 3, 4, 5, 6}));
    s.engine.SplineAdd(3, 1, 1, 1, 1, 1, 1, 1, 1);
    EXPECT_EQ(Table().size(), 6U);
    s.engine.SplineAdd(-1, 1, 1, 1, 1, 1, 1, 1, 1);
    EXPECT_EQ(Table().size(), 6U);
}

ENGINE_TEST(Spline, SegmentsArePlacedWithOffsetsMirrorFlipAndNegatedX) {
    struct Case {
        const char* what;
        float offsetX, offsetY;
        bool mirror, flip, xNegate;
        SplineSegment placed;  // the sprite's control points
    };
    // Segment 1: start (100, 50), first bend (110, 60), stop (200, 150), second bend (190, 140).
    const Case cases[] = {
        {"as stored", 0, 0, false, false, false, {100, 50, 110, 60, 200, 150, 190, 140}},
        {"offsets rounded down", 10.9F, -5.5F, false, false, false, {110, 44, 120, 54, 210, 144, 200, 134}},
        {"mirrored on 800", 0, 0, true, false, false, {699, 50, 689, 60, 599, 150, 609, 140}},
        {"mirrored with offset 10", 10, 0, true, false, false, {689, 50, 679, 60, 589, 150, 599, 140}},
        {"flipped on 600", 0, 20, false, true, false, {100, 529, 110, 519, 200, 429, 190, 439}},
        {"negated", 5, 0, false, false, true, {-95, 50, -105, 60, -195, 150, -185, 140}},
        {"negated and mirrored", 5, 0, true, false, true, {894, 50, 904, 60, 994, 150, 984, 140}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Splines s;
        s.engine.SplineAdd(1, 100, 50, 110, 60, 200, 150, 190, 140);
        s.engine.SplineAdd(2, 100, 50, 110, 60, 200, 150, 190, 140);
        const std::vector<SplineSegment> before = Table();
        s.engine.Spline(1, 1, 2, 0.5F, c.offsetX, c.offsetY, false, false, c.mirror, c.flip, false, 5, c.xNegate);
        const pyl::SpriteRecord& r = Rec(1);
        EXPECT_EQ((SplineSegment{r.SplineStartX, r.SplineStartY, r.SplineBend1X, r.SplineBend1Y, r.SplineStopX,
                                 r.SplineStopY, r.SplineBend2X, r.SplineBend2Y}),
                  c.placed);
        EXPECT_EQ(r.X, c.placed.StartX);
        EXPECT_EQ(r.Y, c.placed.StartY);
        EXPECT_EQ(r.EngineType, 41);
        // The next segment is placed the same way with the stored (signed) offsets.
        s.Frames(2, 1);
        EXPECT_EQ(Rec(1).SplineIndex, 2);
        EXPECT_EQ(Rec(1).SplineStartX, c.placed.StartX);
        EXPECT_EQ(Rec(1).SplineStartY, c.placed.StartY);
        EXPECT_EQ(Table(), before);
    }
}

ENGINE_TEST(Spline, TheSpriteFollowsTheCubicCurve) {
    Splines s;
    // Start (0, 0), first bend (30, 0), stop (100, 100), second bend (100, 70).
    s.engine.SplineAdd(1, 0, 0, 30, 0, 100, 100, 100, 70);
    s.engine.Spline(1, 1, 1, 0.001F, 0, 0, false, false, false, false, false);
    s.Frames(1, 500);
    EXPECT_FLOAT_EQ(Rec(1).X, 61.25F);
    EXPECT_FLOAT_EQ(Rec(1).Y, 38.75F);
    EXPECT_EQ(Rec(1).EngineType, 41);
}

ENGINE_TEST(Spline, ARunOfSegmentsEndsRepeatsOrStaysOn) {
    struct Case {
        const char* what;
        bool repeat, leaveOn;
        float x, y;  // after 12 frames of a quarter segment each
        bool enabled;
        std::int32_t engineType, index;
    };
    const Case cases[] = {
        {"ends switched off at the end of segment 5", false, false, 400, 50, false, 0, 5},
        {"repeats from the start of segment 3", true, false, 100, 30, true, 41, 3},
        {"stays on at the end of segment 5", false, true, 400, 50, true, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Splines s;
        AddStraightSegments();
        s.engine.Spline(1, 3, 5, 0.001F, 0, 0, c.repeat, c.leaveOn, false, false, false);
        EXPECT_EQ(Rec(1).X, 100);
        EXPECT_EQ(Rec(1).Y, 30);
        s.Frames(4, 250);
        // The end of segment 3 jumps onto the start of segment 4.
        EXPECT_EQ(Rec(1).SplineIndex, 4);
        EXPECT_EQ(Rec(1).X, 200);
        EXPECT_EQ(Rec(1).Y, 40);
        s.Frames(8, 250);
        EXPECT_EQ(Rec(1).X, c.x);
        EXPECT_EQ(Rec(1).Y, c.y);
        EXPECT_EQ(s.sprite.Enabled(1), c.enabled);
        EXPECT_EQ(Rec(1).EngineType, c.engineType);
        EXPECT_EQ(Rec(1).SplineIndex, c.index);
    }
}

ENGINE_TEST(Spline, TheSpriteTurnsOnlyAfterMovingMoreThanItsStep) {
    Splines s;
    s.engine.SplineAdd(1, 100, 0, 130, 0, 190, 0, 160, 0);  // straight right, 0.9 pixels a frame
    s.engine.Spline(1, 1, 1, 0.001F, 0, 0, false, false, false, false, true, 5.4F);
    Rec(1).Rotate = 7;
    // Right is 90 degrees. With the step rounded to 5 the sprite turns once it is 5.4 pixels from its last
    // turn: in frames 6 and 12, not before.
    std::vector<float> rotations;
    std::vector<float> lastTurnX;
    for (int frame = 1; frame <= 12; ++frame) {
        s.Frames(1, 10);
        rotations.push_back(Rec(1).Rotate);
        lastTurnX.push_back(Rec(1).LastRotateX);
    }
    EXPECT_EQ(rotations, (std::vector<float>{7, 7, 7, 7, 7, 90, 90, 90, 90, 90, 90, 90}));
    EXPECT_FLOAT_EQ(lastTurnX[4], 100);
    EXPECT_FLOAT_EQ(lastTurnX[5], 105.4F);
    EXPECT_FLOAT_EQ(lastTurnX[10], 105.4F);
    EXPECT_FLOAT_EQ(lastTurnX[11], 110.8F);
    EXPECT_EQ(Rec(1).RotateUpdateStep, 5);
}

ENGINE_TEST(Spline, LeavingTheBoxSwitchesTheSpriteOffOnlyWhenAsked) {
    for (const bool turnOff : {false, true}) {
        SCOPED_TRACE(turnOff);
        Splines s;
        s.engine.SplineAdd(1, 0, 0, 0, 0, 1000, 0, 1000, 0);
        s.engine.Spline(1, 1, 1, 0.001F, 0, 0, false, false, false, false, false, 5, false, turnOff, 0, 0, 500, 10);
        s.Frames(4, 100);
        EXPECT_TRUE(s.sprite.Enabled(1));
        s.Frames(2, 100);
        EXPECT_EQ(s.sprite.Enabled(1), !turnOff);
    }
}

}  // namespace
