// Sprite: see pylengine/sprites/sprite.h.
#include "pylengine/sprites/sprite.h"
