// SpriteCollide: see pylengine/sprites/sprite_collide.h.
#include "pylengine/sprites/sprite_collide.h"
