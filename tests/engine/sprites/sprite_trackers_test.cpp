// Trackers and chasers: the whole-pixel direction operations, then one row per case of each behaviour
// (sprite 1 steers, sprite 2 is its target): where the sprite ends, its direction index and its state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>

#include "engine_thread.h"
#include "sprite_test_support.h"
#include "sprites/sprite_behaviours.h"

namespace {

using sprite_test::Rec;
using sprite_test::Steps;

ENGINE_TEST(SpriteDirection, ReferencePointsAreWholePixelsAndAnyOffsetPointIsADiagonal) {
    struct Case {
        const char* what;
        float x, y;
        std::int32_t width, height;
        float pointX, pointY;
        // The index runs clockwise: 0 is straight up, 2 right, 4 down and 6 left, odd numbers are
        // the diagonals between them, and 8 means that both points fall on the same pixel.
        std::int32_t expected;
    };
    // Fractions are dropped from the given point before comparing, so 26.9 still lies in column 26
    // while 25.9 lies in column 25 and counts as left. There is no tolerance around the axes: one
    // column aside at 100 rows' distance is already a diagonal.
    const Case cases[] = {
        // X 10.7 with width 31: 10 + 15.5 rounds to the even 26.
        {"point in the reference column, same row", 10.7F, 0, 31, 0, 26.9F, 0, 8},
        {"point in the reference column, below", 10.7F, 0, 31, 0, 26.9F, 5, 4},
        {"point one column right, far above", 10.7F, 0, 31, 0, 27, -100, 1},
        {"point one column left", 10.7F, 0, 31, 0, 25.9F, 0, 6},
        {"left and below", 10, 10, 0, 0, 9.5F, 11, 5},
        {"left and above", 10, 10, 0, 0, 9, 9.9F, 7},
        // 2.4e9 pixels apart: the difference is past 32 bits and must keep its sign.
        {"far right of a far-left sprite", -1.2e9F, 0, 0, 0, 1.2e9F, 0, 2},
        {"far above a far-low sprite", 0, 1.2e9F, 0, 0, 0, -1.2e9F, 0},
    };
    Steps steps(1);
    for (const Case& c : cases) {
        pyl::SpriteRecord& r = Rec(1);
        r.X = c.x;
        r.Y = c.y;
        r.Width = c.width;
        r.Height = c.height;
        EXPECT_EQ(pyl::GetDirectionToXY(r, c.pointX, c.pointY), c.expected) << c.what;
    }
    Steps pair(2);
    const pyl::SpriteStore& store = pyl::SpriteContext::Current().Sprites;
    // Both sprites are 8 x 8, so their centres are 14 and 15 across: one column to the right and
    // 100 rows up gives 1, not 0.
    pair.sprite.SetXY(1, 10, 200);
    pair.sprite.SetXY(2, 11, 100);
    EXPECT_EQ(pyl::GetDirectionToSprite(store, Rec(1), 2), 1);
    pair.sprite.SetXY(2, 10.4F, 200.9F);  // the same reference point
    EXPECT_EQ(pyl::GetDirectionToSprite(store, Rec(1), 2), 8);
    // The gap of 2.4e9 on each axis is above the 32-bit maximum of 2147483647; a wrapped
    // difference would flip the sign and point down-left.
    pair.sprite.SetXY(1, -1.2e9F, 1.2e9F);
    pair.sprite.SetXY(2, 1.2e9F, -1.2e9F);
    EXPECT_EQ(pyl::GetDirectionToSprite(store, Rec(1), 2), 1);
}

ENGINE_TEST(SpriteStep, TrackersAndChasersSteerTowardTheirTargetByTheirRules) {
    using Start = std::function<void(Steps&)>;
    struct Case {
        const char* what;
        float x, y;              // sprite 1
        // The two sprites have equal sizes, so the offset between their centres is the offset
        // between these positions.
        float targetX, targetY;  // sprite 2
        Start start;
        float delta;
        std::int32_t frames;
        float expectedX, expectedY;
        // 0 once the engine has ended, whether the sprite was switched off or merely stopped; the
        // enabled column tells the two apart.
        std::int32_t engineType;
        bool enabled;
        std::int32_t moveDirection;  // -1: not checked
    };
    // Called after the engine has been started, so it is the step that meets a disabled target and
    // not the start call.
    const auto targetOff = [](Steps& s) { s.sprite.Enabled(2, false); };
    // Plain movement is speed x delta x frames, so 0.5 over 4 frames of 10 gives 20. A Length of
    // 25 ends in the third frame, at 30, and that frame's move still counts: 15. TrackI raises its
    // speed before moving: 0.01, 0.02 and 0.03 over frames of 10 add up to 0.6. Leaving a box is
    // judged after the move, so the final position may lie outside it, as with 100.1 against 100.
    const Case cases[] = {
        {"Track right and below moves diagonally", 0, 0, 100, 50, [](Steps& s) { s.engine.Track(1, 2, 0.5F, 0.25F); },
         10, 4, 20, 10, 3, true, 3},
        {"Track on the same row moves along X only", 0, 0, 100, 0, [](Steps& s) { s.engine.Track(1, 2, 0.5F, 0.25F); },
         10, 4, 20, 0, 3, true, 2},
        {"Track a hair above the row moves up-right", 0, 0.001F, 100, 0,
         [](Steps& s) { s.engine.Track(1, 2, 0.5F, 0.25F); }, 10, 1, 5, -2.499F, 3, true, 1},
        {"Track with negative speeds flees", 50, 50, 100, 50, [](Steps& s) { s.engine.Track(1, 2, -0.5F, 0.25F); }, 10,
         2, 40, 50, 3, true, 2},
        {"Track on the target's centre stays and keeps its direction", 30, 30, 30, 30,
         [](Steps& s) {
             // The direction is planted after the start call, so the 5 that is expected later can
             // only survive if the step leaves it alone when there is no offset to the target.
             s.engine.Track(1, 2, 0.5F, 0.5F);
             Rec(1).MoveDirection = 5;
         },
         10, 3, 30, 30, 3, true, 5},
        {"Track whose Length runs out is switched off", 0, 0, 100, 0,
         [](Steps& s) { s.engine.Track(1, 2, 0.5F, 0.5F, 25); }, 10, 3, 15, 0, 0, false, -1},
        {"TrackI accelerates from rest and faces its target", 0, 0, 100, -40,
         [](Steps& s) { s.engine.TrackI(1, 2, 0.001F, 0.5F, 0.001F, 0.5F); }, 10, 3, 0.6F, -0.6F, 11, true, 1},
        {"TrackI holds its speed at the maximum", 0, 0, 100, 0,
         [](Steps& s) { s.engine.TrackI(1, 2, 0.01F, 0.05F, 0, 0); }, 10, 3, 1.5F, 0, 11, true, 2},
        {"TrackIWrap wraps past XMax", 95, 0, 200, 0,
         [](Steps& s) { s.engine.TrackIWrap(1, 2, 0.5F, 0.001F, 1, 0, 0, 0, 0, 0, 100, 100); }, 10, 1, 0, 0, 5, true,
         -1},
        {"TrackIBoundry leaving its box is switched off", 95, 0, 200, 0,
         [](Steps& s) { s.engine.TrackIBoundry(1, 2, 0.5F, 0.001F, 1, 0, 0, 0, 0, 0, 100, 100); }, 10, 1, 100.1F, 0, 0,
         false, -1},
        {"TrackIBoundry whose target is off is switched off inside its box", 10, 10, 50, 10,
         [&](Steps& s) {
             // The speed grows from 0 to 0.01 in the one frame, which moves the sprite 0.1 to
             // 10.1. That is far inside the box of 0 to 100, so only the disabled target can
             // explain the switch-off.
             s.engine.TrackIBoundry(1, 2, 0, 0.001F, 1, 0, 0, 0, 0, 0, 100, 100);
             targetOff(s);
         },
         10, 1, 10.1F, 10, 0, false, -1},
        {"Chase moves along the bearing", 0, 0, 100, 0, [](Steps& s) { s.engine.Chase(1, 2, 0.5F, 0, -10, 200, 200); },
         10, 4, 20, 0, 39, true, -1},
        {"Chase whose Length runs out stops and stays on", 0, 0, 100, 0,
         [](Steps& s) { s.engine.Chase(1, 2, 0.5F, 0, -10, 200, 200, 25); }, 10, 3, 15, 0, 0, true, -1},
        {"Chase whose target is off is switched off", 0, 0, 100, 0,
         [&](Steps& s) {
             // The frame that notices the disabled target still moves the sprite, hence X 5 and
             // not 0.
             s.engine.Chase(1, 2, 0.5F, 0, -10, 200, 200);
             targetOff(s);
         },
         10, 1, 5, 0, 0, false, -1},
        {"Chase told to ignore its target's state heads for its last place", 0, 0, 100, 0,
         [&](Steps& s) {
             // The last two arguments are a Length of 0, which sets no time limit here, and the
             // flag that makes the chase disregard whether its target is enabled. The disabled
             // sprite keeps its position, so the bearing stays valid.
             s.engine.Chase(1, 2, 0.5F, 0, -10, 200, 200, 0, false);
             targetOff(s);
         },
         10, 4, 20, 0, 39, true, -1},
        {"Chase leaving its box is switched off", 0, 0, 100, 0,
         [](Steps& s) { s.engine.Chase(1, 2, 0.5F, 0, -10, 12, 200); }, 10, 3, 15, 0, 0, false, -1},
        {"ChaseC with no sway chases plainly", 0, 0, 100, 0,
         [](Steps& s) { s.engine.ChaseC(1, 2, 0.5F, 0.01F, 0.01F, 0, 0, 0, -10, 200, 200); }, 10, 4, 20, 0, 44, true,
         -1},
        {"ChaseC sways to its limit and turns back", 0, 0, 100, 0,
         [](Steps& s) { s.engine.ChaseC(1, 2, 0.5F, 0.01F, 0, 0.05F, 0, 0, -10, 200, 200); }, 10, 2, 10, 0, 44, true,
         -1},
        {"ChaseC whose target is off is switched off", 0, 0, 100, 0,
         [&](Steps& s) {
             // With no sway the row differs from the plain chase only in the disabled target;
             // again one move of 5 is made before the sprite goes off.
             s.engine.ChaseC(1, 2, 0.5F, 0, 0, 0, 0, 0, -10, 200, 200);
             targetOff(s);
         },
         10, 1, 5, 0, 0, false, -1},
        {"ChaseCToXY with Wrap reappears at XMin", 98, 50, 0, 0,
         [](Steps& s) { s.engine.ChaseCToXY(1, 500, 54, 0.5F, 0, 0, 0, 0, 0, 0, 100, 100, 0, true); }, 10, 1, 0, 50, 45,
         true, -1},
        {"ChaseCToXY without Wrap is switched off leaving its box", 98, 50, 0, 0,
         [](Steps& s) { s.engine.ChaseCToXY(1, 500, 54, 0.5F, 0, 0, 0, 0, 0, 0, 100, 100); }, 10, 1, 103, 50, 0, false,
         -1},
        {"ChaseCToXY follows a point moved by UpdateToXY", 50, 50, 0, 0,
         [](Steps& s) {
             // The sprite's centre is (54, 54), so the first point lies level to its right. The
             // update replaces it with (54, 0), straight above, and two frames of 5 pixels take Y
             // from 50 to 40 with X unchanged.
             s.engine.ChaseCToXY(1, 500, 54, 0.5F, 0, 0, 0, 0, 0, 0, 100, 100);
             s.engine.UpdateToXY(1, 54, 0);
         },
         10, 2, 50, 40, 45, true, -1},
    };
    for (const Case& c : cases) {
        // A new store for each row keeps a running engine or a disabled sprite from leaking into
        // the next one.
        Steps steps(2);
        steps.sprite.SetXY(1, c.x, c.y);
        steps.sprite.SetXY(2, c.targetX, c.targetY);
        // Runs after both positions are set, since a start function may go on to change the record
        // or disable the target.
        c.start(steps);
        steps.Frames(c.frames, c.delta);
        const pyl::SpriteRecord& r = Rec(1);
        EXPECT_NEAR(r.X, c.expectedX, 1e-3) << c.what;
        EXPECT_NEAR(r.Y, c.expectedY, 1e-3) << c.what;
        EXPECT_EQ(r.EngineType, c.engineType) << c.what;
        EXPECT_EQ(steps.sprite.Enabled(1), c.enabled) << c.what;
        if (c.moveDirection >= 0) {
            EXPECT_EQ(r.MoveDirection, c.moveDirection) << c.what;
        }
    }
}

ENGINE_TEST(SpriteStep, TrackIPassesItsTargetAndSwingsBack) {
    Steps steps(2);
    steps.sprite.SetXY(1, 0, 0);
    steps.sprite.SetXY(2, 100, 0);
    // The speed grows by 0.005 per frame, so frame n moves 0.05 x n pixels and the target at 100
    // is passed near frame 63. Braking takes about as long again, which puts the turning point
    // near frame 126 and leaves the rest of the 200 frames for the way back.
    steps.engine.TrackI(1, 2, 0.0005F, 1, 0, 0);
    float farthest = 0;
    for (int frame = 0; frame < 200; ++frame) {
        // Frames are run one at a time so that the farthest point is caught; a single call for all
        // 200 would show only the final position.
        steps.Frames(1, 10);
        farthest = std::max(farthest, Rec(1).X);
    }
    EXPECT_GT(farthest, 100.0F);    // overshoots
    EXPECT_LT(Rec(1).X, farthest);  // and comes back
}

}  // namespace
