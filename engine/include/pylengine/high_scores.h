// The engine's ready-made high-score table, kept in a plain text file in the engine's folder.
// Its members act on the engine context of the calling thread.
#pragma once

#include "pylengine/export.h"

namespace pyl {

class PYL_API HighScores {
public:
};

}  // namespace pyl
