// Tile effects: the effect-style stepper on each style, the setters' limits and vanishing mark, effects
// stepped by drawing (a scale turning at both limits, a timed fade that removes its tile, a fade stopping
// at its limit, an animation through tile numbers, cells outside the window frozen under Render but not
// RenderAll), a tile turning to face a sprite with the draw area away from the screen origin, shaking
// that displaces a tile and ends, and the switches that stop effects.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/effect_step.h"
#include "core/helpers.h"
#include "engine_thread.h"
#include "map_scene.h"
#include "map_test_support.h"
#include "pylengine/sprite.h"
#include "session/engine_context.h"

namespace {

using map_test::kTile;
using map_test::kTileColor;
using map_test::MapScene;
using map_test::State;
using pyl::EffectOutcome;

TEST(EffectStep, EachStyleAtItsLimitsAndLength) {
    // From 0.5 in steps of 0.25 between 0 and 1, with a length of 2.5 and a reset value of 9.
    struct Case {
        std::int32_t style;
        std::vector<float> values;  // after each step
        EffectOutcome last;         // the outcome of the last step (the ones before run on)
    };
    const std::vector<Case> cases = {
        {0, {0.75F, 1.0F, 0.0F, 0.25F}, EffectOutcome::Running},  // wraps to the lower limit
        {3, {0.75F, 1.0F, 1.0F, 0.75F}, EffectOutcome::Running},  // turns back one step
        {6, {0.75F, 1.0F, 1.0F}, EffectOutcome::Ended},           // stops at the limit
        {7, {0.75F, 1.0F, 9.0F}, EffectOutcome::Ended},           // resets at the limit
        {8, {0.75F, 1.0F, 1.25F}, EffectOutcome::Remove},         // removes at the limit
        {1, {0.75F, 9.0F}, EffectOutcome::Ended},                 // length 0.5 left: reset
        {4, {0.75F, 9.0F}, EffectOutcome::Ended},
        {2, {0.75F, 1.0F}, EffectOutcome::Remove},  // the value stays, the owner goes
        {5, {0.75F, 1.0F}, EffectOutcome::Remove},
        {12, {0.5F, 0.5F, 0.5F, 0.5F, 0.5F}, EffectOutcome::Running},  // not a style: nothing moves
        {-1, {0.5F}, EffectOutcome::Running},
    };
    for (const Case& c : cases) {
        float value = 0.5F;
        float dir = 0.25F;
        float length = 2.5F;
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            const EffectOutcome outcome = pyl::StepEffect(value, dir, length, 0.0F, 1.0F, c.style, 1.0F, 9.0F);
            EXPECT_EQ(value, c.values[i]) << "style " << c.style << " step " << i;
            const bool last = i + 1 == c.values.size();
            EXPECT_EQ(outcome, last ? c.last : EffectOutcome::Running) << "style " << c.style << " step " << i;
        }
    }
}

ENGINE_TEST(MapEffects, SettersKeepTheirLimitsAndMarkVanishingTiles) {
    pyl::Map map;
    map_test::InitNumberedMap(map);
    map.SetScaling(1, 1, 0.8F, -0.001F, -1, 2, 0, 3);
    const pyl::MapTile& cell = *State().Cell(1, 1, 1);
    EXPECT_EQ(cell.ScaleEffect.Min, 0.0F);
    EXPECT_EQ(cell.ScaleEffect.Max, 1.0F);
    EXPECT_EQ(cell.Scaled, 0.8F);
    map.SetAlphaFading(1, 1, 200, -1, -5, 300, 0, 0);
    EXPECT_EQ(cell.AlphaEffect.Min, 0.0F);
    EXPECT_EQ(cell.AlphaEffect.Max, 255.0F);
    map.Rotate(1, 1, 1, 45);
    map.SetRotating(1, 1, -1, 0.1F, -3, 800, 0, 0);  // keeps its rotation
    EXPECT_EQ(cell.Rotate, 45.0F);
    EXPECT_EQ(cell.RotateEffect.Min, 0.0F);
    EXPECT_EQ(cell.RotateEffect.Max, 719.0F);
    EXPECT_FALSE(cell.RemoveWhenDone);
    EXPECT_TRUE(map.IsScaling(1, 1) && map.IsAlphaFading(1, 1) && map.IsRotating(1, 1));

    // Only a style of exactly 2, 5 or 8 marks the tile vanishing; 2.4 is stored as 2 all the same.
    map.SetAnimating(2, 2, 0.01F, 5, 9, 100, 2.4F);
    EXPECT_EQ(State().Cell(1, 2, 2)->AnimEffect.Style, 2);
    EXPECT_FALSE(State().Cell(1, 2, 2)->RemoveWhenDone);
    EXPECT_EQ(map.Value(2, 2), map_test::NumberOf(2, 2));  // the number changes only at the next step
    map.SetAlphaFading(2, 2, 255, -1, 0, 255, 100, 5);
    EXPECT_TRUE(State().Cell(1, 2, 2)->RemoveWhenDone);
    EXPECT_EQ(map.Value(2, 2), 0.0F);

    // FxOff: the tile stays, opaque, unturned, at scale 1 and no longer vanishing.
    map.SetShaking(2, 2, 4, 100);
    map.FxOff(2, 2);
    const pyl::MapTile& off = *State().Cell(1, 2, 2);
    EXPECT_EQ(map.Value(2, 2), map_test::NumberOf(2, 2));
    EXPECT_TRUE(off.Alpha == 255.0F && off.Rotate == 0.0F && off.Scaled == 1.0F);
    EXPECT_FALSE(map.IsAlphaFading(2, 2) || map.IsAnimating(2, 2) || map.IsShaking(2, 2));
    map.FxOffAll();
    EXPECT_FALSE(map.IsScaling(1, 1) || map.IsRotating(1, 1));
    map.SetScaleOnAll(0.5F);
    map.SetRotateOnAll(90);
    map.SetAlphaOnAll(10);
    EXPECT_EQ(map.Scaled(24, 18), 0.5F);
    EXPECT_EQ(map.Rotate(0, 0), 90.0F);
    EXPECT_EQ(map.Alpha(7, 3), 10.0F);

    // Cells and layers outside the map: setters change nothing, queries answer false.
    struct Outside {
        float x, y;
        std::int32_t layer;
    };
    for (const Outside c : {Outside{-1, 0, 1}, Outside{25, 0, 1}, Outside{0, 19, 1}, Outside{0, 0, 2}}) {
        map.SetScaling(c.x, c.y, 1, 1, 0, 1, 0, 0, c.layer);
        map.SetShaking(c.x, c.y, 1, 1, 0, c.layer);
        map.SetRotateToSprite(c.x, c.y, 1, c.layer);
        EXPECT_FALSE(map.IsScaling(c.x, c.y, c.layer) || map.IsShaking(c.x, c.y, c.layer) ||
                     map.IsRotating(c.x, c.y, c.layer));
    }
    map.FxOffAll(0);
    map.SetAlphaOnAll(3, 2);
    EXPECT_EQ(map.Alpha(0, 0), 10.0F);
}

ENGINE_TEST(MapEffects, ScaleStyleThreeTurnsAtBothLimitsForEver) {
    MapScene scene;
    pyl::Map& map = scene.map;
    map.PutAtXY(1, 1, 2);
    map.SetScaling(1, 1, 1.0F, -0.001F, 0.5F, 1.0F, 0, 3);
    std::vector<float> scales{1.0F};
    scene.Frames(200, [&] {
        map.Render();
        scales.push_back(map.Scaled(1, 1));
    });
    // Down by 0.016 a frame to just above 0.5, one step back up at the limit, up to 1 and down again:
    // every step is 0.016 but the one that turns (the value passed a limit and stepped back).
    std::vector<std::size_t> turns;
    float lastStep = 0.0F;
    bool turned = false;
    for (std::size_t i = 1; i < scales.size(); ++i) {
        const float step = scales[i] - scales[i - 1];
        EXPECT_GE(scales[i], 0.5F) << i;
        EXPECT_LE(scales[i], 1.0F + 1e-5F) << i;
        if (std::fabs(step) < 1e-5F) {
            turns.push_back(i);
            turned = true;
            continue;
        }
        EXPECT_NEAR(std::fabs(step), 0.016F, 1e-4F) << i;
        if (lastStep != 0.0F) {
            EXPECT_EQ(step * lastStep < 0.0F, turned) << "frame " << i;
        }
        lastStep = step;
        turned = false;
    }
    ASSERT_GE(turns.size(), 3U);
    EXPECT_LT(scales[turns[0]], 0.52F);
    EXPECT_GT(scales[turns[1]], 0.98F);
    EXPECT_LT(scales[turns[2]], 0.52F);
    EXPECT_TRUE(map.IsScaling(1, 1));
}

ENGINE_TEST(MapEffects, TimedFadeRemovesItsTileAndRunStopsAtTheLimit) {
    MapScene scene;
    pyl::Map& map = scene.map;
    map.PutAtXY(0, 0, 1);
    map.PutAtXY(1, 0, 2);
    map.SetAlphaFading(0, 0, 255, -0.5F, 0, 255, 1000, 5);  // fades out and in for a second, then goes
    map.SetAlphaFading(1, 0, 255, -0.2F, 100, 255, 0, 6);   // stops at exactly 100
    std::int32_t frames = 0;
    while (map.IsAlphaFading(0, 0) && frames < 100) {
        EXPECT_EQ(map.Value(0, 0), 0.0F);  // vanishing: the lookups read it empty already
        EXPECT_EQ(State().Cell(1, 0, 0)->Value, 1);
        scene.Frames(1, [&] { map.Render(); });
        ++frames;
    }
    EXPECT_EQ(frames, 63);  // 1000 ms in 16 ms steps: the length falls below 1 in the 63rd
    EXPECT_EQ(State().Cell(1, 0, 0)->Value, 0);
    EXPECT_FALSE(State().Cell(1, 0, 0)->RemoveWhenDone);
    EXPECT_EQ(map.Alpha(1, 0), 100.0F);
    EXPECT_FALSE(map.IsAlphaFading(1, 0));
    const std::vector<std::uint32_t> pixels = scene.Frame([&] { map.Render(); });
    EXPECT_FALSE(MapScene::BoxOf(pixels, kTileColor[1]).Found);
}

ENGINE_TEST(MapEffects, AnimationRunsThroughTileNumbers) {
    MapScene scene;
    pyl::Map& map = scene.map;
    map.Init(kTile, kTile, 6, 5, 17, 17, 2, 2, 3, 1, 1);  // three textures: tiles 1..12
    map.PutAtXY(0, 0, 1);
    map.SetAnimating(0, 0, 1.0F / 64, 5, 9, 0, 0);  // a quarter of a tile number per 16 ms frame
    std::vector<std::int32_t> shown;
    scene.Frames(21, [&] {
        map.Render();
        shown.push_back(State().Cell(1, 0, 0)->Value);
    });
    // Four frames of each of 5..8, 9 only in the frame landing on it, then back to 5 once past 9.
    EXPECT_EQ(shown, (std::vector<std::int32_t>{5, 5, 5, 6, 6, 6, 6, 7, 7, 7, 7, 8, 8, 8, 8, 9, 5, 5, 5, 5, 6}));
    // Timed with a reset: after the length the tile shows the animation's first number and stops.
    map.SetAnimating(0, 0, 1.0F / 64, 5, 9, 500, 1);
    scene.Frames(31, [&] { map.Render(); });
    EXPECT_TRUE(map.IsAnimating(0, 0));
    EXPECT_EQ(map.Value(0, 0), 8.0F);
    scene.Frames(1, [&] { map.Render(); });
    EXPECT_FALSE(map.IsAnimating(0, 0));
    EXPECT_EQ(map.Value(0, 0), 5.0F);
}

ENGINE_TEST(MapEffects, RenderStepsOnlyVisibleTilesAndRenderAllStepsEvery) {
    MapScene scene;
    pyl::Map& map = scene.map;
    map.SetDrawArea(0, 0, 1, 1);  // the window: columns and rows 0..1
    for (const float x : {0.0F, 4.0F}) {
        map.PutAtXY(x, 0, 1);
        map.SetAlphaFading(x, 0, 200, -1, 0, 255, 0, 0);
    }
    map.SetAlphaFading(1, 0, 200, -1, 0, 255, 0, 0);  // an empty cell in the window
    scene.Frames(
        3, [&] { map.Render(); }, 10.0F);
    EXPECT_EQ(map.Alpha(0, 0), 170.0F);
    EXPECT_EQ(map.Alpha(4, 0), 200.0F);
    EXPECT_EQ(map.Alpha(1, 0), 200.0F);
    scene.Frames(
        3, [&] { map.RenderAll(); }, 10.0F);
    EXPECT_EQ(map.Alpha(0, 0), 140.0F);
    EXPECT_EQ(map.Alpha(4, 0), 170.0F);
    EXPECT_EQ(map.Alpha(1, 0), 200.0F);
    scene.Frames(
        3, [&] { map.RenderFast(); }, 10.0F);
    EXPECT_EQ(map.Alpha(0, 0), 140.0F);
}

ENGINE_TEST(MapEffects, TileFacesASpriteWithTheDrawAreaAwayFromTheOrigin) {
    MapScene scene;
    pyl::Map& map = scene.map;
    map.SetDrawArea(100, 50, 4, 4);
    map.SetXY(3, 0);
    pyl::Sprite sprites;
    sprites.Init(4);
    map.PutAtXY(1, 1, 1);
    map.SetRotateToSprite(1, 1, 1);
    // The tile's centre lies at map pixel (12, 12), on the screen at (100 + 12 - 3, 50 + 12) = (109, 62).
    // Each case puts sprite 1 at a map pixel and gives where it shows on the screen: the draw area's
    // origin is added to the sprite's point too, so the bearing is the one seen on the screen.
    struct Case {
        float x, y;
        bool originTopLeft;
        float screenX, screenY;
        float compass;  // roughly
    };
    for (const Case& c :
         {Case{112, 12, false, 209, 62, 90}, Case{12, 200, false, 109, 250, 180}, Case{12, -88, false, 109, -38, 360},
          Case{-88, 12, false, 9, 62, 270}, Case{108, -92, true, 209, -38, 45}}) {
        sprites.Activate(1, c.x, c.y, 1, 0, 0, 0, 0, 8, 8, c.originTopLeft);
        scene.Frames(1, [&] { map.Render(); });
        const auto expected = static_cast<float>(
            pyl::AngleBetweenPoints(pyl::CoreContext::Current().Math, 109, 62, c.screenX, c.screenY));
        EXPECT_EQ(map.Rotate(1, 1), expected) << c.x << "," << c.y;
        EXPECT_NEAR(map.Rotate(1, 1), c.compass, 1.0F) << c.x << "," << c.y;
    }
    EXPECT_TRUE(map.IsRotating(1, 1));
    // A sprite number outside the store leaves the rotation.
    const float last = map.Rotate(1, 1);
    map.SetRotateToSprite(1, 1, 9);
    scene.Frames(1, [&] { map.Render(); });
    EXPECT_EQ(map.Rotate(1, 1), last);
}

ENGINE_TEST(MapEffects, ShakingDisplacesTheTileAndEnds) {
    MapScene scene;
    pyl::Map& map = scene.map;
    map.SetDrawArea(40, 40, 4, 4);
    map.PutAtXY(1, 1, 4);
    map.SetShaking(1, 1, 4, 10, 50);  // a jump every frame of 16 ms, for 50 ms: four frames
    std::int32_t displaced = 0;
    for (int frame = 0; frame < 4; ++frame) {
        EXPECT_TRUE(map.IsShaking(1, 1));
        const MapScene::Box box = MapScene::BoxOf(scene.Frame([&] { map.Render(); }), kTileColor[4]);
        ASSERT_TRUE(box.Found);
        EXPECT_EQ(box.Right - box.Left + 1, kTile);
        const std::int32_t dx = box.Left - 48;
        const std::int32_t dy = box.Top - 48;
        EXPECT_LE(std::abs(dx), 4);
        EXPECT_LE(std::abs(dy), 4);
        if (dx != 0 || dy != 0) ++displaced;
    }
    EXPECT_EQ(displaced, 4);  // a 4-pixel jump moves at least one way by 2 or more
    EXPECT_FALSE(map.IsShaking(1, 1));
    const MapScene::Box rest = MapScene::BoxOf(scene.Frame([&] { map.Render(); }), kTileColor[4]);
    EXPECT_EQ(rest.Left, 48);
    EXPECT_EQ(rest.Top, 48);

    // Without a length it shakes until switched off, jumping once every seventh frame here.
    map.SetShaking(1, 1, 4, 100);
    std::int32_t jumps = 0;
    for (int frame = 0; frame < 14; ++frame) {
        const MapScene::Box box = MapScene::BoxOf(scene.Frame([&] { map.Render(); }), kTileColor[4]);
        if (box.Left != 48 || box.Top != 48) ++jumps;
    }
    EXPECT_EQ(jumps, 2);
    EXPECT_TRUE(map.IsShaking(1, 1));
    map.FxOff(1, 1);
    EXPECT_FALSE(map.IsShaking(1, 1));

    // A jump far past any screen takes the tile off it, its offset held within 32 bits.
    map.SetShaking(1, 1, 3.0e9F, 1);
    for (int frame = 0; frame < 4; ++frame) {
        EXPECT_FALSE(MapScene::BoxOf(scene.Frame([&] { map.Render(); }), kTileColor[4]).Found) << frame;
    }
}

}  // namespace
