// Movement checks: whether a box lies only on cells whose tiles fall in a walkable range. The sprite forms
// of the test are in map_sprites.cpp.
#include "core/core_context.h"
#include "maps/map_internal.h"
#include "pylengine/map.h"

namespace pyl {

// The first point whose tile lies outside tileMin..tileMax ends the test.
bool BoxOnWalkableTiles(const MapState& map, DirectionVector& direction, float left, float top, float w, float h,
                        std::int32_t tileMin, std::int32_t tileMax, std::int32_t layer, bool guarded) {
    const auto passes = [&](float x, float y) {
        const double tile = ProbeMapPixel(map, direction, x, y, layer, guarded);
        return tile > static_cast<double>(tileMin) - 1 && tile < static_cast<double>(tileMax) + 1;
    };
    if (!passes(left, top) || !passes(left + w - 1.0F, top) || !passes(left, top + h - 1.0F) ||
        !passes(left + w - 1.0F, top + h - 1.0F)) {
        return false;
    }
    if (w <= static_cast<float>(map.TileWidth) && h <= static_cast<float>(map.TileHeight)) return true;
    return passes(left + w / 2.0F, top) && passes(left + w - 1.0F, top + h / 2.0F) &&
           passes(left + w / 2.0F, top + h - 1.0F) && passes(left, top + h / 2.0F);
}

bool Map::OkToMove(float xpos, float ypos, float width, float height, std::int32_t tileMinValue,
                   std::int32_t tileMaxValue, std::int32_t layer) const {
    return BoxOnWalkableTiles(MapContext::Current().Map, CoreContext::Current().Direction, xpos, ypos, width, height,
                              tileMinValue, tileMaxValue, layer, true);
}

}  // namespace pyl
