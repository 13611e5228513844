// The script input backend: scripted keys, mouse movement, mouse buttons, window focus, game pads and
// device failures, for tests and headless runs. There is one script per process (InputScript()); the
// devices of an input system created with the script backend read it.
//
// Changes made through the members take effect at once and are seen by the next read. A test that cannot
// step between frames queues frames instead: each NextFrame() applies the oldest queued frame. The
// window's event pump calls NextFrame() once per round when it runs headless, so a blocking wait for a key
// sees one queued frame per round of window messages.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "pylplatform/export.h"
#include "pylplatform/input/input.h"
#include "pylplatform/input/key_codes.h"

namespace plat {

// Operations a script can make fail.
enum class InputOp {
    Create,  // creating the input system (kSysInput) or the device
    SetCooperativeLevel,
    Acquire,
    Read,  // state reads, and Poll for pads
};

enum class PadAxis { X, Y, Z, RX, RY, RZ };

// One scripted change, for queued frames.
struct PLAT_API ScriptAction {
    enum class Kind { Press, Release, MoveMouse, TurnWheel, PressButton, ReleaseButton, Focus };
    Kind What;
    std::int32_t A = 0;
    std::int32_t B = 0;

    static ScriptAction Press(int key) { return {Kind::Press, key}; }
    static ScriptAction Release(int key) { return {Kind::Release, key}; }
    static ScriptAction MoveMouse(int dx, int dy) { return {Kind::MoveMouse, dx, dy}; }
    static ScriptAction TurnWheel(int dz) { return {Kind::TurnWheel, dz}; }
    static ScriptAction PressButton(int button) { return {Kind::PressButton, button}; }
    static ScriptAction ReleaseButton(int button) { return {Kind::ReleaseButton, button}; }
    static ScriptAction Focus(bool focused) { return {Kind::Focus, focused ? 1 : 0}; }
};

class PLAT_API ScriptInput {
public:
    // Back to the start: nothing pressed, no movement, the window focused, no pads, no faults, no frames.
    void Reset();

    // Keys by key code 0..255 (key_codes.h); other codes are ignored.
    void Press(int key);
    void Release(int key);
    // Relative movement, added up until the mouse is read; the wheel in counts (120 per notch).
    void MoveMouse(int dx, int dy);
    void TurnWheel(int dz);
    // Mouse buttons 1..4 (1 left, 2 right, 3 middle, 4 side); other numbers are ignored.
    void PressButton(int button);
    void ReleaseButton(int button);
    // The program window's input focus. Losing it releases every key and button and drops movement.
    void SetFocus(bool focused);

    void QueueFrame(std::vector<ScriptAction> actions);
    // Applies the oldest queued frame; false when none was queued.
    bool NextFrame();
    std::size_t QueuedFrames() const { return frames_.size(); }

    // Attaches a pad (buttons 0..31) and returns its instance; pads enumerate in the order attached.
    DeviceInstance ConnectPad(DeviceType type = DeviceType::GamePad, int buttons = 12);
    void DisconnectPad(DeviceInstance pad);  // reads of an open device of it then fail as unplugged
    // Axis values are given in the pad device's axis range and clamped into it; an axis never set rests.
    void SetPadAxis(DeviceInstance pad, PadAxis axis, std::int32_t value);
    void PressPadButton(DeviceInstance pad, int button);
    void ReleasePadButton(DeviceInstance pad, int button);

    // Makes `op` on `device` (kSysInput, kSysKeyboard, kSysMouse or a pad) fail with `result` until
    // ClearFaults(). A failed read gives the rest state, as every failed read does.
    void Fail(DeviceInstance device, InputOp op, InputResult result);
    void ClearFaults() { faults_.clear(); }

    bool RelativeMouseMode() const { return relativeMouse_; }

    // Used by the script backend's devices.
    InputResult Fault(DeviceInstance device, InputOp op) const;
    bool Focused() const { return focused_; }
    const KeyboardState& Keys() const { return keys_; }
    void TakeMouse(MouseState& state);
    void DropMouseMovement();
    void SetRelativeMouseMode(bool on) { relativeMouse_ = on; }
    std::vector<DeviceInstance> Pads(DeviceType type) const;
    struct Pad {
        DeviceType Type = DeviceType::GamePad;
        int ButtonCount = 0;
        bool Attached = true;
        std::array<std::optional<std::int32_t>, 6> Axes{};
        std::array<std::uint8_t, 32> Buttons{};
    };
    const Pad* FindPad(DeviceInstance pad) const;

private:
    Pad* MutablePad(DeviceInstance pad);
    void Apply(const ScriptAction& action);

    KeyboardState keys_{};
    std::int64_t moveX_ = 0, moveY_ = 0, moveZ_ = 0;
    std::array<std::uint8_t, 4> buttons_{};
    bool focused_ = true;
    bool relativeMouse_ = false;
    std::deque<std::vector<ScriptAction>> frames_;
    std::vector<std::pair<DeviceInstance, Pad>> pads_;
    DeviceInstance nextPad_ = 1;
    std::map<std::pair<DeviceInstance, InputOp>, InputResult> faults_;
};

// The process's script.
PLAT_API ScriptInput& InputScript();

}  // namespace plat
