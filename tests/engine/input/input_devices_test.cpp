// The input devices: start-up with its failures and its pads, the restart after a lost display, release,
// the per-frame poll (movement limits, speed, bounds, focus loss, failed reads, lost acquisition) and the
// pressed-once and auto-repeat rules.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_thread.h"
#include "input_fixture.h"
#include "pylengine/game_pad.h"
#include "pylengine/mouse.h"

namespace {

using engine_input_test::InputEngine;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr const char* kSeparator = "--------------------------------------";

pyl::MouseState& MouseState() {
    return InputEngine::Input().Mouse;
}

std::vector<std::string> InitBlock(const std::string& source, plat::InputResult result) {
    return {kSeparator, "Error: (init_di)", "Source: " + source, "Number: " + std::to_string(result),
            "Description: " + std::string(plat::InputResultText(result))};
}

ENGINE_TEST(InputDevices, StartUpOpensKeyboardAndMouseWithTheirDefaults) {
    InputEngine input;
    ASSERT_TRUE(InputEngine::InitDevices());
    EXPECT_THAT(input.Log(), ElementsAre("Initializing Direct Input"));
    const pyl::InputState& state = InputEngine::Input();
    ASSERT_NE(state.Keyboard.Device, nullptr);
    ASSERT_NE(state.Mouse.Device, nullptr);
    EXPECT_TRUE(state.Keyboard.Device->IsAcquired());
    EXPECT_TRUE(state.Mouse.Device->IsAcquired());
    EXPECT_EQ(state.Mouse.Speed, 1.0F);
    EXPECT_EQ(state.Mouse.MaxXMovement, 32);
    EXPECT_EQ(state.Mouse.MaxYMovement, 32);
    // No controller attached: no pad, and that is no failure.
    EXPECT_EQ(state.GamePad.PadTotal, 0);
    EXPECT_FALSE(state.GamePad.PadPresent[1]);
    EXPECT_FALSE(state.GamePad.PadPresent[2]);
    // A windowed or shared mouse leaves the system pointer alone.
    EXPECT_FALSE(InputEngine::Script().RelativeMouseMode());
}

ENGINE_TEST(InputDevices, FullScreenExclusiveMouseTakesThePointerEvenWhenStartedWithoutFocus) {
    InputEngine input;
    pyl::DeviceSettings& device = pyl::EngineContext::Current().Device;
    device.Windowed = false;
    device.FullScreenMouseModeExclusive = true;
    // The window may not have the focus yet when the display starts: the start-up must not fail.
    InputEngine::Script().SetFocus(false);
    input.Start();
    EXPECT_FALSE(MouseState().Device->IsAcquired());
    EXPECT_FALSE(InputEngine::Script().RelativeMouseMode());

    InputEngine::Script().SetFocus(true);
    InputEngine::Script().MoveMouse(5, 7);
    input.Frame();  // acquires the mouse and reads once more
    EXPECT_TRUE(InputEngine::Script().RelativeMouseMode());
    InputEngine::Script().MoveMouse(5, 7);
    input.Frame();
    EXPECT_EQ(MouseState().X, 5.0F);
    EXPECT_EQ(MouseState().Y, 7.0F);

    device.Windowed = true;  // a windowed display shares the mouse whatever the setting
    pyl::ReleaseDirectInput(pyl::EngineContext::Current().Input);
    input.Start();
    EXPECT_FALSE(InputEngine::Script().RelativeMouseMode());
}

ENGINE_TEST(InputDevices, AFailingInputSystemKeyboardOrMouseFailsTheStartWithItsBlock) {
    struct Case {
        plat::DeviceInstance device;
        plat::InputOp op;
        std::string source;
    };
    const Case cases[] = {
        {plat::kSysInput, plat::InputOp::Create, "InputSystem.Create"},
        {plat::kSysKeyboard, plat::InputOp::Create, "InputSystem.CreateKeyboard"},
        {plat::kSysKeyboard, plat::InputOp::SetCooperativeLevel, "KeyboardDevice.SetCooperativeLevel"},
        {plat::kSysMouse, plat::InputOp::Create, "InputSystem.CreateMouse"},
        {plat::kSysMouse, plat::InputOp::SetCooperativeLevel, "MouseDevice.SetCooperativeLevel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        testing_support::RunOnFreshContext([&] {
            InputEngine input;
            InputEngine::Script().Fail(c.device, c.op, plat::kInputErrGeneric);
            EXPECT_FALSE(InputEngine::InitDevices());
            std::vector<std::string> expected{"Initializing Direct Input"};
            const std::vector<std::string> block = InitBlock(c.source, plat::kInputErrGeneric);
            expected.insert(expected.end(), block.begin(), block.end());
            EXPECT_EQ(input.Log(), expected);
            // What failed leaves no defaults behind; the poll still runs and finds nothing.
            EXPECT_EQ(MouseState().Speed, 0.0F);
            input.Frame();
            EXPECT_EQ(MouseState().X, 0.0F);
        });
    }
}

ENGINE_TEST(InputDevices, PadsAreTakenOfOneKindFirstTwoOnly) {
    struct Case {
        std::string name;
        std::vector<plat::DeviceType> attached;
        std::int32_t total;
        std::size_t enumerated;
        std::size_t first;  // the attached device that becomes pad 1
    };
    const Case cases[] = {
        {"one pad", {plat::DeviceType::GamePad}, 1, 1, 0},
        {"three pads", {plat::DeviceType::GamePad, plat::DeviceType::GamePad, plat::DeviceType::GamePad}, 2, 3, 0},
        // A joystick attached before a game pad is left out: only the first kind found is used.
        {"joystick after pad", {plat::DeviceType::Joystick, plat::DeviceType::GamePad}, 1, 1, 1},
        {"joystick only", {plat::DeviceType::Joystick}, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::RunOnFreshContext([&] {
            InputEngine input;
            std::vector<plat::DeviceInstance> pads;
            int buttons = 10;
            for (const plat::DeviceType type : c.attached)
                pads.push_back(InputEngine::Script().ConnectPad(type, buttons++));
            input.Start();
            const pyl::GamePadState& state = InputEngine::Input().GamePad;
            EXPECT_EQ(state.PadTotal, c.total);
            EXPECT_EQ(state.PadEnumeration.size(), c.enumerated);
            EXPECT_TRUE(state.PadPresent[1]);
            EXPECT_EQ(state.PadPresent[2], c.total == 2);
            EXPECT_EQ(state.AxisRange.Minimum, 0);
            EXPECT_EQ(state.AxisRange.Maximum, 10000);
            const plat::DeviceInstance first = pads[c.first];
            EXPECT_EQ(state.PadDevices[1]->Instance(), first);
            EXPECT_EQ(state.Pad1ButtonTotal, InputEngine::Script().FindPad(first)->ButtonCount);
            EXPECT_TRUE(state.PadDevices[1]->IsAcquired());
            EXPECT_EQ(state.Pad2ButtonTotal, c.total == 2 ? 11 : 0);
            EXPECT_THAT(input.Log(), IsEmpty());
        });
    }
}

ENGINE_TEST(InputDevices, APadThatCannotBeSetUpIsLoggedAndLeftOutWithoutFailingTheStart) {
    // The pads are numbered by the devices that open: the second device becomes pad 1 when the first fails.
    struct Case {
        const char* what;
        int attached;
        int failing;            // the attached device whose set-up fails (0 based)
        std::vector<int> pads;  // the attached devices that become pads 1 and 2
    };
    const Case cases[] = {
        {"first of two fails", 2, 0, {1}},
        {"second of two fails", 2, 1, {0}},
        {"first of three fails: the third is never tried", 3, 0, {1}},
        {"the only one fails", 1, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::RunOnFreshContext([&] {
            InputEngine input;
            std::vector<plat::DeviceInstance> attached;
            for (int i = 0; i < c.attached; ++i)
                attached.push_back(InputEngine::Script().ConnectPad(plat::DeviceType::GamePad, 10 + i));
            InputEngine::Script().Fail(attached[static_cast<std::size_t>(c.failing)], plat::InputOp::Acquire,
                                       plat::kInputErrGeneric);
            ASSERT_TRUE(InputEngine::InitDevices());
            const pyl::GamePadState& state = InputEngine::Input().GamePad;
            EXPECT_EQ(state.PadTotal, static_cast<std::int32_t>(c.pads.size()));
            for (std::size_t pad = 1; pad <= 2; ++pad) {
                const bool present = pad <= c.pads.size();
                EXPECT_EQ(state.PadPresent[pad], present) << "pad " << pad;
                ASSERT_EQ(state.PadDevices[pad] != nullptr, present) << "pad " << pad;
                if (present) {
                    EXPECT_EQ(state.PadDevices[pad]->Instance(), attached[static_cast<std::size_t>(c.pads[pad - 1])]);
                }
            }
            EXPECT_EQ(state.Pad1ButtonTotal, c.pads.empty() ? 0 : 10 + c.pads[0]);
            EXPECT_EQ(state.Pad2ButtonTotal, 0);
            std::vector<std::string> expected{"Initializing Direct Input"};
            const std::vector<std::string> block = InitBlock("GamePadDevice.Acquire", plat::kInputErrGeneric);
            expected.insert(expected.end(), block.begin(), block.end());
            EXPECT_EQ(input.Log(), expected);
            // GamePad reads pad 1 from the device that opened first.
            for (std::size_t i = 0; i < attached.size(); ++i) {
                InputEngine::Script().SetPadAxis(attached[i], plat::PadAxis::X, 1000 * static_cast<int>(i + 1));
            }
            pyl::GamePad& pad = input.engine.GamePad();
            EXPECT_EQ(pad.PadTotal(), static_cast<std::int32_t>(c.pads.size()));
            static_cast<void>(pad.Poll());
            if (!c.pads.empty()) {
                EXPECT_EQ(pad.Xpos(1), 1000 * (c.pads[0] + 1));
            }
        });
    }
}

ENGINE_TEST(InputDevices, ARestartKeepsSpeedLimitsPositionBoundsCursorAndFindsThePadsAgain) {
    InputEngine input;
    input.Start();
    pyl::Mouse& mouse = input.engine.Mouse();
    mouse.Speed(3.0F);
    mouse.SetMaxMovement(5, 6);
    mouse.SetBoundary(10.0F, 20.0F, 300.0F, 200.0F);
    mouse.X(50.0F);
    mouse.Y(60.0F);
    mouse.Enabled(true);
    InputEngine::Script().PressButton(1);
    input.Frame();
    EXPECT_TRUE(mouse.Button1PressedOnce());

    // The restart after a lost display: release, then start again. A pad plugged in meanwhile is found.
    pyl::ReleaseDirectInput(pyl::EngineContext::Current().Input);
    EXPECT_EQ(InputEngine::Input().DirectInput, nullptr);
    InputEngine::Script().ConnectPad();
    ASSERT_TRUE(InputEngine::InitDevices());
    EXPECT_EQ(mouse.Speed(), 3.0F);
    EXPECT_EQ(MouseState().MaxXMovement, 5);
    EXPECT_EQ(MouseState().MaxYMovement, 6);
    EXPECT_EQ(mouse.X(), 50.0F);
    EXPECT_EQ(mouse.Y(), 60.0F);
    EXPECT_EQ(MouseState().XMax, 300.0F);
    EXPECT_TRUE(mouse.Enabled());
    EXPECT_EQ(InputEngine::Input().GamePad.PadTotal, 1);
    // The button is still held: the latch is kept, so the same press is not reported twice.
    input.Frame();
    EXPECT_FALSE(mouse.Button1PressedOnce());
}

ENGINE_TEST(InputDevices, WithoutDevicesThePollFindsNothingPressedAndNoMovement) {
    InputEngine input;
    input.Start();
    InputEngine::Script().Press(plat::kKeyA);
    InputEngine::Script().PressButton(1);
    InputEngine::Script().MoveMouse(10, 10);
    input.Frame();
    EXPECT_TRUE(pyl::KeyIsDown(pyl::EngineContext::Current().Input.Keyboard, plat::kKeyA));
    EXPECT_EQ(pyl::IsMouseButton1Down(pyl::EngineContext::Current().Input.Mouse), 1);

    pyl::ReleaseDirectInput(pyl::EngineContext::Current().Input);
    InputEngine::Script().MoveMouse(10, 10);
    input.Frame();
    EXPECT_FALSE(pyl::KeyIsDown(pyl::EngineContext::Current().Input.Keyboard, plat::kKeyA));
    EXPECT_EQ(pyl::IsMouseButton1Down(pyl::EngineContext::Current().Input.Mouse), 0);
    EXPECT_EQ(MouseState().X, 10.0F);
    EXPECT_EQ(MouseState().XM, 0);
}

ENGINE_TEST(InputDevices, ThePollLimitsTheMovementAndScalesItBySpeed) {
    struct Case {
        std::int32_t limit;
        float speed;
        int move;
        std::int32_t xm;
        float x;
    };
    const Case cases[] = {
        {32, 1.0F, 100, 32, 332.0F},  // a long movement is cut to the limit
        {32, 1.0F, -50, -32, 268.0F}, {32, 1.0F, 20, 20, 320.0F},
        {32, 2.5F, 10, 10, 325.0F},                              // the speed scales the limited movement
        {32, 2.5F, 40, 32, 380.0F},   {0, 1.0F, 15, 0, 300.0F},  // a limit of 0 freezes the position
        {32, 0.0F, 15, 15, 300.0F},                              // so does a speed of 0
    };
    InputEngine input;
    input.Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "limit " << c.limit << " speed " << c.speed << " move " << c.move);
        input.engine.Mouse().X(300.0F);
        input.engine.Mouse().Y(200.0F);
        input.engine.Mouse().SetMaxMovement(c.limit, c.limit);
        input.engine.Mouse().Speed(c.speed);
        InputEngine::Script().MoveMouse(c.move, -c.move);
        input.Frame();
        EXPECT_EQ(MouseState().RawX, c.move);
        EXPECT_EQ(MouseState().XM, c.xm);
        EXPECT_EQ(MouseState().YM, -c.xm);
        EXPECT_EQ(MouseState().X, c.x);
        EXPECT_EQ(MouseState().Y, 200.0F - (c.x - 300.0F));
    }
    // The wheel is not limited.
    InputEngine::Script().TurnWheel(-240);
    input.Frame();
    EXPECT_EQ(MouseState().ZM, -240);
    EXPECT_EQ(input.engine.Mouse().ZM(), -240);
}

ENGINE_TEST(InputDevices, ThePositionStaysInsideItsBoundsWithoutOvershoot) {
    InputEngine input;
    input.Start();
    pyl::Mouse& mouse = input.engine.Mouse();
    mouse.X(630.0F);
    InputEngine::Script().MoveMouse(30, 0);
    input.Frame();
    EXPECT_EQ(mouse.X(), 639.0F);
    InputEngine::Script().MoveMouse(30, 0);
    input.Frame();
    EXPECT_EQ(mouse.X(), 639.0F);
    // The first movement back leaves the bound at once.
    InputEngine::Script().MoveMouse(-3, 0);
    input.Frame();
    EXPECT_EQ(mouse.X(), 636.0F);

    // A position set outside stays there until the next poll, which puts it on the bound without movement.
    mouse.X(-40.0F);
    mouse.Y(900.0F);
    EXPECT_EQ(mouse.X(), -40.0F);
    input.Frame();
    EXPECT_EQ(mouse.X(), 0.0F);
    EXPECT_EQ(mouse.Y(), 479.0F);

    mouse.SetBoundary(100.0F, 50.0F, 200.0F, 60.0F);
    input.Frame();
    EXPECT_EQ(mouse.X(), 100.0F);
    EXPECT_EQ(mouse.Y(), 60.0F);
}

ENGINE_TEST(InputDevices, LosingTheFocusReleasesEverythingAndStopsThePointer) {
    for (const bool exclusive : {false, true}) {
        SCOPED_TRACE(exclusive ? "exclusive mouse" : "shared mouse");
        testing_support::RunOnFreshContext([&] {
            InputEngine input;
            pyl::EngineContext::Current().Device.FullScreenMouseModeExclusive = exclusive;
            input.Start();
            InputEngine::Script().Press(plat::kKeySpace);
            InputEngine::Script().PressButton(2);
            InputEngine::Script().MoveMouse(8, 4);
            input.Frame();
            EXPECT_TRUE(pyl::KeyIsDown(pyl::EngineContext::Current().Input.Keyboard, plat::kKeySpace));
            EXPECT_TRUE(input.engine.Mouse().Button2Pressed());
            EXPECT_EQ(MouseState().X, 8.0F);

            // Focus lost in the middle of a hold: the keys are still down on the keyboard itself.
            InputEngine::Script().SetFocus(false);
            InputEngine::Script().Press(plat::kKeySpace);
            InputEngine::Script().PressButton(2);
            InputEngine::Script().MoveMouse(8, 4);
            input.Frame();
            EXPECT_FALSE(pyl::KeyIsDown(pyl::EngineContext::Current().Input.Keyboard, plat::kKeySpace));
            EXPECT_FALSE(input.engine.Mouse().Button2Pressed());
            EXPECT_TRUE(MouseState().ButtonsLost) << "a release the player did not make";
            EXPECT_EQ(MouseState().XM, 0);
            EXPECT_EQ(MouseState().X, 8.0F);

            InputEngine::Script().SetFocus(true);
            InputEngine::Script().PressButton(1);
            input.Frame();
            input.Frame();
            EXPECT_EQ(pyl::IsMouseButton1Down(pyl::EngineContext::Current().Input.Mouse), 1);
            EXPECT_FALSE(MouseState().ButtonsLost);
        });
    }
}

ENGINE_TEST(InputDevices, AFailedReadCountsAsNothingPressedAndALostAcquisitionIsMadeGood) {
    InputEngine input;
    input.Start();
    InputEngine::Script().Press(plat::kKeyW);
    InputEngine::Script().PressButton(1);
    input.Frame();
    ASSERT_TRUE(pyl::KeyIsDown(pyl::EngineContext::Current().Input.Keyboard, plat::kKeyW));

    InputEngine::Script().Fail(plat::kSysKeyboard, plat::InputOp::Read, plat::kInputErrGeneric);
    InputEngine::Script().Fail(plat::kSysMouse, plat::InputOp::Read, plat::kInputErrGeneric);
    InputEngine::Script().MoveMouse(9, 9);
    input.Frame();
    EXPECT_FALSE(pyl::KeyIsDown(pyl::EngineContext::Current().Input.Keyboard, plat::kKeyW));
    EXPECT_EQ(pyl::IsMouseButton1Down(pyl::EngineContext::Current().Input.Mouse), 0);
    EXPECT_TRUE(MouseState().ButtonsLost);
    EXPECT_EQ(MouseState().X, 0.0F);
    EXPECT_FALSE(pyl::RefreshKeyboardState(pyl::EngineContext::Current().Input.Keyboard));

    InputEngine::Script().ClearFaults();
    InputEngine::Input().Keyboard.Device->Unacquire();
    InputEngine::Input().Mouse.Device->Unacquire();
    input.Frame();
    EXPECT_TRUE(pyl::KeyIsDown(pyl::EngineContext::Current().Input.Keyboard, plat::kKeyW));
    EXPECT_EQ(pyl::IsMouseButton1Down(pyl::EngineContext::Current().Input.Mouse), 1);
    EXPECT_TRUE(InputEngine::Input().Keyboard.Device->IsAcquired());
    EXPECT_TRUE(pyl::RefreshKeyboardState(pyl::EngineContext::Current().Input.Keyboard));
}

ENGINE_TEST(InputDevices, KeyIsDownChecksItsCode) {
    InputEngine input;
    input.Start();
    InputEngine::Script().Press(0);
    InputEngine::Script().Press(255);
    input.Frame();
    EXPECT_TRUE(pyl::KeyIsDown(pyl::EngineContext::Current().Input.Keyboard, 0));
    EXPECT_TRUE(pyl::KeyIsDown(pyl::EngineContext::Current().Input.Keyboard, 255));
    EXPECT_FALSE(pyl::KeyIsDown(pyl::EngineContext::Current().Input.Keyboard, -1));
    EXPECT_FALSE(pyl::KeyIsDown(pyl::EngineContext::Current().Input.Keyboard, 256));
}

TEST(InputRules, PressOnceReportsEachPressOnce) {
    // Down over many calls gives one report; up for one call and down again gives another.
    const bool downs[] = {false, true, true, true, false, true, true, false, false, true};
    const bool wanted[] = {false, true, false, false, false, true, false, false, false, true};
    bool latch = false;
    for (std::size_t call = 0; call < std::size(downs); ++call) {
        EXPECT_EQ(pyl::PressOnceStep(latch, downs[call]), wanted[call]) << "call " << call + 1;
    }
}

// The calls of one continuous hold at a steady Delta that answer true, numbered from 1.
std::vector<int> FiringCalls(pyl::FireRepeatRecord& record, int calls, float delta) {
    std::vector<int> fired;
    for (int call = 1; call <= calls; ++call) {
        if (pyl::FireRepeatStep(record, true, delta)) fired.push_back(call);
    }
    return fired;
}

TEST(InputRules, FireRepeatFiresAtOnceThenAfterTheDelayAtTheRepeatPeriod) {
    pyl::FireRepeatRecord record;
    record.RepeatDelay = 500.0F;
    record.RepeatSpeed = 100.0F;
    // Held over 500 ms the repeats start; each takes the first whole frame count past 100 ms (110 ms).
    EXPECT_THAT(FiringCalls(record, 94, 10.0F), ElementsAre(1, 61, 72, 83, 94));

    // A release keeps the repeat timer: here at 50 ms (five calls after the repeat of call 94), so the
    // first repeat of the next hold comes 50 ms sooner than on a fresh record.
    for (int call = 0; call < 5; ++call) pyl::FireRepeatStep(record, true, 10.0F);
    EXPECT_FALSE(pyl::FireRepeatStep(record, false, 10.0F));
    EXPECT_EQ(record.RepeatTimer, 50.0F);
    EXPECT_THAT(FiringCalls(record, 70, 10.0F), ElementsAre(1, 56, 67));

    // A record never set up fires on every call while the input is down.
    pyl::FireRepeatRecord fresh;
    EXPECT_THAT(FiringCalls(fresh, 4, 16.0F), ElementsAre(1, 2, 3, 4));
}

}  // namespace
