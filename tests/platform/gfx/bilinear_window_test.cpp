// Magnified bilinear draws through the one-pass span kernels of every width, straight at the kernels: rows
// of small steps (up to the largest at which seven steps stay within two texels, and just past it) that
// start outside the texture, cross it and run out past each edge, on textures from the size of a 4 x 4
// window up, some with a pitch wider than their rows. The texels sit against a page that may not be read,
// once ending at it and once starting right after it, so a texel read past either end of the texture
// faults. Samples drawn as they are must equal pixel::SampleBilinear's; blended, the 128-bit kernels'.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "gfx/raster.h"
#include "pylplatform/system/random.h"

namespace {

using plat::gfx::RowBlend;
using plat::gfx::RowKernels;
using plat::gfx::RowMode;
using plat::gfx::SampleSpan;
using plat::gfx::pixel::TexelSource;

constexpr std::int64_t kOne = 65536;
constexpr std::int64_t kBound = 2 * kOne / 7;  // the largest step at which seven steps stay within two texels

// Texels of a width x height texture `pitch` texels apart, with a page no access is allowed to right after
// the last texel (`guardAfter`) or right before the first.
class GuardedTexels {
public:
    GuardedTexels(int width, int height, int pitch, bool guardAfter) {
        const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        const std::size_t bytes = (static_cast<std::size_t>(height - 1) * pitch + width) * sizeof(std::uint32_t);
        size_ = ((bytes + page - 1) / page + 1) * page;
        void* mapped = mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        EXPECT_NE(mapped, MAP_FAILED);
        base_ = static_cast<std::uint8_t*>(mapped);
        std::uint8_t* const guard = guardAfter ? base_ + size_ - page : base_;
        EXPECT_EQ(mprotect(guard, page, PROT_NONE), 0);
        texels_ = reinterpret_cast<std::uint32_t*>(guardAfter ? guard - bytes : guard + page);
    }
    ~GuardedTexels() { munmap(base_, size_); }
    GuardedTexels(const GuardedTexels&) = delete;
    GuardedTexels& operator=(const GuardedTexels&) = delete;

    std::uint32_t* Texels() const { return texels_; }

private:
    std::uint8_t* base_ = nullptr;
    std::size_t size_ = 0;
    std::uint32_t* texels_ = nullptr;
};

struct WindowCase {
    int width;
    int height;
    int pitch;
    std::int64_t dsx;
    std::int64_t dsy;
};

class BilinearWindowTest : public ::testing::TestWithParam<int> {
protected:
    // The kernels of this parameter's width, or null when the processor cannot run them.
    static const RowKernels* KernelsUnderTest() {
        switch (GetParam()) {
            case 512:
                return plat::gfx::HasKernels512() ? &plat::gfx::Kernels512() : nullptr;
            case 256:
                return plat::gfx::HasKernels256() ? &plat::gfx::Kernels256() : nullptr;
            default:
                return &plat::gfx::BaselineKernels();
        }
    }
};

TEST_P(BilinearWindowTest, MagnifiedRowsAcrossEveryEdgeMatchTheScalarSampler) {
    const RowKernels* kernels = KernelsUnderTest();
    if (kernels == nullptr) GTEST_SKIP() << "the processor lacks the " << GetParam() << "-bit kernels";
    const WindowCase cases[] = {
        {4, 4, 4, kBound, kBound},  // the texture is one window; the steps at the bound, every direction
        {4, 4, 4, -kBound, kBound},
        {4, 4, 4, kBound, -kBound},
        {4, 4, 4, -kBound, -kBound},
        {5, 9, 7, 3 * kOne / 16, -2 * kOne / 16},  // a sprite turned and magnified, rows pitch apart
        {20, 20, 20, 0, kOne / 4},
        {9, 5, 9, kBound, 0},
        {20, 6, 23, kBound + 1, -kBound},  // a step just past the bound, and one well past it
        {6, 20, 6, -kBound, kOne / 3},
        {3, 12, 3, kBound, kOne / 10},  // too narrow or too short for a window
        {12, 3, 12, kOne / 10, -kBound},
        {2, 2, 2, kBound, kBound},
    };
    plat::Random random(17);
    for (const WindowCase& c : cases) {
        for (const bool guardAfter : {true, false}) {
            SCOPED_TRACE(::testing::Message()
                         << c.width << "x" << c.height << " pitch " << c.pitch << " steps " << c.dsx << "," << c.dsy
                         << (guardAfter ? " ending" : " starting") << " at a page no access is allowed to");
            GuardedTexels memory(c.width, c.height, c.pitch, guardAfter);
            for (int y = 0; y < c.height; ++y) {
                for (int x = 0; x < c.width; ++x) {
                    std::uint32_t texel = random.Next();
                    const int alphaKind = random.Range(0, 3);  // plenty of clear and of opaque texels
                    if (alphaKind == 0) texel &= 0x00FFFFFFU;
                    if (alphaKind == 1) texel |= 0xFF000000U;
                    memory.Texels()[static_cast<std::size_t>(y) * c.pitch + x] = texel;
                }
            }
            const TexelSource tex{memory.Texels(), c.pitch, c.width, c.height, guardAfter ? 0U : 0xFF000000U};
            // Rows from up to three texels before the texture to two past it on both axes, of 1 to 40 pixels
            // (one step, several, with and without a tail). Some start (once rounded) on the last 16.16 unit
            // before a texel or on a texel's first, where eight steps a hair past the bound reach a fourth
            // texel.
            const auto fraction = [&] {
                const std::int64_t edges[] = {kOne - 1 - 128, kOne - 128};
                return random.Range(0, 2) == 0 ? edges[random.Range(0, 1)] : random.Range(0, kOne - 1);
            };
            constexpr int kRowPitch = 48;
            std::vector<SampleSpan> spans;
            std::vector<std::uint32_t> before(static_cast<std::size_t>(200 * kRowPitch));
            for (auto& pixel : before) pixel = random.Next();
            for (int k = 0; k < 200; ++k) {
                const std::int64_t sx = (random.Range(-3, c.width + 2) * kOne) + fraction();
                const std::int64_t sy = (random.Range(-3, c.height + 2) * kOne) + fraction();
                spans.push_back(SampleSpan{nullptr, random.Range(1, 40), sx, sy});
            }
            const auto draw = [&](const RowKernels& with, const RowMode& mode) {
                std::vector<std::uint32_t> target = before;
                std::vector<SampleSpan> rows = spans;
                for (std::size_t k = 0; k < rows.size(); ++k) rows[k].dst = target.data() + k * kRowPitch;
                RowMode bounded = mode;
                bounded.dstEnd = target.data() + target.size();
                with.bilinearBlendSpans(rows.data(), static_cast<int>(rows.size()), tex, c.dsx, c.dsy, bounded);
                return target;
            };

            // Drawn as they are: each pixel the scalar sampler's sample.
            const std::vector<std::uint32_t> copied = draw(*kernels, RowMode{RowBlend::kCopy});
            for (std::size_t k = 0; k < spans.size(); ++k) {
                const SampleSpan& span = spans[k];
                for (int i = 0; i < span.count; ++i) {
                    ASSERT_EQ(copied[k * kRowPitch + i],
                              plat::gfx::pixel::SampleBilinear(tex, span.sx + i * c.dsx, span.sy + i * c.dsy))
                        << "row " << k << " pixel " << i;
                }
            }
            // Blended and tinted, with and without alpha bits set on the target: as the 128-bit kernels.
            RowMode tinted{RowBlend::kAlpha, true, 0xC0FF8040U};
            RowMode added{RowBlend::kAdditive};
            added.dstAlphaOr = 0xFF000000U;
            for (const RowMode& mode : {RowMode{RowBlend::kAlpha}, tinted, added}) {
                ASSERT_EQ(draw(*kernels, mode), draw(plat::gfx::BaselineKernels(), mode))
                    << "blend " << static_cast<int>(mode.blend);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryWidth, BilinearWindowTest, ::testing::Values(512, 256, 128),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param); });

}  // namespace
