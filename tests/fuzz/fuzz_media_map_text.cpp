// Fuzz target of vostrel-media's sector map text reader. Any bytes either are refused with a
// std::runtime_error whose message starts with the source's name, or give a grid of the known tile codes
// only, each wall joined to exactly its wall neighbours (the edge counting as open); and that grid, written
// back as text, reads as the same grid.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "media_table.h"
#include "sector_text.h"

namespace {

using vostrel::kSectorColumns;
using vostrel::kSectorRows;

constexpr std::string_view kSource = "fuzz.txt";

bool IsWall(const vostrel::SectorGrid& grid, int x, int y) {
    if (x < 0 || y < 0 || x >= kSectorColumns || y >= kSectorRows) return false;
    const int code = grid.At(x, y);
    return code >= vostrel::kTileFirstWall && code <= vostrel::kTileLastWall;
}

char TextOf(int code) {
    if (code == vostrel::kTileFloor) return vostrel_media::kTextFloor;
    if (code == vostrel::kTileSwitch) return vostrel_media::kTextSwitch;
    if (code == vostrel::kTileStart) return vostrel_media::kTextStart;
    if (code == vostrel::kTileGemSite) return vostrel_media::kTextGemSite;
    return vostrel_media::kTextWall;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    vostrel::SectorGrid grid;
    try {
        grid = vostrel_media::ParseSectorText(text, std::string(kSource));
    } catch (const std::runtime_error& error) {
        if (std::string_view(error.what()).substr(0, kSource.size() + 1) != std::string(kSource) + ":") std::abort();
        return 0;
    }
    std::string written;
    for (int y = 0; y < kSectorRows; ++y) {
        for (int x = 0; x < kSectorColumns; ++x) {
            const int code = grid.At(x, y);
            if (code < vostrel::kTileFloor || code > vostrel::kTileGemSite) std::abort();
            if (IsWall(grid, x, y)) {
                const int joined = 1 + (IsWall(grid, x, y - 1) ? vostrel_media::kWallNorth : 0) +
                                   (IsWall(grid, x + 1, y) ? vostrel_media::kWallEast : 0) +
                                   (IsWall(grid, x, y + 1) ? vostrel_media::kWallSouth : 0) +
                                   (IsWall(grid, x - 1, y) ? vostrel_media::kWallWest : 0);
                if (code != joined) std::abort();
            }
            written += TextOf(code);
        }
        written += '\n';
    }
    if (vostrel_media::ParseSectorText(written, std::string(kSource)).Cells != grid.Cells) std::abort();
    return 0;
}
