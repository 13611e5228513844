// The row kernels in their instruction-set variants, and the choice between them: SSE2 is the x86-64
// baseline, AVX2 is used when the processor reports it. Off x86 the kernels are plain loops over the
// scalar formulas of pixel_math.h.
#include <cstdint>
#include <cstring>

#include "raster.h"

#if defined(__x86_64__) || defined(__SSE2__)
#include <immintrin.h>
// Left undefined off x86, so the test below reads it as 0 and takes the plain-loop branch.
#define PYL_GFX_X86 1
#endif

namespace plat::gfx {

#if PYL_GFX_X86

// The same include is expanded three times, each time under another KERNEL_NS, which gives the
// tables below their sse2::, avx2:: and avx512:: functions.
#define KERNEL_AVX512 0
#define KERNEL_AVX2 0
#define KERNEL_NS sse2
#include "row_kernels.inc"
#undef KERNEL_NS
#undef KERNEL_AVX2

// KERNEL_AVX512 is still 0 from the first expansion; only the macros that change between the two
// are undefined and set again.
#define KERNEL_AVX2 1
#define KERNEL_NS avx2
#include "row_kernels.inc"
#undef KERNEL_NS
#undef KERNEL_AVX512

// GCC 12's AVX-512 headers start some results from _mm512_undefined_*, which its flow analysis reports as
// used uninitialized (or maybe so) once the intrinsics are inlined; the values are never read.
#pragma GCC diagnostic push
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif
// KERNEL_AVX2 stays 1 from the expansion above, so this one sees both macros at 1. Both are
// undefined only after it.
#define KERNEL_AVX512 1
#define KERNEL_NS avx512
#include "row_kernels.inc"
#pragma GCC diagnostic pop
#undef KERNEL_NS
#undef KERNEL_AVX2
#undef KERNEL_AVX512

// The last two entries, which the wider tables fill with StretchAcross and StretchDown, are null
// here, so a caller has to test them before calling through them.
const RowKernels& BaselineKernels() {
    static const RowKernels kernels{sse2::Blend,         sse2::Modulate,           sse2::Fill, sse2::Bilinear,
                                    sse2::BilinearBlend, sse2::BilinearBlendSpans, nullptr,    nullptr};
    return kernels;
}

bool HasKernels256() {
    static const bool hasAvx2 = __builtin_cpu_supports("avx2") != 0;
    return hasAvx2;
}

// Both features are asked for because a processor can report AVX-512F without the byte and word
// instructions of AVX-512BW.
bool HasKernels512() {
    static const bool hasAvx512 = __builtin_cpu_supports("avx512f") != 0 && __builtin_cpu_supports("avx512bw") != 0;
    return hasAvx512;
}

// Building the table only takes function addresses; no AVX2 kernel runs until a caller goes
// through the table, and it is handed out only when the processor has AVX2.
const RowKernels& Kernels256() {
    static const RowKernels avx2Kernels{avx2::Blend,         avx2::Modulate,      avx2::Fill,
                                        avx2::Bilinear,      avx2::BilinearBlend, avx2::BilinearBlendSpans,
                                        avx2::StretchAcross, avx2::StretchDown};
    return HasKernels256() ? avx2Kernels : BaselineKernels();
}

// The fallback is a chain: without AVX-512 this gives the AVX2 table, and without that the
// baseline, so a caller gets a table in every case.
const RowKernels& Kernels512() {
    static const RowKernels avx512Kernels{avx512::Blend,         avx512::Modulate,      avx512::Fill,
                                          avx512::Bilinear,      avx512::BilinearBlend, avx512::BilinearBlendSpans,
                                          avx512::StretchAcross, avx512::StretchDown};
    return HasKernels512() ? avx512Kernels : Kernels256();
}

#else

namespace {

// Both pitches count pixels, not bytes, since they are added to 32-bit pixel pointers.
void PlainBlend(std::uint32_t* dst, std::ptrdiff_t dstPitch, const std::uint32_t* src, std::ptrdiff_t srcPitch,
                int width, int height, const RowMode& mode) {
    pixel::PixelPipe pipe;
    pipe.blend = mode.blend != RowBlend::kCopy;
    pipe.srcBlend = kBlendSrcAlpha;
    pipe.destBlend = mode.blend == RowBlend::kAdditive ? kBlendOne : kBlendInvSrcAlpha;
    pipe.dstAlphaOr = mode.dstAlphaOr;
    for (int row = 0; row < height; ++row, dst += dstPitch, src += srcPitch) {
        for (int i = 0; i < width; ++i) {
            // The alpha bits are set before the modulation, so that the colour's alpha scales a
            // source forced to opaque. In the other order the forced bits would wipe out the
            // colour's alpha.
            std::uint32_t s = src[i] | mode.srcAlphaOr;
            if (mode.modulate) s = pixel::Modulate(s, mode.color);
            dst[i] = pixel::Combine(s, dst[i], pipe);
        }
    }
}

void PlainModulate(std::uint32_t* pixels, int count, const RowMode& mode) {
    for (int i = 0; i < count; ++i) pixels[i] = pixel::Modulate(pixels[i] | mode.srcAlphaOr, mode.color);
}

void PlainFill(std::uint32_t* dst, int count, const RowMode& mode) {
    RowMode copy = mode;
    // The colour itself is the source here. With modulation left on it would be multiplied by
    // itself, turning an alpha of about one half into about one quarter.
    copy.modulate = false;
    copy.srcAlphaOr = 0;
    for (int i = 0; i < count; ++i) PlainBlend(dst + i, 0, &mode.color, 0, 1, 1, copy);
}

void PlainBilinear(std::uint32_t* out, int count, const pixel::TexelSource& tex, std::int64_t sx, std::int64_t sy,
                   std::int64_t dsx, std::int64_t dsy) {
    for (int i = 0; i < count; ++i, sx += dsx, sy += dsy) out[i] = pixel::SampleBilinear(tex, sx, sy);
}

void PlainBilinearBlend(std::uint32_t* dst, int count, const pixel::TexelSource& tex, std::int64_t sx, std::int64_t sy,
                        std::int64_t dsx, std::int64_t dsy, const RowMode& mode) {
    for (int i = 0; i < count; ++i, sx += dsx, sy += dsy) {
        const std::uint32_t sample = pixel::SampleBilinear(tex, sx, sy);
        // Each sample is blended as a 1 by 1 block, so the pitches of 0 never come to matter.
        PlainBlend(dst + i, 0, &sample, 0, 1, 1, mode);
    }
}

void PlainBilinearBlendSpans(const SampleSpan* spans, int spanCount, const pixel::TexelSource& tex, std::int64_t dsx,
                             std::int64_t dsy, const RowMode& mode) {
    // The spans share the steps, texture and mode; each brings its own destination, length and
    // starting position. A span count of 0 draws nothing.
    for (int k = 0; k < spanCount; ++k) {
        PlainBilinearBlend(spans[k].dst, spans[k].count, tex, spans[k].sx, spans[k].sy, dsx, dsy, mode);
    }
}

}  // namespace

const RowKernels& BaselineKernels() {
    static const RowKernels kernels{PlainBlend,         PlainModulate,           PlainFill, PlainBilinear,
                                    PlainBilinearBlend, PlainBilinearBlendSpans, nullptr,   nullptr};
    return kernels;
}

const RowKernels& Kernels256() {
    return BaselineKernels();
}

const RowKernels& Kernels512() {
    return BaselineKernels();
}

bool HasKernels256() {
    return false;
}

bool HasKernels512() {
    return false;
}

#endif

}  // namespace plat::gfx
