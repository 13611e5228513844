// SpriteEngine: see pylengine/sprite_engine.h.
#include "pylengine/sprite_engine.h"
