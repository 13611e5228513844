// Tilers: one piece of a texture repeated to fill a screen rectangle, scrolled, tinted and faded.
// Its members act on the engine context of the calling thread.
#pragma once

#include "pylengine/export.h"

namespace pyl {

class PYL_API Tiler {
public:
};

}  // namespace pyl
