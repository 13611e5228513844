// Golden pixels of the sprite batch on tiny surfaces: rotation direction, blend pairs, colour modulation,
// exact texels of unscaled draws, bilinear and point sampling with clamping, matrix draws, and the batch's
// own rules (open/closed, no state changes).
#include <cmath>
#include <numbers>
#include <string>

#include "gfx_test_support.h"

namespace {

using namespace gfxtest;

class SpriteBatchTest : public ::testing::Test {
protected:
    void Open(int width, int height, Format format = kFormatA8R8G8B8) {
        device = MakeDevice(width, height, format);
        batch = std::make_unique<SpriteBatch>(device);
        ASSERT_EQ(batch->Begin(), kOk);
    }
    std::uint32_t At(int x, int y) { return BackBuffer(*device).Pixel(x, y); }

    std::shared_ptr<Device> device;
    std::unique_ptr<SpriteBatch> batch;
};

TEST_F(SpriteBatchTest, PositiveRotationTurnsCounterClockwiseOnScreen) {
    Open(20, 20);
    SetBlend(*device, false, kBlendOne, kBlendZero);
    SetFilter(*device, kFilterPoint);
    const auto strip = MakeTexture(*device, 2, 1, {0xFFFF0000U, 0xFF0000FFU});  // red, then blue to its right
    // Turn a quarter about the red texel's centre: the blue texel must end up above the red one.
    ASSERT_EQ(DrawAt(*batch, *strip, 10, 10, 0xFFFFFFFFU, {1, 1}, std::numbers::pi_v<float> / 2, {0.5F, 0.5F}), kOk);
    EXPECT_EQ(At(10, 10), 0xFFFF0000U);
    EXPECT_EQ(At(10, 9), 0xFF0000FFU);
    EXPECT_EQ(At(11, 10), 0U);
    EXPECT_EQ(At(10, 11), 0U);
}

TEST_F(SpriteBatchTest, BlendPairsGiveTheirGoldenValues) {
    struct Case {
        const char* name;
        Format target;
        std::uint32_t dst;
        std::uint32_t texel;
        std::uint32_t src;
        std::uint32_t dest;
        std::uint32_t expected;
    };
    const Case cases[] = {
        // 5/6: w = 129 for alpha 128; out = (s*129 + d*127 + 128) >> 8, alpha included.
        {"over", kFormatA8R8G8B8, 0xFFC86400U, 0x800000FFU, kBlendSrcAlpha, kBlendInvSrcAlpha, 0xBF633280U},
        // 5/2: out = min(255, d + ((s*129 + 128) >> 8)).
        {"additive", kFormatA8R8G8B8, 0xFFC86400U, 0x8064C8FFU, kBlendSrcAlpha, kBlendOne, 0xFFFAC980U},
        // 9/7 on a 16-bit target: destination alpha reads as 1, so out = d + ((s*w(d) + 128) >> 8).
        {"highlight 16-bit", kFormatR5G6B5, 0x00643200U, 0xFFC8C8C8U, kBlendDestColor, kBlendDestAlpha, 0xFFB25900U},
        // The same with a real destination alpha of 0: only the source term is left.
        {"highlight 32-bit", kFormatA8R8G8B8, 0x00643200U, 0xFFC8C8C8U, kBlendDestColor, kBlendDestAlpha, 0x004E2700U},
        // Blending off: the texel is stored; a target without alpha stores it opaque.
        {"off", kFormatX8R8G8B8, 0xFF000000U, 0x12345678U, kBlendSrcAlpha, kBlendInvSrcAlpha, 0xFF345678U},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(4, 4, c.target);
        std::shared_ptr<Surface> back;
        ASSERT_EQ(device->GetBackBuffer(0, back), kOk);
        back->Fill(c.dst);
        SetBlend(*device, std::string(c.name) != "off", c.src, c.dest);
        const auto texture = MakeTexture(*device, 1, 1, {c.texel});
        ASSERT_EQ(DrawAt(*batch, *texture, 1, 1), kOk);
        EXPECT_EQ(back->Row(1)[1], c.expected) << std::hex << back->Row(1)[1];
        EXPECT_EQ(back->Row(0)[0], c.dst);
    }
}

TEST_F(SpriteBatchTest, ColourModulatesTexelsThenBlends) {
    Open(4, 4);
    const auto texture = MakeTexture(*device, 1, 1, {0xFFC86432U});
    SetBlend(*device, false, kBlendOne, kBlendZero);
    ASSERT_EQ(DrawAt(*batch, *texture, 0, 0, 0x80FF8000U), kOk);
    EXPECT_EQ(At(0, 0), 0x80C83200U);  // r*255 stays, g*128 halves (rounded), b*0 is 0, alpha halves

    BackBuffer(*device).Fill(0xFF000000U);
    SetBlend(*device, true, kBlendSrcAlpha, kBlendInvSrcAlpha);
    ASSERT_EQ(DrawAt(*batch, *texture, 0, 0, 0x80FF8000U), kOk);
    EXPECT_EQ(At(0, 0), 0xBF651900U);  // the modulated colour at half opacity over opaque black
}

TEST_F(SpriteBatchTest, UnscaledWholePixelDrawsReproduceTexelsExactly) {
    Open(32, 32);
    SetBlend(*device, false, kBlendOne, kBlendZero);
    SetFilter(*device, kFilterLinear);
    std::vector<std::uint32_t> texels(16 * 12);
    for (std::size_t i = 0; i < texels.size(); ++i) texels[i] = static_cast<std::uint32_t>(i * 2654435761U);
    const auto texture = MakeTexture(*device, 16, 12, texels);
    const Rect source{2, 3, 14, 11};
    ASSERT_EQ(DrawAt(*batch, *texture, 7, 5, 0xFFFFFFFFU, {1, 1}, 0.0F, {0, 0}, &source), kOk);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const bool inside = x >= 7 && x < 19 && y >= 5 && y < 13;
            const std::uint32_t expected =
                inside ? texels[static_cast<std::size_t>((y - 5 + 3) * 16 + (x - 7 + 2))] : 0U;
            ASSERT_EQ(At(x, y), expected) << x << "," << y;
        }
    }
}

TEST_F(SpriteBatchTest, BilinearAndPointSamplingWithClampedEdges) {
    Open(8, 1);
    SetBlend(*device, false, kBlendOne, kBlendZero);
    const auto texture = MakeTexture(*device, 2, 1, {0xFF000000U, 0xFFFFFFFFU});
    const std::uint32_t linearRamp[8] = {0, 0, 32, 96, 159, 223, 255, 255};
    const std::uint32_t pointRamp[8] = {0, 0, 0, 0, 255, 255, 255, 255};
    for (const bool linear : {true, false}) {
        SCOPED_TRACE(linear ? "linear" : "point");
        SetFilter(*device, linear ? kFilterLinear : kFilterPoint);
        ASSERT_EQ(DrawAt(*batch, *texture, 0, 0, 0xFFFFFFFFU, {4.0F, 1.0F}), kOk);
        for (int x = 0; x < 8; ++x) EXPECT_EQ(At(x, 0) & 0xFFU, (linear ? linearRamp : pointRamp)[x]) << x;
    }
}

// A batch keeps the cosine and sine of the rotations it has drawn: after thousands of draws at a table of
// angles (each slot of its cache taken by many), each angle still draws exactly as on a batch that never drew.
TEST_F(SpriteBatchTest, RepeatedRotationsDrawAsOnAFreshBatch) {
    Open(24, 24);
    const auto fresh = MakeDevice(24, 24);
    std::vector<std::uint32_t> texels;
    for (std::uint32_t k = 0; k < 64; ++k) texels.push_back(0xFF000000U | (k * 0x030507U));
    const auto texture = MakeTexture(*device, 8, 8, texels);
    const auto freshTexture = MakeTexture(*fresh, 8, 8, texels);
    std::vector<float> angles = {-0.0F, 1e-30F, -1e30F};
    for (int k = 1; k < 1000; ++k) angles.push_back(static_cast<float>(k) * 0.0123F - 6.0F);
    for (int pass = 0; pass < 2; ++pass) {
        for (const float angle : angles) {
            SCOPED_TRACE(angle);
            BackBuffer(*device).Fill(0);
            BackBuffer(*fresh).Fill(0);
            ASSERT_EQ(DrawAt(*batch, *texture, 12, 12, 0xFFFFFFFFU, {1.5F, 1.25F}, angle, {4, 4}), kOk);
            SpriteBatch once(fresh);
            ASSERT_EQ(once.Begin(), kOk);
            ASSERT_EQ(DrawAt(once, *freshTexture, 12, 12, 0xFFFFFFFFU, {1.5F, 1.25F}, angle, {4, 4}), kOk);
            for (int y = 0; y < 24; ++y) {
                for (int x = 0; x < 24; ++x) ASSERT_EQ(At(x, y), BackBuffer(*fresh).Pixel(x, y)) << x << "," << y;
            }
        }
    }
}

TEST_F(SpriteBatchTest, DrawTransformMapsThroughRowVectorMatrix) {
    Open(16, 16);
    SetBlend(*device, false, kBlendOne, kBlendZero);
    SetFilter(*device, kFilterPoint);
    const auto texture = MakeTexture(*device, 2, 2, {0xFF0000FFU, 0xFF00FF00U, 0xFFFF0000U, 0xFFFFFFFFU});
    Matrix4 matrix = Matrix4::Identity();
    matrix.m[0][0] = 2.0F;  // x doubles
    matrix.m[1][0] = 1.0F;  // x skews by y
    matrix.m[3][0] = 3.0F;
    matrix.m[3][1] = 4.0F;
    ASSERT_EQ(batch->DrawTransform(texture.get(), nullptr, matrix, 0xFFFFFFFFU), kOk);
    // Texel (0,0) covers x 3..5 in row 4; texel (1,0) x 5..7; row 5 is shifted one pixel right.
    EXPECT_EQ(At(3, 4), 0xFF0000FFU);
    EXPECT_EQ(At(4, 4), 0xFF0000FFU);
    EXPECT_EQ(At(5, 4), 0xFF00FF00U);
    EXPECT_EQ(At(7, 4), 0U);
    EXPECT_EQ(At(3, 5), 0U);
    EXPECT_EQ(At(4, 5), 0xFFFF0000U);
    EXPECT_EQ(At(7, 5), 0xFFFFFFFFU);
}

TEST_F(SpriteBatchTest, DrawsAreClippedToTheViewport) {
    Open(8, 8);
    SetBlend(*device, false, kBlendOne, kBlendZero);
    ASSERT_EQ(device->SetViewport(Viewport{2, 2, 3, 3, 0.0F, 1.0F}), kOk);
    const auto texture = MakeTexture(*device, 8, 8, std::vector<std::uint32_t>(64, 0xFF112233U));
    ASSERT_EQ(DrawAt(*batch, *texture, -3.0F, -1.0F), kOk);
    int covered = 0;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) covered += At(x, y) != 0 ? 1 : 0;
    }
    EXPECT_EQ(covered, 9);
    EXPECT_EQ(At(2, 2), 0xFF112233U);
    EXPECT_EQ(At(4, 4), 0xFF112233U);
}

TEST_F(SpriteBatchTest, BatchRulesAndStatesAtEachDraw) {
    Open(4, 4);
    const auto texture = MakeTexture(*device, 1, 1, {0x80FFFFFFU});
    EXPECT_EQ(batch->Begin(), kErrInvalidCall);  // already open
    SetBlend(*device, true, kBlendSrcAlpha, kBlendOne);
    ASSERT_EQ(batch->End(), kOk);
    EXPECT_EQ(batch->End(), kErrInvalidCall);
    EXPECT_EQ(DrawAt(*batch, *texture, 0, 0), kErrInvalidCall);  // closed
    EXPECT_EQ(batch->Draw(nullptr, nullptr, {1, 1}, {0, 0}, 0, {0, 0}, 0xFFFFFFFFU), kErrInvalidCall);
    ASSERT_EQ(batch->Begin(), kOk);
    std::uint32_t value = 0;
    device->GetRenderState(kRsDestBlend, value);
    EXPECT_EQ(value, kBlendOne);  // Begin and End leave the states alone

    // Each draw takes the states of its moment.
    ASSERT_EQ(DrawAt(*batch, *texture, 0, 0), kOk);
    SetBlend(*device, false, kBlendOne, kBlendZero);
    ASSERT_EQ(DrawAt(*batch, *texture, 1, 0), kOk);
    EXPECT_EQ(At(0, 0), 0x41808080U);  // 5/2: added at half strength onto the cleared target
    EXPECT_EQ(At(1, 0), 0x80FFFFFFU);  // stored as is
}

TEST_F(SpriteBatchTest, DegenerateAndHugeDrawsAreHarmless) {
    Open(8, 8);
    const auto texture = MakeTexture(*device, 2, 2, {0xFFFFFFFFU, 0xFFFFFFFFU, 0xFFFFFFFFU, 0xFFFFFFFFU});
    const Rect empty{1, 1, 1, 3};
    const Rect outside{-5, -5, 40, 40};
    EXPECT_EQ(DrawAt(*batch, *texture, 0, 0, 0xFFFFFFFFU, {0.0F, 1.0F}), kOk);
    EXPECT_EQ(DrawAt(*batch, *texture, 0, 0, 0xFFFFFFFFU, {1.0F, 1.0F}, 0.0F, {0, 0}, &empty), kOk);
    EXPECT_EQ(DrawAt(*batch, *texture, 1e30F, -1e30F), kOk);
    EXPECT_EQ(DrawAt(*batch, *texture, NAN, 0), kOk);
    Matrix4 sliver = Matrix4::Identity();  // a hair-thin image whose bounds cover the target from far away
    sliver.m[0][0] = 1e20F;
    sliver.m[0][1] = 1e20F;
    sliver.m[1][1] = 1e-3F;
    sliver.m[3][0] = -1e15F;
    EXPECT_EQ(batch->DrawTransform(texture.get(), nullptr, sliver, 0xFFFFFFFFU), kOk);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) ASSERT_EQ(At(x, y), 0U);
    }
    // A source rectangle beyond the texture samples its clamped edge texels.
    EXPECT_EQ(DrawAt(*batch, *texture, 0, 0, 0xFFFFFFFFU, {1.0F, 1.0F}, 0.0F, {0, 0}, &outside), kOk);
    EXPECT_EQ(At(7, 7), 0xFFFFFFFFU);
    // An enormous scale covers the whole target with the first texel.
    BackBuffer(*device).Fill(0);
    EXPECT_EQ(DrawAt(*batch, *texture, 0, 0, 0xFF0000FFU, {1e30F, 1e30F}), kOk);
    EXPECT_EQ(At(7, 7), 0xFF0000FFU);
}

}  // namespace
