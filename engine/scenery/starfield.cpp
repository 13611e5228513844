// Starfield: see pylengine/scenery/starfield.h.
#include "pylengine/scenery/starfield.h"
