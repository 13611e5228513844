// GamePad: see pylengine/input/game_pad.h.
#include "pylengine/input/game_pad.h"
