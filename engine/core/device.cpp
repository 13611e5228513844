// Device: see pylengine/core/device.h.
#include "pylengine/core/device.h"
