// Map set-up: sizes and the draw area, the buffer count, the tile lookup and GetTileRect, the state of
// a fresh map, starting afresh, and sizes the map refuses with an error block.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine_support.h"
#include "engine_thread.h"
#include "map_test_support.h"
#include "temp_dir.h"

namespace {

using map_test::State;
using testing::ElementsAre;
using testing::StartsWith;

// Init alone supplies each number here. The pixel size is cells times tile size, 25 * 40 = 1000 by
// 19 * 30 = 570, independent of the 1024 x 768 display.
ENGINE_TEST(MapSetup, SizesAndGettersComeFromInit) {
    pyl::Map map;
    map_test::SetDisplay(1024, 768);
    // After the tile, map and texture sizes come tiles across, tiles down, textures, buffers and
    // layers, in that order. Buffers (3) precede layers (2), and the differing values expose a
    // swap of the two.
    map.Init(40, 30, 25, 19, 256, 128, 4, 3, 2, 3, 2);
    EXPECT_EQ(map.GetWidth(), 25);
    EXPECT_EQ(map.GetHeight(), 19);
    EXPECT_EQ(map.GetPixelWidth(), 1000);
    EXPECT_EQ(map.GetPixelHeight(), 570);
    EXPECT_EQ(map.GetHowManyLayers(), 2);
    EXPECT_EQ(map.GetHowManyIndexes(), 3);
    EXPECT_EQ(map.GetHowManyTextures(), 2);
    EXPECT_EQ(map.GetSourceTextureWidth(), 256);
    EXPECT_EQ(map.GetSourceTextureHeight(), 128);
    EXPECT_EQ(map.GetSourceTileWidth(), 40);
    EXPECT_EQ(map.GetSourceTileHeight(), 30);
    EXPECT_EQ(map.GetSourceTilesAcross(), 4);
    EXPECT_EQ(map.GetSourceTilesDown(), 3);
    // One texture holds 4 * 3 = 12 tiles, and two textures give tile numbers 1 to 24.
    EXPECT_EQ(State().TilesPerTexture, 12);
    EXPECT_EQ(State().TotalTiles, 24);
}

// Rounding half up would give 3 for 400 / 160 = 2.5, where 2 is expected. The 3.5 case rules out
// plain truncation, which would give 3 instead of 4.
ENGINE_TEST(MapSetup, DrawAreaFillsTheDisplayRoundingHalvesToEven) {
    struct Case {
        std::int32_t screenWidth, screenHeight, tileWidth, tileHeight, across, down;
    };
    const std::vector<Case> cases = {
        {1024, 768, 40, 40, 26, 19},  // 25.6 and 19.2
        {400, 300, 160, 120, 2, 2},   // 2.5 and 2.5 go to the even neighbour
        {700, 420, 200, 120, 4, 4},   // 3.5 and 3.5 go up to 4
    };
    pyl::Map map;
    for (const Case& c : cases) {
        // The display size has to be set before Init, which works out the draw area from it.
        map_test::SetDisplay(c.screenWidth, c.screenHeight);
        map.Init(c.tileWidth, c.tileHeight, 10, 10, 0, 0, 1, 1, 1);
        EXPECT_EQ(State().TilesAcrossToDraw, c.across) << c.screenWidth << "/" << c.tileWidth;
        EXPECT_EQ(State().TilesDownToDraw, c.down) << c.screenHeight << "/" << c.tileHeight;
    }
}

// A count that is too low is raised to 1, whereas one that is too high makes Init refuse the map.
// Buffers are numbered from 1, so buffer 1 exists and buffer 2 does not.
ENGINE_TEST(MapSetup, ABufferCountBelowOneGivesOneBuffer) {
    pyl::Map map;
    for (const std::int32_t buffers : {0, -4}) {
        map.Init(40, 40, 5, 5, 0, 0, 1, 1, 1, buffers);
        EXPECT_EQ(map.GetHowManyIndexes(), 1);
        EXPECT_TRUE(map.MapToBuffer(1));
        EXPECT_FALSE(map.MapToBuffer(2));
    }
}

// Tile n sits at index n - 1, and each step across or down is 33 pixels: 32 of tile and one of
// gutter. Tile 12 has index 11, so column 3, row 2, at (99, 66); tile 13 starts texture 2 at (0,
// 0).
ENGINE_TEST(MapSetup, TileLookupRunsTextureByTextureRowByRowWithAGutter) {
    pyl::Map map;
    map.Init(32, 32, 5, 5, 256, 256, 4, 3, 2);
    ASSERT_EQ(State().TotalTiles, 24);
    struct Case {
        float tileValue;
        pyl::PylMapTileRect rect;
    };
    // Fractions round to the nearest tile, halves to even: 4.5 reads tile 4 and 5.5 reads tile 6.
    // The lower bound applies before rounding, so 0.7 is no tile although it would round to 1,
    // while 24.4 still reads the last tile, 24. A value without a tile gives -1 in all fields.
    const std::vector<Case> cases = {
        {1.0F, {1, 0, 0, 32, 32}},    {5.0F, {1, 0, 33, 32, 32}},    {12.0F, {1, 99, 66, 32, 32}},
        {13.0F, {2, 0, 0, 32, 32}},   {24.0F, {2, 99, 66, 32, 32}},  {4.5F, {1, 99, 0, 32, 32}},
        {5.5F, {1, 33, 33, 32, 32}},  {0.0F, {-1, -1, -1, -1, -1}},  {-3.0F, {-1, -1, -1, -1, -1}},
        {0.7F, {-1, -1, -1, -1, -1}}, {25.0F, {-1, -1, -1, -1, -1}}, {24.4F, {2, 99, 66, 32, 32}},
    };
    for (const Case& c : cases) {
        const pyl::PylMapTileRect rect = map.GetTileRect(c.tileValue);
        EXPECT_EQ(rect.Texture, c.rect.Texture) << c.tileValue;
        EXPECT_EQ(rect.SrcX, c.rect.SrcX) << c.tileValue;
        EXPECT_EQ(rect.SrcY, c.rect.SrcY) << c.tileValue;
        EXPECT_EQ(rect.Width, c.rect.Width) << c.tileValue;
        EXPECT_EQ(rect.Height, c.rect.Height) << c.tileValue;
    }
}

ENGINE_TEST(MapSetup, AFreshMapHasEmptyOpaqueCellsAndAResetCameraAndWindow) {
    pyl::Map map;
    map_test::InitSectorMap(map, 2, 2);
    const pyl::MapState& state = State();
    EXPECT_TRUE(state.MapInitialised);
    // Cells of all layers share one container: 2 * 25 * 19 = 950.
    EXPECT_EQ(state.Cells.size(), 2U * 25U * 19U);
    for (const pyl::MapTile& cell : state.Cells) {
        EXPECT_EQ(cell.Value, 0);
        EXPECT_EQ(cell.Alpha, 255.0F);
        EXPECT_EQ(cell.Rotate, 0.0F);
        EXPECT_EQ(cell.Scaled, 1.0F);
        EXPECT_FALSE(cell.ScaleEffect.On || cell.AlphaEffect.On || cell.RotateEffect.On || cell.AnimEffect.On ||
                     cell.IsShaking || cell.RemoveWhenDone);
        EXPECT_EQ(cell.ID1, 0);
        EXPECT_EQ(cell.ID2, 0);
    }
    for (const std::int32_t value : state.MapBuffers) EXPECT_EQ(value, 0);
    EXPECT_EQ(state.CameraX, 0.0F);
    EXPECT_EQ(state.CameraY, 0.0F);
    // With -1 the camera follows no sprite and stays where it is put.
    EXPECT_EQ(state.CameraSprite, -1);
    EXPECT_EQ(state.ScreenX, 0);
    EXPECT_EQ(state.ScreenY, 0);
    EXPECT_EQ(state.SourceMode, 5);
    EXPECT_EQ(state.DestinationMode, 6);
}

// The first map is dirtied through its methods and directly in its state, so that a value
// surviving the second Init shows up.
ENGINE_TEST(MapSetup, ASecondInitStartsAfresh) {
    pyl::Map map;
    map_test::InitSectorMap(map);
    map.PutAtXY(3, 4, 7);
    map.ID1(3, 4, 1, 9);
    map.Buffer(1, 3, 4, 5);
    map.SetRenderState(2, 1);
    // This reference is read again after the second Init, so Init must reset the state object in
    // place.
    pyl::MapState& state = State();
    state.CameraX = 80;
    state.ScreenX = 12;
    state.Cells[0].IsShaking = true;

    map.Init(20, 20, 8, 6, 0, 0, 2, 2, 1, 2, 3);
    EXPECT_EQ(map.GetWidth(), 8);
    EXPECT_EQ(map.GetHowManyLayers(), 3);
    // Cell (3, 4) also lies inside the new 8 x 6 map, so 0 means the cell was cleared; a cell
    // outside the map would read -1.
    EXPECT_EQ(map.Value(3, 4), 0.0F);
    EXPECT_EQ(map.ID1(3, 4), 0);
    EXPECT_EQ(map.Buffer(1, 3, 4), 0.0F);
    EXPECT_FALSE(state.Cells[0].IsShaking);
    EXPECT_EQ(state.CameraX, 0.0F);
    EXPECT_EQ(state.ScreenX, 0);
    EXPECT_EQ(state.SourceMode, 5);
    EXPECT_EQ(state.DestinationMode, 6);
}

ENGINE_TEST(MapSetup, SizesTheMapCannotHoldLeaveTheMapAsItWas) {
    struct Case {
        const char* what;
        std::int32_t tileWidth, tileHeight, mapWidth, mapHeight, across, down, textures, buffers, layers;
    };
    // Each row spoils the sector map's sizes in one respect. In the last, 100000 * 100000 exceeds
    // 32 bits, and with no textures only the tiles per texture can overflow, as the total would be
    // 0.
    const std::vector<Case> cases = {
        {"zero tile width", 0, 40, 25, 19, 4, 3, 2, 1, 1},
        {"negative tile height", 40, -1, 25, 19, 4, 3, 2, 1, 1},
        {"oversized tile", 5000, 40, 25, 19, 4, 3, 2, 1, 1},
        {"negative map width", 40, 40, -1, 19, 4, 3, 2, 1, 1},
        {"map too wide", 40, 40, 40000, 1, 4, 3, 2, 1, 1},
        {"too many cells", 40, 40, 2048, 1024, 4, 3, 2, 1, 1},
        {"no layer", 40, 40, 25, 19, 4, 3, 2, 1, 0},
        {"too many layers", 40, 40, 25, 19, 4, 3, 2, 1, 65},
        {"too many buffers", 40, 40, 25, 19, 4, 3, 2, 65, 1},
        {"negative texture count", 40, 40, 25, 19, 4, 3, -1, 1, 1},
        {"too many textures", 40, 40, 25, 19, 4, 3, 51, 1, 1},
        {"negative tile grid", 40, 40, 25, 19, -4, 3, 2, 1, 1},
        {"tile grid overflowing 32 bits", 40, 40, 25, 19, 100000, 100000, 0, 1, 1},
    };
    const testing_support::TempDir dir;
    pyl::EngineContext::Current().Settings.Path = dir.Path().string() + "/";
    pyl::EngineContext::Current().Log.LogState = true;
    const std::string log = dir / "data.log";
    pyl::Map map;
    for (const Case& c : cases) {
        // A valid Init before each case gives the refused one an intact map to preserve.
        map_test::InitSectorMap(map);
        EXPECT_FALSE(std::filesystem::exists(log)) << c.what;  // sizes it can hold are no error
        map.PutAtXY(2, 2, 6);
        map.Init(c.tileWidth, c.tileHeight, c.mapWidth, c.mapHeight, 0, 0, c.across, c.down, c.textures, c.buffers,
                 c.layers);
        EXPECT_EQ(map.GetWidth(), 25) << c.what;
        EXPECT_EQ(map.GetSourceTileWidth(), 40) << c.what;
        // Many cases pass the same map width and tile width as the existing map, so this marker is
        // what shows that the cells were not replaced.
        EXPECT_EQ(map.Value(2, 2), 6.0F) << c.what;
        // The caller learns of the refusal from the engine's error block.
        EXPECT_THAT(engine_test::UndatedLogLines(log),
                    ElementsAre("--------------------------------------", "Error: (Map.Init)", "Source: pylengine",
                                "Number: 5", StartsWith("Description: ")))
            << c.what;
        // The next round expects no log after its valid Init, so this one must be gone.
        std::filesystem::remove(log);
    }
}

// Zero cells and zero tiles are accepted, unlike a zero tile size. Cell (0, 0) is then outside the
// map and reads -1 rather than the 0 of an empty cell, and tile 1 has no table entry.
ENGINE_TEST(MapSetup, AnEmptyMapIsAllowed) {
    pyl::Map map;
    map.Init(40, 40, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_TRUE(State().MapInitialised);
    EXPECT_EQ(map.GetPixelWidth(), 0);
    EXPECT_EQ(map.Value(0, 0), -1.0F);
    EXPECT_EQ(map.GetTileRect(1).Texture, -1);
}

}  // namespace
