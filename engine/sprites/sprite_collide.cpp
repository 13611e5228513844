// SpriteCollide: see pylengine/sprite_collide.h.
#include "pylengine/sprite_collide.h"
