// Latches, FrameMove and the billboards: where a latched sprite sits and when it lets go, the rotation
// of FrameMove round its box, and the come-in, wait and leave of both billboards.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "engine_thread.h"
#include "sprite_test_support.h"

namespace {

using sprite_test::Rec;
using sprite_test::Steps;

// The fraction .7 tells cutting from rounding: 10.7 becomes 10 before the offset 5 is added,
// giving 15, where rounding would give 16 and an uncut position 15.7.
ENGINE_TEST(SpriteStep, ALatchSitsOnTheWholePixelOfItsSpriteAndLetsGoTheFrameAfterItGoesOff) {
    Steps steps(2);
    steps.sprite.SetXY(2, 10.7F, 20.2F);
    Rec(2).MoveDirection = 3;
    steps.engine.Latch(1, 2, 5, 5);
    steps.Frames(1, 10);
    EXPECT_FLOAT_EQ(Rec(1).X, 15);
    EXPECT_FLOAT_EQ(Rec(1).Y, 25);
    EXPECT_EQ(Rec(1).MoveDirection, 3);
    // One frame with sprite 2 off is enough: sprite 1 goes off too and its EngineType falls back
    // to 0.
    steps.sprite.Enabled(2, false);
    steps.Frames(1, 10);
    EXPECT_FALSE(steps.sprite.Enabled(1));
    EXPECT_EQ(Rec(1).EngineType, 0);
}

ENGINE_TEST(SpriteStep, LatchMoveAndLatchRotateFollowTheirSpriteByTheirRules) {
    using Start = std::function<void(Steps&)>;
    // One latch with the place, rotation and on/off state of sprite 1 after the given frames.
    // Sprite 2 is placed and turned before start runs.
    struct Case {
        const char* what;
        float rotate;  // of sprite 2, at (100, 100)
        Start start;
        std::int32_t frames;  // of 10 ms
        float expectedX, expectedY, expectedRotate;
        bool enabled;
    };
    // At Rotate 90 an offset (x, y) acts as (-y, x), so (10, 0) lands at (100, 110) and (0, 10) at
    // (90, 100); at 180 both signs change. The Length of 25 is a time: the third frame reaches 30
    // ms and ends the latch after only 3 pixels of drift, at 108.
    const Case cases[] = {
        {"LatchMove drifts 100 pixels right in a second", 0, [](Steps& s) { s.engine.LatchMove(1, 0.1F, 0, 2, 5, 5); },
         100, 205, 105, 0, true},
        {"LatchMove whose Length runs out is switched off", 0,
         [](Steps& s) { s.engine.LatchMove(1, 0.1F, 0, 2, 5, 5, 25); }, 3, 108, 105, 0, false},
        {"LatchRotate unturned sits right of and below its sprite", 0,
         [](Steps& s) { s.engine.LatchRotate(1, 2, 10, 4); }, 1, 110, 104, 0, true},
        {"LatchRotate at Rotate 90 sits below its sprite and takes its rotation", 90,
         [](Steps& s) { s.engine.LatchRotate(1, 2, 10, 0); }, 1, 100, 110, 90, true},
        {"LatchRotate at Rotate 90 turns the Y offset to the left", 90,
         [](Steps& s) { s.engine.LatchRotate(1, 2, 0, 10, false); }, 1, 90, 100, 0, true},
        {"LatchRotate at Rotate 180 sits left of and above its sprite", 180,
         [](Steps& s) { s.engine.LatchRotate(1, 2, 10, 4); }, 1, 90, 96, 180, true},
        {"LatchRotate follows a sprite that is off", 0,
         [](Steps& s) {
             // The latch is set while sprite 2 is still on. Unlike Latch, it then keeps its place
             // and stays on when its sprite goes off.
             s.engine.LatchRotate(1, 2, 10, 0);
             s.sprite.Enabled(2, false);
         },
         1, 110, 100, 0, true},
    };
    for (const Case& c : cases) {
        Steps steps(2);
        steps.sprite.SetXY(2, 100, 100);
        Rec(2).Rotate = c.rotate;
        c.start(steps);
        steps.Frames(c.frames, 10);
        // Summed steps and turned offsets are floats that may miss the whole number slightly,
        // hence the tolerance.
        EXPECT_NEAR(Rec(1).X, c.expectedX, 1e-3) << c.what;
        EXPECT_NEAR(Rec(1).Y, c.expectedY, 1e-3) << c.what;
        EXPECT_FLOAT_EQ(Rec(1).Rotate, c.expectedRotate) << c.what;
        EXPECT_EQ(steps.sprite.Enabled(1), c.enabled) << c.what;
    }
}

// Rotate 180 faces down from the top side, 270 left from the right side, 0 up from the bottom and
// 90 right from the left side.
ENGINE_TEST(SpriteStep, FrameMoveTurnsClockwiseRoundItsBoxFacingInward) {
    Steps steps(1);
    steps.engine.FrameMove(1, 1, 1, 0, 0, 100, 50, pyl::FrameMoveStartDirection::TopLeftGoingRight, 0, true);
    std::vector<float> rotations{Rec(1).Rotate};
    std::vector<std::int32_t> directions{};
    // Five side changes take the sprite past a full round. The limit of 400 frames only ends the
    // loop if the sides stop changing.
    for (int frame = 0; frame < 400 && rotations.size() < 6; ++frame) {
        // The side is read before the step, since a turn shows only as a difference across one
        // frame.
        const std::int32_t edge = Rec(1).FrameMoveEdge;
        steps.Frames(1, 10);
        if (Rec(1).FrameMoveEdge != edge) {
            rotations.push_back(Rec(1).Rotate);
            directions.push_back(Rec(1).MoveDirection);
        }
    }
    EXPECT_EQ(rotations, (std::vector<float>{180, 270, 0, 90, 180, 270}));
    EXPECT_EQ(directions, (std::vector<std::int32_t>{2, 4, 6, 0, 2}));  // the side just finished
    EXPECT_EQ(Rec(1).EngineType, 9);
}

// At 3 pixels per ms the X values are 30, 60, 90 and then 100 instead of 120. The 20 pixels of
// overshoot are dropped, not carried into the next side.
ENGINE_TEST(SpriteStep, FrameMoveStopsExactlyOnEachCorner) {
    Steps steps(1);
    steps.engine.FrameMove(1, 3, 2, 0, 0, 100, 50);
    steps.Frames(4, 10);  // 120 passes 100: held on the corner
    EXPECT_FLOAT_EQ(Rec(1).X, 100);
    EXPECT_FLOAT_EQ(Rec(1).Y, 0);
    EXPECT_EQ(Rec(1).FrameMoveEdge, 4);
    steps.Frames(1, 10);  // the next side begins the frame after
    EXPECT_FLOAT_EQ(Rec(1).Y, 20);
}

ENGINE_TEST(SpriteStep, BillboardsComeInWaitAndLeaveOnEitherAxis) {
    struct Axis {
        const char* what;
        std::function<void(Steps&, float delay)> start;
        // A member pointer lets the same loop check X for one billboard and Y for the other.
        float pyl::SpriteRecord::*coordinate;
    };
    const Axis axes[] = {
        {"BillboardX",
         [](Steps& s, float delay) {
             s.sprite.SetXY(1, 600, 50);
             s.engine.BillboardX(1, -0.5F, 0, 0.0005F, 0, 400, delay, 0, 1000);
         },
         &pyl::SpriteRecord::X},
        {"BillboardY",
         [](Steps& s, float delay) {
             s.sprite.SetXY(1, 50, 600);
             s.engine.BillboardY(1, 0, -0.5F, 0, 0.0005F, 400, delay, 0, 1000);
         },
         &pyl::SpriteRecord::Y},
    };
    for (const Axis& axis : axes) {
        Steps steps(1);
        axis.start(steps, 2000);
        // Frames count from 1, so 0 means not yet for both arrival and offFrame.
        std::int32_t arrival = 0;
        std::int32_t waitingFrames = 0;
        std::int32_t offFrame = 0;
        for (std::int32_t frame = 1; frame <= 600 && offFrame == 0; ++frame) {
            const float before = Rec(1).*axis.coordinate;
            steps.Frames(1, 10);
            if (steps.engine.IsBillboardWaiting(1)) {
                ++waitingFrames;
                // Frame 56 would compute about 398.4, so the exact 400 shows that the sprite is
                // set onto its stop.
                EXPECT_FLOAT_EQ(Rec(1).*axis.coordinate, 400) << axis.what;
                if (arrival == 0) arrival = frame;
            } else if (arrival == 0) {
                EXPECT_LT(Rec(1).*axis.coordinate, before) << axis.what << " comes in";
            }
            if (!steps.sprite.Enabled(1)) offFrame = frame;
        }
        EXPECT_EQ(arrival, 56) << axis.what;         // 600 - 0.5t + 0.00025t^2 passes 400 at t = 553
        EXPECT_EQ(waitingFrames, 200) << axis.what;  // 2000 ms
        EXPECT_GT(offFrame, arrival + 200) << axis.what << " leaves past the low bound";
        // The incoming curve would turn back at 350, at t = 1000, so a coordinate below 0 shows
        // that leaving does not just resume it.
        EXPECT_LT(Rec(1).*axis.coordinate, 0) << axis.what;

        Steps forever(1);
        // A delay of -1 waits without end; 1000 frames are 10 seconds, five times the delay used
        // above.
        axis.start(forever, -1);
        forever.Frames(1000, 10);
        EXPECT_FLOAT_EQ(Rec(1).*axis.coordinate, 400) << axis.what;
        EXPECT_TRUE(forever.engine.IsBillboardWaiting(1)) << axis.what;
        // EngineType is 0 during the wait although the sprite is on, so IsBillboardWaiting is what
        // tells a waiting billboard from an idle sprite.
        EXPECT_EQ(Rec(1).EngineType, 0) << axis.what;
        EXPECT_TRUE(forever.sprite.Enabled(1)) << axis.what;
    }
}

}  // namespace
