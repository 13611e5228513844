// Sprite definitions: the collision shape an Add derives, starting a sprite from a definition, name
// lookup without regard to case, and what an unknown name leaves.
#include "pylengine/sprite_define.h"

#include <gtest/gtest.h>

#include "engine_thread.h"
#include "pylengine/sprite.h"
#include "sprite_test_support.h"

namespace {

using sprite_test::Rec;
using sprite_test::Store;

// Each row adds a definition, starts sprite 1 from it and reads the derived collision sizes back
// from the sprite's record, so Add and Activate are checked together.
ENGINE_TEST(SpriteDefine, AddDerivesTheCollisionSizesFromTheFrameOrTheArguments) {
    struct Case {
        const char* what;
        bool asBox;
        float width;
        float height;
        float radius;
        float expectedWidth;
        float expectedHeight;
        float expectedRadius;
    };
    // Values of -1 or lower count as not given: width and height then come from the 40 x 40 frame,
    // and the radius from half the collision width. The last two rows show that the halving comes
    // before the rounding: 31 gives 15.5 and rounds to 16, while 30.6 gives 15.3 and rounds to 15,
    // where halving the rounded 31 would have given 16.
    const Case cases[] = {
        {"circle with no collision values", false, -1, -1, -1, 40, 40, 20},
        {"radius given", false, -1, -1, 18, 40, 40, 18},
        {"width given, no radius", false, 30, -1, -1, 30, 40, 15},
        {"box with sizes given", true, 20, 10, -1, 20, 10, 10},
        {"below -1 takes the frame", true, -1.5F, -7, -2, 40, 40, 20},
        {"-0.5 is a given value", true, -0.5F, -0.5F, -0.5F, 0, 0, 0},
        {"-0.5 width halves to a radius of 0", false, -0.5F, -1, -1, 0, 40, 0},
        {"halves round to even", false, 30.5F, 41.5F, 2.5F, 30, 42, 2},
        {"radius from half the unrounded width", false, 31, -1, -1, 31, 40, 16},
        {"radius from half of 30.6", false, 30.6F, -1, -1, 31, 40, 15},
    };
    pyl::Sprite sprite;
    pyl::SpriteDefine define;
    sprite.Init(1);
    for (const Case& c : cases) {
        // The row's description doubles as the definition name. It must be unique, because the
        // first definition of a name wins and a repeated one would test the earlier row's sizes
        // again.
        define.Add(c.what, 4, 0, 0, 40, 40, true, c.asBox, 0, 0, c.width, c.height, c.radius);
        ASSERT_TRUE(define.Activate(1, c.what, 0, 0));
        EXPECT_EQ(Rec(1).IsCircle, !c.asBox) << c.what;
        EXPECT_EQ(Rec(1).CollideWidth, c.expectedWidth) << c.what;
        EXPECT_EQ(Rec(1).CollideHeight, c.expectedHeight) << c.what;
        EXPECT_EQ(Rec(1).CollideRadius, c.expectedRadius) << c.what;
    }
}

ENGINE_TEST(SpriteDefine, ActivateStartsTheSpriteFromTheDefinition) {
    pyl::Sprite sprite;
    pyl::SpriteDefine define;
    sprite.Init(3);
    // Width and height of -1 fall back to the 12 x 10 frame even for a circle, while the given
    // radius of 4 replaces the derived 6.
    define.Add("Pellet", 5, 82, 41, 12, 10, false, false, 1.5F, -2, -1, -1, 4);
    // The slot's previous sprite was larger, moving, animated and on another frame.
    sprite.Activate(2, 0, 0, 1, 0, 0, 3, 2, 64, 64);
    // These leftovers tell the two kinds of field apart: EngineType and AnimMode must return to 0,
    // while XDir must survive the new start.
    Rec(2).EngineType = 1;
    Rec(2).AnimMode = 1;
    Rec(2).XDir = 0.3F;
    // Init gives sprite 2 the draw value 2, so 3 shows that the order is kept and not reset.
    sprite.Zorder(2, 3);

    ASSERT_TRUE(define.Activate(2, "Pellet", 120.5F, 44));
    const pyl::SpriteRecord& r = Rec(2);
    EXPECT_EQ(r.Enabled, 1);
    EXPECT_EQ(r.X, 120.5F);
    EXPECT_EQ(r.Y, 44.0F);
    EXPECT_EQ(r.Texture, 5);
    EXPECT_EQ(r.SrcX, 82);
    EXPECT_EQ(r.SrcY, 41);
    EXPECT_EQ(r.Width, 12);
    EXPECT_EQ(r.Height, 10);
    EXPECT_FALSE(r.OriginTopLeft);
    EXPECT_EQ(r.XFrame, 0);
    EXPECT_EQ(r.YFrame, 0);
    EXPECT_TRUE(r.IsCircle);
    EXPECT_TRUE(r.CollideEnabled);
    EXPECT_EQ(r.CollideXOffset, 1.5F);
    EXPECT_EQ(r.CollideYOffset, -2.0F);
    EXPECT_EQ(r.CollideWidth, 12.0F);
    EXPECT_EQ(r.CollideHeight, 10.0F);
    EXPECT_EQ(r.CollideRadius, 4.0F);
    // The area for movement checks takes the plain frame at offset 0, not the collision offset of
    // 1.5.
    EXPECT_EQ(r.OkToMoveXOffset, 0.0F);
    EXPECT_EQ(r.OkToMoveWidth, 12.0F);
    EXPECT_EQ(r.OkToMoveHeight, 10.0F);
    EXPECT_EQ(r.Alpha, 255.0F);
    EXPECT_EQ(r.EngineType, 0);
    EXPECT_EQ(r.AnimMode, 0);
    EXPECT_EQ(r.XDir, 0.3F) << "behaviour parameters are kept";
    EXPECT_EQ(sprite.Zorder(2), 3) << "the draw order is kept";
}

ENGINE_TEST(SpriteDefine, ActivateLeftOffIsFullyPrepared) {
    pyl::Sprite sprite;
    pyl::SpriteDefine define;
    sprite.Init(1);
    define.Add("Switch", 2, 0, 0, 40, 40);
    // The last argument leaves the sprite off, yet its record must be filled as for a sprite that
    // is on.
    ASSERT_TRUE(define.Activate(1, "Switch", 10, 20, false));
    EXPECT_FALSE(sprite.Enabled(1));
    EXPECT_EQ(Rec(1).X, 10.0F);
    EXPECT_EQ(Rec(1).CollideWidth, 40.0F);
    EXPECT_FALSE(Rec(1).IsCircle);
    EXPECT_EQ(Rec(1).Scaled, 1.0F);
}

ENGINE_TEST(SpriteDefine, NamesMatchWithoutRegardToCaseAndTheFirstOfTwoWins) {
    pyl::Sprite sprite;
    pyl::SpriteDefine define;
    sprite.Init(1);
    // The textures 1 and 2 show which of the two equal names was used.
    define.Add("GemRed", 1, 0, 0, 40, 40);
    define.Add("gemred", 2, 0, 0, 40, 40);
    define.Add("Missile", 3, 0, 0, 20, 8);
    // Positions count from 1, so 0 can mean not found.
    EXPECT_EQ(pyl::FindSpriteDefinition(Store(), "GEMRED"), 1);
    EXPECT_EQ(pyl::FindSpriteDefinition(Store(), "mIsSiLe"), 3);
    // A trailing space is part of the name and prevents the match.
    EXPECT_EQ(pyl::FindSpriteDefinition(Store(), "Missile "), 0);
    EXPECT_EQ(pyl::FindSpriteDefinition(Store(), ""), 0);
    ASSERT_TRUE(define.Activate(1, "gemRED", 0, 0));
    EXPECT_EQ(Rec(1).Texture, 1);
}

ENGINE_TEST(SpriteDefine, AnUnknownNameOrSpriteLeavesEverythingAsItWas) {
    pyl::Sprite sprite;
    pyl::SpriteDefine define;
    sprite.Init(3);
    sprite.Activate(1, 5, 6, 1, 0, 0, 1, 1, 8, 8);
    // A successful start would set these to 255 and 0, so a partial reset on a failed call would
    // show.
    Rec(1).Alpha = 12;
    Rec(1).EngineType = 1;
    // Sprite 2 is prepared but off, so an unknown name is tried on both an enabled and a disabled
    // sprite.
    sprite.Activate(2, 5, 6, 1, 0, 0, 1, 1, 8, 8, true, false);
    // A full copy of the records, so the final comparison covers sprites other than the ones named
    // in the calls too.
    const std::vector<pyl::SpriteRecord> before = Store().SpriteRecords;

    EXPECT_FALSE(define.Activate(1, "Gem", 0, 0)) << "empty table";
    define.Add("Gem", 2, 0, 0, 40, 40);
    EXPECT_FALSE(define.Activate(1, "Diamond", 0, 0));
    EXPECT_FALSE(define.Activate(2, "Diamond", 0, 0));
    // 0 and 4 lie just outside the valid sprite numbers 1 to 3; the name is known here, so only
    // the number can cause the refusal.
    EXPECT_FALSE(define.Activate(0, "Gem", 0, 0));
    EXPECT_FALSE(define.Activate(4, "Gem", 0, 0));
    EXPECT_EQ(Store().SpriteRecords, before);
}

}  // namespace
