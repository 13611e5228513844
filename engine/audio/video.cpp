// Video: see pylengine/audio/video.h.
#include "pylengine/audio/video.h"
