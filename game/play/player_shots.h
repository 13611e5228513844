// What the player's shots do to what they hit: the destruction of each kind of enemy shot, with its
// explosions and sound, and the blast that a destroyed stalker sets off around the shot that hit it.
#pragma once

#include <cstdint>

#include "shell/game_state.h"

namespace vostrel {

// True for a layer-1 tile code that stops a shot: a wall or a cracked wall.
bool IsWallTile(std::int32_t code);

// Each destroys one enemy shot: explosions at the shot, the shot off with its kind cleared, its sound; a
// stalker also lowers the stalker count, a seeker frees its gem and lowers the seeker count.
void DestroySliderMine(GameState& state, std::int32_t shot);
void DestroyFlatLiner(GameState& state, std::int32_t shot);
void DestroyStalker(GameState& state, std::int32_t shot);
void DestroySeeker(GameState& state, std::int32_t shot);

// The blast of a stalker destroyed by a pellet or missile at (x, y): every slider mine, FlatLiner and
// stalker whose centre lies less than 40 pixels from that point is destroyed too. Gem pellets and seekers
// stay, and stalkers destroyed here set off no blast of their own.
void BlastAroundStalkerHit(GameState& state, float x, float y);

}  // namespace vostrel
