// SpriteAnimate: see pylengine/sprite_animate.h.
#include "pylengine/sprite_animate.h"
