// PolySprite: see pylengine/poly_sprite.h.
#include "pylengine/poly_sprite.h"
