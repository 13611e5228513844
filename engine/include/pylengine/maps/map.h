// The tile map: layers, buffers, camera, tile effects, lookups and movement checks.
// Its members act on the engine context of the calling thread.
#pragma once

namespace pyl {

class Map {
public:
};

}  // namespace pyl
