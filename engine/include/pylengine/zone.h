// Collision zones: areas that sprites are tested against.
// Its members act on the engine context of the calling thread.
#pragma once

#include "pylengine/export.h"

namespace pyl {

class PYL_API Zone {
public:
};

}  // namespace pyl
