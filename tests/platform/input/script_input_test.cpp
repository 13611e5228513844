// The input devices on the script backend: key, mouse and button sequences, queued frames, focus loss,
// failed reads, cooperative levels, scripted faults and game pads.
#include <gtest/gtest.h>

#include <cstdlib>

#include "input/input_source.h"  // MapAxis
#include "pylplatform/input/input.h"
#include "pylplatform/input/input_script.h"
#include "pylplatform/input/key_codes.h"

namespace {

using namespace plat;

// No window with this id is created here; the script backend accepts the bare number for a
// cooperative level.
constexpr WindowId kWindow = 7;

// An input system on the script backend with the keyboard and the mouse set up and acquired.
class ScriptInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The script is shared by all tests in the process, so it is cleared before anything is
        // created. A fault, a queued frame or a held key from an earlier test would otherwise
        // reach this one.
        InputScript().Reset();
        ASSERT_EQ(InputSystem::Create(system_, InputBackend::Script), kInputOk);
        ASSERT_EQ(system_->CreateKeyboard(keyboard_), kInputOk);
        ASSERT_EQ(system_->CreateMouse(mouse_), kInputOk);
        // Levels must be set before Acquire, since an acquired device refuses a change with
        // kInputErrAcquired. The keyboard works in the background and the mouse only in the
        // foreground, so one loss of focus shows both behaviours.
        ASSERT_EQ(keyboard_->SetCooperativeLevel(kWindow, kCoopNonExclusive | kCoopBackground), kInputOk);
        ASSERT_EQ(mouse_->SetCooperativeLevel(kWindow, kCoopExclusive | kCoopForeground), kInputOk);
        ASSERT_EQ(keyboard_->Acquire(), kInputOk);
        ASSERT_EQ(mouse_->Acquire(), kInputOk);
    }
    // The devices are still alive here, because the fixture's members are destroyed only after
    // TearDown has run.
    void TearDown() override { InputScript().Reset(); }

    // Every byte starts as 0xAA, so a read that left the array untouched would look like pressed
    // keys. This is how the failure tests show that GetState clears the array even when it returns
    // an error.
    KeyboardState Keys(InputResult expected = kInputOk) {
        KeyboardState keys;
        keys.fill(0xAA);
        EXPECT_EQ(keyboard_->GetState(keys), expected);
        return keys;
    }
    // The state starts with non-zero values in all fields for the same reason as in Keys: AtRest
    // can hold afterwards only if GetState wrote every one of them.
    MouseState Mouse(InputResult expected = kInputOk) {
        MouseState state{1, 2, 3, {0xAA, 0xAA, 0xAA, 0xAA}};
        EXPECT_EQ(mouse_->GetState(state), expected);
        return state;
    }
    // Tests for any non-zero byte and not just for 0x80, so a leftover 0xAA from Keys also counts
    // as pressed.
    static bool NothingPressed(const KeyboardState& keys) {
        for (const std::uint8_t key : keys) {
            if (key != 0) {
                return false;
            }
        }
        return true;
    }
    static bool AtRest(const MouseState& state) {
        return state.X == 0 && state.Y == 0 && state.Z == 0 && state.Buttons == std::array<std::uint8_t, 4>{};
    }

    // Refers to the same script that SetUp resets and that the devices read from, so a change made
    // here is seen by the next read.
    ScriptInput& script_ = InputScript();
    // Declared ahead of the devices, so it is destroyed after them: members go in reverse order of
    // declaration.
    std::unique_ptr<InputSystem> system_;
    std::unique_ptr<KeyboardDevice> keyboard_;
    std::unique_ptr<MouseDevice> mouse_;
};

TEST_F(ScriptInputTest, KeysPressAndReleaseAndBadCodesAreIgnored) {
    EXPECT_TRUE(NothingPressed(Keys()));
    script_.Press(kKeyA);
    script_.Press(kKeySpace);
    script_.Press(kKeyPadEnter);
    // These two codes lie just outside a byte. Cut down to one they would become 255 and 0, and
    // the check of the whole array below would find a key down there.
    script_.Press(-1);
    script_.Press(256);
    KeyboardState keys = Keys();
    // Plain numbers are used here in place of the constants, so the test also pins the values of
    // kKeyA, kKeySpace and kKeyPadEnter.
    EXPECT_EQ(keys[30], 0x80);
    EXPECT_EQ(keys[57], 0x80);
    EXPECT_EQ(keys[156], 0x80);
    // Clearing the three expected keys lets NothingPressed check that no other byte was set.
    keys[30] = keys[57] = keys[156] = 0;
    EXPECT_TRUE(NothingPressed(keys));

    script_.Release(kKeyA);
    script_.Release(300);
    keys = Keys();
    EXPECT_EQ(keys[30], 0);
    EXPECT_EQ(keys[57], 0x80);
}

TEST_F(ScriptInputTest, MouseMovementAddsUpUntilReadAndButtonTwoIsTheRightButton) {
    script_.MoveMouse(3, 4);
    script_.MoveMouse(10, -6);
    script_.TurnWheel(-120);
    // Script buttons count from 1 while the state array counts from 0, so button 2 sets
    // Buttons[1]. The numbers 0 and 5 fall outside 1 to 4 and must leave the array unchanged.
    script_.PressButton(2);
    script_.PressButton(0);
    script_.PressButton(5);
    MouseState state = Mouse();
    // The two moves are summed: 3 + 10 = 13 across and 4 - 6 = -2 down.
    EXPECT_EQ(state.X, 13);
    EXPECT_EQ(state.Y, -2);
    EXPECT_EQ(state.Z, -120);
    EXPECT_EQ(state.Buttons, (std::array<std::uint8_t, 4>{0, 0x80, 0, 0}));

    // The movement was taken by the read; the button stays down until released.
    state = Mouse();
    EXPECT_EQ(state.X, 0);
    EXPECT_EQ(state.Y, 0);
    EXPECT_EQ(state.Z, 0);
    EXPECT_EQ(state.Buttons[1], 0x80);
    script_.ReleaseButton(2);
    EXPECT_TRUE(AtRest(Mouse()));
}

TEST_F(ScriptInputTest, HugeMovementSaturatesInsteadOfWrapping) {
    script_.MoveMouse(0x7FFFFFFF, -0x7FFFFFFF);
    // The first move already puts X at the largest 32-bit value, so the second would overflow. Y
    // goes from -2147483647 to the lowest value, -2147483648, and stops there.
    script_.MoveMouse(0x7FFFFFFF, -0x7FFFFFFF);
    const MouseState state = Mouse();
    EXPECT_EQ(state.X, 0x7FFFFFFF);
    // Written as a subtraction because 0x80000000 is an unsigned literal and would not give a
    // negative int.
    EXPECT_EQ(state.Y, -0x7FFFFFFF - 1);
}

TEST_F(ScriptInputTest, QueuedFramesApplyOnePerNextFrame) {
    // Queuing only stores the actions. The reads below must still find everything at rest until
    // NextFrame applies the first group as a whole.
    script_.QueueFrame({ScriptAction::Press(kKeyEscape), ScriptAction::MoveMouse(5, 1), ScriptAction::PressButton(1)});
    script_.QueueFrame(
        {ScriptAction::Release(kKeyEscape), ScriptAction::ReleaseButton(1), ScriptAction::TurnWheel(240)});
    EXPECT_EQ(script_.QueuedFrames(), 2U);
    EXPECT_TRUE(NothingPressed(Keys()));
    EXPECT_TRUE(AtRest(Mouse()));

    ASSERT_TRUE(script_.NextFrame());
    EXPECT_EQ(Keys()[kKeyEscape], 0x80);
    MouseState state = Mouse();
    EXPECT_EQ(state.X, 5);
    EXPECT_EQ(state.Y, 1);
    EXPECT_EQ(state.Buttons[0], 0x80);

    // The second frame works on the state the first one left: the releases undo its presses, and
    // the wheel starts from zero because nothing had turned it.
    ASSERT_TRUE(script_.NextFrame());
    EXPECT_EQ(Keys()[kKeyEscape], 0);
    state = Mouse();
    EXPECT_EQ(state.Z, 240);
    EXPECT_EQ(state.Buttons[0], 0);

    // An empty queue gives false, so a loop can run NextFrame until the script is used up.
    EXPECT_FALSE(script_.NextFrame());
    EXPECT_EQ(script_.QueuedFrames(), 0U);
}

TEST_F(ScriptInputTest, LostFocusReleasesEverythingAndTheForegroundMouseMustBeAcquiredAgain) {
    script_.Press(kKeyW);
    script_.PressButton(1);
    script_.MoveMouse(40, 0);
    // The focus change goes through the queue here, so this also covers the action form of
    // SetFocus.
    script_.QueueFrame({ScriptAction::Focus(false)});
    script_.NextFrame();

    // The background keyboard still reads, but nothing is down; the foreground mouse lost its acquisition.
    EXPECT_TRUE(NothingPressed(Keys()));
    EXPECT_TRUE(AtRest(Mouse(kInputErrNotAcquired)));
    EXPECT_FALSE(mouse_->IsAcquired());
    // A foreground device cannot be acquired while the focus is elsewhere, and it gets a different
    // error from the one a read gives.
    EXPECT_EQ(mouse_->Acquire(), kInputErrOtherAppHasPrio);

    // Input arriving while another window has the focus counts for nothing.
    script_.Press(kKeyS);
    script_.MoveMouse(9, 9);
    EXPECT_TRUE(NothingPressed(Keys()));
    EXPECT_TRUE(AtRest(Mouse(kInputErrNotAcquired)));

    // Getting the focus back does not acquire the mouse again. Reads go on failing until the
    // caller calls Acquire itself.
    script_.SetFocus(true);
    EXPECT_TRUE(AtRest(Mouse(kInputErrNotAcquired)));
    ASSERT_EQ(mouse_->Acquire(), kInputOk);
    EXPECT_TRUE(AtRest(Mouse()));  // no movement carried over from before the focus came back
    EXPECT_EQ(Keys()[kKeyW], 0);   // the key held when the focus went is not held any more
}

TEST_F(ScriptInputTest, FailedReadsGiveNothingPressedAndDropTheMovement) {
    script_.Press(kKeyA);
    script_.PressButton(1);
    script_.MoveMouse(25, 25);
    // Faults are kept by device and operation, so the keyboard and the mouse can fail their reads
    // with different results at the same time.
    script_.Fail(kSysKeyboard, InputOp::Read, kInputErrGeneric);
    script_.Fail(kSysMouse, InputOp::Read, kInputErrNotAcquired);
    EXPECT_TRUE(NothingPressed(Keys(kInputErrGeneric)));
    EXPECT_TRUE(AtRest(Mouse(kInputErrNotAcquired)));

    script_.ClearFaults();
    // No new Press is needed: the fault hid the held key from the reader but did not release it.
    // Movement is treated differently, as the failed read uses it up.
    EXPECT_EQ(Keys()[kKeyA], 0x80);
    const MouseState state = Mouse();
    EXPECT_EQ(state.X, 0);  // the pointer does not jump by the movement of the failed read
    EXPECT_EQ(state.Buttons[0], 0x80);
}

TEST_F(ScriptInputTest, ReadsNeedAnAcquiredDevice) {
    script_.Press(kKeyA);
    ASSERT_EQ(keyboard_->Unacquire(), kInputOk);
    // Repeating Unacquire or Acquire is no error, so callers need not track the state of the
    // device first.
    EXPECT_EQ(keyboard_->Unacquire(), kInputOk);
    EXPECT_TRUE(NothingPressed(Keys(kInputErrNotAcquired)));
    ASSERT_EQ(keyboard_->Acquire(), kInputOk);
    EXPECT_EQ(keyboard_->Acquire(), kInputOk);
    // The key was pressed before the device was given up and is still down, so Unacquire does not
    // clear held keys.
    EXPECT_EQ(Keys()[kKeyA], 0x80);
}

// Relative mode needs an exclusive level and an acquired mouse together. The steps take away one
// condition at a time: first the acquisition, then the exclusive level, then the focus, and last
// the device itself.
TEST_F(ScriptInputTest, AnExclusiveMouseUsesRelativeModeWhileAcquired) {
    EXPECT_TRUE(script_.RelativeMouseMode());
    ASSERT_EQ(mouse_->Unacquire(), kInputOk);
    EXPECT_FALSE(script_.RelativeMouseMode());

    ASSERT_EQ(mouse_->SetCooperativeLevel(kWindow, kCoopNonExclusive | kCoopBackground), kInputOk);
    ASSERT_EQ(mouse_->Acquire(), kInputOk);
    EXPECT_FALSE(script_.RelativeMouseMode());
    // The level can only be changed back on a mouse that is not acquired.
    ASSERT_EQ(mouse_->Unacquire(), kInputOk);

    ASSERT_EQ(mouse_->SetCooperativeLevel(kWindow, kCoopExclusive | kCoopForeground), kInputOk);
    ASSERT_EQ(mouse_->Acquire(), kInputOk);
    EXPECT_TRUE(script_.RelativeMouseMode());
    script_.SetFocus(false);
    // The returned state is not needed; the call is made for the check inside Mouse that the read
    // now fails.
    Mouse(kInputErrNotAcquired);
    EXPECT_FALSE(script_.RelativeMouseMode());
    script_.SetFocus(true);
    ASSERT_EQ(mouse_->Acquire(), kInputOk);
    EXPECT_TRUE(script_.RelativeMouseMode());
    // The mouse is destroyed while still acquired, so its destructor has to end relative mode or
    // the pointer would stay captured.
    mouse_.reset();
    EXPECT_FALSE(script_.RelativeMouseMode());
}

TEST_F(ScriptInputTest, CooperativeLevelsNeedOneAccessAndOneFocusFlag) {
    // An acquired keyboard would answer the valid rows with kInputErrAcquired, so it is given up
    // before the table runs.
    ASSERT_EQ(keyboard_->Unacquire(), kInputOk);
    const struct {
        std::uint32_t Flags;
        InputResult Expected;
    } cases[] = {
        {kCoopNonExclusive | kCoopBackground, kInputOk},
        {kCoopExclusive | kCoopForeground, kInputOk},
        {kCoopNonExclusive | kCoopForeground, kInputOk},
        {0, kInputErrInvalidParam},
        {kCoopNonExclusive, kInputErrInvalidParam},
        {kCoopExclusive | kCoopNonExclusive | kCoopForeground, kInputErrInvalidParam},
        {kCoopNonExclusive | kCoopForeground | kCoopBackground, kInputErrInvalidParam},
        {kCoopNonExclusive | kCoopBackground | 0x10, kInputErrInvalidParam},
    };
    for (const auto& c : cases) {
        // A level is valid with exactly one access flag, exactly one focus flag and no other bits.
        // The unknown bit 0x10 spoils an otherwise valid pair.
        EXPECT_EQ(keyboard_->SetCooperativeLevel(kWindow, c.Flags), c.Expected) << c.Flags;
    }
    // The last rows were all refused, yet Acquire succeeds, so a refused level does not leave the
    // device without a usable one.
    ASSERT_EQ(keyboard_->Acquire(), kInputOk);
    EXPECT_EQ(keyboard_->SetCooperativeLevel(kWindow, kCoopNonExclusive | kCoopBackground), kInputErrAcquired);
}

TEST_F(ScriptInputTest, ScriptedFaultsFailTheirStep) {
    // The system made in SetUp is not affected, because the fault is met only by a new Create
    // call. A failed Create must leave the pointer null.
    script_.Fail(kSysInput, InputOp::Create, kInputErrGeneric);
    std::unique_ptr<InputSystem> other;
    EXPECT_EQ(InputSystem::Create(other, InputBackend::Script), kInputErrGeneric);
    EXPECT_EQ(other, nullptr);

    script_.Fail(kSysKeyboard, InputOp::Create, kInputErrDeviceNotReg);
    std::unique_ptr<KeyboardDevice> keyboard;
    EXPECT_EQ(system_->CreateKeyboard(keyboard), kInputErrDeviceNotReg);
    EXPECT_EQ(keyboard, nullptr);

    script_.Fail(kSysMouse, InputOp::SetCooperativeLevel, kInputErrInvalidHandle);
    script_.Fail(kSysMouse, InputOp::Acquire, kInputErrOtherAppHasPrio);
    // The mouse has to be given up first, or the change of level could fail for being acquired and
    // not through the scripted fault.
    ASSERT_EQ(mouse_->Unacquire(), kInputOk);
    EXPECT_EQ(mouse_->SetCooperativeLevel(kWindow, kCoopNonExclusive | kCoopBackground), kInputErrInvalidHandle);
    EXPECT_EQ(mouse_->Acquire(), kInputErrOtherAppHasPrio);
    EXPECT_FALSE(mouse_->IsAcquired());

    script_.ClearFaults();
    EXPECT_EQ(InputSystem::Create(other, InputBackend::Script), kInputOk);
    EXPECT_EQ(mouse_->Acquire(), kInputOk);
}

// GameControllerClass covers both pads and joysticks, while the two narrower types list only their
// own kind. Removing pad2 closes the gap without changing the order of the rest.
TEST_F(ScriptInputTest, PadsEnumerateByTypeInTheOrderAttached) {
    EXPECT_TRUE(system_->EnumDevices(DeviceType::GamePad).empty());
    EXPECT_TRUE(system_->EnumDevices(DeviceType::GameControllerClass).empty());

    // With no arguments ConnectPad attaches a device of type GamePad, as the lists below show.
    const DeviceInstance pad1 = script_.ConnectPad();
    const DeviceInstance stick = script_.ConnectPad(DeviceType::Joystick, 4);
    const DeviceInstance pad2 = script_.ConnectPad();
    const DeviceInstance pad3 = script_.ConnectPad();
    script_.DisconnectPad(pad2);
    EXPECT_EQ(system_->EnumDevices(DeviceType::GamePad), (std::vector<DeviceInstance>{pad1, pad3}));
    EXPECT_EQ(system_->EnumDevices(DeviceType::Joystick), (std::vector<DeviceInstance>{stick}));
    EXPECT_EQ(system_->EnumDevices(DeviceType::GameControllerClass), (std::vector<DeviceInstance>{pad1, stick, pad3}));

    std::unique_ptr<GamePadDevice> device;
    EXPECT_EQ(system_->CreateGamePad(pad2, device), kInputErrDeviceNotReg);
    // An id that was never handed out gives the same error as a pad that has been removed.
    EXPECT_EQ(system_->CreateGamePad(999, device), kInputErrDeviceNotReg);
    EXPECT_EQ(device, nullptr);
    // pad3 is still attached, so the error can only come from the fault.
    script_.Fail(pad3, InputOp::Create, kInputErrGeneric);
    EXPECT_EQ(system_->CreateGamePad(pad3, device), kInputErrGeneric);
}

// Adds one attached and acquired game pad with ten buttons to the keyboard and mouse of the base
// fixture.
class ScriptPadTest : public ScriptInputTest {
protected:
    void SetUp() override {
        // Must come first: it resets the script, which would drop a pad connected earlier, and it
        // makes the system that creates the pad device.
        ScriptInputTest::SetUp();
        pad_ = script_.ConnectPad(DeviceType::GamePad, 10);
        ASSERT_EQ(system_->CreateGamePad(pad_, device_), kInputOk);
        ASSERT_EQ(device_->SetCooperativeLevel(kWindow, kCoopNonExclusive | kCoopBackground), kInputOk);
        // With this range the middle, and so the rest position of the centred axes, is 5000.
        ASSERT_EQ(device_->SetAxisRange(0, 10000), kInputOk);
        ASSERT_EQ(device_->Acquire(), kInputOk);
    }
    // Poll and GetState must both give the expected result. The starting values, -5 and 0xAA, are
    // not values a pad at rest can have, so a failed read has to overwrite them to pass
    // ExpectRest.
    JoyState Read(InputResult expected = kInputOk) {
        EXPECT_EQ(device_->Poll(), expected);
        JoyState state;
        state.X = state.Y = -5;
        state.Buttons.fill(0xAA);
        EXPECT_EQ(device_->GetState(state), expected);
        return state;
    }
    static void ExpectRest(const JoyState& state) {
        EXPECT_EQ(state.X, 5000);
        EXPECT_EQ(state.Y, 5000);
        EXPECT_EQ(state.Z, 5000);
        EXPECT_EQ(state.RZ, 5000);
        // RX and RY rest at 0 and not at the middle, unlike the other four axes.
        EXPECT_EQ(state.RX, 0);
        EXPECT_EQ(state.RY, 0);
        EXPECT_EQ(state.Pov[0], kPovCentred);
        EXPECT_EQ(state.Buttons, (std::array<std::uint8_t, 32>{}));
    }

    DeviceInstance pad_ = 0;
    std::unique_ptr<GamePadDevice> device_;
};

TEST_F(ScriptPadTest, AxesAndButtonsReadInTheSetRange) {
    PadCapabilities caps;
    ASSERT_EQ(device_->GetCapabilities(caps), kInputOk);
    EXPECT_EQ(caps.Buttons, 10);
    ExpectRest(Read());

    // Script values are already in the units of the set range, so they are clamped and not scaled:
    // 3999 stays, 20000 becomes 10000 and -3 becomes 0.
    script_.SetPadAxis(pad_, PadAxis::X, 3999);
    script_.SetPadAxis(pad_, PadAxis::RZ, 20000);
    script_.SetPadAxis(pad_, PadAxis::Y, -3);
    script_.PressPadButton(pad_, 0);
    // 31 is the last index of the 32 button bytes and 32 is one past the end.
    script_.PressPadButton(pad_, 31);
    script_.PressPadButton(pad_, 32);
    JoyState state = Read();
    EXPECT_EQ(state.X, 3999);
    EXPECT_EQ(state.RZ, 10000);
    EXPECT_EQ(state.Y, 0);
    EXPECT_EQ(state.Z, 5000);
    EXPECT_EQ(state.Buttons[0], 0x80);
    EXPECT_EQ(state.Buttons[31], 0x80);

    script_.ReleasePadButton(pad_, 0);
    EXPECT_EQ(Read().Buttons[0], 0);

    // A range whose ends are equal is refused. The next call shows that a valid range is accepted
    // even while the pad is acquired.
    EXPECT_EQ(device_->SetAxisRange(10, 10), kInputErrInvalidParam);
    EXPECT_EQ(device_->SetAxisRange(-100, 100), kInputOk);
    state = Read();
    EXPECT_EQ(state.Z, 0);    // rest is the middle of the new range
    EXPECT_EQ(state.X, 100);  // 3999 clamped into it
}

TEST_F(ScriptPadTest, AnUnpluggedOrFailingPadReadsAtRest) {
    script_.SetPadAxis(pad_, PadAxis::X, 0);
    script_.PressPadButton(pad_, 1);
    script_.Fail(pad_, InputOp::Read, kInputErrGeneric);
    // One scripted read fault makes both calls inside Read fail, the Poll as well as the GetState.
    ExpectRest(Read(kInputErrGeneric));
    script_.ClearFaults();
    EXPECT_EQ(Read().X, 0);

    script_.SetFocus(false);
    // Without the focus the read still succeeds, since the pad has a background level, but it
    // reports the rest position in place of the held axis and button.
    ExpectRest(Read());
    // Given back so that the rest position below can only come from the unplugged pad.
    script_.SetFocus(true);

    script_.DisconnectPad(pad_);
    ExpectRest(Read(kInputErrUnplugged));
    ASSERT_EQ(device_->Unacquire(), kInputOk);
    EXPECT_EQ(device_->Acquire(), kInputErrUnplugged);
}

// The mapping is linear and clamped. For the value 0 in -32768 to 32767 it gives 32768 * 10000 /
// 65535, about 5000.08, so 5000; -40000 lies below the range and gives 0.
TEST(InputAxisMapping, StickAndTriggerValuesSpreadOverTheRange) {
    const struct {
        std::int64_t Value, FromMin, FromMax;
        std::int32_t Expected;
    } cases[] = {
        {-32768, -32768, 32767, 0}, {32767, -32768, 32767, 10000}, {0, -32768, 32767, 5000},
        {-40000, -32768, 32767, 0}, {40000, -32768, 32767, 10000}, {0, 0, 32767, 0},
        {32767, 0, 32767, 10000},   {16384, 0, 32767, 5000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(detail::MapAxis(c.Value, c.FromMin, c.FromMax, 0, 10000), c.Expected) << c.Value;
    }
}

TEST(InputBackendChoice, HeadlessRunsUseTheScript) {
    const char* saved = std::getenv("PYL_HEADLESS");
    // Copied before setenv runs, because changing the variable may invalidate the pointer that
    // getenv returned.
    const std::string restore = saved != nullptr ? saved : "";
    setenv("PYL_HEADLESS", "1", 1);
    EXPECT_EQ(ChooseInputBackend(), InputBackend::Script);
    setenv("PYL_HEADLESS", "0", 1);  // no window system started in this process: still the script
    EXPECT_EQ(ChooseInputBackend(), InputBackend::Script);
    // A variable that was not set is removed again and not left as an empty string, so later tests
    // find the environment as it was.
    if (saved != nullptr) {
        setenv("PYL_HEADLESS", restore.c_str(), 1);
    } else {
        unsetenv("PYL_HEADLESS");
    }
}

}  // namespace
