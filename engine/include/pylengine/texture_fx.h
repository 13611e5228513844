// Texture effects: free-standing images whose scale, rotation and alpha run effects each time they are drawn.
// Its members act on the engine context of the calling thread.
#pragma once

#include "pylengine/export.h"

namespace pyl {

class PYL_API TextureFx {
public:
};

}  // namespace pyl
