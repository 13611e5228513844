// The bilinear row kernels of every instruction set against pixel::SampleBilinear, sample by sample, on rows
// that run from before a texture's first texel to past its last along each axis: the vector samplers clamp
// each lane's texel indices and fractions themselves, which is exact only if every lane below the first
// texel, inside, on the last texel and past it gets the scalar sampler's pair and weights. Textures of more
// than 2^14 texels a side hold positions past the vector samplers' reach of 2^30.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "gfx/raster.h"
#include "pylplatform/system/random.h"

namespace {

namespace gfx = plat::gfx;

struct KernelSet {
    const char* name;
    const gfx::RowKernels& kernels;
};

std::vector<KernelSet> AvailableKernels() {
    std::vector<KernelSet> sets{{"baseline", gfx::BaselineKernels()}};
    if (gfx::HasKernels256()) sets.push_back({"256-bit", gfx::Kernels256()});
    if (gfx::HasKernels512()) sets.push_back({"512-bit", gfx::Kernels512()});
    return sets;
}

struct TexelGrid {
    int width;
    int height;
    std::vector<std::uint32_t> texels;
    gfx::pixel::TexelSource source;
};

TexelGrid RandomTexels(int width, int height, std::uint64_t seed) {
    TexelGrid t{width, height, {}, {}};
    const int pitch = width + 3;  // rows further apart than they are wide, as in a texture's larger surface
    t.texels.resize(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(height));
    plat::Random random(seed);
    for (std::uint32_t& texel : t.texels) texel = static_cast<std::uint32_t>(random.Next());
    t.source = {t.texels.data(), pitch, width, height, 0};
    return t;
}

// One axis runs across the texture from `margin` texels before it to `margin` past it; the other stays at
// `across` (16.16, before the rounding the samplers add).
struct Sweep {
    bool alongX;
    std::int64_t across;
};

TEST(RowKernelTest, BilinearRowsClampAtEveryEdgeAsTheScalarSampler) {
    struct Case {
        int width;
        int height;
    };
    const Case cases[] = {{2, 2}, {3, 5}, {17, 2}, {2, 40}, {16385, 2}, {16386, 3}, {2, 16386}, {40000, 2}};
    constexpr std::int64_t kMargin = 3;
    // Steps of a little under and over a texel and of three, with fractions that change from sample to sample.
    const std::int64_t steps[] = {0xE3A7, 0x1'1C59, 0x3'0101};
    const int counts[] = {5, 16, 37};
    for (const Case& c : cases) {
        const TexelGrid grid = RandomTexels(c.width, c.height, static_cast<std::uint64_t>(c.width * 7 + c.height));
        const gfx::pixel::TexelSource& tex = grid.source;
        for (const Sweep sweep : {Sweep{true, -0x8000}, Sweep{true, 0x1'4321}, Sweep{false, -0x8000},
                                  Sweep{false, (std::int64_t{c.width} << 16) - 0x7F}}) {
            const std::int64_t size = sweep.alongX ? c.width : c.height;
            for (const std::int64_t step : steps) {
                for (const int count : counts) {
                    const std::int64_t dsx = sweep.alongX ? step : 0;
                    const std::int64_t dsy = sweep.alongX ? 0 : step;
                    std::vector<std::uint32_t> expected(static_cast<std::size_t>(count));
                    std::vector<std::uint32_t> actual(static_cast<std::size_t>(count));
                    for (std::int64_t along = -kMargin << 16; along < (size + kMargin) << 16; along += count * step) {
                        const std::int64_t sx = sweep.alongX ? along : sweep.across;
                        const std::int64_t sy = sweep.alongX ? sweep.across : along;
                        for (int i = 0; i < count; ++i) {
                            expected[static_cast<std::size_t>(i)] =
                                gfx::pixel::SampleBilinear(tex, sx + i * dsx, sy + i * dsy);
                        }
                        for (const KernelSet& set : AvailableKernels()) {
                            set.kernels.bilinear(actual.data(), count, tex, sx, sy, dsx, dsy);
                            ASSERT_EQ(actual, expected) << set.name << " " << c.width << "x" << c.height << " from "
                                                        << sx << "," << sy << " by " << dsx << "," << dsy;
                        }
                    }
                }
            }
        }
    }
}

// The same through the one-pass kernels, which take rows of up to eight samples in pairs or alone and
// longer rows a vector step at a time: a copy draw stores the samples themselves.
TEST(RowKernelTest, SpanListsCopyTheScalarSamplesAtEveryEdge) {
    const TexelGrid grid = RandomTexels(9, 6, 11);
    const gfx::pixel::TexelSource& tex = grid.source;
    constexpr int kWidth = 48;
    constexpr std::int64_t kDsx = 0x5A3D;
    constexpr std::int64_t kDsy = -0x2E71;
    std::vector<gfx::SampleSpan> spans;
    std::vector<std::uint32_t> expected;
    std::vector<std::uint32_t> target;
    int row = 0;
    for (std::int64_t y = -3 << 16; y < 9 << 16; y += 0x3A17) {
        for (const int count : {1, 3, 8, 8, 5, 9, 16, 2, 23, 7, 40}) {
            // Rows start before, inside and past the texture, and run past either edge.
            const std::int64_t sx = ((row * 0x2'7B1D) % (14 << 16)) - (3 << 16);
            spans.push_back({nullptr, count, sx, y});
            for (int i = 0; i < count; ++i)
                expected.push_back(gfx::pixel::SampleBilinear(tex, sx + i * kDsx, y + i * kDsy));
            ++row;
        }
    }
    for (const KernelSet& set : AvailableKernels()) {
        target.assign(static_cast<std::size_t>(row) * kWidth, 0x12345678U);
        std::size_t offset = 0;
        for (std::size_t k = 0; k < spans.size(); ++k) spans[k].dst = target.data() + k * kWidth;
        gfx::RowMode mode;
        mode.blend = gfx::RowBlend::kCopy;
        mode.dstEnd = target.data() + target.size();
        set.kernels.bilinearBlendSpans(spans.data(), static_cast<int>(spans.size()), tex, kDsx, kDsy, mode);
        for (std::size_t k = 0; k < spans.size(); ++k) {
            for (int i = 0; i < kWidth; ++i) {
                const std::uint32_t want =
                    i < spans[k].count ? expected[offset + static_cast<std::size_t>(i)] : 0x12345678U;
                ASSERT_EQ(spans[k].dst[i], want) << set.name << " row " << k << " pixel " << i;
            }
            offset += static_cast<std::size_t>(spans[k].count);
        }
    }
}

// A texture drawn onto itself: each row reads the rows the spans before it have just written, and must see
// their new pixels, as when every vector step is sampled and stored in turn. Rows of 9 to 16 pixels are one
// 512-bit step; the 256-bit kernels take a row in steps of eight.
TEST(RowKernelTest, RowsDrawnIntoTheirOwnTextureReadTheRowsWrittenBeforeThem) {
    struct Case {
        const char* name;
        bool available;
        const gfx::RowKernels& kernels;
        int stepPixels;
        int shortest;  // rows of fewer pixels share a 512-bit step with the row after them
    };
    const Case cases[] = {{"512-bit", gfx::HasKernels512(), gfx::Kernels512(), 16, 9},
                          {"256-bit", gfx::HasKernels256(), gfx::Kernels256(), 8, 1}};
    constexpr std::int64_t kDsx = 0xF3C1;
    constexpr std::int64_t kDsy = 0x0B07;
    for (const Case& c : cases) {
        if (!c.available) continue;
        TexelGrid grid = RandomTexels(20, 26, 5);
        const gfx::pixel::TexelSource& tex = grid.source;
        std::vector<gfx::SampleSpan> spans;
        for (int y = 1; y < 25; ++y) {
            const int count = c.shortest + (y * 5) % (17 - c.shortest);
            spans.push_back({grid.texels.data() + y * tex.pitch + 1, count, 0x1234 + (y % 4) * 0x3000,
                             (std::int64_t{y - 1} << 16) + 0x5A00});
        }
        std::vector<std::uint32_t> expected = grid.texels;
        gfx::pixel::TexelSource expectedSource = tex;
        expectedSource.texels = expected.data();
        for (const gfx::SampleSpan& span : spans) {
            for (int i = 0; i < span.count; i += c.stepPixels) {
                std::vector<std::uint32_t> step;
                for (int k = i; k < span.count && k < i + c.stepPixels; ++k) {
                    step.push_back(gfx::pixel::SampleBilinear(expectedSource, span.sx + k * kDsx, span.sy + k * kDsy));
                }
                std::copy(step.begin(), step.end(), expected.begin() + (span.dst - grid.texels.data()) + i);
            }
        }
        gfx::RowMode mode;
        mode.blend = gfx::RowBlend::kCopy;
        mode.dstEnd = grid.texels.data() + grid.texels.size();
        c.kernels.bilinearBlendSpans(spans.data(), static_cast<int>(spans.size()), tex, kDsx, kDsy, mode);
        EXPECT_EQ(grid.texels, expected) << c.name;
    }
}

}  // namespace
