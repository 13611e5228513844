// The one tile map of the engine context: layers, buffers, tile lookup, camera and draw area.
#pragma once

namespace pyl {

struct MapState {};

}  // namespace pyl
