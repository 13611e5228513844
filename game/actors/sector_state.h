// What sector play keeps for one sector: the recipe records, the EMP grid, the colour strobes, and the
// game's own clock and random source that make a game replayable from one seed. The slots and codes of the
// actors are named in game_names.h.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "actors/game_names.h"
#include "maps/map_validator.h"

namespace vostrel {

// Cracked walls show the intact code plus this.
inline constexpr std::int32_t kCrackOffset = 19;
inline constexpr std::int32_t kTileFirstCracked = kTileFirstWall + kCrackOffset;
inline constexpr std::int32_t kTileLastCracked = kTileLastWall + kCrackOffset;

// The centre pixel of a cell column or row.
constexpr std::int32_t CellCentre(std::int32_t cell) {
    return cell * 40 + 20;
}

// Gem counts of one sector of one level type; colours are indexed 1 to 6 (entry 0 unused).
struct SectorRecipe {
    std::int32_t MinGems = 0;
    std::int32_t MaxGems = 0;
    std::array<std::int32_t, kGemColours + 1> GemMin{};
    std::array<std::int32_t, kGemColours + 1> GemMax{};
    std::array<bool, kGemColours + 1> GemIsNew{};
};
inline constexpr std::int32_t kRecipeSectors = 20;

struct EmpCell {
    bool Active = false;
    std::int32_t FireTick = 0;
};

// One colour strobe: a colour moved between two RGB values over a period of engine ticks.
struct ColorStrobe {
    bool Active = false;
    std::uint8_t FromRed = 0, FromGreen = 0, FromBlue = 0;
    std::uint8_t ToRed = 0, ToGreen = 0, ToBlue = 0;
    std::uint8_t Red = 0, Green = 0, Blue = 0;
    std::int32_t Mode = 0;
    std::int32_t Period = 0;
    std::int32_t StartTick = 0;
    bool Phase = false;
    std::int32_t JitterRange = 0;
    std::uint8_t FlickerPercent = 0;
    std::int32_t Jitter = 0;
};

// The program's own random numbers, uniform in [0, 1), from one seed (the engine's Lib draws its own).
class GameRandom {
public:
    explicit GameRandom(std::uint32_t seed = 1) : engine_(seed) {}
    void Seed(std::uint32_t seed) { engine_.seed(seed); }
    double Next() { return static_cast<double>(engine_() >> 5U) / static_cast<double>(1U << 27U); }

private:
    std::mt19937 engine_;
};

// The module values sector play owns, in one block of the game's module state.
struct SectorState {
    std::array<std::array<SectorRecipe, kRecipeSectors + 1>, kLevelTypes + 1> Recipes{};  // [type][sector]

    std::int32_t Shield = 0;
    std::int32_t StalkerCount = 0;
    std::int32_t SeekerCount = 0;
    std::int32_t SwitchesOn = 0;
    std::int32_t PelletLevel = 0;
    std::int32_t MissileLevel = 0;
    std::int32_t MaxWeaponLevel = 0;
    std::int32_t MissileStock = 0;
    std::int32_t ShieldPickUpsOut = 0;
    std::int32_t MissilePickUpsOut = 0;
    std::int32_t SectorBonus = 0;
    std::int32_t SectorGemCount = 0;
    std::int32_t SectorGemValue = 0;
    std::int32_t LastSectorBonus = 0;
    std::int32_t LastSectorGemValue = 0;
    std::int32_t LastSectorGemCount = 0;
    std::int32_t StartX = 0;
    std::int32_t StartY = 0;
    bool FirstSector = false;
    std::int32_t NextEnemyShot = kEnemyShotFirst;
    std::array<std::array<float, kSectorRows>, kSectorColumns> PrevMapTiles{};  // [column][row]
    std::array<std::array<EmpCell, kSectorRows>, kSectorColumns> EmpGrid{};     // [column][row]

    std::vector<ColorStrobe> Strobes;
    std::int32_t FadeStrobe = 0;
    std::int32_t RingStrobe = 0;

    // The game's clock and random source; tests replace the clock and seed the source to replay a game.
    std::function<std::int32_t()> Clock;  // empty: the engine's Tick
    GameRandom Random;
};

// Milliseconds from `then` to `now`, correct across a wrap of the 32-bit tick.
constexpr std::int32_t TickDiff(std::int32_t now, std::int32_t then) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(then));
}

}  // namespace vostrel
