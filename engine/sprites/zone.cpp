// Zone: see pylengine/zone.h.
#include "pylengine/zone.h"
