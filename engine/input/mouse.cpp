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

MouseState& State() {
    return InputContext::Current().Input.Mouse;
}

MouseCursor& Cursor() {
    return InputContext::Current().Input.Cursor;
}

bool ButtonDown(std::int32_t button) {
    if (button < 1 || button > kMouseButtonCount) return false;
    return (State().ButtonStates[static_cast<std::size_t>(button - 1)] & kInputDownBit) != 0;
}

}  // namespace

void Mouse::SetMaxMovement(std::int32_t maxXMovement, std::int32_t maxYMovement) {
    State().MaxXMovement = maxXMovement;
    State().MaxYMovement = maxYMovement;
}

void Mouse::SetOkToFire(std::int32_t button, float repeatDelay, float repeatSpeed) {
    if (button < 1 || button > kMouseButtonCount) return;
    FireRepeatRecord& record = repeat_[static_cast<std::size_t>(button - 1)];
    record = FireRepeatRecord{};
    record.RepeatDelay = repeatDelay;
    record.RepeatSpeed = repeatSpeed;
}

bool Mouse::OkToFire(std::int32_t button) {
    if (button < 1 || button > kMouseButtonCount) return false;
    return FireRepeatStep(repeat_[static_cast<std::size_t>(button - 1)], ButtonDown(button),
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
    MouseCursor& cursor = Cursor();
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
    State().Speed = speed;
}

float Mouse::Y() const {
    return State().Y;
}

float Mouse::X() const {
    return State().X;
}

void Mouse::Y(float value) {
    State().Y = value;
}

void Mouse::X(float value) {
    State().X = value;
}

void Mouse::SetBoundary(float xMin, float yMin, float xMax, float yMax) {
    MouseState& state = State();
    state.XMin = xMin;
    state.YMin = yMin;
    state.XMax = xMax;
    state.YMax = yMax;
}

std::int32_t Mouse::Button(std::int32_t whichButton) const {
    return ButtonDown(whichButton) ? 1 : 0;
}

std::int32_t Mouse::XM() const {
    return State().XM;
}

bool Mouse::Button1PressedOnce() {
    return PressOnceStep(State().Button1Latch, ButtonDown(1));
}

bool Mouse::Button2Pressed() const {
    return ButtonDown(2);
}

bool Mouse::Button1Pressed() const {
    return ButtonDown(1);
}

bool Mouse::Button2PressedOnce() {
    return PressOnceStep(State().Button2Latch, ButtonDown(2));
}

std::int32_t Mouse::ZM() const {
    return State().ZM;
}

std::int32_t Mouse::YM() const {
    return State().YM;
}

bool Mouse::Enabled() const {
    return Cursor().Enabled;
}

void Mouse::Enabled(bool value) {
    Cursor().Enabled = value;
}

void Mouse::Speed(float value) {
    State().Speed = value;
}

float Mouse::Speed() const {
    return State().Speed;
}

}  // namespace pyl
