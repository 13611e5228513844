// Pak archives: packing files into one archive, unpacking entries into the media folder, clean-up.
// Its members act on the engine context of the calling thread.
#pragma once

namespace pyl {

class Pak {
public:
};

}  // namespace pyl
