// Input scripts that drive the craft over a shipped sector map: the shortest walk from the start cell over
// floor, switch and start cells (walls and gem sites count as closed, as a gem may stand on any site) to
// each switch in turn, nearest first, as key presses of whole cell steps.
#pragma once

#include <array>
#include <cstdint>
#include <fstream>
#include <queue>
#include <string>
#include <utility>
#include <vector>

namespace sector_script {

inline constexpr int kColumns = 25;
inline constexpr int kRows = 19;

struct SectorMap {
    std::array<std::string, kRows> Rows;
    std::pair<int, int> Start{-1, -1};
    std::vector<std::pair<int, int>> Switches;
    std::vector<std::pair<int, int>> Blocked;  // cells the game put something on that the craft cannot pass
    bool ThroughWalls = false;                 // the code that lets the craft pass walls and gems is on
    bool Open(int x, int y) const {
        if (x < 1 || y < 1 || x >= kColumns - 1 || y >= kRows - 1) return false;
        if (ThroughWalls) return true;
        for (const auto& cell : Blocked)
            if (cell == std::make_pair(x, y)) return false;
        const char c = Rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
        return c == '.' || c == 'S' || c == '@';
    }
};

// A shipped map in its text form ("#" wall, "." floor, "S" switch, "@" start, "G" gem site).
inline SectorMap ReadSectorMap(const std::string& path) {
    SectorMap map;
    std::ifstream in(path);
    int y = 0;
    for (std::string line; y < kRows && std::getline(in, line);) {
        if (line.empty() || line[0] == ';') continue;
        line.resize(kColumns, '#');
        for (int x = 0; x < kColumns; ++x) {
            if (line[static_cast<std::size_t>(x)] == '@') map.Start = {x, y};
            if (line[static_cast<std::size_t>(x)] == 'S') map.Switches.emplace_back(x, y);
        }
        map.Rows[static_cast<std::size_t>(y++)] = line;
    }
    return map;
}

// The cells of the shortest walk from `from` to `to` (without `from`); empty when there is none.
inline std::vector<std::pair<int, int>> ShortestWalk(const SectorMap& map, std::pair<int, int> from,
                                                     std::pair<int, int> to) {
    std::array<std::array<std::pair<int, int>, kColumns>, kRows> previous{};
    for (auto& row : previous) row.fill({-2, -2});
    std::queue<std::pair<int, int>> open;
    open.push(from);
    previous[static_cast<std::size_t>(from.second)][static_cast<std::size_t>(from.first)] = from;
    constexpr std::array<std::pair<int, int>, 4> kSteps{{{0, -1}, {0, 1}, {-1, 0}, {1, 0}}};
    while (!open.empty()) {
        const auto [x, y] = open.front();
        open.pop();
        if (std::make_pair(x, y) == to) break;
        for (const auto& [dx, dy] : kSteps) {
            const int nx = x + dx;
            const int ny = y + dy;
            if (!map.Open(nx, ny)) continue;
            auto& seen = previous[static_cast<std::size_t>(ny)][static_cast<std::size_t>(nx)];
            if (seen.first != -2) continue;
            seen = {x, y};
            open.push({nx, ny});
        }
    }
    std::vector<std::pair<int, int>> walk;
    if (previous[static_cast<std::size_t>(to.second)][static_cast<std::size_t>(to.first)].first == -2) return walk;
    for (auto cell = to; cell != from;
         cell = previous[static_cast<std::size_t>(cell.second)][static_cast<std::size_t>(cell.first)])
        walk.insert(walk.begin(), cell);
    return walk;
}

// Script lines for a walk: one arrow key tapped for a single frame per cell, then a pause longer than a
// cell step (`framesPerCell` frames), so each tap finds the craft standing on its cell and moves it exactly
// one cell; a step that something blocks leaves the craft where it is instead of putting it off the plan
// for the rest of the walk.
inline std::string WalkScript(std::pair<int, int> from, const std::vector<std::pair<int, int>>& walk,
                              int framesPerCell) {
    std::string script;
    auto at = from;
    for (const auto& cell : walk) {
        const int dx = cell.first - at.first;
        const int dy = cell.second - at.second;
        const char* key = dx > 0 ? "Right" : dx < 0 ? "Left" : dy > 0 ? "Down" : "Up";
        script += std::string("press ") + key + "\n";
        script += std::string("release ") + key + "\n";
        script += "wait " + std::to_string(framesPerCell + 4) + "\n";
        at = cell;
    }
    return script;
}

// The walk over every switch of the map, nearest first; empty when a switch cannot be reached.
inline std::string SwitchRunScript(const SectorMap& map, int framesPerCell) {
    std::string script;
    auto at = map.Start;
    std::vector<std::pair<int, int>> left = map.Switches;
    while (!left.empty()) {
        std::size_t best = 0;
        std::vector<std::pair<int, int>> bestWalk;
        for (std::size_t s = 0; s < left.size(); ++s) {
            auto walk = ShortestWalk(map, at, left[s]);
            if (!walk.empty() && (bestWalk.empty() || walk.size() < bestWalk.size())) {
                bestWalk = std::move(walk);
                best = s;
            }
        }
        if (bestWalk.empty()) return "";
        script += WalkScript(at, bestWalk, framesPerCell);
        at = left[best];
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(best));
    }
    return script;
}

}  // namespace sector_script
