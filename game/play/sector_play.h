// The steps of sector play that the game procedure runs each frame, by play state. Each takes the game's
// module state; all run between the frame's Scene::Begin and Scene::Render.
#pragma once

#include <cstdint>
#include <optional>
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
// The sprite for a new player shot: the first one that is off among the 39 after the cursor, searching
// upward and wrapping from 99 to 60 (the cursor's own sprite, the one taken last, is not tested); the
// cursor moves onto it. 0, the cursor unchanged, when none is off.
std::int32_t FindFreePlayerShot(GameState& state);
// New shield and missile pick-ups on the spawn timer.
void SpawnPickUps(GameState& state);

// A cell of the play field by column (0 to 24) and row (0 to 18).
struct FieldCell {
    std::int32_t Column = 0;
    std::int32_t Row = 0;
};
// A random floor cell (layer-1 tile 0) with no gem or diamond at its centre, drawn column then row until
// one fits; none, without a draw, when the map has no such cell.
std::optional<FieldCell> FindPickUpCell(GameState& state);

// --- player shots: pellets, missiles, grenades ---

// The pass over the player's shots, sprites 60 to 99: each shot that is on goes to the step of its kind.
void UpdatePlayerShots(GameState& state);
// A pellet's hit test for this frame: a wall, a gem or diamond, a pick-up, or an enemy shot.
void UpdatePellet(GameState& state, std::int32_t pellet);
// A missile's hit test for this frame, or, when it touches nothing, its random turn and its speed.
void UpdateMissile(GameState& state, std::int32_t missile);
// A grenade's 2-pixel step along its throw, and its burst on reaching the target cell.
void UpdateGrenade(GameState& state, std::int32_t grenade);

}  // namespace vostrel
