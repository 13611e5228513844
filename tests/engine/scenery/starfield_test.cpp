// Starfields: the layered speeds and scales of Init, one render step's move and wrap, the turning wrap,
// the random tints, the direction of the angled streaks and the stars drawn in pixels.
#include "pylengine/starfield.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "engine_thread.h"
#include "scenery_scene.h"

namespace {

using scenery_test::kBlack;
using scenery_test::kWhite;
using scenery_test::SceneryScene;

ENGINE_TEST(Starfield, InitLayersSpeedsAndScalesFromFirstToLastStar) {
    SceneryScene scene;
    pyl::Starfield field;
    struct Case {
        std::int32_t totalPer20;
        std::int32_t total;
        float lastSpeed;
        float lastScale;
    };
    // The last star's layer value is 20 - 1 / totalPer20.
    for (const Case c : {Case{1, 20, 0.039F, 1.94875F}, Case{5, 100, 0.0398F, 2.00975F}, Case{0, 20, 0.039F, 1.94875F},
                         Case{-3, 20, 0.039F, 1.94875F}}) {
        field.Init(1, 0, 0, 4, 4, 1, c.totalPer20, 0.5F, 10.0F, 639.5F, 470.0F);
        ASSERT_EQ(field.Total(), c.total) << c.totalPer20;
        EXPECT_FLOAT_EQ(field.Speed(1), 0.02F);
        EXPECT_FLOAT_EQ(field.Scaled(1), 0.5F);
        EXPECT_FLOAT_EQ(field.Speed(c.total), c.lastSpeed) << c.totalPer20;
        EXPECT_FLOAT_EQ(field.Scaled(c.total), c.lastScale) << c.totalPer20;
        EXPECT_EQ(field.Alpha(c.total), 255.0F);
    }
    const pyl::StarfieldState& state = scene.Scenery().Starfield;
    EXPECT_EQ(state.XMin, 0);  // 0.5 and 639.5 go to the even neighbours
    EXPECT_EQ(state.XMax, 640);
    for (const pyl::StarRecord& star : state.Stars) {
        EXPECT_TRUE(star.X >= 0.0F && star.X <= 640.0F && star.Y >= 10.0F && star.Y <= 470.0F);
        EXPECT_EQ(static_cast<std::uint32_t>(star.Color), 0xFFFFFFFFU);
    }
    // Star numbers outside 1 to Total read 0 and are not written.
    field.X(0, 5.0F);
    field.Speed(21, 5.0F);
    EXPECT_EQ(field.X(0), 0.0F);
    EXPECT_EQ(field.Speed(21), 0.0F);
}

ENGINE_TEST(Starfield, RenderStepMovesWrapsAndTurns) {
    SceneryScene scene;
    scene.SolidTexture(1, 8, 8, 0xFFFFFFFFU);
    pyl::Starfield field;
    field.Init(1, 0, 0, 4, 4, 1, 1, 0.0F, 0.0F, 200.0F, 100.0F);
    field.X(1, 50.0F);
    field.Y(1, 50.0F);
    field.Speed(1, 0.03F);
    field.X(2, 200.0F);  // on the bound: stays
    field.Speed(2, 0.0F);
    field.X(3, 200.1F);  // past it: wraps to the left edge with a new row
    field.Y(4, -0.25F);  // above the top: wraps to the bottom with a new column
    field.X(5, 50.0F);
    field.Y(5, 100.25F);  // below the bottom: wraps to the top with a new column
    field.X(6, 50.0F);
    field.Y(6, 100.0F);  // on the bottom bound: stays
    field.Scaled(3, 1.5F);
    scene.Frame([&] { field.Render(1.0F, 0.0F); }, 16.0F);
    EXPECT_FLOAT_EQ(field.X(1), 50.48F);
    EXPECT_FLOAT_EQ(field.Y(1), 50.0F);
    EXPECT_EQ(field.X(2), 200.0F);
    EXPECT_EQ(field.X(3), 0.0F);
    EXPECT_TRUE(field.Y(3) >= 0.0F && field.Y(3) <= 100.0F);
    EXPECT_EQ(field.Scaled(3), 1.5F);
    EXPECT_EQ(field.Alpha(3), 255.0F);
    EXPECT_EQ(field.Y(4), 100.0F);
    EXPECT_EQ(field.Y(5), 0.0F);
    EXPECT_EQ(field.Y(6), 100.0F);
    for (const std::int32_t wrapped : {4, 5}) {
        const float x = field.X(wrapped);
        EXPECT_TRUE(x >= 0.0F && x <= 200.0F && x == static_cast<float>(static_cast<std::int32_t>(x))) << x;
    }
    scene.Frame([&] { field.Render(1.0F, 0.0F, false); }, 16.0F);
    EXPECT_FLOAT_EQ(field.X(1), 50.51F);

    // Turning always uses Delta: 0.1 degrees per ms over 20 ms from 358.5 passes 359 and restarts at 0.
    pyl::StarRecord& star = scene.Scenery().Starfield.Stars[0];
    field.Configure(1, 255.0F, 0.1F);
    star.Rotation = 358.5F;
    scene.Frame([&] { field.Render(0.0F, 0.0F, false); }, 20.0F);
    EXPECT_EQ(star.Rotation, 0.0F);
    field.Configure(1, 255.0F, -0.1F);
    star.Rotation = 1.5F;
    scene.Frame([&] { field.Render(0.0F, 0.0F, false); }, 20.0F);
    EXPECT_EQ(star.Rotation, 359.0F);
}

ENGINE_TEST(Starfield, RandomTintsAreFreshOnEveryAlphaAndKeptToTheirRange) {
    SceneryScene scene;
    pyl::Starfield field;
    field.Init(1, 0, 0, 4, 4, 1, 1, 0.0F, 0.0F, 100.0F, 100.0F, true);
    pyl::StarRecord& star = scene.Scenery().Starfield.Stars[0];
    bool changed = false;
    for (int i = 0; i < 20; ++i) {
        const std::int32_t before = star.Color;
        field.Alpha(1, 255.0F);
        changed = changed || star.Color != before;
        const auto color = static_cast<std::uint32_t>(star.Color);
        EXPECT_EQ(color >> 24U, 255U);
        for (const std::uint32_t channel : {(color >> 16U) & 0xFFU, (color >> 8U) & 0xFFU, color & 0xFFU}) {
            EXPECT_TRUE(channel >= 90U && channel <= 255U) << channel;
        }
    }
    EXPECT_TRUE(changed);
    // The alpha is rounded and kept to 0 to 255.
    for (const auto& [value, stored] : {std::pair{127.5F, 128.0F}, std::pair{300.0F, 255.0F}, std::pair{-4.0F, 0.0F}}) {
        field.Alpha(1, value);
        EXPECT_EQ(field.Alpha(1), stored) << value;
        EXPECT_EQ(static_cast<std::uint32_t>(star.Color) >> 24U, static_cast<std::uint32_t>(stored));
    }
}

ENGINE_TEST(Starfield, StarsDrawnCentredAndStretchedAlongTheirMotion) {
    SceneryScene scene;
    scene.SolidTexture(1, 8, 8, 0xFFFFFFFFU);
    pyl::Starfield field;
    scene.Frame([&] { field.Render(1.0F, 0.0F); });
    EXPECT_TRUE(scene.Blank());  // before Init

    field.Init(1, 0, 0, 4, 4, 1, 1, 0.0F, 0.0F, 1000.0F, 700.0F);
    for (std::int32_t i = 2; i <= 20; ++i) field.Alpha(i, 0.0F);  // only star 1 shows
    field.X(1, 100.7F);
    field.Y(1, 100.2F);
    field.Scaled(1, 1.0F);
    // Centred on its whole-pixel position: 4 x 4 from (98, 98).
    scene.Frame([&] { field.Render(0.0F, 0.0F); });
    for (int y = 96; y < 104; ++y) {
        for (int x = 96; x < 104; ++x) {
            const bool inside = x >= 98 && x < 102 && y >= 98 && y < 102;
            EXPECT_EQ(scene.Pixel(x, y), inside ? kWhite : kBlack) << x << "," << y;
        }
    }
    // Stretched 3 times along its vertical axis, not turned: 4 x 12 from (98, 94).
    scene.Frame([&] { field.RenderStretchDirection(0.0F, 0.0F, 0.0F, 3.0F); });
    for (int y = 90; y < 110; ++y) {
        const bool inside = y >= 94 && y < 106;
        EXPECT_EQ(scene.Pixel(99, y), inside ? kWhite : kBlack) << y;
    }
    // Compass 90 moves right and turns the streak to lie along the motion.
    field.Speed(1, 0.0F);
    scene.Frame([&] { field.RenderStretchAngle(90.0F, 1.0F, 3.0F); });
    const pyl::DirectionVector& direction = scene.Context().Direction;
    EXPECT_NEAR(direction.Rx, 1.0F, 1e-6F);
    EXPECT_NEAR(direction.Ry, 0.0F, 1e-6F);
    EXPECT_EQ(scene.Pixel(104, 100), kWhite);
    EXPECT_EQ(scene.Pixel(100, 105), kBlack);
    EXPECT_EQ(scene.Pixel(100, 94), kBlack);
}

}  // namespace
