// HighScores: see pylengine/high_scores.h.
#include "pylengine/high_scores.h"
