// SpriteEngine: see pylengine/sprites/sprite_engine.h.
#include "pylengine/sprites/sprite_engine.h"
