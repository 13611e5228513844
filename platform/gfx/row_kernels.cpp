// The row kernels in their instruction-set variants, and the choice between them: SSE2 is the x86-64
// baseline, AVX2 is used when the processor reports it. Off x86 the kernels are plain loops over the
// scalar formulas of pixel_math.h.
#include <cstdint>
#include <cstring>

#include "raster.h"

#if defined(__x86_64__) || defined(__SSE2__)
#include <immintrin.h>
#define PYL_GFX_X86 1
#endif

namespace plat::gfx {

#if PYL_GFX_X86

#define KERNEL_NS sse2
#define KERNEL_AVX2 0
#include "row_kernels.inc"
#undef KERNEL_NS
#undef KERNEL_AVX2

#define KERNEL_NS avx2
#define KERNEL_AVX2 1
#include "row_kernels.inc"
#undef KERNEL_NS
#undef KERNEL_AVX2

const RowKernels& BaselineKernels() {
    static const RowKernels kernels{sse2::Blend, sse2::Modulate, sse2::Bilinear};
    return kernels;
}

const RowKernels& BestKernels() {
    static const RowKernels avx2Kernels{avx2::Blend, avx2::Modulate, avx2::Bilinear};
    static const bool hasAvx2 = __builtin_cpu_supports("avx2") != 0;
    return hasAvx2 ? avx2Kernels : BaselineKernels();
}

#else

namespace {

void PlainBlend(std::uint32_t* dst, const std::uint32_t* src, int count, const RowMode& mode) {
    pixel::PixelPipe pipe;
    pipe.blend = mode.blend != RowBlend::kCopy;
    pipe.srcBlend = kBlendSrcAlpha;
    pipe.destBlend = mode.blend == RowBlend::kAdditive ? kBlendOne : kBlendInvSrcAlpha;
    pipe.dstAlphaOr = mode.dstAlphaOr;
    for (int i = 0; i < count; ++i) {
        std::uint32_t s = src[i] | mode.srcAlphaOr;
        if (mode.modulate) s = pixel::Modulate(s, mode.color);
        dst[i] = pixel::Combine(s, dst[i], pipe);
    }
}

void PlainModulate(std::uint32_t* pixels, int count, const RowMode& mode) {
    for (int i = 0; i < count; ++i) pixels[i] = pixel::Modulate(pixels[i] | mode.srcAlphaOr, mode.color);
}

void PlainBilinear(std::uint32_t* out, int count, const pixel::TexelSource& tex, std::int64_t sx, std::int64_t sy,
                   std::int64_t dsx, std::int64_t dsy) {
    for (int i = 0; i < count; ++i, sx += dsx, sy += dsy) out[i] = pixel::SampleBilinear(tex, sx, sy);
}

}  // namespace

const RowKernels& BaselineKernels() {
    static const RowKernels kernels{PlainBlend, PlainModulate, PlainBilinear};
    return kernels;
}

const RowKernels& BestKernels() { return BaselineKernels(); }

#endif

}  // namespace plat::gfx
