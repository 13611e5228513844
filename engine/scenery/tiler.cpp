// Tiler: see pylengine/tiler.h.
#include "pylengine/tiler.h"
