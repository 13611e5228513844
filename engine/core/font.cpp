// Font: see pylengine/core/font.h.
#include "pylengine/core/font.h"
