// The ten sector maps: their text form (one character per cell, written by hand in game/maps), the tile
// codes it stands for, and the two files made from each, the map file the game loads and the editor form.
#pragma once

#include <string>
#include <string_view>

#include "maps/map_validator.h"

namespace vostrel_media {

// Characters of the text form. Lines starting with ';' are comments; the 19 rows of 25 cells follow.
inline constexpr char kTextWall = '#';
inline constexpr char kTextFloor = '.';
inline constexpr char kTextSwitch = 'S';
inline constexpr char kTextStart = '@';
inline constexpr char kTextGemSite = 'G';

// The tile codes of a text map; a wall cell takes the wall tile that joins it to its wall neighbours (the
// edge of the map counts as open, so the outer ring shows its rim). Throws std::runtime_error naming
// `source` and the line on any other character, a row of another length or another number of rows.
vostrel::SectorGrid ParseSectorText(std::string_view text, const std::string& source);

// The map file of a sector (one buffer and one layer, both holding the sector) and its editor form (the
// buffer only), as the engine writes them for a 1024 x 768 display and the tile set "mapblocks".
std::string SectorMapFile(const vostrel::SectorGrid& grid);
std::string SectorEditorFile(const vostrel::SectorGrid& grid);

// Reads every sector map source from `sourceFolder` (map1.txt to map9.txt and mapx.txt), checks it with
// the game's map validator and writes map<N>.map and map<N>.pym into `outputFolder`. False, after the
// reasons on stderr, when a map cannot be read, breaks a rule, repeats another map or cannot be written.
bool WriteSectorMaps(const std::string& sourceFolder, const std::string& outputFolder);

// The grid of map `id` ("1" to "9" or "x") read from `sourceFolder`; throws as ParseSectorText.
vostrel::SectorGrid ReadSectorMap(const std::string& sourceFolder, std::string_view id);

}  // namespace vostrel_media
