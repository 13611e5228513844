// Up to two game pads: digital directions, axes and buttons.
// Its members act on the engine context of the calling thread.
#pragma once

namespace pyl {

class GamePad {
public:
};

}  // namespace pyl
