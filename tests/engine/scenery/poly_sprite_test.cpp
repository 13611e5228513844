// Polygon sprites: the close-draw-reopen bracket around the vertex draws (sprite-batch draws before and
// after, the blend cache and the stage alpha operation), meshes of one and more cells covering their quad
// exactly once, the source rectangle mapped by the texture's size, vertex alpha, the whole-pixel corners
// and the table's defaults and checked numbers.
#include "pylengine/poly_sprite.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "engine_thread.h"
#include "pylengine/texture.h"
#include "scenery_scene.h"

namespace {

namespace gfx = plat::gfx;
using scenery_test::kBlack;
using scenery_test::SceneryScene;

constexpr std::uint32_t kGrey = 0x404040U;

// Slot 1: 16 x 16, red on the left half and blue on the right; slot 2: 8 x 8 of opaque grey.
class PolyScene : public SceneryScene {
public:
    PolyScene() {
        MakeTexture(1, 16, 16, [](int x, int) { return x < 8 ? 0xFFFF0000U : 0xFF0000FFU; });
        SolidTexture(2, 8, 8, 0xFF000000U | kGrey);
    }
    // Corners 1 to 4 of quad 1 on the rectangle (left, top)-(right, bottom).
    void PlaceRectangle(pyl::PolySprite& poly, float left, float top, float right, float bottom) {
        poly.SetXY(1, 1, left, top);
        poly.SetXY(1, 2, right, top);
        poly.SetXY(1, 3, left, bottom);
        poly.SetXY(1, 4, right, bottom);
    }
    // Every pixel of (left, top)-(right, bottom) shows `inside`, a margin of 4 around it is black.
    void ExpectRectangle(int left, int top, int right, int bottom, std::uint32_t inside) {
        for (int y = top - 4; y < bottom + 4; ++y) {
            for (int x = left - 4; x < right + 4; ++x) {
                const bool in = x >= left && x < right && y >= top && y < bottom;
                ASSERT_EQ(Pixel(x, y), in ? inside : kBlack) << x << "," << y;
            }
        }
    }
    std::uint32_t AlphaOp() {
        std::uint32_t op = 0;
        EXPECT_EQ(display.GraphicsDevice().GetTextureStageState(0, gfx::kTssAlphaOp, op), gfx::kOk);
        return op;
    }
};

ENGINE_TEST(PolySprite, MeshesCoverTheQuadOnceAtEveryQuality) {
    PolyScene scene;
    pyl::PolySprite poly;
    poly.Init(1);
    scene.PlaceRectangle(poly, 100.0F, 100.0F, 300.0F, 200.0F);
    // Additive blending shows any pixel drawn twice by neighbouring cells.
    poly.SetRenderState(1, scenery_test::kBlendOne, scenery_test::kBlendOne);
    for (const std::int32_t quality : {1, 2, 7}) {
        poly.SetTexture(1, 2, 0, 0, 8, 8, quality);
        scene.Frame([&] { poly.Render(1); });
        scene.ExpectRectangle(100, 100, 300, 200, kGrey);
    }
    // No cells: nothing drawn.
    poly.PolyQuality(1, 0);
    scene.Frame([&] { poly.Render(1); });
    EXPECT_TRUE(scene.Blank());
    // RenderQuad takes everything from its arguments, before or without the table.
    pyl::PolySprite loose;
    scene.Frame([&] {
        loose.RenderQuad(2, 0, 0, 8, 8, 10.9F, 20.0F, 50.0F, 20.0F, 10.9F, 40.5F, 50.0F, 40.5F, 255.0F, 255.0F, 255.0F,
                         255.0F, 3, 2, 2);
    });
    scene.ExpectRectangle(10, 20, 50, 40, kGrey);
}

ENGINE_TEST(PolySprite, SourceRectangleMappedByTheTextureSize) {
    PolyScene scene;
    pyl::PolySprite poly;
    poly.Init(1);
    scene.PlaceRectangle(poly, 10.0F, 10.0F, 90.0F, 50.0F);
    poly.SetTexture(1, 1, 0, 0, 16, 16, 1);
    scene.Frame([&] { poly.Render(1); });
    EXPECT_EQ(scene.Pixel(20, 30), 0xFF0000U);
    EXPECT_EQ(scene.Pixel(80, 30), 0x0000FFU);
    // The right half of the texture only, over the whole quad.
    poly.SetTexture(1, 1, 8, 0, 8, 16, 2);
    scene.Frame([&] { poly.Render(1); });
    EXPECT_EQ(scene.Pixel(40, 30), 0x0000FFU);
    EXPECT_EQ(scene.Pixel(88, 30), 0x0000FFU);
    // Corners 3 and 4 swapped cross the mesh: near the bottom the left side shows the right half of the
    // texture and the right side the left half.
    poly.SetTexture(1, 1, 0, 0, 16, 16, 4);
    poly.SetXY(1, 3, 90.0F, 50.0F);
    poly.SetXY(1, 4, 10.0F, 50.0F);
    scene.Frame([&] { poly.Render(1); });
    EXPECT_EQ(scene.Pixel(20, 48), 0x0000FFU);
    EXPECT_EQ(scene.Pixel(80, 48), 0xFF0000U);
    EXPECT_EQ(scene.Pixel(20, 12), 0xFF0000U);

    // A 100 x 100 picture in the corner of a 128 x 128 texture: red left of column 50, blue from 50 to 99,
    // green beyond the picture. The quad is 100 pixels square, so pixel p shows texel p - 10, and the
    // green margin never shows.
    scene.MakeTexture(3, 128, 128, [](int x, int y) {
        if (x >= 100 || y >= 100) return 0xFF00FF00U;
        return x < 50 ? 0xFFFF0000U : 0xFF0000FFU;
    });
    scene.PlaceRectangle(poly, 10.0F, 10.0F, 110.0F, 110.0F);
    poly.SetTexture(1, 3, 0, 0, 100, 100, 1);
    scene.Frame([&] { poly.Render(1); });
    EXPECT_EQ(scene.Pixel(55, 60), 0xFF0000U);
    EXPECT_EQ(scene.Pixel(65, 60), 0x0000FFU);
    EXPECT_EQ(scene.Pixel(109, 109), 0x0000FFU);
    EXPECT_EQ(scene.Pixel(109, 10), 0x0000FFU);
    EXPECT_EQ(scene.Pixel(10, 109), 0xFF0000U);
}

ENGINE_TEST(PolySprite, VertexDrawsCloseAndReopenTheSpriteBatch) {
    PolyScene scene;
    pyl::Texture& texture = scene.display.engine.Texture();
    pyl::PolySprite poly;
    poly.Init(2);
    scene.PlaceRectangle(poly, 0.0F, 0.0F, 16.0F, 16.0F);
    poly.SetTexture(1, 2, 0, 0, 8, 8, 2);
    pyl::BlendStateCache after{};
    std::uint32_t alphaOpAfter = 0;
    // A batch draw before the quad lies under it; one after lies on top.
    scene.Frame([&] {
        texture.RenderFastest(1, 0, 0, 16, 16, 8.0F, 0.0F);
        poly.Render(1);
        after = scene.Context().BlendCache;
        alphaOpAfter = scene.AlphaOp();
        texture.RenderFastest(1, 8, 0, 8, 16, 12.0F, 0.0F);
    });
    EXPECT_EQ(scene.Pixel(2, 8), kGrey);
    EXPECT_EQ(scene.Pixel(10, 8), kGrey);      // the quad over the red half drawn before
    EXPECT_EQ(scene.Pixel(13, 8), 0x0000FFU);  // the later draw on the quad
    EXPECT_EQ(scene.Pixel(22, 8), 0x0000FFU);  // the earlier draw beside the quad, then the later one
    EXPECT_EQ(after.SrcBlend, -1);
    EXPECT_EQ(after.DestBlend, -1);
    EXPECT_EQ(alphaOpAfter, gfx::kTopSelectArg1);

    // The vertex alpha modulates the texture's while the quads draw: half alpha over black halves grey.
    poly.Alpha(1, 127.5F);
    scene.Frame([&] { poly.Render(1); });
    EXPECT_EQ(scenery_test::Red(scene.Pixel(4, 4)), 0x20U);

    // A disabled quad leaves the batch and the cache alone; RenderAll closes and reopens even with none.
    pyl::BlendStateCache disabled{};
    pyl::BlendStateCache all{};
    scene.Frame([&] {
        texture.RenderFastest(1, 0, 0, 16, 16, 100.0F, 100.0F);
        poly.Render(2);
        disabled = scene.Context().BlendCache;
        poly.Enabled(1, false);
        poly.RenderAll();
        all = scene.Context().BlendCache;
    });
    EXPECT_EQ(disabled.SrcBlend, 5);
    EXPECT_EQ(all.SrcBlend, -1);
    EXPECT_EQ(all.DestBlend, -1);
}

ENGINE_TEST(PolySprite, TableDefaultsCornersAndCheckedNumbers) {
    PolyScene scene;
    pyl::PolySprite poly;
    poly.Init(-3);  // one quad
    EXPECT_FALSE(poly.Enabled(1));
    EXPECT_EQ(poly.PolyQuality(1), 0);
    EXPECT_EQ(poly.Alpha(1), 255.0F);
    poly.SetXY(2, 1, 5.0F, 5.0F);  // no quad 2
    EXPECT_EQ(poly.X(2, 1), 0.0F);
    poly.X(1, 5, 3.0F);  // no corner 5
    EXPECT_EQ(poly.X(1, 5), 0.0F);
    poly.Data(1, 10, 4.5F);
    poly.Data(1, 11, 9.0F);
    EXPECT_EQ(poly.Data(1, 10), 4.5F);
    EXPECT_EQ(poly.Data(1, 11), 0.0F);
    EXPECT_EQ(poly.Data(1, 0), 0.0F);

    // Corners report their exact places and are drawn at them rounded down.
    scene.PlaceRectangle(poly, 10.7F, 10.0F, 30.0F, 20.0F);
    poly.X(1, 3, 10.7F);
    EXPECT_EQ(poly.X(1, 1), 10.7F);
    poly.SetTexture(1, 2, 0, 0, 8, 8, 1);
    scene.Frame([&] { poly.Render(1); });
    scene.ExpectRectangle(10, 10, 30, 20, kGrey);
    // 2 pixels per ms over 16 ms.
    scene.Frame([&] { poly.AddToPos(1, 2.0F, 0.0F, true); }, 16.0F);
    EXPECT_FLOAT_EQ(poly.X(1, 4), 62.0F);
    EXPECT_FLOAT_EQ(poly.X(1, 1), 42.7F);
    // The colour setters keep components to 0 to 255; Init brings the defaults back.
    poly.SetRGB(1, 300.0F, -2.0F, 0.0F);
    poly.Alpha(1, 999.0F);
    EXPECT_EQ(poly.Alpha(1), 255.0F);
    poly.Init(1);
    EXPECT_EQ(poly.X(1, 4), 0.0F);
    EXPECT_FALSE(poly.Enabled(1));
    // An empty slot draws nothing.
    poly.SetTexture(1, 40, 0, 0, 8, 8);
    scene.PlaceRectangle(poly, 10.0F, 10.0F, 30.0F, 20.0F);
    scene.Frame([&] { poly.Render(1); });
    EXPECT_TRUE(scene.Blank());
}

}  // namespace
