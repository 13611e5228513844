// The sector map rules: a map fit for play passes, and each broken rule is refused for that rule alone.
#include "maps/map_validator.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace vostrel;

// A small sector fit for play: walls round the ring and a wall line across row 9 with a door at column 12;
// the start at (2, 2), a switch in each quarter, twenty gem sites along rows 4 and 14.
SectorGrid PlayableSector() {
    SectorGrid grid;
    for (std::int32_t y = 0; y < kSectorRows; ++y) {
        for (std::int32_t x = 0; x < kSectorColumns; ++x) {
            const bool ring = x == 0 || y == 0 || x == kSectorColumns - 1 || y == kSectorRows - 1;
            grid.Set(x, y, ring || (y == 9 && x != 12) ? 5 : kTileFloor);
        }
    }
    grid.Set(2, 2, kTileStart);
    grid.Set(22, 2, kTileSwitch);
    grid.Set(2, 16, kTileSwitch);
    grid.Set(22, 16, kTileSwitch);
    grid.Set(12, 6, kTileSwitch);
    for (std::int32_t x = 3; x < 13; ++x) {
        grid.Set(x, 4, kTileGemSite);
        grid.Set(x + 8, 14, kTileGemSite);
    }
    return grid;
}

struct BrokenMap {
    const char* name;
    std::function<void(SectorGrid&)> breakIt;
    MapProblem expected;
};

TEST(MapValidator, APlayableSectorPasses) {
    EXPECT_TRUE(ValidateSectorMap(PlayableSector()).empty());
}

TEST(MapValidator, EachBrokenRuleIsRefusedForThatRule) {
    const BrokenMap cases[] = {
        {"a missing switch", [](SectorGrid& g) { g.Set(22, 2, kTileFloor); }, {MapFault::SwitchCount, -1, -1, 3}},
        {"a fifth switch", [](SectorGrid& g) { g.Set(5, 7, kTileSwitch); }, {MapFault::SwitchCount, -1, -1, 5}},
        {"19 gem sites", [](SectorGrid& g) { g.Set(3, 4, kTileFloor); }, {MapFault::GemSiteCount, -1, -1, 19}},
        {"21 gem sites", [](SectorGrid& g) { g.Set(3, 5, kTileGemSite); }, {MapFault::GemSiteCount, -1, -1, 21}},
        {"an open ring cell", [](SectorGrid& g) { g.Set(24, 7, kTileFloor); }, {MapFault::RingCellNotWall, 24, 7, 0}},
        {"a gem site moved onto the ring",
         [](SectorGrid& g) {
             g.Set(3, 4, kTileFloor);
             g.Set(7, 18, kTileGemSite);
         },
         {MapFault::RingCellNotWall, 7, 18, kTileGemSite}},
        {"a switch walled in",
         [](SectorGrid& g) {
             g.Set(21, 16, 1);
             g.Set(22, 15, 1);
             g.Set(23, 16, 1);
             g.Set(22, 17, 1);
         },
         {MapFault::SwitchUnreachable, 22, 16, kTileSwitch}},
        {"the door of the lower half shut",
         [](SectorGrid& g) { g.Set(12, 9, 7); },
         {MapFault::SwitchUnreachable, 2, 16, kTileSwitch}},
        {"code 20, a cracked wall", [](SectorGrid& g) { g.Set(6, 6, 20); }, {MapFault::CodeOutOfRange, 6, 6, 20}},
        {"a negative code", [](SectorGrid& g) { g.Set(6, 6, -1); }, {MapFault::CodeOutOfRange, 6, 6, -1}},
        {"no start", [](SectorGrid& g) { g.Set(2, 2, kTileFloor); }, {MapFault::StartCount, -1, -1, 0}},
        {"two starts", [](SectorGrid& g) { g.Set(3, 2, kTileStart); }, {MapFault::StartCount, -1, -1, 2}},
    };
    for (const BrokenMap& broken : cases) {
        SCOPED_TRACE(broken.name);
        SectorGrid grid = PlayableSector();
        broken.breakIt(grid);
        std::vector<MapProblem> problems = ValidateSectorMap(grid);
        if (broken.expected.Fault == MapFault::SwitchUnreachable && problems.size() == 2) {
            // Shutting the door cuts off both switches of the lower half; the first in scan order is named.
            problems.resize(1);
        }
        ASSERT_EQ(problems.size(), 1U);
        EXPECT_EQ(problems[0], broken.expected);
        EXPECT_FALSE(DescribeMapProblem(problems[0]).empty());
    }
}

TEST(MapValidator, NeedsRoomForTwentyWhiteDiamonds) {
    // Walls everywhere but row 1 (start, switches and gem sites side by side) and the floor cells of row 3.
    SectorGrid grid;
    grid.Cells.fill(1);
    grid.Set(1, 1, kTileStart);
    for (std::int32_t x = 2; x <= 5; ++x) grid.Set(x, 1, kTileSwitch);
    for (std::int32_t x = 6; x <= 23; ++x) grid.Set(x, 1, kTileGemSite);
    grid.Set(1, 2, kTileGemSite);
    grid.Set(2, 2, kTileGemSite);
    for (std::int32_t x = 1; x <= kSectorMinFloorCells; ++x) grid.Set(x, 3, kTileFloor);
    EXPECT_TRUE(ValidateSectorMap(grid).empty());

    grid.Set(20, 3, 1);
    const std::vector<MapProblem> problems = ValidateSectorMap(grid);
    ASSERT_EQ(problems.size(), 1U);
    EXPECT_EQ(problems[0], (MapProblem{MapFault::TooFewFloorCells, -1, -1, kSectorMinFloorCells - 1}));
}

}  // namespace
