// The explosion pool: the ring cursor of each layer, the calls that must change nothing, the node-count
// clamps of the custom builders, the preset table for the styles a game uses, the motion of the per-frame
// pass (stagger, thrust, gravity, drift), an animated explosion played to its end, and one explosion's draws
// over its lifetime.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine_display.h"
#include "engine_thread.h"
#include "pylengine/sprite.h"
#include "pylengine/sprite_animate_define.h"
#include "pylengine/sprite_engine.h"
#include "pylengine/sprite_pfx.h"
#include "pylengine/texture.h"
#include "pylplatform/gfx/image_save.h"
#include "sprite_test_support.h"
#include "sprites/explosion_pool.h"

namespace {

namespace gfx = plat::gfx;

// The builders return nothing that can be checked, so the tests read their results from the
// engine's own pool. The reference is to shared state, not to a copy.
pyl::ExplosionPool& Pool() {
    return sprite_test::Store().Explosions;
}

// The pointer is used without a check, so the layer and slot must lie inside a pool that has been
// set up with Init. Slots count from 1.
pyl::ExplosionSlot& Slot(std::int32_t layer, std::int32_t slot) {
    return *Pool().Slot(layer, slot);
}

// Init is given the texture, the slots per layer and the number of layers. An explosion moves its
// layer's cursor on by one and fills the slot it lands on, whether or not that slot is still in
// use.
ENGINE_TEST(SpriteExplosions, EachLayerFillsItsSlotsAsARing) {
    engine_test::BuildMathTables();
    pyl::SpritePFX pfx;
    pfx.Init(4, 100, 2);
    pfx.Explosion(72, 10.0F, 20.0F);
    EXPECT_EQ(Pool().Cursor[1], 1);
    EXPECT_TRUE(Slot(1, 1).Active);
    EXPECT_EQ(Slot(1, 1).Texture, 4);
    // With the one above this makes 100 explosions, so the cursor stands on the last slot and the
    // next call has to wrap.
    for (int i = 0; i < 99; ++i) pfx.Explosion(8, 0.0F, 0.0F);
    EXPECT_EQ(Pool().Cursor[1], 100);
    pfx.Explosion(72, 30.0F, 40.0F, 1.0F, 1.0F, 0.0F, 1);
    EXPECT_EQ(Pool().Cursor[1], 1) << "the 101st explosion replaces slot 1";
    // Nodes count from 1 as well. The new X of 30 shows that the slot was filled again and not
    // just left with its old 10.
    EXPECT_EQ(Slot(1, 1).Nodes[1].X, 30.0F);
    EXPECT_EQ(Pool().Cursor[2], 0) << "layer 2 keeps its own cursor";

    pfx.Explosion(72, 0.0F, 0.0F, 1.0F, 1.0F, 0.0F, 2);
    pfx.ExplosionsOff(2);
    EXPECT_FALSE(Slot(2, 1).Active);
    // Slot 1 of this layer is free again, yet the explosion goes to slot 2, because the cursor
    // moves on without looking for a gap.
    pfx.Explosion(72, 0.0F, 0.0F, 1.0F, 1.0F, 0.0F, 2);
    EXPECT_EQ(Pool().Cursor[2], 2) << "ExplosionsOff keeps the cursor";

    // Layers outside the pool are ignored by every member.
    pfx.Explosion(72, 0.0F, 0.0F, 1.0F, 1.0F, 0.0F, 3);
    pfx.Explosion(72, 0.0F, 0.0F, 1.0F, 1.0F, 0.0F, 0);
    pfx.ExplosionsOff(3);
    pfx.RenderExplosions(-1);
    // Entry 0 belongs to no layer and stays 0. Layer 1 still stands at 1 after its wrap and layer
    // 2 at 2, so none of the calls above moved a cursor.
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
    // These calls carry another position and a black tint, so that one wrongly accepted would show
    // in the cursor, in slot 2, or in the first explosion's X and Red. Times are divided by the
    // speed scale, which is why 0 cannot be built.
    for (const auto& c : calls) pfx.Explosion(c.style, 50.0F, 60.0F, 1.0F, c.speedScale, 0.0F, 1, 0, 0, 0);
    EXPECT_EQ(Pool().Cursor[1], 1);
    EXPECT_EQ(Slot(1, 1).Nodes[1].X, 10.0F);
    EXPECT_EQ(Slot(1, 1).Nodes[1].Red, 255);
    EXPECT_FALSE(Slot(1, 2).Active);
    EXPECT_EQ(Slot(1, 2).NodeCount, 0.0F);

    // A pool is never smaller than one slot of one layer.
    pfx.Init(4, 0, 0);
    // Both sizes were asked for as 0 and are raised to 1.
    EXPECT_EQ(Pool().ExplosionWrap, 1);
    EXPECT_EQ(Pool().ExplosionIndexes, 1);
}

ENGINE_TEST(SpriteExplosions, CustomBuildersKeepTheirNodeCountsInRange) {
    engine_test::BuildMathTables();
    pyl::SpritePFX pfx;
    // The pool has no slots yet, so the call must return without touching one.
    pfx.Explosion(72, 0.0F, 0.0F);  // before Init: ignored
    EXPECT_TRUE(Pool().Slots.empty());
    pfx.Init(4, 10, 1);
    // Pairs of the count asked for and the count built: 0 is raised to 1, 500 is cut to 200, and
    // 37 passes unchanged.
    for (const auto& [asked, built] : {std::pair{0, 1}, std::pair{500, 200}, std::pair{37, 37}}) {
        pfx.ExplosionCustom(0.0F, 0.0F, 1, 0, 0, 8, 8, 1, asked, 0, 0, false, false, 1.0F, -0.1F, 0.0F, 1.0F, 1.0F,
                            1.0F);
        // The cursor is read again after each builder, since each one fills the next slot. Nine
        // explosions are built in ten slots, so none of them wraps.
        EXPECT_EQ(Slot(1, Pool().Cursor[1]).NodeCount, static_cast<float>(built)) << "ExplosionCustom " << asked;
        pfx.ExplosionCustom2(0.0F, 0.0F, 1, 0, 0, 8, 8, 1, asked, 0, 0, 0.0F, 0.0F, 0.0F, 0.0F, 1.0F, 1.0F, 1.0F, 0.0F,
                             0.0F, 0.0F, -0.1F, 0.0F);
        EXPECT_EQ(Slot(1, Pool().Cursor[1]).NodeCount, static_cast<float>(built)) << "ExplosionCustom2 " << asked;
        pyl::PylExplosionConfig config;
        config.NodesTotal = asked;
        // The config is passed by reference and its count is corrected in place, so a caller who
        // asked for 500 nodes finds 200 there afterwards.
        pfx.ExplosionConfigure(config);
        EXPECT_EQ(config.NodesTotal, built) << "written back";
        EXPECT_EQ(Slot(1, Pool().Cursor[1]).NodeCount, static_cast<float>(built));
    }
    // An animation that does not exist builds nothing.
    const std::int32_t cursor = Pool().Cursor[1];
    // No animation has been defined here, so number 3 does not exist, and the unchanged cursor
    // shows that no slot was used up.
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
    // The two ends of the range the speed is drawn from. Equal values mean a fixed speed, and 0
    // for both a piece that stays in place.
    float speedLow, speedHigh;  // pixels per ms
    // nodeDelay is the wait added for each further node: with 10, node 0 starts at once and node 3
    // after 30 ms. life belongs to a node, duration to the slot, and in style 5 they differ.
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
    // With these scales style 22 should give speeds from 0.02525 x 8 = 0.202 to 0.1 x 8 = 0.8, an
    // AlphaDir of -0.2 x 4 = -0.8, and a Duration of 4000 / 4 = 1000.
    const float v = 4.0F;
    for (const PresetCase& c : cases) {
        SCOPED_TRACE(c.style);
        // Five rounds, because counts, images, speeds and tints can be random. The pool has five
        // slots, so each style reuses those of the style before.
        for (int round = 0; round < 5; ++round) {
            pfx.Explosion(c.style, 500.0F, 400.0F, s, v);
            const pyl::ExplosionSlot& slot = Slot(1, Pool().Cursor[1]);
            const auto count = static_cast<std::int32_t>(slot.NodeCount);
            // This has to stop the test at once, as the loop below uses the count to index the
            // nodes.
            ASSERT_GE(count, c.countLow);
            ASSERT_LE(count, c.countHigh);
            EXPECT_FLOAT_EQ(slot.Duration, c.duration / v);
            for (std::int32_t n = 0; n < count; ++n) {
                const pyl::ExplosionNode& node = slot.Nodes[static_cast<std::size_t>(n + 1)];
                EXPECT_TRUE(node.Active);
                EXPECT_EQ(node.Kind, 0);
                if (c.xStep > 0) {
                    // The random image must start on a whole step of the strip. For style 22 a
                    // SrcX of 48 gives k = 3, while 50 would give 3.125 and fail.
                    const float k = (node.SrcX - c.xLow) / c.xStep;
                    EXPECT_TRUE(k >= 0 && k == std::floor(k) && k < 16) << node.SrcX;
                } else {
                    EXPECT_EQ(node.SrcX, c.xLow);
                }
                EXPECT_EQ((std::vector<float>{node.SrcY, node.Width, node.Height}),
                          (std::vector<float>{c.y, c.w, c.h}));
                EXPECT_EQ(node.Alpha, c.style == 5 ? 200.0F : 255.0F);
                EXPECT_FLOAT_EQ(node.AlphaDir, c.alphaDir * v);
                EXPECT_FLOAT_EQ(node.Scale, c.scale * s);
                EXPECT_FLOAT_EQ(node.ScaleDir, c.scaleDir * s * v);
                const float speed = std::hypot(node.XSpeed, node.YSpeed);
                // The margins of a thousandth absorb the rounding of the scaling and of the square
                // root at the two ends of the range.
                EXPECT_GE(speed, c.speedLow * s * v * 0.999F);
                EXPECT_LE(speed, c.speedHigh * s * v * 1.001F);
                // Node 2 of style 5 waits 10 x 2 / 4 = 5 ms. Node 2 of style 93 waits the full 20
                // ms, because its stagger ignores the speed scale.
                EXPECT_FLOAT_EQ(node.StartDelay, c.nodeDelay * static_cast<float>(n) / (c.style == 93 ? 1.0F : v));
                EXPECT_FLOAT_EQ(node.Life, c.life / v);
                EXPECT_GE(node.Red, c.tintLow);
                EXPECT_GE(node.Green, c.tintLow);
                EXPECT_GE(node.Blue, c.tintLow);
                EXPECT_LE(std::max({node.Red, node.Green, node.Blue}), 255);
                if (c.grey) {
                    EXPECT_TRUE(node.Red == node.Green && node.Green == node.Blue);
                }
                // The presets leave the separate axis scales at their neutral values, so Scale
                // alone decides the size.
                EXPECT_EQ((std::vector<float>{node.XScale, node.YScale, node.XScaleDir, node.YScaleDir}),
                          (std::vector<float>{1, 1, 0, 0}));
            }
        }
    }
}

// Every preset's row of the table: what a node of `style` is given at SizeScale 1 and SpeedScale 1.
enum class Turn : std::uint8_t { None, Start0, RandomStart, Fixed, Bearing };
// The fixed flights send node n to a bearing worked out from n. Diagonal uses 45 + 90 n, Inward
// the same bearings with the sign turned, and DiagonalSlowLast halves the speed of node 3. Random
// checks the size of the speed and leaves the bearing open.
enum class Flight : std::uint8_t { Still, Diagonal, DiagonalSlowLast, Crosswise, Inward, Random };
// How far a node may lie from the centre on each axis at size scale s. A runs from 1 - 4 s to 4 s,
// B from -8 s to 16 s, and Ring from -R s to R s.
enum class Spread : std::uint8_t { Centre, A, B, Ring };
// White and Dim give all three components the same fixed value. Grey draws one value for the
// three, and Each draws them separately.
enum class Tint : std::uint8_t { White, Dim, Grey, Each };

// The defaults describe a single white piece that stands still at the centre and does not turn.
// RowOf changes what differs, so a field it does not mention is expected to hold its default.
struct PresetRow {
    std::int32_t countLow = 1, countHigh = 1;
    float x = 0, y = 0, w = 0, h = 0;
    float xStep = 0;  // image left: x + xStep x k for k from 0 to xSteps - 1
    std::int32_t xSteps = 1;
    // Alpha is not affected by the scales, while alphaDir is a change per millisecond and grows
    // with the speed scale.
    float alpha = 255, alphaDir = -0.2F;
    float scale = 1, scaleDir = 0;
    Turn turn = Turn::None;
    float rotateStart = 0, rotateDir = 0;  // Turn::Fixed
    std::int32_t spinSteps = 0;            // spin: |RotateDir| = k x spinRate for a whole k from 1 to spinSteps
    float spinRate = 0;
    Flight flight = Flight::Still;
    float speed = 0, speedStep = 0;  // Random: speed + speedStep x k for a whole k from 1 to 300
    // Expected in YThrust, multiplied by both scales like a speed. XThrust stays 0 for all
    // presets.
    float gravity = 0;
    Spread spread = Spread::Centre;
    float ring = 0;  // Spread::Ring: the radius R
    float nodeDelay = 0;
    // False for styles 91 to 94, whose stagger stays the same however fast the explosion is
    // played.
    bool delayScaled = true;
    float life = 0, duration = 0;
    Tint tint = Tint::White;
    std::int32_t tintLow = 255;
};

// Builds the expected row from the style's place in its group. Neighbouring styles vary one
// another by size, by growth or by tint, which the arithmetic on the style number expresses. The
// lambdas write into the row by reference.
PresetRow RowOf(std::int32_t style) {
    PresetRow r;
    const auto in = [style](std::int32_t low, std::int32_t high) { return style >= low && style <= high; };
    const auto image = [&r](float x, float y, float w, float h) {
        r.x = x;
        r.y = y;
        r.w = w;
        r.h = h;
    };
    const auto count = [&r](std::int32_t low, std::int32_t high) {
        r.countLow = low;
        r.countHigh = high;
    };
    const auto scale = [&r](float start, float dir) {
        r.scale = start;
        r.scaleDir = dir;
    };
    const auto spin = [&r](Turn turn, std::int32_t steps, float rate) {
        r.turn = turn;
        r.spinSteps = steps;
        r.spinRate = rate;
    };
    const auto random = [&r](float speed, float step, float gravity) {
        r.flight = Flight::Random;
        r.speed = speed;
        r.speedStep = step;
        r.gravity = gravity;
    };
    const auto times = [&r](float delay, float life, float duration) {
        r.nodeDelay = delay;
        r.life = life;
        r.duration = duration;
    };
    const auto tint = [&r](Tint tint, std::int32_t low) {
        r.tint = tint;
        r.tintLow = low;
    };
    // Style 20 gives 0, 21 gives 1 and 22 gives 2, and 85 starts again at 0. Outside the two
    // ranges the value has no meaning and can even be negative, so use it as an index in those
    // branches alone.
    const std::int32_t third = (style - (style >= 85 ? 85 : 20)) % 3;  // small, middle, large: 20 to 43, 85 to 90
    if (in(1, 6)) {
        // The odd styles of the group have two pieces, the even ones four.
        count(style % 2 == 1 ? 2 : 4, style % 2 == 1 ? 2 : 4);
        if (style <= 4) {
            image(0, 0, 32, 29);
        } else {
            image(34, 2, 20, 21);
        }
        r.alpha = style == 1 ? 240.0F : style == 2 ? 250.0F : 200.0F;
        r.alphaDir = -0.3F;
        scale(1, 0.001F);
        r.turn = Turn::RandomStart;
        r.flight = Flight::Diagonal;
        r.speed = 0.01F;
        r.spread = Spread::A;
        times(10, 1000, 1500);
        if (style <= 2) tint(Tint::Dim, 80);
    } else if (in(8, 9)) {
        if (style == 8) {
            image(90, 0, 60, 65);
        } else {
            image(90, 65, 64, 64);
        }
        scale(0.25F, 0.002F);
        if (style == 9) r.turn = Turn::RandomStart;
        times(0, 2000, 2000);
    } else if (in(10, 13)) {
        count(style <= 11 ? 2 : 4, style <= 11 ? 2 : 4);
        image(154, 0, 50, 45);
        r.alphaDir = -0.5F;
        if (style % 2 == 0) {
            scale(0.5F, 0.001F);
        } else {
            scale(1, -0.001F);
        }
        spin(Turn::RandomStart, style <= 11 ? 9 : 11, 0.02F);
        if (style <= 11) {
            random(0.01F, 0, 0);
        } else {
            // The four pieces of styles 12 and 13 take the diagonals, while the two of styles 10
            // and 11 fly at a drawn bearing with one fixed speed.
            r.flight = Flight::DiagonalSlowLast;
            r.speed = 0.02F;
        }
        times(0, style <= 11 ? 2000.0F : 4000.0F, style <= 11 ? 2000.0F : 4000.0F);
    } else if (in(14, 17)) {
        count(4, 4);
        if (style <= 15) {
            image(0, 32, 64, 64);
        } else {
            image(0, 96, 32, 32);
        }
        if (style % 2 == 0) {
            scale(0.5F, 0.0005F);
        } else {
            scale(1.5F, -0.001F);
        }
        spin(Turn::RandomStart, 16, 0.02F);
        r.flight = style == 15 ? Flight::Crosswise : Flight::Diagonal;
        r.speed = style == 14 ? 0.01F : style == 15 ? 0.0055F : 0.005F;
        times(50, 4000, 4000);
    } else if (in(18, 19)) {
        image(58, 1, 32, 32);
        r.alphaDir = -0.15F;
        if (style == 18) {
            scale(2, -0.005F);
        } else {
            scale(0.5F, 0.005F);
        }
        times(0, 2000, 2000);
    } else if (in(20, 37)) {
        const std::int32_t lows[] = {10, 30, 70};
        const std::int32_t highs[] = {30, 50, 100};
        count(lows[third], highs[third]);
        // Groups of three take turns: 20 to 22 shrink, 23 to 25 grow, 26 to 28 shrink, and so on
        // up to 37. Style 29 gives 9 % 6 = 3 and so grows.
        const bool shrinking = (style - 20) % 6 < 3;
        if (style <= 25) {
            image(0, 130, 16, 16);
            r.xStep = 16;
            r.xSteps = 16;
            if (shrinking) {
                scale(2, -0.001F);
            } else {
                scale(1, 0.001F);
            }
            spin(Turn::RandomStart, 32, 0.01F);
        } else {
            image(155, 48, 18, 18);
            if (shrinking) {
                scale(2, -0.0015F);
            } else {
                scale(0.5F, 0.0015F);
            }
            spin(Turn::RandomStart, 32, 0.02F);
            // Of the styles with this image, 26 to 31 are grey and 32 to 37 coloured.
            if (style <= 31) {
                tint(Tint::Grey, 190);
            } else {
                tint(Tint::Each, 10);
            }
        }
        // The fastest piece gets 0.025 + 300 x 0.00025 = 0.1 pixels per ms, the slowest 0.02525.
        random(0.025F, 0.00025F, 0.0001F);
        times(0, 4000, 4000);
    } else if (in(38, 43)) {
        const std::int32_t lows[] = {10, 30, 70};
        const std::int32_t highs[] = {30, 50, 100};
        // The radius grows with the number of pieces, so the larger versions spread wider as well
        // as denser.
        const float radii[] = {40, 50, 60};
        count(lows[third], highs[third]);
        image(180, 50, 40, 41);
        scale(2, -0.004F);
        r.spread = Spread::Ring;
        r.ring = radii[third];
        times(30, 4000, 4000);
        if (style <= 40) {
            tint(Tint::Grey, 200);
        } else {
            tint(Tint::Each, 10);
        }
    } else if (in(44, 45)) {
        count(4, 4);
        image(0, 150, 50, 50);
        if (style == 44) {
            scale(1, 0.001F);
        } else {
            scale(1.5F, -0.001F);
        }
        spin(Turn::RandomStart, 32, 0.005F);
        // Style 45 shrinks and its pieces fly towards the centre, the reverse of style 44.
        r.flight = style == 44 ? Flight::Diagonal : Flight::Inward;
        r.speed = style == 44 ? 0.01F : 0.004F;
        r.spread = Spread::A;
        times(0, 2000, 2000);
    } else if (in(46, 51) || style == 72) {
        // Style 72 also lies between 52 and 84 and must be caught here first. In the next branch
        // its image index would be (72 - 73) % 3 = -1.
        if (style == 72) {
            image(204, 0, 31, 31);
        } else if (style <= 48) {
            image(50, 150, 86, 46);
        } else {
            image(135, 150, 87, 49);
        }
        scale(0.25F, 0.002F);
        // The turned versions mirror each other: one starts at 315 degrees and turns clockwise,
        // the other starts at 45 and turns back at the same rate. Styles 46, 49 and 72 do not
        // turn.
        if (style == 47 || style == 50) {
            r.turn = Turn::Fixed;
            r.rotateStart = 315;
            r.rotateDir = 0.08F;
        } else if (style == 48 || style == 51) {
            r.turn = Turn::Fixed;
            r.rotateStart = 45;
            r.rotateDir = -0.08F;
        }
        times(0, 2000, 2000);
    } else if (in(52, 84)) {
        const float glints[5][4] = {
            {1, 202, 18, 18}, {21, 202, 18, 18}, {41, 201, 21, 19}, {65, 197, 29, 29}, {99, 197, 27, 26}};
        const float flares[3][4] = {{129, 199, 32, 33}, {165, 202, 32, 30}, {200, 202, 32, 33}};
        // The images repeat in order within each variant. Style 53 takes image 1, and style 71
        // gives 19 % 5 = 4, the last of the five. From 73 on there are three images.
        const float* i = style <= 71 ? glints[(style - 52) % 5] : flares[(style - 73) % 3];
        image(i[0], i[1], i[2], i[3]);
        r.alphaDir = -0.15F;
        scale(0.5F, 0.005F);
        // These spin but start at angle 0. That differs from the random start of the other
        // spinning groups and has a test of its own below.
        if (in(62, 71) || in(79, 84)) spin(Turn::Start0, 32, 0.005F);
        times(0, 2500, 2500);
        if (in(57, 61) || in(67, 71) || in(76, 78) || in(82, 84)) tint(Tint::Each, 10);
    } else if (in(85, 90)) {
        const std::int32_t counts[] = {40, 70, 100};
        count(counts[third], counts[third]);
        image(200, 95, 3, 20);
        r.xStep = 4;
        r.xSteps = 8;
        r.turn = Turn::Bearing;
        // No gravity here: the streaks are turned to their bearing once, when they are built, and
        // a pull would bend their path away from it.
        random(0.025F, 0.00025F, 0);
        times(0, 4000, 4000);
        if (style >= 88) tint(Tint::Each, 10);
    } else if (in(91, 94)) {
        if (style <= 92) {
            count(8, 30);
            image(240, 0, 8, 8);
            if (style == 91) {
                scale(2, 0.0061F);
            } else {
                scale(5, -0.0009F);
            }
            spin(Turn::RandomStart, 32, 0.01F);
            random(0.02F, 0.0003F, 0.000045F);
        } else {
            count(16, 60);
            image(250, 0, 1, 1);
            if (style == 93) {
                scale(1, 0.02F);
            } else {
                scale(15, -0.005F);
            }
            spin(Turn::RandomStart, 40, 0.01F);
            random(0.01F, 0.0003F, 0.000045F);
        }
        r.spread = Spread::B;
        times(10, 4000, 4000);
        // Without this the expected wait of a node would be divided by the speed scale, 2.5 ms a
        // node instead of 10 in the test below.
        r.delayScaled = false;
        tint(Tint::Each, 50);
    }
    // A style that no branch covers comes back as the plain defaults, not as an error, so callers
    // have to skip it themselves.
    return r;
}

constexpr std::int32_t kNoPreset = 7;

// The smallest and largest of the values seen.
struct Span {
    // Low starts far above high, so the first value added becomes both ends.
    float low = 1e9F, high = -1e9F;
    void Add(float value) {
        low = std::min(low, value);
        high = std::max(high, value);
    }
};

// Built at SizeScale 2 and SpeedScale 4 until each preset has given about 400 nodes: every node lies inside
// its row, and the random draws reach both ends of their ranges.
ENGINE_TEST(SpriteExplosions, EveryPresetBuildsItsRow) {
    engine_test::BuildMathTables();
    pyl::SpritePFX pfx;
    pfx.Init(4, 5, 1);
    const float s = 2.0F;
    const float v = 4.0F;
    const float x0 = 500.0F;
    const float y0 = 400.0F;
    for (std::int32_t style = 1; style <= 94; ++style) {
        if (style == kNoPreset) continue;
        SCOPED_TRACE(style);
        const PresetRow r = RowOf(style);
        // Collected over all the rounds of one style and compared after the loop, because a single
        // explosion need not reach the ends of a random range.
        Span counts, frames, offsets, speeds, tints;
        bool tintsDiffer = false;
        // Dividing by the lowest count gives 400 rounds to a single-piece preset, 100 to one with
        // four pieces, and 4 to one with a hundred.
        for (int round = 0; round < 400 / r.countLow; ++round) {
            pfx.Explosion(style, x0, y0, s, v);
            const pyl::ExplosionSlot& slot = Slot(1, Pool().Cursor[1]);
            const auto nodes = static_cast<std::int32_t>(slot.NodeCount);
            counts.Add(static_cast<float>(nodes));
            ASSERT_GE(nodes, r.countLow);
            ASSERT_LE(nodes, r.countHigh);
            ASSERT_FLOAT_EQ(slot.Duration, r.duration / v);
            for (std::int32_t n = 0; n < nodes; ++n) {
                const pyl::ExplosionNode& node = slot.Nodes[static_cast<std::size_t>(n + 1)];
                // Without a strip the difference itself is used. It must then come out as 0,
                // because the check after the loop expects 0 for both its lowest and highest
                // value.
                const float frame = r.xStep > 0 ? (node.SrcX - r.x) / r.xStep : node.SrcX - r.x;
                frames.Add(frame);
                ASSERT_EQ(frame, std::floor(frame)) << node.SrcX;
                ASSERT_EQ((std::vector<float>{node.SrcY, node.Width, node.Height}),
                          (std::vector<float>{r.y, r.w, r.h}));
                ASSERT_EQ(node.Alpha, r.alpha);
                ASSERT_FLOAT_EQ(node.AlphaDir, r.alphaDir * v);
                ASSERT_FLOAT_EQ(node.Scale, r.scale * s);
                ASSERT_FLOAT_EQ(node.ScaleDir, r.scaleDir * s * v);
                ASSERT_FLOAT_EQ(node.StartDelay, r.nodeDelay * static_cast<float>(n) / (r.delayScaled ? v : 1.0F));
                ASSERT_FLOAT_EQ(node.Life, r.life / v);

                // Flight: fixed bearings at a known speed, or a drawn bearing and speed.
                float bearing = -1.0F;
                // A copy, since the last piece of one flight halves it and the row is needed
                // unchanged for the next explosion.
                float speed = r.speed;
                switch (r.flight) {
                    case Flight::Diagonal:
                    case Flight::Inward:
                        bearing = 45.0F + 90.0F * static_cast<float>(n);
                        break;
                    case Flight::DiagonalSlowLast:
                        bearing = 45.0F + 90.0F * static_cast<float>(n);
                        if (n == 3) speed /= 2;
                        break;
                    case Flight::Crosswise:
                        bearing = std::array<float, 4>{225, 315, 45, 135}[static_cast<std::size_t>(n)];
                        break;
                    case Flight::Random: {
                        // The scales are divided out again, so the drawn speed can be compared
                        // with the row directly.
                        const float drawn = std::hypot(node.XSpeed, node.YSpeed) / (s * v);
                        // Turns the speed back into the number of steps drawn: 0.1 gives (0.1 -
                        // 0.025) / 0.00025 = 300. Without a step it is the ratio to the row's
                        // speed, which should be 1.
                        speeds.Add(r.speedStep > 0 ? (drawn - r.speed) / r.speedStep : drawn / r.speed);
                        break;
                    }
                    case Flight::Still:
                        ASSERT_EQ(node.XSpeed, 0.0F);
                        ASSERT_EQ(node.YSpeed, 0.0F);
                        break;
                }
                // Still and Random leave the bearing at -1 and skip this check.
                if (bearing >= 0) {
                    const float out = r.flight == Flight::Inward ? -1.0F : 1.0F;
                    const float radians = bearing * 3.14159265F / 180.0F;
                    // Sine for X and minus cosine for Y turn a bearing from the compass into
                    // screen directions. Node 0 at 45 degrees moves right and up, and node 1 at
                    // 135 degrees right and down.
                    ASSERT_NEAR(node.XSpeed, out * s * v * speed * std::sin(radians), 1e-5F) << n;
                    ASSERT_NEAR(node.YSpeed, -out * s * v * speed * std::cos(radians), 1e-5F) << n;
                }
                ASSERT_EQ(node.XThrust, 0.0F);
                ASSERT_FLOAT_EQ(node.YThrust, r.gravity * v * s);

                // Placement: the offset from the centre on both axes, in whole pixels.
                for (const float offset : {node.X - x0, node.Y - y0}) {
                    switch (r.spread) {
                        case Spread::Centre:
                            ASSERT_EQ(offset, 0.0F);
                            break;
                        case Spread::A:
                            // Adding 4 s moves the range to 1 up to 8 s, which is 1 to 16 at the
                            // scale used here.
                            offsets.Add(offset + 4 * s);
                            break;
                        case Spread::B:
                            offsets.Add(offset);
                            break;
                        case Spread::Ring:
                            // Dividing by the size scale and adding the radius gives 0 to 2 R. For
                            // a radius of 40 an offset of -80 becomes 0 and one of 80 becomes 80.
                            offsets.Add(offset / s + r.ring);
                            break;
                    }
                    ASSERT_EQ(offset, std::floor(offset));
                }

                switch (r.tint) {
                    case Tint::White:
                    case Tint::Dim:
                        ASSERT_EQ((std::vector<std::int32_t>{node.Red, node.Green, node.Blue}),
                                  (std::vector<std::int32_t>(3, r.tintLow)));
                        break;
                    case Tint::Grey:
                        ASSERT_TRUE(node.Red == node.Green && node.Green == node.Blue);
                        // A grey tint is random too, so its components also go into the range that
                        // is checked after the loop.
                        [[fallthrough]];
                    case Tint::Each:
                        for (const std::int32_t c : {node.Red, node.Green, node.Blue}) tints.Add(static_cast<float>(c));
                        // Stays set once a node shows two different components. It separates three
                        // independent draws from one draw used three times.
                        tintsDiffer = tintsDiffer || node.Red != node.Green || node.Green != node.Blue;
                        break;
                }
                ASSERT_EQ(node.Kind, 0);
                ASSERT_TRUE(node.Active);
            }
        }
        EXPECT_EQ(frames.low, 0.0F);
        // Together with the lowest value this shows that both ends of the strip get used: 0 and 15
        // for the 16 images of style 20.
        EXPECT_EQ(frames.high, static_cast<float>(r.xSteps - 1));
        if (r.flight == Flight::Random) {
            // In steps of speedStep above speed, 1 to 300; a preset without a step flies at its speed.
            const float top = r.speedStep > 0 ? 300.0F : 1.0F;
            EXPECT_GE(speeds.low, 0.95F);
            // The draw need not hit its ends exactly, but has to come within a tenth of the range:
            // at most 31 at the bottom and at least 270 at the top for 300 steps.
            EXPECT_LE(speeds.low, 1.0F + 0.1F * top);
            EXPECT_LE(speeds.high, top + 0.05F);
            EXPECT_GE(speeds.high, 0.9F * top);
        }
        if (r.spread != Spread::Centre) {
            const float low = r.spread == Spread::A ? 1.0F : r.spread == Spread::B ? -8 * s : 0.0F;
            const float high = r.spread == Spread::A ? 8 * s : r.spread == Spread::B ? 16 * s : 2 * r.ring;
            // Both ends must be hit exactly, which shows that the range is neither cut short nor
            // overrun. Each node adds two offsets, one for each axis.
            EXPECT_EQ(offsets.low, low);
            EXPECT_EQ(offsets.high, high);
        }
        if (r.tint == Tint::Grey || r.tint == Tint::Each) {
            EXPECT_GE(tints.low, static_cast<float>(r.tintLow));
            // For a lowest tint of 190 the smallest value seen may be at most 190 + 6.5.
            EXPECT_LE(tints.low, static_cast<float>(r.tintLow) + 0.1F * static_cast<float>(255 - r.tintLow));
            EXPECT_LE(tints.high, 255.0F);
            EXPECT_EQ(tintsDiffer, r.tint == Tint::Each);
        }
    }
}

// The start angle and the spin of every preset's nodes: a random start only where the row gives one; the
// glow presets that spin (62 to 71, 79 to 84) start unturned, as their plain siblings do.
ENGINE_TEST(SpriteExplosions, PresetsStartTurnedOnlyWhereTheirRowSaysSo) {
    engine_test::BuildMathTables();
    pyl::SpritePFX pfx;
    pfx.Init(4, 5, 1);
    const float v = 2.0F;
    for (std::int32_t style = 1; style <= 94; ++style) {
        if (style == kNoPreset) continue;
        SCOPED_TRACE(style);
        const PresetRow r = RowOf(style);
        // One turned node is enough to set this. A style that should start unturned must therefore
        // have no such node in any round.
        bool turned = false;
        Span steps;
        for (int round = 0; round < 400 / r.countLow; ++round) {
            pfx.Explosion(style, 500.0F, 400.0F, 1.0F, v);
            const pyl::ExplosionSlot& slot = Slot(1, Pool().Cursor[1]);
            for (std::int32_t n = 1; n <= static_cast<std::int32_t>(slot.NodeCount); ++n) {
                const pyl::ExplosionNode& node = slot.Nodes[static_cast<std::size_t>(n)];
                switch (r.turn) {
                    case Turn::None:
                    case Turn::Start0:
                        ASSERT_EQ(node.Rotate, 0.0F);
                        break;
                    case Turn::Fixed:
                        ASSERT_EQ(node.Rotate, r.rotateStart);
                        ASSERT_FLOAT_EQ(node.RotateDir, r.rotateDir * v);
                        break;
                    case Turn::RandomStart:
                        // A random start is drawn in whole degrees.
                        ASSERT_EQ(node.Rotate, std::floor(node.Rotate));
                        break;
                    case Turn::Bearing: {
                        // Turned to its own direction of travel.
                        const float travel = std::atan2(node.XSpeed, -node.YSpeed) * 180.0F / 3.14159265F;
                        const float gap = std::fabs(std::fmod(travel + 360.0F, 360.0F) - node.Rotate);
                        // The smaller of the two ways round the circle counts. A travel of 359.8
                        // and a Rotate of 0 are 0.2 degrees apart, not 359.8.
                        ASSERT_LE(std::min(gap, 360.0F - gap), 0.6F) << n;
                        break;
                    }
                }
                ASSERT_GE(node.Rotate, 0.0F);
                ASSERT_LE(node.Rotate, 360.0F);
                turned = turned || node.Rotate != 0.0F;
                if (r.spinSteps > 0) {
                    // With a spin rate of 0.01 and v = 2, a RotateDir of -0.06 is 3 steps,
                    // recorded as -3 below so that both directions of turning are seen.
                    const float k = std::fabs(node.RotateDir) / (r.spinRate * v);
                    ASSERT_NEAR(k, std::round(k), 1e-3F);
                    steps.Add(std::round(k) * (node.RotateDir < 0 ? -1.0F : 1.0F));
                } else if (r.turn != Turn::Fixed) {
                    ASSERT_EQ(node.RotateDir, 0.0F);
                }
            }
        }
        // Start0 is missing on purpose: those presets spin, but must begin at angle 0.
        EXPECT_EQ(turned, r.turn == Turn::RandomStart || r.turn == Turn::Fixed || r.turn == Turn::Bearing);
        if (r.spinSteps > 0) {
            // Both ways, from 1 step to the row's most.
            EXPECT_EQ(steps.low, static_cast<float>(-r.spinSteps));
            EXPECT_EQ(steps.high, static_cast<float>(r.spinSteps));
        }
    }
}

ENGINE_TEST(SpriteExplosions, PresetMotionAndTintOverrides) {
    engine_test::BuildMathTables();
    pyl::SpritePFX pfx;
    pfx.Init(4, 5, 1);
    // Style 12: the four diagonals, the piece heading up-left at half speed.
    pfx.Explosion(12, 0.0F, 0.0F, 2.0F, 1.0F);
    const pyl::ExplosionSlot& slot = Slot(1, 1);
    // Speed 0.02 at size scale 2 is 0.04 along the diagonal, so each axis gets 0.04 / 1.414, about
    // 0.028.
    const float d = 0.04F / std::sqrt(2.0F);
    // In the order of the nodes: up-right, down-right, down-left, and up-left with half of each
    // component.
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
        // The overrides were 0, 128 and -1. The -1 leaves blue at the preset's 255, while the 0 is
        // taken as a real value.
        EXPECT_EQ((std::vector<std::int32_t>{node.Red, node.Green, node.Blue}),
                  (std::vector<std::int32_t>{0, 128, 255}));
        const float travel = std::atan2(node.XSpeed, -node.YSpeed) * 180.0F / 3.14159265F;
        EXPECT_NEAR(std::fmod(travel + 360.0F, 360.0F), std::fmod(node.Rotate, 360.0F), 0.6F) << n;
    }
    // Style 1 keeps its dim tint when no override is given.
    pfx.Explosion(1, 0.0F, 0.0F);
    EXPECT_EQ(Slot(1, 3).Nodes[1].Red, 80);
}

// Texture slot 99 is never loaded: the pass steps the pieces but draws nothing, so their motion is read
// straight from the pool.
constexpr std::int32_t kNoTexture = 99;

// Three pieces of one uniform burst, staggered 30 ms apart, with a sideways push, gravity and the map drift,
// stepped 10 ms a frame: a piece moves only once its wait is over, then by its speed plus the drift, and
// its speed gains the thrust after each step.
ENGINE_TEST(SpriteExplosions, ThePassMovesEachPieceAfterItsStaggerWithThrustGravityAndDrift) {
    engine_test::BuildMathTables();
    pyl::SpritePFX pfx;
    pyl::SpriteEngine engine;
    pfx.Init(kNoTexture, 4, 1);
    const float drift[2] = {0.01F, -0.02F};
    // The drift lives in the store, not in the engine object, which is how a call here reaches the
    // explosion pass.
    engine.SetMiscAddXY(drift[0], drift[1]);
    const float start[2] = {100.0F, 50.0F};
    const float speed[2] = {0.05F, -0.1F};
    const float thrust[2] = {0.001F, 0.002F};
    pfx.ExplosionCustom2(start[0], start[1], kNoTexture, 0, 0, 8, 8, 1, 3, 0, 0, speed[0], speed[1], thrust[0],
                         thrust[1], 1.0F, 1.0F, 1.0F, 0.0F, 0.0F, 0.0F, 0.0F, 0.0F, 0.0F, 30);
    const float dt = 10.0F;
    // Set by hand, as no engine frame runs here; the pass reads its step from the timing of the
    // current context.
    pyl::EngineContext::Current().Timing.Delta = dt;
    for (int frame = 0; frame < 10; ++frame) pfx.RenderExplosions(1);
    // The drift is shared, so it is put back to 0 as soon as the passes are done.
    engine.SetMiscAddXY(0.0F, 0.0F);

    const pyl::ExplosionSlot& slot = Slot(1, 1);
    for (std::size_t n = 0; n < 3; ++n) {
        const pyl::ExplosionNode& node = slot.Nodes[n + 1];
        // Node n waits 30 n ms, that is 3 n frames, and steps in the frames after.
        const double k = 10.0 - 3.0 * static_cast<double>(n);
        const float at[2] = {node.X, node.Y};
        const float moving[2] = {node.XSpeed, node.YSpeed};
        for (std::size_t axis = 0; axis < 2; ++axis) {
            const double a = thrust[axis];
            // The thrust joins after a step, so step number i has gained it i - 1 times, and the
            // sum is k (k - 1) / 2. For node 0 on X this gives 100 + 100 x 0.06 + 0.001 x 100 x 45
            // = 110.5.
            const double expected = start[axis] + k * dt * (drift[axis] + speed[axis]) + a * dt * dt * k * (k - 1) / 2;
            EXPECT_NEAR(at[axis], expected, 1e-3) << "node " << n << " axis " << axis;
            // The speed has gained the thrust k times, once more than the last step used: 0.05 +
            // 0.001 x 100 = 0.15 for node 0 on X.
            EXPECT_NEAR(moving[axis], speed[axis] + a * dt * k, 1e-5) << "node " << n << " axis " << axis;
        }
        EXPECT_EQ(node.StartDelay, 0.0F);
    }
    // The slot's own time runs from the first pass, whatever its nodes are waiting for: 4000 - 100
    // = 3900.
    EXPECT_FLOAT_EQ(slot.Duration, 4000.0F - 10.0F * dt);
}

// An animated explosion of 8 frames at 0.01 frames per ms, stepped 100 ms a frame: each render shows one
// frame and moves on to the next, taking that frame's cell and texture, and the render that passes the last
// frame ends the explosion. Only the drift moves the piece. A second one fading 0.5 per ms ends on the first
// render that takes its alpha below 0, whatever its frame.
ENGINE_TEST(SpriteExplosions, AnAnimatedExplosionPlaysItsFramesOnceThenEnds) {
    engine_test::BuildMathTables();
    pyl::Sprite sprite;
    sprite.Init(1);
    pyl::SpriteAnimateDefine define;
    // Each frame has a column and row pair in the first list and a texture number in the second.
    // Textures differ from frame to frame, so a frame whose texture was not switched along with
    // its cell would be noticed.
    ASSERT_TRUE(define.Add("burst", 0, 0, 16, 16, 8, "0,0,1,0,2,0,3,0,4,1,5,1,6,1,7,1", "91,92,93,94,95,96,97,98"));
    const float animation = static_cast<float>(define.GetIndex("burst"));
    pyl::SpritePFX pfx;
    pyl::SpriteEngine engine;
    pfx.Init(kNoTexture, 4, 1);
    engine.SetMiscAddXY(0.02F, 0.0F);
    pfx.ExplosionAnim(40.0F, 60.0F, animation, 0.01F);
    const pyl::ExplosionSlot& slot = Slot(1, 1);
    const pyl::ExplosionNode& node = slot.Nodes[1];
    EXPECT_EQ(slot.Texture, 91);
    // 100 ms at 0.01 frames per ms is one frame for each render.
    pyl::EngineContext::Current().Timing.Delta = 100.0F;
    for (std::int32_t render = 1; render <= 7; ++render) {
        pfx.RenderExplosions(1);
        // The slot must last through seven renders. The eighth ends it, and that is checked after
        // the loop.
        ASSERT_TRUE(slot.Active) << "render " << render;
        // Frame render + 1 is next: column render, row 0 for frames 1 to 4 and 1 after.
        EXPECT_EQ(node.FrameCol, render) << "render " << render;
        EXPECT_EQ(node.FrameRow, render + 1 > 4 ? 1 : 0) << "render " << render;
        EXPECT_EQ(slot.Texture, 91 + render) << "render " << render;
        // The drift adds 0.02 x 100 = 2 pixels on X for each render; an animated explosion has no
        // speed of its own here.
        EXPECT_NEAR(node.X, 40.0F + 2.0F * static_cast<float>(render), 1e-4F) << "render " << render;
        EXPECT_EQ(node.Y, 60.0F);
    }
    pfx.RenderExplosions(1);
    EXPECT_FALSE(slot.Active) << "the eighth render passes the last frame";
    engine.SetMiscAddXY(0.0F, 0.0F);

    // Alpha 255 fading 0.5 per ms, 10 ms a frame: 0 after 51 renders, below 0 on the 52nd.
    pfx.ExplosionAnim(40.0F, 60.0F, animation, 0.0001F, 1.0F, 0.0F, 255.0F, -0.5F);
    // The second explosion uses the next slot, so the finished one in slot 1 does not matter to
    // it.
    const pyl::ExplosionSlot& fading = Slot(1, 2);
    pyl::EngineContext::Current().Timing.Delta = 10.0F;
    // At 0.0001 frames per ms these 510 ms advance the animation by about 0.05 frames, so the fade
    // is the only thing that can end it.
    for (int render = 1; render <= 51; ++render) pfx.RenderExplosions(1);
    EXPECT_TRUE(fading.Active);
    // Exactly 255 - 51 x 5 = 0. An alpha of 0 still counts as alive.
    EXPECT_EQ(fading.Nodes[1].Alpha, 0.0F);
    pfx.RenderExplosions(1);
    EXPECT_FALSE(fading.Active);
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
        // The image has to be on disk in the display's own folder, because the texture is loaded
        // by file name and not from the surface.
        EXPECT_EQ(gfx::SaveSurfaceToFile(display.dir / "effects.bmp", gfx::kImageFileBmp, *surface), gfx::kOk);
        EXPECT_TRUE(display.engine.Texture().Load(1, "effects.bmp", 0));
        pfx.Init(1, 10, 2);
    }

    // Declared before pfx, so the display is built first and destroyed last.
    engine_test::HeadlessEngine display;
    pyl::SpritePFX pfx;
};

ENGINE_TEST(SpriteExplosions, AnExplosionGrowsFadesAndEndsOverItsLifetime) {
    ExplosionScene scene;
    pyl::EngineContext& context = scene.display.Context();
    // The fraction matters: the expected X below takes off 20, not 20.5, so the camera has to be
    // cut to a whole pixel.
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
    // Two frames of delay and twenty of lifetime, with one more to go past the end.
    for (int frame = 0; frame < 23; ++frame) {
        scene.display.FramePixels([&] {
            context.Timing.Delta = 100.0F;
            // A marker that no draw of this scene produces. If it is still there after the pass,
            // nothing was drawn in that frame.
            context.DrawArgs.Translation = {-999.0F, -999.0F};
            scene.pfx.RenderExplosions(1);
            frames.push_back({context.DrawArgs.Translation.x != -999.0F, context.DrawArgs.Scaling.x,
                              context.DrawArgs.Translation.x, context.DrawArgs.Translation.y});
        });
    }
    // Frames 1 and 2 count down the delay (150 ms); from frame 3 the piece steps 100 ms a frame and is drawn
    // until its alpha (255 - 0.2 t) falls below 0 at t = 1300.
    for (std::size_t f = 0; f < frames.size(); ++f) {
        // f counts from 0, so these are frames 3 to 14, twelve draws in all. The last one has t =
        // 1200 and an alpha of 255 - 240 = 15.
        const bool drawn = f >= 2 && f <= 13;
        EXPECT_EQ(frames[f].drawn, drawn) << "frame " << f + 1;
        if (!drawn) continue;
        // The piece steps before it is drawn, so the first draw already shows t = 100 and a scale
        // of 0.45.
        const float t = 100.0F * static_cast<float>(f - 1);
        const float scale = 0.25F + 0.002F * t;
        EXPECT_NEAR(frames[f].scale, scale, 1e-5F) << "frame " << f + 1;
        // The size is rounded to a whole pixel first and then halved as an integer. At scale 0.45,
        // 13.95 becomes 14 and half of it is 7, which puts the image at X 193 - 20 + 3 = 176 and Y
        // 93.
        const auto half = static_cast<float>(static_cast<std::int32_t>(std::nearbyint(31.0F * scale)) / 2);
        EXPECT_EQ(frames[f].x, std::floor(200.0F - half) - 20.0F + 3.0F) << "frame " << f + 1;
        EXPECT_EQ(frames[f].y, std::floor(100.0F - half)) << "frame " << f + 1;
    }
    // The slot lives on, drawing nothing, until its 2000 ms have run: 20 frames after the delay.
    EXPECT_FALSE(Slot(1, 1).Active);
}

}  // namespace
