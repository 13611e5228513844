// The mouse: position, buttons, movement, bounds, hover tests and the drawn cursor.
// Its members act on the engine context of the calling thread.
#pragma once

namespace pyl {

class Mouse {
public:
};

}  // namespace pyl
