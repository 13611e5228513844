// The frame furniture the title screen and sector play share: the function keys F4, F6, F7 and F9, the
// cheat-code line, the key hint line, the song line and the F8 screenshot.
#pragma once

#include "shell/game_state.h"

namespace vostrel {

// Sets every game sound slot to the volume of the sound-effect level in force.
void ApplySoundEffectLevel(GameState& state);

// F4 frame information, F6 sound volume, F7 music volume, F9 frame-rate lock, in that order; each acts once
// per press.
void StepFunctionKeys(GameState& state);

// The active cheat codes at the top left, half transparent; nothing when no code is on.
void DrawCodesLine(GameState& state);
// The key hint line at the bottom left.
void DrawHintLine(GameState& state);
// "Current Song:" and the current track's title, ending at x 1000 on the bottom line; `dim` gives the
// colours of sector play after its first sector, otherwise the blue of the title screen.
void DrawSongLine(GameState& state, bool dim);

// F8: saves the frame drawn so far into the data folder under a name no earlier picture holds.
void StepScreenshotKey(GameState& state);

}  // namespace vostrel
