// The input system object and its devices: the cooperative-level, acquisition, focus and rest-state rules
// shared by the SDL and script backends, and the choice of backend.
#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "input_source.h"

namespace plat {

// Maps each listed code to a fixed sentence, and any other value to the last text. The views point
// at string literals, so callers may keep them.
std::string_view InputResultText(InputResult result) {
    switch (result) {
        case kInputOk:
            return "The operation completed successfully.";
        case kInputErrNotAcquired:
            return "The input device is not acquired.";
        case kInputErrOtherAppHasPrio:
            return "Another window has the input focus.";
        case kInputErrInvalidHandle:
            return "The window is not valid.";
        case kInputErrInvalidParam:
            return "An argument is not valid.";
        case kInputErrAcquired:
            return "The input device is acquired.";
        case kInputErrDeviceNotReg:
            return "The input device is not attached.";
        case kInputErrUnplugged:
            return "The input device has been unplugged.";
        case kInputErrGeneric:
            return "The input system failed.";
        default:
            return "Unknown input error.";
    }
}

namespace detail {

// Maps a value linearly from one range to another, clamping at both ends. For example, 0 in
// -32768..32767 mapped to -1000..1000 gives (32768 * 2000 * 2 + 65535) / 131070 = 1000, and -1000
// + 1000 is 0.
std::int32_t MapAxis(std::int64_t value, std::int64_t fromMin, std::int64_t fromMax, std::int32_t toMin,
                     std::int32_t toMax) {
    // The two clamps also protect the division below: with an empty or reversed source range every
    // value returns here or at the next test, so `from` is above zero afterwards.
    if (value <= fromMin) {
        return toMin;
    }
    if (value >= fromMax) {
        return toMax;
    }
    // Widened before subtracting, because the span of a full 32-bit target range does not fit in
    // 32 bits.
    const std::int64_t span = std::int64_t{toMax} - toMin;
    // Numerator and divisor are both doubled so that adding `from` adds exactly one half. Mapping
    // 1 in 0..2 to 0..5 gives (1 * 5 * 2 + 2) / 4 = 3, so 2.5 goes up.
    const std::int64_t from = fromMax - fromMin;
    // Round half up; both factors are non-negative here.
    const std::int64_t scaled = ((value - fromMin) * span * 2 + from) / (from * 2);
    return static_cast<std::int32_t>(toMin + scaled);
}

}  // namespace detail

// ---- InputDevice

InputDevice::InputDevice(std::shared_ptr<detail::InputSource> source, DeviceInstance instance)
    : source_(std::move(source)), instance_(instance) {}

InputDevice::~InputDevice() = default;

InputResult InputDevice::SetCooperativeLevel(WindowId window, std::uint32_t flags) {
    if (const InputResult fault = source_->Fault(instance_, InputOp::SetCooperativeLevel); InputFailed(fault)) {
        return fault;
    }
    // The level is fixed while the device is acquired. The mouse works out its relative mode from
    // these flags only when acquisition changes, so new flags now would leave that mode out of
    // step.
    if (acquired_) {
        return kInputErrAcquired;
    }
    const std::uint32_t access = flags & (kCoopExclusive | kCoopNonExclusive);
    const std::uint32_t when = flags & (kCoopForeground | kCoopBackground);
    // Equality with a single flag demands exactly one of each pair: both flags together, or
    // neither, match nothing and are refused. Bits outside the two pairs are refused next.
    const bool oneEach = (access == kCoopExclusive || access == kCoopNonExclusive) &&
                         (when == kCoopForeground || when == kCoopBackground);
    if (!oneEach || (flags & ~(access | when)) != 0) {
        return kInputErrInvalidParam;
    }
    if (!source_->WindowExists(window)) {
        return kInputErrInvalidHandle;
    }
    // Stored only after every check has passed, so a refused call keeps the previous window and
    // flags.
    window_ = window;
    flags_ = flags;
    return kInputOk;
}

InputResult InputDevice::Acquire() {
    if (const InputResult fault = source_->Fault(instance_, InputOp::Acquire); InputFailed(fault)) {
        return fault;
    }
    // Tested before the acquired shortcut, so an unplugged pad is reported even if it is still
    // marked as acquired.
    if (!Attached()) {
        return kInputErrUnplugged;
    }
    if (acquired_) {
        return kInputOk;
    }
    // Only a foreground device needs the focus to be acquired; a background one may be acquired at
    // any time.
    if ((flags_ & kCoopForeground) != 0 && !source_->HasFocus(window_)) {
        return kInputErrOtherAppHasPrio;
    }
    SetAcquired(true);
    return kInputOk;
}

InputResult InputDevice::Unacquire() {
    SetAcquired(false);
    return kInputOk;
}

// Runs the hook only on a real change, so repeated Acquire or Unacquire calls have no side
// effects. The flag is set first because the mouse's hook reads the new state.
void InputDevice::SetAcquired(bool acquired) {
    if (acquired_ != acquired) {
        acquired_ = acquired;
        OnAcquireChanged();
    }
}

bool InputDevice::Exclusive() const {
    return (flags_ & kCoopExclusive) != 0;
}

// Shared gate for device reads: Result is what the caller returns, and Live says whether real
// input may be read. Live can be false with a successful result, so callers must test Live to
// choose between real data and the rest state.
InputDevice::ReadCheck InputDevice::CheckRead() {
    if (const InputResult fault = source_->Fault(instance_, InputOp::Read); InputFailed(fault)) {
        return {fault, false};
    }
    if (!Attached()) {
        return {kInputErrUnplugged, false};
    }
    if (!acquired_) {
        return {kInputErrNotAcquired, false};
    }
    // Focus loss is noticed here, at the next read. A foreground device loses its acquisition and
    // needs a new Acquire call once focus returns; a background device stays acquired and reads as
    // at rest.
    if (!source_->HasFocus(window_)) {
        if ((flags_ & kCoopForeground) != 0) {
            SetAcquired(false);
            return {kInputErrNotAcquired, false};
        }
        return {kInputOk, false};
    }
    return {kInputOk, true};
}

// ---- KeyboardDevice

KeyboardDevice::KeyboardDevice(std::shared_ptr<detail::InputSource> source)
    : InputDevice(std::move(source), kSysKeyboard) {}

InputResult KeyboardDevice::GetState(KeyboardState& keys) {
    const ReadCheck check = CheckRead();
    if (check.Live) {
        Source().ReadKeys(keys);
    } else {
        // The caller's array is overwritten on failure too, so a key held when focus went away
        // does not stay pressed.
        keys.fill(0);
    }
    return check.Result;
}

// ---- MouseDevice

MouseDevice::MouseDevice(std::shared_ptr<detail::InputSource> source) : InputDevice(std::move(source), kSysMouse) {}

MouseDevice::~MouseDevice() {
    // Done here and not left to the base destructor, where the call would no longer reach this
    // class's OnAcquireChanged and relative mouse mode could stay on.
    Unacquire();
}

InputResult MouseDevice::GetState(MouseState& state) {
    const ReadCheck check = CheckRead();
    lastReadLive_ = check.Live;
    if (check.Live) {
        Source().TakeMouse(state);
    } else {
        // Movement gathered during a dead read is thrown away, otherwise it would arrive as one
        // jump at the next live read.
        Source().DropMouseMovement();
        state = MouseState{};
    }
    return check.Result;
}

void MouseDevice::OnAcquireChanged() {
    // Movement made while the mouse was not acquired does not count.
    Source().DropMouseMovement();
    // Relative mode needs both acquisition and the exclusive level. The last request is
    // remembered, so the source is called only when the answer changes.
    const bool wanted = IsAcquired() && Exclusive();
    if (wanted != relativeMode_) {
        relativeMode_ = wanted;
        Source().SetRelativeMouseMode(wanted);
    }
}

// ---- GamePadDevice

GamePadDevice::GamePadDevice(std::shared_ptr<detail::InputSource> source, DeviceInstance instance,
                             std::unique_ptr<detail::PadSource> pad)
    : InputDevice(std::move(source), instance), pad_(std::move(pad)) {}

GamePadDevice::~GamePadDevice() = default;

bool GamePadDevice::Attached() const {
    return pad_->Attached();
}

InputResult GamePadDevice::GetCapabilities(PadCapabilities& caps) const {
    caps.Buttons = pad_->ButtonCount();
    return kInputOk;
}

InputResult GamePadDevice::SetAxisRange(std::int32_t minimum, std::int32_t maximum) {
    // An empty or reversed range is refused and the old one stays in force.
    if (minimum >= maximum) {
        return kInputErrInvalidParam;
    }
    rangeMin_ = minimum;
    rangeMax_ = maximum;
    return kInputOk;
}

// Poll is the step that updates the pad; GetState only reads it. Both run the full check, since
// focus or the connection can change between the two calls.
InputResult GamePadDevice::Poll() {
    const ReadCheck check = CheckRead();
    if (check.Live) {
        pad_->Update();
    }
    return check.Result;
}

InputResult GamePadDevice::GetState(JoyState& state) {
    const ReadCheck check = CheckRead();
    if (check.Live) {
        pad_->Read(state, rangeMin_, rangeMax_);
    } else {
        state = RestState(rangeMin_, rangeMax_);
    }
    return check.Result;
}

JoyState GamePadDevice::RestState(std::int32_t minimum, std::int32_t maximum) {
    JoyState state;
    // Summed in 64 bits so that large limits cannot overflow. -1000..1000 gives 0, and 0..65535
    // gives 32767 because the half is dropped.
    const auto middle = static_cast<std::int32_t>((std::int64_t{minimum} + maximum) / 2);
    state.X = state.Y = state.Z = state.RZ = middle;
    // These two axes rest at the low end of the range, not in the middle.
    state.RX = state.RY = minimum;
    state.Pov.fill(kPovCentred);
    return state;
}

// ---- InputSystem

InputBackend ChooseInputBackend() {
    const char* headless = std::getenv("PYL_HEADLESS");
    // An empty value and "0" count as not set; any other text, even "false", selects the script.
    if (headless != nullptr && headless[0] != '\0' && std::strcmp(headless, "0") != 0) {
        return InputBackend::Script;
    }
    // Only asks whether SDL video is already running and does not start it, so video must be
    // started before this call for the SDL backend to be chosen.
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 ? InputBackend::Sdl : InputBackend::Script;
}

InputSystem::InputSystem(PrivateTag, std::shared_ptr<detail::InputSource> source, InputBackend backend)
    : source_(std::move(source)), backend_(backend) {}

InputSystem::~InputSystem() = default;

InputResult InputSystem::Create(std::unique_ptr<InputSystem>& system, InputBackend backend) {
    // Cleared first, so a failed call leaves the caller with null and not an earlier system.
    system.reset();
    InputResult result = kInputOk;
    std::shared_ptr<detail::InputSource> source;
    if (backend == InputBackend::Script) {
        result = InputScript().Fault(kSysInput, InputOp::Create);
        if (!InputFailed(result)) {
            source = detail::MakeScriptInputSource();
        }
    } else {
        source = detail::MakeSdlInputSource(result);
    }
    if (source == nullptr) {
        return result;
    }
    system = std::make_unique<InputSystem>(PrivateTag{}, std::move(source), backend);
    return kInputOk;
}

InputResult InputSystem::CreateKeyboard(std::unique_ptr<KeyboardDevice>& device) {
    device.reset();
    if (const InputResult fault = source_->Fault(kSysKeyboard, InputOp::Create); InputFailed(fault)) {
        return fault;
    }
    // The device shares ownership of the source, so it stays usable after the InputSystem is
    // destroyed.
    device = std::make_unique<KeyboardDevice>(source_);
    return kInputOk;
}

InputResult InputSystem::CreateMouse(std::unique_ptr<MouseDevice>& device) {
    device.reset();
    if (const InputResult fault = source_->Fault(kSysMouse, InputOp::Create); InputFailed(fault)) {
        return fault;
    }
    device = std::make_unique<MouseDevice>(source_);
    return kInputOk;
}

std::vector<DeviceInstance> InputSystem::EnumDevices(DeviceType type) const {
    return source_->EnumDevices(type);
}

InputResult InputSystem::CreateGamePad(DeviceInstance instance, std::unique_ptr<GamePadDevice>& device) {
    device.reset();
    if (const InputResult fault = source_->Fault(instance, InputOp::Create); InputFailed(fault)) {
        return fault;
    }
    InputResult result = kInputOk;
    std::unique_ptr<detail::PadSource> pad = source_->OpenPad(instance, result);
    if (pad == nullptr) {
        // A missing pad without an error code becomes "not attached", so success is never returned
        // with an empty device.
        return InputFailed(result) ? result : kInputErrDeviceNotReg;
    }
    device = std::make_unique<GamePadDevice>(source_, instance, std::move(pad));
    return kInputOk;
}

}  // namespace plat
