// The value effects of the sprite step: the shared styles on every block, the timed resets and removals,
// the sprite's own styles (scale out and back, in and out, distances; rotation toward, with and along;
// random turns; the tint flash, fade on and off, fade in), unknown styles, and the effect starters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine_support.h"
#include "engine_thread.h"
#include "pylengine/sprite.h"
#include "pylengine/sprite_engine.h"
#include "sprite_test_support.h"
#include "sprites/sprite_pass.h"

namespace {

using sprite_test::Rec;

// A store of `sprites` sprites, 8 x 8 each and on, with the math tables built; frames run the sprite step.
class Effects {
public:
    explicit Effects(std::int32_t sprites = 2) {
        engine_test::BuildMathTables();
        sprite.Init(sprites);
        for (std::int32_t s = 1; s <= sprites; ++s) sprite.Activate(s, 0.0F, 0.0F, 1, 0, 0, 0, 0, 8, 8);
    }

    // One frame of the step for sprite 1.
    pyl::StepResult Frame(float delta) { return sprite_test::StepSprite(1, delta); }
    void Frames(std::int32_t count, float delta) {
        for (std::int32_t i = 0; i < count; ++i) Frame(delta);
    }

    pyl::Sprite sprite;
    pyl::SpriteEngine engine;
};

// One value effect block of a sprite record, addressed alike for the table tests.
struct Block {
    const char* name;
    float pyl::SpriteRecord::*value;
    pyl::ValueEffect pyl::SpriteRecord::*effect;
    std::function<void(pyl::SpriteEngine&, float start, float dir, float min, float max, float length, float style)>
        start;
};

const std::vector<Block>& Blocks() {
    static const std::vector<Block> blocks = {
        {"scale", &pyl::SpriteRecord::Scaled, &pyl::SpriteRecord::ScaleEffect,
         [](pyl::SpriteEngine& e, float v, float d, float lo, float hi, float l, float s) {
             e.SetScaling(1, v, d, lo, hi, l, s);
         }},
        {"x scale", &pyl::SpriteRecord::XScaled, &pyl::SpriteRecord::XScaleEffect,
         [](pyl::SpriteEngine& e, float v, float d, float lo, float hi, float l, float s) {
             e.SetXScaling(1, v, d, lo, hi, l, s);
         }},
        {"y scale", &pyl::SpriteRecord::YScaled, &pyl::SpriteRecord::YScaleEffect,
         [](pyl::SpriteEngine& e, float v, float d, float lo, float hi, float l, float s) {
             e.SetYScaling(1, v, d, lo, hi, l, s);
         }},
        {"rotation", &pyl::SpriteRecord::Rotate, &pyl::SpriteRecord::RotateEffect,
         [](pyl::SpriteEngine& e, float v, float d, float lo, float hi, float l, float s) {
             e.SetRotating(1, v, d, lo, hi, l, s);
         }},
        {"alpha", &pyl::SpriteRecord::Alpha, &pyl::SpriteRecord::AlphaEffect,
         [](pyl::SpriteEngine& e, float v, float d, float lo, float hi, float l, float s) {
             e.SetAlphaFading(1, v, d, lo, hi, l, s);
         }},
    };
    return blocks;
}

ENGINE_TEST(SpriteEffects, SharedStylesActAtTheLimitsOfEveryBlock) {
    // Limits 0.5 to 1.5 (times 100 for the rotation and alpha blocks, whose limits the starters clamp),
    // step 0.001 per ms, one frame of 20 ms from just below the upper limit.
    struct Case {
        std::int32_t style;
        float after;  // the value after the frame, in units of the scale block
        bool effectOn;
        bool spriteOn;
    };
    const Case cases[] = {
        {0, 0.5F, true, true},     // 1.51 wraps to the lower limit
        {3, 1.49F, true, true},    // turns round and takes the step back
        {6, 1.5F, false, true},    // held at the limit
        {8, 1.51F, false, false},  // the sprite is removed, the value left beyond the limit
    };
    for (const Block& block : Blocks()) {
        const float unit = block.value == &pyl::SpriteRecord::Scaled || block.value == &pyl::SpriteRecord::XScaled ||
                                   block.value == &pyl::SpriteRecord::YScaled
                               ? 1.0F
                               : 100.0F;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << block.name << ", style " << c.style);
            Effects fx(1);
            block.start(fx.engine, 1.49F * unit, 0.001F * unit, 0.5F * unit, 1.5F * unit, 0.0F,
                        static_cast<float>(c.style));
            fx.Frame(20.0F);
            EXPECT_NEAR(Rec(1).*block.value, c.after * unit, 1e-4F * unit);
            EXPECT_EQ((Rec(1).*block.effect).On, c.effectOn);
            EXPECT_EQ(Rec(1).Enabled, c.spriteOn ? 1 : 0);
        }
    }
}

ENGINE_TEST(SpriteEffects, RunningToALimitStopsThereOrResets) {
    // Alpha style 6 rising from 200 at 0.1 per ms: never above 255, then off with the alpha left at 255.
    Effects fx(1);
    fx.engine.SetAlphaFading(1, 200.0F, 0.1F, 0.0F, 255.0F, 0.0F, 6.0F);
    std::int32_t frames = 0;
    while (fx.engine.IsAlphaFading(1) && frames < 100) {
        fx.Frame(20.0F);
        EXPECT_LE(Rec(1).Alpha, 255.0F);
        ++frames;
    }
    EXPECT_EQ(frames, 28);  // 200 + 28 x 2 passes 255
    EXPECT_EQ(Rec(1).Alpha, 255.0F);
    EXPECT_EQ(Rec(1).Enabled, 1);

    // Style 7 resets to each block's neutral value at the limit.
    for (const Block& block : Blocks()) {
        SCOPED_TRACE(block.name);
        Effects reset(1);
        block.start(reset.engine, 10.0F, 1.0F, 0.0F, 15.0F, 0.0F, 7.0F);
        reset.Frame(10.0F);
        const float neutral = block.value == &pyl::SpriteRecord::Rotate  ? 0.0F
                              : block.value == &pyl::SpriteRecord::Alpha ? 255.0F
                                                                         : 1.0F;
        EXPECT_EQ(Rec(1).*block.value, neutral);
        EXPECT_FALSE((Rec(1).*block.effect).On);
    }
}

ENGINE_TEST(SpriteEffects, TimedStylesResetOrRemoveWhenTheirLengthRunsOut) {
    // Rotation style 1 for 1000 ms at 20 ms a frame: the 50th frame brings the length below 1. The turn
    // stays far from its limits, so only the reset can bring it back to 0.
    Effects fx(1);
    fx.engine.SetRotating(1, 0.0F, 0.1F, 0.0F, 360.0F, 1000.0F, 1.0F);
    fx.Frames(49, 20.0F);
    EXPECT_TRUE(fx.engine.IsRotating(1));
    EXPECT_FLOAT_EQ(Rec(1).Rotate, 98.0F);
    fx.Frame(20.0F);
    EXPECT_FALSE(fx.engine.IsRotating(1));
    EXPECT_EQ(Rec(1).Rotate, 0.0F);
    EXPECT_EQ(Rec(1).Enabled, 1);

    // Scale style 2 for 100 ms removes the sprite in the fifth frame; the alpha block after it does not run.
    Effects removal(1);
    removal.engine.SetScaling(1, 1.0F, 0.001F, 0.5F, 1.5F, 100.0F, 2.0F);
    removal.engine.SetAlphaFading(1, 100.0F, 1.0F, 0.0F, 255.0F, 0.0F, 0.0F);
    removal.sprite.SetRGB(1, 255.0F, 255.0F, 255.0F);
    removal.Frames(4, 20.0F);
    EXPECT_EQ(Rec(1).Alpha, 180.0F);
    EXPECT_EQ(removal.Frame(20.0F), pyl::StepResult::SwitchedOff);
    EXPECT_EQ(Rec(1).Enabled, 0);
    EXPECT_EQ(Rec(1).Alpha, 180.0F);
    EXPECT_TRUE(Rec(1).AlphaEffect.On);
    EXPECT_FALSE(Rec(1).ScaleEffect.On);
}

ENGINE_TEST(SpriteEffects, FadeOffSwitchesTheSpriteOffInTheFrameItsAlphaPassesZero) {
    Effects fx(1);
    fx.engine.Move(1, 0.0F, 0.0F, -100.0F, -100.0F, 100.0F, 100.0F);
    fx.engine.SetFadeOff(1, 0.5F);
    for (std::int32_t frame = 1; frame <= 25; ++frame) ASSERT_EQ(fx.Frame(20.0F), pyl::StepResult::Stepped);
    EXPECT_EQ(Rec(1).Alpha, 5.0F);
    EXPECT_EQ(fx.Frame(20.0F), pyl::StepResult::SwitchedOff);  // 255 - 26 x 10 = -5: not drawn
    EXPECT_EQ(Rec(1).Enabled, 0);
    EXPECT_EQ(Rec(1).EngineType, 0);
    EXPECT_FALSE(fx.engine.IsAlphaFading(1));

    // Not enabled: the block is filled but nothing moves.
    Effects waiting(1);
    waiting.engine.SetFadeOff(1, 0.5F, false);
    waiting.Frames(40, 20.0F);
    EXPECT_EQ(Rec(1).Alpha, 255.0F);
    EXPECT_EQ(Rec(1).AlphaEffect.Dir, -0.5F);
    EXPECT_EQ(Rec(1).Enabled, 1);
}

ENGINE_TEST(SpriteEffects, FlashFadesAndInAndOutRunTheirCycles) {
    {
        SCOPED_TRACE("alpha 9: red flash back to the saved white at 1 per ms");
        Effects fx(1);
        fx.engine.SetAlphaFlash(1, 255.0F, 0.0F, 0.0F, 1.0F);
        EXPECT_EQ(Rec(1).Green, 0.0F);
        fx.Frames(12, 20.0F);
        EXPECT_EQ(Rec(1).Green, 240.0F);
        EXPECT_EQ(Rec(1).Red, 255.0F);
        EXPECT_TRUE(fx.engine.IsAlphaFading(1));
        fx.Frame(20.0F);
        EXPECT_EQ(Rec(1).Green, 255.0F);
        EXPECT_EQ(Rec(1).Blue, 255.0F);
        EXPECT_FALSE(fx.engine.IsAlphaFading(1));
        EXPECT_EQ(Rec(1).Alpha, 255.0F);
    }
    {
        SCOPED_TRACE("alpha 10: fade on, hold 100 ms, fade off, removed");
        Effects fx(1);
        fx.engine.SetFadeOnFadeOff(1, 1.0F, 100.0F);
        std::vector<float> alphas;
        while (fx.Frame(20.0F) == pyl::StepResult::Stepped && alphas.size() < 100) alphas.push_back(Rec(1).Alpha);
        // 20 to 240 rising, 255 in frame 13 and through the hold (frames 14 to 18), falling to 15.
        ASSERT_EQ(alphas.size(), 30U);
        EXPECT_EQ(alphas[0], 20.0F);
        for (std::size_t i = 12; i < 18; ++i) EXPECT_EQ(alphas[i], 255.0F) << i;
        EXPECT_EQ(alphas[18], 235.0F);
        EXPECT_EQ(alphas.back(), 15.0F);
        EXPECT_EQ(Rec(1).Enabled, 0);
    }
    {
        SCOPED_TRACE("alpha 11: fade in to 128 and stop");
        Effects fx(1);
        fx.engine.SetFadeIn(1, 1.0F, 128.0F);
        EXPECT_EQ(Rec(1).Alpha, 0.0F);
        fx.Frames(6, 20.0F);
        EXPECT_EQ(Rec(1).Alpha, 120.0F);
        fx.Frame(20.0F);
        EXPECT_EQ(Rec(1).Alpha, 128.0F);
        EXPECT_FALSE(fx.engine.IsAlphaFading(1));
        EXPECT_EQ(Rec(1).Enabled, 1);
    }
    {
        SCOPED_TRACE("scale 10: grow, hold 500 ms at the maximum, shrink, removed");
        Effects fx(1);
        fx.engine.SetScalingInAndOut(1, 0.1F, 0.002F, 0.1F, 1.5F, 500.0F);
        std::int32_t frames = 0;
        std::int32_t atMax = 0;
        float lowest = 10.0F;
        while (fx.Frame(20.0F) == pyl::StepResult::Stepped && frames < 500) {
            ++frames;
            if (Rec(1).Scaled == 1.5F) ++atMax;
            if (atMax > 0) lowest = std::min(lowest, Rec(1).Scaled);
            EXPECT_LE(Rec(1).Scaled, 1.5F);
        }
        EXPECT_EQ(atMax, 25);  // 500 ms of 20 ms frames pinned at the maximum
        EXPECT_GT(frames, 90);
        EXPECT_LT(lowest, 0.2F);
        EXPECT_EQ(Rec(1).Scaled, 0.1F);
        EXPECT_EQ(Rec(1).Enabled, 0);
        EXPECT_FALSE(fx.engine.IsScaling(1));
    }
}

ENGINE_TEST(SpriteEffects, ScaleOutAndBackStopsAtTheMinimumOnlyOnTheWayBack) {
    // Started below the minimum with a positive speed, it first grows (the lower limit is tested only
    // once the direction has turned), then comes back and stops at the minimum; the sprite stays.
    Effects fx(1);
    fx.engine.SetScaling(1, 0.2F, 0.01F, 0.5F, 1.0F, 0.0F, 9.0F);
    fx.Frame(20.0F);
    EXPECT_NEAR(Rec(1).Scaled, 0.4F, 1e-5F);
    EXPECT_TRUE(fx.engine.IsScaling(1));
    float highest = 0.0F;
    for (std::int32_t i = 0; i < 100 && fx.engine.IsScaling(1); ++i) {
        fx.Frame(20.0F);
        highest = std::max(highest, Rec(1).Scaled);
    }
    EXPECT_EQ(highest, 1.0F);
    EXPECT_FALSE(fx.engine.IsScaling(1));
    EXPECT_EQ(Rec(1).Scaled, 0.5F);
    EXPECT_EQ(Rec(1).Enabled, 1);

    // The axis swing keeps bouncing at its start speed; a negative start stays pinned at the minimum.
    fx.engine.SetXScaling(1, 1.0F, 0.01F, 0.5F, 1.5F, 0.0F, 9.0F);
    fx.engine.SetYScaling(1, 1.0F, -0.002F, 0.5F, 1.5F, 0.0F, 9.0F);
    fx.Frames(3, 20.0F);
    EXPECT_EQ(Rec(1).XScaled, 1.5F);
    EXPECT_EQ(Rec(1).XScaleEffect.Dir, -0.01F);
    fx.Frames(5, 20.0F);
    EXPECT_EQ(Rec(1).XScaled, 0.5F);
    EXPECT_EQ(Rec(1).XScaleEffect.Dir, 0.01F);
    fx.Frames(200, 20.0F);
    EXPECT_EQ(Rec(1).YScaled, 0.5F);
    EXPECT_TRUE(Rec(1).XScaleEffect.On && Rec(1).YScaleEffect.On);
}

ENGINE_TEST(SpriteEffects, AnUnknownStyleChangesNothingAndNeverEnds) {
    const std::int32_t unknown[] = {-1, 13, 99};
    for (const Block& block : Blocks()) {
        for (const std::int32_t style : unknown) {
            SCOPED_TRACE(testing::Message() << block.name << ", style " << style);
            Effects fx(1);
            block.start(fx.engine, 1.2F, 0.5F, 0.0F, 2.0F, 5.0F, static_cast<float>(style));
            fx.Frames(20, 20.0F);
            EXPECT_EQ(Rec(1).*block.value, 1.2F);
            EXPECT_TRUE((Rec(1).*block.effect).On);
            EXPECT_EQ(Rec(1).Enabled, 1);
        }
    }
    // Style 10 belongs to the overall scale, not to the axis scales.
    Effects fx(1);
    fx.engine.SetXScaling(1, 1.2F, 0.5F, 0.0F, 2.0F, 0.0F, 10.0F);
    fx.Frames(20, 20.0F);
    EXPECT_EQ(Rec(1).XScaled, 1.2F);
    EXPECT_TRUE(Rec(1).XScaleEffect.On);
}

ENGINE_TEST(SpriteEffects, RandomTurnsComeAtTheirRateAndNeverWithoutOne) {
    Effects fx(1);
    fx.engine.SetRotatingRandom(1, 4, 0.0F);
    fx.Frames(14, 16.7F);
    EXPECT_NEAR(Rec(1).RotateEffect.Min, 233.8F, 1e-3F);
    fx.Frame(16.7F);
    EXPECT_EQ(Rec(1).RotateEffect.Min, 0.0F);  // 250.5 passed 250: a new angle, the rest dropped
    EXPECT_GE(Rec(1).Rotate, 0.0F);
    EXPECT_LE(Rec(1).Rotate, 360.0F);

    // No times per second: the timer never fires and the angle stays.
    Effects never(1);
    never.sprite.Rotate(1, 45.0F);
    never.engine.SetRotatingRandom(1, 0, 0.0F);
    never.Frames(500, 20.0F);
    EXPECT_EQ(Rec(1).Rotate, 45.0F);
    EXPECT_TRUE(never.engine.IsRotating(1));

    // A length ends the turns with the angle back at 0.
    Effects timed(1);
    timed.engine.SetRotatingRandom(1, 4, 100.0F);
    timed.Frames(5, 20.0F);
    EXPECT_FALSE(timed.engine.IsRotating(1));
    EXPECT_EQ(Rec(1).Rotate, 0.0F);
}

ENGINE_TEST(SpriteEffects, FollowingStylesTrackTheirTarget) {
    Effects fx(2);
    fx.sprite.SetXY(1, 0.0F, 0.0F);
    fx.sprite.SetXY(2, 30.0F, 40.0F);
    fx.sprite.Rotate(2, 123.0F);

    fx.engine.SetScalingXYDistance(1, 3.0F, 4.0F, 0.5F);  // distance 5
    fx.Frame(10.0F);
    EXPECT_EQ(Rec(1).Scaled, 2.5F);
    fx.engine.SetScalingSpriteDistance(1, 2, 0.01F, 1.0F);  // distance 50: 1 - 0.5
    fx.Frame(10.0F);
    EXPECT_EQ(Rec(1).Scaled, 0.5F);

    fx.sprite.SetXY(2, 0.0F, -50.0F);  // straight up
    fx.engine.SetRotateToSprite(1, 2);
    fx.Frame(10.0F);
    EXPECT_EQ(Rec(1).Rotate, 360.0F);
    fx.engine.SetRotateWithSprite(1, 2);
    fx.Frame(10.0F);
    EXPECT_EQ(Rec(1).Rotate, 123.0F);

    // Along the way of travel: drift moves the recorded point right; beyond 5 pixels the sprite faces
    // from that point to itself (left) and the point comes back to the sprite.
    fx.engine.SetMiscAddXY(0.1F, 0.0F);
    fx.engine.SetRotateToDirection(1);
    fx.Frames(5, 10.0F);
    EXPECT_EQ(Rec(1).Rotate, 123.0F);  // 5 pixels away: not more than the step
    fx.Frame(10.0F);
    EXPECT_EQ(Rec(1).Rotate, 270.0F);
    EXPECT_EQ(Rec(1).LastRotateX, 0.0F);
}

ENGINE_TEST(SpriteEffects, StartersKeepTheirLimitsInRangeAndRoundTheStyle) {
    Effects fx(1);
    fx.sprite.Alpha(1, 77.0F);
    fx.engine.SetAlphaFading(1, -1.0F, 1.0F, -20.0F, 300.0F, 0.0F, 2.5F);
    EXPECT_EQ(Rec(1).Alpha, 77.0F);
    EXPECT_EQ(Rec(1).AlphaEffect.Min, 0.0F);
    EXPECT_EQ(Rec(1).AlphaEffect.Max, 255.0F);
    EXPECT_EQ(Rec(1).AlphaEffect.Style, 2);  // halves go to the even neighbour
    fx.engine.SetRotating(1, -5.0F, 1.0F, -10.0F, 800.0F, 0.0F, 3.5F);
    EXPECT_EQ(Rec(1).Rotate, 0.0F);
    EXPECT_EQ(Rec(1).RotateEffect.Min, 0.0F);
    EXPECT_EQ(Rec(1).RotateEffect.Max, 719.0F);
    EXPECT_EQ(Rec(1).RotateEffect.Style, 4);
    fx.engine.SetFadeIn(1, 1.0F, 400.0F);  // the fade-in target is not limited
    EXPECT_EQ(Rec(1).AlphaEffect.Max, 400.0F);
    fx.engine.Shake(1, 3.0F, 50.0F);
    EXPECT_TRUE(Rec(1).ShakeOn);
    EXPECT_EQ(Rec(1).ShakeSpeed, 50.0F);
}

}  // namespace
