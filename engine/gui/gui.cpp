// Gui: see pylengine/gui/gui.h.
#include "pylengine/gui/gui.h"
