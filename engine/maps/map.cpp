// Map set-up, sizes, the tile lookup, buffers, and the coordinate rules shared by the map members.
#include "pylengine/map.h"

#include <cstddef>
#include <utility>

#include "core/core_context.h"
#include "core/engine_error.h"
#include "core/session_log.h"
#include "maps/map_internal.h"
#include "pylengine/numeric.h"
#include "render/render_context.h"

namespace pyl {

namespace {

// The result number Map::Init puts into the EngineError for a refused layout.
constexpr std::int32_t kErrInvalidCall = 5;

}  // namespace

// ---- shared rules ----

bool IsLayoutSane(const MapLayout& layout) {
    // Works in 64 bits so that the products below can be compared without being cut to 32 bits
    // first.
    const auto inRange = [](std::int64_t value, std::int64_t low, std::int64_t high) {
        return value >= low && value <= high;
    };
    const std::int64_t buffers = EffectiveBufferCount(layout.HowManyBufferIndexes);
    // Widening one factor before multiplying matters: 100000 by 100000 cells is 10,000,000,000,
    // which does not fit 32 bits.
    const std::int64_t cellsPerPlane = static_cast<std::int64_t>(layout.MapWidth) * layout.MapHeight;
    const std::int64_t tilesPerTexture = static_cast<std::int64_t>(layout.SourceTilesAcross) * layout.SourceTilesDown;
    // The order counts: && stops at the first failure, so the last products are formed only from
    // factors already in range. The separate tests for negative tile counts are needed because two
    // negative factors would give a positive product. Tile sizes start at 1 since NewMapState
    // divides by them; a map side of 0 is allowed and gives an empty map.
    return inRange(layout.TileWidth, 1, kMaxTileSize) && inRange(layout.TileHeight, 1, kMaxTileSize) &&
           inRange(layout.MapWidth, 0, kMaxMapSide) && inRange(layout.MapHeight, 0, kMaxMapSide) &&
           inRange(layout.HowManyLayers, 1, kMaxLayers) && buffers <= kMaxBufferIndexes &&
           inRange(layout.HowManyMapTextures, 0, kMaxMapTextures) && layout.SourceTilesAcross >= 0 &&
           layout.SourceTilesDown >= 0 && tilesPerTexture <= kMaxTiles &&
           layout.HowManyMapTextures * tilesPerTexture <= kMaxTiles &&
           layout.HowManyLayers * cellsPerPlane <= kMaxLayerCells && buffers * cellsPerPlane <= kMaxBufferCells;
}

// Builds a complete map without touching the context. The layout must have passed IsLayoutSane:
// the divisions need tile sizes of at least 1, and the 32-bit products below rely on its limits.
MapState NewMapState(const MapLayout& layout, std::int32_t screenWidth, std::int32_t screenHeight) {
    MapState map;
    map.SourceMode = 5;       // source alpha
    map.DestinationMode = 6;  // inverse source alpha
    map.TileWidth = layout.TileWidth;
    map.TileHeight = layout.TileHeight;
    map.MapWidth = layout.MapWidth;
    map.MapHeight = layout.MapHeight;
    map.MapTexturesWidth = layout.MapTexturesWidth;
    map.MapTexturesHeight = layout.MapTexturesHeight;
    map.SourceTilesAcross = layout.SourceTilesAcross;
    map.SourceTilesDown = layout.SourceTilesDown;
    map.HowManyMapTextures = layout.HowManyMapTextures;
    // The draw area fills the display the engine runs on, whatever display a map file was made on.
    map.TilesAcrossToDraw = Round(static_cast<double>(screenWidth) / layout.TileWidth);
    // Rounded to the nearest whole tile: 600 pixels of 32-pixel tiles are 18.75, so 19 rows, or
    // 608 pixels. CellFromScreen takes its lower edge from this count.
    map.TilesDownToDraw = Round(static_cast<double>(screenHeight) / layout.TileHeight);
    map.TilesPerTexture = layout.SourceTilesAcross * layout.SourceTilesDown;
    map.PixelWidth = layout.MapWidth * layout.TileWidth;
    map.PixelHeight = layout.MapHeight * layout.TileHeight;
    // The effective count is the one IsLayoutSane checked, and it sizes MapBuffers below.
    // GetHowManyIndexes reports this count, not the one asked for.
    map.HowManyBufferIndexes = EffectiveBufferCount(layout.HowManyBufferIndexes);
    map.HowManyLayers = layout.HowManyLayers;

    const auto cellsPerPlane = static_cast<std::size_t>(layout.MapWidth) * static_cast<std::size_t>(layout.MapHeight);
    map.MapBuffers.assign(cellsPerPlane * static_cast<std::size_t>(map.HowManyBufferIndexes), 0);
    // An empty cell starts opaque and at natural size, the same values BufferToMap gives back to a
    // cell.
    MapTile empty;
    empty.Alpha = 255.0F;
    empty.Scaled = 1.0F;
    map.Cells.assign(cellsPerPlane * static_cast<std::size_t>(map.HowManyLayers), empty);

    map.CameraSprite = -1;

    // Tile numbers run texture by texture, row by row, column by column; the tiles of a source texture
    // are separated by a gutter of one pixel.
    map.TotalTiles = map.HowManyMapTextures * map.TilesPerTexture;
    map.TileLookupTable.resize(static_cast<std::size_t>(map.TotalTiles));
    // Tile numbers start at 1 and sit at element n - 1. With no textures or no tiles per texture
    // the total is 0, so the loop body and its divisions by zero are never reached.
    for (std::int32_t n = 1; n <= map.TotalTiles; ++n) {
        // With 32 by 32 tiles, 8 across and 4 down, tile 43 has inTexture 42 % 32 = 10. That gives
        // Texture 42 / 32 + 1 = 2, column 2 and row 1, so SrcX is 33 * 2 = 66 and SrcY is 33 * 1 =
        // 33.
        const std::int32_t inTexture = (n - 1) % map.TilesPerTexture;
        TileLookupEntry& entry = map.TileLookupTable[static_cast<std::size_t>(n) - 1];
        entry.Texture = (n - 1) / map.TilesPerTexture + 1;
        entry.SrcX = (map.TileWidth + 1) * (inTexture % map.SourceTilesAcross);
        entry.SrcY = (map.TileHeight + 1) * (inTexture / map.SourceTilesAcross);
    }

    // MapToBuffer and BufferToMap refuse to work until this is set.
    map.MapInitialised = true;
    return map;
}

// Takes cell coordinates, not pixels, and rounds to the nearest cell: 3.6 means cell 4. The spot
// is marked valid whatever its range, so callers must still test what the lookup returns.
CellSpot CellFromXY(float xpos, float ypos) {
    return {true, Round(xpos), Round(ypos)};
}

CellSpot CellFromMapPixel(const MapState& map, double px, double py, bool guarded) {
    // A map without a usable tile size yields an invalid spot instead of a division by zero.
    if (map.TileWidth < 1 || map.TileHeight < 1) return {};
    // Written as a negated range test so that NaN, which fails every comparison, is refused too.
    // The last accepted position is PixelWidth - 1: on a map 320 pixels wide, 319 passes and 319.5
    // does not. Unguarded callers can get a cell outside the map.
    if (guarded && !(px >= 0 && px <= map.PixelWidth - 1 && py >= 0 && py <= map.PixelHeight - 1)) return {};
    // The pixel is made whole before the division: 70.9 becomes 70, and 70 / 32 = 2.19 gives cell
    // 2.
    return {true, Int(static_cast<double>(Int(px)) / map.TileWidth),
            Int(static_cast<double>(Int(py)) / map.TileHeight)};
}

CellSpot CellFromScreen(const MapState& map, double x, double y) {
    if (map.TileWidth < 1 || map.TileHeight < 1) return {};
    // The last pixel inside the draw area: 25 tiles of 32 pixels from ScreenX 0 end at 799. The
    // product is formed in double, so it cannot overflow an integer.
    const double right =
        static_cast<double>(map.ScreenX) + static_cast<double>(map.TilesAcrossToDraw) * map.TileWidth - 1;
    const double bottom =
        static_cast<double>(map.ScreenY) + static_cast<double>(map.TilesDownToDraw) * map.TileHeight - 1;
    if (!(x >= map.ScreenX && x <= right && y >= map.ScreenY && y <= bottom)) return {};
    // The camera is cut to whole pixels before the offset is added: CameraX 40.7 and an offset of
    // 30 give 70, which is cell 2 with 32-pixel tiles. Only the draw area is checked, so a camera
    // past the map's edge can yield a cell outside the map.
    const double cx = Int(map.CameraX);
    const double cy = Int(map.CameraY);
    return {true, Int((cx + (x - map.ScreenX)) / map.TileWidth), Int((cy + (y - map.ScreenY)) / map.TileHeight)};
}

float TileAt(const MapState& map, std::int32_t layer, std::int32_t x, std::int32_t y) {
    const MapTile* cell = map.Cell(layer, x, y);
    // -1 means there is no such cell, which keeps it apart from 0, the answer for a tile marked
    // RemoveWhenDone even though its Value is still stored.
    if (cell == nullptr) return -1.0F;
    return cell->RemoveWhenDone ? 0.0F : static_cast<float>(cell->Value);
}

float ProbeMapPixel(const MapState& map, DirectionVector& direction, float px, float py, std::int32_t layer,
                    bool guarded) {
    const CellSpot spot = CellFromMapPixel(map, px, py, guarded);
    // On a refused pixel `direction` keeps its earlier contents. An unguarded pixel outside the
    // map does overwrite it, although TileAt then answers -1.
    if (!spot.Valid) return -1.0F;
    direction.Rx = static_cast<float>(spot.X);
    direction.Ry = static_cast<float>(spot.Y);
    return TileAt(map, layer, spot.X, spot.Y);
}

// ---- set-up and sizes ----

void Map::Init(std::int32_t tileWidth, std::int32_t tileHeight, std::int32_t mapWidth, std::int32_t mapHeight,
               std::int32_t mapTexturesWidth, std::int32_t mapTexturesHeight, std::int32_t sourceTilesAcross,
               std::int32_t sourceTilesDown, std::int32_t howManyMapTextures, std::int32_t howManyBufferIndexes,
               std::int32_t howManyLayers) {
    const MapLayout layout{tileWidth,          tileHeight,           mapWidth,          mapHeight,
                           mapTexturesWidth,   mapTexturesHeight,    sourceTilesAcross, sourceTilesDown,
                           howManyMapTextures, howManyBufferIndexes, howManyLayers};
    try {
        // Checked before anything is allocated, so absurd sizes never reach the vectors.
        if (!IsLayoutSane(layout)) {
            throw EngineError("pylengine", kErrInvalidCall, "The map sizes lie outside what a map can hold.");
        }
        const DeviceSettings& device = RenderContext::Current().Device;
        // The assignment happens only after NewMapState has returned, so a failed allocation
        // leaves the current map whole. On success everything is replaced, including tiles,
        // buffers and the blend factors from SetRenderState.
        MapContext::Current().Map = NewMapState(layout, device.ScreenWidth, device.ScreenHeight);
    } catch (...) {
        // The old map stays; the caller learns of the refusal from the log.
        SessionLog(CoreContext::Current()).WriteErrorBlock(ErrorHeading("Map.Init"), {}, CurrentErrorDetails());
    }
}

void Map::SetRenderState(std::int32_t sourceMode, std::int32_t destinationMode) {
    MapState& map = MapContext::Current().Map;
    map.SourceMode = sourceMode;
    map.DestinationMode = destinationMode;
}

PylMapTileRect Map::GetTileRect(float tileValue) const {
    const MapState& map = MapContext::Current().Map;
    // Values below 1 are turned away before rounding; otherwise 0.7 would round to tile 1.
    const TileLookupEntry* entry = tileValue < 1.0F ? nullptr : map.Lookup(Round(tileValue));
    if (entry == nullptr) return {-1, -1, -1, -1, -1};
    return {entry->Texture, entry->SrcX, entry->SrcY, map.TileWidth, map.TileHeight};
}

std::int32_t Map::GetWidth() const {
    return MapContext::Current().Map.MapWidth;
}
std::int32_t Map::GetHeight() const {
    return MapContext::Current().Map.MapHeight;
}
std::int32_t Map::GetPixelWidth() const {
    return MapContext::Current().Map.PixelWidth;
}
std::int32_t Map::GetPixelHeight() const {
    return MapContext::Current().Map.PixelHeight;
}
std::int32_t Map::GetHowManyLayers() const {
    return MapContext::Current().Map.HowManyLayers;
}
std::int32_t Map::GetHowManyIndexes() const {
    return MapContext::Current().Map.HowManyBufferIndexes;
}
std::int32_t Map::GetHowManyTextures() const {
    return MapContext::Current().Map.HowManyMapTextures;
}
std::int32_t Map::GetSourceTextureWidth() const {
    return MapContext::Current().Map.MapTexturesWidth;
}
std::int32_t Map::GetSourceTextureHeight() const {
    return MapContext::Current().Map.MapTexturesHeight;
}
std::int32_t Map::GetSourceTileWidth() const {
    // The tile size without the one-pixel gutter; the same value spaces the cells of the map.
    return MapContext::Current().Map.TileWidth;
}
std::int32_t Map::GetSourceTileHeight() const {
    return MapContext::Current().Map.TileHeight;
}
std::int32_t Map::GetSourceTilesAcross() const {
    return MapContext::Current().Map.SourceTilesAcross;
}
std::int32_t Map::GetSourceTilesDown() const {
    return MapContext::Current().Map.SourceTilesDown;
}

// ---- buffers ----

bool Map::MapToBuffer(std::int32_t index, std::int32_t layer) {
    MapState& map = MapContext::Current().Map;
    // These checks cover the whole loop, which dereferences the cell and buffer pointers without
    // testing them.
    if (!map.MapInitialised || !map.IsBufferIndex(index) || !map.IsLayer(layer)) return false;
    for (std::int32_t y = 0; y < map.MapHeight; ++y) {
        for (std::int32_t x = 0; x < map.MapWidth; ++x) {
            // The stored number, also of a vanishing tile.
            *map.BufferValue(index, x, y) = map.Cell(layer, x, y)->Value;
        }
    }
    return true;
}

bool Map::BufferToMap(std::int32_t index, std::int32_t layer) {
    MapState& map = MapContext::Current().Map;
    // The same guard as in MapToBuffer, needed for the same unchecked pointers.
    if (!map.MapInitialised || !map.IsBufferIndex(index) || !map.IsLayer(layer)) return false;
    for (std::int32_t y = 0; y < map.MapHeight; ++y) {
        for (std::int32_t x = 0; x < map.MapWidth; ++x) {
            MapTile& cell = *map.Cell(layer, x, y);
            cell.Value = *map.BufferValue(index, x, y);
            // A buffer holds tile numbers only, so the rest of the cell is put back to a plain
            // look. Copying a layer to a buffer and back therefore loses its alpha, rotation,
            // scaling, running effects and IDs.
            cell.Alpha = 255.0F;
            cell.Rotate = 0.0F;
            cell.Scaled = 1.0F;
            cell.ScaleEffect.On = false;
            cell.AlphaEffect.On = false;
            cell.RotateEffect.On = false;
            cell.IsShaking = false;
            cell.AnimEffect.On = false;
            // Left set, this flag would make TileAt report 0 for the tile just written.
            cell.RemoveWhenDone = false;
            cell.ID1 = 0;
            cell.ID2 = 0;
        }
    }
    return true;
}

float Map::Buffer(std::int32_t index, float xpos, float ypos) const {
    const CellSpot spot = CellFromXY(xpos, ypos);
    const std::int32_t* value = MapContext::Current().Map.BufferValue(index, spot.X, spot.Y);
    // -1 marks a missing place, but a buffer can also hold -1 as a stored value, so the answer
    // alone does not tell them apart.
    return value != nullptr ? static_cast<float>(*value) : -1.0F;
}

void Map::Buffer(std::int32_t index, float xpos, float ypos, float value) {
    const CellSpot spot = CellFromXY(xpos, ypos);
    std::int32_t* stored = MapContext::Current().Map.BufferValue(index, spot.X, spot.Y);
    // A place that does not exist is ignored silently. Buffers hold whole numbers, so 2.7 is
    // stored as 3.
    if (stored != nullptr) *stored = Round(value);
}

float Map::GetBuffer(std::int32_t index, float xpos, float ypos) const {
    return Buffer(index, xpos, ypos);
}

}  // namespace pyl
