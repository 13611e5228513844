// Input state in the engine context: the input devices, the last polled keyboard and mouse state, the
// engine's own mouse position with its bounds and movement limits, the drawn mouse cursor, and the game
// pads. Also the two records the Key, Mouse and GamePad classes keep per key or button: the pressed-once
// latch (a plain bool) and the fire-repeat record.
//
// Arrays addressed by pad number (1 and 2) keep element 0 unused; the four mouse buttons 1 to 4 sit at
// elements 0 to 3 of ButtonStates, as the mouse device delivers them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "pylengine/input_types.h"
#include "pylplatform/input/input.h"

namespace pyl {

struct KeyboardState {
    std::unique_ptr<plat::KeyboardDevice> Device;
    plat::KeyboardState KeyStates{};  // by key code; bit 7 set while the key is down
};

struct MouseState {
    std::unique_ptr<plat::MouseDevice> Device;
    std::int32_t RawX = 0;  // movement since the previous read, as last read
    std::int32_t RawY = 0;
    std::int32_t RawZ = 0;                                       // wheel
    std::array<std::uint8_t, kMouseButtonCount> ButtonStates{};  // buttons 1 to 4 at 0 to 3; bit 7 while down
    // The last poll could not read the mouse (the window lost the focus, or the read failed): the buttons
    // read as released, but that release is not the player's, so it completes no click.
    bool ButtonsLost = false;
    bool Button1Latch = false;  // pressed-once latches of buttons 1 and 2, shared by every Mouse object
    bool Button2Latch = false;
    float X = 0.0F;  // the engine's mouse position in screen pixels
    float Y = 0.0F;
    float Speed = 0.0F;   // factor applied to the movement
    std::int32_t XM = 0;  // movement of the last poll after the movement limits
    std::int32_t YM = 0;
    std::int32_t ZM = 0;  // wheel movement of the last poll (not limited)
    std::int32_t MaxXMovement = 0;
    std::int32_t MaxYMovement = 0;
    float XMin = 0.0F;  // bounds of the position
    float XMax = 0.0F;
    float YMin = 0.0F;
    float YMax = 0.0F;
};

// The cursor image Scene::Render draws at the mouse position.
struct MouseCursor {
    bool Enabled = false;
    bool OriginTopLeft = false;  // the position is the image's top-left corner, else its centre
    std::int32_t Texture = 0;    // texture slot of the image
    std::int32_t SrcX = 0;       // source rectangle in texels; the image is drawn at this size
    std::int32_t SrcY = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::int32_t Alpha = 0;
    std::int32_t SourceMode = 0;  // blend factors
    std::int32_t DestinationMode = 0;
    bool Shadow = false;
    std::int32_t ShadowAlpha = 0;
    float ShadowX = 0.0F;
    float ShadowY = 0.0F;
    std::int32_t AnimMode = 0;   // 0 none, 1 repeating, 2 playing once
    std::int32_t AnimIndex = 0;  // the animation definition being played
    float AnimPosition = 0.0F;   // its whole part is the current frame
    float AnimSpeed = 0.0F;      // frames per ms
    std::int32_t AnimSrcX = 0;   // origin of the animation's frame grid
    std::int32_t AnimSrcY = 0;
    std::int32_t XFrame = 0;  // grid column and row of the current frame
    std::int32_t YFrame = 0;
};

// The axis range every pad is given at set-up.
struct PadAxisRange {
    std::int32_t Minimum = 0;
    std::int32_t Maximum = 0;
};

struct GamePadState {
    std::vector<plat::DeviceInstance> PadEnumeration;  // the attached devices of the kind taken
    std::array<std::unique_ptr<plat::GamePadDevice>, kGamePadCount + 1> PadDevices;
    std::array<plat::PadCapabilities, kGamePadCount + 1> PadCaps{};
    std::array<bool, kGamePadCount + 1> PadPresent{};           // the pad was set up and can be read
    std::int32_t PadTotal = 0;                                  // pads set up: 0, 1 or 2
    std::array<plat::JoyState, kGamePadCount + 1> JoyStates{};  // as read by the last GamePad::Poll
    PadAxisRange AxisRange;
    std::int32_t Pad1ButtonTotal = 0;
    std::int32_t Pad2ButtonTotal = 0;
    // Digital directions -1, 0 or 1 of the X, Y, Z and RZ axes.
    std::array<std::int32_t, kGamePadCount + 1> PadX{};
    std::array<std::int32_t, kGamePadCount + 1> PadY{};
    std::array<std::int32_t, kGamePadCount + 1> PadZ{};
    std::array<std::int32_t, kGamePadCount + 1> PadRZ{};
};

struct InputState {
    std::unique_ptr<plat::InputSystem> DirectInput;
    KeyboardState Keyboard;
    MouseState Mouse;
    MouseCursor Cursor;
    GamePadState GamePad;
    // The mouse speed and movement limits have had their start values; a restart of the input devices
    // after a lost display keeps what the program set since. Cleared at the end of a session (Terminate).
    bool MouseDefaultsSet = false;
};

// The input part of the engine context.
struct InputContext {
    // The calling thread's part.
    static InputContext& Current();

    InputState Input;
};

}  // namespace pyl
