// The map members that ask about sprites: sprite points and their cells, tiles around the movement box,
// putting tiles at a sprite, movement checks of sprite boxes with their scales and offsets, the unguarded
// fast test, the movement box itself, and sprites outside the store.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "engine_thread.h"
#include "map_test_support.h"
#include "pylengine/sprite.h"
#include "sprites/sprite_store.h"

namespace {

using map_test::InitNumberedMap;
using map_test::NumberOf;
using map_test::State;

// Sprites 1 to 10; sprite `sprite` switched on with a size x size frame, its top-left corner at (x, y).
pyl::SpriteRecord& PlaceSprite(std::int32_t sprite, float x, float y, std::int32_t size = 40) {
    pyl::Sprite sprites;
    if (pyl::EngineContext::Current().Sprites.SpriteTotal == 0) sprites.Init(10);
    sprites.Activate(sprite, x, y, 1, 0, 0, 0, 0, size, size);
    return *pyl::EngineContext::Current().Sprites.Record(sprite);
}

std::pair<float, float> CellPair(const pyl::Map& map) {
    return {map.NotOkToMoveX(), map.NotOkToMoveY()};
}

ENGINE_TEST(MapSprites, SpritePointsUseTheWholePartOfPositionPlusOffset) {
    pyl::Map map;
    InitNumberedMap(map);
    PlaceSprite(1, 999.9F, 10);
    PlaceSprite(2, 1000.2F, 10);
    PlaceSprite(3, 85, 130);
    EXPECT_EQ(map.GetSpriteToXY(1).X, 24.0F);
    EXPECT_EQ(map.GetSpriteToXY(1).Y, 0.0F);
    EXPECT_EQ(map.GetSpriteToXY(2).X, -1.0F);
    EXPECT_EQ(map.GetSpriteToXY(2).Y, 0.0F);
    EXPECT_EQ(map.GetSpriteToXY(3, -6, 10).X, 1.0F);
    EXPECT_EQ(map.GetSpriteToXY(3, -6, 10).Y, 3.0F);
    EXPECT_EQ(map.GetSpriteToXYPixel(3).X, 80.0F);
    EXPECT_EQ(map.GetSpriteToXYPixel(3).Y, 120.0F);
    EXPECT_EQ(map.GetSpriteToXYPixel(2).X, -1.0F);
    EXPECT_EQ(map.GetSpriteToXPixel(3), 80.0F);
    EXPECT_EQ(map.GetSpriteToYPixel(3), 120.0F);
    EXPECT_EQ(map.GetSpriteToXPixel(2), -1.0F);
    EXPECT_EQ(map.GetSpriteToXPixel(3, 1000), -1.0F);
    EXPECT_EQ(map.GetSpriteToYPixel(3, -131), -1.0F);
    EXPECT_EQ(map.GetAtSprite(3), NumberOf(2, 3));
    EXPECT_EQ(map.GetAtSprite(3, 40, -40), NumberOf(3, 2));
    EXPECT_EQ(map.GetAtSprite(2), -1.0F);
    EXPECT_EQ(map.GetGridTileAtSprite(3), 3 * 25 + 2);
    // A vanishing tile reads empty here too.
    State().Cell(1, 2, 3)->RemoveWhenDone = true;
    EXPECT_EQ(map.GetAtSprite(3), 0.0F);
}

ENGINE_TEST(MapSprites, PuttingATileAtASprite) {
    pyl::Map map;
    InitNumberedMap(map);
    PlaceSprite(2, 1000.2F, 10);
    PlaceSprite(3, 85, 130);
    map.PutAtSprite(3, 9, 0, 0, 200, 0, 1);
    EXPECT_EQ(map.Value(2, 3), 9.0F);
    EXPECT_EQ(map.Alpha(2, 3), 200.0F);
    const pyl::MapTile& cell = *State().Cell(1, 2, 3);
    EXPECT_TRUE(cell.RotateEffect.On);
    EXPECT_EQ(cell.RotateEffect.Style, 9);  // turns to face sprite 1
    EXPECT_EQ(cell.RotateEffect.Length, 1.0F);
    map.PutAtSprite(3, 4, 40, 0);
    EXPECT_EQ(map.Value(3, 3), 4.0F);
    EXPECT_FALSE(State().Cell(1, 3, 3)->RotateEffect.On);
    map.PutAtSprite(2, 9);  // outside the map: nothing
    EXPECT_EQ(map.Value(24, 0), NumberOf(24, 0));
}

ENGINE_TEST(MapSprites, TilesAroundTheMovementBox) {
    pyl::Map map;
    InitNumberedMap(map);
    PlaceSprite(1, 80, 80);  // covers cell (2, 2) exactly
    const pyl::PylMapTileCheck four = map.GetSpriteTile(1);
    EXPECT_EQ(four.Left, NumberOf(1, 2));
    EXPECT_EQ(four.Right, NumberOf(3, 2));
    EXPECT_EQ(four.Up, NumberOf(2, 1));
    EXPECT_EQ(four.Down, NumberOf(2, 3));
    EXPECT_EQ(four.Middle, NumberOf(2, 2));
    EXPECT_EQ(four.UpLeft, 0);
    EXPECT_EQ(four.UpRight, 0);
    EXPECT_EQ(four.DownLeft, 0);
    EXPECT_EQ(four.DownRight, 0);
    const pyl::PylMapTileCheck eight = map.GetSpriteTile(1, true);
    EXPECT_EQ(eight.UpLeft, NumberOf(1, 1));
    EXPECT_EQ(eight.UpRight, NumberOf(3, 1));
    EXPECT_EQ(eight.DownLeft, NumberOf(1, 3));
    EXPECT_EQ(eight.DownRight, NumberOf(3, 3));
    // At the map's corner the outside reads -1, an empty cell 0.
    PlaceSprite(2, 0, 0);
    map.Value(0, 0, 1, 0);
    const pyl::PylMapTileCheck corner = map.GetSpriteTile(2, true);
    EXPECT_EQ(corner.Left, -1);
    EXPECT_EQ(corner.Up, -1);
    EXPECT_EQ(corner.UpLeft, -1);
    EXPECT_EQ(corner.UpRight, -1);
    EXPECT_EQ(corner.Middle, 0);
    EXPECT_EQ(corner.DownRight, NumberOf(1, 1));
}

ENGINE_TEST(MapSprites, ASpriteBoxMovesByTheStepAndScalesWithTheSprite) {
    pyl::Map map;
    map_test::InitSectorMap(map);
    map.PutAtXY(3, 2, 7);
    PlaceSprite(1, 80, 80);
    EXPECT_TRUE(map.OkToMoveSprite(1, 0, 0, 0, 0));
    EXPECT_FALSE(map.OkToMoveSprite(1, 1, 0, 0, 0));  // one pixel right reaches column 3
    EXPECT_EQ(CellPair(map), std::make_pair(3.0F, 2.0F));
    EXPECT_TRUE(map.OkToMoveSprite(1, 0, -1, 0, 0));

    // At half scale the 40 x 40 box is tested as 20 x 20; the offset is not scaled.
    pyl::SpriteRecord& sprite = PlaceSprite(2, 100, 80);
    EXPECT_FALSE(map.OkToMoveSprite(2, 0, 0, 0, 0));
    sprite.Scaled = 0.5F;
    EXPECT_TRUE(map.OkToMoveSprite(2, 0, 0, 0, 0));
    EXPECT_FALSE(map.OkToMoveSprite(2, 1, 0, 0, 0));
    sprite.Scaled = 1.0F;
    sprite.XScaled = 0.5F;
    EXPECT_TRUE(map.OkToMoveSprite(2, 0, 0, 0, 0));
    map.SetOkToMoveSprite(2, 30, 0, 40, 40);
    EXPECT_FALSE(map.OkToMoveSprite(2, -9, 0, 0, 0));  // 100 - 9 + 30 = 121 lies in column 3
}

ENGINE_TEST(MapSprites, TheFastTestReadsWithoutTheMapPixelGuard) {
    pyl::Map map;
    map_test::InitSectorMap(map);
    pyl::SpriteRecord& sprite = PlaceSprite(1, 960.5F, 0);
    // The right corners lie at x = 999.5: outside the map's pixels, but inside cell 24.
    EXPECT_FALSE(map.OkToMoveSprite(1, 0, 0, 0, 0));
    EXPECT_TRUE(map.OkToMoveSpriteFast(1, 0, 0, 0, 0));
    EXPECT_EQ(CellPair(map), std::make_pair(24.0F, 0.0F));
    // Beyond the map a cell is still computed and named, and reads -1.
    sprite.X = 1100;
    EXPECT_FALSE(map.OkToMoveSpriteFast(1, 0, 0, 0, 0));
    EXPECT_EQ(CellPair(map), std::make_pair(27.0F, 0.0F));
    EXPECT_TRUE(map.OkToMoveSpriteFast(1, 0, 0, -1, 0));
}

ENGINE_TEST(MapSprites, TheMovementBoxIsReadAsStored) {
    pyl::Map map;
    map_test::InitSectorMap(map);
    pyl::SpriteRecord& sprite = PlaceSprite(3, 10, 10);
    sprite.Scaled = 2.0F;
    map.SetOkToMoveSprite(3, 2, 4, 36, 30);
    const pyl::PylArea box = map.GetOkToMoveSprite(3);
    EXPECT_EQ(box.XOffset, 2.0F);
    EXPECT_EQ(box.YOffset, 4.0F);
    EXPECT_EQ(box.Width, 36.0F);
    EXPECT_EQ(box.Height, 30.0F);
}

ENGINE_TEST(MapSprites, SpritesOutsideTheStoreCountAsOutsideTheMap) {
    pyl::Map map;
    InitNumberedMap(map);
    PlaceSprite(1, 85, 45);
    const std::vector<pyl::MapTile> before = State().Cells;
    EXPECT_EQ(map.GetAtSprite(1, 0, 0, 0), -1.0F);  // a layer that does not exist
    map.PutAtSprite(1, 5, 0, 0, 255, 0, -1, 2);
    for (const std::int32_t sprite : {0, 11, -1}) {
        EXPECT_EQ(map.GetAtSprite(sprite), -1.0F) << sprite;
        EXPECT_EQ(map.GetSpriteToXY(sprite).X, -1.0F) << sprite;
        EXPECT_EQ(map.GetSpriteToXYPixel(sprite).X, -1.0F) << sprite;
        EXPECT_EQ(map.GetSpriteToXPixel(sprite), -1.0F) << sprite;
        EXPECT_EQ(map.GetSpriteToYPixel(sprite), -1.0F) << sprite;
        EXPECT_EQ(map.GetGridTileAtSprite(sprite), -1) << sprite;
        EXPECT_EQ(map.GetSpriteTile(sprite).Middle, -1) << sprite;
        EXPECT_FALSE(map.OkToMoveSprite(sprite, 0, 0, -1, 100)) << sprite;
        EXPECT_FALSE(map.OkToMoveSpriteFast(sprite, 0, 0, -1, 100)) << sprite;
        EXPECT_EQ(map.GetOkToMoveSprite(sprite).Width, 0.0F) << sprite;
        map.SetOkToMoveSprite(sprite, 1, 1, 1, 1);
        map.PutAtSprite(sprite, 5);
    }
    const std::vector<pyl::MapTile>& after = State().Cells;
    for (std::size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].Value, before[i].Value) << i;
}

}  // namespace
