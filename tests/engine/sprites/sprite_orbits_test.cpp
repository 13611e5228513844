// Orbits and waves: one row per case (sprite 1 moves, sprite 2 is the orbited sprite), where the sprite
// stands after some frames and in which state; the clockwise turn of OrbitStill, and the random re-entry
// line of the repeating waves.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>

#include "engine_thread.h"
#include "sprite_test_support.h"

namespace {

using sprite_test::Rec;
using sprite_test::Steps;

// One full turn a second: 2 pi radians per 1000 ms, so 100 frames of 10 ms make a circle.
constexpr float kTurnPerSecond = 0.0062831853F;

// Angles are bearings in degrees, 0 straight up and 90 to the right, while turning speeds are
// radians per millisecond. A speed of 0.001 therefore turns 0.01 radians in a 10 ms frame, and
// radius 50 from bearing 90 about (100, 100) starts at (150, 100).
ENGINE_TEST(SpriteStep, OrbitsAndWavesStandWhereTheirCirclesPutThem) {
    using Start = std::function<void(Steps&)>;
    struct Case {
        const char* what;
        float x, y;  // sprite 1; sprite 2 stands at (200, 100)
        // Starts the behaviour on sprite 1 before the first frame runs. Being a function, it lets
        // a row choose its own method and arguments, and also switch sprite 2 off where the row is
        // about that.
        Start start;
        // The orbits show their starting bearing in the first frame and turn from the second, so
        // OrbitStill after 3 frames has turned 0.02 radians: x = 100 + 50 cos 0.02 = 149.99. YCos
        // and XSin already travel in frame one.
        std::int32_t frames;  // of 10 ms
        // A sprite switched off for leaving its box keeps the position that took it out:
        // OrbitMoveXY goes from 95 to 105, past 100, and stays there. With Wrap the same step puts
        // it at 0, without carrying the 5 pixels over.
        float expectedX, expectedY;
        // The number the started behaviour leaves in the record. Rows that end switched off expect
        // 0, so stopping must clear the behaviour as well as the enabled state.
        std::int32_t engineType;
        bool enabled;
    };
    // Neighbouring rows often differ in one argument, so a failure points at that argument. The
    // longest row, YCosRepeat, falls 2 pixels a frame: it stands on 100 after 50 frames, wraps to
    // 0 in frame 51 and again in frame 102, and the 11 frames left bring it to 22.
    const Case cases[] = {
        {"OrbitStill from bearing 90 starts right of its centre", 0, 0,
         [](Steps& s) { s.engine.OrbitStill(1, 50, 0.001F, true, 0, 90, 100, 100); }, 1, 150, 100, 21, true},
        {"OrbitStill about its own place starts straight above it", 30, 40,
         [](Steps& s) { s.engine.OrbitStill(1, 50, 0.001F); }, 1, 30, -10, 21, true},
        {"OrbitStill takes its own X for a zero Xpos only", 30, 40,
         [](Steps& s) { s.engine.OrbitStill(1, 50, 0, true, 0, 90, 0, 200); }, 1, 80, 200, 21, true},
        {"OrbitStill whose Length runs out is switched off", 0, 0,
         [](Steps& s) { s.engine.OrbitStill(1, 50, 0.001F, true, 25, 90, 100, 100); }, 3, 149.99F, 101, 0, false},
        {"OrbitStillX with OrbitRight starts on its base and swings left", 100, 100,
         [](Steps& s) { s.engine.OrbitStillX(1, 50, 0.001F); }, 2, 99.5F, 100, 6, true},
        {"OrbitStillY down from bearing 0 starts above its base", 100, 100,
         [](Steps& s) { s.engine.OrbitStillY(1, 50, 0.001F); }, 1, 100, 50, 20, true},
        {"Orbit style 0 circles the orbited sprite's position plus offsets", 0, 0,
         [](Steps& s) { s.engine.Orbit(1, 2, 50, 0, 0, 10, 0, true, 0, 0, 0, false, 90); }, 1, 250, 110, 4, true},
        {"Orbit style 1 stays level with the orbited sprite", 0, 0,
         [](Steps& s) { s.engine.Orbit(1, 2, 50, 0, 0, 10, 1, true, 0, 0, 0, false, 180); }, 1, 200, 110, 4, true},
        {"Orbit style 1.5 is stored as 2, the vertical swing", 0, 0,
         [](Steps& s) { s.engine.Orbit(1, 2, 50, 0, 5, 0, 1.5F, true, 0, 0, 0, false, 90); }, 1, 205, 100, 4, true},
        {"Orbit with radius growth widens every period", 0, 0,
         [](Steps& s) { s.engine.Orbit(1, 2, 50, 0, 0, 0, 0, true, 0, 5, 100, false, 90); }, 11, 255, 100, 4, true},
        {"Orbit switched off with its orbited sprite", 0, 0,
         [](Steps& s) {
             // The twelfth argument ties sprite 1 to the state of sprite 2. Sprite 1 is switched
             // off before it is ever placed on the circle, hence the expected (0, 0).
             s.engine.Orbit(1, 2, 50, 0, 0, 0, 0, true, 0, 0, 0, true, 90);
             s.sprite.Enabled(2, false);
         },
         1, 0, 0, 0, false},
        {"Orbit told to ignore its orbited sprite's state circles on", 0, 0,
         [](Steps& s) {
             // Only the twelfth argument differs from the row before, and the circle still uses
             // the position of sprite 2 although that sprite is off.
             s.engine.Orbit(1, 2, 50, 0, 0, 0, 0, true, 0, 0, 0, false, 90);
             s.sprite.Enabled(2, false);
         },
         1, 250, 100, 4, true},
        {"Orbit with Length 500 ends after 500 ms", 0, 0,
         [](Steps& s) { s.engine.Orbit(1, 2, 50, 0, 0, 0, 0, true, 500, 0, 0, false, 90); }, 50, 250, 100, 0, false},
        {"OrbitMove's centre drifts", 100, 100, [](Steps& s) { s.engine.OrbitMove(1, 0, 0, 1, 0, 0, 0, 1000, 1000); },
         3, 120, 100, 22, true},
        {"OrbitMove leaving its box is switched off", 100, 100,
         [](Steps& s) { s.engine.OrbitMove(1, 0, 0, 1, 0, 0, 0, 105, 1000); }, 2, 110, 100, 0, false},
        {"OrbitMove grows its radius while its centre drifts, past a full turn", 300, 300,
         [](Steps& s) { s.engine.OrbitMove(1, 20, kTurnPerSecond, 0.05F, 0, 0, 0, 1000, 1000, true, 0.01F); }, 101,
         349.628F, 270.002F, 22, true},
        {"OrbitMoveXY swirls half a circle, mirrored without OrbitRight", 500, 500,
         [](Steps& s) { s.engine.OrbitMoveXY(1, 0.1F, kTurnPerSecond, 0, 0, 0, 0, 1000, 1000, false); }, 50, 468.194F,
         498.606F, 42, true},
        {"OrbitMoveXY turns its swirl round every 250 ms", 500, 500,
         [](Steps& s) {
             // At this rate 250 ms is a quarter turn. Turning one way for 1000 ms would bring the
             // sprite back to about its start; reversing each quarter makes the four arcs add up,
             // to the right and upwards.
             s.engine.OrbitMoveXY(1, 0.1F, kTurnPerSecond, 0, 0, 0, 0, 1000, 1000, true, 0, false, 250, 250);
         },
         100, 558.679F, 431.757F, 42, true},
        {"OrbitMoveXY drifts and wraps", 95, 50,
         [](Steps& s) { s.engine.OrbitMoveXY(1, 0, 0, 1, 0, 0, 0, 100, 100, true, 0, true); }, 1, 0, 50, 42, true},
        {"OrbitMoveXY without Wrap is switched off leaving its box", 95, 50,
         [](Steps& s) { s.engine.OrbitMoveXY(1, 0, 0, 1, 0, 0, 0, 100, 100); }, 1, 105, 50, 0, false},
        {"YCos starting right swings about its X while moving down", 100, 0,
         [](Steps& s) { s.engine.YCos(1, 1, 50, 0, 0, 0, 1000, 1000, true, 0, 90); }, 2, 150, 20, 7, true},
        {"YCos starting left", 100, 0, [](Steps& s) { s.engine.YCos(1, 1, 50, 0, 0, 0, 1000, 1000, false, 0, 90); }, 2,
         50, 20, 7, true},
        {"YCos leaving YMax by a tenth is switched off", 100, 99.9F,
         [](Steps& s) { s.engine.YCos(1, 0.02F, 0, 0, 0, 0, 1000, 100); }, 1, 100, 100.1F, 0, false},
        {"YCosYThrust's speed change takes effect next frame", 100, 0,
         [](Steps& s) { s.engine.YCosYThrust(1, 0, 0.01F, 0, 0, 0, 0, 1000, 1000); }, 3, 100, 3, 33, true},
        {"XSin with StartDown starts above its line", 0, 100,
         [](Steps& s) { s.engine.XSin(1, 1, 50, 0, 0, 0, 1000, 1000, true); }, 1, 10, 50, 12, true},
        {"XSin without StartDown starts below its line", 0, 100,
         [](Steps& s) { s.engine.XSin(1, 1, 50, 0, 0, 0, 1000, 1000, false); }, 1, 10, 150, 12, true},
        {"XSinRepeat with StartDown", 0, 100,
         [](Steps& s) { s.engine.XSinRepeat(1, 1, 50, 0, 0, 0, 1000, 1000, true); }, 1, 10, 50.0038F, 31, true},
        {"XSinRepeat without StartDown", 0, 100,
         [](Steps& s) { s.engine.XSinRepeat(1, 1, 50, 0, 0, 0, 1000, 1000, false); }, 1, 10, 149.9962F, 31, true},
        {"XSinRepeat with Wrap keeps its line at the wrap", 95, 100,
         [](Steps& s) { s.engine.XSinRepeat(1, 1, 0, 0, 0, 0, 100, 1000, true, true); }, 1, 0, 100, 31, true},
        {"YCosRepeat swings past a full turn while it wraps twice", 500, 0,
         [](Steps& s) { s.engine.YCosRepeat(1, 0.2F, 30, kTurnPerSecond, 0, 0, 1000, 100, true, true); }, 113, 520.264F,
         22, 30, true},
        {"YCosRepeat with Wrap keeps its column at the wrap", 50, 95,
         [](Steps& s) { s.engine.YCosRepeat(1, 1, 0, 0, 0, 0, 1000, 100, true, true); }, 1, 50, 0, 30, true},
    };
    for (const Case& c : cases) {
        Steps steps(2);
        // Both sprites are placed before the behaviour starts, because rows that give no centre
        // use the place of sprite 1: from (30, 40) with radius 50 it appears at (30, -10).
        steps.sprite.SetXY(1, c.x, c.y);
        steps.sprite.SetXY(2, 200, 100);
        c.start(steps);
        steps.Frames(c.frames, 10);
        const pyl::SpriteRecord& r = Rec(1);
        // The tolerance absorbs rounding in the expected numbers, such as 101 for 100 + 50 sin
        // 0.02, which is about 100.9999.
        EXPECT_NEAR(r.X, c.expectedX, 2e-2) << c.what;
        EXPECT_NEAR(r.Y, c.expectedY, 2e-2) << c.what;
        EXPECT_EQ(r.EngineType, c.engineType) << c.what;
        EXPECT_EQ(steps.sprite.Enabled(1), c.enabled) << c.what;
    }
}

ENGINE_TEST(SpriteStep, OrbitStillTurnsClockwiseOnTheScreenAndFacesItsCentre) {
    Steps steps(1);
    steps.engine.OrbitStill(1, 50, 0.001F, true, 0, 90, 100, 100);
    steps.Frames(1, 10);
    EXPECT_FLOAT_EQ(Rec(1).X, 150);
    EXPECT_FLOAT_EQ(Rec(1).Y, 100);
    // The direction is taken from the middle of the 8 x 8 sprite, 4 pixels right of and below its
    // position. Those 4 pixels make it 7, up-left, instead of plain left.
    EXPECT_EQ(Rec(1).MoveDirection, 7);  // reference point (154, 104): the centre lies up-left
    steps.Frames(1, 10);
    // One step of 0.01 radians lowers the sprite by 50 sin 0.01, just under 0.5 pixels, so 100.4
    // leaves a little room while still catching a turn the other way.
    EXPECT_GT(Rec(1).Y, 100.4F);  // from the right-hand side it moves down
    EXPECT_LT(Rec(1).X, 150);
    // With the step already made this is 157 steps, or 1.57 radians, close to half of pi. A frame
    // moves the sprite about half a pixel, well inside the tolerance of 1.
    steps.Frames(156, 10);  // about a quarter turn more: below the centre
    EXPECT_NEAR(Rec(1).X, 100, 1);
    EXPECT_NEAR(Rec(1).Y, 150, 1);
}

ENGINE_TEST(SpriteStep, RepeatingWavesWithoutWrapReenterOnAWholeLineInsideTheirBounds) {
    // The line of re-entry is random, so one run could land inside the bounds by chance.
    for (int run = 0; run < 20; ++run) {
        Steps steps(1);
        // X 95 is one 10 pixel step short of leaving at 100, and Y 100 lies outside the allowed 20
        // to 80, so a sprite that merely kept its old line would fail below.
        steps.sprite.SetXY(1, 95, 100);
        // The wave height is 0, so Y shows the chosen line itself with no swing added.
        steps.engine.XSinRepeat(1, 1, 0, 0, 0, 20, 100, 80);
        steps.Frames(1, 10);
        const pyl::SpriteRecord& r = Rec(1);
        EXPECT_EQ(r.X, 0);
        EXPECT_EQ(r.Y, std::floor(r.Y));
        EXPECT_GE(r.Y, 20);
        EXPECT_LE(r.Y, 80);
        // The new line must also be stored as the base of the wave, not just written to Y.
        EXPECT_EQ(r.BaseY, r.Y);
    }
}

}  // namespace
