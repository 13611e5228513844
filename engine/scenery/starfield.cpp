// Starfield: see pylengine/starfield.h.
#include "pylengine/starfield.h"
