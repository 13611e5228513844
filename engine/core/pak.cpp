// Pak: see pylengine/core/pak.h.
#include "pylengine/core/pak.h"
