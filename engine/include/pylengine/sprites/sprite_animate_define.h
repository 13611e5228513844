// Animation definitions and animation files.
// Its members act on the engine context of the calling thread.
#pragma once

namespace pyl {

class SpriteAnimateDefine {
public:
};

}  // namespace pyl
