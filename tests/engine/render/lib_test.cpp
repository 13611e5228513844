// The utility library: pan, percentages, file deletion inside the engine's folder, degree lookups,
// stepping variables, segment and rotated-box collisions, directions, random numbers, waits on the
// manual clock, the system cursor and the screen settings.
#include "pylengine/lib.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "engine_support.h"
#include "engine_thread.h"
#include "pylengine/pylarn_engine.h"
#include "pylplatform/system/clock.h"
#include "pylplatform/system/cursor.h"
#include "session/engine_context.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;
using testing_support::WriteText;

// Fetched anew on each call. Lib takes no context in these tests, so they set it up through this
// one: whatever a case needs (screen size, path, Delta) has to be written here before the Lib call
// that reads it.
pyl::EngineContext& Context() {
    return pyl::EngineContext::Current();
}

// The position is turned into a whole percentage of ScreenWidth and held to 0 to 100: 320 of 640
// gives 50, while -50 gives 0 and 5000 gives 100. Percent keeps its fraction and scales by the
// third argument, so 3 of 12 on a scale of 4 is 1; left out, the scale is 100.
ENGINE_TEST(Lib, PanIsAPercentageOfTheScreenWidth) {
    Context().Device.ScreenWidth = 640;
    const pyl::Lib lib;
    EXPECT_EQ(lib.GetPan(0), 0);
    EXPECT_EQ(lib.GetPan(-50), 0);
    EXPECT_EQ(lib.GetPan(320), 50);
    EXPECT_EQ(lib.GetPan(640), 100);
    EXPECT_EQ(lib.GetPan(5000), 100);
    EXPECT_EQ(lib.GetPan(16), 2);  // 2.5 rounds to even
    EXPECT_FLOAT_EQ(lib.Percent(25, 200), 12.5F);
    EXPECT_FLOAT_EQ(lib.Percent(3, 12, 4), 1.0F);
}

// A media folder with a few files, and the engine's path pointing at it.
struct LibMediaFolder {
    TempDir dir;
    // Each entry covers one rule of FileDelete: two files that match, one with another extension,
    // a folder whose name matches, and a matching file one level down.
    LibMediaFolder() {
        for (const char* name : {"a.png", "b.png", "keep.jpg"}) WriteText(dir / name, "data");
        fs::create_directory(dir / "folder.png");
        fs::create_directory(dir / "sub");
        WriteText(dir / "sub/inner.png", "data");
        // FileDelete takes no folder argument and works on this path, so the fixture must be built
        // before the call. The path ends with a slash, as the file names are meant to follow it
        // directly.
        Context().Settings.Path = dir.Path().string() + "/";
    }
    bool Has(const std::string& name) const { return fs::exists(dir / name); }
};

ENGINE_TEST(Lib, FileDeleteDeletesMatchingFilesOfTheEnginesFolderOnly) {
    LibMediaFolder media;
    const pyl::Lib lib;
    lib.FileDelete("*.gif");  // nothing matches: quiet
    lib.FileDelete();
    EXPECT_FALSE(media.Has("a.png"));
    EXPECT_FALSE(media.Has("b.png"));
    EXPECT_TRUE(media.Has("keep.jpg"));
    EXPECT_TRUE(media.Has("folder.png"));     // not an ordinary file
    EXPECT_TRUE(media.Has("sub/inner.png"));  // not directly inside the folder
}

ENGINE_TEST(Lib, FileDeleteRefusesPatternsThatLeaveTheFolder) {
    LibMediaFolder media;
    Context().Settings.Path = (media.dir / "sub") + "/";
    const pyl::Lib lib;
    // Empty and blank patterns are refused as well as those with a separator of either kind, an
    // absolute path or a bare parent folder. All go through one loop because a single deletion by
    // one of them is enough to fail the checks below.
    for (const char* pattern : {"", " ", "../*.png", "..\\*.png", "*/*.png", "/tmp/*.png", "..", "sub\\*"}) {
        lib.FileDelete(pattern);
    }
    EXPECT_TRUE(media.Has("sub/inner.png"));
    EXPECT_TRUE(media.Has("a.png"));
}

ENGINE_TEST(Lib, FileDeleteDoesNothingWhileThePathIsUnsetAndSaysSo) {
    LibMediaFolder media;
    const fs::path before = fs::current_path();
    fs::current_path(media.dir.Path());  // an unset path must not mean the current folder
    pyl::PylarnEngine engine;            // the log is on
    engine.Path("");                     // leaves the path unset, not the root folder
    const std::string path = engine.Path();
    pyl::Lib().FileDelete();
    // The log is opened by a relative name, so it has to be read before the working folder is
    // switched back.
    const std::vector<std::string> lines = engine_test::LogLines("data.log");
    fs::current_path(before);
    EXPECT_EQ(path, "");
    EXPECT_TRUE(media.Has("a.png"));
    EXPECT_THAT(lines, testing::ElementsAre(
                           engine_test::Dated("Lib.FileDelete: the engine's path is not set; nothing was deleted.")));
}

// Both sides of the limit are tried: one byte counts as missing, two bytes as present, and a file
// that is not there gives false as well.
ENGINE_TEST(Lib, FileExistsNeedsTwoBytes) {
    TempDir dir;
    WriteText(dir / "one", "1");
    WriteText(dir / "two", "12");
    const pyl::Lib lib;
    EXPECT_FALSE(lib.FileExists(dir / "one"));
    EXPECT_TRUE(lib.FileExists(dir / "two"));
    EXPECT_FALSE(lib.FileExists(dir / "none"));
}

ENGINE_TEST(Lib, DegreeToRadReadsTheTableByWholeDegree) {
    // The lookups below read this table, so it has to be built first. Its entries run against the
    // degree: 90 gives 4.712389, which is 270 degrees in radians, and 270 gives 1.5707964, which
    // is 90 degrees. The fraction of the argument is dropped, so 90.9 reads the entry of 90.
    engine_test::BuildMathTables();
    const pyl::Lib lib;
    EXPECT_EQ(lib.DegreeToRad(0), 0.0F);
    EXPECT_EQ(lib.DegreeToRad(360), 0.0F);
    EXPECT_EQ(lib.DegreeToRad(90), 4.712389F);
    EXPECT_EQ(lib.DegreeToRad(90.9F), 4.712389F);
    EXPECT_EQ(lib.DegreeToRad(270), 1.5707964F);
    EXPECT_EQ(lib.DegreeToRad(-0.5F), 0.0F);  // outside the table
    EXPECT_EQ(lib.DegreeToRad(721), 0.0F);
}

ENGINE_TEST(Lib, SteppingVariablesBetweenLimits) {
    // One start value and step, followed by the result expected from each of the three ways to
    // treat a limit. pongValue is the step after the call, since VarAddPong may change its sign.
    struct Case {
        float var, value;
        float limit, wrap, pong, pongValue;
    };
    // Limits 0 and 10.
    const Case cases[] = {
        {9, 3, 10, 0, 10, -3},  // above max
        {1, -3, 0, 10, 0, 3},   // below min
        {7, 3, 10, 10, 10, 3},  // exactly on the limit stays
        {4, 2, 6, 6, 6, 2},     // inside
    };
    const pyl::Lib lib;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.var << " + " << c.value);
        float limited = c.var;
        lib.VarAddLimit(limited, c.value, 0, 10);
        EXPECT_EQ(limited, c.limit);
        float wrapped = c.var;
        lib.VarAddWrap(wrapped, c.value, 0, 10);
        EXPECT_EQ(wrapped, c.wrap);
        float ponged = c.var;
        // VarAddPong writes to its step as well as to the variable, so it gets a copy and the
        // table stays constant.
        float value = c.value;
        lib.VarAddPong(ponged, value, 0, 10);
        EXPECT_EQ(ponged, c.pong);
        EXPECT_EQ(value, c.pongValue);
    }
    // With the last argument true the step is multiplied by Delta: 1.5 * 2 = 3.
    Context().Timing.Delta = 2.0F;
    float var = 0;
    lib.VarAddLimit(var, 1.5F, 0, 10, true);
    EXPECT_EQ(var, 3.0F);
}

TEST(Lib, LineIntersect) {
    struct Case {
        float x1, y1, x2, y2, x3, y3, x4, y4;
        bool meet;
        const char* what;
    };
    // Touching counts as meeting, but lines of the same direction do not meet even where they
    // cover each other: 0 to 10 and 5 to 15 on one line share a stretch and still give false. In
    // the last case the crossing would be at x = 11, one past the end of the first segment.
    const Case cases[] = {
        {0, 0, 10, 10, 0, 10, 10, 0, true, "crossing"},
        {0, 0, 10, 0, 10, 0, 10, 10, true, "shared end point"},
        {0, 0, 10, 0, 5, 0, 5, 10, true, "one ends on the other"},
        {0, 0, 10, 0, 0, 5, 10, 5, false, "parallel"},
        {0, 0, 10, 0, 5, 0, 15, 0, false, "overlapping on one line"},
        {0, 0, 10, 0, 11, -5, 11, 5, false, "would cross beyond the end"},
    };
    const pyl::Lib lib;
    for (const Case& c : cases) {
        EXPECT_EQ(lib.LineIntersect(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4), c.meet) << c.what;
    }
}

ENGINE_TEST(Lib, RotatedBoxToCircle) {
    // The rotated collision reads the math tables, so they come before the first call.
    engine_test::BuildMathTables();
    struct Case {
        float rotation, cx, cy, radius;
        bool hit;
        const char* what;
    };
    // The box at (0, 0) of 10 x 10.
    const Case cases[] = {
        {0, 5, 5, 1, true, "wholly inside"},
        {0, 11, 5, 2, true, "crosses the right edge"},
        {0, 20, 5, 2, false, "clear of the box"},
        {0, 12, 5, 2, false, "touches the right edge only"},
        {0, 12.5F, 5, 0.5F, false, "beside the unturned box"},
        {45, 12.5F, 5, 0.5F, true, "reached by the corner of the turned box"},
        {45.9F, 12.5F, 5, 0.5F, true, "whole degrees only"},
    };
    // The box turns about its centre (5, 5). Its half diagonal is about 7.07, so at 45 degrees a
    // corner reaches x = 12.07, past the circle's left edge at 12.5 - 0.5 = 12; unturned, the box
    // ends at 10. A circle that only touches, as with 12 - 2 = 10, is no hit.
    const pyl::Lib lib;
    for (const Case& c : cases) {
        EXPECT_EQ(lib.CollideRotatedBoxToCircle(0, 0, 10, 10, c.rotation, c.cx, c.cy, c.radius), c.hit) << c.what;
    }
}

ENGINE_TEST(Lib, RotatedBoxes) {
    engine_test::BuildMathTables();
    const pyl::Lib lib;
    // Each box is given as x, y, width, height and degrees. A box wholly inside another has no
    // crossing edges, so containment needs its own answer, and it is asked for in both orders.
    EXPECT_TRUE(lib.CollideRotatedBoxes(0, 0, 100, 100, 0, 40, 40, 10, 10, 30)) << "small box inside";
    EXPECT_TRUE(lib.CollideRotatedBoxes(40, 40, 10, 10, 30, 0, 0, 100, 100, 0)) << "large box around";
    EXPECT_TRUE(lib.CollideRotatedBoxes(0, 0, 10, 10, 0, 5, 5, 10, 10, 0)) << "crossing";
    EXPECT_FALSE(lib.CollideRotatedBoxes(0, 0, 10, 10, 0, 30, 0, 10, 10, 0)) << "apart";
    EXPECT_FALSE(lib.CollideRotatedBoxes(0, 0, 10, 10, 0, 11.5F, 0, 10, 10, 0)) << "apart, unturned";
    // The same corner at x = 12.07 passes the second box's left edge at 11.5, while the unturned
    // box of the line before ends at 10.
    EXPECT_TRUE(lib.CollideRotatedBoxes(0, 0, 10, 10, 45, 11.5F, 0, 10, 10, 0)) << "turned corner reaches";
    EXPECT_FALSE(lib.CollideRotatedBoxes(5, 5, 0, 0, 0, 5, 5, 0, 0, 0)) << "boxes without size";
    EXPECT_FALSE(lib.CollideRotatedBoxes(0, 0, 10, 10, 0, 5, 5, 0, 0, 0)) << "box without size inside";
}

ENGINE_TEST(Lib, DirectionsLeaveTheDirectionCellAlone) {
    engine_test::BuildMathTables();
    const pyl::Lib lib;
    // Angle 0 points up, which is negative y on the screen, and 90 points right; the second
    // argument is the length of the result. The result comes back by value, and the context's
    // Direction must still be zero afterwards.
    const pyl::PylXY right = lib.GetDirection(90, 2);
    EXPECT_NEAR(right.X, 2.0F, 1e-6);
    EXPECT_NEAR(right.Y, 0.0F, 1e-6);
    const pyl::PylXY up = lib.GetDirection(0, 2);
    EXPECT_NEAR(up.X, 0.0F, 1e-6);
    EXPECT_NEAR(up.Y, -2.0F, 1e-6);
    EXPECT_EQ(Context().Direction.Rx, 0.0F);
    EXPECT_EQ(Context().Direction.Ry, 0.0F);
    EXPECT_EQ(lib.GetAngle(0, 0, 0, 10), 179.0F);
    EXPECT_EQ(lib.GetDistance(0, 0, 3, 4), 5.0F);
    // Circles that just touch do collide: the distance 5 equals 2 + 3. The box checks below are
    // strict, so a circle ending at x = 10 or a box starting there misses the edge at 10.
    EXPECT_TRUE(lib.CollideCircles(0, 0, 2, 5, 0, 3));
    EXPECT_FALSE(lib.CollideCircleToBox(12, 5, 2, 0, 0, 10, 10));
    EXPECT_TRUE(lib.CollideCircleToBox(12, 5, 2.5F, 0, 0, 10, 10));
    EXPECT_FALSE(lib.CollideBoxes(0, 0, 10, 10, 10, 0, 10, 10));
    EXPECT_TRUE(lib.CollideBoxes(0, 0, 10, 10, 9, 9, 10, 10));
}

ENGINE_TEST(Lib, InitDeltaFillsTheFrameTimeHistory) {
    const pyl::Lib lib;
    const auto& history = Context().Timing.FrameTimeHistory;
    // Each slot gets the whole milliseconds of one frame, with the fraction gone: 1000 / 16 = 62.5
    // gives 62 and 1000 / 80 = 12.5 gives 12. Slots count from 1.
    for (const auto& [fps, period] : {std::pair{50, 20}, {30, 33}, {3, 333}, {16, 62}, {80, 12}}) {
        lib.InitDelta(fps);
        for (int slot = 1; slot <= pyl::kFrameHistorySlots; ++slot) ASSERT_EQ(history[slot], period) << fps;
    }
    // A rate of zero or below has no frame time and is ignored, so the history still holds the 12
    // from 80 frames per second.
    lib.InitDelta(0);
    lib.InitDelta(-5);
    EXPECT_EQ(history[1], 12);
    EXPECT_EQ(Context().Timing.Delta, 0.0F);  // Delta itself is not touched
}

ENGINE_TEST(Lib, RandomNumbersStayInTheirRanges) {
    Context().Device.ScreenWidth = 640;
    Context().Device.ScreenHeight = 480;
    const pyl::Lib lib;
    // A few draws would rarely reach the ends of a range; with 3000 rounds a bound that is off by
    // one is very likely to show.
    for (int i = 0; i < 3000; ++i) {
        const pyl::PylRGB rgb = lib.GetRandomRGB();
        for (const float channel : {rgb.Red, rgb.Green, rgb.Blue}) ASSERT_TRUE(channel >= 0 && channel <= 255);
        // At least one channel is 230 or more, so the colour is never dark.
        ASSERT_TRUE(rgb.Red >= 230 || rgb.Green >= 230 || rgb.Blue >= 230);
        const int sign = lib.GetRandomSign();
        ASSERT_TRUE(sign == 1 || sign == -1);
        const int byte = lib.GetRandom255();
        ASSERT_TRUE(byte >= 0 && byte <= 255);
        const int number = lib.GetNumber(-2, 2);
        ASSERT_TRUE(number >= -2 && number <= 2);
        const float x = lib.GetRandomScreenWidth();
        // The result is a float but holds a whole pixel column, at most ScreenWidth - 1.
        ASSERT_TRUE(x >= 0 && x <= 639 && x == static_cast<int>(x));
        const int y = lib.GetRandomScreenHeight();
        ASSERT_TRUE(y >= 0 && y <= 479);
        ASSERT_TRUE(lib.Chance(100));
        ASSERT_FALSE(lib.Chance(-1));
    }
}

ENGINE_TEST(Lib, RandomizeSeedRepeatsASequence) {
    const pyl::Lib lib;
    const auto draw = [&lib] {
        std::string numbers;
        for (int i = 0; i < 20; ++i) numbers += std::to_string(lib.GetNumber(0, 1000)) + " ";
        return numbers;
    };
    // Seeding again with the same number restarts the sequence from its beginning, whatever was
    // drawn in between. Twenty draws from 1001 values make a chance match between seeds 77 and 78
    // negligible.
    lib.RandomizeSeed(77);
    const std::string first = draw();
    lib.RandomizeSeed(77);
    EXPECT_EQ(draw(), first);
    lib.RandomizeSeed(78);
    EXPECT_NE(draw(), first);
}

ENGINE_TEST(Lib, WaitsRunOnTheClock) {
    // Creating the clock is enough for Lib to wait on it, so the delays move its time forward
    // without real waiting. From three below the maximum, 10 ms take three steps to the maximum,
    // one to the minimum and six more, ending at minimum + 6.
    plat::ManualClock clock(std::numeric_limits<std::int32_t>::max() - 3);
    const pyl::Lib lib;
    lib.Delay(10);  // across the wrap of the clock
    EXPECT_EQ(clock.Now(), std::numeric_limits<std::int32_t>::min() + 6);
    // Zero and negative waits return without moving the clock.
    lib.Delay(0);
    lib.Delay(-4);
    EXPECT_EQ(clock.Now(), std::numeric_limits<std::int32_t>::min() + 6);
    lib.GotoSleep(1000);
    EXPECT_EQ(clock.Now(), std::numeric_limits<std::int32_t>::min() + 1006);
}

ENGINE_TEST(Lib, SecondsSinceMidnight) {
    plat::ManualClock clock;
    clock.SetLocalTime({2006, 3, 15, 1, 2, 3, 500});
    // 1:02:03.5 is 3600 + 120 + 3.5 seconds. The second time, 10.5, goes down to 10, which tells
    // rounding to even from rounding halves up.
    EXPECT_EQ(pyl::Lib().VBTimer(), 3724);  // 3723.5 rounds to even
    clock.SetLocalTime({2006, 3, 15, 0, 0, 10, 500});
    EXPECT_EQ(pyl::Lib().VBTimer(), 10);
}

ENGINE_TEST(Lib, SystemCursorAndScreenSettings) {
    const pyl::Lib lib;
    lib.MouseHide();
    // Hiding twice needs only one MouseShow to undo, so the calls are not counted.
    lib.MouseHide();
    EXPECT_FALSE(plat::SystemCursorVisible());
    lib.MouseShow();
    EXPECT_TRUE(plat::SystemCursorVisible());
    Context().Device.ScreenWidth = 1024;
    Context().Device.ScreenHeight = 768;
    Context().Device.ColorBitDepth = 32;
    EXPECT_EQ(lib.GetScreenWidth(), 1024);
    EXPECT_EQ(lib.GetScreenHeight(), 768);
    EXPECT_EQ(lib.GetScreenDepth(), 32);
    EXPECT_EQ(lib.GetWindowsDir(), "/");
    // The arguments run alpha, red, green, blue from the highest byte down: FF, 00, 80, 01. With
    // alpha 255 the top bit is set and the signed result is negative, hence the cast.
    EXPECT_EQ(lib.GetARGBColor(255, 0, 128, 1), static_cast<std::int32_t>(0xFF008001U));
}

}  // namespace
