// SpriteAnimate: see pylengine/sprites/sprite_animate.h.
#include "pylengine/sprites/sprite_animate.h"
