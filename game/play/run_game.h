// The game procedure in steps a caller drives: the set-up of one game, one frame of it, and the leaving;
// RunGame (front_end.h) loops them. Also the frame's chrome around the play states (function keys, edge
// texts, music rotation, screenshot), the quit box, and the rules of the sector end that tests pin.
#pragma once

#include <cstdint>
#include <string_view>

#include "shell/game_state.h"

namespace vostrel {

// Sets up one game: strobes, map order, the quit box pointer, the first state, the counters of a new,
// continued or practice game, the shot cursors and the play timers.
void SetUpGame(GameState& state);
// One frame: device check, input, Esc, function keys, backdrop, explosions, the map, the state's work,
// the edge texts and music, the screenshot key and the present. Does nothing once the game is left.
void RunGameFrame(GameState& state);
// The end of a game: the quit box pointer released and sprites 1 to 199 switched off.
void CloseGame(GameState& state);

// The head of the frame after the input poll: Esc opens the quit box (not on the game-over screen, not in
// the box itself), then F4, F6, F7 and F9.
void StepGameKeys(GameState& state);
// The end of the frame before the present: the edge texts and music rotation (not while the quit box is
// open), the stop of the seekers' flight sound when none flies, and F8.
void DrawGameFrameEnd(GameState& state);
// A play track 2 to 5 that is neither the current nor the previous track.
std::int32_t DrawPlayTrack(GameState& state);

// The quit box: draws it with its question at (x, y) for this frame; 1 when Yes is clicked, 2 for No,
// 0 otherwise.
std::int32_t ShowConfirmBox(GameState& state, float x, float y, std::string_view text);
// The state "ESCAPE": the box, the pointer over it, and the answer by key or click (N before Y).
void RunQuitBox(GameState& state);

// The states' own work: "PreLevel", "PostLevel" and "GameOver".
void RunSectorIntro(GameState& state);
void RunSectorOutro(GameState& state);
void RunGameOver(GameState& state);

// True when a game of `levelType` has played its last sector after `sectorsPlayed` sectors; a practice game
// never ends by count.
bool GameFinished(std::int32_t levelType, bool practice, std::int32_t sectorsPlayed);
// The streak bonus paid at the end of a game: 1,000 per sector of the best streak, 2,000 in a heavy game.
std::int32_t StreakBonus(std::int32_t levelType, std::int32_t bestStreak);

}  // namespace vostrel
