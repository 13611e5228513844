// The sprite store: sprite records, their properties, draw order and the render pass.
// Its members act on the engine context of the calling thread.
#pragma once

namespace pyl {

class Sprite {
public:
};

}  // namespace pyl
