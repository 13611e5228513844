// The sprite step and the straight movers and bouncers: the Delay countdown, the codes without movement,
// one row per behaviour code (its starter, a number of frames, where the sprite ends and in which state),
// the landing of JumpAndMove into Move with the after-jump box, the shot starters, FrameMove's start
// corners, the behaviour queries and the Delay setter.
#include "pylengine/sprite_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine_support.h"
#include "engine_thread.h"
#include "pylengine/sprite.h"
#include "sprite_test_support.h"

namespace {

using sprite_test::Rec;

using sprite_test::Steps;

// What is left of a delay is rounded to a whole number after each frame before it is stored. The
// table holds both outcomes: a delay that gets stuck because the frames are too short to bring it
// down, and one that runs out.
ENGINE_TEST(SpriteStep, ADelayCountsDownInWholeMillisecondsAndSwitchesOnWithItsSavedBehaviour) {
    struct Case {
        std::int32_t delay;
        float delta;
        std::vector<std::int32_t> delays;  // after each frame; 0 once switched on
        std::int32_t switchOnFrame;        // 0: not within the frames
    };
    const Case cases[] = {
        {5, 0.4F, {5, 5, 5}, 0},                      // 4.6 rounds back to 5
        {5, 0.5F, {4, 4, 4}, 0},                      // 4.5 and 3.5 both round to the even 4
        {100, 16.7F, {83, 66, 49, 32, 15, 0, 0}, 6},  // -2 is below 1: on in the sixth frame
    };
    for (const Case& c : cases) {
        Steps steps(1);
        steps.sprite.SetXY(1, 10.0F, 10.0F);
        // The box is wide and the speed low, about 1.7 pixels in the longest frame, so no case can
        // push the sprite out of its box and switch it off for a second reason.
        steps.engine.Move(1, 0.1F, 0.0F, 0.0F, 0.0F, 1000.0F, 1000.0F);
        // The delay has to follow the Move call, because the setter saves the behaviour it finds
        // on the sprite. The record still shows code 1 while the sprite is hidden.
        steps.engine.Delay(1, c.delay);
        ASSERT_FALSE(steps.sprite.Enabled(1));
        ASSERT_EQ(Rec(1).EngineType, 1);
        for (std::size_t frame = 1; frame <= c.delays.size(); ++frame) {
            const float xBefore = Rec(1).X;
            // Read before the frame runs. In the third case frame 6 turns the sprite on without
            // moving it, so a comparison with the state after the frame would fail there.
            const bool wasOn = steps.sprite.Enabled(1);
            steps.Frames(1, c.delta);
            EXPECT_EQ(steps.engine.Delay(1), c.delays[frame - 1]) << c.delay << " @ " << c.delta << " frame " << frame;
            // A switchOnFrame of 0 has to be tested first, since any frame number is at least 0
            // and the sprite would be expected on from the start.
            const bool on = c.switchOnFrame != 0 && static_cast<std::int32_t>(frame) >= c.switchOnFrame;
            EXPECT_EQ(steps.sprite.Enabled(1), on) << c.delay << " frame " << frame;
            // Movement starts only in the frame after the switch-on.
            EXPECT_EQ(Rec(1).X != xBefore, wasOn) << c.delay << " frame " << frame;
        }
    }
}

ENGINE_TEST(SpriteStep, AnOffSpriteWithoutDelayAndTheCodesWithoutMovementStayPut) {
    Steps steps(1);
    steps.sprite.SetXY(1, 50.0F, 50.0F);
    pyl::SpriteRecord& r = Rec(1);
    // The record is filled by hand instead of by a starter: with a speed, a wide box and a running
    // Length in place, a code that did move or count would show up at once.
    r.XDir = 1.0F;
    r.YDir = 1.0F;
    r.XMax = r.YMax = 1000.0F;
    r.Length = 5.0F;
    // One sprite runs through all the codes without being reset, which works because each pass
    // must leave position, Length and code as they were.
    for (const std::int32_t code : {0, 15, 16, 35, -1, 46}) {
        r.EngineType = code;
        steps.Frames(3, 10.0F);
        EXPECT_EQ(r.X, 50.0F) << code;
        EXPECT_EQ(r.Y, 50.0F) << code;
        EXPECT_EQ(r.EngineType, code) << code;
        EXPECT_EQ(r.Length, 5.0F) << code;
        EXPECT_TRUE(steps.sprite.Enabled(1)) << code;
    }
    // Off without a delay: nothing counts, nothing moves, even with a behaviour.
    r.EngineType = 1;
    // Without a delay the sprite has nothing that could switch it on again, and code 1 must
    // neither move it nor bring it back.
    steps.sprite.Enabled(1, false);
    steps.Frames(3, 10.0F);
    EXPECT_EQ(r.X, 50.0F);
    EXPECT_FALSE(steps.sprite.Enabled(1));
    EXPECT_EQ(r.Delay, 0);
}

ENGINE_TEST(SpriteStep, EachStraightMoverAndBouncerEndsItsFramesWhereItsRulesPutIt) {
    using Start = std::function<void(pyl::SpriteEngine&)>;
    // One row is one sprite's whole run. Several rows share a starter and differ in the frame
    // count, so that the last frame before an event and the event itself are both pinned, as with
    // JumpAndMove at 7, 8 and 9 frames.
    struct Case {
        const char* what;
        // Where the sprite stands before its starter runs. BounceY and BounceX replace one
        // coordinate: the row that starts at Y 0 with a YMin of 100 ends at 103, so it fell from
        // 100.
        float x, y;
        // The starter call with its arguments. Length counts milliseconds, not pixels: Shoot at
        // 0.5 pixels per ms with Length 25 runs three frames of 10 ms and has gone 15 pixels, from
        // 10 to 25, when it ends.
        Start start;
        // Milliseconds per frame. The accelerating rows use 8 ms with a pull of 0.015625, which
        // adds exactly 0.125 to the speed per frame, so their sums carry no rounding error.
        float delta;
        std::int32_t frames;
        // The speed grows before the step is taken. Thrust from 0.125 moves at 0.25 and then
        // 0.375, which is 2 + 3 = 5 pixels in two frames; stepping first would give 1 + 2 = 3.
        float expectedX, expectedY;
        // The code left in the record at the end: 0 once the behaviour is over, and 1 for a jump
        // that has landed and goes on as a Move.
        std::int32_t engineType;
        // Tells two endings apart that both leave code 0: a Move whose Length runs out stays
        // visible where it stopped, while a Shoot, Pong or Wrap that expires is switched off.
        bool enabled;
    };
    // The jump rows trace like this: the Y steps are -3, -2, -1, 0, 1, 2, 3 and 4 pixels. After
    // seven frames they add up to 0, so Y is 200 again but the sprite still counts as in the air.
    // The eighth step would reach 204, and the sprite is put down on 200. The ninth frame uses the
    // after-jump speed, 0.25 x 8 = 2 pixels, and takes X from 8 to 10.
    const Case cases[] = {
        {"Move inside its box", 10, 10, [](pyl::SpriteEngine& e) { e.Move(1, 0.5F, 0.25F, 0, 0, 100, 100); }, 10, 4, 30,
         20, 1, true},
        {"Move exactly onto XMax: inside", 90, 10, [](pyl::SpriteEngine& e) { e.Move(1, 1, 0, 0, 0, 100, 100); }, 10, 1,
         100, 10, 1, true},
        {"Move a hair beyond XMax: off", 100, 10, [](pyl::SpriteEngine& e) { e.Move(1, 1, 0, 0, 0, 100, 100); }, 0.001F,
         1, 100.001F, 10, 0, false},
        {"Move a hair above YMin: off", 10, 0, [](pyl::SpriteEngine& e) { e.Move(1, 0, -1, 0, 0, 100, 100); }, 0.001F,
         1, 10, -0.001F, 0, false},
        {"Move whose Length runs out stops", 10, 10, [](pyl::SpriteEngine& e) { e.Move(1, 1, 0, 0, 0, 100, 100, 25); },
         10, 4, 40, 10, 0, true},
        {"Move with Length 1.5 at Delta 0.5 goes on", 10, 10,
         [](pyl::SpriteEngine& e) { e.Move(1, 1, 0, 0, 0, 100, 100, 1.5F); }, 0.5F, 1, 10.5F, 10, 1, true},
        {"Shoot whose Length runs out is switched off", 10, 10,
         [](pyl::SpriteEngine& e) { e.Shoot(1, 90, 0.5F, 0, 0, 100, 100, 25); }, 10, 3, 25, 10, 0, false},
        {"Pong turns back at XMax without clamping", 95, 10,
         [](pyl::SpriteEngine& e) { e.Pong(1, 1, 0, 0, 0, 100, 100); }, 10, 2, 85, 10, 2, true},
        {"Pong whose Length runs out is switched off", 50, 50,
         [](pyl::SpriteEngine& e) { e.Pong(1, 1, 0, 0, 0, 100, 100, 15); }, 10, 2, 70, 50, 0, false},
        {"MoveToXY short of the target", 0, 0, [](pyl::SpriteEngine& e) { e.MoveToXY(1, 100, 0, 0.2F); }, 16.7F, 29,
         96.86F, 0, 10, true},
        {"MoveToXY arrives on the target without overshoot", 0, 0,
         [](pyl::SpriteEngine& e) { e.MoveToXY(1, 100, 0, 0.2F); }, 16.7F, 30, 100, 0, 0, true},
        {"MoveToXY stays on the target", 0, 0, [](pyl::SpriteEngine& e) { e.MoveToXY(1, 100, 0, 0.2F); }, 16.7F, 40,
         100, 0, 0, true},
        {"MoveToXY to its own place ends at once", 33.5F, 7.25F,
         [](pyl::SpriteEngine& e) { e.MoveToXY(1, 33.5F, 7.25F, 0.2F); }, 10, 1, 33.5F, 7.25F, 0, true},
        {"Thrust accelerates", 0, 50,
         [](pyl::SpriteEngine& e) { e.Thrust(1, 0.125F, 0, 0.015625F, 0, 0, 0, 100, 100); }, 8, 2, 5, 50, 14, true},
        {"Thrust leaving its box is switched off", 0, 50,
         [](pyl::SpriteEngine& e) { e.Thrust(1, 0.125F, 0, 0.015625F, 0, 0, 0, 2, 100); }, 8, 2, 5, 50, 0, false},
        {"YBounce pulled down bounces at YMax", 10, 90,
         [](pyl::SpriteEngine& e) { e.YBounce(1, 0, 0.5F, 0, 0.015625F, 0, 0, 100, 100); }, 8, 2, 10, 100, 18, true},
        {"YBounce leaving its X bounds is switched off", 100, 50,
         [](pyl::SpriteEngine& e) { e.YBounce(1, 0.125F, 0, 0, 0.015625F, 0, 0, 100, 100); }, 8, 1, 101, 51, 0, false},
        {"XBounce pulled right bounces at XMax", 90, 10,
         [](pyl::SpriteEngine& e) { e.XBounce(1, 0.5F, 0, 0.015625F, 0, 0, 0, 100, 100); }, 8, 2, 100, 10, 19, true},
        {"Wrap below XMin reappears at XMax", 2, 50, [](pyl::SpriteEngine& e) { e.Wrap(1, -0.5F, 0, 0, 0, 100, 100); },
         10, 1, 100, 50, 25, true},
        {"Wrap whose Length runs out is switched off", 50, 50,
         [](pyl::SpriteEngine& e) { e.Wrap(1, 1, 0, 0, 0, 100, 100, 15); }, 10, 2, 70, 50, 0, false},
        {"BounceY falls from rest on YMin", 10, 0,
         [](pyl::SpriteEngine& e) { e.BounceY(1, 0.015625F, 100, 500, true); }, 8, 3, 10, 103, 26, true},
        {"BounceY without a pull rests until its Length runs out", 10, 0,
         [](pyl::SpriteEngine& e) { e.BounceY(1, 0, 100, 500, true, 20); }, 8, 3, 10, 100, 0, false},
        {"BounceY sent back from YMax comes to rest on YMin and falls again", 10, 0,
         [](pyl::SpriteEngine& e) { e.BounceY(1, 0.015625F, 0, 10, true); }, 8, 10, 10, 1, 26, true},
        {"BounceX resting on XMax bounces back from XMin and rests again", 10, 10,
         [](pyl::SpriteEngine& e) { e.BounceX(1, 0.015625F, 0, 10, false); }, 8, 10, 9, 10, 34, true},
        {"BounceX with a negative pull behaves as the positive", 0, 10,
         [](pyl::SpriteEngine& e) { e.BounceX(1, -0.015625F, 100, 500, true); }, 8, 3, 103, 10, 34, true},
        {"RoboMove before its count is reached", 10, 10,
         [](pyl::SpriteEngine& e) { e.RoboMove(1, 0.01F, 5, 10, 0, 0, 0, 100, 100); }, 100, 4, 10, 10, 27, true},
        {"RoboMove jumps when the count's whole part passes the target", 10, 10,
         [](pyl::SpriteEngine& e) { e.RoboMove(1, 0.01F, 5, 10, 0, 0, 0, 100, 100); }, 100, 5, 20, 10, 27, true},
        {"RoboMove jumping out of its box is switched off", 95, 10,
         [](pyl::SpriteEngine& e) { e.RoboMove(1, 0.01F, 5, 10, 0, 0, 0, 100, 100); }, 100, 5, 105, 10, 0, false},
        {"MoveYRepeat with Wrap keeps its X", 50, 95,
         [](pyl::SpriteEngine& e) { e.MoveYRepeat(1, 0, 1, 0, 0, 100, 100, true); }, 10, 1, 50, 0, 28, true},
        {"MoveXRepeat with Wrap keeps its Y", 95, 50,
         [](pyl::SpriteEngine& e) { e.MoveXRepeat(1, 1, 0, 0, 0, 100, 100, true); }, 10, 1, 0, 50, 29, true},
        {"Throttle holds its speed at the maximum", 0, 50,
         [](pyl::SpriteEngine& e) { e.Throttle(1, 0.5F, 0.015625F, 0.5F, 0.75F, 0, 0, 0, 0, 0, 0, 100, 100); }, 8, 3,
         18, 50, 38, true},
        {"Throttle turns its speeds round at their minimum", 0, 50,
         [](pyl::SpriteEngine&
                e) { e.Throttle(1, 0.5F, -0.015625F, 0.25F, 0.75F, 0.5F, -0.015625F, 0.25F, 0.75F, 0, 0, 100, 100); },
         8, 5, 13, 63, 38, true},
        {"Throttle leaving its box is switched off", 0, 50,
         [](pyl::SpriteEngine& e) { e.Throttle(1, 0.5F, 0, 0, 1, 0, 0, 0, 0, 0, 0, 3, 100); }, 8, 1, 4, 50, 0, false},
        {"Throttle with Wrap wraps", 0, 50,
         [](pyl::SpriteEngine& e) { e.Throttle(1, 0.5F, 0, 0, 1, 0, 0, 0, 0, 0, 0, 3, 100, 0, true); }, 8, 1, 0, 50, 38,
         true},
        {"JumpAndMove in the air", 0, 200,
         [](pyl::SpriteEngine& e) { e.JumpAndMove(1, 0.125F, -0.5F, 0.015625F, 200, 0.25F, 0, 0, 150, 10, 300); }, 8, 7,
         7, 200, 36, true},
        {"JumpAndMove lands exactly on YLandon as a Move sprite", 0, 200,
         [](pyl::SpriteEngine& e) { e.JumpAndMove(1, 0.125F, -0.5F, 0.015625F, 200, 0.25F, 0, 0, 150, 10, 300); }, 8, 8,
         8, 200, 1, true},
        {"JumpAndMove moves on inside the after-jump box", 0, 200,
         [](pyl::SpriteEngine& e) { e.JumpAndMove(1, 0.125F, -0.5F, 0.015625F, 200, 0.25F, 0, 0, 150, 10, 300); }, 8, 9,
         10, 200, 1, true},
        {"JumpAndMove leaving the after-jump XMax is switched off", 0, 200,
         [](pyl::SpriteEngine& e) { e.JumpAndMove(1, 0.125F, -0.5F, 0.015625F, 200, 0.25F, 0, 0, 150, 9, 300); }, 8, 9,
         10, 200, 0, false},
    };
    for (const Case& c : cases) {
        // A new set of one sprite for each row, so that no speed, Length or switched-off state
        // carries over from the row before.
        Steps steps(1);
        steps.sprite.SetXY(1, c.x, c.y);
        c.start(steps.engine);
        steps.Frames(c.frames, c.delta);
        const pyl::SpriteRecord& r = Rec(1);
        // The tolerance covers float error that builds up over the frames, as in 29 steps of 16.7
        // x 0.2 = 3.34 pixels that should come to 96.86.
        EXPECT_NEAR(r.X, c.expectedX, 1e-3) << c.what;
        EXPECT_NEAR(r.Y, c.expectedY, 1e-3) << c.what;
        EXPECT_EQ(r.EngineType, c.engineType) << c.what;
        EXPECT_EQ(steps.sprite.Enabled(1), c.enabled) << c.what;
    }
}

// Starts with a MoveToXY that needs different distances on its axes, 60 and 10 pixels, then checks
// when MoveDirection is worked out afresh and when it is left alone.
ENGINE_TEST(SpriteStep, MovesNeverPassTheirTargetAndKeepTheirDirectionRules) {
    Steps steps(1);
    // MoveToXY toward a point up and to the left: each coordinate held once reached.
    steps.sprite.SetXY(1, 100.0F, 100.0F);
    steps.engine.MoveToXY(1, 40.0F, 90.0F, 0.3F);
    // The limit of 100 frames keeps a move that does not end from hanging the test. The path is
    // about 61 pixels at 5 pixels a frame, so an arrival takes far fewer.
    for (int frame = 0; frame < 100 && Rec(1).EngineType == 10; ++frame) {
        steps.Frames(1, 16.7F);
        // The sprite comes from above both target values, so a coordinate below its target would
        // be an overshoot.
        EXPECT_GE(Rec(1).X, 40.0F);
        EXPECT_GE(Rec(1).Y, 90.0F);
    }
    EXPECT_EQ(Rec(1).EngineType, 0);
    // Compared exactly, because on arrival the coordinates must be the target itself and not the
    // sum of the steps.
    EXPECT_EQ(Rec(1).X, 40.0F);
    EXPECT_EQ(Rec(1).Y, 90.0F);

    // Pong follows its velocity; Move keeps the direction its starter gave.
    steps.sprite.SetXY(1, 95.0F, 50.0F);
    steps.engine.Pong(1, 1.0F, 0.0F, 0.0F, 0.0F, 100.0F, 100.0F);
    steps.Frames(1, 10.0F);
    // Directions count in eighths clockwise from 0 for up, so 6 is left. The speed was to the
    // right, and one frame from 95 reaches the bound at 100 and turns it round.
    EXPECT_EQ(Rec(1).MoveDirection, 6);
    steps.engine.Move(1, 0.6F, -0.6F, 0.0F, 0.0F, 100.0F, 100.0F);
    EXPECT_EQ(Rec(1).MoveDirection, 1);
    // Turning XDir by hand makes the sprite head up and left, which would be direction 7. Move
    // must still report the 1 that its starter stored.
    Rec(1).XDir = -1.0F;
    steps.Frames(1, 1.0F);
    EXPECT_EQ(Rec(1).MoveDirection, 1);
}

ENGINE_TEST(SpriteStep, JumpAndMoveLandsIntoMoveWithTheAfterJumpBoundsByName) {
    Steps steps(1);
    steps.sprite.SetXY(1, 0.0F, 200.0F);
    // The last six arguments all differ in value, so two of them swapped on the way into the
    // record would be noticed.
    steps.engine.JumpAndMove(1, 0.125F, -0.5F, 0.015625F, 200.0F, 0.25F, -0.75F, 1.0F, 2.0F, 30.0F, 400.0F);
    // Eight frames end exactly on the landing. A ninth would already move the sprite at its new
    // speed and spoil the check of Y.
    steps.Frames(8, 8.0F);
    const pyl::SpriteRecord& r = Rec(1);
    ASSERT_EQ(r.EngineType, 1);
    EXPECT_EQ(r.Y, 200.0F);
    EXPECT_EQ(r.XDir, 0.25F);
    EXPECT_EQ(r.YDir, -0.75F);
    EXPECT_EQ(r.XMin, 1.0F);
    EXPECT_EQ(r.YMin, 2.0F);
    EXPECT_EQ(r.XMax, 30.0F);
    EXPECT_EQ(r.YMax, 400.0F);
    // A Length of 0 sets no time limit, so the landed sprite goes on until it leaves its new box.
    EXPECT_EQ(r.Length, 0.0F);
    EXPECT_EQ(r.MoveDirection, 0);  // (0.25, -0.75) rounds to (0, -1): up
}

// The new X is drawn at random, so the wrap is repeated 50 times and checked for its range rather
// than for a value.
ENGINE_TEST(SpriteStep, RepeatersDrawAWholeCoordinateWithinTheBoundsWhenTheyWrapWithoutKeepingTheirLine) {
    Steps steps(1);
    for (int i = 0; i < 50; ++i) {
        // Placed half a pixel inside YMax again in each round, so that a single step of 1 pixel
        // takes it to 100.5 and makes it wrap.
        steps.sprite.SetXY(1, 50.0F, 99.5F);
        steps.engine.MoveYRepeat(1, 0.0F, 1.0F, 10.4F, 0.0F, 20.6F, 100.0F);
        steps.Frames(1, 1.0F);
        const float x = Rec(1).X;
        EXPECT_EQ(Rec(1).Y, 0.0F);
        EXPECT_EQ(x, std::floor(x));
        EXPECT_GE(x, 10.0F);
        // The bounds 10.4 and 20.6 are not whole, and the draw may land on the whole numbers just
        // outside them, 10 and 21.
        EXPECT_LE(x, 21.0F);
    }
}

// Angles run clockwise from 0 for up, and Y grows downwards. At speed 0.3 an angle of 90 therefore
// gives (0.3, 0) and an angle of 0 gives (0, -0.3).
ENGINE_TEST(SpriteEngine, ShotsTakeTheirAngleFromTheCompassAndNormaliseAsTheirStarterSays) {
    Steps steps(2);
    struct Case {
        float angle;
        // The angle handed back keeps its fraction although the direction is taken from a whole
        // degree: 359.6 is returned as it is, but the shot flies straight up.
        float result;
        float xDir, yDir;
        std::int32_t direction;
    };
    const Case cases[] = {
        {0.0F, 0.0F, 0.0F, -0.3F, 0},     {90.0F, 90.0F, 0.3F, 0.0F, 2},
        {359.6F, 359.6F, 0.0F, -0.3F, 0},  // round gives 360: degree 0
        {-90.0F, 270.0F, -0.3F, 0.0F, 6},  // one correction up
        {450.0F, 90.0F, 0.3F, 0.0F, 2},    // one correction down
        {360.0F, 360.0F, 0.0F, -0.3F, 0},  // 360 stays 360 for Shoot
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(steps.engine.Shoot(1, c.angle, 0.3F, 0, 0, 100, 100, 50), c.result) << c.angle;
        const pyl::SpriteRecord& r = Rec(1);
        EXPECT_NEAR(r.XDir, c.xDir, 1e-6) << c.angle;
        EXPECT_NEAR(r.YDir, c.yDir, 1e-6) << c.angle;
        EXPECT_EQ(r.MoveDirection, c.direction) << c.angle;
        EXPECT_EQ(r.EngineType, 1);
        // A shot is a Move with this flag set, and the flag makes the end of its Length switch the
        // sprite off.
        EXPECT_EQ(r.TurnOffOnExpiry, 1);
        EXPECT_EQ(r.Length, 50.0F);
    }
    // The spread runs from -diff to 2 x diff.
    for (int i = 0; i < 100; ++i) {
        // For an angle of 100 and a spread of 2 the results lie between 100 - 2 = 98 and 100 + 4 =
        // 104, in whole degrees.
        const float a = steps.engine.Shoot(1, 100.0F, 0.3F, 0, 0, 100, 100, 0, 2.0F);
        EXPECT_GE(a, 98.0F);
        EXPECT_LE(a, 104.0F);
        EXPECT_EQ(a, std::floor(a));
    }

    // ShootSprite aims from centre to centre; straight up is bearing 360, which becomes 0.
    steps.sprite.SetXY(1, 50.0F, 50.0F);
    // The target stands 40 pixels above the shooter with the same X.
    steps.sprite.SetXY(2, 50.0F, 10.0F);
    EXPECT_EQ(steps.engine.ShootSprite(1, 2, 0.3F, 0, 0, 100, 100), 0.0F);
    EXPECT_NEAR(Rec(1).XDir, 0.0F, 1e-6);
    EXPECT_NEAR(Rec(1).YDir, -0.3F, 1e-6);
    EXPECT_EQ(Rec(1).MoveDirection, 0);
    steps.sprite.SetXY(2, 90.0F, 50.0F);
    EXPECT_EQ(steps.engine.ShootSprite(1, 2, 0.3F, 0, 0, 100, 100), 90.0F);
    EXPECT_NEAR(Rec(1).XDir, 0.3F, 1e-6);
    EXPECT_EQ(Rec(1).MoveDirection, 2);
    // The set holds two sprites, so number 7 has no position to aim at and the call returns 0.
    EXPECT_EQ(steps.engine.ShootSprite(1, 7, 0.3F, 0, 0, 100, 100), 0.0F) << "no such target";
}

ENGINE_TEST(SpriteEngine, FrameMoveStartsOnTheCornerOfItsStartDirection) {
    using D = pyl::FrameMoveStartDirection;
    // The corners come from the box 10, 20, 90, 80 passed below. Each corner occurs twice, once
    // for each way of leaving it, and the edge number tells the two apart.
    struct Case {
        D start;
        float x, y, rotate;
        std::int32_t edge;
    };
    const Case cases[] = {
        {D::BottomRightGoingUp, 90, 80, 270, 0}, {D::BottomLeftGoingUp, 10, 80, 90, 1},
        {D::BottomLeftGoingRight, 10, 80, 0, 2}, {D::TopLeftGoingRight, 10, 20, 180, 3},
        {D::TopRightGoingDown, 90, 20, 270, 4},  {D::TopLeftGoingDown, 10, 20, 90, 5},
        {D::BottomRightGoingLeft, 90, 80, 0, 6}, {D::TopRightGoingLeft, 90, 20, 180, 7},
        {static_cast<D>(12), 10, 20, 45, 3},
    };
    Steps steps(1);
    for (const Case& c : cases) {
        // Set again before each row, so that a turn left by the previous row cannot pass for this
        // one's. The row with the unnamed value 12 relies on it: it starts at the top left but
        // keeps the 45 degrees.
        steps.sprite.Rotate(1, 45.0F);
        steps.engine.FrameMove(1, 0.5F, 0.25F, 10, 20, 90, 80, c.start, 100, true);
        const pyl::SpriteRecord& r = Rec(1);
        EXPECT_EQ(r.X, c.x) << static_cast<int>(c.start);
        EXPECT_EQ(r.Y, c.y) << static_cast<int>(c.start);
        EXPECT_EQ(r.Rotate, c.rotate) << static_cast<int>(c.start);
        EXPECT_EQ(r.FrameMoveEdge, c.edge) << static_cast<int>(c.start);
        EXPECT_EQ(r.EngineType, 9);
        EXPECT_TRUE(r.BehaviourFlag1);
    }
    for (int i = 0; i < 20; ++i) {
        // The corner is random, so the check is just that the edge is one of the eight that the
        // named directions produce.
        steps.engine.FrameMove(1, 0.5F, 0.25F, 10, 20, 90, 80, D::RandomCorner);
        EXPECT_GE(Rec(1).FrameMoveEdge, 0);
        EXPECT_LE(Rec(1).FrameMoveEdge, 7);
    }
}

ENGINE_TEST(SpriteEngine, TheDelaySetterAndTheQueriesReadTheRecord) {
    Steps steps(3);
    pyl::SpriteEngine& engine = steps.engine;
    engine.Move(2, 0.5F, -1.5F, 0, 0, 100, 100);
    EXPECT_TRUE(engine.IsMoving(2));
    EXPECT_EQ(engine.GetEngineType(2), 1);
    EXPECT_EQ(engine.GetMoveDirection(2).X, 0.5F);
    EXPECT_EQ(engine.GetMoveDirection(2).Y, -1.5F);
    EXPECT_FALSE(engine.IsMoving(1));
    // The flags are written straight into the record, because the queries report what is stored
    // there and need no effect to be running.
    Rec(1).ScaleEffect.On = Rec(1).RotateEffect.On = Rec(1).AlphaEffect.On = Rec(1).BillboardWaiting = true;
    EXPECT_TRUE(engine.IsScaling(1) && engine.IsRotating(1) && engine.IsAlphaFading(1) && engine.IsBillboardWaiting(1));

    // A delay above 0 hides the sprite and saves its behaviour; 0 or less cancels it and leaves Enabled.
    engine.Delay(2, 500);
    EXPECT_FALSE(steps.sprite.Enabled(2));
    EXPECT_EQ(Rec(2).SavedEngineType, 1);
    EXPECT_EQ(engine.Delay(2), 500);
    // Sprites 1 and 3 are switched off so that sprite 2 alone, hidden but waiting, can make the
    // two range queries below true.
    steps.sprite.Enabled(1, false);
    steps.sprite.Enabled(3, false);
    EXPECT_TRUE(engine.IsAnyOfTheseDelaying(1, 3));
    EXPECT_TRUE(engine.IsAnyOfTheseOnOrDelaying(1, 3));
    // A range whose first number is above its last contains no sprite, so the answer is false
    // although sprite 2 is waiting.
    EXPECT_FALSE(engine.IsAnyOfTheseDelaying(3, 1));
    engine.Delay(2, -5);
    EXPECT_EQ(engine.Delay(2), 0);
    EXPECT_EQ(Rec(2).SavedEngineType, 0);
    // Cancelling a delay does not show the sprite: the saved behaviour is dropped and nothing is
    // left to switch it on.
    EXPECT_FALSE(steps.sprite.Enabled(2));
    // The range reaches past both ends of the store. Numbers without a sprite count as not
    // waiting.
    EXPECT_FALSE(engine.IsAnyOfTheseDelaying(-10, 10));
    EXPECT_FALSE(engine.IsAnyOfTheseOnOrDelaying(1, 3));

    engine.SetMiscAddXY(0.05F, -0.5F);
    // The drift is one value shared through the store, and the explosion pass adds it to the
    // movement of its pieces.
    EXPECT_EQ(sprite_test::Store().ParticleDrift.X, 0.05F);
    EXPECT_EQ(sprite_test::Store().ParticleDrift.Y, -0.5F);

    // Sprites outside the store: writes ignored, reads 0.
    engine.Move(9, 1, 1, 0, 0, 1, 1);
    engine.Delay(0, 10);
    EXPECT_EQ(engine.GetEngineType(9), 0);
    EXPECT_EQ(engine.Delay(0), 0);
    EXPECT_EQ(engine.Shoot(-1, 45.0F, 1.0F, 0, 0, 1, 1), 0.0F);
}

}  // namespace
