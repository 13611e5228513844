// SpritePFX: see pylengine/sprites/sprite_pfx.h.
#include "pylengine/sprites/sprite_pfx.h"
