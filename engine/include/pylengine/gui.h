// The in-game GUI: widgets, events, rendering and interaction.
// Its members act on the engine context of the calling thread.
#pragma once

#include "pylengine/export.h"

namespace pyl {

class PYL_API Gui {
public:
};

}  // namespace pyl
