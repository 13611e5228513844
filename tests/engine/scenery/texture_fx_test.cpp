// Texture effects: a ping-pong scale cycle, the styles' ends (wrap, timed reset, timed removal, run to a
// limit, reset at a limit, an unknown style), the clamps of the starters and of the numbers, and the
// centred image with its shadow in pixels.
#include "pylengine/texture_fx.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine_thread.h"
#include "scenery_scene.h"

namespace {

using scenery_test::kBlack;
using scenery_test::kWhite;
using scenery_test::SceneryScene;

ENGINE_TEST(TextureFx, PingPongScaleCycle) {
    SceneryScene scene;
    scene.SolidTexture(1, 8, 8, 0xFFFFFFFFU);
    pyl::TextureFx fx;
    fx.Configure(1, 0.0F, 0.0F, 1, 0, 0, 8, 8);
    fx.SetScaling(1, -1.0F, 0.125F, 0.5F, 1.5F, 0.0F, 3.0F);
    const pyl::TextureFxRecord& record = *scene.Scenery().TextureEffects.Find(1);
    std::vector<float> scales;
    for (int frame = 0; frame < 10; ++frame) {
        scene.Frame([&] { fx.Render(1); }, 2.0F);
        scales.push_back(record.Scaled);
    }
    // 1.75 is over the bound: the step is taken back and the direction turns; likewise 0.25 at the bottom.
    EXPECT_EQ(scales, (std::vector<float>{1.25F, 1.5F, 1.5F, 1.25F, 1.0F, 0.75F, 0.5F, 0.5F, 0.75F, 1.0F}));
    EXPECT_TRUE(fx.IsScaling(1));
}

ENGINE_TEST(TextureFx, StylesEndResetAndRemove) {
    SceneryScene scene;
    scene.SolidTexture(1, 8, 8, 0xFFFFFFFFU);
    pyl::TextureFx fx;
    const pyl::TextureFxRecord& record = *scene.Scenery().TextureEffects.Find(1);
    const auto frames = [&](int count, float delta) {
        for (int i = 0; i < count; ++i) scene.Frame([&] { fx.Render(1); }, delta);
    };

    // Wrap on alpha: 250 + 50 passes 255 and jumps to the lower bound.
    fx.Configure(1, 0.0F, 0.0F, 1, 0, 0, 8, 8);
    fx.SetAlphaFading(1, 250.0F, 5.0F, 0.0F, 255.0F, 0.0F, 0.0F);
    frames(1, 10.0F);
    EXPECT_EQ(record.Alpha, 0.0F);

    // Timed reset: 1000.5 ms at 20 ms a frame end in frame 50 with the scale back at 1.
    fx.Configure(1, 0.0F, 0.0F, 1, 0, 0, 8, 8);
    fx.SetScaling(1, 1.0F, 0.0001F, 0.0F, 10.0F, 1000.5F, 1.0F);
    frames(49, 20.0F);
    EXPECT_TRUE(fx.IsScaling(1));
    frames(1, 20.0F);
    EXPECT_FALSE(fx.IsScaling(1));
    EXPECT_EQ(record.Scaled, 1.0F);

    // Timed removal: the texture effect is disabled and stays so when an effect starts anew.
    fx.SetScaling(1, 1.0F, 0.0F, 0.0F, 10.0F, 40.0F, 2.0F);
    frames(2, 20.0F);
    EXPECT_FALSE(fx.Enabled(1));
    EXPECT_FALSE(fx.IsScaling(1));
    fx.SetScaling(1, 1.0F, 0.0F, 0.0F, 10.0F, 40.0F, 2.0F);
    scene.Frame([&] { fx.Render(1); });
    EXPECT_TRUE(scene.Blank());
    EXPECT_TRUE(fx.IsScaling(1));  // a disabled texture effect is not advanced

    // Run to a limit: the rotation stops at exactly 90.
    fx.Configure(1, 0.0F, 0.0F, 1, 0, 0, 8, 8);
    fx.SetRotating(1, 0.0F, 0.1F, 0.0F, 90.0F, 0.0F, 6);
    frames(46, 20.0F);
    EXPECT_EQ(record.Rotate, 90.0F);
    EXPECT_FALSE(fx.IsRotating(1));

    // Reset at a limit: alpha passing its upper bound becomes 255, not the bound.
    fx.SetAlphaFading(1, 100.0F, 1.0F, 0.0F, 150.0F, 0.0F, 7.0F);
    frames(3, 20.0F);
    EXPECT_EQ(record.Alpha, 255.0F);
    EXPECT_FALSE(fx.IsAlphaFading(1));

    // An unknown style leaves the value and keeps running.
    fx.SetScaling(1, 2.0F, 1.0F, 0.0F, 10.0F, 0.0F, 12.0F);
    frames(2, 20.0F);
    EXPECT_EQ(record.Scaled, 2.0F);
    EXPECT_TRUE(fx.IsScaling(1));

    // Starter clamps: alpha bounds to 0 to 255, rotation bounds to 0 to 719; -1 keeps the value.
    fx.SetAlphaFading(1, -1.0F, 0.0F, -20.0F, 300.0F, 0.0F, 0.0F);
    EXPECT_EQ(record.AlphaEffect.Min, 0.0F);
    EXPECT_EQ(record.AlphaEffect.Max, 255.0F);
    EXPECT_EQ(record.Alpha, 255.0F);
    fx.SetRotating(1, 0.0F, 0.0F, 0.0F, 800.0F, 0.0F, 0);
    EXPECT_EQ(record.RotateEffect.Max, 719.0F);
    fx.SetScaling(1, -0.5F, 0.0F, 0.0F, 1.0F, 0.0F, 0.0F);
    EXPECT_EQ(record.Scaled, -0.5F);
}

ENGINE_TEST(TextureFx, NumbersAreForcedOrIgnored) {
    SceneryScene scene;
    pyl::TextureFx fx;
    fx.Configure(0, 5.0F, 6.0F, 1, 0, 0, 8, 8);
    fx.Configure(99, 7.0F, 8.0F, 1, 0, 0, 8, 8);
    EXPECT_EQ(fx.GetXY(1).X, 5.0F);
    EXPECT_EQ(fx.GetXY(64).Y, 8.0F);
    fx.SetRenderState(-4, 2, 2);
    EXPECT_EQ(scene.Scenery().TextureEffects.Find(1)->SourceMode, 2);
    fx.SetXY(65, 1.0F, 1.0F);
    fx.Enabled(0, true);
    EXPECT_EQ(fx.X(65), 0.0F);
    EXPECT_FALSE(fx.Enabled(0));
    scene.Frame([&] { fx.Render(65); });
    EXPECT_TRUE(scene.Blank());
}

ENGINE_TEST(TextureFx, CentredImageAndShadowInPixels) {
    SceneryScene scene;
    scene.SolidTexture(1, 64, 32, 0xFFFFFFFFU);
    scene.SolidTexture(2, 8, 8, 0xFF4080C0U);
    pyl::TextureFx fx;
    // A backdrop of colour under the image, so that the black shadow shows.
    fx.Configure(2, 300.0F, 250.0F, 2, 0, 0, 8, 8, 255.0F, 25.0F);
    // 64 x 32 at 1.5 about (400, 300): 96 x 48 from (352, 276); shadow 4 pixels right and down.
    fx.Configure(1, 400.0F, 300.0F, 1, 0, 0, 64, 32, 255.0F, 1.5F, 1.0F, 1.0F, 0.0F, false);
    fx.SetShadow(1, 255.0F, 4.0F, 4.0F);
    scene.Frame([&] {
        fx.Render(2);
        fx.Render(1);
    });
    for (const int x : {351, 352, 447, 448, 451, 452}) {
        const std::uint32_t expected = x < 352 ? 0x4080C0U : x < 448 ? kWhite : x < 452 ? kBlack : 0x4080C0U;
        EXPECT_EQ(scene.Pixel(x, 300), expected) << x;
    }
    for (const int y : {275, 276, 323, 324, 327, 328}) {
        const std::uint32_t expected = y < 276 ? 0x4080C0U : y < 324 ? kWhite : y < 328 ? kBlack : 0x4080C0U;
        EXPECT_EQ(scene.Pixel(400, y), expected) << y;
    }
    // The alpha is drawn rounded down: 99.7 as 99 over black.
    fx.Configure(1, 0.0F, 0.0F, 1, 0, 0, 64, 32, 99.7F);
    scene.Frame([&] { fx.Render(1); });
    EXPECT_EQ(scene.Pixel(10, 10), 0x636363U);
}

}  // namespace
