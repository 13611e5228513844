// Texture effects: free-standing images whose scale, rotation and alpha run effects each time they are drawn.
// Its members act on the engine context of the calling thread.
#pragma once

namespace pyl {

class TextureFx {
public:
};

}  // namespace pyl
