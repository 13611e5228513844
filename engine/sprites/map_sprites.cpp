// The map members that ask about sprites: tiles at, around and under a sprite's position, its cell and
// cell pixel, putting tiles at a sprite, movement checks of a sprite's movement box, and that box itself.
// A sprite outside the sprite store counts as lying outside the map.
#include "core/core_context.h"
#include "maps/map_internal.h"
#include "pylengine/map.h"
#include "pylengine/numeric.h"
#include "sprites/sprite_store.h"

namespace pyl {

namespace {

// Callers must test X for -1. Y is 0, which is also a valid row, so it tells nothing.
constexpr PylXY kNoCell{-1.0F, 0.0F};

// A sprite's position plus offsets, each as its whole part; Valid is false for a sprite outside the store.
struct SpritePoint {
    bool Valid = false;
    std::int32_t X = 0;
    std::int32_t Y = 0;
};

// The offset is added before the whole part is taken: 10.6 plus 0.5 gives 11, where truncating
// each first would give 10.
SpritePoint SpritePointOf(const SpriteStore& store, std::int32_t sprite, float xOffset, float yOffset) {
    const SpriteRecord* record = store.Record(sprite);
    if (record == nullptr) return {};
    return {true, Int(record->X + xOffset), Int(record->Y + yOffset)};
}

// The cell of the sprite point, valid only inside the map.
CellSpot SpriteCell(const MapState& map, const SpriteStore& store, std::int32_t sprite, float xOffset, float yOffset) {
    const SpritePoint point = SpritePointOf(store, sprite, xOffset, yOffset);
    // Without this test a missing sprite's default point 0, 0 would be read as the map's top-left
    // cell.
    if (!point.Valid) return {};
    return CellFromMapPixel(map, point.X, point.Y);
}

// The tile under the sprite point; -1 outside the map.
float TileAtSprite(const MapState& map, const SpriteStore& store, std::int32_t sprite, float xOffset, float yOffset,
                   std::int32_t layer) {
    const CellSpot spot = SpriteCell(map, store, sprite, xOffset, yOffset);
    // The cell must be checked before TileAt is called, since spot.X and spot.Y have no meaning
    // when it is invalid.
    return spot.Valid ? TileAt(map, layer, spot.X, spot.Y) : -1.0F;
}

// Tests the movement box where it would be after moving by xDir and yDir, without moving the
// sprite. A missing sprite counts as blocked.
bool SpriteOnWalkableTiles(const MapState& map, DirectionVector& direction, const SpriteStore& store,
                           std::int32_t sprite, float xDir, float yDir, std::int32_t tileMin, std::int32_t tileMax,
                           std::int32_t layer, bool guarded) {
    const SpriteRecord* record = store.Record(sprite);
    if (record == nullptr) return false;
    // The box's offset is not scaled, its size is.
    const float left = xDir + record->X + record->OkToMoveXOffset;
    const float top = yDir + record->Y + record->OkToMoveYOffset;
    // Both scales apply: a width of 32 with XScaled 2 and Scaled 0.5 stays 32.
    const float w = record->OkToMoveWidth * record->XScaled * record->Scaled;
    const float h = record->OkToMoveHeight * record->YScaled * record->Scaled;
    return BoxOnWalkableTiles(map, direction, left, top, w, h, tileMin, tileMax, layer, guarded);
}

}  // namespace

// Does nothing when the sprite is missing or the point lies off the map. Offsets are in map pixels
// from the sprite's position.
void Map::PutAtSprite(std::int32_t sprite, float tileValue, float xOffset, float yOffset, float tileAlpha,
                      float tileRotate, float rotateTileToSprite, std::int32_t layer) {
    MapState& map = MapContext::Current().Map;
    const CellSpot spot = SpriteCell(map, SpriteContext::Current().Sprites, sprite, xOffset, yOffset);
    if (spot.Valid) PlaceTile(map.Cell(layer, spot.X, spot.Y), tileValue, tileAlpha, tileRotate, rotateTileToSprite);
}

float Map::GetAtSprite(std::int32_t sprite, float xOffset, float yOffset, std::int32_t layer) const {
    return TileAtSprite(MapContext::Current().Map, SpriteContext::Current().Sprites, sprite, xOffset, yOffset, layer);
}

// Samples single pixels around the movement box, using its size without the sprite's scale. Points
// off the map report -1.
PylMapTileCheck Map::GetSpriteTile(std::int32_t sprite, bool eightWay, std::int32_t layer) const {
    PylMapTileCheck check;
    const MapState& map = MapContext::Current().Map;
    const SpriteStore& store = SpriteContext::Current().Sprites;
    const SpriteRecord* record = store.Record(sprite);
    // A missing sprite gets an empty box, and each lookup below then yields -1 through
    // TileAtSprite.
    const float ox = record != nullptr ? record->OkToMoveXOffset : 0.0F;
    const float oy = record != nullptr ? record->OkToMoveYOffset : 0.0F;
    const float w = record != nullptr ? record->OkToMoveWidth : 0.0F;
    const float h = record != nullptr ? record->OkToMoveHeight : 0.0F;
    const float cx = ox + w / 2.0F;
    const float cy = oy + h / 2.0F;
    const auto at = [&](float dx, float dy) { return Round(TileAtSprite(map, store, sprite, dx, dy, layer)); };
    // The probes sit just outside the box. For a sprite at X 100 with offset 4 and width 24, the
    // box covers pixels 104 to 127, so left reads 103, right reads 128 and the middle column reads
    // 116.
    check.Left = at(ox - 1.0F, cy);
    check.Right = at(ox + w, cy);
    check.Up = at(cx, oy - 1.0F);
    check.Down = at(cx, oy + h);
    check.Middle = at(cx, cy);
    // Without eightWay the corner fields keep their default values, so callers should not read
    // them as tiles.
    if (eightWay) {
        check.UpLeft = at(ox - 1.0F, oy - 1.0F);
        check.UpRight = at(ox + w, oy - 1.0F);
        check.DownLeft = at(ox - 1.0F, oy + h);
        check.DownRight = at(ox + w, oy + h);
    }
    return check;
}

PylXY Map::GetSpriteToXY(std::int32_t sprite, float xOffset, float yOffset) const {
    const CellSpot spot =
        SpriteCell(MapContext::Current().Map, SpriteContext::Current().Sprites, sprite, xOffset, yOffset);
    return spot.Valid ? PylXY{static_cast<float>(spot.X), static_cast<float>(spot.Y)} : kNoCell;
}

// Gives the top-left map pixel of the cell: cell 3, 2 with 32-pixel tiles gives 96, 64. Failure is
// reported as in GetSpriteToXY.
PylXY Map::GetSpriteToXYPixel(std::int32_t sprite, float xOffset, float yOffset) const {
    const MapState& map = MapContext::Current().Map;
    const CellSpot spot = SpriteCell(map, SpriteContext::Current().Sprites, sprite, xOffset, yOffset);
    if (!spot.Valid) return kNoCell;
    return {static_cast<float>(spot.X) * static_cast<float>(map.TileWidth),
            static_cast<float>(spot.Y) * static_cast<float>(map.TileHeight)};
}

float Map::GetSpriteToXPixel(std::int32_t sprite, float xOffset) const {
    const MapState& map = MapContext::Current().Map;
    const SpritePoint point = SpritePointOf(SpriteContext::Current().Sprites, sprite, xOffset, 0.0F);
    // Only the X axis is checked, so a sprite above or below the map still gets an answer. The
    // tile width test also prevents a division by zero.
    if (!point.Valid || map.TileWidth < 1 || point.X < 0 || point.X > map.PixelWidth - 1) return -1.0F;
    // Integer division drops the remainder and so snaps to the tile's left edge: 100 with 32-pixel
    // tiles gives 3 * 32 = 96.
    return static_cast<float>(point.X / map.TileWidth * map.TileWidth);
}

// The vertical counterpart of GetSpriteToXPixel, which likewise ignores the other axis.
float Map::GetSpriteToYPixel(std::int32_t sprite, float yOffset) const {
    const MapState& map = MapContext::Current().Map;
    const SpritePoint point = SpritePointOf(SpriteContext::Current().Sprites, sprite, 0.0F, yOffset);
    if (!point.Valid || map.TileHeight < 1 || point.Y < 0 || point.Y > map.PixelHeight - 1) return -1.0F;
    return static_cast<float>(point.Y / map.TileHeight * map.TileHeight);
}

// Numbers cells row by row from 0. With 32-pixel tiles and a map 50 cells wide, point 100, 70 is
// column 3, row 2, giving 2 * 50 + 3 = 103. A missing sprite or an unset tile size gives -1.
std::int32_t Map::GetGridTileAtSprite(std::int32_t sprite, float xOffset, float yOffset) const {
    const MapState& map = MapContext::Current().Map;
    const SpritePoint point = SpritePointOf(SpriteContext::Current().Sprites, sprite, xOffset, yOffset);
    if (!point.Valid || map.TileWidth < 1 || map.TileHeight < 1) return -1;
    const double column = Int(static_cast<double>(point.X) / map.TileWidth);
    const double row = Int(static_cast<double>(point.Y) / map.TileHeight);
    return Round(row * map.MapWidth + column);
}

// Shares its whole test with OkToMoveSpriteFast. The two differ in the last argument, the guarded
// flag handed to BoxOnWalkableTiles.
bool Map::OkToMoveSprite(std::int32_t sprite, float xDir, float yDir, std::int32_t tileMinValue,
                         std::int32_t tileMaxValue, std::int32_t layer) const {
    return SpriteOnWalkableTiles(MapContext::Current().Map, CoreContext::Current().Direction,
                                 SpriteContext::Current().Sprites, sprite, xDir, yDir, tileMinValue, tileMaxValue,
                                 layer, true);
}

bool Map::OkToMoveSpriteFast(std::int32_t sprite, float xDir, float yDir, std::int32_t tileMinValue,
                             std::int32_t tileMaxValue, std::int32_t layer) const {
    return SpriteOnWalkableTiles(MapContext::Current().Map, CoreContext::Current().Direction,
                                 SpriteContext::Current().Sprites, sprite, xDir, yDir, tileMinValue, tileMaxValue,
                                 layer, false);
}

// Returns the stored box without the sprite's scale, so it can be passed back to SetOkToMoveSprite
// unchanged.
PylArea Map::GetOkToMoveSprite(std::int32_t sprite) const {
    const SpriteRecord* record = SpriteContext::Current().Sprites.Record(sprite);
    if (record == nullptr) return {};
    return {record->OkToMoveXOffset, record->OkToMoveYOffset, record->OkToMoveWidth, record->OkToMoveHeight};
}

// Give the size for an unscaled sprite, since the movement checks multiply it by the scale
// themselves. The values are stored as they are, and a missing sprite is ignored.
void Map::SetOkToMoveSprite(std::int32_t sprite, float offsetX, float offsetY, float width, float height) {
    SpriteRecord* record = SpriteContext::Current().Sprites.Record(sprite);
    if (record == nullptr) return;
    record->OkToMoveXOffset = offsetX;
    record->OkToMoveYOffset = offsetY;
    record->OkToMoveWidth = width;
    record->OkToMoveHeight = height;
}

}  // namespace pyl
