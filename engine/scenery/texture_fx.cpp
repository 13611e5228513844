// TextureFx: see pylengine/scenery/texture_fx.h.
#include "pylengine/scenery/texture_fx.h"
