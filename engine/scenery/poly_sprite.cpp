// PolySprite: see pylengine/scenery/poly_sprite.h.
#include "pylengine/scenery/poly_sprite.h"
