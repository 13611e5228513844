// The cosine and sine of sprite draws' rotations, kept for the rotations drawn lately. Callers turn many
// sprites by the same few angles (taken from tables), and the two library calls cost more than the rest of
// a small draw's set-up; a rotation found here gives the very doubles the calls gave when it was first seen.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

namespace plat::gfx {

class TurnCache {
public:
    // std::cos and std::sin of `rotation` widened to double, bit for bit.
    void CosSin(float rotation, double& cosine, double& sine) {
        const auto bits = std::bit_cast<std::uint32_t>(rotation);
        // Direct-mapped by the top bits of a 64-bit multiplicative hash. The angles of a table of whole
        // degrees end their mantissas alike, which a 32-bit hash leaves sharing slots by the hundred; this
        // one gives nearly every one of them a slot of its own.
        Entry& entry = entries_[(bits * std::uint64_t{0x9E3779B97F4A7C15}) >> (64 - kSlotBits)];
        if (entry.bits != bits) {
            entry.bits = bits;
            entry.cosine = std::cos(static_cast<double>(rotation));
            entry.sine = std::sin(static_cast<double>(rotation));
        }
        cosine = entry.cosine;
        sine = entry.sine;
    }

private:
    static constexpr int kSlotBits = 11;
    // An empty slot holds the rotation +0 (bits 0) with its exact cosine and sine.
    struct Entry {
        std::uint32_t bits = 0;
        double cosine = 1.0;
        double sine = 0.0;
    };
    Entry entries_[1 << kSlotBits];
};

}  // namespace plat::gfx
