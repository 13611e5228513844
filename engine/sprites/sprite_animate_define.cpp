// SpriteAnimateDefine: see pylengine/sprite_animate_define.h.
#include "pylengine/sprite_animate_define.h"
