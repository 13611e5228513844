// Tilers: every pixel of the area drawn exactly once whatever the scroll phase, the tile pattern's phase,
// the scroll wrap at the ends of the anchor's range, fades, colour packing and clamping, and the division
// by zero of a tiler with no tile size after its fade and scroll.
#include "pylengine/tiler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/engine_error.h"
#include "engine_thread.h"
#include "scenery_scene.h"

namespace {

using scenery_test::Blue;
using scenery_test::Red;
using scenery_test::SceneryScene;

constexpr int kTile = 64;

// Texel (x, y) carries x in red and y in green; blue is 0x10 everywhere, so an additive draw of a pixel
// twice shows 0x20.
std::uint32_t TileTexel(int x, int y) {
    return 0xFF000000U | (static_cast<std::uint32_t>(x) * 3U << 16U) | (static_cast<std::uint32_t>(y) * 3U << 8U) |
           0x10U;
}

ENGINE_TEST(Tiler, EveryPixelOfTheAreaIsDrawnOnceAtAnyScrollPhase) {
    SceneryScene scene;
    scene.MakeTexture(1, kTile, kTile, TileTexel);
    pyl::Tiler tiler;
    struct Case {
        float xDir;  // one render with Delta 1 and no delta factor
        float yDir;
        int phaseX;  // the scroll position the pattern starts from, relative to the area's corner
        int phaseY;
    };
    for (const Case c : {Case{0.0F, 0.0F, 0, 0}, Case{-37.0F, -5.0F, -37, -5}, Case{-63.0F, -63.0F, -63, -63},
                         Case{-64.0F, 0.0F, -64, 0}, Case{1.0F, 0.0F, -64, 0}}) {
        tiler.Configure(1, 1, 0, 0, kTile, kTile, 100.0F, 50.0F, 200, 100);
        tiler.SetRenderState(1, scenery_test::kBlendOne, scenery_test::kBlendOne);
        scene.Frame([&] { tiler.Render(1, c.xDir, c.yDir, false); });
        for (int y = 40; y < 160; ++y) {
            for (int x = 90; x < 310; ++x) {
                const std::uint32_t pixel = scene.Pixel(x, y);
                const bool inside = x >= 100 && x < 300 && y >= 50 && y < 150;
                ASSERT_EQ(Blue(pixel), inside ? 0x10U : 0U) << x << "," << y << " phase " << c.phaseX;
                if (!inside) continue;
                const int u = ((x - 100 - c.phaseX) % kTile + kTile) % kTile;
                ASSERT_EQ(Red(pixel), static_cast<std::uint32_t>(u) * 3U) << x << "," << y;
            }
        }
    }
}

ENGINE_TEST(Tiler, ScrollWrapsWithinOneTileOfTheAnchor) {
    SceneryScene scene;
    scene.MakeTexture(1, kTile, kTile, TileTexel);
    pyl::Tiler tiler;
    const pyl::TilerRecord& record = *scene.Scenery().Tilers.Find(1);
    tiler.Configure(1, 1, 0, 0, kTile, kTile, 100.0F, 50.0F, 200, 100);
    EXPECT_EQ(record.AreaLeft, 100);
    EXPECT_EQ(record.AreaRight, 300);
    // -0.5 px per ms over 2 ms: 100, 99, ..., 36, then 35 snaps back to 100.
    std::vector<float> seen;
    for (int i = 0; i < 65; ++i) {
        scene.Frame([&] { tiler.Render(1, -0.5F, 0.0F); }, 2.0F);
        seen.push_back(record.ScrollX);
    }
    EXPECT_EQ(seen[0], 99.0F);
    EXPECT_EQ(seen[63], 36.0F);
    EXPECT_EQ(seen[64], 100.0F);
    scene.Frame([&] { tiler.Render(1, 0.5F, 0.0F); }, 2.0F);
    EXPECT_EQ(record.ScrollX, 36.0F);  // 101 is past the anchor

    // The clip rectangle's corners go to the even neighbour; moving without the anchor pulls the scroll
    // back within one tile of the old anchor.
    tiler.SetXY(1, 10.5F, 50.0F, 100, 100);
    EXPECT_EQ(record.AreaLeft, 10);
    EXPECT_EQ(record.AreaRight, 110);
    tiler.SetXY(1, 11.5F, 50.0F, 100, 100, true);
    EXPECT_EQ(record.AreaLeft, 12);
    EXPECT_EQ(record.AreaRight, 112);
    EXPECT_EQ(record.AnchorX, 11.5F);
    tiler.Configure(1, 1, 0, 0, kTile, kTile, 100.0F, 50.0F, 200, 100);
    tiler.SetXY(1, 400.0F, 50.0F, 200, 100);
    scene.Frame([&] { tiler.Render(1, 0.0F, 0.0F); });
    EXPECT_EQ(record.ScrollX, 36.0F);
    EXPECT_EQ(record.AnchorX, 100.0F);
}

ENGINE_TEST(Tiler, FadesRunByDeltaAndColoursPackRoundedDown) {
    SceneryScene scene;
    scene.MakeTexture(1, kTile, kTile, TileTexel);
    pyl::Tiler tiler;
    const pyl::TilerRecord& record = *scene.Scenery().Tilers.Find(1);
    tiler.Configure(1, 1, 0, 0, kTile, kTile, 0.0F, 0.0F, 64, 64);
    tiler.FadeIn(1, 0.5F);
    EXPECT_EQ(tiler.Alpha(1), 0.0F);
    for (int frame = 1; frame <= 25; ++frame) scene.Frame([&] { tiler.Render(1, 0.0F, 0.0F, false); }, 20.0F);
    EXPECT_EQ(tiler.Alpha(1), 250.0F);
    EXPECT_TRUE(record.Fading);
    scene.Frame([&] { tiler.Render(1, 0.0F, 0.0F, false); }, 20.0F);
    EXPECT_EQ(tiler.Alpha(1), 255.0F);
    EXPECT_FALSE(record.Fading);
    EXPECT_EQ(static_cast<std::uint32_t>(record.Color) >> 24U, 255U);

    tiler.FadeOut(1, 0.5F, 100.0F);
    for (int frame = 1; frame <= 15; ++frame) scene.Frame([&] { tiler.Render(1, 0.0F, 0.0F); }, 20.0F);
    EXPECT_EQ(tiler.Alpha(1), 105.0F);
    scene.Frame([&] { tiler.Render(1, 0.0F, 0.0F); }, 20.0F);
    EXPECT_EQ(tiler.Alpha(1), 100.0F);
    EXPECT_FALSE(record.Fading);

    tiler.Configure(1, 1, 0, 0, kTile, kTile, 0.0F, 0.0F, 64, 64, 127.9F, 255.0F, 128.6F, 0.0F);
    EXPECT_EQ(static_cast<std::uint32_t>(record.Color), 0x7FFF8000U);
    // The setters keep components to 0 to 255.
    tiler.SetRGB(1, 300.0F, -5.0F, 128.0F);
    const pyl::PylRGB rgb = tiler.GetRGB(1);
    EXPECT_EQ(rgb.Red, 255.0F);
    EXPECT_EQ(rgb.Green, 0.0F);
    EXPECT_EQ(rgb.Blue, 128.0F);
    tiler.Alpha(1, 400.0F);
    EXPECT_EQ(static_cast<std::uint32_t>(record.Color), 0xFFFF0080U);
    // Blend pairs go back to the default with Configure.
    tiler.SetRenderState(1, 2, 2);
    tiler.Configure(1, 1, 0, 0, kTile, kTile, 0.0F, 0.0F, 64, 64);
    EXPECT_EQ(record.SourceMode, 5);
    EXPECT_EQ(record.DestinationMode, 6);
}

ENGINE_TEST(Tiler, NoTileSizeRaisesAfterFadeAndScroll) {
    SceneryScene scene;
    pyl::Tiler tiler;
    const pyl::TilerRecord& record = *scene.Scenery().Tilers.Find(2);
    // The error number a render raises, 0 for none.
    const auto renderError = [&](float xDir) {
        std::int32_t number = 0;
        scene.Frame(
            [&] {
                try {
                    tiler.Render(2, xDir, 0.0F, false);
                } catch (const pyl::EngineError& error) {
                    number = error.Number();
                }
            },
            10.0F);
        return number;
    };
    // Never configured: the fade and the scroll step, then the grid raises division by zero.
    tiler.FadeIn(2, 1.0F);
    EXPECT_EQ(renderError(-2.0F), pyl::kErrDivisionByZero);
    EXPECT_EQ(tiler.Alpha(2), 10.0F);
    EXPECT_EQ(record.ScrollX, 0.0F);  // -2 is below the anchor minus a tile of 0
    // A tile 0 wide: fade and scroll are done, then the grid raises division by zero and nothing is drawn.
    tiler.Configure(2, 1, 0, 0, 0, kTile, 100.0F, 0.0F, 64, 64);
    EXPECT_EQ(renderError(-3.0F), pyl::kErrDivisionByZero);
    EXPECT_EQ(tiler.Alpha(2), 255.0F);  // Configure's 255 went on fading: 265 was cut to the target
    EXPECT_FALSE(record.Fading);
    EXPECT_EQ(record.ScrollX, 100.0F);  // 97 is below the anchor minus a tile of 0
    EXPECT_TRUE(scene.Blank());
    tiler.Configure(2, 1, 0, 0, kTile, 0, 100.0F, 0.0F, 64, 64);
    EXPECT_EQ(renderError(0.0F), pyl::kErrDivisionByZero);
    // Numbers outside 1 to 64 are ignored.
    tiler.Configure(65, 1, 0, 0, kTile, kTile, 0.0F, 0.0F, 64, 64);
    tiler.Alpha(0, 100.0F);
    EXPECT_EQ(tiler.Alpha(0), 0.0F);
    EXPECT_EQ(renderError(0.0F), pyl::kErrDivisionByZero);
    scene.Frame([&] { tiler.Render(65, 1.0F, 1.0F); });
    EXPECT_TRUE(scene.Blank());
}

}  // namespace
