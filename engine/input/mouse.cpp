// Mouse: see pylengine/mouse.h. The cursor step and the hover tests on sprites are in
// sprites/mouse_sprites.cpp.
#include "pylengine/mouse.h"

#include <algorithm>

#include "core/helpers.h"
#include "input/input_devices.h"
#include "input/input_state.h"
#include "pylengine/numeric.h"
#include "render/render_context.h"

namespace pyl {

namespace {

// Tests the state stored by the last PollInput and never reads the device. Buttons count from 1
// while ButtonStates counts from 0, so button 2 is element 1. A number outside the range reads as
// up, so callers can pass a button unchecked.
bool ButtonDown(const MouseState& mouse, std::int32_t button) {
    if (button < 1 || button > kMouseButtonCount) return false;
    return (mouse.ButtonStates[static_cast<std::size_t>(button - 1)] & kInputDownBit) != 0;
}

}  // namespace

// PollInput applies the limits from its next run on, before Speed: with a limit of 32 and Speed
// 2.0, a raw movement of 50 is cut to 32 and moves the position by 64. The wheel has no limit.
void Mouse::SetMaxMovement(std::int32_t maxXMovement, std::int32_t maxYMovement) {
    MouseState& mouse = InputContext::Current().Input.Mouse;
    mouse.MaxXMovement = maxXMovement;
    mouse.MaxYMovement = maxYMovement;
}

void Mouse::SetOkToFire(std::int32_t button, float repeatDelay, float repeatSpeed) {
    if (button < 1 || button > kMouseButtonCount) return;
    FireRepeatRecord& record = repeat_[static_cast<std::size_t>(button - 1)];
    // A fresh record also drops the RepeatTimer remainder, which releasing the button would leave
    // in place.
    record = FireRepeatRecord{};
    record.RepeatDelay = repeatDelay;
    record.RepeatSpeed = repeatSpeed;
}

bool Mouse::OkToFire(std::int32_t button) {
    if (button < 1 || button > kMouseButtonCount) return false;
    // Each call adds the frame's Delta to the record, so call this once per frame and button; a
    // second call counts the time twice. With delay 300, speed 100, Delta 16 and a fresh record,
    // call 1 fires, HeldTime passes the delay at call 19 (304), and RepeatTimer passes 100 at call
    // 25 (112).
    return FireRepeatStep(repeat_[static_cast<std::size_t>(button - 1)],
                          ButtonDown(InputContext::Current().Input.Mouse, button),
                          RenderContext::Current().Timing.Delta);
}

bool Mouse::IsOverCircle(float x1, float y1, float radius) const {
    return CircleOverlapsBox(x1, y1, radius, X(), Y(), 1.0F, 1.0F);
}

bool Mouse::IsOverBox(float x1, float y1, float width, float height) const {
    return BoxesOverlap(X(), Y(), 1.0F, 1.0F, x1, y1, width, height);
}

void Mouse::Activate(std::int32_t texture, float srcX, float srcY, float width, float height, float speed, float alpha,
                     bool shadow, float shadowX, float shadowY, float shadowAlpha, std::int32_t sourceMode,
                     std::int32_t destinationMode, bool originTopLeft, bool enabled) {
    MouseCursor& cursor = InputContext::Current().Input.Cursor;
    cursor.Texture = texture;
    cursor.SrcX = Round(srcX);
    cursor.SrcY = Round(srcY);
    cursor.Width = Round(width);
    cursor.Height = Round(height);
    cursor.Alpha = Round(alpha);
    cursor.Shadow = shadow;
    cursor.ShadowX = shadowX;
    cursor.ShadowY = shadowY;
    cursor.ShadowAlpha = Round(shadowAlpha);
    cursor.SourceMode = sourceMode;
    cursor.DestinationMode = destinationMode;
    cursor.OriginTopLeft = originTopLeft;
    cursor.Enabled = enabled;
    // Speed belongs to the movement, not the image, so activating a cursor also replaces any value
    // set through Speed().
    InputContext::Current().Input.Mouse.Speed = speed;
}

float Mouse::Y() const {
    return InputContext::Current().Input.Mouse.Y;
}

float Mouse::X() const {
    return InputContext::Current().Input.Mouse.X;
}

void Mouse::Y(float value) {
    InputContext::Current().Input.Mouse.Y = value;
}

void Mouse::X(float value) {
    // The value is not held to the bounds here; X() returns it as given until the next PollInput
    // clamps it.
    InputContext::Current().Input.Mouse.X = value;
}

void Mouse::SetBoundary(float xMin, float yMin, float xMax, float yMax) {
    MouseState& state = InputContext::Current().Input.Mouse;
    // The position itself moves only at the next PollInput. While all four bounds are 0, that poll
    // pins it to 0, 0.
    state.XMin = xMin;
    state.YMin = yMin;
    state.XMax = xMax;
    state.YMax = yMax;
}

std::int32_t Mouse::Button(std::int32_t whichButton) const {
    return ButtonDown(InputContext::Current().Input.Mouse, whichButton) ? 1 : 0;
}

std::int32_t Mouse::XM() const {
    return InputContext::Current().Input.Mouse.XM;
}

bool Mouse::Button1PressedOnce() {
    MouseState& mouse = InputContext::Current().Input.Mouse;
    // The latch lives in the shared context, so the first caller to see the press uses it up for
    // every other caller. Only a call that sees the button up clears it.
    return PressOnceStep(mouse.Button1Latch, ButtonDown(mouse, 1));
}

bool Mouse::Button2Pressed() const {
    return ButtonDown(InputContext::Current().Input.Mouse, 2);
}

bool Mouse::Button1Pressed() const {
    return ButtonDown(InputContext::Current().Input.Mouse, 1);
}

bool Mouse::Button2PressedOnce() {
    MouseState& mouse = InputContext::Current().Input.Mouse;
    return PressOnceStep(mouse.Button2Latch, ButtonDown(mouse, 2));
}

std::int32_t Mouse::ZM() const {
    return InputContext::Current().Input.Mouse.ZM;
}

std::int32_t Mouse::YM() const {
    return InputContext::Current().Input.Mouse.YM;
}

bool Mouse::Enabled() const {
    return InputContext::Current().Input.Cursor.Enabled;
}

void Mouse::Enabled(bool value) {
    // Affects the cursor image only; PollInput goes on moving the position while it is off.
    InputContext::Current().Input.Cursor.Enabled = value;
}

void Mouse::Speed(float value) {
    // A value set before the first InitDirectInput of a session is overwritten with 1.0.
    InputContext::Current().Input.Mouse.Speed = value;
}

float Mouse::Speed() const {
    return InputContext::Current().Input.Mouse.Speed;
}

}  // namespace pyl
