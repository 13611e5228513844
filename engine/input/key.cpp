// Key: see pylengine/key.h.
#include "pylengine/key.h"

#include "input/input_devices.h"
#include "input/input_state.h"
#include "pylplatform/input/input_script.h"
#include "pylplatform/input/key_codes.h"
#include "pylplatform/system/clock.h"
#include "pylplatform/window/window.h"
#include "render/render_context.h"

namespace pyl {

const std::array<KeyName, 54> kKeyNameTable = {{
    {plat::kKeyA, "A"},           {plat::kKeyB, "B"},
    {plat::kKeyC, "C"},           {plat::kKeyD, "D"},
    {plat::kKeyE, "E"},           {plat::kKeyF, "F"},
    {plat::kKeyG, "G"},           {plat::kKeyH, "H"},
    {plat::kKeyI, "I"},           {plat::kKeyJ, "J"},
    {plat::kKeyK, "K"},           {plat::kKeyL, "L"},
    {plat::kKeyM, "M"},           {plat::kKeyN, "N"},
    {plat::kKeyO, "O"},           {plat::kKeyP, "P"},
    {plat::kKeyQ, "Q"},           {plat::kKeyR, "R"},
    {plat::kKeyS, "S"},           {plat::kKeyT, "T"},
    {plat::kKeyU, "U"},           {plat::kKeyV, "V"},
    {plat::kKeyW, "W"},           {plat::kKeyX, "X"},
    {plat::kKeyY, "Y"},           {plat::kKeyZ, "Z"},
    {plat::kKey1, "1"},           {plat::kKey2, "2"},
    {plat::kKey3, "3"},           {plat::kKey4, "4"},
    {plat::kKey5, "5"},           {plat::kKey6, "6"},
    {plat::kKey7, "7"},           {plat::kKey8, "8"},
    {plat::kKey9, "9"},           {plat::kKey0, "0"},
    {plat::kKeyPad0, "0"},        {plat::kKeyPad1, "1"},
    {plat::kKeyPad2, "2"},        {plat::kKeyPad3, "3"},
    {plat::kKeyPad4, "4"},        {plat::kKeyPad5, "5"},
    {plat::kKeyPad6, "6"},        {plat::kKeyPad7, "7"},
    {plat::kKeyPad8, "8"},        {plat::kKeyPad9, "9"},
    {plat::kKeyEscape, "ESC"},    {plat::kKeyBackspace, "BACK"},
    {plat::kKeyEnter, "RETURN"},  {plat::kKeyPause, "PAUSE"},
    {plat::kKeySpace, " "},       {plat::kKeyPadEnter, "RETURN"},
    {plat::kKeyInsert, "INSERT"}, {plat::kKeyDelete, "DELETE"},
}};

namespace {

bool ValidKey(std::int32_t key) {
    return key >= 0 && key < kKeyCodeCount;
}

// One round of a keyboard wait: the window system delivers its events and the processor is given up for a
// millisecond. False when waiting on is pointless: the window was closed or the program was asked to
// quit, or a headless run's input script had no frames left, so no key can change any more.
bool WaitRound(const InputState& input) {
    const plat::InputSystem* system = input.DirectInput.get();
    const bool scripted = system == nullptr || system->Backend() == plat::InputBackend::Script;
    const bool scriptSpent = scripted && plat::InputScript().QueuedFrames() == 0;
    plat::PumpWindowEvents();
    plat::SleepMs(1);
    return !scriptSpent && !plat::QuitRequested();
}

// Clear's loop: waits until `key` is up, then drops its PressedOnce latch; false when it ended without
// seeing the key up.
bool WaitForRelease(InputState& input, std::array<bool, kKeyCodeCount>& latches, std::int32_t key) {
    for (;;) {
        RefreshKeyboardState(input.Keyboard);
        const bool down = KeyIsDown(input.Keyboard, key);
        const bool goOn = WaitRound(input);
        if (!down) break;
        if (!goOn) return false;
    }
    if (ValidKey(key)) latches[static_cast<std::size_t>(key)] = false;
    return true;
}

}  // namespace

bool Key::OkToFire(std::int32_t key) {
    if (!ValidKey(key)) return false;
    return FireRepeatStep(repeat_[static_cast<std::size_t>(key)], Pressed(key), RenderContext::Current().Timing.Delta);
}

bool Key::Pressed(std::int32_t key) const {
    return KeyIsDown(InputContext::Current().Input.Keyboard, key);
}

bool Key::Poll(std::int32_t key) {
    RefreshKeyboardState(InputContext::Current().Input.Keyboard);
    return Pressed(key);
}

bool Key::PressedOnce(std::int32_t key) {
    if (!ValidKey(key)) return false;
    return PressOnceStep(latches_[static_cast<std::size_t>(key)], Pressed(key));
}

void Key::Clear(std::int32_t key) {
    static_cast<void>(WaitForRelease(InputContext::Current().Input, latches_, key));
}

std::string Key::Scan() const {
    const KeyboardState& keyboard = InputContext::Current().Input.Keyboard;
    std::string_view name;
    for (const KeyName& row : kKeyNameTable) {
        if (KeyIsDown(keyboard, row.KeyCode)) name = row.Name;
    }
    return std::string(name);
}

void Key::SetOkToFire(std::int32_t key, float repeatDelay, float repeatSpeed) {
    if (!ValidKey(key)) return;
    FireRepeatRecord& record = repeat_[static_cast<std::size_t>(key)];
    record = FireRepeatRecord{};
    record.KeyCode = static_cast<std::int16_t>(key);
    record.RepeatDelay = repeatDelay;
    record.RepeatSpeed = repeatSpeed;
}

std::string Key::Wait() {
    InputState& input = InputContext::Current().Input;
    std::string result;
    for (;;) {
        // A keyboard that cannot be read shows no key, now or later.
        if (!RefreshKeyboardState(input.Keyboard)) return result;
        for (const KeyName& row : kKeyNameTable) {
            // Each release wait reads the keyboard again, so the later rows are tested on the newer state.
            if (KeyIsDown(input.Keyboard, row.KeyCode)) {
                result = row.Name;
                if (!WaitForRelease(input, latches_, row.KeyCode)) return result;
            }
        }
        const bool goOn = WaitRound(input);
        if (!result.empty() || !goOn) return result;
    }
}

}  // namespace pyl
