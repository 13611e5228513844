// The text form of a sector map (one character per cell, written by hand in game/maps) and its reader,
// which turns it into the tile codes of the map files.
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

}  // namespace vostrel_media
