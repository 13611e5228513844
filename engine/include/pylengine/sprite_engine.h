// Sprite movement behaviours, splines and value effects.
// Its members act on the engine context of the calling thread.
#pragma once

#include "pylengine/export.h"

namespace pyl {

class PYL_API SpriteEngine {
public:
};

}  // namespace pyl
