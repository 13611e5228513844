// The options window as the program's start-up runs it, between the window's outcome and the game's state.
#pragma once

#include "shell/game_state.h"

namespace vostrel {

// Shows the start-up options window for the stored settings and takes its outcome into `state`: true for
// Play (player name, volume levels and start-up codes set), false for Exit. A score file that could not be
// cleared is reported in a message box and counts as Exit.
bool RunOptionsWindowStep(GameState& state);

}  // namespace vostrel
