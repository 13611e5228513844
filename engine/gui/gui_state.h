// GUI state in the engine context.
#pragma once

namespace pyl {

struct GuiState {};

// The GUI part of the engine context.
struct GuiContext {
    // The calling thread's part.
    static GuiContext& Current();

    GuiState Gui;
};

}  // namespace pyl
