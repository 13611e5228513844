// Music: see pylengine/audio/music.h.
#include "pylengine/audio/music.h"
