// Bitmap fonts: loading from description files, drawing and measuring text, copying into textures.
// Its members act on the engine context of the calling thread.
#pragma once

namespace pyl {

class Font {
public:
};

}  // namespace pyl
