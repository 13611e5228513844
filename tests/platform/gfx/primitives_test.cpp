// Vertex primitives: the pixels a triangle fan, a thick line's quad and a rectangle outline cover (each
// exactly once, checked with additive blending), texturing through stage 0, culling and bad calls.
#include <cmath>
#include <string>

#include "gfx_test_support.h"

namespace {

using namespace gfxtest;

class PrimitivesTest : public ::testing::Test {
protected:
    void SetUp() override {
        device = MakeDevice(16, 16);
        ASSERT_EQ(device->SetVertexShader(kFvfTlVertex), kOk);
        ASSERT_EQ(device->SetRenderState(kRsCullMode, kCullNone), kOk);
        SetBlend(*device, true, kBlendOne, kBlendOne);  // every covering adds 1 to the count
    }
    static TlVertex V(float x, float y, std::uint32_t color = 0x01010101U, float u = 0, float v = 0) {
        return TlVertex{x, y, 0.0F, 1.0F, color, u, v};
    }
    int Count(int x, int y) { return static_cast<int>(BackBuffer(*device).Pixel(x, y) & 0xFFU); }
    // The covered pixels as rows of digits (coverage count per pixel), for readable failures.
    std::string Picture(int width, int height) {
        std::string out;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) out += static_cast<char>('0' + Count(x, y));
            out += '\n';
        }
        return out;
    }

    std::shared_ptr<Device> device;
};

TEST_F(PrimitivesTest, TriangleFanCoversEachPixelOnce) {
    const TlVertex fan[] = {V(4, 4), V(1, 1), V(7, 1), V(7, 7), V(1, 7), V(1, 1)};  // a square round its centre
    ASSERT_EQ(device->DrawPrimitiveUp(kPrimTriangleFan, 4, fan), kOk);
    EXPECT_EQ(Picture(9, 9),
              "000000000\n"
              "011111100\n"
              "011111100\n"
              "011111100\n"
              "011111100\n"
              "011111100\n"
              "011111100\n"
              "000000000\n"
              "000000000\n");
}

TEST_F(PrimitivesTest, ThickLineQuadAndRectangleOutline) {
    // A line of width 4 from (2,5) to (8,5): the quad (2,3) (8,3) (2,7) (8,7) as a strip.
    const TlVertex quad[] = {V(2, 3), V(8, 3), V(2, 7), V(8, 7)};
    ASSERT_EQ(device->DrawPrimitiveUp(kPrimTriangleStrip, 2, quad), kOk);
    EXPECT_EQ(Picture(10, 8),
              "0000000000\n"
              "0000000000\n"
              "0000000000\n"
              "0011111100\n"
              "0011111100\n"
              "0011111100\n"
              "0011111100\n"
              "0000000000\n");

    BackBuffer(*device).Fill(0);
    const TlVertex outline[] = {V(1, 1), V(5, 1), V(5, 4), V(1, 4), V(1, 1)};
    ASSERT_EQ(device->DrawPrimitiveUp(kPrimLineStrip, 4, outline), kOk);
    EXPECT_EQ(Picture(7, 6),
              "0000000\n"
              "0111110\n"
              "0100010\n"
              "0100010\n"
              "0111110\n"
              "0000000\n");

    BackBuffer(*device).Fill(0);
    const TlVertex diagonal[] = {V(0, 0), V(3, 3), V(6, 0), V(3, 0)};
    ASSERT_EQ(device->DrawPrimitiveUp(kPrimLineList, 2, diagonal), kOk);
    EXPECT_EQ(Picture(7, 4),
              "1000111\n"  // the second line runs right to left from x 6 down to 4
              "0100000\n"
              "0010000\n"
              "0000000\n");
}

TEST_F(PrimitivesTest, StageZeroModulatesTextureAndDiffuse) {
    SetBlend(*device, false, kBlendOne, kBlendZero);
    // Unbound texture: opaque white, so the diffuse colour comes through; alpha is the texture's (255).
    const TlVertex quad[] = {V(0, 0, 0x40FF8000U), V(2, 0, 0x40FF8000U), V(0, 2, 0x40FF8000U), V(2, 2, 0x40FF8000U)};
    ASSERT_EQ(device->DrawPrimitiveUp(kPrimTriangleStrip, 2, quad), kOk);
    EXPECT_EQ(BackBuffer(*device).Pixel(1, 1), 0xFFFF8000U);
    ASSERT_EQ(device->SetTextureStageState(0, kTssAlphaOp, kTopModulate), kOk);
    ASSERT_EQ(device->DrawPrimitiveUp(kPrimTriangleStrip, 2, quad), kOk);
    EXPECT_EQ(BackBuffer(*device).Pixel(1, 1), 0x40FF8000U);

    // A 4 x 4 texture mapped with 0..1 onto a 4 x 4 square gives its texels back exactly, filter or not.
    std::vector<std::uint32_t> texels(16);
    for (std::size_t i = 0; i < texels.size(); ++i) texels[i] = 0xFF000000U | static_cast<std::uint32_t>(i * 0x0F0F0FU);
    const auto texture = MakeTexture(*device, 4, 4, texels);
    ASSERT_EQ(device->SetTexture(0, texture), kOk);
    for (const std::uint32_t filter : {kFilterPoint, kFilterLinear}) {
        SetFilter(*device, filter);
        const TlVertex mapped[] = {V(8, 8, ~0U, 0, 0), V(12, 8, ~0U, 1, 0), V(8, 12, ~0U, 0, 1), V(12, 12, ~0U, 1, 1)};
        ASSERT_EQ(device->DrawPrimitiveUp(kPrimTriangleStrip, 2, mapped), kOk);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                EXPECT_EQ(BackBuffer(*device).Pixel(8 + x, 8 + y), texels[static_cast<std::size_t>(y * 4 + x)]);
            }
        }
    }
}

TEST_F(PrimitivesTest, CullingFollowsScreenWinding) {
    const TlVertex clockwise[] = {V(0, 0), V(4, 0), V(0, 4)};
    const TlVertex counterClockwise[] = {V(0, 0), V(0, 4), V(4, 0)};
    ASSERT_EQ(device->SetRenderState(kRsCullMode, kCullCounterClockwise), kOk);
    ASSERT_EQ(device->DrawPrimitiveUp(kPrimTriangleList, 1, counterClockwise), kOk);
    EXPECT_EQ(Count(0, 0), 0);
    ASSERT_EQ(device->DrawPrimitiveUp(kPrimTriangleList, 1, clockwise), kOk);
    EXPECT_EQ(Count(0, 0), 1);
    ASSERT_EQ(device->SetRenderState(kRsCullMode, kCullClockwise), kOk);
    ASSERT_EQ(device->DrawPrimitiveUp(kPrimTriangleList, 1, clockwise), kOk);
    ASSERT_EQ(device->DrawPrimitiveUp(kPrimTriangleList, 1, counterClockwise), kOk);
    EXPECT_EQ(Count(0, 0), 2);
}

TEST_F(PrimitivesTest, BadCallsFailAndHugeOnesStayInside) {
    const TlVertex two[] = {V(0, 0), V(4, 4)};
    EXPECT_EQ(device->DrawPrimitiveUp(kPrimTriangleList, 1, two), kErrInvalidCall);  // too few vertices
    EXPECT_EQ(device->DrawPrimitiveUp(kPrimPointList, 1, two), kErrInvalidCall);
    EXPECT_EQ(device->DrawPrimitiveUp(kPrimLineList, -1, two), kErrInvalidCall);
    ASSERT_EQ(device->SetVertexShader(0x142), kOk);
    EXPECT_EQ(device->DrawPrimitiveUp(kPrimLineList, 1, two), kErrInvalidCall);
    ASSERT_EQ(device->SetVertexShader(kFvfTlVertex), kOk);

    const TlVertex huge[] = {V(-1e20F, -1e20F), V(1e20F, -1e20F), V(0, 1e20F), V(1e9F, 1e9F), V(NAN, 0)};
    ASSERT_EQ(device->DrawPrimitiveUp(kPrimTriangleList, 1, huge), kOk);
    ASSERT_EQ(device->DrawPrimitiveUp(kPrimLineList, 2, std::span<const TlVertex>(huge + 1, 4)), kOk);
    EXPECT_EQ(Count(15, 15), 1);  // the clamped triangle still covers the whole target
}

}  // namespace
