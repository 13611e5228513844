// Lines, rectangles and circles, plain or textured.
// Its members act on the engine context of the calling thread.
#pragma once

namespace pyl {

class Shape {
public:
};

}  // namespace pyl
