// Runs the options window and copies what the player chose into the game's state.
#include "shell/options_step.h"

#include <algorithm>
#include <cstddef>

#include "shell/engine_startup.h"
#include "shell/options_window.h"

namespace vostrel {

// Runs the window and fills `state` only when the start-up goes on; missing settings, an error or
// Exit return false and leave the name, volumes and codes as they were.
bool RunOptionsWindowStep(GameState& state) {
    if (!state.Settings) return false;
    const OptionsOutcome outcome = RunOptionsWindow(OptionsInput{*state.Settings, state.Paths.HighScoreFile()});
    if (!outcome.Error.empty()) {
        if (state.ShowBox) state.ShowBox(kGameTitle, outcome.Error);
        return false;
    }
    if (outcome.Choice == OptionsChoice::Exit) return false;
    state.PlayerName = outcome.PlayerName;
    state.Volumes.Music = outcome.MusicLevel;
    state.Volumes.Sfx = outcome.SfxLevel;
    state.CodesMessage = outcome.CodesMessage;
    // Copies no more flags than the shorter array holds, so neither is overrun if their sizes
    // differ.
    const std::size_t codes = std::min(state.CheatCodes.size(), outcome.CheatCodes.size());
    std::copy_n(outcome.CheatCodes.begin(), codes, state.CheatCodes.begin());
    return true;
}

}  // namespace vostrel
