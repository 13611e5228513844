// Sector play as steps a caller drives: the set-up of a game's sector play, the bring-in of each built
// sector as the introduction does it, and one frame of play at a time, so that a test runs sectors
// headless on its own clock and seed.
#pragma once

#include <cstdint>

#include "shell/game_state.h"

namespace vostrel {

// The start of a game's sector play: the game's random numbers seeded with `seed` (not 0), the enemy
// shot cursor at its first slot, the first-sector flag, engine timers 1 to 5, and the game's two strobes
// (the ring strobe running). The recipes must be in place and the engine's sprite store, definitions,
// timers and map files ready.
void StartSectorPlay(GameState& state, std::uint32_t seed);

// Builds the next sector and brings it in: gems and diamonds on, the new map restored at full alpha,
// the switch cells bound to their sprites, the timers restarted. False when the sector could not be
// built (the game ends).
[[nodiscard]] bool EnterNextSector(GameState& state);

// One frame of play on an open display: the strobes advance, then the frame is drawn (explosions
// beneath, the map, the sprites with their behaviours, explosions above).
void StepSectorFrame(GameState& state);

}  // namespace vostrel
