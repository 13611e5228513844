// The SDL input backend without a display: SDL's dummy video driver gives a window, the tests feed SDL
// events through the window pump's hook, and a virtual SDL game controller stands in for a pad. Tests skip
// where this SDL build cannot provide these.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "input/internal/sdl_event_feed.h"
#include "pylplatform/input/input.h"
#include "pylplatform/input/key_codes.h"

namespace {

using namespace plat;

// Runs the SDL backend on a hidden window. The helpers build one SDL event each and hand it
// straight to FeedSdlInputEvent, without SDL's own queue, so its effect is there for the next read
// through Keys or Mouse.
class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads this variable when video starts, so it has to be set before SDL_Init.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // The dummy driver never gives a window the keyboard focus, and SDL drops pad input of programs
        // without it unless told otherwise.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            // Skipping returns from SetUp and the test body does not run, but TearDown still does,
            // so it has to cope with a null window and null devices.
            GTEST_SKIP() << "no SDL video driver: " << SDL_GetError();
        }
        window_ = SDL_CreateWindow("input test", 0, 0, 64, 48, SDL_WINDOW_HIDDEN);
        if (window_ == nullptr) {
            GTEST_SKIP() << "no SDL window: " << SDL_GetError();
        }
        id_ = SDL_GetWindowID(window_);
        ASSERT_EQ(InputSystem::Create(system_, InputBackend::Sdl), kInputOk);
        ASSERT_EQ(system_->CreateKeyboard(keyboard_), kInputOk);
        ASSERT_EQ(system_->CreateMouse(mouse_), kInputOk);
        ASSERT_EQ(keyboard_->SetCooperativeLevel(id_, kCoopNonExclusive | kCoopBackground), kInputOk);
        ASSERT_EQ(mouse_->SetCooperativeLevel(id_, kCoopNonExclusive | kCoopForeground), kInputOk);
        // Has to come before the mouse is acquired: its foreground level needs the focus, and the
        // dummy driver will not report it by itself.
        Focus(SDL_WINDOWEVENT_FOCUS_GAINED);
        ASSERT_EQ(keyboard_->Acquire(), kInputOk);
        ASSERT_EQ(mouse_->Acquire(), kInputOk);
    }
    void TearDown() override {
        // The devices go before the system that made them, and all of them before SDL_Quit ends
        // the library they use.
        keyboard_.reset();
        mouse_.reset();
        system_.reset();
        if (window_ != nullptr) {
            // Pairs with the focus gained in SetUp, so the backend does not go on treating a
            // destroyed window as focused.
            Focus(SDL_WINDOWEVENT_FOCUS_LOST);
            SDL_DestroyWindow(window_);
        }
        SDL_Quit();
    }

    void Focus(SDL_WindowEventID what) {
        // The event starts zeroed, so fields the helper does not set have a known value. The
        // window id ties the event to the window the devices were given.
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = static_cast<std::uint8_t>(what);
        event.window.windowID = id_;
        FeedSdlInputEvent(event);
    }
    void Key(SDL_Scancode scancode, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = id_;
        // Only the scancode is filled in, so the backend has to find the key by its position and
        // not by its layout-dependent key symbol.
        event.key.keysym.scancode = scancode;
        FeedSdlInputEvent(event);
    }
    void Motion(int dx, int dy) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = id_;
        // Only the relative fields are set and the pointer position stays 0, so the movement the
        // mouse reports must come from these two.
        event.motion.xrel = dx;
        event.motion.yrel = dy;
        FeedSdlInputEvent(event);
    }
    void Button(std::uint8_t button, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = id_;
        event.button.button = button;
        FeedSdlInputEvent(event);
    }
    void Wheel(int notches, bool flipped) {
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.windowID = id_;
        event.wheel.y = notches;
        // SDL marks a reversed wheel with this flag and leaves the sign of y as it is, so the
        // backend has to turn the sign itself.
        event.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
        FeedSdlInputEvent(event);
    }
    KeyboardState Keys(InputResult expected = kInputOk) {
        KeyboardState keys{};
        EXPECT_EQ(keyboard_->GetState(keys), expected);
        return keys;
    }
    MouseState Mouse(InputResult expected = kInputOk) {
        MouseState state;
        EXPECT_EQ(mouse_->GetState(state), expected);
        return state;
    }

    SDL_Window* window_ = nullptr;
    WindowId id_ = 0;
    std::unique_ptr<InputSystem> system_;
    std::unique_ptr<KeyboardDevice> keyboard_;
    std::unique_ptr<MouseDevice> mouse_;
};

TEST_F(SdlInputTest, KeyEventsSetTheClassicKeyBytes) {
    Key(SDL_SCANCODE_A, true);
    Key(SDL_SCANCODE_KP_ENTER, true);
    Key(SDL_SCANCODE_F24, true);  // no code: ignored
    KeyboardState keys = Keys();
    EXPECT_EQ(keys[kKeyA], 0x80);
    EXPECT_EQ(keys[kKeyPadEnter], 0x80);
    // The keypad Enter must not also set the main Enter key; each has a byte of its own.
    EXPECT_EQ(keys[kKeyEnter], 0);
    Key(SDL_SCANCODE_A, false);
    keys = Keys();
    EXPECT_EQ(keys[kKeyA], 0);
    EXPECT_EQ(keys[kKeyPadEnter], 0x80);
}

TEST_F(SdlInputTest, MouseEventsGiveRelativeMovementButtonsAndWheel) {
    Motion(5, -3);
    Motion(7, 10);
    Button(SDL_BUTTON_RIGHT, true);
    Button(SDL_BUTTON_X1, true);
    Button(SDL_BUTTON_X2, true);  // beyond the four buttons: ignored
    Wheel(2, false);
    MouseState state = Mouse();
    // Movement is added up between reads: 5 + 7 = 12 and -3 + 10 = 7. Two wheel notches of 120
    // units each give 240.
    EXPECT_EQ(state.X, 12);
    EXPECT_EQ(state.Y, 7);
    EXPECT_EQ(state.Z, 240);
    // SDL numbers the buttons left, middle, right, X1, while the state orders them left, right,
    // middle, X1. So the right button sets byte 1 and X1 sets byte 3.
    EXPECT_EQ(state.Buttons, (std::array<std::uint8_t, 4>{0, 0x80, 0, 0x80}));

    Button(SDL_BUTTON_RIGHT, false);
    Button(SDL_BUTTON_LEFT, true);
    Button(SDL_BUTTON_MIDDLE, true);
    Wheel(1, true);
    state = Mouse();
    EXPECT_EQ(state.X, 0);
    // One notch with the flipped flag counts as -120. The 240 of the first read is gone, since a
    // read takes the wheel movement too.
    EXPECT_EQ(state.Z, -120);
    // X1 is still down from the first group of events, because reading does not release buttons.
    EXPECT_EQ(state.Buttons, (std::array<std::uint8_t, 4>{0x80, 0, 0x80, 0x80}));
}

TEST_F(SdlInputTest, LosingTheFocusReleasesEverything) {
    Key(SDL_SCANCODE_W, true);
    Button(SDL_BUTTON_LEFT, true);
    Motion(30, 0);
    Focus(SDL_WINDOWEVENT_FOCUS_LOST);
    Motion(30, 0);  // hovering over the window without the focus

    EXPECT_EQ(Keys()[kKeyW], 0);
    // The foreground mouse loses its acquisition with the focus, while the background keyboard
    // above still reads without an error.
    const MouseState lost = Mouse(kInputErrNotAcquired);
    EXPECT_EQ(lost.X, 0);
    EXPECT_EQ(lost.Buttons[0], 0);
    EXPECT_EQ(mouse_->Acquire(), kInputErrOtherAppHasPrio);

    Focus(SDL_WINDOWEVENT_FOCUS_GAINED);
    ASSERT_EQ(mouse_->Acquire(), kInputOk);
    // Neither the motion before the focus went nor the one after it may turn up in the first read
    // after Acquire.
    const MouseState back = Mouse();
    EXPECT_EQ(back.X, 0);
    EXPECT_EQ(back.Buttons[0], 0);
    EXPECT_EQ(Keys()[kKeyW], 0);
}

TEST_F(SdlInputTest, CooperativeLevelsNeedAnExistingWindow) {
    // Given up first, because an acquired keyboard refuses any change of level and the window id
    // would not be what is tested.
    ASSERT_EQ(keyboard_->Unacquire(), kInputOk);
    EXPECT_EQ(keyboard_->SetCooperativeLevel(id_ + 1000, kCoopNonExclusive | kCoopBackground), kInputErrInvalidHandle);
    EXPECT_EQ(keyboard_->SetCooperativeLevel(id_, kCoopNonExclusive | kCoopBackground), kInputOk);
}

TEST_F(SdlInputTest, TheBackendFollowsTheWindowSystem) {
    const char* saved = std::getenv("PYL_HEADLESS");
    const std::string restore = saved != nullptr ? saved : "";
    // A value inherited from the environment could force the script backend, so it is removed
    // before the first check. SetUp has started SDL video, which leaves the SDL backend as the
    // choice.
    unsetenv("PYL_HEADLESS");
    EXPECT_EQ(ChooseInputBackend(), InputBackend::Sdl);
    setenv("PYL_HEADLESS", "1", 1);
    EXPECT_EQ(ChooseInputBackend(), InputBackend::Script);
    if (saved != nullptr) {
        setenv("PYL_HEADLESS", restore.c_str(), 1);
    } else {
        unsetenv("PYL_HEADLESS");
    }
}

TEST_F(SdlInputTest, AVirtualControllerIsAGamePad) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // The virtual pad gets every axis and button that SDL's controller layout defines, so the
    // controller constants can serve as indexes below.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "input test pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) {
        GTEST_SKIP() << "no virtual joystick: " << SDL_GetError();
    }
    // A device index is only a position in SDL's current list and can shift as devices come and
    // go. The instance id stays with the device, and it is what EnumDevices and CreateGamePad work
    // with.
    const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(index);
    EXPECT_EQ(system_->EnumDevices(DeviceType::GamePad), (std::vector<DeviceInstance>{instance}));
    EXPECT_EQ(system_->EnumDevices(DeviceType::GameControllerClass), (std::vector<DeviceInstance>{instance}));
    // The controller is listed as a game pad and must not appear a second time as a plain
    // joystick.
    EXPECT_TRUE(system_->EnumDevices(DeviceType::Joystick).empty());

    std::unique_ptr<GamePadDevice> pad;
    ASSERT_EQ(system_->CreateGamePad(instance, pad), kInputOk);
    PadCapabilities caps;
    ASSERT_EQ(pad->GetCapabilities(caps), kInputOk);
    EXPECT_GE(caps.Buttons, 11);
    ASSERT_EQ(pad->SetCooperativeLevel(id_, kCoopNonExclusive | kCoopBackground), kInputOk);
    ASSERT_EQ(pad->SetAxisRange(0, 10000), kInputOk);
    ASSERT_EQ(pad->Acquire(), kInputOk);

    // SDL finds a joystick by instance id only while it is open, so this works only after
    // CreateGamePad has opened it.
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(instance);
    ASSERT_NE(joystick, nullptr);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_RIGHTY, 32767);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1);
    // SDL applies virtual axis and button values at its next joystick update, so the pad is polled
    // before its state is read.
    ASSERT_EQ(pad->Poll(), kInputOk);
    JoyState state;
    ASSERT_EQ(pad->GetState(state), kInputOk);
    // The full range -32768 to 32767 is spread over 0 to 10000: the left end of the left stick
    // gives 0 and the far end of the right stick's vertical axis gives 10000 in RZ. The untouched
    // Y stays in the middle.
    EXPECT_EQ(state.X, 0);
    EXPECT_EQ(state.Y, 5000);
    EXPECT_EQ(state.RZ, 10000);
    EXPECT_EQ(state.RX, 0);
    EXPECT_EQ(state.Buttons[0], 0x80);
    EXPECT_EQ(state.Buttons[1], 0);
    // The hat angle is in hundredths of a degree, clockwise from up. Right is 9000 and down is
    // 18000, so both together give 13500.
    EXPECT_EQ(state.Pov[0], 13500U);

    // The index is still valid because no device was attached or removed since it was handed out.
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
    EXPECT_EQ(pad->Poll(), kInputErrUnplugged);
    // The state still holds the values of the last good read, so the checks below show that a
    // failed read overwrites them with the rest position.
    ASSERT_EQ(pad->GetState(state), kInputErrUnplugged);
    EXPECT_EQ(state.X, 5000);
    EXPECT_EQ(state.Buttons[0], 0);
    EXPECT_EQ(state.Pov[0], kPovCentred);
}

}  // namespace
