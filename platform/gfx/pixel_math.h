// The device's colour arithmetic, one channel at a time. These scalar functions define every result the
// rasterizer produces; the SIMD row kernels compute exactly the same numbers, lane by lane.
//   weight(f)      = f + (f >> 7)                 a factor 0..255 as 0..256 out of 256
//   mul(a, f)      = (a * weight(f) + 128) >> 8   scaling by a factor: mul(a, 255) = a, mul(a, 0) = 0
//   blend(s, d)    = min(255, (s * wSrc + d * wDest + 128) >> 8)
//   bilinear       = (sum of texel * weight + 32768) >> 16, the four weights out of 65536 (SampleBilinear)
#pragma once

#include <algorithm>
#include <cstdint>

#include "pylplatform/gfx/gfx_types.h"

namespace plat::gfx::pixel {

inline std::uint32_t Channel(std::uint32_t argb, int shift) {
    return (argb >> shift) & 0xFFU;
}

inline std::uint32_t Weight(std::uint32_t factor) {
    return factor + (factor >> 7);
}

inline std::uint32_t Mul(std::uint32_t value, std::uint32_t factor) {
    return (value * Weight(factor) + 128U) >> 8;
}

// Channel-wise texel x colour.
inline std::uint32_t Modulate(std::uint32_t texel, std::uint32_t color) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) out |= Mul(Channel(texel, shift), Channel(color, shift)) << shift;
    return out;
}

// The factor a blend value gives one channel; `shift` 24 is the alpha channel.
inline std::uint32_t BlendFactor(std::uint32_t mode, std::uint32_t src, std::uint32_t dst, int shift) {
    const std::uint32_t srcAlpha = Channel(src, 24);
    const std::uint32_t dstAlpha = Channel(dst, 24);
    switch (mode) {
        case kBlendZero:
            return 0;
        case kBlendOne:
            return 255;
        case kBlendSrcColor:
            return Channel(src, shift);
        case kBlendInvSrcColor:
            return 255U - Channel(src, shift);
        case kBlendSrcAlpha:
            return srcAlpha;
        case kBlendInvSrcAlpha:
            return 255U - srcAlpha;
        case kBlendDestAlpha:
            return dstAlpha;
        case kBlendInvDestAlpha:
            return 255U - dstAlpha;
        case kBlendDestColor:
            return Channel(dst, shift);
        case kBlendInvDestColor:
            return 255U - Channel(dst, shift);
        case kBlendSrcAlphaSat:
            return shift == 24 ? 255U : std::min(srcAlpha, 255U - dstAlpha);
        default:
            return 0;
    }
}

// How a finished source colour meets the target pixel.
struct PixelPipe {
    bool blend = false;
    std::uint32_t srcBlend = kBlendOne;
    std::uint32_t destBlend = kBlendZero;
    std::uint32_t dstAlphaOr = 0;  // 0xFF000000 for targets without alpha: read and written as opaque
};

// `dst` as stored; the result is what gets stored.
inline std::uint32_t Combine(std::uint32_t src, std::uint32_t dst, const PixelPipe& pipe) {
    if (!pipe.blend) return src | pipe.dstAlphaOr;
    dst |= pipe.dstAlphaOr;
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t s = Channel(src, shift);
        const std::uint32_t d = Channel(dst, shift);
        const std::uint32_t sum = s * Weight(BlendFactor(pipe.srcBlend, src, dst, shift)) +
                                  d * Weight(BlendFactor(pipe.destBlend, src, dst, shift)) + 128U;
        out |= std::min(sum >> 8, 255U) << shift;
    }
    return out | pipe.dstAlphaOr;
}

// Texels of a surface for sampling. Coordinates are 16.16 fixed point in texel units, measured so that
// whole numbers fall on texel centres; both samplers clamp at the edges.
struct TexelSource {
    const std::uint32_t* texels = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
    std::uint32_t alphaOr = 0;  // 0xFF000000 for textures without alpha
};

inline int ClampIndex(std::int64_t i, int size) {
    return static_cast<int>(std::clamp<std::int64_t>(i, 0, static_cast<std::int64_t>(size) - 1));
}

inline std::uint32_t TexelAt(const TexelSource& tex, int x, int y) {
    return tex.texels[static_cast<std::size_t>(y) * static_cast<std::size_t>(tex.pitch) + static_cast<std::size_t>(x)] |
           tex.alphaOr;
}

inline std::uint32_t SamplePoint(const TexelSource& tex, std::int64_t sx, std::int64_t sy) {
    return TexelAt(tex, ClampIndex((sx + 32768) >> 16, tex.width), ClampIndex((sy + 32768) >> 16, tex.height));
}

// The position is rounded to 1/256 texel; fx and fy are its 8 bits below the texel, the four texels weigh
// (256 - fx)(256 - fy), fx (256 - fy), (256 - fx) fy and fx fy out of 65536, and the sum is rounded once.
inline std::uint32_t SampleBilinear(const TexelSource& tex, std::int64_t sx, std::int64_t sy) {
    sx += 128;
    sy += 128;
    const int x0 = ClampIndex(sx >> 16, tex.width);
    const int x1 = ClampIndex((sx >> 16) + 1, tex.width);
    const int y0 = ClampIndex(sy >> 16, tex.height);
    const int y1 = ClampIndex((sy >> 16) + 1, tex.height);
    const auto fx = static_cast<std::uint32_t>((sx >> 8) & 0xFF);
    const auto fy = static_cast<std::uint32_t>((sy >> 8) & 0xFF);
    const std::uint32_t c00 = TexelAt(tex, x0, y0);
    const std::uint32_t c10 = TexelAt(tex, x1, y0);
    const std::uint32_t c01 = TexelAt(tex, x0, y1);
    const std::uint32_t c11 = TexelAt(tex, x1, y1);
    const std::uint32_t w00 = (256U - fx) * (256U - fy);
    const std::uint32_t w10 = fx * (256U - fy);
    const std::uint32_t w01 = (256U - fx) * fy;
    const std::uint32_t w11 = fx * fy;
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t sum = Channel(c00, shift) * w00 + Channel(c10, shift) * w10 + Channel(c01, shift) * w01 +
                                  Channel(c11, shift) * w11 + 32768U;
        out |= (sum >> 16) << shift;
    }
    return out;
}

}  // namespace plat::gfx::pixel
