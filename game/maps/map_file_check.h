// The sector-map check the game runs on a map file before it plays it: loaded through the engine's map
// reader, then held against the same rules the media tool applied when it wrote the file.
#pragma once

#include <string>

namespace pyl {
class Map;
}

namespace vostrel {

// True when the file loads as a 25 x 19 map whose first layer passes the sector map validator. Loads the
// file into `map` (whatever the map held before is replaced).
bool SectorMapFilePasses(pyl::Map& map, const std::string& path);

}  // namespace vostrel
