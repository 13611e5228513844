// The explosion pool: the ring cursor of each layer, the calls that must change nothing, the node-count
// clamps of the custom builders, the preset table for the styles a game uses, and one explosion's draws
// over its lifetime.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine_display.h"
#include "engine_thread.h"
#include "pylengine/sprite_pfx.h"
#include "pylengine/texture.h"
#include "pylplatform/gfx/image_save.h"
#include "sprite_test_support.h"
#include "sprites/explosion_pool.h"

namespace {

namespace gfx = plat::gfx;

pyl::ExplosionPool& Pool() {
    return sprite_test::Store().Explosions;
}

pyl::ExplosionSlot& Slot(std::int32_t layer, std::int32_t slot) {
    return *Pool().Slot(layer, slot);
}

ENGINE_TEST(SpriteExplosions, EachLayerFillsItsSlotsAsARing) {
    engine_test::BuildMathTables();
    pyl::SpritePFX pfx;
    pfx.Init(4, 100, 2);
    pfx.Explosion(72, 10.0F, 20.0F);
    EXPECT_EQ(Pool().Cursor[1], 1);
    EXPECT_TRUE(Slot(1, 1).Active);
    EXPECT_EQ(Slot(1, 1).Texture, 4);
    for (int i = 0; i < 99; ++i) pfx.Explosion(8, 0.0F, 0.0F);
    EXPECT_EQ(Pool().Cursor[1], 100);
    pfx.Explosion(72, 30.0F, 40.0F, 1.0F, 1.0F, 0.0F, 1);
    EXPECT_EQ(Pool().Cursor[1], 1) << "the 101st explosion replaces slot 1";
    EXPECT_EQ(Slot(1, 1).Nodes[1].X, 30.0F);
    EXPECT_EQ(Pool().Cursor[2], 0) << "layer 2 keeps its own cursor";

    pfx.Explosion(72, 0.0F, 0.0F, 1.0F, 1.0F, 0.0F, 2);
    pfx.ExplosionsOff(2);
    EXPECT_FALSE(Slot(2, 1).Active);
    pfx.Explosion(72, 0.0F, 0.0F, 1.0F, 1.0F, 0.0F, 2);
    EXPECT_EQ(Pool().Cursor[2], 2) << "ExplosionsOff keeps the cursor";

    // Layers outside the pool are ignored by every member.
    pfx.Explosion(72, 0.0F, 0.0F, 1.0F, 1.0F, 0.0F, 3);
    pfx.Explosion(72, 0.0F, 0.0F, 1.0F, 1.0F, 0.0F, 0);
    pfx.ExplosionsOff(3);
    pfx.RenderExplosions(-1);
    EXPECT_EQ(Pool().Cursor, (std::vector<std::int32_t>{0, 1, 2}));
}

ENGINE_TEST(SpriteExplosions, AStyleWithoutAPresetOrASpeedScaleOfZeroChangesNothing) {
    engine_test::BuildMathTables();
    pyl::SpritePFX pfx;
    pfx.Init(4, 3, 1);
    pfx.Explosion(72, 10.0F, 20.0F);
    const struct {
        std::int32_t style;
        float speedScale;
    } calls[] = {{7, 1.0F}, {0, 1.0F}, {95, 1.0F}, {-3, 1.0F}, {72, 0.0F}, {72, -1.0F}};
    for (const auto& c : calls) pfx.Explosion(c.style, 50.0F, 60.0F, 1.0F, c.speedScale, 0.0F, 1, 0, 0, 0);
    EXPECT_EQ(Pool().Cursor[1], 1);
    EXPECT_EQ(Slot(1, 1).Nodes[1].X, 10.0F);
    EXPECT_EQ(Slot(1, 1).Nodes[1].Red, 255);
    EXPECT_FALSE(Slot(1, 2).Active);
    EXPECT_EQ(Slot(1, 2).NodeCount, 0.0F);

    // A pool is never smaller than one slot of one layer.
    pfx.Init(4, 0, 0);
    EXPECT_EQ(Pool().ExplosionWrap, 1);
    EXPECT_EQ(Pool().ExplosionIndexes, 1);
}

ENGINE_TEST(SpriteExplosions, CustomBuildersKeepTheirNodeCountsInRange) {
    engine_test::BuildMathTables();
    pyl::SpritePFX pfx;
    pfx.Explosion(72, 0.0F, 0.0F);  // before Init: ignored
    EXPECT_TRUE(Pool().Slots.empty());
    pfx.Init(4, 10, 1);
    for (const auto& [asked, built] : {std::pair{0, 1}, std::pair{500, 200}, std::pair{37, 37}}) {
        pfx.ExplosionCustom(0.0F, 0.0F, 1, 0, 0, 8, 8, 1, asked, 0, 0, false, false, 1.0F, -0.1F, 0.0F, 1.0F, 1.0F,
                            1.0F);
        EXPECT_EQ(Slot(1, Pool().Cursor[1]).NodeCount, static_cast<float>(built)) << "ExplosionCustom " << asked;
        pfx.ExplosionCustom2(0.0F, 0.0F, 1, 0, 0, 8, 8, 1, asked, 0, 0, 0.0F, 0.0F, 0.0F, 0.0F, 1.0F, 1.0F, 1.0F, 0.0F,
                             0.0F, 0.0F, -0.1F, 0.0F);
        EXPECT_EQ(Slot(1, Pool().Cursor[1]).NodeCount, static_cast<float>(built)) << "ExplosionCustom2 " << asked;
        pyl::PylExplosionConfig config;
        config.NodesTotal = asked;
        pfx.ExplosionConfigure(config);
        EXPECT_EQ(config.NodesTotal, built) << "written back";
        EXPECT_EQ(Slot(1, Pool().Cursor[1]).NodeCount, static_cast<float>(built));
    }
    // An animation that does not exist builds nothing.
    const std::int32_t cursor = Pool().Cursor[1];
    pfx.ExplosionAnim(0.0F, 0.0F, 3.0F, 0.01F);
    EXPECT_EQ(Pool().Cursor[1], cursor);
}

// What the preset table gives a node, for SizeScale 1 and SpeedScale 1.
struct PresetCase {
    std::int32_t style;
    std::int32_t countLow, countHigh;
    float xLow, xStep;  // image left: xLow + xStep x k
    float y, w, h;
    float alphaDir, scale, scaleDir;
    float speedLow, speedHigh;  // pixels per ms
    float nodeDelay, life, duration;
    std::int32_t tintLow;  // 255: white
    bool grey;             // one random value for all three components
};

ENGINE_TEST(SpriteExplosions, PresetsTheGameUsesFollowTheTable) {
    engine_test::BuildMathTables();
    pyl::SpritePFX pfx;
    pfx.Init(4, 5, 1);
    const PresetCase cases[] = {
        {5, 2, 2, 34, 0, 2, 20, 21, -0.3F, 1, 0.001F, 0.01F, 0.01F, 10, 1000, 1500, 255, false},
        {8, 1, 1, 90, 0, 0, 60, 65, -0.2F, 0.25F, 0.002F, 0, 0, 0, 2000, 2000, 255, false},
        {9, 1, 1, 90, 0, 65, 64, 64, -0.2F, 0.25F, 0.002F, 0, 0, 0, 2000, 2000, 255, false},
        {12, 4, 4, 154, 0, 0, 50, 45, -0.5F, 0.5F, 0.001F, 0.01F, 0.02F, 0, 4000, 4000, 255, false},
        {15, 4, 4, 0, 0, 32, 64, 64, -0.2F, 1.5F, -0.001F, 0.0055F, 0.0055F, 50, 4000, 4000, 255, false},
        {18, 1, 1, 58, 0, 1, 32, 32, -0.15F, 2, -0.005F, 0, 0, 0, 2000, 2000, 255, false},
        {19, 1, 1, 58, 0, 1, 32, 32, -0.15F, 0.5F, 0.005F, 0, 0, 0, 2000, 2000, 255, false},
        {22, 70, 100, 0, 16, 130, 16, 16, -0.2F, 2, -0.001F, 0.02525F, 0.1F, 0, 4000, 4000, 255, false},
        {25, 70, 100, 0, 16, 130, 16, 16, -0.2F, 1, 0.001F, 0.02525F, 0.1F, 0, 4000, 4000, 255, false},
        {29, 10, 30, 155, 0, 48, 18, 18, -0.2F, 0.5F, 0.0015F, 0.02525F, 0.1F, 0, 4000, 4000, 190, true},
        {38, 10, 30, 180, 0, 50, 40, 41, -0.2F, 2, -0.004F, 0, 0, 30, 4000, 4000, 200, true},
        {52, 1, 1, 1, 0, 202, 18, 18, -0.15F, 0.5F, 0.005F, 0, 0, 0, 2500, 2500, 255, false},
        {53, 1, 1, 21, 0, 202, 18, 18, -0.15F, 0.5F, 0.005F, 0, 0, 0, 2500, 2500, 255, false},
        {71, 1, 1, 99, 0, 197, 27, 26, -0.15F, 0.5F, 0.005F, 0, 0, 0, 2500, 2500, 10, false},
        {72, 1, 1, 204, 0, 0, 31, 31, -0.2F, 0.25F, 0.002F, 0, 0, 0, 2000, 2000, 255, false},
        {87, 100, 100, 200, 4, 95, 3, 20, -0.2F, 1, 0, 0.02525F, 0.1F, 0, 4000, 4000, 255, false},
        {93, 16, 60, 250, 0, 0, 1, 1, -0.2F, 1, 0.02F, 0.0103F, 0.1F, 10, 4000, 4000, 50, false},
    };
    // Built at SizeScale 2 and SpeedScale 4: sizes and speeds double, rates quadruple, times divide by 4
    // (the stagger of style 93 excepted).
    const float s = 2.0F;
    const float v = 4.0F;
    for (const PresetCase& c : cases) {
        SCOPED_TRACE(c.style);
        for (int round = 0; round < 5; ++round) {
            pfx.Explosion(c.style, 500.0F, 400.0F, s, v);
            const pyl::ExplosionSlot& slot = Slot(1, Pool().Cursor[1]);
            const auto count = static_cast<std::int32_t>(slot.NodeCount);
            ASSERT_GE(count, c.countLow);
            ASSERT_LE(count, c.countHigh);
            EXPECT_FLOAT_EQ(slot.Duration, c.duration / v);
            for (std::int32_t n = 0; n < count; ++n) {
                const pyl::ExplosionNode& node = slot.Nodes[static_cast<std::size_t>(n + 1)];
                EXPECT_TRUE(node.Active);
                EXPECT_EQ(node.Kind, 0);
                const float k = c.xStep > 0 ? (node.SrcX - c.xLow) / c.xStep : 0.0F;
                EXPECT_TRUE(k >= 0 && k == std::floor(k) && k < 16) << node.SrcX;
                EXPECT_EQ((std::vector<float>{node.SrcY, node.Width, node.Height}),
                          (std::vector<float>{c.y, c.w, c.h}));
                EXPECT_EQ(node.Alpha, c.style == 5 ? 200.0F : 255.0F);
                EXPECT_FLOAT_EQ(node.AlphaDir, c.alphaDir * v);
                EXPECT_FLOAT_EQ(node.Scale, c.scale * s);
                EXPECT_FLOAT_EQ(node.ScaleDir, c.scaleDir * s * v);
                const float speed = std::hypot(node.XSpeed, node.YSpeed);
                EXPECT_GE(speed, c.speedLow * s * v * 0.999F);
                EXPECT_LE(speed, c.speedHigh * s * v * 1.001F);
                EXPECT_FLOAT_EQ(node.StartDelay, c.nodeDelay * static_cast<float>(n) / (c.style == 93 ? 1.0F : v));
                EXPECT_FLOAT_EQ(node.Life, c.life / v);
                EXPECT_GE(node.Red, c.tintLow);
                EXPECT_GE(node.Green, c.tintLow);
                EXPECT_GE(node.Blue, c.tintLow);
                EXPECT_LE(std::max({node.Red, node.Green, node.Blue}), 255);
                if (c.grey) {
                    EXPECT_TRUE(node.Red == node.Green && node.Green == node.Blue);
                }
                EXPECT_EQ((std::vector<float>{node.XScale, node.YScale, node.XScaleDir, node.YScaleDir}),
                          (std::vector<float>{1, 1, 0, 0}));
            }
        }
    }
}

// The start angle and the spin of a node: a random start only where the preset gives one; the glow presets
// that spin (62 to 71, 79 to 84) start unturned, as their plain siblings do.
ENGINE_TEST(SpriteExplosions, PresetsStartTurnedOnlyWhereTheirRowSaysSo) {
    engine_test::BuildMathTables();
    pyl::SpritePFX pfx;
    pfx.Init(4, 5, 1);
    struct Case {
        std::int32_t style;
        bool randomStart;
        float spinRate;  // spin (32, rate): |RotateDir| = k x rate x v for a whole k from 1 to 32; 0: no spin
    };
    const Case cases[] = {{52, false, 0}, {61, false, 0},   {62, false, 0.005F}, {71, false, 0.005F},
                          {73, false, 0}, {78, false, 0},   {79, false, 0.005F}, {84, false, 0.005F},
                          {9, true, 0},   {22, true, 0.01F}};
    const float v = 2.0F;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        bool turned = false;
        for (int round = 0; round < 20; ++round) {
            pfx.Explosion(c.style, 500.0F, 400.0F, 1.0F, v);
            const pyl::ExplosionNode& node = Slot(1, Pool().Cursor[1]).Nodes[1];
            if (!c.randomStart) {
                EXPECT_EQ(node.Rotate, 0.0F);
            }
            EXPECT_GE(node.Rotate, 0.0F);
            EXPECT_LE(node.Rotate, 360.0F);
            turned = turned || node.Rotate != 0.0F;
            const float k = std::fabs(node.RotateDir) / (c.spinRate * v);
            if (c.spinRate == 0) {
                EXPECT_EQ(node.RotateDir, 0.0F);
            } else {
                EXPECT_NEAR(k, std::round(k), 1e-3F);
                EXPECT_GE(std::round(k), 1.0F);
                EXPECT_LE(std::round(k), 32.0F);
            }
        }
        EXPECT_EQ(turned, c.randomStart);
    }
}

ENGINE_TEST(SpriteExplosions, PresetMotionAndTintOverrides) {
    engine_test::BuildMathTables();
    pyl::SpritePFX pfx;
    pfx.Init(4, 5, 1);
    // Style 12: the four diagonals, the piece heading up-left at half speed.
    pfx.Explosion(12, 0.0F, 0.0F, 2.0F, 1.0F);
    const pyl::ExplosionSlot& slot = Slot(1, 1);
    const float d = 0.04F / std::sqrt(2.0F);
    const float expected[4][2] = {{d, -d}, {d, d}, {-d, d}, {-d / 2, -d / 2}};
    for (std::size_t n = 0; n < 4; ++n) {
        EXPECT_NEAR(slot.Nodes[n + 1].XSpeed, expected[n][0], 1e-6F) << n;
        EXPECT_NEAR(slot.Nodes[n + 1].YSpeed, expected[n][1], 1e-6F) << n;
    }
    // Style 87 rotates each streak to its own direction of travel; a tint of 0 is a valid override.
    pfx.Explosion(87, 0.0F, 0.0F, 1.0F, 1.0F, 0.0F, 1, 0, 128, -1);
    const pyl::ExplosionSlot& streaks = Slot(1, 2);
    for (std::size_t n = 1; n <= 100; ++n) {
        const pyl::ExplosionNode& node = streaks.Nodes[n];
        EXPECT_EQ((std::vector<std::int32_t>{node.Red, node.Green, node.Blue}),
                  (std::vector<std::int32_t>{0, 128, 255}));
        const float travel = std::atan2(node.XSpeed, -node.YSpeed) * 180.0F / 3.14159265F;
        EXPECT_NEAR(std::fmod(travel + 360.0F, 360.0F), std::fmod(node.Rotate, 360.0F), 0.6F) << n;
    }
    // Style 1 keeps its dim tint when no override is given.
    pfx.Explosion(1, 0.0F, 0.0F);
    EXPECT_EQ(Slot(1, 3).Nodes[1].Red, 80);
}

// A headless display with an opaque white 256 x 256 effects image in slot 1 and a pool of 2 layers of 10.
class ExplosionScene {
public:
    ExplosionScene() {
        EXPECT_TRUE(display.Open());
        const auto surface = gfx::Surface::Create(256, 256, gfx::kFormatA8R8G8B8, 0, gfx::kPoolManaged);
        for (int y = 0; y < 256; ++y) {
            for (int x = 0; x < 256; ++x) surface->SetPixel(x, y, 0xFFFFFFFFU);
        }
        EXPECT_EQ(gfx::SaveSurfaceToFile(display.dir / "effects.bmp", gfx::kImageFileBmp, *surface), gfx::kOk);
        EXPECT_TRUE(display.engine.Texture().Load(1, "effects.bmp", 0));
        pfx.Init(1, 10, 2);
    }

    engine_test::HeadlessEngine display;
    pyl::SpritePFX pfx;
};

ENGINE_TEST(SpriteExplosions, AnExplosionGrowsFadesAndEndsOverItsLifetime) {
    ExplosionScene scene;
    pyl::EngineContext& context = scene.display.Context();
    context.Map.CameraX = 20.5F;
    context.Map.ScreenX = 3;
    // Style 72: one 31 x 31 image from scale 0.25 growing 0.002 per ms and fading 0.2 per ms, after a delay.
    scene.pfx.Explosion(72, 200.0F, 100.0F, 1.0F, 1.0F, 150.0F);
    struct Seen {
        bool drawn;
        float scale;
        float x, y;
    };
    std::vector<Seen> frames;
    for (int frame = 0; frame < 23; ++frame) {
        scene.display.FramePixels([&] {
            context.Timing.Delta = 100.0F;
            context.DrawArgs.Translation = {-999.0F, -999.0F};
            scene.pfx.RenderExplosions(1);
            frames.push_back({context.DrawArgs.Translation.x != -999.0F, context.DrawArgs.Scaling.x,
                              context.DrawArgs.Translation.x, context.DrawArgs.Translation.y});
        });
    }
    // Frames 1 and 2 count down the delay (150 ms); from frame 3 the piece steps 100 ms a frame and is drawn
    // until its alpha (255 - 0.2 t) falls below 0 at t = 1300.
    for (std::size_t f = 0; f < frames.size(); ++f) {
        const bool drawn = f >= 2 && f <= 13;
        EXPECT_EQ(frames[f].drawn, drawn) << "frame " << f + 1;
        if (!drawn) continue;
        const float t = 100.0F * static_cast<float>(f - 1);
        const float scale = 0.25F + 0.002F * t;
        EXPECT_NEAR(frames[f].scale, scale, 1e-5F) << "frame " << f + 1;
        const auto half = static_cast<float>(static_cast<std::int32_t>(std::nearbyint(31.0F * scale)) / 2);
        EXPECT_EQ(frames[f].x, std::floor(200.0F - half) - 20.0F + 3.0F) << "frame " << f + 1;
        EXPECT_EQ(frames[f].y, std::floor(100.0F - half)) << "frame " << f + 1;
    }
    // The slot lives on, drawing nothing, until its 2000 ms have run: 20 frames after the delay.
    EXPECT_FALSE(Slot(1, 1).Active);
}

}  // namespace
