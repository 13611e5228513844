// Internal interface of the textured affine rasterizer behind the sprite batch: the draw record, the plain
// per-pixel reference path, the fast paths, and the SIMD row kernels they use.
//
// A draw maps screen pixel centres back into the source rectangle. For a row y the source position of
// pixel x is (u, v) = (rowU + x * du, rowV + x * dv) in 16.16 fixed point, relative to the rectangle's
// top-left corner; the pixel is drawn when 0 <= u < width and 0 <= v < height. The row starts come from
// the inverse map in integers (RowStarts), so every path sees the same numbers.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "pixel_math.h"
#include "pylplatform/gfx/device.h"

namespace plat::gfx {

struct AffineDraw {
    std::uint32_t* target = nullptr;
    int targetPitch = 0;
    int clipLeft = 0;  // clip rectangle: viewport within the target, right and bottom outside
    int clipTop = 0;
    int clipRight = 0;
    int clipBottom = 0;

    pixel::TexelSource texture;
    int srcLeft = 0;  // source rectangle in texels; it may reach outside the texture (sampling clamps)
    int srcTop = 0;
    int srcWidth = 0;
    int srcHeight = 0;

    // Screen point (X, Y) -> source-relative texel point: (inv[0]X + inv[1]Y + inv[2], inv[3]X + inv[4]Y + inv[5]).
    double inv[6] = {1, 0, 0, 0, 1, 0};
    int boundLeft = 0;  // pixels that can be covered, from the mapped corners (already clipped)
    int boundTop = 0;
    int boundRight = 0;
    int boundBottom = 0;

    bool linear = true;
    std::uint32_t color = 0xFFFFFFFFU;
    pixel::PixelPipe pipe;
};

struct RowSetup {
    std::int64_t u = 0;  // at pixel x = 0 of the row
    std::int64_t v = 0;
    std::int64_t du = 0;
    std::int64_t dv = 0;
};

// The first k in [lo, hi] with start + k * step >= threshold (hi when there is none), for step > 0 and
// 0 <= lo <= hi with hi * step small enough not to overflow. A double-precision quotient (by multiplying
// with `inverseStep`, 1 / step) lands on or next to the answer and exact integer steps settle it, which is
// far cheaper than a 64-bit division.
[[gnu::always_inline]] inline std::int64_t FirstReaching(std::int64_t start, std::int64_t step, double inverseStep,
                                                         std::int64_t threshold, std::int64_t lo, std::int64_t hi) {
    const double estimate = static_cast<double>(threshold - start) * inverseStep;
    if (step < (std::int64_t{1} << 24) && hi <= (std::int64_t{1} << 20)) {
        // The answer is the quotient (threshold - start) / step rounded up. Where it lies within [lo, hi] the
        // estimate is off by at most 2^-32, while a quotient that is not whole lies at least 1 / step > 2^-24
        // from every whole number: lowered by 2^-30, the estimate rounds up to the answer, without the
        // branches of the steps below.
        const double lowered = estimate - 0x1p-30;
        if (!(lowered > static_cast<double>(lo))) return lo;
        if (lowered >= static_cast<double>(hi)) return hi;
        const auto whole = static_cast<std::int64_t>(lowered);
        return whole + static_cast<std::int64_t>(static_cast<double>(whole) < lowered);
    }
    std::int64_t k = lo;
    if (estimate >= static_cast<double>(hi)) {
        k = hi;
    } else if (estimate > static_cast<double>(lo)) {
        k = static_cast<std::int64_t>(estimate);
    }
    while (k > lo && start + (k - 1) * step >= threshold) --k;
    while (k < hi && start + k * step < threshold) ++k;
    return k;
}

// Narrows the steps [lo, hi) to those k with 0 <= start + k * step < limit (an empty result has lo >= hi).
// Callers pass 0 <= lo with hi a row's length, so k * step stays far from overflow. `inverseStep` is
// 1 / |step| (any value when step is 0), worked once by callers that narrow many rows with one step.
[[gnu::always_inline]] inline void NarrowSpan(std::int64_t start, std::int64_t step, double inverseStep,
                                              std::int64_t limit, std::int64_t& lo, std::int64_t& hi) {
    if (lo >= hi) return;
    if (step == 0) {
        if (start < 0 || start >= limit) hi = lo;
        return;
    }
    // A bound the range does not cut is confirmed by one product, without the division estimate.
    if (step > 0) {
        if (start + lo * step < 0) lo = FirstReaching(start, step, inverseStep, 0, lo, hi);
        if (lo < hi && start + (hi - 1) * step >= limit) hi = FirstReaching(start, step, inverseStep, limit, lo, hi);
    } else {
        // Going down: inside from the first k below `limit` until the first k below zero.
        const std::int64_t down = -step;
        if (start + lo * step >= limit) lo = FirstReaching(-start, down, inverseStep, 1 - limit, lo, hi);
        if (lo < hi && start + (hi - 1) * step < 0) hi = FirstReaching(-start, down, inverseStep, 1, lo, hi);
    }
}

// 1 / |step| for NarrowSpan.
inline double InverseStep(std::int64_t step) {
    return step == 0 ? 0.0 : 1.0 / static_cast<double>(step < 0 ? -step : step);
}

inline void NarrowSpan(std::int64_t start, std::int64_t step, std::int64_t limit, std::int64_t& lo, std::int64_t& hi) {
    NarrowSpan(start, step, InverseStep(step), limit, lo, hi);
}

// Nearest integer, halves away from zero (as std::llround), for |value| < 2^62, without a library call or a
// branch on the sign.
inline std::int64_t RoundNearest(double value) {
    const double magnitude = std::fabs(value);
    const auto whole = static_cast<std::int64_t>(magnitude);  // truncation
    const std::int64_t rounded = whole + static_cast<std::int64_t>(magnitude - static_cast<double>(whole) >= 0.5);
    return std::signbit(value) ? -rounded : rounded;
}

// The rows of a draw: for row y the texel position at the bounds' left pixel, and the step per pixel (the
// same on every row). The top row's position and the step one row down are taken from the inverse map once,
// in 2^-48 texels (128-bit integers: positions reach 2^40 texels), and row y's position is the top one plus
// y - top steps, rounded to 16.16: a few integer operations a row instead of floating point, within far less
// than a 16.16 step of the exact position.
class RowStarts {
public:
    [[gnu::always_inline]] explicit RowStarts(const AffineDraw& draw)
        : top_(draw.boundTop),
          u0_(Fixed48(draw.inv[0] * (draw.boundLeft + 0.5) + draw.inv[1] * (draw.boundTop + 0.5) + draw.inv[2])),
          v0_(Fixed48(draw.inv[3] * (draw.boundLeft + 0.5) + draw.inv[4] * (draw.boundTop + 0.5) + draw.inv[5])),
          uDown_(Fixed48(draw.inv[1])),
          vDown_(Fixed48(draw.inv[4])),
          du_(RoundNearest(draw.inv[0] * 65536.0)),
          dv_(RoundNearest(draw.inv[3] * 65536.0)) {}

    RowSetup Row(int y) const {
        const Int128 down = y - top_;
        RowSetup row;
        row.u = To16(u0_ + down * uDown_);
        row.v = To16(v0_ + down * vDown_);
        row.du = du_;
        row.dv = dv_;
        return row;
    }

    // Row starts stepped down from row y in 64-bit integers, each exactly Row's: the 16.16 value, and the
    // 2^-48 remainder below it kept as a 32-bit fraction that carries into the value.
    struct Walk {
        std::int64_t value;
        std::uint64_t fraction;
        std::int64_t wholeDown;  // the change to the next row, less the fraction's carry
        std::uint64_t fractionDown;

        // To the next row; returns the change of the value.
        std::int64_t Next() {
            fraction += fractionDown;
            const std::int64_t change = wholeDown + static_cast<std::int64_t>(fraction >> 32);
            fraction &= 0xFFFFFFFFU;
            value += change;
            return change;
        }
    };
    Walk WalkU(int y) const { return MakeWalk(u0_, uDown_, y); }
    Walk WalkV(int y) const { return MakeWalk(v0_, vDown_, y); }

private:
    __extension__ typedef __int128 Int128;

    Walk MakeWalk(Int128 start, Int128 down, int y) const {
        const Int128 at = start + Int128{y - top_} * down + (Int128{1} << 31);  // rounded as To16
        Walk walk;
        walk.value = static_cast<std::int64_t>(at >> 32);
        walk.fraction = static_cast<std::uint64_t>(at) & 0xFFFFFFFFU;
        walk.wholeDown = static_cast<std::int64_t>(down >> 32);
        walk.fractionDown = static_cast<std::uint64_t>(down) & 0xFFFFFFFFU;
        return walk;
    }

    // Whole texels and the fraction apart: both fit 64 bits (positions stay within 2^40 texels), and neither
    // conversion needs a library call.
    [[gnu::always_inline]] static Int128 Fixed48(double value) {
        const double whole = std::floor(value);
        const auto fraction = static_cast<std::int64_t>((value - whole) * 281474976710656.0);  // 2^48
        return Int128{static_cast<std::int64_t>(whole)} * 281474976710656 + fraction;
    }
    // Nearest 16.16 value, halves up.
    static std::int64_t To16(Int128 value) { return static_cast<std::int64_t>((value + (Int128{1} << 31)) >> 32); }

    int top_;
    Int128 u0_;
    Int128 v0_;
    Int128 uDown_;
    Int128 vDown_;
    std::int64_t du_;
    std::int64_t dv_;
};

// Sets the draw's `inv` to the inverse of `map` (screen point to texel point), given 1 / the determinant
// map[0]map[4] - map[1]map[3].
inline void SetInverse(AffineDraw& draw, const double (&map)[6], double invDet) {
    draw.inv[0] = map[4] * invDet;
    draw.inv[1] = -map[1] * invDet;
    draw.inv[2] = (map[1] * map[5] - map[4] * map[2]) * invDet;
    draw.inv[3] = -map[3] * invDet;
    draw.inv[4] = map[0] * invDet;
    draw.inv[5] = (map[3] * map[2] - map[0] * map[5]) * invDet;
}

// Sets the draw's bounds for an image of width x height texels that `map` takes to the screen
// ((x, y) -> (map[0]x + map[1]y + map[2], map[3]x + map[4]y + map[5]); `inv` its inverse, the clip
// rectangle set). False when there is nothing to draw.
bool SetAffineBounds(AffineDraw& draw, const double (&map)[6], double width, double height);

void DrawAffineReference(const AffineDraw& draw);

// ---- Row kernels ------------------------------------------------------------------------------------------
enum class RowBlend { kCopy, kAlpha /* 5/6 */, kAdditive /* 5/2 */ };

struct RowMode {
    RowBlend blend = RowBlend::kAlpha;
    bool modulate = false;  // multiply by `color` (false when it is opaque white)
    std::uint32_t color = 0xFFFFFFFFU;
    std::uint32_t srcAlphaOr = 0;
    std::uint32_t dstAlphaOr = 0;
    // The end of the target's pixels, or null: the one-pass kernels may read (never write) a whole vector of
    // target pixels past a row's end where it stays short of this.
    const std::uint32_t* dstEnd = nullptr;
};

// One row of bilinear samples to blend: `count` target pixels from `dst`, the first sample at (sx, sy).
struct SampleSpan {
    std::uint32_t* dst;
    int count;
    std::int64_t sx;
    std::int64_t sy;
};

struct RowKernels {
    // dst = combine(modulate(src | srcAlphaOr, color), dst) for the blend pairs of RowBlend, over `height`
    // rows of `width` pixels (pitches in pixels).
    void (*blend)(std::uint32_t* dst, std::ptrdiff_t dstPitch, const std::uint32_t* src, std::ptrdiff_t srcPitch,
                  int width, int height, const RowMode& mode);
    // src[i] = modulate(src[i] | srcAlphaOr, color) in place (for the general blend).
    void (*modulate)(std::uint32_t* pixels, int count, const RowMode& mode);
    // dst[i] = combine(mode.color, dst[i]): a finished source colour (no modulation) over `count` pixels.
    void (*fill)(std::uint32_t* dst, int count, const RowMode& mode);
    // out[i] = bilinear sample at (sx + i*dsx, sy + i*dsy), as pixel::SampleBilinear (indices clamp at the
    // texture's edges).
    void (*bilinear)(std::uint32_t* out, int count, const pixel::TexelSource& tex, std::int64_t sx, std::int64_t sy,
                     std::int64_t dsx, std::int64_t dsy);
    // dst[i] = combine(modulate(sample i | srcAlphaOr, color), dst[i]) for the blend pairs of RowBlend, with
    // the samples of `bilinear`: both in one pass, without a row of samples in between.
    void (*bilinearBlend)(std::uint32_t* dst, int count, const pixel::TexelSource& tex, std::int64_t sx,
                          std::int64_t sy, std::int64_t dsx, std::int64_t dsy, const RowMode& mode);
    // bilinearBlend over many rows of one draw (the same texture, steps and mode), in any order.
    void (*bilinearBlendSpans)(const SampleSpan* spans, int spanCount, const pixel::TexelSource& tex, std::int64_t dsx,
                               std::int64_t dsy, const RowMode& mode);
    // Bilinear sampling in two passes for draws that are neither rotated nor skewed (every row samples the
    // same columns); null in kernels without them. `stretchAcross` works one source row at the draw's columns
    // into kStretchValuesPerPixel values a pixel (`count` a whole number of kStretchBlock); `stretchDown`
    // blends the samples between two such rows, the lower weighing fy (0..256), onto `count` target pixels.
    // See row_kernels.inc for what each needs of its arguments.
    void (*stretchAcross)(std::uint16_t* out, const std::uint32_t* texels, const std::int32_t* columns,
                          const std::int32_t* fractions, int count) = nullptr;
    void (*stretchDown)(std::uint32_t* dst, const std::uint16_t* top, const std::uint16_t* bottom, int fy, int count,
                        const RowMode& mode) = nullptr;
};

constexpr int kStretchBlock = 16;  // a whole number of every kernel's pixels a vector
constexpr int kStretchValuesPerPixel = 4;

const RowKernels& BaselineKernels();  // 128-bit SSE2 (plain C++ off x86)
const RowKernels& Kernels256();       // 256-bit AVX2 when the processor has it, else the baseline
const RowKernels& Kernels512();       // 512-bit AVX-512BW when the processor has it, else Kernels256
bool HasKernels256();                 // the processor runs the 256-bit kernels
bool HasKernels512();
const RowKernels& KernelsFor(RasterPath path);  // the kernels of a fast path (the baseline for the reference)

// The fast paths with one set of kernels; `scratch` holds a row of samples, `spans` the rows handed to the
// one-pass kernels (both kept by the caller from draw to draw, so a draw allocates nothing).
void DrawAffineFast(const AffineDraw& draw, const RowKernels& kernels, std::vector<std::uint32_t>& scratch,
                    std::vector<SampleSpan>& spans);

// ---- Triangles -------------------------------------------------------------------------------------------
// Texture stage 0 as it stands for one primitive call.
struct StageOps {
    std::uint32_t colorOp = kTopModulate;
    std::uint32_t colorArg1 = kTaTexture;
    std::uint32_t colorArg2 = kTaCurrent;
    std::uint32_t alphaOp = kTopSelectArg1;
    std::uint32_t alphaArg1 = kTaTexture;
    std::uint32_t alphaArg2 = kTaCurrent;
};

// The colour stage 0 hands on, for a diffuse colour and a texel (opaque white without a texture).
std::uint32_t StageColor(const StageOps& ops, std::uint32_t diffuse, std::uint32_t texel);

// A triangle with its vertices in 1/256 pixel, wound so that inside means every edge function >= 0.
// Edge i runs from vertex i+1 to vertex i+2; at a pixel centre its function is
// edgeDx[i] * (cy - py[i+1]) - edgeDy[i] * (cx - px[i+1]) (centres in 1/256 pixel as well), and `bias`
// (0 or -1) leaves out centres exactly on edges other than top and left ones.
//
// Attributes (the four colour channels in levels, the texel position sx = u * width - 0.5 and
// sy = v * height - 0.5 in texels) are planes over the screen. The value at the bounds' top-left pixel and
// the steps one pixel right and one row down are rounded once to 16.16 per triangle; every pixel's value
// is reached from them in integers, so every path sees the same numbers. Colour channels are
// (value + 32768) >> 16, clamped to 0..255; texel positions go to the samplers as they are.
struct TriangleDraw {
    std::uint32_t* target = nullptr;
    int targetPitch = 0;
    int left = 0;  // pixels whose centres may be covered, already clipped; right and bottom outside
    int top = 0;
    int right = 0;
    int bottom = 0;

    std::int64_t px[3] = {};
    std::int64_t py[3] = {};
    std::int64_t edgeDx[3] = {};
    std::int64_t edgeDy[3] = {};
    std::int64_t bias[3] = {};

    bool flat = true;  // all three colours alike: the diffuse colour is `flatColor` everywhere
    std::uint32_t flatColor = 0;
    double colorPlane[4][3] = {};  // per channel (blue first): value at pixel centre (x, y) = a + b x + c y
    bool hasTexture = false;
    bool linear = false;
    pixel::TexelSource texture;
    double texelPlane[2][3] = {};  // sx and sy, as above

    StageOps stage;
    pixel::PixelPipe pipe;
};

struct TriangleRow {
    std::int64_t edge[3] = {};  // edge functions (bias included) at the row's first pixel
    std::int64_t attr[6] = {};  // blue, green, red, alpha, sx, sy in 16.16 at the row's first pixel
};

struct TriangleSteps {
    std::int64_t edge[3] = {};  // per pixel to the right
    std::int64_t attr[6] = {};
    std::int64_t attrDown[6] = {};  // per row down
    std::int64_t attrTop[6] = {};   // at the bounds' top-left pixel
};

TriangleSteps SetupTriangleSteps(const TriangleDraw& draw);
TriangleRow SetupTriangleRow(const TriangleDraw& draw, const TriangleSteps& steps, int y);

void DrawTriangleReference(const TriangleDraw& draw);
// The fast path: each row's covered span solved from the edge functions and shaded through the row kernels.
void DrawTriangleFast(const TriangleDraw& draw, const RowKernels& kernels, std::vector<std::uint32_t>& scratch);

// Two triangles that split an upright rectangle along a diagonal and shade every pixel alike (quads, text)
// drawn as the one rectangle, row spans without edge tests, exactly the pixels the two give on their own.
// False, drawing nothing, when they are not such a pair.
bool DrawRectangleFast(const TriangleDraw& a, const TriangleDraw& b, const RowKernels& kernels,
                       std::vector<std::uint32_t>& scratch);

}  // namespace plat::gfx
