// Bitmap fonts on a headless display: the glyph draws Render and RenderFast hand the sprite batch (the
// running x in single precision, each glyph at Int(x)), the blend pair, skipped characters and missing
// fonts, copying glyphs into a texture with rounded positions, and drawing into a texture slot.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "core/engine_error.h"
#include "engine_thread.h"
#include "font_fixture.h"
#include "pylengine/font.h"
#include "pylengine/texture.h"
#include "render/font_table.h"

namespace {

namespace gfx = plat::gfx;

using engine_test::AtlasTexel;
using engine_test::FontScene;

ENGINE_TEST(FontDraw, RenderPlacesEachGlyphAtIntOfTheRunningX) {
    FontScene scene;
    const auto drawn = scene.Frame(
        [&] { scene.font.Render(1, "AB A", 10.75F, 20.6F, 2.0F, 200.0F, 1.5F, 1.0F, 2.0F, 255.0F, 128.0F, 64.9F); });
    // x: 10.75, + (5 + 2) x 1.5 = 21.25, + (7 + 2) x 1.5 = 34.75, + (3 + 2) x 1.5 = 42.25.
    const std::uint32_t color = 0xC8FF8040U;
    const auto expected = scene.Frame([&] {
        scene.Glyph('A', 10, 20, {1.5F, 3.0F}, color);
        scene.Glyph('B', 21, 20, {1.5F, 3.0F}, color);
        scene.Glyph(' ', 34, 20, {1.5F, 3.0F}, color);
        scene.Glyph('A', 42, 20, {1.5F, 3.0F}, color);
    });
    EXPECT_EQ(drawn, expected);
    EXPECT_NE(drawn, scene.Frame([] {}));
    const pyl::SpriteDrawArgs& args = scene.Context().DrawArgs;  // the last glyph's draw
    EXPECT_EQ(args.SrcRect.left, 0);
    EXPECT_EQ(args.SrcRect.right, 5);
    EXPECT_FLOAT_EQ(args.Translation.x, 42.0F);
    EXPECT_FLOAT_EQ(args.Translation.y, 20.0F);

    // Characters below 32 are skipped, not drawn and not advanced over.
    EXPECT_EQ(scene.Frame([&] {
        scene.font.Render(1,
                          "A\tB\n \x01"
                          "A",
                          10.75F, 20.6F, 2.0F, 200.0F, 1.5F, 1.0F, 2.0F, 255.0F, 128.0F, 64.9F);
    }),
              expected);
}

ENGINE_TEST(FontDraw, RenderFastDrawsUnscaledInOpaqueWhite) {
    FontScene scene;
    const auto drawn = scene.Frame([&] { scene.font.RenderFast(1, "AB", 3.9F, -0.5F, 1.0F); });
    const auto expected = scene.Frame([&] {
        scene.Glyph('A', 3, -1, {1, 1}, 0xFFFFFFFFU);
        scene.Glyph('B', 9, -1, {1, 1}, 0xFFFFFFFFU);  // Int(3.9 + 5 + 1)
    });
    EXPECT_EQ(drawn, expected);
}

ENGINE_TEST(FontDraw, BlendPairIsSetEvenForAnEmptyTextButNotForAMissingFont) {
    FontScene scene;
    const auto blank = scene.Frame([] {});
    std::uint32_t src = 0;
    std::uint32_t dest = 0;
    EXPECT_EQ(scene.Frame([&] {
        scene.font.Render(0, "AB", 0, 0, 2, 255, 1, 1, 1, 255, 255, 255, 2, 1);
        scene.font.Render(17, "AB", 0, 0, 2, 255, 1, 1, 1, 255, 255, 255, 2, 1);
        scene.font.RenderFast(2, "AB", 0, 0, 2, 2, 1);  // font 2 was never loaded: no texture slot
        EXPECT_EQ(scene.Context().BlendCache.SrcBlend, -1);
        EXPECT_EQ(scene.Context().BlendCache.DestBlend, -1);
        scene.font.Render(1, "", 0, 0, 2, 255, 1, 1, 1, 255, 255, 255, 2, 1);
        EXPECT_EQ(scene.display.GraphicsDevice().GetRenderState(gfx::kRsSrcBlend, src), gfx::kOk);
        EXPECT_EQ(scene.display.GraphicsDevice().GetRenderState(gfx::kRsDestBlend, dest), gfx::kOk);
    }),
              blank);
    EXPECT_EQ(src, 2U);
    EXPECT_EQ(dest, 1U);
    EXPECT_EQ(scene.Context().BlendCache.SrcBlend, 2);
}

ENGINE_TEST(FontDraw, CopyToTextureCopiesGlyphPixelsAtRoundedPoints) {
    FontScene scene;
    ASSERT_TRUE(scene.display.engine.Texture().Create(2, 32));  // the format of slot 1
    const gfx::Surface& dest = scene.display.engine.Texture().GetHandle(2)->Level0();
    const std::uint32_t before = dest.Pixel(0, 0);
    // x: 2.5 -> 2, 2.5 + 5 + 1 = 8.5 -> 8, 8.5 + 7 + 1 = 16.5 -> 16; y: 3.5 -> 4. The blank's texels come too.
    scene.font.CopyToTexture(2, 1, "AB ", 2.5F, 3.5F, 1.0F);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 5; ++x) EXPECT_EQ(dest.Pixel(2 + x, 4 + y), AtlasTexel(x, y));
        for (int x = 0; x < 7; ++x) EXPECT_EQ(dest.Pixel(8 + x, 4 + y), AtlasTexel(6 + x, y));
        for (int x = 0; x < 3; ++x) EXPECT_EQ(dest.Pixel(16 + x, 4 + y), AtlasTexel(14 + x, 8 + y));
    }
    EXPECT_EQ(dest.Pixel(1, 4), before);
    EXPECT_EQ(dest.Pixel(7, 4), before);
    // The surfaces of the last copy stay in the context until released.
    EXPECT_EQ(scene.Context().Fonts.CopyDest.get(), &dest);
    pyl::ReleaseFontCopySurfaces(scene.Context().Fonts);
    EXPECT_EQ(scene.Context().Fonts.CopySource, nullptr);
    EXPECT_EQ(scene.Context().Fonts.CopyDest, nullptr);

    // Nothing to copy is a failure; a glyph that would land outside the texture fails the whole copy.
    EXPECT_THROW(scene.font.CopyToTexture(2, 1, "", 0, 0), pyl::EngineError);
    EXPECT_THROW(scene.font.CopyToTexture(2, 1, "\n", 0, 0), pyl::EngineError);
    EXPECT_THROW(scene.font.CopyToTexture(2, 1, "AB", 24, 0), pyl::EngineError);
    EXPECT_EQ(dest.Pixel(24, 0), before);
    scene.font.CopyToTexture(9, 1, "AB", 0, 0);  // an empty slot: nothing happens
}

ENGINE_TEST(FontDraw, RenderToTextureDrawsIntoTheSlotAndReopensTheFrame) {
    FontScene scene;
    ASSERT_TRUE(scene.display.engine.Texture().Create(2, 64));
    gfx::Surface& slot = scene.display.engine.Texture().GetHandle(2)->Level0();
    slot.Fill(0xFF102030U);
    // The same text drawn on a surface like the slot, on the batch directly, is what the slot must hold.
    const auto expected = gfx::Surface::Create(64, 64, slot.GetFormat(), gfx::kUsageRenderTarget, gfx::kPoolDefault);
    expected->Fill(0xFF102030U);

    scene.display.engine.Scene().Begin();
    std::shared_ptr<gfx::Surface> screen;
    ASSERT_EQ(scene.display.GraphicsDevice().GetRenderTarget(screen), gfx::kOk);
    scene.font.RenderToTexture(2, 1, "AB", 4.5F, 6.0F, 2.0F, 180.0F, 2.0F, 1.0F, 1.0F, 255.0F, 0.0F, 255.0F);
    std::shared_ptr<gfx::Surface> after;
    ASSERT_EQ(scene.display.GraphicsDevice().GetRenderTarget(after), gfx::kOk);
    EXPECT_EQ(after, screen);
    EXPECT_TRUE(scene.Context().Graphics.SpriteBatch->IsOpen());
    scene.display.engine.Scene().Render();

    gfx::Device& device = scene.display.GraphicsDevice();
    ASSERT_EQ(device.SetRenderTarget(expected, nullptr), gfx::kOk);
    gfx::SpriteBatch& batch = *scene.Context().Graphics.SpriteBatch;
    ASSERT_EQ(batch.Begin(), gfx::kOk);
    scene.Glyph('A', 4, 6, {2, 2}, 0xB4FF00FFU);
    scene.Glyph('B', 18, 6, {2, 2}, 0xB4FF00FFU);  // Int(4.5 + 7 x 2)
    ASSERT_EQ(batch.End(), gfx::kOk);
    ASSERT_EQ(device.SetRenderTarget(screen, nullptr), gfx::kOk);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) ASSERT_EQ(slot.Pixel(x, y), expected->Pixel(x, y)) << x << "," << y;
    }
    EXPECT_NE(slot.Pixel(5, 7), 0xFF102030U);
}

}  // namespace
