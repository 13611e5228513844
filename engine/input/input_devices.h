// The engine's input devices: opening and closing them (start-up, shut-down and the restart after a lost
// display), the per-frame input poll of Scene::Begin, the on-demand keyboard read, the mouse cursor step
// of Scene::Render, and the two rules the Key, Mouse and GamePad classes share. Each acts on the part of
// the engine context it is handed.
#pragma once

#include <cstdint>

#include "core/session_log.h"
#include "input/input_state.h"
#include "render/device_settings.h"

namespace pyl {

// Opens the input system, the keyboard (non-exclusive, background), the mouse (exclusive and foreground
// for a full-screen display with FullScreenMouseModeExclusive, else non-exclusive, background) and up to
// two game pads. Logs "Initializing Direct Input" to `log`. The mouse speed (1.0) and movement limits (32) are set
// at the first start of an engine session only, so the restart after a lost display keeps them. A failure
// of the input system, keyboard or mouse is logged as the block "Error: (init_di)" and answers false,
// keeping what was opened; a device that cannot be acquired yet is acquired by the next read instead. A
// pad that cannot be set up is logged the same way and left out without failing the start; the pads that
// open are numbered 1 and 2 in enumeration order.
bool InitDirectInput(InputState& input, const DeviceSettings& display, const SessionLog& log);

// Closes the pads, the keyboard, the mouse and the input system. Every value read so far, the position,
// the bounds, the cursor and the latches keep their values. Never fails.
void ReleaseDirectInput(InputState& input);

// The end of an engine session (Terminate): closes the devices as ReleaseDirectInput does, then puts the
// mouse state back to its values before the first start (position 0, 0, no movement, no bounds, latches
// clear), so that an engine started afterwards on this thread gets speed 1.0 and limits 32 again. Never
// fails.
void EndDirectInput(InputState& input);

// The first step of every frame: reads the keyboard and the mouse (acquiring a device that lost its
// acquisition and reading once more), limits the movement, moves the mouse position by it times Speed and
// keeps the position inside its bounds. A device that is missing or cannot be read counts as nothing
// pressed and no movement. Never fails.
void PollInput(InputState& input);

// Reads the keyboard into KeyStates with the same acquire rule. False when it could not be read (the
// keys then all count as up).
bool RefreshKeyboardState(KeyboardState& keyboard);

// True when bit 7 of the key's byte is set in the last read; false for a code outside 0 to 255.
bool KeyIsDown(const KeyboardState& keyboard, std::int32_t keyCode);
// 1 while mouse button 1 was down in the last poll, else 0.
std::int32_t IsMouseButton1Down(const MouseState& mouse);

// The pressed-once rule for one latch: true once when the input goes down; the latch is set then and
// cleared by the first call that sees the input up.
bool PressOnceStep(bool& latch, bool down);

// The auto-repeat rule: while the input is held, true on the first call, then, once HeldTime (grown by
// `delta` per call) has passed RepeatDelay, each time RepeatTimer (grown by `delta` per call) passes
// RepeatSpeed. Releasing resets HeldTime and Fired but keeps RepeatTimer. Both comparisons are strict.
bool FireRepeatStep(FireRepeatRecord& record, bool down, float delta);

}  // namespace pyl
