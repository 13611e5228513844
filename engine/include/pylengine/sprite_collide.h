// Collision shapes of sprites and the checks between them.
// Its members act on the engine context of the calling thread.
#pragma once

#include "pylengine/export.h"

namespace pyl {

class PYL_API SpriteCollide {
public:
};

}  // namespace pyl
