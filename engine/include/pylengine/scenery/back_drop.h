// Backdrops: large backgrounds made of a grid of whole-texture tiles, each drawn with one transform and colour.
// Its members act on the engine context of the calling thread.
#pragma once

namespace pyl {

class BackDrop {
public:
};

}  // namespace pyl
