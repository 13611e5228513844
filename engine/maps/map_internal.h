// Shared pieces of the map members: the map's sizes as one record, the check that a map of those sizes
// can be set up, building a fresh map, the coordinate rules that turn map pixels, screen points,
// sprites and the mouse into cells, the camera rules, and the per-frame step of a cell's effects.
#pragma once

#include <cstdint>

#include "core/math_tables.h"
#include "maps/map_state.h"
#include "pylengine/types.h"

namespace pyl {

// The sizes a map is set up from, in the order of Map::Init's arguments.
struct MapLayout {
    std::int32_t TileWidth = 0;
    std::int32_t TileHeight = 0;
    std::int32_t MapWidth = 0;
    std::int32_t MapHeight = 0;
    std::int32_t MapTexturesWidth = 0;
    std::int32_t MapTexturesHeight = 0;
    std::int32_t SourceTilesAcross = 0;
    std::int32_t SourceTilesDown = 0;
    std::int32_t HowManyMapTextures = 0;
    std::int32_t HowManyBufferIndexes = 1;
    std::int32_t HowManyLayers = 1;
};

// A buffer count below 1 means one buffer.
inline std::int32_t EffectiveBufferCount(std::int32_t howManyBufferIndexes) {
    return howManyBufferIndexes < 1 ? 1 : howManyBufferIndexes;
}

// True when a map of these sizes can be set up: tiles of 1..kMaxTileSize pixels, 0..kMaxMapSide cells
// across and down, 1..kMaxLayers layers, at most kMaxBufferIndexes buffers, 0..kMaxMapTextures textures,
// a non-negative tile grid, and the cell, buffer and tile totals within their limits.
bool IsLayoutSane(const MapLayout& layout);

// A map set up from sane sizes: every cell empty, opaque, unrotated and at scale 1, buffers zero, the
// tile lookup filled, the camera at (0, 0) following no sprite, the draw area at (0, 0) filling a display
// of screenWidth x screenHeight, blend values 5 and 6.
MapState NewMapState(const MapLayout& layout, std::int32_t screenWidth, std::int32_t screenHeight);

// A column and row; Valid is false when the point lies outside what the rule accepts.
struct CellSpot {
    bool Valid = false;
    std::int32_t X = 0;
    std::int32_t Y = 0;
};

// The rounded cell of two singles (no range test).
CellSpot CellFromXY(float xpos, float ypos);
// The cell of a map pixel: whole part of (whole part of px) / TileWidth, likewise down. Valid only
// inside the map's pixel area (0..PixelWidth - 1, 0..PixelHeight - 1), or, with `guarded` false,
// wherever the map has a tile grid at all.
CellSpot CellFromMapPixel(const MapState& map, double px, double py, bool guarded = true);
// The cell under a screen point, valid only inside the draw area.
CellSpot CellFromScreen(const MapState& map, double x, double y);

// The tile a lookup reads at a cell: the tile number, 0 while the tile is vanishing, -1 for no cell.
float TileAt(const MapState& map, std::int32_t layer, std::int32_t x, std::int32_t y);

// The tile at a map pixel (see CellFromMapPixel for `guarded`); -1 where there is no cell. Whenever the
// pixel gives a cell, its column and row are left in the direction cell `direction` (Rx, Ry).
float ProbeMapPixel(const MapState& map, DirectionVector& direction, float px, float py, std::int32_t layer,
                    bool guarded);

// Places a tile: value rounded, alpha and rotation as given, scale 1, the effects off. The vanishing
// mark, ID1, ID2 and the other effect fields stay. With a sprite number above -1 the tile then turns
// to face that sprite.
void PlaceTile(MapTile* cell, float tileValue, float tileAlpha, float tileRotate, float rotateTileToSprite = -1.0F);

// True when up to eight points of the box outline all lie on tiles within tileMin..tileMax: its four
// corners, and for a box larger than one tile the midpoints of its edges. `guarded` as for CellFromMapPixel;
// each point probed is left in `direction` as ProbeMapPixel leaves it.
bool BoxOnWalkableTiles(const MapState& map, DirectionVector& direction, float left, float top, float w, float h,
                        std::int32_t tileMin, std::int32_t tileMax, std::int32_t layer, bool guarded);

// ---- camera ----

// Puts the camera at (xpos, ypos) and pulls it back inside the map: the whole parts of the position from
// the top-left, then the right and bottom ends of the camera's range. Sides pushed back read 1.
PylRect SetCamera(MapState& map, float xpos, float ypos);

// The camera-follow step: with a followed sprite in the store, the camera centred on it through SetCamera.
void FollowCameraSprite(MapContext& context);

// ---- effects ----

// The per-frame step of one cell's effects, in the order scale, rotation, alpha, animation, for cell
// (x, y) of the context's map (its camera and draw area place a tile turning to face a sprite, by the
// bearing that `math` gives). False when an effect
// removed the tile: its cell is then empty and the effects after that one are not stepped.
bool StepTileEffects(const MapContext& context, const MathTables& math, MapTile& cell, std::int32_t x, std::int32_t y,
                     float delta);

}  // namespace pyl
