// The SDL2 input backend: keyboard, mouse and focus state kept from the events the window's pump feeds
// (input/internal/sdl_event_feed.h), and game pads through SDL's game-controller interface.
#include <algorithm>
#include <limits>

#include "input/internal/sdl_event_feed.h"
#include "input_source.h"

namespace plat {
namespace {

// The SDL events seen so far, reduced to the state the devices read. One per process, like SDL's queue.
struct SdlInputTracker {
    // Indexed by the PC key code, not by the SDL scancode; kKeyDownBit while the key is down,
    // otherwise 0.
    KeyboardState Keys{};
    // Sums since the last take. They are 64 bits wide, so movement nobody collects for a long time
    // does not overflow; TakeMouse clamps them.
    std::int64_t MoveX = 0, MoveY = 0, MoveZ = 0;
    // Indexed by MouseButtonIndex, so byte 1 is the right button and byte 2 the middle one, unlike
    // SDL's own order.
    std::array<std::uint8_t, 4> Buttons{};
    WindowId Focused = 0;  // the window with the input focus, 0 for none

    void ClearPressed() {
        Keys.fill(0);
        Buttons.fill(0);
        DropMovement();
    }
    void DropMovement() { MoveX = MoveY = MoveZ = 0; }
    // When focus is lost, releases made in another program never arrive, and keys held at that
    // moment would stay down for good, so everything is cleared. A direct change from one window
    // of the program to another keeps what is held.
    void SetFocus(WindowId window) {
        if (window == 0) {
            ClearPressed();
        }
        Focused = window;
    }
};

// All SdlSource objects share this one tracker, so movement taken through one is gone for the
// others.
SdlInputTracker& Tracker() {
    static SdlInputTracker tracker;
    return tracker;
}

// Mouse button byte of an SDL button: left, right, middle, first side button; -1 for the rest.
int MouseButtonIndex(std::uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        case SDL_BUTTON_X1:
            return 3;
        // Further side buttons have no byte in the state, and the caller skips them on -1.
        default:
            return -1;
    }
}

std::int32_t ClampToInt32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// Z units for one wheel notch: turning by 2 notches adds 240.
constexpr std::int32_t kWheelNotch = 120;

// Buttons in the order they are numbered on the pad; the direction pad is the POV instead.
constexpr SDL_GameControllerButton kPadButtons[] = {
    SDL_CONTROLLER_BUTTON_A,
    SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_BACK,
    SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_LEFTSTICK,
    SDL_CONTROLLER_BUTTON_RIGHTSTICK,
    SDL_CONTROLLER_BUTTON_GUIDE,
    SDL_CONTROLLER_BUTTON_MISC1,
    SDL_CONTROLLER_BUTTON_PADDLE1,
    SDL_CONTROLLER_BUTTON_PADDLE2,
    SDL_CONTROLLER_BUTTON_PADDLE3,
    SDL_CONTROLLER_BUTTON_PADDLE4,
    SDL_CONTROLLER_BUTTON_TOUCHPAD,
};

class SdlPadSource final : public detail::PadSource {
public:
    // Takes ownership of the open controller. Buttons the pad lacks are left out and the later
    // ones move up: without the guide and misc buttons, the first paddle is number 10 and not 12.
    explicit SdlPadSource(SDL_GameController* controller) : controller_(controller) {
        for (const SDL_GameControllerButton button : kPadButtons) {
            if (SDL_GameControllerHasButton(controller_.get(), button) == SDL_TRUE) {
                buttons_.push_back(button);
            }
        }
    }

    bool Attached() const override { return SDL_GameControllerGetAttached(controller_.get()) == SDL_TRUE; }
    int ButtonCount() const override { return static_cast<int>(buttons_.size()); }
    // SDL refreshes all open controllers in this call, not just this one.
    void Update() override { SDL_GameControllerUpdate(); }

    void Read(JoyState& state, std::int32_t minimum, std::int32_t maximum) const override {
        state = GamePadDevice::RestState(minimum, maximum);
        const auto stick = [&](SDL_GameControllerAxis axis) {
            // A stick swings both ways, so the full signed range is mapped. With a range of -1000
            // to 1000, -32768 gives -1000, 0 gives 0 and 32767 gives 1000.
            return detail::MapAxis(SDL_GameControllerGetAxis(controller_.get(), axis), -32768, 32767, minimum, maximum);
        };
        const auto trigger = [&](SDL_GameControllerAxis axis) {
            // A trigger goes from 0 up, so when released it reads `minimum` and not the middle:
            // with -1000 to 1000 it rests at -1000.
            return detail::MapAxis(SDL_GameControllerGetAxis(controller_.get(), axis), 0, 32767, minimum, maximum);
        };
        state.X = stick(SDL_CONTROLLER_AXIS_LEFTX);
        state.Y = stick(SDL_CONTROLLER_AXIS_LEFTY);
        // The right stick is reported on Z and RZ, because RX and RY carry the triggers.
        state.Z = stick(SDL_CONTROLLER_AXIS_RIGHTX);
        state.RZ = stick(SDL_CONTROLLER_AXIS_RIGHTY);
        state.RX = trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT);
        state.RY = trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
        // Stops at the shorter of the two lists; button bytes the pad does not have keep their
        // rest value.
        for (std::size_t i = 0; i < buttons_.size() && i < state.Buttons.size(); ++i) {
            state.Buttons[i] = Down(buttons_[i]) ? 0x80 : 0;
        }
        state.Pov[0] = DirectionPad();
    }

private:
    // Lets unique_ptr close the controller when the pad source is destroyed.
    struct Closer {
        void operator()(SDL_GameController* controller) const { SDL_GameControllerClose(controller); }
    };

    bool Down(SDL_GameControllerButton button) const {
        return SDL_GameControllerGetButton(controller_.get(), button) != 0;
    }

    // The direction pad as a POV angle in hundredths of a degree clockwise from up.
    std::uint32_t DirectionPad() const {
        // Opposite directions held together cancel out to 0.
        const int dx =
            (Down(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) ? 1 : 0) - (Down(SDL_CONTROLLER_BUTTON_DPAD_LEFT) ? 1 : 0);
        // Down counts as positive, so the first row of the table below is the one for up.
        const int dy = (Down(SDL_CONTROLLER_BUTTON_DPAD_DOWN) ? 1 : 0) - (Down(SDL_CONTROLLER_BUTTON_DPAD_UP) ? 1 : 0);
        // Indexed by (dy + 1) * 3 + (dx + 1).
        constexpr std::uint32_t kAngles[9] = {31500, 0, 4500, 27000, kPovCentred, 9000, 22500, 18000, 13500};
        // Up and right give dy = -1 and dx = 1, so index 0 * 3 + 2 = 2 and 4500, that is 45
        // degrees. Nothing held gives index 4, the centred value.
        return kAngles[(dy + 1) * 3 + (dx + 1)];
    }

    std::unique_ptr<SDL_GameController, Closer> controller_;
    std::vector<SDL_GameControllerButton> buttons_;
};

class SdlSource final : public detail::InputSource {
public:
    SdlSource() {
        SdlInputTracker& tracker = Tracker();
        // A window may have gained focus before any event was fed, so the current focus is asked
        // for once here. Without SDL video there is nothing to ask, and the tracked focus stays.
        if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
            SDL_Window* focused = SDL_GetKeyboardFocus();
            tracker.SetFocus(focused != nullptr ? SDL_GetWindowID(focused) : 0);
        }
        // Movement from before this source existed must not show up in its first take.
        tracker.DropMovement();
    }
    // Matches the SDL_InitSubSystem call in MakeSdlInputSource. SDL counts starts and stops, so
    // one source ending does not shut down the controllers of another.
    ~SdlSource() override { SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER); }
    // A copy would run the destructor a second time for a single start and upset that count.
    SdlSource(const SdlSource&) = delete;
    SdlSource& operator=(const SdlSource&) = delete;

    InputResult Fault(DeviceInstance, InputOp) const override { return kInputOk; }
    bool WindowExists(WindowId window) const override {
        return window == 0 || (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GetWindowFromID(window) != nullptr);
    }
    bool HasFocus(WindowId window) const override {
        const WindowId focused = Tracker().Focused;
        return window == 0 ? focused != 0 : focused == window;
    }
    void ReadKeys(KeyboardState& keys) override { keys = Tracker().Keys; }
    void TakeMouse(MouseState& state) override {
        SdlInputTracker& tracker = Tracker();
        state.X = ClampToInt32(tracker.MoveX);
        state.Y = ClampToInt32(tracker.MoveY);
        state.Z = ClampToInt32(tracker.MoveZ);
        state.Buttons = tracker.Buttons;
        // Only the movement is dropped; a button still held shows again at the next take.
        tracker.DropMovement();
    }
    void DropMouseMovement() override { Tracker().DropMovement(); }
    void SetRelativeMouseMode(bool on) override {
        // Without a window system there is no pointer to hold; movement still comes from the events.
        if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
            SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
        }
    }
    std::vector<DeviceInstance> EnumDevices(DeviceType type) const override {
        std::vector<DeviceInstance> found;
        if (type == DeviceType::Joystick) {
            return found;  // every controller SDL knows is offered as a game pad
        }
        const int count = SDL_NumJoysticks();
        for (int index = 0; index < count; ++index) {
            if (SDL_IsGameController(index) == SDL_TRUE) {
                // The instance id is returned because it stays with a device, while an index can
                // shift when pads come and go.
                found.push_back(SDL_JoystickGetDeviceInstanceID(index));
            }
        }
        return found;
    }
    std::unique_ptr<detail::PadSource> OpenPad(DeviceInstance instance, InputResult& result) override {
        // The index belonging to the id is searched again at each opening, as it may have changed
        // since EnumDevices.
        const int count = SDL_NumJoysticks();
        for (int index = 0; index < count; ++index) {
            if (SDL_JoystickGetDeviceInstanceID(index) != instance || SDL_IsGameController(index) != SDL_TRUE) {
                continue;
            }
            SDL_GameController* controller = SDL_GameControllerOpen(index);
            if (controller == nullptr) {
                // The pad is there but SDL could not open it; a pad not found at all gets
                // kInputErrDeviceNotReg below.
                result = kInputErrGeneric;
                return nullptr;
            }
            result = kInputOk;
            return std::make_unique<SdlPadSource>(controller);
        }
        result = kInputErrDeviceNotReg;
        return nullptr;
    }
};

}  // namespace

// Focus decides what is kept: without a focused window, keys, movement, buttons and wheel turns
// are ignored. Events have to be fed in the order SDL queued them, or a release could be stored
// before its press.
void FeedSdlInputEvent(const SDL_Event& event) {
    SdlInputTracker& tracker = Tracker();
    switch (event.type) {
        case SDL_WINDOWEVENT:
            // A loss counts only when it comes from the window now holding focus. If window 2
            // reports its gain before window 1 reports its loss, the late loss must not clear the
            // keys held in window 2.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                tracker.SetFocus(event.window.windowID);
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && event.window.windowID == tracker.Focused) {
                tracker.SetFocus(0);
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Key events go only to the window with the keyboard focus.
            if (tracker.Focused == 0 && event.key.windowID != 0) {
                // Takes the focus from the key event when no gain was seen, so this first key
                // press is not lost.
                tracker.SetFocus(event.key.windowID);
            }
            const int code = KeyCodeForSdlScancode(event.key.keysym.scancode);
            if (code != 0 && tracker.Focused != 0) {
                // Repeat events of a held key write the same value again and change nothing.
                tracker.Keys[static_cast<std::size_t>(code)] = event.type == SDL_KEYDOWN ? kKeyDownBit : 0;
            }
            break;
        }
        case SDL_MOUSEMOTION:
            if (tracker.Focused != 0) {
                // Relative values are used, because the absolute position stands still in relative
                // mouse mode or at the screen edge.
                tracker.MoveX += event.motion.xrel;
                tracker.MoveY += event.motion.yrel;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int index = MouseButtonIndex(event.button.button);
            if (index >= 0 && tracker.Focused != 0) {
                tracker.Buttons[static_cast<std::size_t>(index)] = event.type == SDL_MOUSEBUTTONDOWN ? kKeyDownBit : 0;
            }
            break;
        }
        case SDL_MOUSEWHEEL:
            if (tracker.Focused != 0) {
                // With the flipped direction SDL reports the opposite sign, and negating it
                // restores the usual one: a flipped y of 1 becomes -1 and adds -120.
                const std::int64_t notches =
                    event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
                tracker.MoveZ += notches * kWheelNotch;
            }
            break;
        default:
            break;
    }
}

namespace detail {

// A successful start is undone by the destructor of SdlSource. On failure no source is made, so
// nothing is stopped that was never started.
std::shared_ptr<InputSource> MakeSdlInputSource(InputResult& result) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        result = kInputErrGeneric;
        return nullptr;
    }
    result = kInputOk;
    return std::make_shared<SdlSource>();
}

}  // namespace detail
}  // namespace plat
