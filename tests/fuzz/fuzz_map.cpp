// Fuzz target of the map file reader: any bytes either load into a map or are refused with the map
// before them left as it was. A map that loads is saved again, and that file must load back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "pylengine/map.h"
#include "pylplatform/system/files.h"
#include "session/engine_context.h"

namespace {

bool WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    plat::File file = plat::File::CreateTruncate(path);
    return file.IsOpen() && file.WriteAt(0, data, size) && file.Close();
}

bool SameMaps(const pyl::MapState& a, const pyl::MapState& b) {
    if (a.MapWidth != b.MapWidth || a.MapHeight != b.MapHeight || a.TileWidth != b.TileWidth ||
        a.TileHeight != b.TileHeight || a.HowManyLayers != b.HowManyLayers ||
        a.HowManyBufferIndexes != b.HowManyBufferIndexes || a.TotalTiles != b.TotalTiles ||
        a.MapBuffers != b.MapBuffers || a.Cells.size() != b.Cells.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.Cells.size(); ++i) {
        if (a.Cells[i].Value != b.Cells[i].Value) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const plat::WorkFolder folder;
    if (!folder.IsValid()) std::abort();
    const std::string input = folder.Path() + "/input.map";
    const std::string again = folder.Path() + "/again.map";
    if (!WriteFile(input, data, size)) std::abort();

    pyl::Map map;
    pyl::MapState& state = pyl::EngineContext::Current().Map;
    pyl::EngineContext::Current().Device.ScreenWidth = 1024;
    pyl::EngineContext::Current().Device.ScreenHeight = 768;
    map.Init(40, 40, 3, 2, 0, 0, 1, 1, 1);
    map.PutAtXY(1, 1, 5);
    if (!map.LoadMap(input)) {
        if (state.MapWidth != 3 || map.Value(1, 1) != 5.0F) std::abort();
        return 0;
    }
    const pyl::MapState loaded = state;
    // Touch every cell through the checked lookups.
    for (std::int32_t y = 0; y < state.MapHeight; ++y) {
        for (std::int32_t x = 0; x < state.MapWidth; ++x) {
            (void)map.GetAtPixelXY(static_cast<float>(x * state.TileWidth), static_cast<float>(y * state.TileHeight));
        }
    }
    if (!map.SaveMap(again) || !map.LoadMap(again) || !SameMaps(loaded, state)) std::abort();
    return 0;
}
