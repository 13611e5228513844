// Texts in a bitmap font that fade in, hold and fade out.
// Its members act on the engine context of the calling thread.
#pragma once

namespace pyl {

class FontFader {
public:
};

}  // namespace pyl
