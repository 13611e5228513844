// BackDrop: see pylengine/scenery/back_drop.h.
#include "pylengine/scenery/back_drop.h"
