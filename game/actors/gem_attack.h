// The gems' attacks and the enemy shots: the pass that gives each gem its turn to fire, the pass that
// moves every enemy shot and resolves its hits, and the attack and flight step of each shot kind.
#pragma once

#include <cstdint>

#include "shell/game_state.h"

namespace vostrel {

// The values of one gem's turn, measured before its colour is looked at.
struct GemTurn {
    std::int32_t Gem = 0;
    float CraftDistance = 0.0F;  // pixels from the gem to the craft base
    float CraftBearing = 0.0F;   // compass bearing to the craft base, 1 to 360
    float CellBearing = 0.0F;    // compass bearing to the craft's target cell centre
};

// The gems' turn: each gem colour launches its own kind of enemy shot.
void UpdateGemWeapons(GameState& state);
// Moves every enemy shot (sprites 100 to 194) and resolves its hits; EMP cells pop first.
void UpdateEnemyShots(GameState& state);

// A free enemy-shot sprite (100 to 194), advancing the cursor; 0 when none is free.
std::int32_t TakeEnemyShotSlot(GameState& state);
// True when a shot from the gem along `aimBearing` would meet no gem or diamond before the craft.
bool IsFireLaneClear(const GameState& state, const GemTurn& turn, float aimBearing);
// The centre of the cell holding pixel (x, y), limited to the field.
std::int32_t CellCentreX(float x);
std::int32_t CellCentreY(float y);

// Removes an enemy shot from the field: sprite off, kind cleared.
void RemoveEnemyShot(GameState& state, std::int32_t shot);
// True when the shot's collision shape overlaps the craft base's.
bool ShotHitsCraft(GameState& state, std::int32_t shot);
// What a hit on the craft does for the shot's kind: explosions, removal, sound, shake, shield loss.
void HitCraft(GameState& state, std::int32_t shot);

// Each colour's attack (entered from the gem pass) and its shot's step (entered from the shot pass).
void PelletAttack(GameState& state, const GemTurn& turn);
void PelletStep(GameState& state, std::int32_t shot);
void MineAttack(GameState& state, const GemTurn& turn, bool mineTimerFired);
void MineStep(GameState& state, std::int32_t shot);
void FlatLinerAttack(GameState& state, const GemTurn& turn);
void FlatLinerStep(GameState& state, std::int32_t shot);
void StalkerAttack(GameState& state, const GemTurn& turn);
void StalkerStep(GameState& state, std::int32_t shot);
void SeekerAttack(GameState& state, const GemTurn& turn, bool seekerTimerFired);
void SeekerStep(GameState& state, std::int32_t shot, bool steerTimerFired);
void EmpChainAttack(GameState& state, const GemTurn& turn);
// Pops the EMP cells that are due, rows top to bottom, columns left to right.
void PopEmpCells(GameState& state);

// A stalker that hit the craft bursts the shots around it.
void BurstShotsNearStalker(GameState& state, std::int32_t stalker);
// A seeker leaving the field: its gem's link is cleared.
void ReleaseSeeker(GameState& state, std::int32_t seeker);
// One seeker fewer in flight (never below 0); the hum stops at 0.
void LowerSeekerCount(GameState& state);

}  // namespace vostrel
