// What sector play keeps for one sector: the sprite slots and kind codes of the actors, the recipe
// records, the EMP grid, the colour strobes, and the game's own clock and random source that make a
// game replayable from one seed.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "maps/map_validator.h"

namespace vostrel {

// Sprite slots of the sector.
inline constexpr std::int32_t kShieldPickUpFirst = 4;
inline constexpr std::int32_t kMissilePickUpLast = 9;
inline constexpr std::int32_t kCraftBaseSprite = 11;
inline constexpr std::int32_t kGemFirst = 15;
inline constexpr std::int32_t kGemLast = 39;
inline constexpr std::int32_t kDiamondFirst = 40;
inline constexpr std::int32_t kDiamondLast = 59;
inline constexpr std::int32_t kPlayerShotFirst = 60;
inline constexpr std::int32_t kEnemyShotFirst = 100;
inline constexpr std::int32_t kEnemyShotLast = 194;
inline constexpr std::int32_t kSwitchSpriteFirst = 195;
inline constexpr std::int32_t kSpriteTotal = 200;

// The game's sound-effect slots, loaded at start-up from the sound pack by their reference names.
enum GameSound : std::int32_t {
    kSoundPelletAway = 1,
    kSoundPelletExplode = 2,
    kSoundFlatLinerAway = 3,
    kSoundFlatLinerExplode = 4,
    kSoundSliderAway = 5,
    kSoundSliderExplode = 6,
    kSoundStalkerAway = 7,
    kSoundStalkerExplode = 8,
    kSoundGrenadeAway = 9,
    kSoundGrenadeExplode = 10,
    kSoundSeekerAway = 11,
    kSoundSeekerExplode = 12,
    kSoundSeekerFlying = 13,
    kSoundGemExplode = 14,
    kSoundLevelComplete = 15,
    kSoundPickUpShow = 16,
    kSoundPickUpTaken = 17,
    kSoundPort = 18,
    kSoundSwitch = 19,
    kSoundWallCrack = 20,
    kSoundWallExplode = 21,
    kSoundEmpAway = 22,
    kSoundEmpChain = 23,
};

// Sprite ID1 of gems and diamonds; kinds 1 to 6 are also the colour index of a recipe.
enum GemKind : std::int32_t {
    kGemDestroyed = -1,
    kGemNone = 0,
    kGemYellow = 1,
    kGemGreen = 2,
    kGemRed = 3,
    kGemPurple = 4,
    kGemOrange = 5,
    kGemBlack = 6,
    kGemWhiteDiamond = 9,
};
inline constexpr std::int32_t kGemColours = 6;

// Sprite ID1 of the enemy shots.
enum EnemyShotKind : std::int32_t {
    kShotFree = 0,
    kShotGemPellet = 1,
    kShotSliderMine = 2,
    kShotFlatLiner = 3,
    kShotStalker = 4,
    kShotSeeker = 6,
};

// Sprite ID1 of the pick-ups.
enum PickUpKind : std::int32_t { kPickUpShield = 1, kPickUpMissile = 2 };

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
inline constexpr std::int32_t kLevelTypes = 3;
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
