// Sprite queries and positioning: free and random sprites of a range, distance and image, the moves by hand
// with and without the orbit anchor, the pull toward another sprite, a point fixed to a turning sprite and
// a sprite made from a map tile.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>

#include "engine_thread.h"
#include "maps/map_state.h"
#include "pylengine/sprite.h"
#include "session/engine_context.h"
#include "sprite_test_support.h"

namespace {

using sprite_test::Rec;

// Sprites 1 to `total`, 8 x 8 at (0, 0), all off, with the math tables built.
struct Sprites {
    explicit Sprites(std::int32_t total) {
        engine_test::BuildMathTables();
        sprite.Init(total);
        for (std::int32_t s = 1; s <= total; ++s) sprite.Activate(s, 0.0F, 0.0F, 1, 0, 0, 0, 0, 8, 8, true, false);
    }
    pyl::Sprite sprite;
};

ENGINE_TEST(SpriteQueries, Get1AvailableRangeFindsTheFirstFreeMatchingSprite) {
    struct Case {
        const char* what;
        std::int32_t start, end, id1, id2, expected;
    };
    // Sprites 1 and 2 on, 3 off with a Delay pending, 4 off (ID1 3), 5 off (ID1 3, ID2 7), 6 on.
    const Case cases[] = {
        {"skips sprites on and a pending Delay", 1, 6, -1, -1, 4},
        {"ID1 filter", 1, 6, 3, -1, 4},
        {"ID1 and ID2 filters", 1, 6, 3, 7, 5},
        {"ID2 alone", 1, 6, -1, 7, 5},
        {"ID1 0 matches only ID1 0", 1, 6, 0, -1, 0},
        {"none free in the range", 1, 3, -1, -1, 0},
        {"empty range", 5, 4, -1, -1, 0},
        {"range past the store", 6, 1000, -1, -1, 0},
        {"range starting below the store", -5, 4, -1, -1, 4},
    };
    Sprites sprites(6);
    for (const std::int32_t on : {1, 2, 6}) sprites.sprite.Enabled(on, true);
    Rec(3).Delay = 40;
    sprites.sprite.ID1(4, 3);
    sprites.sprite.ID1(5, 3);
    sprites.sprite.ID2(5, 7);
    for (const Case& c : cases) {
        EXPECT_EQ(sprites.sprite.Get1AvailableRange(c.start, c.end, c.id1, c.id2), c.expected) << c.what;
    }
    EXPECT_EQ(sprites.sprite.Get1Available(3, 7), 5);
    EXPECT_EQ(sprites.sprite.Get1Available(), 4);
}

ENGINE_TEST(SpriteQueries, Get1OnRandomRangeMakesOneDrawNotASearch) {
    Sprites sprites(4);
    sprites.sprite.Enabled(3, true);
    std::set<std::int32_t> seen;
    for (int draw = 0; draw < 200; ++draw) seen.insert(sprites.sprite.Get1OnRandomRange(1, 4));
    EXPECT_EQ(seen, (std::set<std::int32_t>{0, 3}));
    // Identifiers filter the drawn sprite; an empty range, or one outside the store, finds nothing.
    sprites.sprite.ID1(3, 9);
    for (int draw = 0; draw < 50; ++draw) {
        EXPECT_EQ(sprites.sprite.Get1OnRandomRange(3, 3, 9), 3);
        EXPECT_EQ(sprites.sprite.Get1OnRandomRange(3, 3, 8), 0);
        EXPECT_EQ(sprites.sprite.Get1OnRandomRange(4, 3), 0);
        EXPECT_EQ(sprites.sprite.Get1OnRandomRange(5, 9), 0);
    }
}

ENGINE_TEST(SpriteQueries, DistanceRunsBetweenCentresAndTheImageRectIsTheGridOrigin) {
    Sprites sprites(2);
    // Sprite 1 top-left at (0, 0): centre (4, 4); sprite 2 centred at (7, 8).
    sprites.sprite.Activate(2, 7.0F, 8.0F, 3, 16, 24, 2, 1, 10, 12, false);
    EXPECT_EQ(sprites.sprite.GetDistanceBetweenSprites(1, 2), 5.0F);
    EXPECT_EQ(sprites.sprite.GetDistanceBetweenSprites(2, 1), 5.0F);
    EXPECT_EQ(sprites.sprite.GetDistanceBetweenSprites(1, 3), 0.0F);
    const pyl::PylSpriteImageRect rect = sprites.sprite.GetImageRect(2);
    EXPECT_EQ(rect.Texture, 3);
    EXPECT_EQ(rect.SrcX, 16);
    EXPECT_EQ(rect.SrcY, 24);
    EXPECT_EQ(rect.Width, 10);
    EXPECT_EQ(rect.Height, 12);
    EXPECT_EQ(sprites.sprite.GetImageRect(0).Width, 0);
}

ENGINE_TEST(SpritePositioning, AddToPosCarriesTheAnchorAndTheLimitedMovesDoNot) {
    Sprites sprites(3);
    pyl::EngineContext::Current().Timing.Delta = 2.0F;
    Rec(1).BaseX = 100.0F;
    Rec(1).BaseY = 50.0F;
    sprites.sprite.AddToPos(1, 5.0F, -1.0F);
    EXPECT_EQ(sprites.sprite.X(1), 5.0F);
    EXPECT_EQ(sprites.sprite.Y(1), -1.0F);
    EXPECT_EQ(Rec(1).BaseX, 105.0F);
    EXPECT_EQ(Rec(1).BaseY, 49.0F);
    sprites.sprite.AddToPos(1, 5.0F, 0.0F, true);
    EXPECT_EQ(sprites.sprite.X(1), 15.0F);
    EXPECT_EQ(Rec(1).BaseX, 115.0F);
    // Limit: the anchor stays; a value past a bound stops on it.
    sprites.sprite.AddToPosLimit(1, 5.0F, -10.0F, 0.0F, 0.0F, 18.0F, 100.0F);
    EXPECT_EQ(sprites.sprite.X(1), 18.0F);
    EXPECT_EQ(sprites.sprite.Y(1), 0.0F);
    EXPECT_EQ(Rec(1).BaseX, 115.0F);
    // The range members move every sprite of the range in the store, on or off.
    sprites.sprite.AddToPosRange(2, 9, 1.0F, 2.0F);
    EXPECT_EQ(sprites.sprite.GetXY(3).Y, 2.0F);
    EXPECT_EQ(Rec(3).BaseY, 2.0F);
    sprites.sprite.AddToPosLimitRange(-1, 2, 10.0F, 0.0F, 0.0F, 0.0F, 4.0F, 4.0F, true);
    EXPECT_EQ(sprites.sprite.X(1), 4.0F);
    EXPECT_EQ(sprites.sprite.X(2), 4.0F);
    EXPECT_EQ(sprites.sprite.X(3), 1.0F);
    // Wrap: 998 + 5 passes 1000 and lands on 0 exactly, the overshoot dropped.
    sprites.sprite.X(3, 998.0F);
    sprites.sprite.AddToPosWrapRange(3, 3, 5.0F, 0.0F, 0.0F, 0.0F, 1000.0F, 1000.0F);
    EXPECT_EQ(sprites.sprite.X(3), 0.0F);
    EXPECT_EQ(Rec(3).BaseX, 1.0F);
}

ENGINE_TEST(SpritePositioning, PullTowardsActsOnlyInsideTheDistance) {
    Sprites sprites(2);
    pyl::EngineContext::Current().Timing.Delta = 2.0F;
    // Centres (4, 4) and (4, 24): 20 apart, sprite 2 straight below.
    sprites.sprite.Y(2, 20.0F);
    sprites.sprite.PullTowards(1, 2, 3.0F, 20.0F);
    EXPECT_EQ(sprites.sprite.GetXY(1).Y, 0.0F) << "a distance equal to the limit does nothing";
    Rec(1).BaseY = 7.0F;
    // Speed 3 for 2 ms: a step 6 long along the whole-degree bearing, the anchor moved by the same step.
    sprites.sprite.PullTowards(1, 2, 3.0F, 20.5F);
    const pyl::PylXY moved = sprites.sprite.GetXY(1);
    EXPECT_NEAR(std::hypot(moved.X, moved.Y), 6.0F, 1e-4F);
    EXPECT_NEAR(sprites.sprite.GetDistanceBetweenSprites(1, 2), 14.0F, 0.01F);
    EXPECT_EQ(Rec(1).BaseX, moved.X);
    EXPECT_EQ(Rec(1).BaseY, 7.0F + moved.Y);
    sprites.sprite.PullTowards(1, 3, 3.0F, 1000.0F);
    EXPECT_EQ(sprites.sprite.GetXY(1).Y, moved.Y) << "a sprite outside the store pulls nothing";
}

ENGINE_TEST(SpritePositioning, TheOffsetTurnsWithTheSprite) {
    Sprites sprites(1);
    sprites.sprite.SetXY(1, 100.0F, 50.0F);
    struct Case {
        float rotate, xOffset, yOffset, x, y;
    };
    // The right-hand axis points down at 90 degrees, left at 180; the downward axis points left at 90. The
    // turn is taken in whole degrees (90.4 as 90).
    for (const Case c : {Case{0.0F, 10.0F, 5.0F, 110.0F, 55.0F}, Case{90.0F, 10.0F, 0.0F, 100.0F, 60.0F},
                         Case{90.0F, 0.0F, 5.0F, 95.0F, 50.0F}, Case{180.0F, 10.0F, 5.0F, 90.0F, 45.0F},
                         Case{90.4F, 10.0F, 0.0F, 100.0F, 60.0F}}) {
        sprites.sprite.Rotate(1, c.rotate);
        const pyl::PylXY point = sprites.sprite.GetOffsetPosition(1, c.xOffset, c.yOffset, true);
        EXPECT_NEAR(point.X, c.x, 1e-4F) << c.rotate;
        EXPECT_NEAR(point.Y, c.y, 1e-4F) << c.rotate;
        const pyl::PylXY plain = sprites.sprite.GetOffsetPosition(1, c.xOffset, c.yOffset);
        EXPECT_EQ(plain.X, 100.0F + c.xOffset);
        EXPECT_EQ(plain.Y, 50.0F + c.yOffset);
    }
}

ENGINE_TEST(SpritePositioning, AMapTileBecomesASpriteByItsRoundedNumber) {
    Sprites sprites(1);
    pyl::MapState& map = pyl::EngineContext::Current().Map;
    map.TileWidth = 16;
    map.TileHeight = 12;
    map.TotalTiles = 4;
    map.TileLookupTable = {{0, 0, 1}, {16, 0, 1}, {32, 0, 2}, {48, 12, 3}};
    struct Case {
        float tile;
        std::int32_t srcX, srcY, texture;
    };
    // Halves go to the even number; a tile the map does not have gives texture 0 at 0, 0.
    for (const Case c : {Case{2.5F, 16, 0, 1}, Case{3.5F, 48, 12, 3}, Case{2.6F, 32, 0, 2}, Case{0.4F, 0, 0, 0},
                         Case{9.0F, 0, 0, 0}}) {
        sprites.sprite.SetMapTileToSprite(c.tile, 1, 30.0F, 40.0F);
        EXPECT_EQ(sprites.sprite.SrcX(1), c.srcX) << c.tile;
        EXPECT_EQ(sprites.sprite.SrcY(1), c.srcY) << c.tile;
        EXPECT_EQ(sprites.sprite.Texture(1), c.texture) << c.tile;
    }
    EXPECT_TRUE(sprites.sprite.Enabled(1));
    EXPECT_EQ(sprites.sprite.X(1), 30.0F);
    EXPECT_EQ(sprites.sprite.GetWidth(1), 16);
    EXPECT_EQ(sprites.sprite.GetHeight(1), 12);
    EXPECT_TRUE(Rec(1).OriginTopLeft);
}

}  // namespace
