// The in-game GUI: widgets, events, rendering and interaction.
// Its members act on the engine context of the calling thread.
#pragma once

namespace pyl {

class Gui {
public:
};

}  // namespace pyl
