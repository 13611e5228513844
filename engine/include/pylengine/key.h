// The keyboard: pressed, pressed-once and auto-repeat keys, key names, scanning and waiting.
// Its members act on the engine context of the calling thread; a Key object keeps only its own
// pressed-once latches and auto-repeat records, one per key code.
//
// Keys are classic key codes 0 to 255 (pylplatform/input/key_codes.h). The answers come from the
// keyboard state of the frame's input poll, except for Poll, Clear and Wait, which read the keyboard
// themselves. A code outside 0 to 255 is never down and changes nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "pylengine/export.h"
#include "pylengine/input_types.h"

namespace pyl {

// A key that Scan and Wait can name.
struct KeyName {
    std::int32_t KeyCode;
    std::string_view Name;
};

// The 54 named keys in the order Scan and Wait walk them (the last one down wins).
PYL_API extern const std::array<KeyName, 54> kKeyNameTable;

class PYL_API Key {
public:
    // Auto-repeat: true at the first call of a hold, then every time the repeat timing set by SetOkToFire
    // comes round (each call counts one frame of Delta). Never set up, it is true on every call while the
    // key is down.
    [[nodiscard]] bool OkToFire(std::int32_t key);
    // The key was down in the last read.
    [[nodiscard]] bool Pressed(std::int32_t key) const;
    // Reads the keyboard, then answers as Pressed.
    [[nodiscard]] bool Poll(std::int32_t key);
    // True once per press: the first call that sees the key down; the next press counts again once a call
    // has seen the key up.
    [[nodiscard]] bool PressedOnce(std::int32_t key);
    // Reads the keyboard and handles the window's events until the key is seen up, then clears its
    // pressed-once latch. Also returns (leaving the latch) when the window is closed or the program is
    // asked to quit, or when no key can change any more (the keyboard cannot be read, or a headless run's
    // input script has run out).
    void Clear(std::int32_t key);
    // The name of the last key of the name table that was down in the last read; "" when none.
    [[nodiscard]] std::string Scan() const;
    // Sets up the auto-repeat of a key: the first repeat after `repeatDelay` ms held, then one every
    // `repeatSpeed` ms.
    void SetOkToFire(std::int32_t key, float repeatDelay, float repeatSpeed);
    // Waits for a key of the name table, waits until it is released, and returns its name (with several
    // held, the last in table order). Ends early, as Clear does, with the name found so far or "".
    [[nodiscard]] std::string Wait();

private:
    std::array<bool, kKeyCodeCount> latches_{};
    std::array<FireRepeatRecord, kKeyCodeCount> repeat_{};
};

}  // namespace pyl
