// Movement checks of boxes: the corner and edge-midpoint probes, walkable ranges, and the blocking cell
// left in the direction pair.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine_thread.h"
#include "map_test_support.h"

namespace {

using map_test::State;

constexpr std::int32_t kWall = 7;

// The sector map, all empty but for walls at the given cells.
void InitWalledMap(pyl::Map& map, const std::vector<std::pair<std::int32_t, std::int32_t>>& walls) {
    map_test::InitSectorMap(map);
    for (const auto& [x, y] : walls) map.PutAtXY(x, y, kWall);
}

std::pair<float, float> Pair(const pyl::Map& map) {
    return {map.NotOkToMoveX(), map.NotOkToMoveY()};
}

ENGINE_TEST(MapMovement, ABoxWithinOneTileSizeProbesOnlyItsCorners) {
    pyl::Map map;
    InitWalledMap(map, {});
    // All four corners of a 30 x 30 box at (45, 45) lie in cell (1, 1).
    EXPECT_TRUE(map.OkToMove(45, 45, 30, 30, 0, 0));
    EXPECT_EQ(Pair(map), std::make_pair(1.0F, 1.0F));
    // A 40 x 40 box at (20, 20): the last probe is the bottom-right corner, no edge midpoint follows.
    EXPECT_TRUE(map.OkToMove(20, 20, 40, 40, 0, 0));
    EXPECT_EQ(Pair(map), std::make_pair(1.0F, 1.0F));
    // A wall under any corner blocks and is named.
    for (const auto& [x, y] : std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
        InitWalledMap(map, {{x, y}});
        EXPECT_FALSE(map.OkToMove(20, 20, 40, 40, 0, 0)) << x << ", " << y;
        EXPECT_EQ(Pair(map), std::make_pair(static_cast<float>(x), static_cast<float>(y)));
    }
}

ENGINE_TEST(MapMovement, ALargerBoxAlsoProbesItsEdgeMidpoints) {
    pyl::Map map;
    // 100 wide from x = 0: corners in columns 0 and 2, top and bottom midpoints in column 1.
    InitWalledMap(map, {{1, 0}});
    EXPECT_FALSE(map.OkToMove(0, 0, 100, 30, 0, 0));
    EXPECT_EQ(Pair(map), std::make_pair(1.0F, 0.0F));
    InitWalledMap(map, {{1, 2}});
    EXPECT_FALSE(map.OkToMove(0, 0, 100, 100, 0, 0));  // bottom midpoint (50, 99)
    EXPECT_EQ(Pair(map), std::make_pair(1.0F, 2.0F));
    InitWalledMap(map, {{0, 1}});
    EXPECT_FALSE(map.OkToMove(0, 0, 100, 100, 0, 0));  // left midpoint (0, 50)
    EXPECT_EQ(Pair(map), std::make_pair(0.0F, 1.0F));
    InitWalledMap(map, {{2, 1}});
    EXPECT_FALSE(map.OkToMove(0, 0, 100, 100, 0, 0));  // right midpoint (99, 50)
    EXPECT_EQ(Pair(map), std::make_pair(2.0F, 1.0F));
    // The centre is never probed.
    InitWalledMap(map, {{1, 1}});
    EXPECT_TRUE(map.OkToMove(0, 0, 100, 100, 0, 0));
    // 200 wide from x = 0 is probed at x = 0, 100 and 199 only: walls in columns 1 and 3 go unseen.
    InitWalledMap(map, {{1, 0}, {3, 0}});
    EXPECT_TRUE(map.OkToMove(0, 0, 200, 40, 0, 0));
    InitWalledMap(map, {{2, 0}});
    EXPECT_FALSE(map.OkToMove(0, 0, 200, 40, 0, 0));
}

ENGINE_TEST(MapMovement, WalkableRangesIncludeBothEnds) {
    pyl::Map map;
    map_test::InitSectorMap(map);
    map.PutAtXY(0, 0, 3);
    map.PutAtXY(1, 0, 6);
    map.PutAtXY(2, 0, 9);
    State().Cell(1, 2, 0)->RemoveWhenDone = true;  // vanishing: reads as empty
    struct Case {
        float x, y;
        std::int32_t min, max;
        bool ok;
    };
    const std::vector<Case> cases = {
        {5, 5, 0, 0, false},   {5, 5, 3, 3, true},    {5, 5, 1, 5, true},    {45, 5, 1, 5, false},
        {45, 5, 6, 6, true},   {85, 5, 0, 0, true},   {85, 5, 1, 9, false},  {125, 5, 0, 0, true},
        {-5, 45, 0, 0, false}, {-5, 45, -1, 0, true}, {995, 5, -1, 0, true}, {5, -5, -1, 3, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(map.OkToMove(c.x, c.y, 10, 10, c.min, c.max), c.ok)
            << "(" << c.x << ", " << c.y << ") in " << c.min << ".." << c.max;
    }
}

ENGINE_TEST(MapMovement, TheDirectionPairNamesTheBlockingCellOrTheLastCellInside) {
    pyl::Map map;
    InitWalledMap(map, {{1, 0}});
    EXPECT_FALSE(map.OkToMove(45, 0, 10, 10, 0, 0));
    EXPECT_EQ(Pair(map), std::make_pair(1.0F, 0.0F));
    // The second corner lies outside the map: it fails without touching the pair, which still names the
    // cell of the first corner.
    EXPECT_FALSE(map.OkToMove(990, 100, 20, 10, 0, 0));
    EXPECT_EQ(Pair(map), std::make_pair(24.0F, 2.0F));
}

}  // namespace
