// Full-screen video playback.
// Its members act on the engine context of the calling thread.
#pragma once

namespace pyl {

class Video {
public:
};

}  // namespace pyl
