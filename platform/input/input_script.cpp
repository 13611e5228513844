// The script input backend: the process's scripted input state and the source its devices read.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "input_source.h"
#include "pylplatform/input/input_script_file.h"

namespace plat {
namespace {

// Keeps one process-wide ScriptInput with key and button bytes, mouse movement sums, focus, pads
// and set failures, and offers it to the input devices through ScriptSource and ScriptPadSource.
// The state changes by direct calls or by NextFrame, which takes the oldest queued frame and
// applies its actions through those same methods. The two source classes hold no input state and
// look it up through InputScript(), so a change shows at the next read. Mouse movement adds up
// until TakeMouse hands it over and clears it. Key, button and axis numbers out of range are
// dropped without a report.
bool ValidKey(int key) {
    return key >= 0 && key < kKeyCodeCount;
}
bool ValidButton(int button) {
    return button >= 1 && button <= 4;
}
bool ValidPadButton(int button) {
    return button >= 0 && button < 32;
}

// A plain cast would wrap: a sum of 3,000,000,000 would turn into -1,294,967,296, while the clamp
// gives 2,147,483,647.
std::int32_t ClampToInt32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

class ScriptPadSource final : public detail::PadSource {
public:
    explicit ScriptPadSource(DeviceInstance instance) : instance_(instance) {}

    bool Attached() const override {
        // Looked up by number on each call, not held as a pointer, because Reset drops the pads
        // while this source may live on.
        const ScriptInput::Pad* pad = InputScript().FindPad(instance_);
        return pad != nullptr && pad->Attached;
    }
    int ButtonCount() const override {
        const ScriptInput::Pad* pad = InputScript().FindPad(instance_);
        return pad != nullptr ? pad->ButtonCount : 0;
    }
    void Update() override {}
    void Read(JoyState& state, std::int32_t minimum, std::int32_t maximum) const override {
        // Starting from the rest state gives unscripted axes their rest value, and makes a pad
        // that is no longer known read as untouched.
        state = GamePadDevice::RestState(minimum, maximum);
        const ScriptInput::Pad* pad = InputScript().FindPad(instance_);
        if (pad == nullptr) {
            return;
        }
        // Entry i receives Axes[i], the slot SetPadAxis picks by the PadAxis value, so this order
        // has to follow that enum.
        std::int32_t* axes[] = {&state.X, &state.Y, &state.Z, &state.RX, &state.RY, &state.RZ};
        for (std::size_t i = 0; i < pad->Axes.size(); ++i) {
            // Script values count as being in the caller's range already, so they are clamped and
            // not scaled: 5000 read with a range of -1000 to 1000 gives 1000.
            if (pad->Axes[i].has_value()) {
                *axes[i] = std::clamp(*pad->Axes[i], minimum, maximum);
            }
        }
        state.Buttons = pad->Buttons;
    }

private:
    DeviceInstance instance_;
};

class ScriptSource final : public detail::InputSource {
public:
    InputResult Fault(DeviceInstance device, InputOp op) const override { return InputScript().Fault(device, op); }
    // The script has no windows of its own: any id exists, and a single focus flag answers for
    // them all.
    bool WindowExists(WindowId) const override { return true; }
    bool HasFocus(WindowId) const override { return InputScript().Focused(); }
    void ReadKeys(KeyboardState& keys) override { keys = InputScript().Keys(); }
    void TakeMouse(MouseState& state) override { InputScript().TakeMouse(state); }
    void DropMouseMovement() override { InputScript().DropMouseMovement(); }
    void SetRelativeMouseMode(bool on) override { InputScript().SetRelativeMouseMode(on); }
    std::vector<DeviceInstance> EnumDevices(DeviceType type) const override { return InputScript().Pads(type); }
    std::unique_ptr<detail::PadSource> OpenPad(DeviceInstance instance, InputResult& result) override {
        const ScriptInput::Pad* pad = InputScript().FindPad(instance);
        // FindPad also returns disconnected pads, so the flag needs its own test.
        if (pad == nullptr || !pad->Attached) {
            result = kInputErrDeviceNotReg;
            return nullptr;
        }
        result = kInputOk;
        return std::make_unique<ScriptPadSource>(instance);
    }
};

}  // namespace

// Assigning a fresh object also drops queued frames, pads and set failures. Pad numbering starts
// over, so a new pad can get the number of one connected before.
void ScriptInput::Reset() {
    *this = ScriptInput{};
}

void ScriptInput::Press(int key) {
    if (ValidKey(key)) {
        keys_[static_cast<std::size_t>(key)] = kKeyDownBit;
    }
}

void ScriptInput::Release(int key) {
    if (ValidKey(key)) {
        keys_[static_cast<std::size_t>(key)] = 0;
    }
}

// Moves add up between takes: 5 and then -3 reads as 2.
void ScriptInput::MoveMouse(int dx, int dy) {
    moveX_ += dx;
    moveY_ += dy;
}

void ScriptInput::TurnWheel(int dz) {
    moveZ_ += dz;
}

void ScriptInput::PressButton(int button) {
    if (ValidButton(button)) {
        // Buttons are numbered from 1 and bytes from 0, so button 4 is byte 3.
        buttons_[static_cast<std::size_t>(button - 1)] = kKeyDownBit;
    }
}

void ScriptInput::ReleaseButton(int button) {
    if (ValidButton(button)) {
        buttons_[static_cast<std::size_t>(button - 1)] = 0;
    }
}

// Losing focus lets go of all keys and buttons and drops pending movement; pads are not touched.
// Gaining it restores nothing, so a key held before has to be pressed again.
void ScriptInput::SetFocus(bool focused) {
    focused_ = focused;
    if (!focused) {
        keys_.fill(0);
        buttons_.fill(0);
        DropMouseMovement();
    }
}

void ScriptInput::QueueFrame(std::vector<ScriptAction> actions) {
    frames_.push_back(std::move(actions));
}

// False means the queue was empty. A frame without actions still returns true, which is how a
// script lets frames pass with its input unchanged.
bool ScriptInput::NextFrame() {
    if (frames_.empty()) {
        return false;
    }
    // Moved out first, because pop_front destroys the element. Actions then run in order, so a
    // press and release of one key in the same frame leaves it up.
    const std::vector<ScriptAction> actions = std::move(frames_.front());
    frames_.pop_front();
    for (const ScriptAction& action : actions) {
        Apply(action);
    }
    return true;
}

void ScriptInput::Apply(const ScriptAction& action) {
    switch (action.What) {
        case ScriptAction::Kind::Press:
            Press(action.A);
            break;
        case ScriptAction::Kind::Release:
            Release(action.A);
            break;
        case ScriptAction::Kind::MoveMouse:
            MoveMouse(action.A, action.B);
            break;
        case ScriptAction::Kind::TurnWheel:
            TurnWheel(action.A);
            break;
        case ScriptAction::Kind::PressButton:
            PressButton(action.A);
            break;
        case ScriptAction::Kind::ReleaseButton:
            ReleaseButton(action.A);
            break;
        case ScriptAction::Kind::Focus:
            SetFocus(action.A != 0);
            break;
    }
}

DeviceInstance ScriptInput::ConnectPad(DeviceType type, int buttons) {
    Pad pad;
    // Any type other than Joystick is stored as GamePad, so Pads can compare types directly.
    pad.Type = type == DeviceType::Joystick ? DeviceType::Joystick : DeviceType::GamePad;
    pad.ButtonCount = std::clamp(buttons, 0, 32);
    const DeviceInstance instance = nextPad_++;
    pads_.emplace_back(instance, pad);
    return instance;
}

// The entry stays in the list, so a source already open on the pad finds it and reports it as not
// attached.
void ScriptInput::DisconnectPad(DeviceInstance pad) {
    if (Pad* found = MutablePad(pad)) {
        found->Attached = false;
    }
}

void ScriptInput::SetPadAxis(DeviceInstance pad, PadAxis axis, std::int32_t value) {
    const auto index = static_cast<std::size_t>(axis);
    Pad* found = MutablePad(pad);
    // A negative axis value becomes a huge index in the cast and fails this test too.
    if (found != nullptr && index < found->Axes.size()) {
        found->Axes[index] = value;
    }
}

void ScriptInput::PressPadButton(DeviceInstance pad, int button) {
    Pad* found = MutablePad(pad);
    if (found != nullptr && ValidPadButton(button)) {
        found->Buttons[static_cast<std::size_t>(button)] = kKeyDownBit;
    }
}

void ScriptInput::ReleasePadButton(DeviceInstance pad, int button) {
    Pad* found = MutablePad(pad);
    if (found != nullptr && ValidPadButton(button)) {
        found->Buttons[static_cast<std::size_t>(button)] = 0;
    }
}

// One result is kept per device and operation. Fault does not use it up, so the operation goes on
// failing until another result is set here or Reset runs.
void ScriptInput::Fail(DeviceInstance device, InputOp op, InputResult result) {
    faults_[{device, op}] = result;
}

InputResult ScriptInput::Fault(DeviceInstance device, InputOp op) const {
    const auto found = faults_.find({device, op});
    return found != faults_.end() ? found->second : kInputOk;
}

void ScriptInput::TakeMouse(MouseState& state) {
    state.X = ClampToInt32(moveX_);
    state.Y = ClampToInt32(moveY_);
    state.Z = ClampToInt32(moveZ_);
    state.Buttons = buttons_;
    DropMouseMovement();
}

void ScriptInput::DropMouseMovement() {
    moveX_ = moveY_ = moveZ_ = 0;
}

// GameControllerClass matches both stored types, other values only their own. Pads come in the
// order they were connected.
std::vector<DeviceInstance> ScriptInput::Pads(DeviceType type) const {
    std::vector<DeviceInstance> found;
    for (const auto& [instance, pad] : pads_) {
        if (pad.Attached && (type == DeviceType::GameControllerClass || pad.Type == type)) {
            found.push_back(instance);
        }
    }
    return found;
}

const ScriptInput::Pad* ScriptInput::FindPad(DeviceInstance pad) const {
    for (const auto& [instance, entry] : pads_) {
        if (instance == pad) {
            return &entry;
        }
    }
    return nullptr;
}

ScriptInput::Pad* ScriptInput::MutablePad(DeviceInstance pad) {
    // Casting const away is allowed here because this method is itself called on a non-const
    // object.
    return const_cast<Pad*>(static_cast<const ScriptInput*>(this)->FindPad(pad));
}

namespace {

// A headless program run with PYL_INPUT_SCRIPT=FILE plays FILE's frames: the script starts over with
// them. A file that does not read queues nothing and says why on the error stream, so the run ends as one
// without input would. Without the variable the script is left as it is.
void QueueScriptFromEnvironment(ScriptInput& script) {
    const char* path = std::getenv("PYL_INPUT_SCRIPT");
    if (path == nullptr || *path == '\0') return;
    // Reset comes before reading, so a file that fails to read still leaves an empty script and
    // not the earlier one.
    script.Reset();
    InputScriptText text = ReadInputScriptFile(path);
    if (!text.Error.empty()) std::fprintf(stderr, "PYL_INPUT_SCRIPT: %s\n", text.Error.c_str());
    for (std::vector<ScriptAction>& frame : text.Frames) script.QueueFrame(std::move(frame));
}

}  // namespace

// Built on the first call, which is also when the environment is first read. The initializer fills
// a local object and must not reach InputScript() itself, since that would re-enter the
// initialization of the static.
ScriptInput& InputScript() {
    static ScriptInput script = [] {
        ScriptInput made;
        QueueScriptFromEnvironment(made);
        return made;
    }();
    return script;
}

// Reads the variable again for a program that sets it after the first use of InputScript().
void ReadInputScriptSetting() {
    QueueScriptFromEnvironment(InputScript());
}

namespace detail {
std::shared_ptr<InputSource> MakeScriptInputSource() {
    return std::make_shared<ScriptSource>();
}
}  // namespace detail

}  // namespace plat
