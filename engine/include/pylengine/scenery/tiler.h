// Tilers: one piece of a texture repeated to fill a screen rectangle, scrolled, tinted and faded.
// Its members act on the engine context of the calling thread.
#pragma once

namespace pyl {

class Tiler {
public:
};

}  // namespace pyl
