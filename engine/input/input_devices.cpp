// The input devices: start-up and release, the per-frame poll, the on-demand keyboard read and the
// pressed-once and auto-repeat rules.
#include "input/input_devices.h"

#include <algorithm>
#include <string>

#include "core/engine_error.h"
#include "core/session_log.h"
#include "input/input_state.h"
#include "render/render_context.h"

namespace pyl {

namespace {

constexpr std::int32_t kDefaultMaxMovement = 32;
constexpr std::uint32_t kBackgroundShared = plat::kCoopNonExclusive | plat::kCoopBackground;
constexpr std::uint32_t kForegroundExclusive = plat::kCoopExclusive | plat::kCoopForeground;

const char* const kInitHeading = "Error: (init_di)";

// Raises EngineError for a failed input call: source `operation`, the call's result and its text.
void CheckInput(plat::InputResult result, const char* operation) {
    if (plat::InputFailed(result)) {
        throw EngineError(operation, result, std::string(plat::InputResultText(result)));
    }
}

// Reads a device's state; a device that lost its acquisition is acquired and read once more. A missing
// device, like a failed read, leaves the rest state in `state`.
template <class Device, class State>
bool ReadDevice(Device* device, State& state) {
    if (device == nullptr) {
        state = State{};
        return false;
    }
    plat::InputResult result = device->GetState(state);
    if (result == plat::kInputErrNotAcquired) {
        device->Acquire();
        result = device->GetState(state);
    }
    return !plat::InputFailed(result);
}

// Sets up pad `pad` (1 or 2) from the attached device `instance`; false, with the pad left absent, when
// it will not open.
bool OpenGamePad(InputState& input, plat::WindowId window, std::int32_t pad, plat::DeviceInstance instance,
                 const SessionLog& log) {
    GamePadState& pads = input.GamePad;
    const auto slot = static_cast<std::size_t>(pad);
    std::unique_ptr<plat::GamePadDevice>& device = pads.PadDevices[slot];
    try {
        CheckInput(input.DirectInput->CreateGamePad(instance, device), "InputSystem.CreateGamePad");
        CheckInput(device->SetCooperativeLevel(window, kBackgroundShared), "GamePadDevice.SetCooperativeLevel");
        CheckInput(device->GetCapabilities(pads.PadCaps[slot]), "GamePadDevice.GetCapabilities");
        pads.AxisRange = PadAxisRange{kPadAxisMinimum, kPadAxisMaximum};
        CheckInput(device->SetAxisRange(pads.AxisRange.Minimum, pads.AxisRange.Maximum), "GamePadDevice.SetAxisRange");
        (pad == 1 ? pads.Pad1ButtonTotal : pads.Pad2ButtonTotal) = pads.PadCaps[slot].Buttons;
        CheckInput(device->Acquire(), "GamePadDevice.Acquire");
        pads.PadPresent[slot] = true;
        return true;
    } catch (...) {
        // The game needs no pad: a pad that will not open is reported and left out.
        device.reset();
        pads.PadCaps[slot] = plat::PadCapabilities{};
        (pad == 1 ? pads.Pad1ButtonTotal : pads.Pad2ButtonTotal) = 0;
        log.WriteErrorBlock(kInitHeading, {}, CurrentErrorDetails());
        return false;
    }
}

void OpenGamePads(InputState& input, plat::WindowId window, const SessionLog& log) {
    GamePadState& pads = input.GamePad;
    pads.PadTotal = 0;
    // One kind only, the first that has a device attached: game pads, then joysticks, then any controller.
    for (const plat::DeviceType type :
         {plat::DeviceType::GamePad, plat::DeviceType::Joystick, plat::DeviceType::GameControllerClass}) {
        pads.PadEnumeration = input.DirectInput->EnumDevices(type);
        if (!pads.PadEnumeration.empty()) break;
    }
    // The first two devices of the enumeration are tried in order; the pads are numbered by the devices that
    // open, so a first device that will not open leaves pad 1 to the second.
    const std::size_t tried = std::min(pads.PadEnumeration.size(), static_cast<std::size_t>(kGamePadCount));
    for (std::size_t i = 0; i < tried; ++i) {
        if (OpenGamePad(input, window, pads.PadTotal + 1, pads.PadEnumeration[i], log)) ++pads.PadTotal;
    }
}

}  // namespace

bool InitDirectInput(InputState& input, const DeviceSettings& display, const SessionLog& log) {
    log.Write("Initializing Direct Input");
    try {
        CheckInput(plat::InputSystem::Create(input.DirectInput), "InputSystem.Create");
        const auto window = static_cast<plat::WindowId>(display.FormhWnd);

        KeyboardState& keyboard = input.Keyboard;
        CheckInput(input.DirectInput->CreateKeyboard(keyboard.Device), "InputSystem.CreateKeyboard");
        CheckInput(keyboard.Device->SetCooperativeLevel(window, kBackgroundShared),
                   "KeyboardDevice.SetCooperativeLevel");
        // An acquire that fails now (a foreground device whose window has no focus yet) is made good by the
        // first read, which acquires a device that is not acquired: it must not stop the start-up.
        keyboard.Device->Acquire();

        MouseState& mouse = input.Mouse;
        CheckInput(input.DirectInput->CreateMouse(mouse.Device), "InputSystem.CreateMouse");
        const bool exclusive = !display.Windowed && display.FullScreenMouseModeExclusive;
        CheckInput(mouse.Device->SetCooperativeLevel(window, exclusive ? kForegroundExclusive : kBackgroundShared),
                   "MouseDevice.SetCooperativeLevel");
        mouse.Device->Acquire();

        if (!input.MouseDefaultsSet) {
            mouse.Speed = 1.0F;
            mouse.MaxXMovement = kDefaultMaxMovement;
            mouse.MaxYMovement = kDefaultMaxMovement;
            input.MouseDefaultsSet = true;
        }
        input.GamePad.PadPresent.fill(false);
        OpenGamePads(input, window, log);
        return true;
    } catch (...) {
        log.WriteErrorBlock(kInitHeading, {}, CurrentErrorDetails());
        return false;
    }
}

void ReleaseDirectInput(InputState& input) {
    GamePadState& pads = input.GamePad;
    pads.PadEnumeration.clear();
    pads.PadDevices[1].reset();
    pads.PadDevices[2].reset();
    input.Keyboard.Device.reset();
    input.Mouse.Device.reset();
    input.DirectInput.reset();
}

void EndDirectInput(InputState& input) {
    ReleaseDirectInput(input);
    input.Mouse = MouseState{};
    input.MouseDefaultsSet = false;
}

bool RefreshKeyboardState(KeyboardState& keyboard) {
    return ReadDevice(keyboard.Device.get(), keyboard.KeyStates);
}

void PollInput(InputState& input) {
    RefreshKeyboardState(input.Keyboard);

    MouseState& mouse = input.Mouse;
    plat::MouseState raw;
    mouse.ButtonsLost = !ReadDevice(mouse.Device.get(), raw) || !mouse.Device->LastReadLive();
    mouse.RawX = raw.X;
    mouse.RawY = raw.Y;
    mouse.RawZ = raw.Z;
    mouse.ButtonStates = raw.Buttons;

    // The limits are compared in 64 bits so that no limit the program sets can overflow the negation.
    const auto limit = [](std::int32_t movement, std::int32_t maximum) {
        const std::int64_t most = maximum;
        if (movement > most) return maximum;
        if (movement < -most) return static_cast<std::int32_t>(std::min<std::int64_t>(-most, INT32_MAX));
        return movement;
    };
    mouse.XM = limit(mouse.RawX, mouse.MaxXMovement);
    mouse.YM = limit(mouse.RawY, mouse.MaxYMovement);
    mouse.ZM = mouse.RawZ;

    mouse.X = mouse.X + static_cast<float>(mouse.XM) * mouse.Speed;
    mouse.Y = mouse.Y + static_cast<float>(mouse.YM) * mouse.Speed;
    if (mouse.X < mouse.XMin) {
        mouse.X = mouse.XMin;
    } else if (mouse.X > mouse.XMax) {
        mouse.X = mouse.XMax;
    }
    if (mouse.Y < mouse.YMin) {
        mouse.Y = mouse.YMin;
    } else if (mouse.Y > mouse.YMax) {
        mouse.Y = mouse.YMax;
    }
}

bool KeyIsDown(const KeyboardState& keyboard, std::int32_t keyCode) {
    if (keyCode < 0 || keyCode >= kKeyCodeCount) return false;
    return (keyboard.KeyStates[static_cast<std::size_t>(keyCode)] & kInputDownBit) != 0;
}

std::int32_t IsMouseButton1Down(const MouseState& mouse) {
    return (mouse.ButtonStates[0] & kInputDownBit) != 0 ? 1 : 0;
}

bool PressOnceStep(bool& latch, bool down) {
    if (latch) {
        if (!down) latch = false;
        return false;
    }
    if (down) latch = true;
    return down;
}

bool FireRepeatStep(FireRepeatRecord& record, bool down, float delta) {
    if (!down) {
        record.Fired = false;
        record.HeldTime = 0.0F;
        return false;
    }
    record.HeldTime += delta;
    if (record.HeldTime > record.RepeatDelay) {
        record.RepeatTimer += delta;
        if (record.RepeatTimer > record.RepeatSpeed) {
            record.RepeatTimer = 0.0F;
            return true;
        }
        return false;
    }
    if (!record.Fired) {
        record.Fired = true;
        return true;
    }
    return false;
}

}  // namespace pyl
