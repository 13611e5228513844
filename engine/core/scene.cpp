// Scene: see pylengine/core/scene.h.
#include "pylengine/core/scene.h"
