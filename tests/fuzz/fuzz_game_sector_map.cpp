// Fuzz target of the game's check of a sector map file: any bytes are written as a map file and checked as
// the game checks a map before it plays it. A file that passes loads as 25 x 19 cells whose first layer,
// counted here cell by cell, has walls all round its edge, one start cell, four switches, twenty gem sites
// and only the sector's tile codes. A file of that size that loads is passed exactly when the validator
// finds no problem in it, and every problem it reports names a cell of the grid (or none, for a count) and
// reads as a line of text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "maps/map_file_check.h"
#include "maps/map_validator.h"
#include "pylengine/map.h"
#include "pylplatform/system/files.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

bool WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    plat::File file = plat::File::CreateTruncate(path);
    return file.IsOpen() && file.WriteAt(0, data, size) && file.Close();
}

// The first layer's tile codes, each rounded to the nearest whole number as the game reads them.
vostrel::SectorGrid GridOf(pyl::Map& map) {
    vostrel::SectorGrid grid;
    for (std::int32_t y = 0; y < vostrel::kSectorRows; ++y) {
        for (std::int32_t x = 0; x < vostrel::kSectorColumns; ++x) {
            const float value = map.Value(static_cast<float>(x), static_cast<float>(y), 1);
            grid.Set(x, y, static_cast<std::int32_t>(std::lround(value)));
        }
    }
    return grid;
}

void CheckPlayable(const vostrel::SectorGrid& grid) {
    std::int32_t starts = 0;
    std::int32_t switches = 0;
    std::int32_t gemSites = 0;
    for (std::int32_t y = 0; y < vostrel::kSectorRows; ++y) {
        for (std::int32_t x = 0; x < vostrel::kSectorColumns; ++x) {
            const std::int32_t code = grid.At(x, y);
            Check(code >= vostrel::kTileFloor && code <= vostrel::kTileGemSite);
            const bool edge = x == 0 || y == 0 || x == vostrel::kSectorColumns - 1 || y == vostrel::kSectorRows - 1;
            if (edge) Check(code >= vostrel::kTileFirstWall && code <= vostrel::kTileLastWall);
            starts += code == vostrel::kTileStart ? 1 : 0;
            switches += code == vostrel::kTileSwitch ? 1 : 0;
            gemSites += code == vostrel::kTileGemSite ? 1 : 0;
        }
    }
    Check(starts == 1 && switches == vostrel::kSectorSwitches && gemSites == vostrel::kSectorGemSites);
}

void CheckProblems(const std::vector<vostrel::MapProblem>& problems) {
    for (const vostrel::MapProblem& p : problems) {
        const bool cell = p.X != -1 || p.Y != -1;
        if (cell) Check(p.X >= 0 && p.X < vostrel::kSectorColumns && p.Y >= 0 && p.Y < vostrel::kSectorRows);
        Check(!vostrel::DescribeMapProblem(p).empty());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const plat::WorkFolder folder;
    Check(folder.IsValid());
    const std::string path = folder.Path() + "/sector.map";
    Check(WriteFile(path, data, size));

    // A map of another size first: a file that fails to load leaves it, so a 25 x 19 map after the check is
    // the file's, and its cells are the ones the check saw.
    pyl::Map map;
    map.Init(40, 40, 3, 2, 0, 0, 1, 1, 1);
    const bool passes = vostrel::SectorMapFilePasses(map, path);
    const bool sectorSized = map.GetWidth() == vostrel::kSectorColumns && map.GetHeight() == vostrel::kSectorRows;
    Check(!passes || sectorSized);
    if (!sectorSized) return 0;
    const vostrel::SectorGrid grid = GridOf(map);
    const std::vector<vostrel::MapProblem> problems = vostrel::ValidateSectorMap(grid);
    Check(passes == problems.empty());
    CheckProblems(problems);
    if (passes) CheckPlayable(grid);
    return 0;
}
