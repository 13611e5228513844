// The cipher block format shared by texts, byte arrays and files: four head bytes (marker, front filler
// count and kind, unit count, back filler count), random front filler, two bytes per plain byte, random
// back filler. Every reader here checks its bounds: a block that claims more units than its input holds is
// reported, never read past.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "pylplatform/system/random.h"
#include "strellkit/strell_crypt.h"

namespace strell::detail {

inline constexpr std::uint8_t kMarker = 0xCF;
inline constexpr std::uint8_t kKind = 7;
inline constexpr std::size_t kHeadLength = 4;
// Blocks of a byte array hold 201..250 bytes while 256 or more remain.
inline constexpr std::size_t kWholeRemainderBelow = 256;
inline constexpr int kMinBlockBytes = 201;
inline constexpr int kMaxBlockBytes = 250;

int KeyValueOf(char keyLetter);

struct BlockShape {
    int front = 2;  // front filler bytes, 2..4
    int back = 2;   // back filler bytes, 2..4 unless raised to reach a minimum length
    std::size_t Length(std::size_t units) const { return kHeadLength + front + 2 * units + back; }
};

BlockShape DrawShape(plat::Random& random);

// Random bits for the units and the filler, taken several at a time from one 32-bit draw.
class RandomBits {
public:
    explicit RandomBits(plat::Random& random) : random_(random) {}
    // `count` random bits, 1 to 8.
    unsigned Take(int count) {
        if (left_ < count) {
            word_ = random_.Next();
            left_ = 32;
        }
        const unsigned bits = word_ & ((1U << count) - 1U);
        word_ >>= count;
        left_ -= count;
        return bits;
    }

private:
    plat::Random& random_;
    std::uint32_t word_ = 0;
    int left_ = 0;
};

// Appends one block for `plain` (1..255 bytes) with the given shape (back filler at most 255).
void AppendBlock(ByteArray& out, std::span<const std::uint8_t> plain, int keyValue, const BlockShape& shape,
                 plat::Random& random);

// Appends the blocks of a byte run of at least two bytes: 201..250 bytes per block while 256 or more remain,
// then one block with the rest. Calls `progress` (when set) after each block.
void AppendBlocks(ByteArray& out, std::span<const std::uint8_t> plain, int keyValue, plat::Random& random,
                  const ProgressCallback& progress);

// The head of the block at the start of `in`, when `in` holds the head and all of its units.
struct BlockHead {
    int front = 0;
    std::size_t units = 0;
    int back = 0;
    std::size_t Length() const { return kHeadLength + front + 2 * units + back; }
    std::size_t UnitsEnd() const { return kHeadLength + front + 2 * units; }
};
bool ReadBlockHead(std::span<const std::uint8_t> in, BlockHead& head);

// Appends the plain bytes of the units of the block at the start of `in` (its head already read).
// Leniently, a unit made with another key gives a wrong byte, clamped into 0..255. Strictly, every unit must
// be one the key can make, (b + k + 1) * k for a byte b; the first that is not makes the call return false.
bool DecodeUnits(std::span<const std::uint8_t> in, const BlockHead& head, int keyValue, ByteArray& out,
                 bool strict = false);

}  // namespace strell::detail
