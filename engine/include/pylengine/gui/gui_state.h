// GUI state in the engine context.
#pragma once

namespace pyl {

struct GuiState {};

}  // namespace pyl
