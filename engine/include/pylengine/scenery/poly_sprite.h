// Polygon sprites: a rectangle of a texture stretched onto any four-cornered shape.
// Its members act on the engine context of the calling thread.
#pragma once

namespace pyl {

class PolySprite {
public:
};

}  // namespace pyl
