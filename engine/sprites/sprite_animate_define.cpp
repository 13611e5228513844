// SpriteAnimateDefine: see pylengine/sprites/sprite_animate_define.h.
#include "pylengine/sprites/sprite_animate_define.h"
