// The title screen and sector play as the main loop calls them.
#pragma once

#include "shell/game_state.h"

namespace vostrel {

// Clears StartGame; sets it (with LevelType, PracticeMode and ContinueGame) when the player chose a game.
void RunTitleMenus(GameState& state);
// Plays one game; sets KeepRunning true when it ended in an orderly way, false when the display was lost.
void RunGame(GameState& state);

}  // namespace vostrel
