// Texture drawing: for each member the source rectangle, scaling, centre, translation, rotation and colour
// it hands the sprite batch (the draw-position rules with Int and halves-to-even rounding), checked on the
// shared argument record and against the same draw made on the batch directly; the blend-state cache; and
// drawing into a texture slot.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine_display.h"
#include "engine_thread.h"
#include "pylengine/texture.h"
#include "pylplatform/gfx/image_save.h"

namespace {

namespace gfx = plat::gfx;
using engine_test::HeadlessEngine;

// An engine with a 40 x 8 texture of distinct texels in slot 1 (no colour key).
class DrawScene {
public:
    DrawScene() {
        EXPECT_TRUE(display.Open());
        const auto surface = gfx::Surface::Create(40, 8, gfx::kFormatA8R8G8B8, 0, gfx::kPoolManaged);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 40; ++x)
                surface->SetPixel(x, y, 0xFF000000U | (x * 6U << 16U) | (y * 30U << 8U) | 0x40U);
        }
        EXPECT_EQ(gfx::SaveSurfaceToFile(display.dir / "tex.bmp", gfx::kImageFileBmp, *surface), gfx::kOk);
        EXPECT_TRUE(Texture().Load(1, "tex.bmp", 0));
    }

    pyl::Texture& Texture() { return display.engine.Texture(); }
    pyl::EngineContext& Context() { return display.Context(); }
    const pyl::SpriteDrawArgs& Args() { return Context().DrawArgs; }
    gfx::SpriteBatch& Batch() { return *Context().Graphics.SpriteBatch; }
    const gfx::Texture& Slot1() { return *Texture().GetHandle(1); }
    float Radians(int degrees) { return Context().Math.RadianTable[static_cast<std::size_t>(degrees)]; }

    // The back buffer after `draw` inside a frame cleared to black.
    std::vector<std::uint32_t> Frame(const std::function<void()>& draw) { return display.FramePixels(draw); }

    // The member's frame equals the frame of the expected batch draws, and shows something.
    void ExpectSameFrame(const std::function<void()>& member, const std::function<void()>& expected) {
        const std::vector<std::uint32_t> drawn = Frame(member);
        EXPECT_EQ(drawn, Frame(expected));
        EXPECT_NE(drawn, Frame([] {}));
    }

    void Draw(const gfx::Rect& source, gfx::Vec2 scaling, gfx::Vec2 centre, float rotation, gfx::Vec2 translation,
              std::uint32_t color) {
        ASSERT_EQ(Batch().Draw(&Slot1(), &source, scaling, centre, rotation, translation, color), gfx::kOk);
    }

    HeadlessEngine display;
};

void ExpectArgs(const pyl::SpriteDrawArgs& args, const gfx::Rect& source, gfx::Vec2 scaling, gfx::Vec2 centre,
                gfx::Vec2 translation) {
    EXPECT_EQ(args.SrcRect.left, source.left);
    EXPECT_EQ(args.SrcRect.top, source.top);
    EXPECT_EQ(args.SrcRect.right, source.right);
    EXPECT_EQ(args.SrcRect.bottom, source.bottom);
    EXPECT_FLOAT_EQ(args.Scaling.x, scaling.x);
    EXPECT_FLOAT_EQ(args.Scaling.y, scaling.y);
    EXPECT_FLOAT_EQ(args.RotationCenter.x, centre.x);
    EXPECT_FLOAT_EQ(args.RotationCenter.y, centre.y);
    EXPECT_FLOAT_EQ(args.Translation.x, translation.x);
    EXPECT_FLOAT_EQ(args.Translation.y, translation.y);
}

ENGINE_TEST(TextureDraw, RenderFastestAndRenderFaster) {
    DrawScene scene;
    // Top-left corner at the values rounded down, opaque white, unturned.
    scene.ExpectSameFrame([&] { scene.Texture().RenderFastest(1, 1, 2, 30, 5, 10.99F, 20.5F); },
                          [&] {
                              scene.Draw({1, 2, 31, 7}, {1, 1}, {0, 0}, 0.0F, {10, 20}, 0xFFFFFFFFU);
                          });
    ExpectArgs(scene.Args(), {1, 2, 31, 7}, {1, 1}, {0, 0}, {10, 20});
    // Turned about its exact centre by the whole degrees, placed by its top-left corner; alpha rounded down.
    scene.ExpectSameFrame([&] { scene.Texture().RenderFaster(1, 0, 0, 7, 5, 100.5F, 50.2F, 127.6F, 45.9F); },
                          [&] {
                              scene.Draw({0, 0, 7, 5}, {1, 1}, {3.5F, 2.5F}, scene.Radians(45), {100, 50}, 0x7FFFFFFFU);
                          });
    ExpectArgs(scene.Args(), {0, 0, 7, 5}, {1, 1}, {3.5F, 2.5F}, {100, 50});
}

ENGINE_TEST(TextureDraw, RenderFastPlacesByCornerOrCentre) {
    DrawScene scene;
    // Centred: Int(x - ((width x scale) rounded halves to even) \ 2); radians as passed.
    scene.ExpectSameFrame(
        [&] { scene.Texture().RenderFast(1, 0, 0, 33, 7, 100.7F, 60.0F, 200.0F, 1.5708F, 1.0F, false, true); },
        [&] {
            scene.Draw({0, 0, 33, 7}, {1, 1}, {16.5F, 3.5F}, 1.5708F, {84, 57}, 0xC8FFFFFFU);
        });
    ExpectArgs(scene.Args(), {0, 0, 33, 7}, {1, 1}, {16.5F, 3.5F}, {84, 57});

    struct Case {
        std::int32_t width;
        float scale;
        float destX;
        float expectedX;
    };
    for (const Case& c : {Case{5, 0.5F, 10.0F, 9.0F},      // 2.5 rounds to 2: half-width 1
                          Case{3, 0.5F, 10.0F, 9.0F},      // 1.5 rounds to 2: half-width 1, not 0
                          Case{3, -1.0F, 10.0F, 11.0F},    // -3 halves toward zero: -1, not -2
                          Case{3, 1.0F, -0.5F, -2.0F}}) {  // -0.5 - 1 rounds down to -2
        scene.Frame(
            [&] { scene.Texture().RenderFast(1, 0, 0, c.width, 2, c.destX, 0.0F, 255.0F, 0.0F, c.scale, false); });
        EXPECT_FLOAT_EQ(scene.Args().Translation.x, c.expectedX) << c.width << " x " << c.scale;
    }
    // By the corner, scaled twice, turned 90 degrees (a value past 720 wraps), with source blending given.
    scene.ExpectSameFrame(
        [&] { scene.Texture().RenderFast(1, 2, 1, 6, 4, 300.9F, 200.1F, 255.0F, 810.0F, 2.0F, true, false, 5, 2); },
        [&] {
            scene.Draw({2, 1, 8, 5}, {2, 2}, {6, 4}, scene.Radians(90), {300, 200}, 0xFFFFFFFFU);
        });
    ExpectArgs(scene.Args(), {2, 1, 8, 5}, {2, 2}, {6, 4}, {300, 200});
}

ENGINE_TEST(TextureDraw, RenderDrawsTheShadowFirst) {
    DrawScene scene;
    // Centred image 1.5 x 2, black shadow at alpha 100 unscaled and offset after rounding, tint rounded down.
    scene.ExpectSameFrame(
        [&] {
            scene.Texture().Render(1, 0, 0, 4, 3, 30.5F, 40.5F, 255.0F, 90.0F, 1.5F, 2.0F, false, 100.0F, 2.0F, 3.0F,
                                   1.0F, 1.0F, 10.0F, 200.9F, 100.0F, 50.0F);
        },
        [&] {
            // Shadow: Int(30.5 - 4 \ 2 + 2) = 30, Int(40.5 - 3 \ 2 + 3) = 42 (3 \ 2 is 1).
            scene.Draw({0, 0, 4, 3}, {1, 1}, {3, 3}, scene.Radians(10), {30, 42}, 0x64000000U);
            // Image: Int(30.5 - 6 \ 2) = 27, Int(40.5 - 6 \ 2) = 37.
            scene.Draw({0, 0, 4, 3}, {1.5F, 2}, {3, 3}, scene.Radians(90), {27, 37}, 0xFFC86432U);
        });
    ExpectArgs(scene.Args(), {0, 0, 4, 3}, {1.5F, 2}, {3, 3}, {27, 37});
    // By the corner: the shadow offsets are added to the rounded-down point, unrounded.
    scene.ExpectSameFrame(
        [&] {
            scene.Texture().Render(1, 0, 0, 4, 3, 30.5F, 40.5F, 255.0F, 0.0F, 1.0F, 1.0F, true, 255.0F, 2.5F, 2.5F);
        },
        [&] {
            scene.Draw({0, 0, 4, 3}, {1, 1}, {2, 1.5F}, 0.0F, {32.5F, 42.5F}, 0xFF000000U);
            scene.Draw({0, 0, 4, 3}, {1, 1}, {2, 1.5F}, 0.0F, {30, 40}, 0xFFFFFFFFU);
        });
    // No shadow at alpha 0.
    scene.ExpectSameFrame(
        [&] { scene.Texture().Render(1, 0, 0, 4, 3, 30.0F, 40.0F, 255.0F, 0.0F, 1.0F, 1.0F, true, 0.0F); },
        [&] {
            scene.Draw({0, 0, 4, 3}, {1, 1}, {2, 1.5F}, 0.0F, {30, 40}, 0xFFFFFFFFU);
        });
}

ENGINE_TEST(TextureDraw, SkewedAndTransformedDraws) {
    DrawScene scene;
    gfx::Matrix4 expected;
    expected.m[0][0] = 2.0F;
    expected.m[0][1] = 0.25F;
    expected.m[1][0] = 0.5F;
    expected.m[1][1] = 1.5F;
    expected.m[3][0] = 45.0F;  // Int(50.7 - 4 x 2 / 2 - 4 x 0.5 / 2)
    expected.m[3][1] = 57.0F;  // Int(60.2 - 3 x 1.5 / 2 - 3 x 0.25 / 2)
    expected.m[3][3] = 1.0F;
    scene.ExpectSameFrame(
        [&] {
            scene.Texture().RenderSkew(1, 0, 0, 4, 3, 50.7F, 60.2F, 2.0F, 1.5F, 0.5F, 0.25F, 128.9F, false, 10, 20, 30);
        },
        [&] {
            const gfx::Rect source{0, 0, 4, 3};
            ASSERT_EQ(scene.Batch().DrawTransform(&scene.Slot1(), &source, expected, 0x800A141EU), gfx::kOk);
        });
    EXPECT_EQ(scene.Context().Skew.M, expected.m);
    EXPECT_EQ(scene.Args().SrcRect.right, 4);

    gfx::Matrix4 turn = gfx::Matrix4::Identity();
    turn.m[0][1] = 1.0F;
    turn.m[1][0] = -1.0F;
    turn.m[0][0] = 0.0F;
    turn.m[1][1] = 0.0F;
    turn.m[3][0] = 200.0F;
    turn.m[3][1] = 100.0F;
    scene.ExpectSameFrame([&] { scene.Texture().RenderTransform(1, 3, 1, 5, 6, turn, 255.0F, 0.0F, 255.0F, 255.0F); },
                          [&] {
                              const gfx::Rect source{3, 1, 8, 7};
                              ASSERT_EQ(scene.Batch().DrawTransform(&scene.Slot1(), &source, turn, 0xFF00FFFFU),
                                        gfx::kOk);
                          });
    EXPECT_EQ(scene.Args().SrcRect.left, 3);
    EXPECT_EQ(scene.Args().SrcRect.bottom, 7);
}

// A draw sends a blend value only when it differs from the one last sent since the cache was reset.
ENGINE_TEST(TextureDraw, BlendCacheSendsOnlyChanges) {
    DrawScene scene;
    gfx::Device& device = scene.display.GraphicsDevice();
    const auto blend = [&device] {
        std::uint32_t src = 0;
        std::uint32_t dest = 0;
        EXPECT_EQ(device.GetRenderState(gfx::kRsSrcBlend, src), gfx::kOk);
        EXPECT_EQ(device.GetRenderState(gfx::kRsDestBlend, dest), gfx::kOk);
        return std::pair{src, dest};
    };
    // Values set behind the cache's back show which states a draw sends.
    const auto mark = [&device] {
        ASSERT_EQ(device.SetRenderState(gfx::kRsSrcBlend, gfx::kBlendZero), gfx::kOk);
        ASSERT_EQ(device.SetRenderState(gfx::kRsDestBlend, gfx::kBlendZero), gfx::kOk);
    };
    scene.display.engine.Scene().Begin();
    mark();
    scene.Texture().RenderFast(1, 0, 0, 4, 4, 0, 0);
    EXPECT_EQ(blend(), std::pair(5U, 6U));
    mark();
    scene.Texture().RenderFast(1, 0, 0, 4, 4, 0, 0);
    scene.Texture().RenderFastest(1, 0, 0, 4, 4, 0, 0);
    EXPECT_EQ(blend(), std::pair(1U, 1U));
    scene.Texture().RenderFast(1, 0, 0, 4, 4, 0, 0, 255.0F, 0.0F, 1.0F, true, false, 2, 6);
    EXPECT_EQ(blend(), std::pair(2U, 1U));
    EXPECT_EQ(scene.Context().BlendCache.SrcBlend, 2);
    scene.display.engine.Scene().Render();
    // The next frame starts with an empty cache: its first draw sends both.
    scene.display.engine.Scene().Begin();
    mark();
    scene.Texture().Render(1, 0, 0, 4, 4, 0, 0);
    EXPECT_EQ(blend(), std::pair(5U, 6U));
    scene.display.engine.Scene().Render();
}

ENGINE_TEST(TextureDraw, RenderToTextureKeepsTheRestOfTheSlot) {
    DrawScene scene;
    pyl::Texture& texture = scene.Texture();
    ASSERT_TRUE(texture.Create(2, 16));
    gfx::Surface& target = texture.GetHandle(2)->Level0();
    target.Fill(0xFF112233U);
    gfx::Device& device = scene.display.GraphicsDevice();

    scene.display.engine.Scene().Begin();
    ASSERT_EQ(device.SetRenderState(gfx::kRsAlphaBlendEnable, 0), gfx::kOk);
    texture.RenderToTexture(1, 2.4F, 1.5F, 3.0F, 2.0F, 2, 5.0F, 6.0F);
    // The source rectangle (2, 2)-(5, 4) lands at (5, 6); the rest of the slot keeps its pixels.
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const bool inside = x >= 5 && x < 8 && y >= 6 && y < 8;
            const std::uint32_t expected = inside ? scene.Slot1().Level0().Pixel(x - 3, y - 4) : 0xFF112233U;
            ASSERT_EQ(target.Pixel(x, y), expected) << x << "," << y;
        }
    }
    // The screen's scene and batch are open again, drawing to the back buffer; the cache holds the draw's pair.
    std::shared_ptr<gfx::Surface> current;
    ASSERT_EQ(device.GetRenderTarget(current), gfx::kOk);
    EXPECT_EQ(current.get(), &scene.display.BackBuffer());
    EXPECT_TRUE(scene.Batch().IsOpen());
    EXPECT_EQ(scene.Context().BlendCache.SrcBlend, 5);
    EXPECT_EQ(scene.Context().BlendCache.DestBlend, 6);
    texture.RenderFastest(1, 0, 0, 4, 4, 0, 0);
    scene.display.engine.Scene().Render();
}

}  // namespace
