// The game's vocabulary: every engine slot it uses (sprites, textures, fonts, explosion and map layers,
// timers, sounds), the level types, the codes it stores in sprites (kinds and data slots), the cheat codes,
// and the play states with their log names. A number that means one of these is written here and nowhere
// else.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vostrel {

// ---- Sprite slots ---------------------------------------------------------------------------------------
inline constexpr std::int32_t kHudSprite = 1;
inline constexpr std::int32_t kCrossHairSprite = 2;
inline constexpr std::int32_t kCraftShieldSprite = 3;
inline constexpr std::int32_t kShieldPickUpFirst = 4;
inline constexpr std::int32_t kShieldPickUpLast = 6;
inline constexpr std::int32_t kMissilePickUpFirst = 7;
inline constexpr std::int32_t kMissilePickUpLast = 9;
inline constexpr std::int32_t kCraftTurretSprite = 10;
inline constexpr std::int32_t kCraftBaseSprite = 11;
inline constexpr std::int32_t kGemFirst = 15;
inline constexpr std::int32_t kGemLast = 39;
inline constexpr std::int32_t kDiamondFirst = 40;
inline constexpr std::int32_t kDiamondLast = 59;
inline constexpr std::int32_t kPlayerShotFirst = 60;
inline constexpr std::int32_t kPlayerShotLast = 99;
inline constexpr std::int32_t kEnemyShotFirst = 100;
inline constexpr std::int32_t kEnemyShotLast = 194;
inline constexpr std::int32_t kSwitchSpriteFirst = 195;
inline constexpr std::int32_t kSpriteTotal = 200;  // the sprite store holds sprites 1 to 200
inline constexpr std::int32_t kLastPlaySprite = kSpriteTotal - 1;

// ---- Texture slots, in the order of their use ------------------------------------------------------------
enum GameTexture : std::int32_t {
    kTextureSplash = 1,  // the start-up splash, loaded before the resource stages replace it with the tiles
    kTextureTiles = 1,
    kTextureBackground = 2,
    kTextureSheet = 3,  // the sprite sheet
    kTextureEffects = 4,
    kTextureFontSmall = 5,
    kTextureFontMedium = 6,
    kTextureFontLarge = 7,
    kTexturePanel = 8,
    kTextureTitle = 9,
};

// ---- Bitmap fonts ---------------------------------------------------------------------------------------
enum GameFont : std::int32_t {
    kFontSmall = 1,
    kFontMedium = 2,
    kFontLarge = 3,
};

// ---- Explosion layers: the lower one is drawn under the map and sprites, the upper one over them -----------
enum ExplosionLayer : std::int32_t { kExplosionsBelow = 1, kExplosionsAbove = 2 };
inline constexpr std::int32_t kExplosionLayers = 2;
inline constexpr std::int32_t kExplosionsPerLayer = 100;

// ---- The sector map: one layer of tiles, and one buffer that keeps the tiles of the sector as loaded while
// the layer still shows the previous sector's, until the sector intro puts them back -------------------------
inline constexpr std::int32_t kSectorLayer = 1;
inline constexpr std::int32_t kSectorBuffer = 1;

// ---- Level types: how many sectors a game has and how hard they are; a saved game stores the number ---------
enum GameLevelType : std::int32_t { kLevelLight = 1, kLevelNormal = 2, kLevelHeavy = 3 };
inline constexpr std::int32_t kLevelTypes = 3;

// ---- Engine timers --------------------------------------------------------------------------------------
inline constexpr std::int32_t kTimerCount = 10;
// Sector play: the bonus countdown, the pick-up spawns, the mine layings, the seeker launches and steering.
enum PlayTimer : std::int32_t {
    kTimerBonus = 1,
    kTimerPickUpSpawn = 2,
    kTimerMineLaying = 3,
    kTimerSeekerLaunch = 4,
    kTimerSeekerSteer = 5,
};
inline constexpr std::int32_t kPlayTimerCount = 5;
// The title screen: the hover sparkles, the wait before Exit ends it, the gems' entries.
enum TitleTimer : std::int32_t {
    kTimerTitleSparkle = 1,
    kTimerTitleExit = 2,
    kTimerTitleGem = 3,
};

// ---- Sound slots, loaded at start-up from the sound pack by their reference names --------------------------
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
inline constexpr std::size_t kSoundCount = 23;

// ---- Sprite kinds (ID1) ---------------------------------------------------------------------------------
// Gems and diamonds; kinds 1 to 6 are also the colour index of a recipe.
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

// The player's shots.
enum PlayerShotKind : std::int32_t {
    kPlayerShotFree = 0,
    kPlayerShotPellet = 1,
    kPlayerShotMissile = 2,
    kPlayerShotGrenade = 3,
};

// The enemy shots.
enum EnemyShotKind : std::int32_t {
    kShotFree = 0,
    kShotGemPellet = 1,
    kShotSliderMine = 2,
    kShotFlatLiner = 3,
    kShotStalker = 4,
    kShotSeeker = 6,
};

// The pick-ups.
enum PickUpKind : std::int32_t { kPickUpShield = 1, kPickUpMissile = 2 };

// ---- Sprite data slots, by actor ------------------------------------------------------------------------
// The craft base while it is being destroyed: the moment of the loss and the warnings sounded (0 to 2).
enum CraftBaseData : std::int32_t { kCraftLossTick = 1, kCraftWarningStage = 2 };
// A switch sprite: the cell it is bound to.
enum SwitchData : std::int32_t { kSwitchColumn = 1, kSwitchRow = 2 };
// Green, red and yellow gems: the moment of the last pellet, FlatLiner or mine laying (or puff). A white
// diamond keeps the slot clear.
enum GemData : std::int32_t { kGemLastAttackTick = 1 };
// Purple gems: the moment the hatch cycle counts from, whether a hatch is announced, when, and where.
enum PurpleGemData : std::int32_t {
    kPurpleGemCycleTick = 1,
    kPurpleGemHatching = 2,
    kPurpleGemHatchTick = 3,
    kPurpleGemHatchX = 4,
    kPurpleGemHatchY = 5,
};
// Orange gems: charging (1) or resting (0), and the start of the charge or of the next one.
enum OrangeGemData : std::int32_t { kOrangeGemCharging = 1, kOrangeGemChargeTick = 2 };
// The gem slots a new sector clears (a purple gem's hatch cell is always written before it is read).
inline constexpr std::int32_t kGemDataCleared = 3;
// A player missile and a FlatLiner: the moment of the last turn of the heading.
enum MissileData : std::int32_t { kMissileTurnTick = 1 };
enum FlatLinerData : std::int32_t { kFlatLinerTurnTick = 1 };
// A grenade: launch point, target point, ground point (the shadow's place) and heading.
enum GrenadeData : std::int32_t {
    kGrenadeLaunchX = 1,
    kGrenadeLaunchY = 2,
    kGrenadeTargetX = 3,
    kGrenadeTargetY = 4,
    kGrenadeGroundX = 5,
    kGrenadeGroundY = 6,
    kGrenadeHeading = 7,
};
// A stalker: the centre of the cell it steps to, and the moment it may choose its next step.
enum StalkerData : std::int32_t { kStalkerTargetX = 1, kStalkerTargetY = 2, kStalkerStepTick = 3 };
// A seeker: its heading as flown, 0 to below 360.
enum SeekerData : std::int32_t { kSeekerHeading = 1 };

// ---- Cheat codes, given as code words in the options window ---------------------------------------------
enum class CheatCode : std::int32_t {
    FullMissiles = 1,  // missiles at the top level and the stock refilled with every shot
    FullPellets = 2,   // pellets at the top level
    FastCraft = 3,     // the craft moves faster
    FullShield = 4,    // the shield is refilled every frame
    ThroughWalls = 5,  // the craft moves through walls and gems
    SolidWalls = 6,    // walls take no damage
    WallBreaker = 7,   // the player's hits on a wall count at least 7
    NoGrenades = 8,    // missiles never reach the grenade level
    Grenades = 9,      // missiles are at the grenade level
    DoubleGemDamage = 10,
    NoStalkers = 11,
    NoSeekers = 12,
    AquaMines = 13,   // aqua gems and slider mines that cost more shield
    ShieldHolds = 14  // the shield never falls below 0
};
inline constexpr std::int32_t kCheatCodeCount = 14;
// The place of a code's flag in the game's flags (code n at n - 1).
constexpr std::size_t CheatFlagIndex(CheatCode code) {
    return static_cast<std::size_t>(static_cast<std::int32_t>(code) - 1);
}

// ---- Play states and sub-states, named in the log as the table says ---------------------------------------
enum class PlayStateId : std::uint8_t { None, PreLevel, InPlay, LossPause, PostLevel, GameOver, Escape };
inline constexpr std::array<std::string_view, 7> kPlayStateNames = {"",          "PreLevel", "InPlay", "LossPause",
                                                                    "PostLevel", "GameOver", "ESCAPE"};
constexpr std::string_view PlayStateName(PlayStateId state) {
    return kPlayStateNames[static_cast<std::size_t>(state)];
}

enum class SubStateId : std::uint8_t {
    None,
    // the sector introduction (PreLevel)
    GetInfo,
    ShowInfo,
    FadeFromWhite,
    LaunchKorvan,
    FadeKorvan,
    // the sector end (PostLevel)
    Prep,
    SlideSquare,
};
inline constexpr std::array<std::string_view, 8> kSubStateNames = {
    "", "GetInfo", "ShowInfo", "FadeFromWhite", "LaunchKorvan", "FadeKorvan", "Prep", "SlideSquare"};
constexpr std::string_view SubStateName(SubStateId subState) {
    return kSubStateNames[static_cast<std::size_t>(subState)];
}

}  // namespace vostrel
