// Map cell access: cell numbers and their rounding, lookups at map pixels (truncation to cells at the
// cell edges) and screen points, putting tiles, vanishing tiles, the grid index, and the checks of every
// cell and layer number.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "engine_thread.h"
#include "map_test_support.h"
#include "pylengine/mouse.h"

namespace {

using map_test::InitNumberedMap;
using map_test::NumberOf;
using map_test::State;

// Gives the direction pair of the current context. The pixel lookups write their cell into it, and
// NotOkToMoveX and NotOkToMoveY show the same numbers, so a test can read either.
pyl::DirectionVector& Direction() {
    return pyl::EngineContext::Current().Direction;
}

// The map is 25 x 19 cells of 40 pixels, so its last whole pixel is (999, 759). The guard has to
// compare the unconverted numbers: -0.1 / 40 truncates to 0 and would otherwise pass for column 0,
// while 999.5 lies past the last pixel and is refused although it divides to column 24. 1e30 does
// not fit an integer at all.
ENGINE_TEST(MapCells, PixelLookupsTruncateToCellsAndGuardTheMapEdges) {
    pyl::Map map;
    InitNumberedMap(map);
    struct Case {
        float x, y;
        float tile;
    };
    const std::vector<Case> cases = {
        {0, 0, NumberOf(0, 0)},  {39.9F, 0, NumberOf(0, 0)},
        {40, 0, NumberOf(1, 0)}, {0, 39.99F, NumberOf(0, 0)},
        {0, 40, NumberOf(0, 1)}, {999, 759, NumberOf(24, 18)},
        {998.5F, 759.5F, -1},    {999.5F, 0, -1},
        {-0.1F, 0, -1},          {0, 760, -1},
        {0, -0.5F, -1},          {1e30F, 0, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(map.GetAtPixelXY(c.x, c.y), c.tile) << c.x << ", " << c.y;
    }
}

ENGINE_TEST(MapCells, APixelLookupLeavesItsCellInTheDirectionPair) {
    pyl::Map map;
    InitNumberedMap(map);
    // 85 / 40 = 2.125 and 130 / 40 = 3.25, hence cell (2, 3).
    EXPECT_EQ(map.GetAtPixelXY(85, 130), NumberOf(2, 3));
    EXPECT_EQ(map.NotOkToMoveX(), 2.0F);
    EXPECT_EQ(map.NotOkToMoveY(), 3.0F);
    // Outside the map the pair keeps its values; on another layer the cell is still named.
    EXPECT_EQ(map.GetAtPixelXY(1000, 10), -1.0F);
    EXPECT_EQ(map.NotOkToMoveX(), 2.0F);
    EXPECT_EQ(map.NotOkToMoveY(), 3.0F);
    // The numbered map has one layer, so the lookup fails with -1, yet 45 / 40 has already named
    // cell (1, 1). A result of -1 therefore does not tell whether the pair was changed.
    EXPECT_EQ(map.GetAtPixelXY(45, 45, 2), -1.0F);
    EXPECT_EQ(Direction().Rx, 1.0F);
    EXPECT_EQ(Direction().Ry, 1.0F);
}

ENGINE_TEST(MapCells, CellNumbersRoundHalvesToEven) {
    pyl::Map map;
    InitNumberedMap(map);
    EXPECT_EQ(map.Value(2.5F, 0), NumberOf(2, 0));
    EXPECT_EQ(map.Value(3.5F, 0), NumberOf(4, 0));
    EXPECT_EQ(map.GetAtXY(0, 1.5F), NumberOf(0, 2));
    map.Value(0, 0, 1, 7.5F);
    EXPECT_EQ(map.Value(0, 0), 8.0F);
    map.Value(0, 0, 1, 6.5F);
    EXPECT_EQ(map.Value(0, 0), 6.0F);
}

ENGINE_TEST(MapCells, PlacingATileResetsItsLookButKeepsItsMarks) {
    pyl::Map map;
    map_test::InitSectorMap(map);
    // A reference to the stored cell, not a copy, so the checks below see what the map's members
    // write.
    pyl::MapTile& cell = *State().Cell(1, 3, 2);
    cell.Scaled = 0.3F;
    cell.ScaleEffect.On = cell.AlphaEffect.On = cell.RotateEffect.On = cell.AnimEffect.On = cell.IsShaking = true;
    cell.ID1 = 11;
    cell.ID2 = 12;
    cell.ScaleEffect.Dir = 0.01F;
    map.PutAtXY(3, 2, 4.5F, 100, 45);
    EXPECT_EQ(cell.Value, 4);
    EXPECT_EQ(cell.Alpha, 100.0F);
    EXPECT_EQ(cell.Rotate, 45.0F);
    EXPECT_EQ(cell.Scaled, 1.0F);
    EXPECT_FALSE(cell.ScaleEffect.On || cell.AlphaEffect.On || cell.RotateEffect.On || cell.AnimEffect.On ||
                 cell.IsShaking);
    // Identifiers and effect parameters outlive a placement; only the look and the effect switches
    // are reset. Restoring a layer with BufferToMap differs, as it sets both identifiers back to
    // 0.
    EXPECT_EQ(cell.ID1, 11);
    EXPECT_EQ(cell.ID2, 12);
    EXPECT_EQ(cell.ScaleEffect.Dir, 0.01F);
    // Setting one property changes that one field.
    map.Alpha(3, 2, 1, 17);
    map.Rotate(3, 2, 1, 90);
    map.Scaled(3, 2, 1, 2);
    map.ID1(3, 2, 1, -3);
    map.ID2(3, 2, 1, 21);
    EXPECT_EQ(map.Alpha(3, 2), 17.0F);
    EXPECT_EQ(map.Rotate(3, 2), 90.0F);
    EXPECT_EQ(map.Scaled(3, 2), 2.0F);
    EXPECT_EQ(map.ID1(3, 2), -3);
    EXPECT_EQ(map.ID2(3, 2), 21);
    // The setters touched neither the tile number nor the switches: setting an angle or a scale
    // starts no effect.
    EXPECT_EQ(map.Value(3, 2), 4.0F);
    EXPECT_FALSE(cell.AlphaEffect.On || cell.RotateEffect.On || cell.ScaleEffect.On);
}

ENGINE_TEST(MapCells, AVanishingTileReadsEmptyToEveryLookup) {
    pyl::Map map;
    map_test::InitSectorMap(map);
    map.PutAtXY(2, 1, 5);
    pyl::MapTile& cell = *State().Cell(1, 2, 1);
    cell.RemoveWhenDone = true;
    cell.AlphaEffect.On = true;
    cell.Alpha = 120;
    // The mark hides only the tile number, which reads 0 for an empty cell and not the -1 of a
    // cell that does not exist. Alpha still gives its stored 120.
    EXPECT_EQ(map.Value(2, 1), 0.0F);
    EXPECT_EQ(map.GetAtXY(2, 1), 0.0F);
    EXPECT_EQ(map.GetAtPixelXY(85, 45), 0.0F);
    EXPECT_EQ(map.GetAtScreenXY(85, 45), 0.0F);
    EXPECT_EQ(map.Alpha(2, 1), 120.0F);
    // Placing a tile on it switches the effects off but keeps the mark: it still reads empty.
    map.PutAtXY(2, 1, 6);
    EXPECT_FALSE(cell.AlphaEffect.On);
    EXPECT_TRUE(cell.RemoveWhenDone);
    EXPECT_EQ(cell.Value, 6);
    EXPECT_EQ(map.Value(2, 1), 0.0F);
}

ENGINE_TEST(MapCells, PuttingAtAMapPixelStaysInsideTheMap) {
    pyl::Map map;
    map_test::InitSectorMap(map);
    // 500 / 40 = 12.5 and 700 / 40 = 17.5 are truncated to (12, 17). Rounding halves to even, as
    // cell numbers do, would give row 18.
    map.PutAtPixelXY(500, 700, 3);
    EXPECT_EQ(map.Value(12, 17), 3.0F);
    map.PutAtPixelXY(500, 760, 4);
    map.PutAtPixelXY(-1, 10, 4);
    for (const pyl::MapTile& tile : State().Cells) EXPECT_TRUE(tile.Value == 0 || tile.Value == 3);
}

// The draw area at (12, 4), 25 x 19 tiles of 40 pixels, the camera at (0, 0).
void InitWindowedMap(pyl::Map& map) {
    InitNumberedMap(map);
    pyl::MapState& state = State();
    state.ScreenX = 12;
    state.ScreenY = 4;
    state.TilesAcrossToDraw = 25;
    state.TilesDownToDraw = 19;
}

// The window covers x from 12 to 12 + 25 * 40 - 1 = 1011 and y from 4 to 4 + 19 * 40 - 1 = 763. A
// point counts only within these limits, tested without rounding, so 3.9 is still above the
// window.
ENGINE_TEST(MapCells, ScreenPointsCountOnlyInsideTheDrawArea) {
    pyl::Map map;
    InitWindowedMap(map);
    EXPECT_FALSE(map.PutAtScreenXY(11, 100, 3));
    EXPECT_TRUE(map.PutAtScreenXY(12, 4, 3));
    EXPECT_EQ(map.Value(0, 0), 3.0F);
    EXPECT_EQ(map.GetAtScreenXY(1011, 763), NumberOf(24, 18));
    EXPECT_EQ(map.GetAtScreenXY(1012, 763), -1.0F);
    EXPECT_EQ(map.GetAtScreenXY(1011, 764), -1.0F);
    EXPECT_EQ(map.GetAtScreenXY(12, 3.9F), -1.0F);
    // The camera shifts the map under the window.
    State().CameraX = 50.7F;
    State().CameraY = 45;
    // The cell is (screen - window origin + camera) / 40, truncated. Column: x 41 gives 29 + 50.7
    // = 79.7, still column 1, and x 42 gives 80.7, column 2. A camera rounded to 51 would put x 41
    // in column 2 already.
    EXPECT_EQ(map.GetAtScreenXY(12, 4), NumberOf(1, 1));
    EXPECT_EQ(map.GetAtScreenXY(41, 38), NumberOf(1, 1));
    EXPECT_EQ(map.GetAtScreenXY(42, 39), NumberOf(2, 2));
    // A camera set beyond the map shows cells the map does not have: nothing to read or place there.
    State().CameraX = 40;
    // The point is inside the window, but 999 + 40 = 1039 falls in column 25, one past the last.
    // The window test alone is not enough; the cell must be checked too.
    EXPECT_EQ(map.GetAtScreenXY(1011, 100), -1.0F);
    EXPECT_FALSE(map.PutAtScreenXY(1011, 100, 3));
}

ENGINE_TEST(MapCells, APlacedTileCanTurnToASprite) {
    pyl::Map map;
    InitWindowedMap(map);
    // The sixth argument, 5, switches the rotate effect on and becomes its Length, with 30 as the
    // starting angle. Without it, as in the second placement, the effect stays off.
    ASSERT_TRUE(map.PutAtScreenXY(100, 100, 2, 255, 30, 5));
    const pyl::MapTile& cell = *State().Cell(1, 2, 2);
    EXPECT_EQ(cell.Rotate, 30.0F);
    EXPECT_TRUE(cell.RotateEffect.On);
    EXPECT_EQ(cell.RotateEffect.Style, 9);
    EXPECT_EQ(cell.RotateEffect.Length, 5.0F);
    ASSERT_TRUE(map.PutAtScreenXY(140, 100, 2));
    EXPECT_FALSE(State().Cell(1, 3, 2)->RotateEffect.On);
}

// Puts the mouse at a screen position.
void MoveMouse(float x, float y) {
    // A short-lived object is enough, since the position belongs to the engine and not to the
    // Mouse that set it.
    pyl::Mouse mouse;
    mouse.X(x);
    mouse.Y(y);
}

ENGINE_TEST(MapCells, TheMouseIsAScreenPoint) {
    pyl::Map map;
    InitWindowedMap(map);
    MoveMouse(52.4F, 44.6F);
    EXPECT_EQ(map.GetMouseToXY().X, 1.0F);
    EXPECT_EQ(map.GetMouseToXY().Y, 1.0F);
    // The pixel form gives the top-left corner of the cell, 1 * 40, not the point under the mouse.
    EXPECT_EQ(map.GetMouseToXYPixel().X, 40.0F);
    EXPECT_EQ(map.GetMouseToXYPixel().Y, 40.0F);
    EXPECT_EQ(map.GetAtMouse(), NumberOf(1, 1));
    ASSERT_TRUE(map.PutAtMouse(3, 255, 0, 2));
    EXPECT_EQ(map.Value(1, 1), 3.0F);
    EXPECT_EQ(State().Cell(1, 1, 1)->RotateEffect.Style, 9);

    MoveMouse(5, 5);
    // A miss is told by X alone: Y comes back as 0, which is also a valid row.
    EXPECT_EQ(map.GetMouseToXY().X, -1.0F);
    EXPECT_EQ(map.GetMouseToXY().Y, 0.0F);
    EXPECT_EQ(map.GetMouseToXYPixel().X, -1.0F);
    EXPECT_EQ(map.GetMouseToXYPixel().Y, 0.0F);
    EXPECT_EQ(map.GetAtMouse(), -1.0F);
    EXPECT_FALSE(map.PutAtMouse(3));

    // The conversions round the mouse position before the window test; the lookups do not.
    MoveMouse(11.6F, 4);
    // 11.6 rounds to 12, the window's first column, so the conversion names cell (0, 0) while
    // GetAtMouse compares 11.6 itself and refuses. At the window's edge the two can disagree.
    EXPECT_EQ(map.GetMouseToXY().X, 0.0F);
    EXPECT_EQ(map.GetMouseToXY().Y, 0.0F);
    EXPECT_EQ(map.GetAtMouse(), -1.0F);
}

ENGINE_TEST(MapCells, TheGridIndexCountsRowByRow) {
    pyl::Map map;
    EXPECT_EQ(map.GetGridTile(45, 85), -1);  // no map yet
    map_test::InitSectorMap(map);
    // Row 85 / 40 = 2 and column 45 / 40 = 1 give 2 * 25 + 1 = 51.
    EXPECT_EQ(map.GetGridTile(45, 85), 51);
    EXPECT_EQ(map.GetGridTile(0, 0), 0);
    EXPECT_EQ(map.GetGridTile(999, 759), 474);
    // -41 / 40 goes down to column -2, and 25 - 2 = 23, where truncation would give 24. The result
    // is a valid index of another row, so callers must check the range themselves.
    EXPECT_EQ(map.GetGridTile(-41, 40), 23);  // unguarded: two columns left of row 1
    // A result too large for the integer is held at its maximum.
    EXPECT_EQ(map.GetGridTile(0, 1e30F), std::numeric_limits<std::int32_t>::max());
}

ENGINE_TEST(MapCells, NumbersOutsideTheirTablesReadMinusOneAndWriteNothing) {
    pyl::Map map;
    InitNumberedMap(map);
    // A copy by value, so that the writes below can be compared with the cells as they were.
    const std::vector<pyl::MapTile> before = State().Cells;
    struct Case {
        const char* what;
        float x, y;
        std::int32_t layer;
    };
    const std::vector<Case> cases = {
        {"layer 0", 1, 1, 0}, {"layer 2", 1, 1, 2}, {"column -1", -1, 1, 1},        {"column 25", 25, 1, 1},
        {"row 19", 1, 19, 1}, {"row -1", 1, -1, 1}, {"huge cell", 1e30F, 1e30F, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(map.Value(c.x, c.y, c.layer), -1.0F) << c.what;
        EXPECT_EQ(map.GetAtXY(c.x, c.y, c.layer), -1.0F) << c.what;
        EXPECT_EQ(map.Alpha(c.x, c.y, c.layer), -1.0F) << c.what;
        EXPECT_EQ(map.Rotate(c.x, c.y, c.layer), -1.0F) << c.what;
        EXPECT_EQ(map.Scaled(c.x, c.y, c.layer), -1.0F) << c.what;
        EXPECT_EQ(map.ID1(c.x, c.y, c.layer), -1) << c.what;
        EXPECT_EQ(map.ID2(c.x, c.y, c.layer), -1) << c.what;
        // A fourth argument makes the same names setters. They return nothing, so the comparison
        // with the copy is what shows that they were refused.
        map.Value(c.x, c.y, c.layer, 5);
        map.Alpha(c.x, c.y, c.layer, 5);
        map.Rotate(c.x, c.y, c.layer, 5);
        map.Scaled(c.x, c.y, c.layer, 5);
        map.ID1(c.x, c.y, c.layer, 5);
        map.ID2(c.x, c.y, c.layer, 5);
        map.PutAtXY(c.x, c.y, 5, 5, 5, c.layer);
    }
    // Lookups and placements on a layer that does not exist.
    EXPECT_EQ(map.GetAtPixelXY(10, 10, 3), -1.0F);
    EXPECT_FALSE(map.PutAtScreenXY(10, 10, 5, 255, 0, -1, 2));
    map.PutAtPixelXY(10, 10, 5, 255, 0, 2);
    const std::vector<pyl::MapTile>& after = State().Cells;
    // Stops the test on a size difference, since the loop indexes both vectors by the size of one.
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].Value, before[i].Value) << i;
        EXPECT_EQ(after[i].Alpha, before[i].Alpha) << i;
        EXPECT_EQ(after[i].ID1, before[i].ID1) << i;
    }
}

// With no cells to index, each member has to refuse before it reaches the table.
ENGINE_TEST(MapCells, BeforeTheFirstInitEveryMemberIsHarmless) {
    pyl::Map map;
    EXPECT_EQ(map.Value(0, 0), -1.0F);
    EXPECT_EQ(map.GetAtPixelXY(0, 0), -1.0F);
    EXPECT_EQ(map.GetAtScreenXY(0, 0), -1.0F);
    EXPECT_EQ(map.GetAtMouse(), -1.0F);
    EXPECT_FALSE(map.PutAtScreenXY(0, 0, 1));
    EXPECT_FALSE(map.PutAtMouse(1));
    map.PutAtXY(0, 0, 1);
    map.PutAtPixelXY(0, 0, 1);
    EXPECT_EQ(map.GetMouseToXY().X, -1.0F);
    EXPECT_EQ(map.GetMouseToXYPixel().X, -1.0F);
    EXPECT_EQ(map.GetTileRect(1).Texture, -1);
    EXPECT_FALSE(map.OkToMove(0, 0, 10, 10, 0, 0));
    // The two placements above that return nothing are covered here: they must not have created
    // cells.
    EXPECT_TRUE(State().Cells.empty());
}

}  // namespace
