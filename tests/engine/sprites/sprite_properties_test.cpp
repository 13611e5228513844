// Sprite properties and the members over many sprites: moving and wrapping, mirroring, blending, shadow,
// tint, frames, counting and searching ranges, the bearing between sprites, switching all off and
// snapping to whole pixels.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine_thread.h"
#include "pylengine/sprite.h"
#include "session/engine_context.h"
#include "sprite_test_support.h"

namespace {

using sprite_test::Rec;
using sprite_test::Store;

// The two extremes serve as range ends in the counting and searching tests. From kIntMin to
// kIntMax there are 2^32 numbers, more than a 32-bit length can hold, and a 32-bit counter that
// walked them all would overflow at the end; swapped, they make an empty range.
constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();

// A store of `total` sprites, all activated as 10 x 10 frames at the origin and left off.
pyl::Sprite Prepared(std::int32_t total) {
    // The sprite object can be returned by value and the tests can still inspect its records with
    // Rec, which takes a sprite number alone and not this object.
    pyl::Sprite sprite;
    sprite.Init(total);
    // Sprite numbers start at 1, so the loop includes `total`. The last two arguments put the
    // origin at the top-left corner and leave the sprite off; a test that needs sprites on
    // switches them on itself.
    for (std::int32_t i = 1; i <= total; ++i) sprite.Activate(i, 0, 0, 1, 0, 0, 0, 0, 10, 10, true, false);
    return sprite;
}

// The record keeps a sign, 1 or -1, rather than a flag, and the bool members translate to and from
// it.
ENGINE_TEST(SpriteProperties, MirrorAndFlipStoreMinusOneForTrue) {
    pyl::Sprite sprite = Prepared(1);
    EXPECT_FALSE(sprite.Mirror(1));
    EXPECT_FALSE(sprite.Flip(1));
    sprite.Mirror(1, true);
    EXPECT_EQ(Rec(1).Mirror, -1);
    EXPECT_TRUE(sprite.Mirror(1));
    EXPECT_EQ(Rec(1).Flip, 1) << "independent";
    sprite.Flip(1, true);
    EXPECT_EQ(Rec(1).Flip, -1);
    sprite.Mirror(1, false);
    EXPECT_EQ(Rec(1).Mirror, 1);
    // Writing 0 straight into the record gives a value the setter does not store, which tells a
    // check for -1 apart from a check for "not 1".
    Rec(1).Flip = 0;
    EXPECT_FALSE(sprite.Flip(1)) << "true exactly for -1";
}

// XAdd and YAdd scale by the frame time without being asked: 10 + 2 * 2.5 = 15 and 20 - 2 * 2.5 =
// 15. AddToPosWrap does so only when its last argument is true.
ENGINE_TEST(SpriteProperties, AddMembersMultiplyByDeltaAsTold) {
    pyl::Sprite sprite = Prepared(1);
    pyl::EngineContext::Current().Timing.Delta = 2.5F;
    sprite.SetXY(1, 10, 20);
    sprite.XAdd(1, 2);
    sprite.YAdd(1, -2);
    EXPECT_EQ(sprite.X(1), 15.0F);
    EXPECT_EQ(sprite.Y(1), 15.0F);
    // Without the last argument the step is added as it is, 15 + 2 = 17; with it the next call
    // adds 2 * 2.5, giving 22. Both stay inside 0 to 100, so no wrap disturbs the sums.
    sprite.AddToPosWrap(1, 2, 2, 0, 0, 100, 100);
    EXPECT_EQ(sprite.GetXY(1).X, 17.0F);
    sprite.AddToPosWrap(1, 2, 2, 0, 0, 100, 100, true);
    EXPECT_EQ(sprite.GetXY(1).X, 22.0F);
    EXPECT_EQ(sprite.GetXY(1).Y, 22.0F);
}

ENGINE_TEST(SpriteProperties, AddToPosWrapJumpsToTheOppositeBound) {
    struct Case {
        float x, y, xDir, yDir;
        float expectedX, expectedY;
    };
    // Bounds: X 0 to 100, Y 10 to 50.
    const Case cases[] = {
        {98, 20, 5, 0, 0, 20},    // past XMax: XMin, the overshoot dropped
        {95, 20, 5, 0, 100, 20},  // on XMax: stays
        {2, 20, -5, 0, 100, 20},  // below XMin: XMax
        {0, 10, 0, 0, 0, 10},     // on both minimums: stays
        {50, 48, 0, 5, 50, 10},   // past YMax: YMin
        {50, 12, 0, -5, 50, 50},  // below YMin: YMax
        {-1, 60, 0, 0, 100, 10},  // both out without moving
    };
    // One sprite serves all the rows, since SetXY places it afresh before each move. SetXY leaves
    // the anchor alone as well, so BaseX keeps the 0 it got from Activate through the whole loop.
    pyl::Sprite sprite = Prepared(1);
    for (const Case& c : cases) {
        sprite.SetXY(1, c.x, c.y);
        // The bounds are passed as both minimums, then both maximums. The step is added first and
        // the sum compared after: 98 + 5 = 103 is past 100 and becomes 0, while 95 + 5 = 100 is
        // not past it and stays.
        sprite.AddToPosWrap(1, c.xDir, c.yDir, 0, 10, 100, 50);
        EXPECT_EQ(sprite.X(1), c.expectedX) << c.x << "," << c.y;
        EXPECT_EQ(sprite.Y(1), c.expectedY) << c.x << "," << c.y;
        EXPECT_EQ(Rec(1).BaseX, 0.0F) << "the anchor stays";
    }
}

ENGINE_TEST(SpriteProperties, ValueSettersWriteOneFieldAndLeaveARunningEffect) {
    pyl::Sprite sprite = Prepared(1);
    // The effects are marked as running directly in the record, so a setter that also stopped its
    // effect or cleared its direction would show up in the checks below.
    Rec(1).AlphaEffect.On = true;
    Rec(1).AlphaEffect.Dir = -0.1F;
    Rec(1).RotateEffect.On = true;
    Rec(1).ScaleEffect.On = true;
    sprite.Alpha(1, 100);
    // 1000.5 is more than two full turns and -30 is below zero; neither is brought into 0 to 360
    // when stored.
    sprite.Rotate(1, 1000.5F);
    sprite.Scaled(1, 3);
    sprite.XScaled(1, 0.5F);
    sprite.YScaled(1, -2);
    EXPECT_EQ(sprite.Alpha(1), 100.0F);
    EXPECT_EQ(sprite.Rotate(1), 1000.5F) << "stored as given";
    EXPECT_EQ(sprite.Scaled(1), 3.0F);
    // GetScale and Scaled read the same value, and XScaled and YScaled are kept apart from it:
    // setting them to 0.5 and -2 leaves the 3 as it was.
    EXPECT_EQ(sprite.GetScale(1), 3.0F);
    EXPECT_EQ(sprite.XScaled(1), 0.5F);
    EXPECT_EQ(sprite.YScaled(1), -2.0F);
    EXPECT_TRUE(Rec(1).AlphaEffect.On);
    EXPECT_EQ(Rec(1).AlphaEffect.Dir, -0.1F);
    EXPECT_TRUE(Rec(1).RotateEffect.On);
    EXPECT_TRUE(Rec(1).ScaleEffect.On);
    sprite.Rotate(1, -30);
    EXPECT_EQ(sprite.Rotate(1), -30.0F);
}

ENGINE_TEST(SpriteProperties, BlendChoosesTheBlendPairWhateverWasSetBefore) {
    pyl::Sprite sprite = Prepared(1);
    // A pair that Blend does not use is stored first, and again before Blend(1, false), so each
    // Blend call has to write both modes to pass. The source mode is 5 either way; the destination
    // mode is 2 with blending and 6 without.
    sprite.SetRenderState(1, 7, 8);
    EXPECT_EQ(Rec(1).SourceMode, 7);
    EXPECT_EQ(Rec(1).DestinationMode, 8);
    sprite.Blend(1, true);
    EXPECT_TRUE(sprite.Blend(1));
    EXPECT_EQ(Rec(1).SourceMode, 5);
    EXPECT_EQ(Rec(1).DestinationMode, 2);
    sprite.SetRenderState(1, 7, 8);
    sprite.Blend(1, false);
    EXPECT_FALSE(sprite.Blend(1));
    EXPECT_EQ(Rec(1).SourceMode, 5);
    EXPECT_EQ(Rec(1).DestinationMode, 6);
}

ENGINE_TEST(SpriteProperties, SetShadowStoresEveryValueWithWholePixelOffsets) {
    pyl::Sprite sprite = Prepared(1);
    sprite.SetShadow(1, 90, 2.5F, 3.5F, false, 10, 20, 30, 45, 2, 3, 4, false, false);
    // The reference stays bound to the record, so the checks after the second SetShadow read the
    // new values through it.
    const pyl::SpriteRecord& r = Rec(1);
    EXPECT_FALSE(r.ShadowOn);
    EXPECT_EQ(r.ShadowAlpha, 90.0F);
    // A half goes to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4, where rounding halves up
    // would give 3 and 4. The same rule takes -2.5 to -2 further down.
    EXPECT_EQ(r.ShadowXOffset, 2);
    EXPECT_EQ(r.ShadowYOffset, 4);
    EXPECT_EQ(r.ShadowRed, 10.0F);
    EXPECT_EQ(r.ShadowGreen, 20.0F);
    EXPECT_EQ(r.ShadowBlue, 30.0F);
    EXPECT_EQ(r.ShadowRotation, 45.0F);
    EXPECT_EQ(r.ShadowScaling, 2.0F);
    EXPECT_EQ(r.ShadowXScale, 3.0F);
    EXPECT_EQ(r.ShadowYScale, 4.0F);
    EXPECT_FALSE(r.ShadowAutoRotate);
    EXPECT_FALSE(r.ShadowAutoScale);

    // Arguments left out take their defaults rather than keeping what the first call stored: red
    // goes from 10 to 0, scaling from 2 to 1, and the shadow and its automatic rotation are on
    // again.
    sprite.SetShadow(1, 40, -2.5F, -0.4F);
    EXPECT_TRUE(r.ShadowOn);
    EXPECT_EQ(r.ShadowXOffset, -2);
    EXPECT_EQ(r.ShadowYOffset, 0);
    EXPECT_EQ(r.ShadowRed, 0.0F);
    EXPECT_EQ(r.ShadowScaling, 1.0F);
    EXPECT_TRUE(r.ShadowAutoRotate);
}

// The saved copy receives the same unclamped numbers as the tint. Bringing a component into 0 to
// 255 is left to drawing, so reading the tint back gives exactly what was set.
ENGINE_TEST(SpriteProperties, SetRGBSetsTheTintAndTheSavedTint) {
    pyl::Sprite sprite = Prepared(1);
    sprite.SetRGB(1, 300, -5, 12.5F);
    const pyl::PylRGB rgb = sprite.GetRGB(1);
    EXPECT_EQ(rgb.Red, 300.0F) << "not clamped";
    EXPECT_EQ(rgb.Green, -5.0F);
    EXPECT_EQ(rgb.Blue, 12.5F);
    EXPECT_EQ(Rec(1).SavedRed, 300.0F);
    EXPECT_EQ(Rec(1).SavedGreen, -5.0F);
    EXPECT_EQ(Rec(1).SavedBlue, 12.5F);
}

ENGINE_TEST(SpriteProperties, FrameSettersStoreTheRectangleOnly) {
    pyl::Sprite sprite;
    sprite.Init(1);
    // Frame indexes 2 and 1, texture 3 and size 40 x 30 differ from everything set later, so a
    // setter that touched one of them by mistake is noticed.
    sprite.Activate(1, 0, 0, 3, 0, 0, 2, 1, 40, 30);
    sprite.SetFrame(1, 5, 6, 20, 10);
    EXPECT_EQ(sprite.SrcX(1), 5);
    EXPECT_EQ(sprite.SrcY(1), 6);
    EXPECT_EQ(sprite.GetWidth(1), 20);
    EXPECT_EQ(sprite.GetHeight(1), 10);
    EXPECT_EQ(sprite.XFrame(1), 2);
    EXPECT_EQ(sprite.YFrame(1), 1);
    EXPECT_EQ(sprite.Texture(1), 3);
    // The collision width came from Activate and does not follow the frame: the frame is now 20
    // wide, the collision width still 40.
    EXPECT_EQ(Rec(1).CollideWidth, 40.0F);
    sprite.SetFrameAndTexture(1, 7, 8, 9, 11, 6);
    EXPECT_EQ(sprite.Texture(1), 6);
    EXPECT_EQ(sprite.SrcX(1), 7);
    EXPECT_EQ(sprite.Height(1), 11);
    sprite.XFrame(1, 4);
    sprite.YFrame(1, 5);
    sprite.SrcY(1, 1);
    EXPECT_EQ(Rec(1).XFrame, 4);
    EXPECT_EQ(Rec(1).YFrame, 5);
    EXPECT_EQ(Rec(1).SrcY, 1);
}

ENGINE_TEST(SpriteProperties, SetAllToIntPixelRoundsEverySpriteDown) {
    pyl::Sprite sprite = Prepared(3);
    sprite.Enabled(1, true);
    // The negative values tell rounding down from cutting off the fraction: -0.5 becomes -1 and
    // not 0, and -2.25 becomes -3 and not -2.
    sprite.SetXY(1, 3.7F, -0.5F);
    sprite.SetXY(2, -2.25F, 8);
    sprite.SetAllToIntPixel();
    EXPECT_EQ(sprite.X(1), 3.0F);
    EXPECT_EQ(sprite.Y(1), -1.0F);
    EXPECT_EQ(sprite.X(2), -3.0F) << "sprites that are off too";
    EXPECT_EQ(sprite.Y(2), 8.0F);
}

ENGINE_TEST(SpriteProperties, CountingMembersOverTheStoreAndOverRanges) {
    pyl::Sprite sprite = Prepared(8);
    for (const std::int32_t on : {2, 3, 5, 8}) sprite.Enabled(on, true);
    Rec(4).Delay = 300;  // off, delaying
    sprite.ID1(2, 7), sprite.ID1(3, 7), sprite.ID1(4, 7), sprite.ID2(5, -1);
    EXPECT_EQ(sprite.GetHowManyOn(), 4);
    EXPECT_EQ(sprite.GetHowManyOnWithID1(7), 2) << "sprite 4 is off";
    // Sprites 5 and 8 are on with ID1 still 0; the sprites that are off with ID1 0 do not count.
    EXPECT_EQ(sprite.GetHowManyOnWithID1(0), 2);
    // Here -1 is an ordinary identifier to match, held by sprite 5 alone. Were it taken as "no
    // filter", the count would be 4.
    EXPECT_EQ(sprite.GetHowManyOnWithID2(-1), 1);

    struct Case {
        std::int32_t start, end;
        bool withDelay;
        std::int32_t count;
        bool any, all;
    };
    // From 2 to 5, sprites 2, 3 and 5 are on and 4 is waiting, so the count is 3 without delays
    // and 4 with them, and only then does the range count as all on. Over the whole integer range
    // the result is the 4 sprites on plus the one delayed.
    const Case cases[] = {
        {2, 3, false, 2, true, true},
        {2, 5, false, 3, true, false},
        {2, 5, true, 4, true, true},
        {4, 4, false, 0, false, false},
        {4, 4, true, 1, true, true},
        {5, 4, false, 0, false, true},  // an empty range
        {5, 4, true, 0, false, true},
        {6, 7, true, 0, false, false},
        {0, 3, false, 2, true, false},  // sprites outside the store count as off
        {8, 20, false, 1, true, false},
        {0, 0, false, 0, false, false},
        {kIntMin, kIntMax, true, 5, true, false},
        {kIntMax, kIntMin, false, 0, false, true},
    };
    for (const Case& c : cases) {
        const std::string label =
            std::to_string(c.start) + ".." + std::to_string(c.end) + (c.withDelay ? " +delay" : "");
        // The three members have to agree: any is true when the count is above 0, and all is true
        // when the count equals the length of the range, which holds for an empty range with 0 of
        // 0.
        EXPECT_EQ(sprite.GetHowManyOfTheseOn(c.start, c.end, c.withDelay), c.count) << label;
        EXPECT_EQ(sprite.IsAnyOfTheseOn(c.start, c.end, c.withDelay), c.any) << label;
        EXPECT_EQ(sprite.IsAllOfTheseOn(c.start, c.end, c.withDelay), c.all) << label;
    }
}

ENGINE_TEST(SpriteProperties, TurnOffAllSwitchesEverySpriteOff) {
    struct Case {
        bool clearEngineDelay, turnOffParticle;
        std::int32_t delay;
        float particleStyle;
    };
    // With both flags true the delay and particle style are cleared; with both false they survive,
    // although the sprites are switched off either way.
    const Case cases[] = {{true, true, 0, 0}, {false, false, 300, 6}};
    for (const Case& c : cases) {
        pyl::Sprite sprite = Prepared(4);
        for (std::int32_t i = 1; i <= 3; ++i) sprite.Enabled(i, true);
        // Sprite 4 is already off, so this also shows that the clearing reaches sprites that are
        // not on.
        Rec(4).Delay = 300;
        Rec(4).ParticleStyle = 6;
        sprite.TurnOffAll(c.clearEngineDelay, c.turnOffParticle);
        EXPECT_EQ(sprite.GetHowManyOn(), 0);
        EXPECT_EQ(Rec(4).Delay, c.delay);
        EXPECT_EQ(Rec(4).ParticleStyle, c.particleStyle);
    }
}

ENGINE_TEST(SpriteProperties, FurthestSpriteOfARange) {
    // Sprite 1 stays off at (0, 0). If it were considered, it would beat sprite 2 as the leftmost
    // of 1 to 5.
    pyl::Sprite sprite = Prepared(6);
    auto place = [&](std::int32_t s, float x, float y, bool on) {
        sprite.SetXY(s, x, y);
        sprite.Enabled(s, on);
    };
    place(2, 10, 5, true);
    place(3, 30, 5, true);
    place(4, 100, 100, false);  // off: never chosen
    place(5, 30, -4, true);
    place(6, -50, 7, true);

    struct Case {
        std::int32_t start, end;
        std::int32_t right, left, bottom, top;
    };
    // Y grows downward, so the bottom sprite has the greatest Y and the top one the least: of 1 to
    // 6, sprite 6 at Y 7 and sprite 5 at Y -4. A result of 0 means no sprite was found, which is
    // possible because numbering starts at 1.
    const Case cases[] = {
        {1, 6, 3, 6, 6, 5},  // ties keep the lower number (3 before 5 on X)
        {1, 5, 3, 2, 2, 5},  // 2 and 3 share Y 5: 2
        {4, 4, 0, 0, 0, 0},  // none on
        {5, 2, 0, 0, 0, 0},  // empty range, though its first sprite is on
        {7, 9, 0, 0, 0, 0},  // outside the store
        {kIntMin, kIntMax, 3, 6, 6, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sprite.GetRightMost(c.start, c.end), c.right) << c.start << ".." << c.end;
        EXPECT_EQ(sprite.GetLeftMost(c.start, c.end), c.left) << c.start << ".." << c.end;
        EXPECT_EQ(sprite.GetBottomMost(c.start, c.end), c.bottom) << c.start << ".." << c.end;
        EXPECT_EQ(sprite.GetTopMost(c.start, c.end), c.top) << c.start << ".." << c.end;
    }
}

ENGINE_TEST(SpriteProperties, AngleBetweenSpriteCentres) {
    pyl::MathTables& math = pyl::EngineContext::Current().Math;
    // Both constants are put in place before the first bearing is asked for, so the exact
    // comparisons below rest on known values.
    math.Pi = pyl::kSinglePi;
    math.TwoPi = pyl::kSingleTwoPi;
    pyl::Sprite sprite;
    sprite.Init(2);
    // Sprite 1: a 20 x 20 frame at the top-left corner (100, 100), so its centre is (110, 110).
    sprite.Activate(1, 100, 100, 1, 0, 0, 0, 0, 20, 20);
    struct Case {
        float x, y;
        bool topLeft;
        float bearing;
    };
    // Bearings run clockwise from straight up, which is reported as 360 and not 0; two sprites on
    // the same centre give 360 too. From (110, 110), a centre at (150, 110) lies to the right, at
    // 90.
    const Case cases[] = {
        {150, 110, false, 90},  {110, 50, false, 360}, {60, 110, false, 270},
        {110, 110, false, 360}, {100, 100, true, 360},  // the same centre
        {140, 100, true, 90},                           // centre (150, 110)
    };
    for (const Case& c : cases) {
        // Activating sprite 2 again moves it and changes its origin. With the top-left origin half
        // the 20-pixel frame is added, so (140, 100) means the centre (150, 110).
        sprite.Activate(2, c.x, c.y, 1, 0, 0, 0, 0, 20, 20, c.topLeft);
        EXPECT_EQ(sprite.GetAngleBetweenSprites(1, 2), c.bearing) << c.x << "," << c.y;
    }
    // This relies on the last row having left sprite 2 centred at (150, 110): seen from there,
    // sprite 1 lies to the left. A row added at the end would change the expected bearing.
    EXPECT_EQ(sprite.GetAngleBetweenSprites(2, 1), 270.0F);
}

}  // namespace
