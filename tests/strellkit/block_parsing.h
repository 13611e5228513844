// Test helpers: reads the cipher blocks of enciphered bytes back as (unit count, block length) pairs, and makes
// seeded random bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace strell_test {

struct Block {
    std::size_t units;
    std::size_t length;
};

// Blocks back to back from the first byte; an empty result when the bytes are not such a sequence.
inline std::vector<Block> ParseBlocks(const std::vector<std::uint8_t>& bytes) {
    std::vector<Block> blocks;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        if (bytes.size() - pos < 4 || bytes[pos] != 0xCF || (bytes[pos + 1] & 0x0F) != 7) return {};
        const std::size_t front = bytes[pos + 1] >> 4;
        const std::size_t length = 4 + front + 2 * bytes[pos + 2] + bytes[pos + 3];
        if (front < 2 || front > 4 || pos + length > bytes.size()) return {};
        blocks.push_back({bytes[pos + 2], length});
        pos += length;
    }
    return blocks;
}

inline std::vector<std::uint8_t> RandomBytes(std::size_t count, unsigned seed) {
    std::mt19937 engine(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<std::uint8_t> bytes(count);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(byte(engine));
    return bytes;
}

}  // namespace strell_test
