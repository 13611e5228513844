// The one tile map of the engine context: its sizes, the layers of cells with their per-tile effect
// state, the buffers, the tile lookup, the camera and the draw area, and the checked accessors through
// which every member reaches a cell, a buffer value or a lookup row.
// Cells are addressed by layer 1..HowManyLayers, column 0..MapWidth - 1 and row 0..MapHeight - 1, buffers
// by number 1..HowManyBufferIndexes over the same cells, tiles by number 1..TotalTiles. An accessor given
// anything outside those ranges answers nullptr, so a cell outside the map reads as nothing and the
// draw window reaching past the right or bottom edge finds no tile there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/value_effect.h"

namespace pyl {

// The largest map the engine sets up; Map::Init and Map::LoadMap refuse anything beyond.
inline constexpr std::int32_t kMaxTileSize = 4096;  // pixels across or down
inline constexpr std::int32_t kMaxMapSide = 32768;  // cells across or down
inline constexpr std::int32_t kMaxLayers = 64;
inline constexpr std::int32_t kMaxBufferIndexes = 64;
inline constexpr std::int64_t kMaxLayerCells = 1 << 20;   // cells of all layers together
inline constexpr std::int64_t kMaxBufferCells = 1 << 22;  // values of all buffers together
inline constexpr std::int32_t kMaxMapTextures = 50;
inline constexpr std::int64_t kMaxTiles = 1 << 20;  // tile numbers of all textures together

// One cell of one layer. The flags are only ever set to true by the effect and cell members.
struct MapTile {
    std::int32_t Value = 0;  // tile number; 0 is an empty cell
    float Scaled = 0.0F;     // drawing scale, the same across and down
    ValueEffect ScaleEffect{};
    float Alpha = 0.0F;  // opacity 0..255
    ValueEffect AlphaEffect{};
    float Rotate = 0.0F;          // compass degrees
    ValueEffect RotateEffect{};   // with style 9, Length holds the sprite the tile turns to
    float AnimValue = 0.0F;       // running animation position; Value follows its whole part
    ValueEffect AnimEffect{};     // Min and Max are the first and last tile numbers
    bool RemoveWhenDone = false;  // vanishing: every tile lookup reads the cell as 0
    float ShakeVelocity = 0.0F;
    float ShakeSpeedMS = 0.0F;
    float ShakeTimer = 0.0F;
    float ShakeLength = 0.0F;  // 0 or less shakes until switched off
    bool IsShaking = false;
    std::int32_t ID1 = 0;  // free for the program
    std::int32_t ID2 = 0;
};

// Where the image of one tile number lies: its source position and the engine texture slot.
struct TileLookupEntry {
    std::int32_t SrcX = 0;
    std::int32_t SrcY = 0;
    std::int32_t Texture = 0;
};

struct MapState {
    std::int32_t TileWidth = 0;  // pixels, on screen and in the source textures
    std::int32_t TileHeight = 0;
    std::int32_t MapWidth = 0;  // cells
    std::int32_t MapHeight = 0;
    std::int32_t MapTexturesWidth = 0;  // stored and written to map files only
    std::int32_t MapTexturesHeight = 0;
    std::int32_t SourceTilesAcross = 0;  // tile grid of each source texture
    std::int32_t SourceTilesDown = 0;
    std::int32_t HowManyMapTextures = 0;  // source textures in engine texture slots 1..HowManyMapTextures
    std::int32_t TilesPerTexture = 0;
    std::int32_t TotalTiles = 0;  // the highest tile number
    std::int32_t PixelWidth = 0;
    std::int32_t PixelHeight = 0;
    std::int32_t HowManyBufferIndexes = 0;
    std::int32_t HowManyLayers = 0;

    // Layer after layer, row after row, one record per cell.
    std::vector<MapTile> Cells;
    // Buffer after buffer, row after row, one tile number per cell.
    std::vector<std::int32_t> MapBuffers;
    // Entry n - 1 for tile number n.
    std::vector<TileLookupEntry> TileLookupTable;
    // The texture names of the last map file read, folder separators as "/".
    std::vector<std::string> TextureNames;

    float CameraX = 0.0F;  // map pixel shown at the draw area's top-left corner
    float CameraY = 0.0F;
    std::int32_t CameraSprite = 0;  // followed sprite; below 1 for none
    std::int32_t ScreenX = 0;       // screen position of the draw area's top-left corner
    std::int32_t ScreenY = 0;
    std::int32_t TilesAcrossToDraw = 0;
    std::int32_t TilesDownToDraw = 0;
    std::int32_t SourceMode = 0;  // blend values of map drawing
    std::int32_t DestinationMode = 0;
    bool MapInitialised = false;

    bool IsCellInMap(std::int32_t x, std::int32_t y) const { return x >= 0 && y >= 0 && x < MapWidth && y < MapHeight; }
    MapTile* Cell(std::int32_t layer, std::int32_t x, std::int32_t y) {
        return Element(Cells, layer, HowManyLayers, x, y);
    }
    const MapTile* Cell(std::int32_t layer, std::int32_t x, std::int32_t y) const {
        return Element(Cells, layer, HowManyLayers, x, y);
    }
    std::int32_t* BufferValue(std::int32_t index, std::int32_t x, std::int32_t y) {
        return Element(MapBuffers, index, HowManyBufferIndexes, x, y);
    }
    const std::int32_t* BufferValue(std::int32_t index, std::int32_t x, std::int32_t y) const {
        return Element(MapBuffers, index, HowManyBufferIndexes, x, y);
    }
    bool IsBufferIndex(std::int32_t index) const { return index >= 1 && index <= HowManyBufferIndexes; }
    bool IsLayer(std::int32_t layer) const { return layer >= 1 && layer <= HowManyLayers; }
    // The lookup row of a tile number; nullptr outside 1..TotalTiles, which drawing skips.
    const TileLookupEntry* Lookup(std::int32_t tile) const {
        const auto index = static_cast<std::size_t>(tile) - 1;
        return tile >= 1 && tile <= TotalTiles && index < TileLookupTable.size() ? &TileLookupTable[index] : nullptr;
    }

private:
    // Cell (x, y) of plane `plane` (a layer or a buffer, 1..planes) of a plane-after-plane array. The
    // array size is checked as well, so sizes changed by hand can never reach past the storage.
    template <class Array>
    auto Element(Array& array, std::int32_t plane, std::int32_t planes, std::int32_t x, std::int32_t y) const
        -> decltype(&array[0]) {
        if (plane < 1 || plane > planes || !IsCellInMap(x, y)) return nullptr;
        const auto width = static_cast<std::size_t>(MapWidth);
        const auto height = static_cast<std::size_t>(MapHeight);
        const std::size_t index = (static_cast<std::size_t>(plane - 1) * height + static_cast<std::size_t>(y)) * width +
                                  static_cast<std::size_t>(x);
        return index < array.size() ? &array[index] : nullptr;
    }
};

// What the map reads of a sprite (the camera that follows one, tiles that turn to face one): its
// position and frame size as stored. Found is false for a number outside the sprite store.
struct MapSpriteView {
    bool Found = false;
    float X = 0.0F;  // top-left corner when OriginTopLeft, else the centre; map pixels
    float Y = 0.0F;
    bool OriginTopLeft = false;
    std::int32_t Width = 0;  // unscaled frame size
    std::int32_t Height = 0;
    float XScaled = 0.0F;
    float YScaled = 0.0F;
    float Scaled = 0.0F;
};

// The tile map part of the engine context.
struct MapContext {
    // The calling thread's part.
    static MapContext& Current();

    MapState Map;
    // Lent by the engine session, since the sprites sit above the maps; left empty, no sprite is found.
    MapSpriteView (*FindSprite)(std::int32_t sprite) = nullptr;
};

}  // namespace pyl
