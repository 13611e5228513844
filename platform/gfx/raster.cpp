// The textured affine rasterizer: the reference path tests and shades every pixel of the draw's bounds on
// its own; the fast path solves each row for its covered span and hands whole spans to the row kernels,
// taking texels straight from the texture when a row is an unscaled whole-pixel copy.
#include "raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace plat::gfx {

namespace {

constexpr std::int64_t kOne = 65536;
constexpr std::int64_t kHalf = 32768;

RowBlend FastBlendFor(const pixel::PixelPipe& pipe, bool& general) {
    general = false;
    if (!pipe.blend) return RowBlend::kCopy;
    if (pipe.srcBlend == kBlendSrcAlpha && pipe.destBlend == kBlendInvSrcAlpha) return RowBlend::kAlpha;
    if (pipe.srcBlend == kBlendSrcAlpha && pipe.destBlend == kBlendOne) return RowBlend::kAdditive;
    general = true;
    return RowBlend::kCopy;
}

}  // namespace

void DrawAffineReference(const AffineDraw& draw) {
    const std::int64_t width = draw.srcWidth * kOne;
    const std::int64_t height = draw.srcHeight * kOne;
    for (int y = draw.boundTop; y < draw.boundBottom; ++y) {
        const RowSetup row = SetupRow(draw, y);
        std::uint32_t* line = draw.target + static_cast<std::ptrdiff_t>(y) * draw.targetPitch;
        for (int x = draw.boundLeft; x < draw.boundRight; ++x) {
            const std::int64_t k = x - draw.boundLeft;
            const std::int64_t u = row.u + k * row.du;
            const std::int64_t v = row.v + k * row.dv;
            if (u < 0 || u >= width || v < 0 || v >= height) continue;
            const std::int64_t sx = u - kHalf + draw.srcLeft * kOne;
            const std::int64_t sy = v - kHalf + draw.srcTop * kOne;
            const std::uint32_t texel =
                draw.linear ? pixel::SampleBilinear(draw.texture, sx, sy) : pixel::SamplePoint(draw.texture, sx, sy);
            line[x] = pixel::Combine(pixel::Modulate(texel, draw.color), line[x], draw.pipe);
        }
    }
}

void DrawAffineFast(const AffineDraw& draw, const RowKernels& kernels, std::vector<std::uint32_t>& scratch) {
    bool general = false;
    RowMode mode;
    mode.blend = FastBlendFor(draw.pipe, general);
    mode.color = draw.color;
    mode.modulate = draw.color != 0xFFFFFFFFU;
    mode.srcAlphaOr = draw.texture.alphaOr;
    mode.dstAlphaOr = draw.pipe.dstAlphaOr;
    const std::int64_t width = draw.srcWidth * kOne;
    const std::int64_t height = draw.srcHeight * kOne;
    const pixel::TexelSource& tex = draw.texture;
    // Two rows of samples: one is blended while the next is sampled (see below).
    const auto rowLength = static_cast<std::size_t>(draw.boundRight - draw.boundLeft);
    if (scratch.size() < 2 * rowLength) scratch.resize(2 * rowLength);

    // Finishes `count` source colours (unmodulated texels) onto the target row.
    const auto finish = [&](std::uint32_t* dst, const std::uint32_t* src, int count) {
        if (!general) {
            kernels.blend(dst, 0, src, 0, count, 1, mode);
            return;
        }
        std::uint32_t* buffer = scratch.data();
        if (src != buffer) std::copy(src, src + count, buffer);
        kernels.modulate(buffer, count, mode);
        for (int i = 0; i < count; ++i) dst[i] = pixel::Combine(buffer[i], dst[i], draw.pipe);
    };

    // The whole draw is an unscaled copy to a whole-pixel position (the common sprite): the covered pixels
    // form one rectangle, found without per-row set-up. SetupRow gives exactly these rows and spans.
    const double tx = -draw.inv[2];
    const double ty = -draw.inv[5];
    if (draw.inv[0] == 1.0 && draw.inv[1] == 0.0 && draw.inv[3] == 0.0 && draw.inv[4] == 1.0 && tx == std::floor(tx) &&
        ty == std::floor(ty) && std::abs(tx) < 1e9 && std::abs(ty) < 1e9 && draw.srcLeft >= 0 && draw.srcTop >= 0 &&
        static_cast<std::int64_t>(draw.srcLeft) + draw.srcWidth <= tex.width &&
        static_cast<std::int64_t>(draw.srcTop) + draw.srcHeight <= tex.height) {
        const auto x = static_cast<std::int64_t>(tx);
        const auto y = static_cast<std::int64_t>(ty);
        const std::int64_t left = std::max<std::int64_t>(x, draw.boundLeft);
        const std::int64_t right = std::min<std::int64_t>(x + draw.srcWidth, draw.boundRight);
        const std::int64_t top = std::max<std::int64_t>(y, draw.boundTop);
        const std::int64_t bottom = std::min<std::int64_t>(y + draw.srcHeight, draw.boundBottom);
        if (left >= right || top >= bottom) return;
        const std::uint32_t* texels = tex.texels + (draw.srcTop + top - y) * tex.pitch + draw.srcLeft + (left - x);
        std::uint32_t* dst = draw.target + top * draw.targetPitch + left;
        const auto spanWidth = static_cast<int>(right - left);
        if (!general) {
            kernels.blend(dst, draw.targetPitch, texels, tex.pitch, spanWidth, static_cast<int>(bottom - top), mode);
            return;
        }
        for (std::int64_t row = top; row < bottom; ++row, dst += draw.targetPitch, texels += tex.pitch) {
            finish(dst, texels, spanWidth);
        }
        return;
    }

    // Bilinear rows with a fast blend go through the one-pass kernel. Otherwise a row of samples is blended
    // only after the next row has been sampled into the other half of the scratch buffer. Reading back samples just
    // stored, in vectors laid out differently from the stores, stalls until those stores reach the cache; one row later
    // they have. Rows touch different target pixels, so the order of the blends does not matter. The general blend
    // copies through the scratch buffer and works each row at once.
    const RowSetup first = SetupRow(draw, draw.boundTop);  // every row has the same steps
    const double inverseDu = InverseStep(first.du);
    const double inverseDv = InverseStep(first.dv);
    std::uint32_t* pendingDst = nullptr;
    const std::uint32_t* pendingSrc = nullptr;
    int pendingCount = 0;
    int half = 0;
    for (int y = draw.boundTop; y < draw.boundBottom; ++y) {
        const RowSetup row = SetupRow(draw, y);
        std::int64_t lo = 0;
        std::int64_t hi = draw.boundRight - draw.boundLeft;
        NarrowSpan(row.u, row.du, inverseDu, width, lo, hi);
        NarrowSpan(row.v, row.dv, inverseDv, height, lo, hi);
        if (lo >= hi) continue;
        const auto count = static_cast<int>(hi - lo);
        const std::int64_t u = row.u + lo * row.du;
        const std::int64_t v = row.v + lo * row.dv;
        std::uint32_t* dst = draw.target + static_cast<std::ptrdiff_t>(y) * draw.targetPitch + draw.boundLeft + lo;

        // An unscaled whole-pixel row: every sample falls on a texel centre, so the texels are used as stored.
        if (row.du == kOne && row.dv == 0 && ((u - kHalf) & (kOne - 1)) == 0 && ((v - kHalf) & (kOne - 1)) == 0) {
            const std::int64_t texelX = draw.srcLeft + ((u - kHalf) >> 16);
            const std::int64_t texelY = draw.srcTop + ((v - kHalf) >> 16);
            if (texelX >= 0 && texelX + count <= tex.width && texelY >= 0 && texelY < tex.height) {
                finish(dst, tex.texels + texelY * tex.pitch + texelX, count);
                continue;
            }
        }

        const std::int64_t sx = u - kHalf + draw.srcLeft * kOne;
        const std::int64_t sy = v - kHalf + draw.srcTop * kOne;
        if (draw.linear && !general) {  // sampled and blended in one pass
            kernels.bilinearBlend(dst, count, tex, sx, sy, row.du, row.dv, mode);
            continue;
        }
        std::uint32_t* samples = scratch.data() + (general ? 0 : static_cast<std::size_t>(half) * rowLength);
        if (draw.linear) {
            kernels.bilinear(samples, count, tex, sx, sy, row.du, row.dv);
        } else {
            for (int i = 0; i < count; ++i) samples[i] = pixel::SamplePoint(tex, sx + i * row.du, sy + i * row.dv);
        }
        if (general) {
            finish(dst, samples, count);
            continue;
        }
        if (pendingDst != nullptr) finish(pendingDst, pendingSrc, pendingCount);
        pendingDst = dst;
        pendingSrc = samples;
        pendingCount = count;
        half ^= 1;
    }
    if (pendingDst != nullptr) finish(pendingDst, pendingSrc, pendingCount);
}

}  // namespace plat::gfx
