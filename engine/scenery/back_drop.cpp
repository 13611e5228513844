// BackDrop: see pylengine/back_drop.h.
#include "pylengine/back_drop.h"
