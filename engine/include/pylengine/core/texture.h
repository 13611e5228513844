// The texture table: loading, creating, saving and drawing textures by slot.
// Its members act on the engine context of the calling thread.
#pragma once

namespace pyl {

class Texture {
public:
};

}  // namespace pyl
