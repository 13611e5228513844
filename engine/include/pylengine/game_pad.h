// Up to two game pads: digital directions, axes and buttons.
// Its members act on the engine context of the calling thread; a GamePad object keeps only its own
// pressed-once latches, one per pad and button.
//
// The pads are not read by the frame's input poll: a program calls Poll once per frame and every other
// member answers from the state of the last Poll. Pads are numbered 1 and 2, buttons 0 to 31; the axes
// read 0 to 10000, about 5000 at rest. A pad or button number outside those ranges reads as 0 (up).
#pragma once

#include <array>
#include <cstdint>

#include "pylengine/export.h"
#include "pylengine/input_types.h"

namespace pyl {

class PYL_API GamePad {
public:
    // The button's byte in the last Poll: 128 while down, 0 when up.
    [[nodiscard]] std::int32_t Button(std::int32_t gamePadIndex, std::int32_t buttonIndex) const;
    // The button's byte is not 0.
    [[nodiscard]] bool ButtonPressed(std::int32_t gamePadIndex, std::int32_t buttonIndex) const;
    // True once per press of the button, for this GamePad object.
    [[nodiscard]] bool ButtonPressedOnce(std::int32_t gamePadIndex, std::int32_t buttonIndex);
    // The button counts of the pads' capabilities.
    [[nodiscard]] std::int32_t Pad1ButtonTotal() const;
    [[nodiscard]] std::int32_t Pad2ButtonTotal() const;
    // The number of pads set up: 0, 1 or 2.
    [[nodiscard]] std::int32_t PadTotal() const;
    // Digital directions -1, 0 or 1 of the X, Y, Z and RZ axes (-1 below 4000, 1 above 6000): pad 1's for
    // `gamePadIndex` 1, pad 2's for any other value.
    [[nodiscard]] std::int32_t X(std::int32_t gamePadIndex) const;
    [[nodiscard]] std::int32_t Y(std::int32_t gamePadIndex) const;
    [[nodiscard]] std::int32_t RZ(std::int32_t gamePadIndex) const;
    [[nodiscard]] std::int32_t Z(std::int32_t gamePadIndex) const;
    // The raw axes of the pad's last state.
    [[nodiscard]] std::int32_t Xpos(std::int32_t gamePadIndex) const;
    [[nodiscard]] std::int32_t Ypos(std::int32_t gamePadIndex) const;
    [[nodiscard]] std::int32_t Zpos(std::int32_t gamePadIndex) const;
    [[nodiscard]] std::int32_t RZpos(std::int32_t gamePadIndex) const;
    // Reads every pad that is present and works out its directions. A pad whose read fails (one that was
    // unplugged, say) reads as at rest with no button down, and the result is false; the other pad is
    // still read.
    [[nodiscard]] bool Poll();

private:
    // Pads 1 and 2 at 0 and 1, buttons 0 to 31.
    std::array<std::array<bool, kPadButtonCount>, kGamePadCount> latches_{};
};

}  // namespace pyl
