// TextureFx: see pylengine/texture_fx.h.
#include "pylengine/texture_fx.h"
