// Map: see pylengine/maps/map.h.
#include "pylengine/maps/map.h"
