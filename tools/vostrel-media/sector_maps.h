// The ten sector maps: their sources in text form (sector_text.h) and the two files made from each, the map
// file the game loads and the editor form.
#pragma once

#include <string>
#include <string_view>

#include "maps/map_validator.h"
#include "sector_text.h"

namespace vostrel_media {

// The map file of a sector (one buffer and one layer, both holding the sector) and its editor form (the
// buffer only), as the engine writes them for a 1024 x 768 display and the tile set "mapblocks".
std::string SectorMapFile(const vostrel::SectorGrid& grid);
std::string SectorEditorFile(const vostrel::SectorGrid& grid);

// Reads every sector map source from `sourceFolder` (map1.txt to map9.txt and mapx.txt), checks it with
// the game's map validator and writes map<N>.map and map<N>.pym into `outputFolder`. False, after the
// reasons on stderr, when a map cannot be read, breaks a rule, repeats another map or cannot be written.
bool WriteSectorMaps(const std::string& sourceFolder, const std::string& outputFolder);

// The grid of map `id` ("1" to "9" or "x") read from `sourceFolder`; throws as ReadSourceFile and
// ParseSectorText.
vostrel::SectorGrid ReadSectorMap(const std::string& sourceFolder, std::string_view id);

}  // namespace vostrel_media
