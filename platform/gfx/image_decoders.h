// The image decoders behind image_load.h, one per file kind, and the checks they share. Each fills `info`
// from the file's header and, when `image` is not null, decodes the pixels into it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "pylplatform/gfx/image_load.h"

namespace plat::gfx::image {

using Bytes = std::span<const std::uint8_t>;

Result ReadBmp(Bytes data, ImageInfo& info, Image* image);
Result ReadDds(Bytes data, ImageInfo& info, Image* image);
Result ReadPng(Bytes data, ImageInfo& info, Image* image);
Result ReadJpeg(Bytes data, ImageInfo& info, Image* image);

// True when both sides are 1 to kMaxImageSide.
inline bool SizeAllowed(std::int64_t width, std::int64_t height) {
    return width >= 1 && height >= 1 && width <= kMaxImageSide && height <= kMaxImageSide;
}

// Sizes `image` for width x height pixels, all 0. Call only after SizeAllowed (and the decoder's own
// check that the file can hold that many pixels).
inline void AllocatePixels(Image& image, int width, int height) {
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0U);
}

// Little-endian reads that fail outside the data.
inline bool ReadU16(Bytes data, std::size_t offset, std::uint32_t& value) {
    if (offset > data.size() || data.size() - offset < 2) return false;
    value = static_cast<std::uint32_t>(data[offset]) | (static_cast<std::uint32_t>(data[offset + 1]) << 8U);
    return true;
}

inline bool ReadU32(Bytes data, std::size_t offset, std::uint32_t& value) {
    std::uint32_t low = 0;
    std::uint32_t high = 0;
    if (!ReadU16(data, offset, low) || !ReadU16(data, offset + 2, high)) return false;
    value = low | (high << 16U);
    return true;
}

// One colour channel described by a bit mask of a packed pixel (contiguous bits).
class ChannelMask {
public:
    ChannelMask() = default;
    // False for a mask whose bits are not contiguous or reach beyond `bitCount` bits.
    bool Set(std::uint32_t mask, int bitCount);
    bool Empty() const { return mask_ == 0; }
    // The channel scaled to 0..255.
    std::uint32_t Extract(std::uint32_t pixel) const {
        if (mask_ == 0) return 0;
        const std::uint64_t value = (pixel & mask_) >> shift_;
        return static_cast<std::uint32_t>((value * 255U + max_ / 2U) / max_);
    }

private:
    std::uint32_t mask_ = 0;
    std::uint32_t shift_ = 0;
    std::uint64_t max_ = 1;
};

// Red, green, blue and (optional) alpha masks of a packed pixel format.
struct PixelMasks {
    ChannelMask red;
    ChannelMask green;
    ChannelMask blue;
    ChannelMask alpha;  // empty: opaque

    // False when a mask is bad or red, green and blue are not all given.
    bool Set(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a, int bitCount);
    std::uint32_t ToArgb(std::uint32_t pixel) const {
        const std::uint32_t a = alpha.Empty() ? 255U : alpha.Extract(pixel);
        return (a << 24U) | (red.Extract(pixel) << 16U) | (green.Extract(pixel) << 8U) | blue.Extract(pixel);
    }
};

// A little-endian packed pixel of 2, 3 or 4 bytes at `p`.
inline std::uint32_t PackedPixel(const std::uint8_t* p, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = (value << 8U) | p[i];
    return value;
}

}  // namespace plat::gfx::image
