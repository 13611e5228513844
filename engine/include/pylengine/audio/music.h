// Music: one music file at a time, with auto-play of numbered tracks.
// Its members act on the engine context of the calling thread.
#pragma once

namespace pyl {

class Music {
public:
};

}  // namespace pyl
