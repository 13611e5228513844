// Input-driven behaviours on a hand-set input state: KeyMove's directions and bounds, Mouse with the map
// camera, and a Button's rows, clicks and sounds through a press and release.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine_thread.h"
#include "input/input_state.h"
#include "maps/map_state.h"
#include "sprite_test_support.h"

namespace {

using sprite_test::Rec;
using sprite_test::Steps;

constexpr std::int32_t kUp = 0xC8;
constexpr std::int32_t kDown = 0xD0;
constexpr std::int32_t kLeft = 0xCB;
constexpr std::int32_t kRight = 0xCD;

pyl::InputState& Input() {
    return pyl::InputContext::Current().Input;
}

void Hold(std::int32_t key, bool down) {
    Input().Keyboard.KeyStates[static_cast<std::size_t>(key)] = down ? 0x80 : 0;
}

// `lost`: the poll could not read the mouse (focus gone), so the buttons read released.
void Pointer(float x, float y, bool button1, bool lost = false) {
    Input().Mouse.X = x;
    Input().Mouse.Y = y;
    Input().Mouse.ButtonStates[0] = button1 ? 0x80 : 0;
    Input().Mouse.ButtonsLost = lost;
}

ENGINE_TEST(SpriteStep, KeyMoveMovesByTheHeldKeysWithinItsBox) {
    struct Case {
        const char* what;
        std::vector<std::int32_t> keys;
        float expectedX, expectedY;
        std::int32_t direction;
    };
    const Case cases[] = {
        {"nothing held", {}, 50, 50, 8},
        {"up", {kUp}, 50, 45, 0},
        {"up and down: up wins", {kUp, kDown}, 50, 45, 0},
        {"down and right", {kDown, kRight}, 60, 55, 2},
        {"up and left reports left", {kUp, kLeft}, 40, 45, 6},
    };
    for (const Case& c : cases) {
        Steps steps(1);
        steps.sprite.SetXY(1, 50, 50);
        steps.engine.KeyMove(1, 1, 0.5F, kLeft, kUp, kRight, kDown, 0, 0, 100, 100);
        for (const std::int32_t key : {kUp, kDown, kLeft, kRight}) Hold(key, false);
        for (const std::int32_t key : c.keys) Hold(key, true);
        steps.Frames(1, 10);
        EXPECT_FLOAT_EQ(Rec(1).X, c.expectedX) << c.what;
        EXPECT_FLOAT_EQ(Rec(1).Y, c.expectedY) << c.what;
        EXPECT_EQ(Rec(1).MoveDirection, c.direction) << c.what;
    }
    Steps clamp(1);
    clamp.sprite.SetXY(1, 5, 98);
    clamp.engine.KeyMove(1, 1, 1, kLeft, kUp, kRight, kDown, 0, 0, 100, 100);
    Hold(kUp, false);
    Hold(kRight, false);
    Hold(kLeft, true);
    Hold(kDown, true);
    clamp.Frames(1, 10);
    EXPECT_FLOAT_EQ(Rec(1).X, 0);
    EXPECT_FLOAT_EQ(Rec(1).Y, 100);
}

ENGINE_TEST(SpriteStep, MouseFollowsThePointerAndCameraClampedAfterwards) {
    Steps steps(1);
    pyl::MapContext::Current().Map.CameraX = 300;
    pyl::MapContext::Current().Map.CameraY = 20;
    steps.engine.Mouse(1, 5, -5, 0, 0, 640, 480);
    Pointer(100, 100, false);
    steps.Frames(1, 10);
    EXPECT_FLOAT_EQ(Rec(1).X, 405);
    EXPECT_FLOAT_EQ(Rec(1).Y, 115);
    Pointer(400, 470, false);
    steps.Frames(1, 10);
    EXPECT_FLOAT_EQ(Rec(1).X, 640);
    EXPECT_FLOAT_EQ(Rec(1).Y, 480);
}

std::vector<std::int32_t>& Played() {
    thread_local std::vector<std::int32_t> played;
    return played;
}

ENGINE_TEST(SpriteStep, AButtonPressedAndReleasedOverItClicksOnceWithItsSounds) {
    Steps steps(2);
    Played().clear();
    pyl::SpriteContext::Current().PlaySound = [](std::int32_t slot) { Played().push_back(slot); };
    steps.sprite.SetXY(1, 100, 100);  // 8 x 8, its collision box the frame
    steps.engine.Button(1, 1, 2, 3);
    struct Frame {
        float x, y;
        bool down;
        std::int32_t row;
        std::vector<std::int32_t> sounds;  // played in this frame
    };
    const Frame frames[] = {
        {50, 50, false, 0, {}},                                // away
        {103, 103, false, 1, {2}},                             // hover: the over sound once
        {104, 104, false, 1, {}},  {104, 104, true, 2, {3}},   // pressed: the down sound once per press
        {104, 104, true, 2, {}},   {104, 104, false, 0, {1}},  // released over it: a click
        {104, 104, false, 1, {}},
    };
    for (const Frame& f : frames) {
        Played().clear();
        Pointer(f.x, f.y, f.down);
        steps.Frames(1, 10);
        EXPECT_EQ(Rec(1).YFrame, f.row) << f.x << "," << f.down;
        EXPECT_EQ(Played(), f.sounds) << f.x << "," << f.down;
    }
    EXPECT_EQ(steps.engine.ButtonClicked(), 1);
    EXPECT_EQ(steps.engine.ButtonClicked(), 0);

    // Pressed over it, released away from it: no click.
    Pointer(104, 104, true);
    steps.Frames(1, 10);
    Pointer(10, 10, true);
    steps.Frames(1, 10);
    Pointer(10, 10, false);
    steps.Frames(1, 10);
    EXPECT_EQ(Rec(1).YFrame, 0);
    EXPECT_EQ(steps.engine.ButtonClicked(), 0);

    // Pressed over it, then the focus goes away: the buttons read released, but the player let go of nothing.
    Pointer(104, 104, true);
    steps.Frames(1, 10);
    Played().clear();
    Pointer(104, 104, false, true);
    steps.Frames(1, 10);
    EXPECT_EQ(Rec(1).YFrame, 0);
    EXPECT_TRUE(Played().empty());
    Pointer(104, 104, false);
    steps.Frames(1, 10);
    EXPECT_EQ(steps.engine.ButtonClicked(), 0);
    pyl::SpriteContext::Current().PlaySound = nullptr;
}

ENGINE_TEST(SpriteEngine, ButtonClickedReportsOnButtonsLowestFirstOnePerCall) {
    Steps steps(3);
    Rec(3).ButtonClickedFlag = true;
    Rec(2).ButtonClickedFlag = true;
    Rec(1).ButtonClickedFlag = true;
    steps.sprite.Enabled(1, false);  // keeps its click until it is on again
    EXPECT_EQ(steps.engine.ButtonClicked(), 2);
    EXPECT_EQ(steps.engine.ButtonClicked(), 3);
    EXPECT_EQ(steps.engine.ButtonClicked(), 0);
    steps.sprite.Enabled(1, true);
    EXPECT_EQ(steps.engine.ButtonClicked(), 1);
}

}  // namespace
