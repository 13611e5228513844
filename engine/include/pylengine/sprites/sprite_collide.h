// Collision shapes of sprites and the checks between them.
// Its members act on the engine context of the calling thread.
#pragma once

namespace pyl {

class SpriteCollide {
public:
};

}  // namespace pyl
