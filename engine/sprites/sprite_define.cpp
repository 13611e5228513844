// SpriteDefine: see pylengine/sprites/sprite_define.h.
#include "pylengine/sprites/sprite_define.h"
