// The bitmap-font table of the engine context: fonts 1 to 16 and their glyphs.
#pragma once

namespace pyl {

struct FontTable {};

}  // namespace pyl
