// Sprite animation playback.
// Its members act on the engine context of the calling thread.
#pragma once

#include "pylengine/export.h"

namespace pyl {

class PYL_API SpriteAnimate {
public:
};

}  // namespace pyl
