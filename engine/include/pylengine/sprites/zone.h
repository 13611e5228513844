// Collision zones: areas that sprites are tested against.
// Its members act on the engine context of the calling thread.
#pragma once

namespace pyl {

class Zone {
public:
};

}  // namespace pyl
