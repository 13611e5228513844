// Triangles of the vertex primitives: the shared fixed-point set-up, the plain reference path that tests and
// shades every pixel of the bounds on its own, and the fast path that solves each row for its covered span
// and shades it through the row kernels (flat colour, Gouraud colour, textured).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "raster.h"

namespace plat::gfx {

namespace {

constexpr double kOne = 65536.0;
constexpr double kColorLimit = 16777216.0;      // levels, either way: far beyond any colour inside a triangle
constexpr double kTexelLimit = 1073741824.0;    // texels, either way
constexpr double kTexelStepLimit = 16777216.0;  // texels per pixel
constexpr std::int64_t kEdgeLimit = std::int64_t{1} << 62;  // never reached: the inside test is edge >= 0

std::int64_t Fixed(double value, double limit) {
    return RoundNearest(std::clamp(value, -limit, limit) * kOne);
}

bool IsTexture(std::uint32_t arg) {
    return arg == kTaTexture;
}

std::uint32_t StageOp(std::uint32_t op, std::uint32_t a1, std::uint32_t a2) {
    switch (op) {
        case kTopSelectArg2:
            return a2;
        case kTopModulate:
            return pixel::Modulate(a1, a2);
        default:
            return a1;
    }
}

// What a stage operation makes of one group of channels, as modulate(texel | texelOr, diffuse | diffuseOr)
// (a factor of 255 leaves a value as it is): false when it is no such product.
bool ReduceOp(std::uint32_t op, std::uint32_t a1, std::uint32_t a2, std::uint32_t channels, std::uint32_t& texelOr,
              std::uint32_t& diffuseOr) {
    bool texel = false;
    bool diffuse = false;
    switch (op) {
        case kTopDisable:
            diffuse = true;
            break;
        case kTopSelectArg2:
            (IsTexture(a2) ? texel : diffuse) = true;
            break;
        case kTopModulate:
            if (!IsTexture(a1) || IsTexture(a2)) return false;  // only texel x diffuse, in that order
            texel = diffuse = true;
            break;
        default:
            (IsTexture(a1) ? texel : diffuse) = true;
            break;
    }
    if (!texel) texelOr |= channels;
    if (!diffuse) diffuseOr |= channels;
    return true;
}

RowBlend FastBlendFor(const pixel::PixelPipe& pipe, bool& general) {
    general = false;
    if (!pipe.blend) return RowBlend::kCopy;
    if (pipe.srcBlend == kBlendSrcAlpha && pipe.destBlend == kBlendInvSrcAlpha) return RowBlend::kAlpha;
    if (pipe.srcBlend == kBlendSrcAlpha && pipe.destBlend == kBlendOne) return RowBlend::kAdditive;
    general = true;
    return RowBlend::kCopy;
}

std::uint32_t ColorAt(const TriangleRow& row, const TriangleSteps& steps, std::int64_t k) {
    std::uint32_t out = 0;
    for (int c = 0; c < 4; ++c) {
        const std::int64_t level = (row.attr[c] + k * steps.attr[c] + 32768) >> 16;
        out |= static_cast<std::uint32_t>(std::clamp<std::int64_t>(level, 0, 255)) << (8 * c);
    }
    return out;
}

std::uint32_t TexelAt(const TriangleDraw& draw, const TriangleRow& row, const TriangleSteps& steps, std::int64_t k) {
    const std::int64_t sx = row.attr[4] + k * steps.attr[4];
    const std::int64_t sy = row.attr[5] + k * steps.attr[5];
    return draw.linear ? pixel::SampleBilinear(draw.texture, sx, sy) : pixel::SamplePoint(draw.texture, sx, sy);
}

}  // namespace

std::uint32_t StageColor(const StageOps& ops, std::uint32_t diffuse, std::uint32_t texel) {
    if (ops.colorOp == kTopDisable) return diffuse;
    const auto arg = [&](std::uint32_t which) { return IsTexture(which) ? texel : diffuse; };
    const std::uint32_t rgb = StageOp(ops.colorOp, arg(ops.colorArg1), arg(ops.colorArg2)) & 0x00FFFFFFU;
    const std::uint32_t alpha =
        ops.alphaOp == kTopDisable ? diffuse : StageOp(ops.alphaOp, arg(ops.alphaArg1), arg(ops.alphaArg2));
    return rgb | (alpha & 0xFF000000U);
}

TriangleSteps SetupTriangleSteps(const TriangleDraw& draw) {
    TriangleSteps steps;
    for (int i = 0; i < 3; ++i) steps.edge[i] = -draw.edgeDy[i] * 256;
    const double x = draw.left + 0.5;
    const double y = draw.top + 0.5;
    for (int c = 0; c < 4 && !draw.flat; ++c) {  // the colour of a flat triangle is never stepped
        const double(&p)[3] = draw.colorPlane[c];
        steps.attr[c] = Fixed(p[1], kColorLimit);
        steps.attrDown[c] = Fixed(p[2], kColorLimit);
        steps.attrTop[c] = Fixed(p[0] + p[1] * x + p[2] * y, kColorLimit);
    }
    for (int t = 0; t < 2; ++t) {
        const double(&p)[3] = draw.texelPlane[t];
        steps.attr[4 + t] = Fixed(p[1], kTexelStepLimit);
        steps.attrDown[4 + t] = Fixed(p[2], kTexelStepLimit);
        steps.attrTop[4 + t] = Fixed(p[0] + p[1] * x + p[2] * y, kTexelLimit);
    }
    return steps;
}

TriangleRow SetupTriangleRow(const TriangleDraw& draw, const TriangleSteps& steps, int y) {
    TriangleRow row;
    const std::int64_t cx = static_cast<std::int64_t>(draw.left) * 256 + 128;
    const std::int64_t cy = static_cast<std::int64_t>(y) * 256 + 128;
    for (int i = 0; i < 3; ++i) {
        const int from = (i + 1) % 3;
        row.edge[i] = draw.edgeDx[i] * (cy - draw.py[from]) - draw.edgeDy[i] * (cx - draw.px[from]) + draw.bias[i];
    }
    const std::int64_t down = y - draw.top;
    for (int k = 0; k < 6; ++k) row.attr[k] = steps.attrTop[k] + down * steps.attrDown[k];
    return row;
}

void DrawTriangleReference(const TriangleDraw& draw) {
    const TriangleSteps steps = SetupTriangleSteps(draw);
    for (int y = draw.top; y < draw.bottom; ++y) {
        const TriangleRow row = SetupTriangleRow(draw, steps, y);
        std::uint32_t* line = draw.target + static_cast<std::ptrdiff_t>(y) * draw.targetPitch;
        for (int x = draw.left; x < draw.right; ++x) {
            const std::int64_t k = x - draw.left;
            if (row.edge[0] + k * steps.edge[0] < 0 || row.edge[1] + k * steps.edge[1] < 0 ||
                row.edge[2] + k * steps.edge[2] < 0) {
                continue;
            }
            const std::uint32_t diffuse = draw.flat ? draw.flatColor : ColorAt(row, steps, k);
            const std::uint32_t texel = draw.hasTexture ? TexelAt(draw, row, steps, k) : 0xFFFFFFFFU;
            line[x] = pixel::Combine(StageColor(draw.stage, diffuse, texel), line[x], draw.pipe);
        }
    }
}

namespace {

// Pixels [left, right) x [top, bottom).
struct PixelBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// How a row's pixels get their source colour and reach the target: chosen once per draw from its texture
// filter, its colour and its stage and blend state; every row of the draw then takes the same routine.
enum class Fetch { kNone, kDirect, kPoint, kBilinear };  // texels: unused, as stored along a texture row, sampled
enum class Shade { kFlat, kGouraud };
// kKernel: texel x diffuse through the row kernels' blends; kGeneral: the same product, any blend pair;
// kStage: a stage the kernels have no form for, shaded pixel by pixel.
enum class Composite { kKernel, kGeneral, kStage };

// What the rows of one draw share.
struct RowContext {
    const TriangleDraw* draw;
    const TriangleSteps* steps;
    const RowKernels* kernels;
    RowMode mode;             // set up once for the chosen routine
    std::uint32_t texelOr;    // channels the stage takes as if the texel were opaque white there
    std::uint32_t diffuseOr;  // likewise for the diffuse colour
    std::uint32_t* colors;    // a row of Gouraud colours
    std::uint32_t* texels;    // a row of texels
};

// Shades `count` pixels of a row from its `lo`th pixel on, `dst` the first of them.
using RowRoutine = void (*)(const RowContext& c, const TriangleRow& row, std::int64_t lo, int count,
                            std::uint32_t* dst);

// Finishes `count` source colours, modulated by mode.color, onto the target row.
template <Composite kComposite>
void FinishRow(const RowContext& c, std::uint32_t* dst, std::uint32_t* src, int count) {
    if constexpr (kComposite == Composite::kKernel) {
        c.kernels->blend(dst, 0, src, 0, count, 1, c.mode);
    } else {
        c.kernels->modulate(src, count, c.mode);
        for (int i = 0; i < count; ++i) dst[i] = pixel::Combine(src[i], dst[i], c.draw->pipe);
    }
}

template <Fetch kFetch, Shade kShade, Composite kComposite>
void ShadeRow(const RowContext& c, const TriangleRow& row, std::int64_t lo, int count, std::uint32_t* dst) {
    const TriangleDraw& draw = *c.draw;
    const TriangleSteps& steps = *c.steps;
    const pixel::TexelSource& tex = draw.texture;
    constexpr bool kFlatKernel = kShade == Shade::kFlat && kComposite == Composite::kKernel;
    if constexpr (kShade == Shade::kGouraud) {
        for (int i = 0; i < count; ++i) c.colors[i] = ColorAt(row, steps, lo + i);
    }
    [[maybe_unused]] const std::uint32_t* direct = nullptr;  // texels blended straight from the texture, when set
    if constexpr (kFetch != Fetch::kNone) {
        const std::int64_t sx = row.attr[4] + lo * steps.attr[4];
        const std::int64_t sy = row.attr[5] + lo * steps.attr[5];
        if constexpr (kFetch == Fetch::kBilinear && kFlatKernel) {
            // Sampled and blended in one pass.
            c.kernels->bilinearBlend(dst, count, tex, sx, sy, steps.attr[4], steps.attr[5], c.mode);
            return;
        } else if constexpr (kFetch == Fetch::kBilinear) {
            c.kernels->bilinear(c.texels, count, tex, sx, sy, steps.attr[4], steps.attr[5]);
        } else {
            // kDirect draws step one texel a pixel along a texture row (text, unscaled images): where the row
            // lies inside the texture, the texels as stored.
            if (kFetch == Fetch::kDirect && ((sx + 32768) >> 16) >= 0 && ((sx + 32768) >> 16) + count <= tex.width) {
                const std::uint32_t* from =
                    tex.texels +
                    static_cast<std::ptrdiff_t>(pixel::ClampIndex((sy + 32768) >> 16, tex.height)) * tex.pitch +
                    ((sx + 32768) >> 16);
                if constexpr (kFlatKernel) {
                    direct = from;  // the blend ORs in the texture's alpha itself; no copy to read back
                } else {
                    for (int i = 0; i < count; ++i) c.texels[i] = from[i] | tex.alphaOr;
                }
            } else {
                for (int i = 0; i < count; ++i) {
                    c.texels[i] = pixel::SamplePoint(tex, sx + i * steps.attr[4], sy + i * steps.attr[5]);
                }
            }
        }
    }
    if constexpr (kComposite == Composite::kStage) {
        for (int i = 0; i < count; ++i) {
            const std::uint32_t diffuse = kShade == Shade::kFlat ? draw.flatColor : c.colors[i];
            const std::uint32_t texel = kFetch != Fetch::kNone ? c.texels[i] : 0xFFFFFFFFU;
            dst[i] = pixel::Combine(StageColor(draw.stage, diffuse, texel), dst[i], draw.pipe);
        }
    } else if constexpr (kShade == Shade::kFlat) {
        if constexpr (kFetch != Fetch::kNone) {
            if (direct != nullptr) {
                c.kernels->blend(dst, 0, direct, 0, count, 1, c.mode);
            } else {
                FinishRow<kComposite>(c, dst, c.texels, count);
            }
        } else if constexpr (kComposite == Composite::kKernel) {
            c.kernels->fill(dst, count, c.mode);
        } else {
            const std::uint32_t diffuse = draw.flatColor | c.diffuseOr;
            for (int i = 0; i < count; ++i) dst[i] = pixel::Combine(diffuse, dst[i], draw.pipe);
        }
    } else if constexpr (kFetch != Fetch::kNone) {
        for (int i = 0; i < count; ++i) {
            c.texels[i] = pixel::Modulate(c.texels[i] | c.texelOr, c.colors[i] | c.diffuseOr);
        }
        FinishRow<kComposite>(c, dst, c.texels, count);
    } else {
        for (int i = 0; i < count; ++i) c.colors[i] |= c.diffuseOr;
        FinishRow<kComposite>(c, dst, c.colors, count);
    }
}

// The routines of every signature, indexed by RoutineIndex.
template <Fetch kFetch, Shade kShade>
constexpr RowRoutine kCompositeRoutines[3] = {ShadeRow<kFetch, kShade, Composite::kKernel>,
                                              ShadeRow<kFetch, kShade, Composite::kGeneral>,
                                              ShadeRow<kFetch, kShade, Composite::kStage>};
template <Fetch kFetch>
constexpr const RowRoutine* kShadeRoutines[2] = {kCompositeRoutines<kFetch, Shade::kFlat>,
                                                 kCompositeRoutines<kFetch, Shade::kGouraud>};
constexpr const RowRoutine* const* kRowRoutines[4] = {kShadeRoutines<Fetch::kNone>, kShadeRoutines<Fetch::kDirect>,
                                                      kShadeRoutines<Fetch::kPoint>, kShadeRoutines<Fetch::kBilinear>};

RowRoutine ChooseRowRoutine(Fetch fetch, Shade shade, Composite composite) {
    return kRowRoutines[static_cast<int>(fetch)][static_cast<int>(shade)][static_cast<int>(composite)];
}

// An unfiltered image at one texel a pixel, one texel row a pixel row (text, unscaled images), with every
// row of the rectangle `box` inside the texture: one blit straight from the texels. False when the
// rectangle is no such blit.
bool BlitRectangle(const RowContext& c, const TriangleRow& row, const PixelBox& box) {
    const TriangleDraw& draw = *c.draw;
    const TriangleSteps& steps = *c.steps;
    const pixel::TexelSource& tex = draw.texture;
    if (steps.attr[4] != 65536 || steps.attr[5] != 0 || steps.attrDown[4] != 0 || steps.attrDown[5] != 65536) {
        return false;
    }
    const std::int64_t column = (row.attr[4] + (box.left - draw.left) * steps.attr[4] + 32768) >> 16;
    const std::int64_t texelRow = (row.attr[5] + (box.left - draw.left) * steps.attr[5] + 32768) >> 16;
    const int rows = box.bottom - box.top;
    const int count = box.right - box.left;
    if (column < 0 || column + count > tex.width || texelRow < 0 || texelRow + rows > tex.height) return false;
    c.kernels->blend(draw.target + static_cast<std::ptrdiff_t>(box.top) * draw.targetPitch + box.left, draw.targetPitch,
                     tex.texels + texelRow * tex.pitch + column, tex.pitch, count, rows, c.mode);
    return true;
}

// The rows of a triangle, or of the rectangle `box` (pixels, within the draw's bounds) two triangles cover
// together, each row's covered span shaded by the routine chosen for the draw.
void DrawRows(const TriangleDraw& draw, const TriangleSteps& steps, const PixelBox* box, const RowKernels& kernels,
              std::vector<std::uint32_t>& scratch) {
    if (box != nullptr && (box->left >= box->right || box->top >= box->bottom)) return;
    const auto width = static_cast<std::size_t>(draw.right - draw.left);
    if (scratch.size() < 2 * width) scratch.resize(2 * width);

    RowContext c{&draw, &steps, &kernels, RowMode{}, 0, 0, scratch.data(), scratch.data() + width};
    const bool product = draw.stage.colorOp == kTopDisable
                             ? ReduceOp(kTopDisable, 0, 0, 0xFFFFFFFFU, c.texelOr, c.diffuseOr)
                             : ReduceOp(draw.stage.colorOp, draw.stage.colorArg1, draw.stage.colorArg2, 0x00FFFFFFU,
                                        c.texelOr, c.diffuseOr) &&
                                   ReduceOp(draw.stage.alphaOp, draw.stage.alphaArg1, draw.stage.alphaArg2, 0xFF000000U,
                                            c.texelOr, c.diffuseOr);
    const bool sampled = draw.hasTexture && (!product || c.texelOr != 0xFFFFFFFFU);
    bool general = false;
    c.mode.blend = FastBlendFor(draw.pipe, general);
    c.mode.dstAlphaOr = draw.pipe.dstAlphaOr;

    Fetch fetch = Fetch::kNone;
    if (sampled) {
        if (draw.linear) {
            fetch = Fetch::kBilinear;
        } else {
            fetch = steps.attr[4] == 65536 && steps.attr[5] == 0 ? Fetch::kDirect : Fetch::kPoint;
        }
    }
    const Shade shade = draw.flat ? Shade::kFlat : Shade::kGouraud;
    const Composite composite = !product ? Composite::kStage : general ? Composite::kGeneral : Composite::kKernel;
    if (composite != Composite::kStage && shade == Shade::kFlat) {
        // Texels are modulated by the diffuse colour in the kernels; without texels the diffuse colour is
        // the finished source colour (opaque white times it).
        c.mode.color = draw.flatColor | c.diffuseOr;
        if (sampled) {
            c.mode.modulate = c.mode.color != 0xFFFFFFFFU;
            c.mode.srcAlphaOr = draw.texture.alphaOr | c.texelOr;
        }
    }
    const RowRoutine shadeRow = ChooseRowRoutine(fetch, shade, composite);

    const double inverseEdge[3] = {InverseStep(steps.edge[0]), InverseStep(steps.edge[1]), InverseStep(steps.edge[2])};
    // Each row's values are the previous row's plus the steps one row down: the same integers SetupTriangleRow
    // gives, without its multiplications.
    const std::int64_t edgeDown[3] = {draw.edgeDx[0] * 256, draw.edgeDx[1] * 256, draw.edgeDx[2] * 256};
    const int firstRow = box != nullptr ? box->top : draw.top;
    const int endRow = box != nullptr ? box->bottom : draw.bottom;
    TriangleRow row = SetupTriangleRow(draw, steps, firstRow);
    const auto nextRow = [&] {
        for (int i = 0; i < 3; ++i) row.edge[i] += edgeDown[i];
        for (int k = 0; k < 6; ++k) row.attr[k] += steps.attrDown[k];
    };
    const auto rowStart = [&](int y, std::int64_t lo) {
        return draw.target + static_cast<std::ptrdiff_t>(y) * draw.targetPitch + draw.left + lo;
    };

    if (box != nullptr) {  // a rectangle's rows need no edge tests
        if (fetch == Fetch::kDirect && shade == Shade::kFlat && composite == Composite::kKernel &&
            BlitRectangle(c, row, *box)) {
            return;
        }
        const std::int64_t lo = box->left - draw.left;
        const int count = box->right - box->left;
        for (int y = firstRow; y < endRow; ++y, nextRow()) shadeRow(c, row, lo, count, rowStart(y, lo));
        return;
    }

    // A vertical edge (its function the same on every row) cuts every row at the same step: worked once. The
    // edges of rectangles drawn as two triangles (quads, text) are mostly such.
    std::int64_t cut[3] = {};
    bool vertical[3] = {};
    for (int i = 0; i < 3; ++i) {
        vertical[i] = edgeDown[i] == 0 && steps.edge[i] != 0;
        if (!vertical[i]) continue;
        std::int64_t lo = 0;
        std::int64_t hi = static_cast<std::int64_t>(width);
        NarrowSpan(row.edge[i], steps.edge[i], inverseEdge[i], kEdgeLimit, lo, hi);
        cut[i] = steps.edge[i] > 0 ? lo : hi;  // inside from `cut` on, or up to it
    }
    for (int y = firstRow; y < endRow; ++y, nextRow()) {
        std::int64_t lo = 0;
        std::int64_t hi = static_cast<std::int64_t>(width);
        for (int i = 0; i < 3; ++i) {
            if (!vertical[i]) {
                NarrowSpan(row.edge[i], steps.edge[i], inverseEdge[i], kEdgeLimit, lo, hi);
            } else if (steps.edge[i] > 0) {
                lo = std::max(lo, cut[i]);
            } else {
                hi = std::min(hi, cut[i]);
            }
        }
        if (lo < hi) shadeRow(c, row, lo, static_cast<int>(hi - lo), rowStart(y, lo));
    }
}

}  // namespace

void DrawTriangleFast(const TriangleDraw& draw, const RowKernels& kernels, std::vector<std::uint32_t>& scratch) {
    DrawRows(draw, SetupTriangleSteps(draw), nullptr, kernels, scratch);
}

bool DrawRectangleFast(const TriangleDraw& a, const TriangleDraw& b, const RowKernels& kernels,
                       std::vector<std::uint32_t>& scratch) {
    // Both triangles have three corners of one upright rectangle (so the same bounds) and lack opposite
    // corners: they split it along a diagonal.
    const std::int64_t left = std::min({a.px[0], a.px[1], a.px[2]});
    const std::int64_t right = std::max({a.px[0], a.px[1], a.px[2]});
    const std::int64_t top = std::min({a.py[0], a.py[1], a.py[2]});
    const std::int64_t bottom = std::max({a.py[0], a.py[1], a.py[2]});
    // The corner a triangle lacks, as two bits (right, bottom); -1 when it is no such triangle.
    const auto missing = [&](const TriangleDraw& t) {
        int present = 0;
        for (int i = 0; i < 3; ++i) {
            const bool atRight = t.px[i] == right;
            const bool atBottom = t.py[i] == bottom;
            if ((!atRight && t.px[i] != left) || (!atBottom && t.py[i] != top)) return -1;
            present |= 1 << (static_cast<int>(atRight) + 2 * static_cast<int>(atBottom));
        }
        switch (present) {
            case 0b1110:
                return 0;
            case 0b1101:
                return 1;
            case 0b1011:
                return 2;
            case 0b0111:
                return 3;
            default:
                return -1;
        }
    };
    const int lackA = missing(a);
    const int lackB = missing(b);
    if (lackA < 0 || lackB < 0 || (lackA ^ lackB) != 3) return false;
    if (a.left != b.left || a.top != b.top || a.right != b.right || a.bottom != b.bottom) return false;
    // Shaded alike: every attribute takes the same value at every pixel in both.
    if (a.flat != b.flat || (a.flat && a.flatColor != b.flatColor) || a.hasTexture != b.hasTexture ||
        (a.hasTexture && a.linear != b.linear)) {
        return false;
    }
    const TriangleSteps steps = SetupTriangleSteps(a);
    const TriangleSteps other = SetupTriangleSteps(b);
    for (int k = 0; k < 6; ++k) {
        if (steps.attr[k] != other.attr[k] || steps.attrDown[k] != other.attrDown[k] ||
            steps.attrTop[k] != other.attrTop[k]) {
            return false;
        }
    }
    // Edges on the rectangle's left and top sides keep the centres on them, the right and bottom sides do
    // not, and each centre on the diagonal belongs to one triangle: the two cover the centres
    // left <= x < right, top <= y < bottom (in 1/256 pixel), clipped as the bounds are.
    const auto firstCentre = [](std::int64_t at) { return (at + 127) >> 8; };  // pixel centres x * 256 + 128
    PixelBox box;
    box.left = static_cast<int>(std::clamp<std::int64_t>(firstCentre(left), a.left, a.right));
    box.right = static_cast<int>(std::clamp<std::int64_t>(firstCentre(right), a.left, a.right));
    box.top = static_cast<int>(std::clamp<std::int64_t>(firstCentre(top), a.top, a.bottom));
    box.bottom = static_cast<int>(std::clamp<std::int64_t>(firstCentre(bottom), a.top, a.bottom));
    DrawRows(a, steps, &box, kernels, scratch);
    return true;
}

}  // namespace plat::gfx
