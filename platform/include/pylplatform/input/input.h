// Input devices in the classic shape: an input system object that creates the system keyboard, the system
// mouse and game pads; each device gets a cooperative level for a window, is acquired and is read whole
// (256 key bytes, relative mouse movement with four buttons, a joystick state with axes in a set range).
// Results are 32-bit codes: 0 for success, negative values for failures (below).
//
// Two backends: SDL2 (fed by the window's event pump) and a script for tests and headless runs
// (input_script.h). Both follow the same rules:
// - A device must be acquired to be read; a read of a device that is not acquired fails with
//   kInputErrNotAcquired, and the caller acquires it and reads once more.
// - While the device's window does not have the input focus, nothing is pressed and nothing moves: a read
//   gives the rest state (no keys, no buttons, no movement, centred pad axes). A device with a foreground
//   cooperative level also loses its acquisition then (the read fails with kInputErrNotAcquired) and cannot
//   be acquired again until the window has the focus back.
// - Any read that fails fills the caller's state with the rest state, so nothing stays held and the mouse
//   pointer does not drift; mouse movement made while a read fails or the mouse is not acquired is dropped.
// - A mouse acquired with an exclusive cooperative level puts SDL into relative mouse mode (the system
//   pointer is hidden and held in the window) until it is released.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "pylplatform/export.h"

namespace plat {

namespace detail {
class InputSource;
class PadSource;
}  // namespace detail

using InputResult = std::int32_t;

inline constexpr InputResult kInputOk = 0;
inline constexpr InputResult kInputErrNotAcquired = static_cast<InputResult>(0x8007000CU);
inline constexpr InputResult kInputErrOtherAppHasPrio = static_cast<InputResult>(0x80070005U);
inline constexpr InputResult kInputErrInvalidHandle = static_cast<InputResult>(0x80070006U);
inline constexpr InputResult kInputErrInvalidParam = static_cast<InputResult>(0x80070057U);
inline constexpr InputResult kInputErrAcquired = static_cast<InputResult>(0x800700AAU);
inline constexpr InputResult kInputErrDeviceNotReg = static_cast<InputResult>(0x80040154U);
inline constexpr InputResult kInputErrUnplugged = static_cast<InputResult>(0x80040209U);
inline constexpr InputResult kInputErrGeneric = static_cast<InputResult>(0x80004005U);

inline bool InputFailed(InputResult result) {
    return result < 0;
}
// A one-line description of a result code, for error reports.
PLAT_API std::string_view InputResultText(InputResult result);

// Cooperative-level flags; a level is one of exclusive/non-exclusive with one of foreground/background.
inline constexpr std::uint32_t kCoopExclusive = 0x1;
inline constexpr std::uint32_t kCoopNonExclusive = 0x2;
inline constexpr std::uint32_t kCoopForeground = 0x4;
inline constexpr std::uint32_t kCoopBackground = 0x8;

using WindowId = std::uint32_t;       // the platform window's id; 0 stands for "any window of this program"
using DeviceInstance = std::int32_t;  // identifies one attached device

// Instances of the devices that always exist (also the names of scripted faults, input_script.h).
inline constexpr DeviceInstance kSysInput = -1;  // the input system object itself
inline constexpr DeviceInstance kSysKeyboard = -2;
inline constexpr DeviceInstance kSysMouse = -3;

// Which attached devices an enumeration lists. On SDL every game controller is a game pad; the joystick
// type lists none there.
enum class DeviceType : std::int32_t {
    GameControllerClass = 4,  // game pads and joysticks
    Joystick = 20,
    GamePad = 21,
};

using KeyboardState = std::array<std::uint8_t, 256>;  // by key code (key_codes.h); bit 7 set while down

struct PLAT_API MouseState {
    std::int32_t X = 0;                     // movement since the previous read, in counts; right is positive
    std::int32_t Y = 0;                     // down is positive
    std::int32_t Z = 0;                     // wheel, 120 per notch; away from the user is positive
    std::array<std::uint8_t, 4> Buttons{};  // bit 7 set while down: left, right, middle, fourth (first side)
};

inline constexpr std::uint32_t kPovCentred = 0xFFFFFFFFU;

// A game pad's state. Axes lie in the range set by GamePadDevice::SetAxisRange: X and Y are the left
// stick, Z and RZ the right stick (X and Z grow to the right, Y and RZ downwards; all rest in the middle),
// RX and RY the left and right triggers (rest at the minimum). POV 0 is the direction pad in hundredths
// of a degree clockwise from up, kPovCentred when released. Buttons: bit 7 set while down.
struct PLAT_API JoyState {
    std::int32_t X = 0, Y = 0, Z = 0;
    std::int32_t RX = 0, RY = 0, RZ = 0;
    std::array<std::int32_t, 2> Sliders{};
    std::array<std::uint32_t, 4> Pov{kPovCentred, kPovCentred, kPovCentred, kPovCentred};
    std::array<std::uint8_t, 32> Buttons{};
};

struct PLAT_API PadCapabilities {
    std::int32_t Buttons = 0;  // number of buttons, numbered from 0
};

// The cooperative level and acquisition that every device shares.
class PLAT_API InputDevice {
public:
    InputDevice(const InputDevice&) = delete;
    InputDevice& operator=(const InputDevice&) = delete;
    virtual ~InputDevice();

    // Fails with kInputErrAcquired while acquired, kInputErrInvalidParam for a bad flag set and
    // kInputErrInvalidHandle for a window that does not exist.
    InputResult SetCooperativeLevel(WindowId window, std::uint32_t flags);
    // Succeeds at once when already acquired. A foreground device fails with kInputErrOtherAppHasPrio
    // while its window has no focus; an unplugged pad fails with kInputErrUnplugged.
    InputResult Acquire();
    InputResult Unacquire();  // succeeds also when not acquired
    bool IsAcquired() const { return acquired_; }
    DeviceInstance Instance() const { return instance_; }

protected:
    InputDevice(std::shared_ptr<detail::InputSource> source, DeviceInstance instance);

    // The checks every read makes, in order: a scripted fault, a pad that is gone, the acquisition, the
    // focus. Live is true when the device can be read; otherwise the caller gives the rest state and Result.
    struct ReadCheck {
        InputResult Result = kInputOk;
        bool Live = false;
    };
    ReadCheck CheckRead();
    bool Exclusive() const;
    detail::InputSource& Source() { return *source_; }

private:
    virtual bool Attached() const { return true; }
    virtual void OnAcquireChanged() {}
    void SetAcquired(bool acquired);

    std::shared_ptr<detail::InputSource> source_;
    DeviceInstance instance_;
    WindowId window_ = 0;
    std::uint32_t flags_ = kCoopNonExclusive | kCoopBackground;
    bool acquired_ = false;
};

class PLAT_API KeyboardDevice final : public InputDevice {
public:
    explicit KeyboardDevice(std::shared_ptr<detail::InputSource> source);
    [[nodiscard]] InputResult GetState(KeyboardState& keys);
};

class PLAT_API MouseDevice final : public InputDevice {
public:
    explicit MouseDevice(std::shared_ptr<detail::InputSource> source);
    ~MouseDevice() override;
    // Movement since the previous read (or since the acquire), and the buttons now.
    [[nodiscard]] InputResult GetState(MouseState& state);
    // Whether the last GetState read the mouse itself; false when it gave the rest state instead (a failed
    // read, or a window without the focus), whose released buttons were never released by the player.
    bool LastReadLive() const { return lastReadLive_; }

private:
    void OnAcquireChanged() override;
    bool relativeMode_ = false;
    bool lastReadLive_ = false;
};

class PLAT_API GamePadDevice final : public InputDevice {
public:
    GamePadDevice(std::shared_ptr<detail::InputSource> source, DeviceInstance instance,
                  std::unique_ptr<detail::PadSource> pad);
    ~GamePadDevice() override;

    InputResult GetCapabilities(PadCapabilities& caps) const;
    // The range of every axis of the pad, minimum below maximum; 0..65535 until set.
    InputResult SetAxisRange(std::int32_t minimum, std::int32_t maximum);
    // Brings the pad's state up to date; fails as a read does when the pad is not acquired or is gone.
    [[nodiscard]] InputResult Poll();
    [[nodiscard]] InputResult GetState(JoyState& state);

    // The rest state of a pad with the given axis range: sticks centred, triggers at the minimum, no
    // buttons, the direction pad released. Failed reads give this state.
    static JoyState RestState(std::int32_t minimum, std::int32_t maximum);

private:
    bool Attached() const override;

    std::unique_ptr<detail::PadSource> pad_;
    std::int32_t rangeMin_ = 0;
    std::int32_t rangeMax_ = 65535;
};

enum class InputBackend { Sdl, Script };

// The backend for this run: the script when PYL_HEADLESS is set (to anything but "" or "0") or when no
// SDL window system has been started (the display runs headless); SDL otherwise.
PLAT_API InputBackend ChooseInputBackend();

// The input system object: creates the devices of one backend.
class PLAT_API InputSystem {
    struct PrivateTag {
        explicit PrivateTag() = default;
    };

public:
    InputSystem(PrivateTag, std::shared_ptr<detail::InputSource> source, InputBackend backend);
    // Creates the input system; on failure `system` stays empty.
    [[nodiscard]] static InputResult Create(std::unique_ptr<InputSystem>& system,
                                            InputBackend backend = ChooseInputBackend());
    ~InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    InputBackend Backend() const { return backend_; }
    [[nodiscard]] InputResult CreateKeyboard(std::unique_ptr<KeyboardDevice>& device);
    [[nodiscard]] InputResult CreateMouse(std::unique_ptr<MouseDevice>& device);
    // Attached devices of a type, in a stable order (the order they were attached).
    std::vector<DeviceInstance> EnumDevices(DeviceType type) const;
    // Fails with kInputErrDeviceNotReg when no such device is attached.
    [[nodiscard]] InputResult CreateGamePad(DeviceInstance instance, std::unique_ptr<GamePadDevice>& device);

private:
    std::shared_ptr<detail::InputSource> source_;
    InputBackend backend_;
};

}  // namespace plat
