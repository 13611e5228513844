// Loads a map file through the engine and validates its cells.
#include "maps/map_file_check.h"

#include <cmath>

#include "actors/game_names.h"
#include "maps/map_validator.h"
#include "pylengine/map.h"

namespace vostrel {

// Copies the loaded map's cells into a SectorGrid and passes the file only when the validator
// finds no problem.
bool SectorMapFilePasses(pyl::Map& map, const std::string& path) {
    if (!map.LoadMap(path)) return false;
    if (map.GetWidth() != kSectorColumns || map.GetHeight() != kSectorRows) return false;
    SectorGrid grid;
    for (std::int32_t y = 0; y < kSectorRows; ++y) {
        for (std::int32_t x = 0; x < kSectorColumns; ++x) {
            const float value = map.Value(static_cast<float>(x), static_cast<float>(y), kSectorLayer);
            // The map hands out floats, so the value is rounded: 16.9999 becomes 17, where a plain
            // cast would cut it to 16.
            grid.Set(x, y, static_cast<std::int32_t>(std::lround(value)));
        }
    }
    return ValidateSectorMap(grid).empty();
}

}  // namespace vostrel
