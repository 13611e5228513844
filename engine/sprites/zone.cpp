// Zone: see pylengine/sprites/zone.h.
#include "pylengine/sprites/zone.h"
