// Starfields: fields of small moving images (stars, snow, drifting particles, streaks) from one texture.
// Its members act on the engine context of the calling thread.
#pragma once

#include "pylengine/export.h"

namespace pyl {

class PYL_API Starfield {
public:
};

}  // namespace pyl
