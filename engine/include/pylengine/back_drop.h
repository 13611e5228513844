// Backdrops: large backgrounds made of a grid of whole-texture tiles, each drawn with one transform and colour.
// Its members act on the engine context of the calling thread.
#pragma once

#include "pylengine/export.h"

namespace pyl {

class PYL_API BackDrop {
public:
};

}  // namespace pyl
