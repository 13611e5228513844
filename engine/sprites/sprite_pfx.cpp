// SpritePFX: see pylengine/sprite_pfx.h.
#include "pylengine/sprite_pfx.h"
