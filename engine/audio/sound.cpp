// Sound: see pylengine/audio/sound.h.
#include "pylengine/audio/sound.h"
