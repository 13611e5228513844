// Sound effects: 64 slots and a pool of duplicate buffers for overlapping plays.
// Its members act on the engine context of the calling thread.
#pragma once

namespace pyl {

class Sound {
public:
};

}  // namespace pyl
