// Texture: see pylengine/core/texture.h.
#include "pylengine/core/texture.h"
