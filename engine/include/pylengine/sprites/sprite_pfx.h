// Per-sprite particle emitters and the explosion pool.
// Its members act on the engine context of the calling thread.
#pragma once

namespace pyl {

class SpritePFX {
public:
};

}  // namespace pyl
