// Sprite movement behaviours, splines and value effects.
// Its members act on the engine context of the calling thread.
#pragma once

namespace pyl {

class SpriteEngine {
public:
};

}  // namespace pyl
