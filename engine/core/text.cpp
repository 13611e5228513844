// Text: see pylengine/core/text.h.
#include "pylengine/core/text.h"
