// Mouse: see pylengine/input/mouse.h.
#include "pylengine/input/mouse.h"
