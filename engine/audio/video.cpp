// Video: see pylengine/video.h.
#include "pylengine/video.h"
