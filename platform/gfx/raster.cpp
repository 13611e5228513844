// The textured affine rasterizer: the reference path tests and shades every pixel of the draw's bounds on
// its own; the fast path solves each row for its covered span and hands whole spans to the row kernels,
// taking texels straight from the texture when a row is an unscaled whole-pixel copy.
#include "raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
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

// The steps k of each row of a turned draw with 0 <= value + k * step < limit along one source axis, followed
// from row to row in exact integers: the same bounds NarrowSpan solves for afresh. Each bound is the first k
// with a + k * s >= t, for s = |step| and a = +-value (a rising axis is inside from the first k reaching 0 up
// to the first reaching `limit`; a falling one from the first below `limit` up to the first below 0), the
// two thresholds `limit` apart. The first bound is kept with its remainder r = a + k * s - t in [0, s); the
// second lies quotient or quotient + 1 steps on (limit = quotient * s + remainder), the latter where
// r < remainder. The value needs no walk of its own: it is +-(r - k * s + t).
//
// A row's change of a is the row walk's whole change, and one more (rising) or less (falling) where the
// walk's 32-bit fraction carries. So r and the fraction share one 64-bit word, r above the fraction (a falling
// axis keeps the fraction's complement, whose borrow is the fraction's carry): one add of a constant moves
// both, the carry landing in r. The bound moves by a quotient worked once a draw and r by the constant's
// upper half, chosen in [0, s) (rising) or [1, s] (falling) so that r lands in [0, 2s) and at most one step
// back settles it. With s < 2^30 the word stays below 2^63.
struct AxisSpan {
    // `value` at the first row's pixel 0 and `fraction` below it, `step` (0 < |step| < 2^30) per pixel, and
    // the row walk's whole change and fraction's change.
    [[gnu::always_inline]] AxisSpan(std::int64_t value, std::uint64_t fraction, std::int64_t step, std::int64_t limit,
                                    std::int64_t wholeDown, std::uint64_t fractionDown)
        : s(step > 0 ? step : -step), inverse(1.0 / static_cast<double>(s)) {
        // The direction is a draw's turn, which no predictor knows: it picks values by a mask (all ones for
        // a falling axis) rather than by branches. x ^ mask - mask is -x on a falling axis, x ^ mask with
        // 0xFFFFFFFF is the complement of a 32-bit fraction.
        const auto lower = static_cast<std::int64_t>(step < 0);
        const std::int64_t mask = -lower;
        threshold = mask & (1 - limit);
        std::int64_t rest = 0;
        Settle(((value ^ mask) - mask) - threshold, begin, rest);
        std::int64_t over = 0;  // quotient rounded up, and what it is over
        Settle(-limit, quotient, over);
        const auto under = static_cast<std::int64_t>(over > 0);
        quotient -= under;
        const std::int64_t remainder = (s - over) & -under;
        std::int64_t shift = 0;
        Settle(((wholeDown ^ mask) - mask) - lower, rowMove, shift);
        shift += lower;
        const auto wideMask = static_cast<std::uint64_t>(mask);
        word = static_cast<std::uint64_t>(rest) << 32 | (fraction ^ (wideMask & 0xFFFFFFFFU));
        wordDown = (static_cast<std::uint64_t>(shift) << 32) + ((fractionDown ^ wideMask) - wideMask);
        wordLimit = static_cast<std::uint64_t>(s) << 32;
        wordRemainder = static_cast<std::uint64_t>(remainder) << 32;
    }

    // The first k with x + k * s >= 0, and x + k * s: from a quotient in floating point, settled exactly. The
    // quotient lands on the answer or next to it, on either side as the data falls, so one step each way is
    // taken without branches; the loops only ever run for quotients far out.
    [[gnu::always_inline]] void Settle(std::int64_t x, std::int64_t& k, std::int64_t& r) const {
        k = static_cast<std::int64_t>(static_cast<double>(-x) * inverse);
        r = x + k * s;
        const auto up = static_cast<std::int64_t>(r < 0);
        k += up;
        r += up * s;
        const auto down = static_cast<std::int64_t>(r >= s);
        k -= down;
        r -= down * s;
        while (r < 0) {
            r += s;
            ++k;
        }
        while (r >= s) {
            r -= s;
            --k;
        }
    }

    std::int64_t s;
    double inverse;
    std::int64_t threshold = 0;
    std::int64_t begin = 0;     // the first bound
    std::int64_t quotient = 0;  // limit = quotient * s + remainder
    std::int64_t rowMove = 0;   // the first bound's move a row, before settling
    std::uint64_t word = 0;     // r << 32 with the fraction (or its complement) below
    std::uint64_t wordDown = 0;
    std::uint64_t wordLimit = 0;  // s << 32
    std::uint64_t wordRemainder = 0;
};

// The covered steps of every row of a turned bilinear draw as one-pass spans into `out` (room for every row
// of the bounds), the rows without any left out; returns how many. An axis hands the next row only its
// first bound and its word, so the loop's state stays in registers. The axes' directions (a draw's turn,
// which no predictor knows) enter as masks, all ones on a falling axis: x ^ mask - mask is -x there.
int TurnedSpans(const AffineDraw& draw, const AxisSpan& spanU, const AxisSpan& spanV, std::int64_t du, std::int64_t dv,
                SampleSpan* out) {
    const std::int64_t rowLast = draw.boundRight - draw.boundLeft;
    const std::ptrdiff_t pitch = draw.targetPitch;
    std::uint32_t* rowDst = draw.target + static_cast<std::ptrdiff_t>(draw.boundTop) * pitch + draw.boundLeft;
    std::uint32_t* const rowsEnd = rowDst + static_cast<std::ptrdiff_t>(draw.boundBottom - draw.boundTop) * pitch;
    // A first sample (texel centres at whole values) at step lo is +-r + (lo - k) * step + origin.
    const std::int64_t maskU = -static_cast<std::int64_t>(du < 0);
    const std::int64_t maskV = -static_cast<std::int64_t>(dv < 0);
    const std::int64_t originU =
        ((spanU.threshold ^ maskU) - maskU) - kHalf + static_cast<std::int64_t>(draw.srcLeft) * kOne;
    const std::int64_t originV =
        ((spanV.threshold ^ maskV) - maskV) - kHalf + static_cast<std::int64_t>(draw.srcTop) * kOne;
    std::int64_t beginU = spanU.begin;
    std::int64_t beginV = spanV.begin;
    std::uint64_t wordU = spanU.word;
    std::uint64_t wordV = spanV.word;
    SampleSpan* next = out;
    const auto signedRest = [](std::uint64_t word, std::int64_t mask) {
        const auto rest = static_cast<std::int64_t>(word >> 32);
        return (rest ^ mask) - mask;
    };
    // Settled without branches, as whether it is needed follows the fraction's carries, which no predictor
    // knows.
    const auto step = [](std::uint64_t& word, std::int64_t& begin, const AxisSpan& span) {
        word += span.wordDown;
        const bool over = word >= span.wordLimit;
        word -= over ? span.wordLimit : 0;
        begin += span.rowMove - static_cast<std::int64_t>(over);
    };
    for (; rowDst != rowsEnd; rowDst += pitch) {
        const std::int64_t endU = beginU + spanU.quotient + static_cast<std::int64_t>(wordU < spanU.wordRemainder);
        const std::int64_t endV = beginV + spanV.quotient + static_cast<std::int64_t>(wordV < spanV.wordRemainder);
        const std::int64_t hi = std::min(rowLast, std::min(endU, endV));
        const std::int64_t lo = std::max<std::int64_t>(0, std::max(beginU, beginV));
        // Rows without a covered pixel are rare inside the bounds, so the test is well predicted.
        if (lo < hi) {
            const std::int64_t sx = signedRest(wordU, maskU) + (lo - beginU) * du + originU;
            const std::int64_t sy = signedRest(wordV, maskV) + (lo - beginV) * dv + originV;
            *next++ = SampleSpan{rowDst + lo, static_cast<int>(hi - lo), sx, sy};
        }
        step(wordU, beginU, spanU);
        step(wordV, beginV, spanV);
    }
    return static_cast<int>(next - out);
}

// A bilinear draw that is neither rotated nor skewed, at most one texel a pixel across (inv[1] == 0, so every
// row starts at the same texel column; dv == 0, so each row reads one pair of source rows): the columns are
// worked once, each source row across once (kept while the next target rows still read it), and each target
// row is blended from the two source rows it falls between. The sums are SampleBilinear's exactly.
void DrawStretched(const AffineDraw& draw, const RowStarts& rows, const RowKernels& kernels, const RowMode& mode) {
    const RowSetup first = rows.Row(draw.boundTop);
    const pixel::TexelSource& tex = draw.texture;
    std::int64_t lo = 0;
    std::int64_t hi = draw.boundRight - draw.boundLeft;
    NarrowSpan(first.u, first.du, draw.srcWidth * kOne, lo, hi);
    if (lo >= hi) return;
    const auto count = static_cast<int>(hi - lo);
    const int padded = (count + kStretchBlock - 1) / kStretchBlock * kStretchBlock;

    // Per column the left texel of its pair (clamped as the vector samplers clamp: below the first texel
    // weighs texel 0 alone, at or past the last texel the last alone) and the right texel's weight.
    thread_local std::vector<std::int32_t> columns;
    thread_local std::vector<std::int32_t> fractions;
    thread_local std::vector<std::uint32_t> texels;
    thread_local std::vector<std::uint16_t> across[2];
    columns.resize(static_cast<std::size_t>(padded));
    fractions.resize(static_cast<std::size_t>(padded));
    const std::int64_t sx = first.u + lo * first.du - kHalf + static_cast<std::int64_t>(draw.srcLeft) * kOne + 128;
    std::int32_t leftmost = tex.width;
    std::int32_t rightmost = 0;
    for (int i = 0; i < count; ++i) {
        const std::int64_t position = sx + i * first.du;
        const std::int64_t whole = position >> 16;
        std::int32_t column = 0;
        std::int32_t fraction = 0;
        if (whole > tex.width - 2) {
            column = tex.width - 2;
            fraction = 256;
        } else if (whole >= 0) {
            column = static_cast<std::int32_t>(whole);
            fraction = static_cast<std::int32_t>((position >> 8) & 0xFF);
        }
        columns[static_cast<std::size_t>(i)] = column;
        fractions[static_cast<std::size_t>(i)] = fraction;
        leftmost = std::min(leftmost, column);
        rightmost = std::max(rightmost, column + 1);
    }
    for (int i = count; i < padded; ++i) {
        columns[static_cast<std::size_t>(i)] = columns[static_cast<std::size_t>(count - 1)];
        fractions[static_cast<std::size_t>(i)] = 0;
    }
    for (std::int32_t& column : columns) column -= leftmost;
    const std::int32_t span = rightmost - leftmost + 1;
    // stretchAcross reads whole vectors of texels from a block's first column, up to a vector past the last
    // one it uses; what lies past the source row is never picked, so the buffer's tail is left as it is.
    if (texels.size() < static_cast<std::size_t>(span + kStretchBlock)) {
        texels.resize(static_cast<std::size_t>(span + kStretchBlock));
    }
    const auto values = static_cast<std::size_t>(padded) * kStretchValuesPerPixel;
    std::int64_t held[2] = {-1, -1};  // the source row each buffer of `across` holds
    for (auto& buffer : across) buffer.resize(values);

    // The buffer holding source row `r`, worked across now unless held; `keep` is a row not to evict.
    const auto rowAcross = [&](std::int64_t r, std::int64_t keep) -> const std::uint16_t* {
        for (int b = 0; b < 2; ++b) {
            if (held[b] == r) return across[b].data();
        }
        const int b = held[0] == keep ? 1 : 0;
        const std::uint32_t* from = tex.texels + r * tex.pitch + leftmost;
        // Texels used as stored are read in place: the vector reads run less than a vector past the last texel
        // used, which stays within the row, so the row below holds them. The last row, a pitch under a vector
        // and texels whose alpha is set go through the buffer.
        const std::uint32_t* source = from;
        if (tex.alphaOr != 0 || r + 1 >= tex.height || tex.pitch < kStretchBlock) {
            for (std::int32_t k = 0; k < span; ++k) texels[static_cast<std::size_t>(k)] = from[k] | tex.alphaOr;
            source = texels.data();
        }
        kernels.stretchAcross(across[b].data(), source, columns.data(), fractions.data(), padded);
        held[b] = r;
        return across[b].data();
    };

    const std::int64_t height = draw.srcHeight * kOne;
    for (int y = draw.boundTop; y < draw.boundBottom; ++y) {
        const RowSetup row = rows.Row(y);
        if (row.v < 0 || row.v >= height) continue;
        const std::int64_t sy = row.v - kHalf + static_cast<std::int64_t>(draw.srcTop) * kOne + 128;
        const std::int64_t whole = sy >> 16;
        const int fy = static_cast<int>((sy >> 8) & 0xFF);
        const int r0 = pixel::ClampIndex(whole, tex.height);
        const int r1 = pixel::ClampIndex(whole + 1, tex.height);
        const std::uint16_t* top = rowAcross(r0, r1);
        const std::uint16_t* bottom = rowAcross(r1, r0);
        std::uint32_t* dst = draw.target + static_cast<std::ptrdiff_t>(y) * draw.targetPitch + draw.boundLeft + lo;
        kernels.stretchDown(dst, top, bottom, fy, count, mode);
    }
}

// The floor of `value` clamped to [lo, hi]: the floor of the clamped value, which truncation takes within
// the int range in fewer steps than std::floor, whose result would still have to be clamped and converted.
int FloorWithin(double value, int lo, int hi) {
    const double clamped = std::clamp(value, static_cast<double>(lo), static_cast<double>(hi));
    const auto whole = static_cast<int>(clamped);
    return whole - static_cast<int>(static_cast<double>(whole) > clamped);
}

// The ceiling of `value` clamped to [lo, hi], as FloorWithin.
int CeilWithin(double value, int lo, int hi) {
    const double clamped = std::clamp(value, static_cast<double>(lo), static_cast<double>(hi));
    const auto whole = static_cast<int>(clamped);
    return whole + static_cast<int>(static_cast<double>(whole) < clamped);
}

}  // namespace

bool SetAffineBounds(AffineDraw& draw, const double (&map)[6], double width, double height) {
    constexpr double kMaxTexelReach = 1099511627776.0;  // 2^40 texels
    // The image's corners on screen: (0,0), (w,0), (0,h) and (w,h); the extremes along each axis. A draw
    // that is not turned (map[1] and map[3] zero) has its extremes at two corners, and the terms of the
    // zeros drop out of every sum below without changing a bit of it.
    double minX = 0;
    double maxX = 0;
    double minY = 0;
    double maxY = 0;
    const bool upright = map[1] == 0.0 && map[3] == 0.0;
    if (upright) {
        const double x1 = map[0] * width + map[2];
        const double y1 = map[4] * height + map[5];
        minX = std::min(map[2], x1);
        maxX = std::max(map[2], x1);
        minY = std::min(map[5], y1);
        maxY = std::max(map[5], y1);
    } else {
        const double xs[4] = {map[2], map[0] * width + map[2], map[1] * height + map[2],
                              map[0] * width + map[1] * height + map[2]};
        const double ys[4] = {map[5], map[3] * width + map[5], map[4] * height + map[5],
                              map[3] * width + map[4] * height + map[5]};
        minX = std::min(std::min(xs[0], xs[1]), std::min(xs[2], xs[3]));
        maxX = std::max(std::max(xs[0], xs[1]), std::max(xs[2], xs[3]));
        minY = std::min(std::min(ys[0], ys[1]), std::min(ys[2], ys[3]));
        maxY = std::max(std::max(ys[0], ys[1]), std::max(ys[2], ys[3]));
    }
    // Columns whose centres may fall inside: one spare pixel each way; the rasterizer decides exactly.
    draw.boundLeft = FloorWithin(minX, draw.clipLeft + 1, draw.clipRight + 1) - 1;
    draw.boundRight = CeilWithin(maxX, draw.clipLeft - 1, draw.clipRight - 1) + 1;
    // Rows: those whose centres y + 0.5 lie between the image's top and bottom, so that no row without a
    // covered pixel is visited. A pixel's 16.16 texel position is off the exact one by at most half a unit
    // at the row's start and half a unit a step along it, and a little more from the doubles it comes from
    // (growing with the size of the positions); an error of e texels moves a point on screen by at most
    // e * (|map[3]| + |map[4]|) rows, so centres that far beyond the top and bottom are kept too.
    const double reach = std::max({std::abs(minX), std::abs(maxX), std::abs(minY), std::abs(maxY)}) + 1.0;
    const double steps =
        upright ? std::abs(draw.inv[0]) + std::abs(draw.inv[4])
                : std::abs(draw.inv[0]) + std::abs(draw.inv[1]) + std::abs(draw.inv[3]) + std::abs(draw.inv[4]);
    const double positions = steps * reach + std::abs(draw.inv[2]) + std::abs(draw.inv[5]);
    const double texelError = static_cast<double>(draw.boundRight - draw.boundLeft + 2) / 65536.0 + positions * 0x1p-40;
    const double rowsPerTexel = upright ? std::abs(map[4]) : std::abs(map[3]) + std::abs(map[4]);
    const double slack = texelError * rowsPerTexel + reach * 0x1p-40 + 0x1p-20;
    draw.boundTop = CeilWithin(minY - slack - 0.5, draw.clipTop, draw.clipBottom);
    draw.boundBottom = FloorWithin(maxY + slack - 0.5, draw.clipTop - 1, draw.clipBottom - 1) + 1;
    if (draw.boundLeft >= draw.boundRight || draw.boundTop >= draw.boundBottom) return false;
    // Where any pixel of the bounds is covered, texel coordinates across the bounds stay within
    // 2^20 * 2^15 of the image; far larger ones at a corner mean nothing is covered (and would not fit
    // the rasterizer's fixed point). The sums of magnitudes bound every corner's coordinates; only where
    // they come near the limit are the corners worked one by one.
    const double farX =
        std::max(std::abs(static_cast<double>(draw.boundLeft)), std::abs(static_cast<double>(draw.boundRight)));
    const double farY =
        std::max(std::abs(static_cast<double>(draw.boundTop)), std::abs(static_cast<double>(draw.boundBottom)));
    if (std::abs(draw.inv[0]) * farX + std::abs(draw.inv[1]) * farY + std::abs(draw.inv[2]) <= 0.5 * kMaxTexelReach &&
        std::abs(draw.inv[3]) * farX + std::abs(draw.inv[4]) * farY + std::abs(draw.inv[5]) <= 0.5 * kMaxTexelReach) {
        return true;
    }
    for (const double x : {static_cast<double>(draw.boundLeft), static_cast<double>(draw.boundRight)}) {
        for (const double y : {static_cast<double>(draw.boundTop), static_cast<double>(draw.boundBottom)}) {
            if (std::abs(draw.inv[0] * x + draw.inv[1] * y + draw.inv[2]) > kMaxTexelReach ||
                std::abs(draw.inv[3] * x + draw.inv[4] * y + draw.inv[5]) > kMaxTexelReach) {
                return false;
            }
        }
    }
    return true;
}

void DrawAffineReference(const AffineDraw& draw) {
    const std::int64_t width = draw.srcWidth * kOne;
    const std::int64_t height = draw.srcHeight * kOne;
    const RowStarts rows(draw);
    for (int y = draw.boundTop; y < draw.boundBottom; ++y) {
        const RowSetup row = rows.Row(y);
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

void DrawAffineFast(const AffineDraw& draw, const RowKernels& kernels, std::vector<std::uint32_t>& scratch,
                    std::vector<SampleSpan>& spans) {
    bool general = false;
    RowMode mode;
    mode.blend = FastBlendFor(draw.pipe, general);
    mode.color = draw.color;
    mode.modulate = draw.color != 0xFFFFFFFFU;
    mode.srcAlphaOr = draw.texture.alphaOr;
    mode.dstAlphaOr = draw.pipe.dstAlphaOr;
    // Every row above the clip rectangle's bottom lies in the target.
    mode.dstEnd = draw.target + static_cast<std::ptrdiff_t>(draw.clipBottom) * draw.targetPitch;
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
    // form one rectangle, found without per-row set-up. RowStarts gives exactly these rows and spans.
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
    const RowStarts rows(draw);
    const RowSetup first = rows.Row(draw.boundTop);  // every row has the same steps
    if (draw.linear && !general && kernels.stretchAcross != nullptr && draw.inv[1] == 0.0 && first.dv == 0 &&
        first.du != 0 && first.du > -kOne && first.du < kOne && tex.width >= 2 && tex.height >= 2) {
        DrawStretched(draw, rows, kernels, mode);
        return;
    }
    // What the rows below ask of the draw, settled once.
    const bool unscaledRows = first.du == kOne && first.dv == 0;
    const bool onePass = draw.linear && !general;
    const auto rowCount = static_cast<std::size_t>(draw.boundBottom - draw.boundTop);
    if (spans.size() < rowCount) spans.resize(rowCount);
    int spanCount = 0;
    std::uint32_t* pendingDst = nullptr;
    const std::uint32_t* pendingSrc = nullptr;
    int pendingCount = 0;
    int half = 0;
    // Shades `count` target pixels from `dst`, the first sample at (sx, sy).
    const auto drawRow = [&](std::uint32_t* dst, int count, std::int64_t sx, std::int64_t sy) {
        // An unscaled whole-pixel row: every sample falls on a texel centre, so the texels are used as stored.
        if (unscaledRows && (sx & (kOne - 1)) == 0 && (sy & (kOne - 1)) == 0) {
            const std::int64_t texelX = sx >> 16;
            const std::int64_t texelY = sy >> 16;
            if (texelX >= 0 && texelX + count <= tex.width && texelY >= 0 && texelY < tex.height) {
                finish(dst, tex.texels + texelY * tex.pitch + texelX, count);
                return;
            }
        }
        if (onePass) {  // sampled and blended in one pass, all rows at once below
            spans[static_cast<std::size_t>(spanCount++)] = SampleSpan{dst, count, sx, sy};
            return;
        }
        std::uint32_t* samples = scratch.data() + (general ? 0 : static_cast<std::size_t>(half) * rowLength);
        if (draw.linear) {
            kernels.bilinear(samples, count, tex, sx, sy, first.du, first.dv);
        } else {
            for (int i = 0; i < count; ++i) samples[i] = pixel::SamplePoint(tex, sx + i * first.du, sy + i * first.dv);
        }
        if (general) {
            finish(dst, samples, count);
            return;
        }
        if (pendingDst != nullptr) finish(pendingDst, pendingSrc, pendingCount);
        pendingDst = dst;
        pendingSrc = samples;
        pendingCount = count;
        half ^= 1;
    };
    // A turned draw's rows: the span's ends followed from row to row (bounded numbers keep the quotients
    // that start the walk within a step of exact, and steps below 2^30 keep an axis's word in 64 bits).
    constexpr std::int64_t kWalkReach = std::int64_t{1} << 46;
    constexpr std::int64_t kStepReach = std::int64_t{1} << 30;
    const auto walkable = [&](std::int64_t value, std::int64_t step, std::int64_t stepReach) {
        return step != 0 && value > -kWalkReach && value < kWalkReach && step > -stepReach && step < stepReach &&
               (step >= 16 || step <= -16);
    };
    const RowStarts::Walk walkU = rows.WalkU(draw.boundTop);
    const RowStarts::Walk walkV = rows.WalkV(draw.boundTop);
    if (rowCount > 0 && walkable(first.u, first.du, kStepReach) && walkable(first.v, first.dv, kStepReach) &&
        walkable(walkU.wholeDown, kOne, kWalkReach) && walkable(walkV.wholeDown, kOne, kWalkReach)) {
        const AxisSpan spanU(walkU.value, walkU.fraction, first.du, width, walkU.wholeDown, walkU.fractionDown);
        const AxisSpan spanV(walkV.value, walkV.fraction, first.dv, height, walkV.wholeDown, walkV.fractionDown);
        spanCount = TurnedSpans(draw, spanU, spanV, first.du, first.dv, spans.data());
        if (!onePass) {
            const int count = spanCount;
            spanCount = 0;
            for (int k = 0; k < count; ++k) {
                const SampleSpan span = spans[static_cast<std::size_t>(k)];
                drawRow(span.dst, span.count, span.sx, span.sy);
            }
        }
    } else {
        const std::int64_t rowLast = draw.boundRight - draw.boundLeft;
        const double inverseDu = InverseStep(first.du);
        const double inverseDv = InverseStep(first.dv);
        for (int y = draw.boundTop; y < draw.boundBottom; ++y) {
            const RowSetup row = rows.Row(y);
            std::int64_t lo = 0;
            std::int64_t hi = rowLast;
            NarrowSpan(row.u, row.du, inverseDu, width, lo, hi);
            NarrowSpan(row.v, row.dv, inverseDv, height, lo, hi);
            if (lo >= hi) continue;
            std::uint32_t* dst = draw.target + static_cast<std::ptrdiff_t>(y) * draw.targetPitch + draw.boundLeft + lo;
            drawRow(dst, static_cast<int>(hi - lo), row.u + lo * row.du - kHalf + draw.srcLeft * kOne,
                    row.v + lo * row.dv - kHalf + draw.srcTop * kOne);
        }
    }
    if (pendingDst != nullptr) finish(pendingDst, pendingSrc, pendingCount);
    if (spanCount > 0) kernels.bilinearBlendSpans(spans.data(), spanCount, tex, first.du, first.dv, mode);
}

}  // namespace plat::gfx
