// Polygon sprites: a rectangle of a texture stretched onto any four-cornered shape.
// Its members act on the engine context of the calling thread.
#pragma once

#include "pylengine/export.h"

namespace pyl {

class PYL_API PolySprite {
public:
};

}  // namespace pyl
