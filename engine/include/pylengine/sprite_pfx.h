// Per-sprite particle emitters and the explosion pool.
// Its members act on the engine context of the calling thread.
#pragma once

#include "pylengine/export.h"

namespace pyl {

class PYL_API SpritePFX {
public:
};

}  // namespace pyl
