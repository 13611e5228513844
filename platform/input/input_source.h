// What the input devices need of a backend: the raw keyboard, mouse and pad data, the window focus and
// the relative mouse mode. The device classes (input_devices.cpp) hold the rules common to both backends
// (cooperative levels, acquisition, focus, rest states); the backends only deliver data.
#pragma once

#include <memory>
#include <vector>

#include "pylplatform/input/input.h"
#include "pylplatform/input/input_script.h"

namespace plat {

namespace detail {

class PadSource {
public:
    virtual ~PadSource() = default;
    virtual bool Attached() const = 0;
    virtual int ButtonCount() const = 0;
    virtual void Update() = 0;
    // The current state with axes mapped onto [minimum, maximum].
    virtual void Read(JoyState& state, std::int32_t minimum, std::int32_t maximum) const = 0;
};

class InputSource {
public:
    virtual ~InputSource() = default;
    // A scripted failure of `op` on `device`; kInputOk when none (always for SDL).
    virtual InputResult Fault(DeviceInstance device, InputOp op) const = 0;
    virtual bool WindowExists(WindowId window) const = 0;
    // Whether `window` (0: any window of the program) has the input focus.
    virtual bool HasFocus(WindowId window) const = 0;
    virtual void ReadKeys(KeyboardState& keys) = 0;
    // Movement since the previous take (then dropped) and the buttons now.
    virtual void TakeMouse(MouseState& state) = 0;
    virtual void DropMouseMovement() = 0;
    virtual void SetRelativeMouseMode(bool on) = 0;
    virtual std::vector<DeviceInstance> EnumDevices(DeviceType type) const = 0;
    // Opens an attached pad; nullptr with `result` set when it cannot be opened.
    virtual std::unique_ptr<PadSource> OpenPad(DeviceInstance instance, InputResult& result) = 0;
};

// Maps `value` from [fromMin, fromMax] onto [toMin, toMax], rounding to the nearest whole number.
std::int32_t MapAxis(std::int64_t value, std::int64_t fromMin, std::int64_t fromMax, std::int32_t toMin,
                     std::int32_t toMax);

std::shared_ptr<InputSource> MakeScriptInputSource();
// nullptr with `result` set when SDL's game-controller support cannot be started.
std::shared_ptr<InputSource> MakeSdlInputSource(InputResult& result);

}  // namespace detail
}  // namespace plat
