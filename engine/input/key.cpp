// Key: see pylengine/input/key.h.
#include "pylengine/input/key.h"
