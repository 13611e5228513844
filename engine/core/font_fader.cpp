// FontFader: see pylengine/core/font_fader.h.
#include "pylengine/core/font_fader.h"
