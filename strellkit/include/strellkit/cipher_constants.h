// The two fixed choices of the key-letter cipher. Data enciphered with one set of values can only be
// deciphered with the same values, so they never change between builds.
#pragma once

#include <array>
#include <cstdint>

namespace strell {

// A key letter's value is its character code minus kKeyOffset: "A" gives 1 and "Z" gives 26, so the largest
// unit value, (255 + 26 + 1) * 26 = 7332, fits the 13 bits a cipher unit carries.
inline constexpr int kKeyOffset = 64;

// The byte that masks the low byte of a cipher unit, chosen by the unit's three random bits.
inline constexpr std::array<std::uint8_t, 8> kUnitMask = {0x5A, 0xC3, 0x17, 0xE8, 0x3D, 0x91, 0x6E, 0xB4};

}  // namespace strell
