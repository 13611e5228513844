// GamePad: see pylengine/game_pad.h.
#include "pylengine/game_pad.h"

#include "input/input_devices.h"
#include "input/input_state.h"

namespace pyl {

namespace {

// Reads the game pads into the current input context and answers queries from the stored readings.
// Poll refreshes each present pad through ReadPad, which stores the raw state and derives a
// direction of -1, 0 or 1 per axis from it. The getters never touch a device, so they keep
// returning the last stored values until Poll runs again. The pad tables are indexed by pad number
// directly, starting at 1.
constexpr std::int32_t kDirectionLow = 4000;   // an axis below this points to -1
constexpr std::int32_t kDirectionHigh = 6000;  // above this to 1

// The last state of pad 1 or 2; null for any other number.
const plat::JoyState* PadState(const GamePadState& pads, std::int32_t gamePadIndex) {
    // The pad number is checked before it becomes an unsigned index, since a negative one would
    // turn into a huge offset.
    if (gamePadIndex < 1 || gamePadIndex > kGamePadCount) return nullptr;
    return &pads.JoyStates[static_cast<std::size_t>(gamePadIndex)];
}

// Both limits belong to the neutral band: 3999 gives -1, 4000 and 6000 give 0, 6001 gives 1.
std::int32_t Direction(std::int32_t axis) {
    if (axis < kDirectionLow) return -1;
    return axis > kDirectionHigh ? 1 : 0;
}

// The digital members answer pad 1 for index 1 and pad 2 for every other index.
std::size_t DirectionSlot(std::int32_t gamePadIndex) {
    // An index of 0 or 7 therefore reads pad 2 here, while Xpos and the other raw readers return 0
    // for it.
    return gamePadIndex == 1 ? 1 : 2;
}

// Reads one pad; a read that fails leaves the pad at rest. False when it failed.
bool ReadPad(GamePadState& pads, std::size_t pad) {
    plat::JoyState& state = pads.JoyStates[pad];
    plat::GamePadDevice* device = pads.PadDevices[pad].get();
    bool read = false;
    // The device is polled first, and its state is fetched only if that succeeded; a null device
    // counts as a failed read.
    if (device != nullptr && !plat::InputFailed(device->Poll())) {
        read = !plat::InputFailed(device->GetState(state));
    }
    // This must come before the directions are derived, so that they and the raw state describe
    // the same reading and no old input stays held after a failure.
    if (!read) state = plat::GamePadDevice::RestState(kPadAxisMinimum, kPadAxisMaximum);
    pads.PadX[pad] = Direction(state.X);
    pads.PadY[pad] = Direction(state.Y);
    pads.PadZ[pad] = Direction(state.Z);
    pads.PadRZ[pad] = Direction(state.RZ);
    return read;
}

}  // namespace

std::int32_t GamePad::Button(std::int32_t gamePadIndex, std::int32_t buttonIndex) const {
    const plat::JoyState* state = PadState(InputContext::Current().Input.GamePad, gamePadIndex);
    if (state == nullptr || buttonIndex < 0 || buttonIndex >= kPadButtonCount) return 0;
    return state->Buttons[static_cast<std::size_t>(buttonIndex)];
}

bool GamePad::ButtonPressed(std::int32_t gamePadIndex, std::int32_t buttonIndex) const {
    return Button(gamePadIndex, buttonIndex) != 0;
}

bool GamePad::ButtonPressedOnce(std::int32_t gamePadIndex, std::int32_t buttonIndex) {
    if (PadState(InputContext::Current().Input.GamePad, gamePadIndex) == nullptr || buttonIndex < 0 ||
        buttonIndex >= kPadButtonCount)
        return false;
    // The latches count pads from 0, unlike the context's tables, so pad 1 uses row 0. The checks
    // above must come first, or pad 0 would index out of bounds.
    bool& latch = latches_[static_cast<std::size_t>(gamePadIndex - 1)][static_cast<std::size_t>(buttonIndex)];
    return PressOnceStep(latch, ButtonPressed(gamePadIndex, buttonIndex));
}

std::int32_t GamePad::Pad1ButtonTotal() const {
    return InputContext::Current().Input.GamePad.Pad1ButtonTotal;
}

std::int32_t GamePad::Pad2ButtonTotal() const {
    return InputContext::Current().Input.GamePad.Pad2ButtonTotal;
}

std::int32_t GamePad::PadTotal() const {
    return InputContext::Current().Input.GamePad.PadTotal;
}

std::int32_t GamePad::X(std::int32_t gamePadIndex) const {
    return InputContext::Current().Input.GamePad.PadX[DirectionSlot(gamePadIndex)];
}

std::int32_t GamePad::Y(std::int32_t gamePadIndex) const {
    return InputContext::Current().Input.GamePad.PadY[DirectionSlot(gamePadIndex)];
}

std::int32_t GamePad::RZ(std::int32_t gamePadIndex) const {
    return InputContext::Current().Input.GamePad.PadRZ[DirectionSlot(gamePadIndex)];
}

std::int32_t GamePad::Z(std::int32_t gamePadIndex) const {
    return InputContext::Current().Input.GamePad.PadZ[DirectionSlot(gamePadIndex)];
}

// Returns the raw axis value, not the direction that X gives; 0 here can also mean an invalid pad
// number.
std::int32_t GamePad::Xpos(std::int32_t gamePadIndex) const {
    const plat::JoyState* state = PadState(InputContext::Current().Input.GamePad, gamePadIndex);
    return state == nullptr ? 0 : state->X;
}

std::int32_t GamePad::Ypos(std::int32_t gamePadIndex) const {
    const plat::JoyState* state = PadState(InputContext::Current().Input.GamePad, gamePadIndex);
    return state == nullptr ? 0 : state->Y;
}

std::int32_t GamePad::Zpos(std::int32_t gamePadIndex) const {
    const plat::JoyState* state = PadState(InputContext::Current().Input.GamePad, gamePadIndex);
    return state == nullptr ? 0 : state->Z;
}

std::int32_t GamePad::RZpos(std::int32_t gamePadIndex) const {
    const plat::JoyState* state = PadState(InputContext::Current().Input.GamePad, gamePadIndex);
    return state == nullptr ? 0 : state->RZ;
}

bool GamePad::Poll() {
    GamePadState& pads = InputContext::Current().Input.GamePad;
    bool allRead = true;
    for (std::size_t pad = 1; pad <= static_cast<std::size_t>(kGamePadCount); ++pad) {
        // An absent pad is skipped without counting as a failure, so the result is true when no
        // pad is present. A failed pad does not end the loop, and the next one is still read.
        if (pads.PadPresent[pad] && !ReadPad(pads, pad)) allRead = false;
    }
    return allRead;
}

}  // namespace pyl
