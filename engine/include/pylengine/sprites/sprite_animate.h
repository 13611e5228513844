// Sprite animation playback.
// Its members act on the engine context of the calling thread.
#pragma once

namespace pyl {

class SpriteAnimate {
public:
};

}  // namespace pyl
