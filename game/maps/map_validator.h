// The rules every sector map keeps, checked the same way by the media tool before it writes a map and by
// the game on a map it has loaded: the sizes, the wall ring, the start cell, the four switches, the twenty
// gem sites, room for the white diamonds, the tile codes, and a way from the start to every switch.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vostrel {

inline constexpr std::int32_t kSectorColumns = 25;
inline constexpr std::int32_t kSectorRows = 19;

// Tile codes of a sector map as the map file holds them (cracked walls appear only during play).
inline constexpr std::int32_t kTileFloor = 0;
inline constexpr std::int32_t kTileFirstWall = 1;
inline constexpr std::int32_t kTileLastWall = 16;
inline constexpr std::int32_t kTileSwitch = 17;
inline constexpr std::int32_t kTileStart = 18;
inline constexpr std::int32_t kTileGemSite = 19;

inline constexpr std::int32_t kSectorSwitches = 4;
inline constexpr std::int32_t kSectorGemSites = 20;
inline constexpr std::int32_t kSectorMinFloorCells = 20;  // the most white diamonds a sector places

// A sector's tile codes, row by row from the top, each row from the left.
struct SectorGrid {
    std::array<std::int32_t, static_cast<std::size_t>(kSectorColumns* kSectorRows)> Cells{};

    std::int32_t At(std::int32_t x, std::int32_t y) const {
        return Cells[static_cast<std::size_t>(y * kSectorColumns + x)];
    }
    void Set(std::int32_t x, std::int32_t y, std::int32_t code) {
        Cells[static_cast<std::size_t>(y * kSectorColumns + x)] = code;
    }
};

enum class MapFault {
    CodeOutOfRange,     // a cell outside the codes 0 to 19
    RingCellNotWall,    // a cell of the outer ring that is not a wall
    StartCount,         // not exactly one start cell
    SwitchCount,        // not exactly four switches
    GemSiteCount,       // not exactly twenty gem sites
    TooFewFloorCells,   // fewer inner floor cells than the white diamonds may need
    SwitchUnreachable,  // a switch the craft cannot reach from the start over open cells
};

// One broken rule; x and y name the cell for the faults of one cell, and are -1 for the counts.
struct MapProblem {
    MapFault Fault;
    std::int32_t X = -1;
    std::int32_t Y = -1;
    std::int32_t Count = 0;  // what was counted, for the count faults

    bool operator==(const MapProblem&) const = default;
};

// Every rule the grid breaks, in the order of MapFault and, within a fault, in scan order; empty when the
// map is fit for play. Reachability is only judged on a grid with exactly one start cell and valid codes.
std::vector<MapProblem> ValidateSectorMap(const SectorGrid& grid);

// One line of text for a problem, such as "switch at (3, 4) cannot be reached from the start".
std::string DescribeMapProblem(const MapProblem& problem);

}  // namespace vostrel
