// The map camera and draw area: the camera position, setting and moving it within the map, the camera
// that follows a sprite, and the draw area's place and size on the screen.
#include <cstdint>

#include "maps/map_internal.h"
#include "pylengine/map.h"
#include "pylengine/numeric.h"
#include "render/render_context.h"

namespace pyl {

namespace {

// How far right and down the camera may go: the map's size less the draw area's.
std::int64_t CameraRangeX(const MapState& map) {
    return static_cast<std::int64_t>(map.PixelWidth) - static_cast<std::int64_t>(map.TileWidth) * map.TilesAcrossToDraw;
}
std::int64_t CameraRangeY(const MapState& map) {
    return static_cast<std::int64_t>(map.PixelHeight) - static_cast<std::int64_t>(map.TileHeight) * map.TilesDownToDraw;
}

}  // namespace

PylRect SetCamera(MapState& map, float xpos, float ypos) {
    PylRect pushed;
    map.CameraX = xpos;
    map.CameraY = ypos;
    std::int64_t cx = Int(xpos);
    std::int64_t cy = Int(ypos);
    if (cy < 0) {
        map.CameraY = 0.0F;
        cy = 0;
        pushed.Top = 1.0F;
    }
    if (cx < 0) {
        map.CameraX = 0.0F;
        cx = 0;
        pushed.Left = 1.0F;
    }
    if (cx > CameraRangeX(map)) {
        map.CameraX = static_cast<float>(CameraRangeX(map));
        pushed.Right = 1.0F;
    }
    if (cy > CameraRangeY(map)) {
        map.CameraY = static_cast<float>(CameraRangeY(map));
        pushed.Bottom = 1.0F;
    }
    return pushed;
}

void FollowCameraSprite(MapContext& context) {
    MapState& map = context.Map;
    if (map.CameraSprite < 1 || context.FindSprite == nullptr) return;
    const MapSpriteView sprite = context.FindSprite(map.CameraSprite);
    if (!sprite.Found) return;
    const std::int32_t halfW = Int(static_cast<double>(map.TileWidth) * map.TilesAcrossToDraw / 2.0);
    const std::int32_t halfH = Int(static_cast<double>(map.TileHeight) * map.TilesDownToDraw / 2.0);
    if (!sprite.OriginTopLeft) {
        SetCamera(map, ToSingle(sprite.X - static_cast<double>(halfW)),
                  ToSingle(sprite.Y - static_cast<double>(halfH)));
        return;
    }
    // A top-left position: the centre of the sprite's scaled frame.
    const float halfWidth = static_cast<float>(sprite.Width) * sprite.XScaled * sprite.Scaled / 2.0F;
    const float halfHeight = static_cast<float>(sprite.Height) * sprite.YScaled * sprite.Scaled / 2.0F;
    SetCamera(map, ToSingle(static_cast<double>(Int(sprite.X)) - halfW + Int(halfWidth)),
              ToSingle(static_cast<double>(Int(sprite.Y)) - halfH + Int(halfHeight)));
}

float Map::X() const {
    return MapContext::Current().Map.CameraX;
}
void Map::X(float value) {
    MapContext::Current().Map.CameraX = value;
}
float Map::Y() const {
    return MapContext::Current().Map.CameraY;
}
void Map::Y(float value) {
    MapContext::Current().Map.CameraY = value;
}

PylRect Map::SetXY(float xpos, float ypos) {
    return SetCamera(MapContext::Current().Map, xpos, ypos);
}

PylRect Map::MoveBy(float xDir, float yDir, bool withDelta) {
    MapState& map = MapContext::Current().Map;
    if (withDelta) {
        const float delta = RenderContext::Current().Timing.Delta;
        map.CameraX = map.CameraX + xDir * delta;
        map.CameraY = map.CameraY + yDir * delta;
    } else {
        map.CameraX = map.CameraX + xDir;
        map.CameraY = map.CameraY + yDir;
    }
    // The whole parts of the moved camera decide every side, in this order; the left side comes last, so
    // a draw area wider than the map ends at the left edge.
    const std::int64_t cx = Int(map.CameraX);
    const std::int64_t cy = Int(map.CameraY);
    PylRect pushed;
    if (cy < 0) {
        map.CameraY = 0.0F;
        pushed.Top = 1.0F;
    }
    if (cx > CameraRangeX(map)) {
        map.CameraX = static_cast<float>(CameraRangeX(map));
        pushed.Right = 1.0F;
    }
    if (cy > CameraRangeY(map)) {
        map.CameraY = static_cast<float>(CameraRangeY(map));
        pushed.Bottom = 1.0F;
    }
    if (cx < 0) {
        map.CameraX = 0.0F;
        pushed.Left = 1.0F;
    }
    return pushed;
}

void Map::SetCameraOnSprite(std::int32_t sprite) {
    MapContext::Current().Map.CameraSprite = sprite;
}

void Map::UpdateCamera(std::int32_t /*layer*/) {
    FollowCameraSprite(MapContext::Current());
}

std::int32_t Map::ScreenX() const {
    return MapContext::Current().Map.ScreenX;
}
void Map::ScreenX(std::int32_t value) {
    MapContext::Current().Map.ScreenX = value;
}
std::int32_t Map::ScreenY() const {
    return MapContext::Current().Map.ScreenY;
}
void Map::ScreenY(std::int32_t value) {
    MapContext::Current().Map.ScreenY = value;
}

void Map::SetDrawArea(std::int32_t screenX, std::int32_t screenY, std::int32_t tilesAcrossToDraw,
                      std::int32_t tilesDownToDraw) {
    MapState& map = MapContext::Current().Map;
    map.ScreenX = screenX;
    map.ScreenY = screenY;
    map.TilesAcrossToDraw = tilesAcrossToDraw;
    map.TilesDownToDraw = tilesDownToDraw;
}

}  // namespace pyl
