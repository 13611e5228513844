// Animation definitions and animation files.
// Its members act on the engine context of the calling thread.
#pragma once

#include "pylengine/export.h"

namespace pyl {

class PYL_API SpriteAnimateDefine {
public:
};

}  // namespace pyl
