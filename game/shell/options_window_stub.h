// The options window as the start-up calls it: true for Play (settings stored, player name set), false
// for Exit.
#pragma once

#include "shell/game_state.h"

namespace vostrel {

bool RunOptionsWindowStep(GameState& state);

}  // namespace vostrel
