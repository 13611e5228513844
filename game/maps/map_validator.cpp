// The sector map rules. Open cells are the ones the craft may enter (floor, switch, start and gem site);
// the way to a switch is searched over them in the four directions the craft steps in.
#include "maps/map_validator.h"

#include <deque>
#include <utility>

namespace vostrel {

namespace {

// Judges a sector grid in passes over its cells: first the codes, then the outer ring, then the
// counts, and last the way to the switches. A broken rule does not end the check; each one is
// appended to the same list, so a caller sees them together and an empty list means a pass. The
// last pass floods outward from the start cell and runs only when the earlier passes found one
// start and valid codes. DescribeMapProblem turns an entry of the list into text.
bool IsWall(std::int32_t code) {
    return code >= kTileFirstWall && code <= kTileLastWall;
}

// Gem sites count as open, so a switch whose only way leads across one still passes as reachable.
bool IsOpen(std::int32_t code) {
    return code == kTileFloor || code == kTileSwitch || code == kTileStart || code == kTileGemSite;
}

bool IsRing(std::int32_t x, std::int32_t y) {
    return x == 0 || y == 0 || x == kSectorColumns - 1 || y == kSectorRows - 1;
}

// The cells reached from (startX, startY) by steps up, down, left and right over open cells.
std::vector<bool> ReachableFrom(const SectorGrid& grid, std::int32_t startX, std::int32_t startY) {
    std::vector<bool> reached(grid.Cells.size(), false);
    std::deque<std::pair<std::int32_t, std::int32_t>> queue = {{startX, startY}};
    // Cells are marked when queued, not when taken out, so a cell enters the queue at most once
    // and the loop ends.
    reached[static_cast<std::size_t>(startY * kSectorColumns + startX)] = true;
    while (!queue.empty()) {
        const auto [x, y] = queue.front();
        queue.pop_front();
        for (const auto& [dx, dy] : {std::pair{0, -1}, {0, 1}, {-1, 0}, {1, 0}}) {
            const std::int32_t nx = x + dx;
            const std::int32_t ny = y + dy;
            // Must come before the index is formed: a step left from (0, 5) would give 5 * 25 - 1
            // = 124, which is the last cell of row 4.
            if (nx < 0 || ny < 0 || nx >= kSectorColumns || ny >= kSectorRows) continue;
            const auto index = static_cast<std::size_t>(ny * kSectorColumns + nx);
            if (reached[index] || !IsOpen(grid.At(nx, ny))) continue;
            reached[index] = true;
            queue.emplace_back(nx, ny);
        }
    }
    return reached;
}

}  // namespace

std::vector<MapProblem> ValidateSectorMap(const SectorGrid& grid) {
    std::vector<MapProblem> problems;
    bool codesValid = true;
    for (std::int32_t y = 0; y < kSectorRows; ++y) {
        for (std::int32_t x = 0; x < kSectorColumns; ++x) {
            const std::int32_t code = grid.At(x, y);
            // Count carries the offending code here, not a tally: a 25 at (3, 4) is stored as
            // {CodeOutOfRange, 3, 4, 25}.
            if (code < kTileFloor || code > kTileGemSite) {
                problems.push_back({MapFault::CodeOutOfRange, x, y, code});
                codesValid = false;
            }
        }
    }
    for (std::int32_t y = 0; y < kSectorRows; ++y) {
        for (std::int32_t x = 0; x < kSectorColumns; ++x) {
            const std::int32_t code = grid.At(x, y);
            // A ring cell with a code outside the range was already reported above, so the range
            // test keeps it from being listed twice. The separate pass keeps the list in MapFault
            // order.
            if (IsRing(x, y) && !IsWall(code) && code >= kTileFloor && code <= kTileGemSite) {
                problems.push_back({MapFault::RingCellNotWall, x, y, code});
            }
        }
    }

    std::int32_t starts = 0;
    std::int32_t switches = 0;
    std::int32_t gemSites = 0;
    std::int32_t innerFloor = 0;
    // These hold the last start cell found and stay -1 without one, so they name the start only
    // when the count is exactly one.
    std::int32_t startX = -1;
    std::int32_t startY = -1;
    for (std::int32_t y = 0; y < kSectorRows; ++y) {
        for (std::int32_t x = 0; x < kSectorColumns; ++x) {
            const std::int32_t code = grid.At(x, y);
            if (code == kTileStart) {
                ++starts;
                startX = x;
                startY = y;
            }
            switches += code == kTileSwitch ? 1 : 0;
            gemSites += code == kTileGemSite ? 1 : 0;
            // Floor on the ring is left out, since that cell is already a fault and gives no room
            // for diamonds.
            innerFloor += code == kTileFloor && !IsRing(x, y) ? 1 : 0;
        }
    }
    if (starts != 1) problems.push_back({MapFault::StartCount, -1, -1, starts});
    if (switches != kSectorSwitches) problems.push_back({MapFault::SwitchCount, -1, -1, switches});
    if (gemSites != kSectorGemSites) problems.push_back({MapFault::GemSiteCount, -1, -1, gemSites});
    if (innerFloor < kSectorMinFloorCells) problems.push_back({MapFault::TooFewFloorCells, -1, -1, innerFloor});

    // With no start the search would begin at (-1, -1) and index outside the grid; with several it
    // would judge only the last one.
    if (starts == 1 && codesValid) {
        const std::vector<bool> reached = ReachableFrom(grid, startX, startY);
        for (std::int32_t y = 0; y < kSectorRows; ++y) {
            for (std::int32_t x = 0; x < kSectorColumns; ++x) {
                if (grid.At(x, y) == kTileSwitch && !reached[static_cast<std::size_t>(y * kSectorColumns + x)]) {
                    problems.push_back({MapFault::SwitchUnreachable, x, y, kTileSwitch});
                }
            }
        }
    }
    return problems;
}

std::string DescribeMapProblem(const MapProblem& problem) {
    // Both texts are built up front, but a count fault uses only the count; its cell would read
    // (-1, -1).
    const std::string cell = "(" + std::to_string(problem.X) + ", " + std::to_string(problem.Y) + ")";
    const std::string count = std::to_string(problem.Count);
    switch (problem.Fault) {
        case MapFault::CodeOutOfRange:
            return "cell " + cell + " holds code " + count + ", outside 0 to 19";
        case MapFault::RingCellNotWall:
            return "outer ring cell " + cell + " holds code " + count + ", not a wall";
        case MapFault::StartCount:
            return count + " start cells instead of exactly one";
        case MapFault::SwitchCount:
            return count + " switches instead of exactly " + std::to_string(kSectorSwitches);
        case MapFault::GemSiteCount:
            return count + " gem sites instead of exactly " + std::to_string(kSectorGemSites);
        case MapFault::TooFewFloorCells:
            return "only " + count + " inner floor cells, fewer than " + std::to_string(kSectorMinFloorCells);
        case MapFault::SwitchUnreachable:
            return "switch at " + cell + " cannot be reached from the start";
    }
    // The switch handles each MapFault value, so this is reached only by a value outside the
    // enumeration.
    return "unknown problem";
}

}  // namespace vostrel
