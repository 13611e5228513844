// Shape: see pylengine/core/shape.h.
#include "pylengine/core/shape.h"
