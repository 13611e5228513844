// The reader of the sector maps' text form: strict about every row and cell, since a typing slip must stop
// the build rather than make a different sector.
#include "sector_text.h"

#include <sstream>
#include <stdexcept>
#include <vector>

#include "media_table.h"

namespace vostrel_media {

namespace {

using vostrel::kSectorColumns;
using vostrel::kSectorRows;
using vostrel::SectorGrid;

// Coordinates off the map answer false, so callers may ask for x - 1 or y + 1 without checking the
// edge first. The lookup itself needs 19 full rows of 25 characters, so call this only after the
// row checks have passed.
bool IsWallChar(const std::vector<std::string>& rows, int x, int y) {
    if (x < 0 || y < 0 || x >= kSectorColumns || y >= kSectorRows) return false;
    return rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == kTextWall;
}

}  // namespace

SectorGrid ParseSectorText(std::string_view text, const std::string& source) {
    std::vector<std::string> rows;
    std::istringstream lines{std::string(text)};
    std::string line;
    int lineNumber = 0;
    const auto fail = [&](const std::string& why) {
        throw std::runtime_error(source + ":" + std::to_string(lineNumber) + ": " + why);
    };
    while (std::getline(lines, line)) {
        ++lineNumber;
        // getline splits at '\n' only, so a file with CRLF line ends leaves a '\r' that would make
        // a good row 26 characters long.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == ';') continue;
        // A blank line before the nineteenth row is not skipped: it falls through to the length
        // check and fails as a row of 0 cells.
        if (line.empty() && rows.size() == static_cast<std::size_t>(kSectorRows)) continue;  // blank lines at the end
        if (rows.size() == static_cast<std::size_t>(kSectorRows)) fail("more than 19 rows");
        if (line.size() != static_cast<std::size_t>(kSectorColumns)) {
            fail("a row of " + std::to_string(line.size()) + " cells instead of 25");
        }
        for (const char c : line) {
            if (c != kTextWall && c != kTextFloor && c != kTextSwitch && c != kTextStart && c != kTextGemSite) {
                std::string why = "unknown cell '";
                why += c;
                why += "' (walls '#', floor '.', switch 'S', start '@', gem site 'G')";
                fail(why);
            }
        }
        rows.push_back(line);
    }
    if (rows.size() != static_cast<std::size_t>(kSectorRows)) {
        fail(std::to_string(rows.size()) + " rows instead of 19");
    }

    SectorGrid grid;
    for (int y = 0; y < kSectorRows; ++y) {
        for (int x = 0; x < kSectorColumns; ++x) {
            int code = vostrel::kTileFloor;
            switch (rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]) {
                case kTextWall:
                    // The code is 1 plus the flag of each side that has a wall. A wall standing
                    // alone gets 1, and the top left corner of a closed ring gets 1 + kWallEast +
                    // kWallSouth.
                    code = 1 + (IsWallChar(rows, x, y - 1) ? kWallNorth : 0) +
                           (IsWallChar(rows, x + 1, y) ? kWallEast : 0) +
                           (IsWallChar(rows, x, y + 1) ? kWallSouth : 0) + (IsWallChar(rows, x - 1, y) ? kWallWest : 0);
                    break;
                case kTextSwitch:
                    code = vostrel::kTileSwitch;
                    break;
                case kTextStart:
                    code = vostrel::kTileStart;
                    break;
                case kTextGemSite:
                    code = vostrel::kTileGemSite;
                    break;
                default:
                    break;
            }
            grid.Set(x, y, code);
        }
    }
    return grid;
}

}  // namespace vostrel_media
