// Map cell access: cell properties, putting tiles by cell, map pixel, screen point and mouse, the tile
// lookups, and the conversions between cells, map pixels, screen points and the mouse.
#include "core/core_context.h"
#include "input/input_state.h"
#include "maps/map_internal.h"
#include "pylengine/map.h"
#include "pylengine/numeric.h"

namespace pyl {

namespace {

// Hands on whatever the map's cell lookup gives, null included, so every caller has to allow for a
// missing cell. The setters below then do nothing, and the getters that go through ConstCellAt
// answer -1.
MapTile* CellAt(MapState& map, float xpos, float ypos, std::int32_t layer) {
    const CellSpot spot = CellFromXY(xpos, ypos);
    return map.Cell(layer, spot.X, spot.Y);
}

// The same lookup for the getters, which may read the tile but not change it through the result.
const MapTile* ConstCellAt(MapState& map, float xpos, float ypos, std::int32_t layer) {
    return CellAt(map, xpos, ypos, layer);
}

// Only X marks a miss, because a Y of 0 is also an ordinary row. Callers have to test X, as
// GetMouseToXYPixel does.
constexpr PylXY kNoCell{-1.0F, 0.0F};

// The mouse position in screen pixels, as the last frame left it.
PylXY MousePosition(const MouseState& mouse) {
    return {mouse.X, mouse.Y};
}

}  // namespace

// All the putting methods end here. A null cell is ignored, so a lookup's result can be passed in
// unchecked. ID1 and ID2 stay with the cell whatever tile is put into it.
void PlaceTile(MapTile* cell, float tileValue, float tileAlpha, float tileRotate, float rotateTileToSprite) {
    if (cell == nullptr) return;
    cell->Value = Round(tileValue);
    cell->Alpha = tileAlpha;
    cell->Rotate = tileRotate;
    cell->Scaled = 1.0F;
    // The flags belong to the cell, not to the tile, so an effect left on would go on changing the
    // new tile. Switching it off is enough, since StepTileEffects looks at the other fields of an
    // effect only while On is set.
    cell->ScaleEffect.On = false;
    cell->AlphaEffect.On = false;
    cell->RotateEffect.On = false;
    cell->AnimEffect.On = false;
    cell->IsShaking = false;
    // Any number above -1 counts as a sprite, 0 included. With 3 the tile turns toward sprite 3,
    // with -1 it keeps tileRotate.
    if (rotateTileToSprite > -1.0F) {
        cell->RotateEffect.Style = 9;  // face a sprite
        // For style 9 the length is the sprite's number, not a duration. FaceSprite rounds it back
        // to a whole number.
        cell->RotateEffect.Length = rotateTileToSprite;
        cell->RotateEffect.On = true;
    }
}

// ---- cells by cell number ----

float Map::Value(float xpos, float ypos, std::int32_t layer) const {
    // Asks TileAt rather than reading the stored number, as GetAtScreenXY does, so both give the
    // same answer for the same cell.
    const CellSpot spot = CellFromXY(xpos, ypos);
    return TileAt(MapContext::Current().Map, layer, spot.X, spot.Y);
}

// Changes the number alone: alpha, rotation, scale and running effects stay, where PutAtXY would
// reset them. A running animation writes its own number over this one at its next step.
void Map::Value(float xpos, float ypos, std::int32_t layer, float value) {
    if (MapTile* cell = CellAt(MapContext::Current().Map, xpos, ypos, layer)) cell->Value = Round(value);
}

float Map::GetAtXY(float xpos, float ypos, std::int32_t layer) const {
    return Value(xpos, ypos, layer);
}

// The setter stores any value unchecked, so -1 means a missing cell only as long as no caller
// stores -1 itself.
float Map::Alpha(float xpos, float ypos, std::int32_t layer) const {
    const MapTile* cell = ConstCellAt(MapContext::Current().Map, xpos, ypos, layer);
    return cell != nullptr ? cell->Alpha : -1.0F;
}

void Map::Alpha(float xpos, float ypos, std::int32_t layer, float value) {
    if (MapTile* cell = CellAt(MapContext::Current().Map, xpos, ypos, layer)) cell->Alpha = value;
}

float Map::Rotate(float xpos, float ypos, std::int32_t layer) const {
    const MapTile* cell = ConstCellAt(MapContext::Current().Map, xpos, ypos, layer);
    return cell != nullptr ? cell->Rotate : -1.0F;
}

// A running rotation goes on from this value, because its step works on the same field. A tile
// that faces a sprite is turned back at its next step if the sprite is found.
void Map::Rotate(float xpos, float ypos, std::int32_t layer, float value) {
    if (MapTile* cell = CellAt(MapContext::Current().Map, xpos, ypos, layer)) cell->Rotate = value;
}

float Map::Scaled(float xpos, float ypos, std::int32_t layer) const {
    const MapTile* cell = ConstCellAt(MapContext::Current().Map, xpos, ypos, layer);
    return cell != nullptr ? cell->Scaled : -1.0F;
}

void Map::Scaled(float xpos, float ypos, std::int32_t layer, float value) {
    if (MapTile* cell = CellAt(MapContext::Current().Map, xpos, ypos, layer)) cell->Scaled = value;
}

// Putting a tile, removing it or switching its effects off leaves this number alone.
std::int32_t Map::ID1(float xpos, float ypos, std::int32_t layer) const {
    const MapTile* cell = ConstCellAt(MapContext::Current().Map, xpos, ypos, layer);
    return cell != nullptr ? cell->ID1 : -1;
}

void Map::ID1(float xpos, float ypos, std::int32_t layer, std::int32_t value) {
    if (MapTile* cell = CellAt(MapContext::Current().Map, xpos, ypos, layer)) cell->ID1 = value;
}

std::int32_t Map::ID2(float xpos, float ypos, std::int32_t layer) const {
    const MapTile* cell = ConstCellAt(MapContext::Current().Map, xpos, ypos, layer);
    return cell != nullptr ? cell->ID2 : -1;
}

void Map::ID2(float xpos, float ypos, std::int32_t layer, std::int32_t value) {
    if (MapTile* cell = CellAt(MapContext::Current().Map, xpos, ypos, layer)) cell->ID2 = value;
}

// ---- putting tiles ----

void Map::PutAtXY(float xpos, float ypos, float tileValue, float tileAlpha, float tileRotate, std::int32_t layer) {
    PlaceTile(CellAt(MapContext::Current().Map, xpos, ypos, layer), tileValue, tileAlpha, tileRotate);
}

// Nothing is reported when the pixel has no cell. PutAtScreenXY is the variant that tells the
// caller.
void Map::PutAtPixelXY(float xpos, float ypos, float tileValue, float tileAlpha, float tileRotate, std::int32_t layer) {
    MapState& map = MapContext::Current().Map;
    const CellSpot spot = CellFromMapPixel(map, xpos, ypos);
    if (spot.Valid) PlaceTile(map.Cell(layer, spot.X, spot.Y), tileValue, tileAlpha, tileRotate);
}

bool Map::PutAtScreenXY(float xpos, float ypos, float tileValue, float tileAlpha, float tileRotate,
                        float rotateTileToSprite, std::int32_t layer) {
    MapState& map = MapContext::Current().Map;
    const CellSpot spot = CellFromScreen(map, xpos, ypos);
    // A point without a valid cell and a layer without that cell both become null here, so one
    // test covers the two failures.
    MapTile* cell = spot.Valid ? map.Cell(layer, spot.X, spot.Y) : nullptr;
    if (cell == nullptr) return false;
    PlaceTile(cell, tileValue, tileAlpha, tileRotate, rotateTileToSprite);
    return true;
}

// The mouse position goes in unrounded, while GetMouseToXY rounds it first.
bool Map::PutAtMouse(float tileValue, float tileAlpha, float tileRotate, float rotateTileToSprite, std::int32_t layer) {
    const PylXY mouse = MousePosition(InputContext::Current().Input.Mouse);
    return PutAtScreenXY(mouse.X, mouse.Y, tileValue, tileAlpha, tileRotate, rotateTileToSprite, layer);
}

// ---- lookups ----

float Map::GetAtPixelXY(float xpos, float ypos, std::int32_t layer) const {
    // The probe is given the same Direction whose Rx and Ry NotOkToMoveX and NotOkToMoveY return.
    return ProbeMapPixel(MapContext::Current().Map, CoreContext::Current().Direction, xpos, ypos, layer, true);
}

float Map::GetAtScreenXY(float xpos, float ypos, std::int32_t layer) const {
    const MapState& map = MapContext::Current().Map;
    const CellSpot spot = CellFromScreen(map, xpos, ypos);
    return spot.Valid ? TileAt(map, layer, spot.X, spot.Y) : -1.0F;
}

float Map::GetAtMouse(std::int32_t layer) const {
    const PylXY mouse = MousePosition(InputContext::Current().Input.Mouse);
    return GetAtScreenXY(mouse.X, mouse.Y, layer);
}

float Map::NotOkToMoveX() const {
    return CoreContext::Current().Direction.Rx;
}

float Map::NotOkToMoveY() const {
    return CoreContext::Current().Direction.Ry;
}

// ---- conversions ----

PylXY Map::GetMouseToXY() const {
    const PylXY mouse = MousePosition(InputContext::Current().Input.Mouse);
    // Rounding to whole pixels comes before the lookup, so a fraction close to a tile border can
    // choose the neighbouring cell.
    const CellSpot spot = CellFromScreen(MapContext::Current().Map, Round(mouse.X), Round(mouse.Y));
    return spot.Valid ? PylXY{static_cast<float>(spot.X), static_cast<float>(spot.Y)} : kNoCell;
}

PylXY Map::GetMouseToXYPixel() const {
    const PylXY cell = GetMouseToXY();
    // The miss has to be caught before the multiplication, or with tiles 32 wide the -1 would come
    // out as -32.
    if (cell.X < 0.0F) return kNoCell;
    const MapState& map = MapContext::Current().Map;
    return {cell.X * static_cast<float>(map.TileWidth), cell.Y * static_cast<float>(map.TileHeight)};
}

// Cells are numbered from 0, row after row. On a map 10 cells wide with tiles of 32 by 32, the
// pixel 70, 40 lies in column 2 of row 1 and gives 2 + 1 * 10 = 12.
std::int32_t Map::GetGridTile(float xpos, float ypos) const {
    const MapState& map = MapContext::Current().Map;
    // Keeps a map without a tile size from dividing by zero.
    if (map.TileWidth < 1 || map.TileHeight < 1) return -1;
    // The column is not held to the map's width, so the caller has to keep the point on the map:
    // on that same map an x of 330 gives column 10, which counts as the first cell of the next
    // row.
    const double column = Int(static_cast<double>(xpos) / map.TileWidth);
    const double row = Int(static_cast<double>(ypos) / map.TileHeight);
    return Round(column + row * map.MapWidth);
}

}  // namespace pyl
