// HighScores: see pylengine/gui/high_scores.h.
#include "pylengine/gui/high_scores.h"
