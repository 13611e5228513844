// Enciphering and deciphering of cipher units and blocks.
#include "cipher_blocks.h"

#include <algorithm>

#include "strellkit/cipher_constants.h"

namespace strell::detail {

namespace {

// A plain byte b becomes the 13-bit value v = (b + k + 1) * k, split over two bytes: three random bits and
// the high five bits of v, then the low eight bits of v masked by the random bits' mask.
void AppendUnit(ByteArray& out, std::uint8_t plain, int keyValue, plat::Random& random) {
    const int value = (plain + keyValue + 1) * keyValue;
    const int bits = random.Range(0, 7);
    out.push_back(static_cast<std::uint8_t>(bits * 32 + value / 256));
    out.push_back(static_cast<std::uint8_t>((value % 256) ^ kUnitMask[static_cast<std::size_t>(bits)]));
}

std::uint8_t DecodeUnit(std::uint8_t high, std::uint8_t low, int keyValue) {
    const int bits = high >> 5;
    const int value = (high & 31) * 256 + (low ^ kUnitMask[static_cast<std::size_t>(bits)]);
    // Units made with another key land outside 0..255; they are clamped, not detected.
    const int plain = ((value - keyValue) / keyValue) - keyValue;
    return static_cast<std::uint8_t>(std::clamp(plain, 0, 255));
}

void AppendFiller(ByteArray& out, int count, plat::Random& random) {
    for (int i = 0; i < count; ++i) out.push_back(static_cast<std::uint8_t>(random.Range(0, 255)));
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
    out.reserve(out.size() + shape.Length(plain.size()));
    out.push_back(kMarker);
    out.push_back(static_cast<std::uint8_t>(shape.front * 16 + kKind));
    out.push_back(static_cast<std::uint8_t>(plain.size()));
    out.push_back(static_cast<std::uint8_t>(shape.back));
    AppendFiller(out, shape.front, random);
    for (const std::uint8_t byte : plain) AppendUnit(out, byte, keyValue, random);
    AppendFiller(out, shape.back, random);
}

void AppendBlocks(ByteArray& out, std::span<const std::uint8_t> plain, int keyValue, plat::Random& random,
                  const ProgressCallback& progress) {
    std::size_t pos = 0;
    while (pos < plain.size()) {
        const std::size_t remaining = plain.size() - pos;
        const std::size_t count = remaining >= kWholeRemainderBelow
                                      ? static_cast<std::size_t>(random.Range(kMinBlockBytes, kMaxBlockBytes))
                                      : remaining;
        const BlockShape shape = DrawShape(random);
        AppendBlock(out, plain.subspan(pos, count), keyValue, shape, random);
        pos += count;
        if (progress) progress();
    }
}

bool ReadBlockHead(std::span<const std::uint8_t> in, BlockHead& head) {
    if (in.size() < kHeadLength) return false;
    head.front = in[1] >> 4;
    head.units = in[2];
    head.back = in[3];
    return head.UnitsEnd() <= in.size();
}

void DecodeUnits(std::span<const std::uint8_t> in, const BlockHead& head, int keyValue, ByteArray& out) {
    const std::size_t start = kHeadLength + static_cast<std::size_t>(head.front);
    for (std::size_t i = 0; i < head.units; ++i) {
        out.push_back(DecodeUnit(in[start + 2 * i], in[start + 2 * i + 1], keyValue));
    }
}

}  // namespace strell::detail
