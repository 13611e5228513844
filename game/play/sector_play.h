// The steps of sector play that the game procedure runs each frame, by play state. Each takes the game's
// module state; all run between the frame's Scene::Begin and Scene::Render.
#pragma once

#include <cstdint>
#include <string_view>

#include "shell/game_state.h"

namespace vostrel {

// --- game procedure, function keys, quit box, introduction, sector end, game over ---

// One frame of the state "InPlay": every play step in its fixed order.
void RunPlayFrame(GameState& state);

// --- craft, switches, shield and loss pause, heads-up display ---

// The first stage of a play frame: the shield note, the panel side, the turret aim, and on arrival at a
// cell the switch step and the move by the keys; then pick-up collection and the crosshair.
void RunCraftStage(GameState& state);
// Shield, damage flash, craft loss and the sector bonus countdown; runs after the sprites are drawn.
void RunShieldStep(GameState& state);
// The frame of the state "LossPause".
void RunLossPause(GameState& state);
// The heads-up display.
void DrawHud(GameState& state);
// On the craft's arrival at its cell: turns on the switch there, and the fourth one wins the sector.
void RunSwitchStep(GameState& state);
// Hands the first pick-up the craft's base touches to the pick-up rules.
void RunPickUpStep(GameState& state);

// --- player weapons and pick-up spawns ---

// The player's pellets, missiles and grenades, fired by the mouse buttons.
void FirePlayerWeapons(GameState& state);
// New shield and missile pick-ups on the spawn timer.
void SpawnPickUps(GameState& state);

// --- player shots: pellets, missiles, grenades ---

// The pass over the player's shots, sprites 60 to 99.
void UpdatePlayerShots(GameState& state);

}  // namespace vostrel
