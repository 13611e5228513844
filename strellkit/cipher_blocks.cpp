// Enciphering and deciphering of cipher units and blocks.
#include "cipher_blocks.h"

#include <algorithm>

#include "strellkit/cipher_constants.h"

namespace strell::detail {

namespace {

// A plain byte b becomes the 13-bit value v = (b + k + 1) * k, split over two bytes: three random bits and
// the high five bits of v, then the low eight bits of v masked by the random bits' mask.
void PutUnit(std::uint8_t* out, std::uint8_t plain, int keyValue, RandomBits& bits) {
    // With k = 3 and b = 65 this gives (65 + 3 + 1) * 3 = 207.
    const int value = (plain + keyValue + 1) * keyValue;
    const unsigned r = bits.Take(3);
    // The random bits travel in the top three bits, where the reader finds them again. They cannot
    // collide with the value, whose high part stays below 32.
    out[0] = static_cast<std::uint8_t>(r * 32 + static_cast<unsigned>(value / 256));
    out[1] = static_cast<std::uint8_t>((value % 256) ^ kUnitMask[r]);
}

// Undoes the split of PutUnit: the top three bits of the high byte pick the mask, and a second XOR
// with it restores the low byte. The shift yields 0 to 7, so the index stays inside the table.
int UnitValue(std::uint8_t high, std::uint8_t low) {
    return (high & 31) * 256 + (low ^ kUnitMask[static_cast<std::size_t>(high >> 5)]);
}

std::uint8_t DecodeUnitLeniently(int value, int keyValue) {
    // Units made with another key land outside 0..255; they are clamped, not detected.
    const int plain = ((value - keyValue) / keyValue) - keyValue;
    // For k = 3, a value of 207 gives 204 / 3 - 3 = 65, while a value of 0 gives -4 and becomes 0.
    return static_cast<std::uint8_t>(std::clamp(plain, 0, 255));
}

void PutFiller(std::uint8_t* out, int count, RandomBits& bits) {
    for (int i = 0; i < count; ++i) out[i] = static_cast<std::uint8_t>(bits.Take(8));
}

// The unit count takes one head byte and the front filler count four bits, so larger numbers would
// not survive in the head.
void AppendBlockWith(ByteArray& out, std::span<const std::uint8_t> plain, int keyValue, const BlockShape& shape,
                     RandomBits& bits) {
    const std::size_t start = out.size();
    // The whole block is sized first because growing may move the storage; the write pointer is
    // taken afterwards, and plain must not view out itself. Three bytes with fillers 2 and 4 take
    // 4 + 2 + 6 + 4 = 16 bytes.
    out.resize(start + shape.Length(plain.size()));
    std::uint8_t* at = out.data() + start;
    *at++ = kMarker;
    *at++ = static_cast<std::uint8_t>(shape.front * 16 + kKind);
    *at++ = static_cast<std::uint8_t>(plain.size());
    *at++ = static_cast<std::uint8_t>(shape.back);
    PutFiller(at, shape.front, bits);
    at += shape.front;
    for (const std::uint8_t byte : plain) {
        PutUnit(at, byte, keyValue, bits);
        at += 2;
    }
    PutFiller(at, shape.back, bits);
}

}  // namespace

int KeyValueOf(char keyLetter) {
    return keyLetter - kKeyOffset;
}

BlockShape DrawShape(plat::Random& random) {
    BlockShape shape;
    shape.front = random.Range(2, 4);
    shape.back = random.Range(2, 4);
    return shape;
}

void AppendBlock(ByteArray& out, std::span<const std::uint8_t> plain, int keyValue, const BlockShape& shape,
                 plat::Random& random) {
    RandomBits bits(random);
    AppendBlockWith(out, plain, keyValue, shape, bits);
}

void AppendBlocks(ByteArray& out, std::span<const std::uint8_t> plain, int keyValue, plat::Random& random,
                  const ProgressCallback& progress) {
    // One bit source serves the whole run, so bits left over from one block go into the next.
    RandomBits bits(random);
    std::size_t pos = 0;
    while (pos < plain.size()) {
        const std::size_t remaining = plain.size() - pos;
        // Taking at most 250 of at least 256 bytes leaves 6 or more, so the last block is never
        // empty or a single byte because of the split. The last block holds at most 255 bytes,
        // which fits the count byte.
        const std::size_t count = remaining >= kWholeRemainderBelow
                                      ? static_cast<std::size_t>(random.Range(kMinBlockBytes, kMaxBlockBytes))
                                      : remaining;
        const BlockShape shape = DrawShape(random);
        AppendBlockWith(out, plain.subspan(pos, count), keyValue, shape, bits);
        pos += count;
        if (progress) progress();
    }
}

// Marker and kind are not compared here, and the back filler is outside the bounds test, so
// success does not promise that Length() bytes are present.
bool ReadBlockHead(std::span<const std::uint8_t> in, BlockHead& head) {
    if (in.size() < kHeadLength) return false;
    head.front = in[1] >> 4;
    head.units = in[2];
    head.back = in[3];
    return head.UnitsEnd() <= in.size();
}

// Relies on ReadBlockHead having returned true for the same input, as the loop does no bounds
// checks of its own.
bool DecodeUnits(std::span<const std::uint8_t> in, const BlockHead& head, int keyValue, ByteArray& out, bool strict) {
    const std::uint8_t* unit = in.data() + kHeadLength + static_cast<std::size_t>(head.front);
    const std::size_t start = out.size();
    out.resize(start + head.units);
    std::uint8_t* plain = out.data() + start;
    for (std::size_t i = 0; i < head.units; ++i, unit += 2) {
        const int value = UnitValue(unit[0], unit[1]);
        if (!strict) {
            plain[i] = DecodeUnitLeniently(value, keyValue);
            continue;
        }
        // For k = 3, 207 gives 65; 208 leaves a remainder and 9 gives -1, so both are refused.
        const int byte = value / keyValue - keyValue - 1;
        if (value % keyValue != 0 || byte < 0 || byte > 255) {
            // Drops the bytes already decoded, so a failed call leaves out with its earlier
            // contents only.
            out.resize(start);
            return false;
        }
        plain[i] = static_cast<std::uint8_t>(byte);
    }
    return true;
}

}  // namespace strell::detail
