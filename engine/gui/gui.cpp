// Gui: see pylengine/gui.h.
#include "pylengine/gui.h"
