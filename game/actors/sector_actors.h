// The sector actors' rules that sector play calls: building a sector from its map and recipe, damage to
// gems and walls, collecting pick-ups, and the cell tests.
#pragma once

#include <cstdint>
#include <string>

#include "shell/game_state.h"

namespace vostrel {

// True when cheat code `code` is on.
bool CheatOn(const GameState& state, CheatCode code);
// The game's clock: the injected one, or the engine's tick.
std::int32_t GameTick(const GameState& state);
// Seeds the game's own random numbers and the engine's with one value (not 0), so a game replays.
void SeedGame(GameState& state, std::uint32_t seed);

// The map file of map number `mapNumber` in the media work folder, where the level pack put it:
// "map<n>.map", and "mapx.map" for map 10.
std::string SectorMapPath(const std::string& mediaFolder, std::int32_t mapNumber);

// Sets up the next sector: craft values, counters, the next map of the map order, the gems and diamonds
// (placed switched off). False, after a log line, when the map cannot be loaded or breaks the sector map
// rules: the caller ends the game instead of playing it.
[[nodiscard]] bool BuildSector(GameState& state);

// Adds `damage` to a gem or diamond sprite (15 to 59); above 4 hits it bursts into its bonus text.
void DamageGem(GameState& state, std::int32_t sprite, std::int32_t damage);
// Applies a pick-up sprite (4 to 9) to the craft's supplies and removes it.
void CollectPickUp(GameState& state, std::int32_t sprite);
// Adds `damage` to an inner wall cell: cracks it above 4, destroys it above 9.
void DamageWall(GameState& state, std::int32_t cellX, std::int32_t cellY, std::int32_t damage, bool byPlayer);

// Cell tests by the pixel centre of a cell: true when no enabled gem or diamond stands exactly there, no
// slider mine rests there, no stalker has it as its step target.
bool IsCellClearOfGems(const GameState& state, std::int32_t x, std::int32_t y);
bool IsCellClearOfMines(const GameState& state, std::int32_t x, std::int32_t y);
bool IsCellClearOfStalkers(const GameState& state, std::int32_t x, std::int32_t y);

}  // namespace vostrel
