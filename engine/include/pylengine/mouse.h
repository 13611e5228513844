// The mouse: position, buttons, movement, bounds, hover tests and the drawn cursor.
// Its members act on the engine context of the calling thread. The position, the buttons' pressed-once
// latches and the cursor are engine-wide (every Mouse object sees the same); a Mouse object keeps only the
// auto-repeat records of its buttons.
//
// The position is the engine's own: the frame's input poll moves it by the mouse's movement times Speed
// and keeps it inside the bounds; nothing here reads the device. Buttons are numbered 1 to 4 (1 left,
// 2 right, 3 middle, 4 side); any other number is never down and changes nothing.
#pragma once

#include <array>
#include <cstdint>

#include "pylengine/export.h"
#include "pylengine/input_types.h"

namespace pyl {

class PYL_API Mouse {
public:
    // The most the position moves per poll along X and along Y, in mouse counts (before Speed).
    void SetMaxMovement(std::int32_t maxXMovement, std::int32_t maxYMovement);
    // Sets up the auto-repeat of a button: the first repeat after `repeatDelay` ms held, then one every
    // `repeatSpeed` ms.
    void SetOkToFire(std::int32_t button, float repeatDelay, float repeatSpeed);
    // Auto-repeat: true at the first call of a hold, then every time the repeat timing comes round (each
    // call counts one frame of Delta); never set up, true on every call while the button is down.
    [[nodiscard]] bool OkToFire(std::int32_t button);
    // Plays animation definition `animIndex` in the cursor at `animSpeed` frames per ms, repeating or
    // once (then it stays on the last frame). The cursor takes the animation's frame size and texture; its
    // Enabled switch is not changed. An index that is not a defined animation changes nothing.
    void Animate(std::int32_t animIndex, float animSpeed, bool repeat = true);
    // The 1 x 1 box at the mouse position and the circle overlap: the nearest point of the box lies
    // closer to the centre than `radius`.
    [[nodiscard]] bool IsOverCircle(float x1, float y1, float radius) const;
    // The mouse position lies in the box: x1 <= X <= x1 + width - 1 and y1 <= Y <= y1 + height - 1.
    [[nodiscard]] bool IsOverBox(float x1, float y1, float width, float height) const;
    // The lowest-numbered sprite from `startSprite` to `endSprite` whose collision shape (while the sprite
    // and its collision are on) touches the mouse point on the map; 0 when none. The mouse point on the map
    // is the position less the map's draw-area origin plus the map camera.
    [[nodiscard]] std::int32_t IsOverSpriteRange(std::int32_t startSprite, std::int32_t endSprite) const;
    // The same over every sprite of the store.
    [[nodiscard]] std::int32_t IsOverSprite() const;
    // Sets the cursor image (texture slot, source rectangle whose size is the drawn size, alpha, shadow
    // with its offset and alpha, blend factors, origin) and the movement factor Speed, and switches the
    // cursor on unless `enabled` is false. Sizes and alphas are rounded halves to even. A running cursor
    // animation goes on replacing the texture and source origin.
    void Activate(std::int32_t texture, float srcX, float srcY, float width, float height, float speed,
                  float alpha = 255.0F, bool shadow = false, float shadowX = 2.0F, float shadowY = 2.0F,
                  float shadowAlpha = 30.0F, std::int32_t sourceMode = 5, std::int32_t destinationMode = 6,
                  bool originTopLeft = true, bool enabled = true);
    [[nodiscard]] float Y() const;
    [[nodiscard]] float X() const;
    // A position set here may lie outside the bounds until the next poll brings it inside.
    void Y(float value);
    void X(float value);
    // The bounds of the position (inclusive); their order is not checked.
    void SetBoundary(float xMin, float yMin, float xMax, float yMax);
    // 1 while the button was down in the last poll, else 0.
    [[nodiscard]] std::int32_t Button(std::int32_t whichButton = 1) const;
    // Movement of the last poll after the movement limits (XM, YM) and of the wheel (ZM, not limited).
    [[nodiscard]] std::int32_t XM() const;
    // True once per press of button 1 (engine-wide: one report whichever Mouse object asks).
    [[nodiscard]] bool Button1PressedOnce();
    [[nodiscard]] bool Button2Pressed() const;
    [[nodiscard]] bool Button1Pressed() const;
    [[nodiscard]] bool Button2PressedOnce();
    [[nodiscard]] std::int32_t ZM() const;
    [[nodiscard]] std::int32_t YM() const;
    // The cursor is drawn.
    [[nodiscard]] bool Enabled() const;
    void Enabled(bool value);
    // The factor the movement is multiplied by.
    void Speed(float value);
    [[nodiscard]] float Speed() const;

private:
    std::array<FireRepeatRecord, kMouseButtonCount> repeat_{};  // buttons 1 to 4 at 0 to 3
};

}  // namespace pyl
