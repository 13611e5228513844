// Counts and records of the keyboard, mouse and game-pad classes: the sizes of their tables and the
// auto-repeat state that Key and Mouse objects keep for each key and button.
#pragma once

#include <cstdint>

namespace pyl {

inline constexpr std::int32_t kKeyCodeCount = 256;    // key codes 0 to 255
inline constexpr std::int32_t kMouseButtonCount = 4;  // buttons 1 to 4
inline constexpr std::int32_t kGamePadCount = 2;      // pads 1 and 2
inline constexpr std::int32_t kPadButtonCount = 32;   // buttons 0 to 31 of a pad
inline constexpr std::int32_t kPadAxisMinimum = 0;    // every pad axis reads 0 to 10000
inline constexpr std::int32_t kPadAxisMaximum = 10000;
inline constexpr std::uint8_t kInputDownBit = 0x80;  // a key or button byte with this bit set is down

// The auto-repeat state of one key or button (see FireRepeatStep).
struct FireRepeatRecord {
    std::int16_t KeyCode = 0;  // the key the record was set up for (keys only; never read)
    float HeldTime = 0.0F;     // ms the input has been held
    float RepeatDelay = 0.0F;  // hold time in ms before repeating starts
    float RepeatTimer = 0.0F;  // ms since the last repeat
    float RepeatSpeed = 0.0F;  // ms between repeats
    bool Fired = false;        // the first press of this hold has been reported
};

}  // namespace pyl
