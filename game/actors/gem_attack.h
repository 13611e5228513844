// The gems' attacks and the enemy shots: the pass that lets each gem fire, and the pass that moves every
// enemy shot and resolves its hits on the craft.
#pragma once

#include "shell/game_state.h"

namespace vostrel {

// The gems' turn: each gem colour launches its own kind of enemy shot.
void UpdateGemWeapons(GameState& state);
// Moves every enemy shot (sprites 100 to 194) and resolves its hits.
void UpdateEnemyShots(GameState& state);

}  // namespace vostrel
