// Tiler: see pylengine/scenery/tiler.h.
#include "pylengine/scenery/tiler.h"
