// The rules sector play calls during a sector: gem damage and bursts, pick-up collection, wall damage,
// the cell tests, and the game's clock, cheat flags and seeding.
#include <cmath>

#include "actors/sector_actors.h"
#include "pylengine/lib.h"
#include "pylengine/map.h"
#include "pylengine/pylarn_engine.h"
#include "pylengine/sound.h"
#include "pylengine/sprite.h"
#include "pylengine/sprite_define.h"
#include "pylengine/sprite_engine.h"
#include "pylengine/sprite_pfx.h"
#include "shell/sprite_sheet.h"

namespace vostrel {

namespace {

// Applies what happens to gems, pick-ups and walls during play and answers whether a cell is free.
// Damage is a running total kept with the target: a gem's in its sprite's Hits, a wall's in its
// map cell's ID1, and each passes fixed limits that change its state. A burst gem is not removed
// but turns its own sprite into the bonus text, with ID1 marking it as destroyed. The cheat flags
// are read at the moment of each event, so they act from the next hit or pick-up on.
struct BurstColour {
    std::int32_t Red, Green, Blue;
};

// The colour of a gem's burst; false for a kind that bursts without explosions (a bonus text).
bool GemBurstColour(std::int32_t kind, bool aqua, BurstColour& colour) {
    switch (kind) {
        case kGemYellow:
            colour = aqua ? BurstColour{0, 128, 128} : BurstColour{128, 128, 0};
            return true;
        case kGemGreen:
            colour = {0, 128, 0};
            return true;
        case kGemRed:
            colour = {128, 0, 0};
            return true;
        case kGemPurple:
            colour = {128, 0, 128};
            return true;
        case kGemOrange:
            colour = {255, 128, 0};
            return true;
        case kGemBlack:
            colour = {64, 64, 64};
            return true;
        case kGemWhiteDiamond:
            colour = {255, 255, 255};
            return true;
        default:
            return false;
    }
}

// Cracked walls are a second code range and still count as walls, so they go on taking damage
// until they are destroyed.
bool IsWallCode(std::int32_t code) {
    return (code >= kTileFirstWall && code <= kTileLastWall) || (code >= kTileFirstCracked && code <= kTileLastCracked);
}

// One style-87 burst near (x, y), spread up to `spread` pixels either way, in a random dull wall colour.
void WallBurst(pyl::PylarnEngine& engine, float x, float y, std::int32_t spread, float size, float speed,
               ExplosionLayer layer) {
    pyl::Lib& lib = engine.Lib();
    // The difference of two draws lies most often near 0: with a spread of 20, draws of 15 and 5
    // shift the burst by 10 pixels. One draw per statement keeps their order fixed, which a seeded
    // replay depends on.
    const std::int32_t a = lib.GetNumber(0, spread);
    const std::int32_t b = lib.GetNumber(0, spread);
    const std::int32_t c = lib.GetNumber(0, spread);
    const std::int32_t d = lib.GetNumber(0, spread);
    const std::int32_t red = lib.GetNumber(64, 128);
    const std::int32_t green = lib.GetNumber(64, 128);
    const std::int32_t blue = lib.GetNumber(0, 64);
    engine.SpritePFX().Explosion(87, x + static_cast<float>(a - b), y + static_cast<float>(c - d), size, speed, 0.0F,
                                 layer, red, green, blue);
}

}  // namespace

bool CheatOn(const GameState& state, CheatCode code) {
    return state.CheatCodes[CheatFlagIndex(code)];
}

std::int32_t GameTick(const GameState& state) {
    return state.Sector.Clock ? state.Sector.Clock() : state.Engine->Tick();
}

// Two generators are in use: the game's own gives the pellet spread, the engine's the gem mix and
// the wall bursts. Seeding one alone would let the other differ between replays.
void SeedGame(GameState& state, std::uint32_t seed) {
    state.Sector.Random.Seed(seed);
    state.Engine->Lib().RandomizeSeed(static_cast<std::int32_t>(seed));
}

void DamageGem(GameState& state, std::int32_t gem, std::int32_t damage) {
    pyl::PylarnEngine& engine = *state.Engine;
    pyl::Sprite& sprite = engine.Sprite();
    const std::int32_t d = CheatOn(state, CheatCode::DoubleGemDamage) ? 2 * damage : damage;
    sprite.Hits(gem, sprite.Hits(gem) + d);
    const auto shake = static_cast<float>(static_cast<double>(d) / 10.0);
    engine.SpriteEngine().Shake(gem, shake, shake, static_cast<float>(d * 100));
    // The fifth point of damage bursts the gem. Single hits of 1 need five of them; with
    // DoubleGemDamage the total goes 2, 4, 6 and the third hit does it.
    if (sprite.Hits(gem) <= 4) return;

    engine.Sound().Play(kSoundGemExplode);
    // The kind is read here because ID1 is overwritten at the end, while the text sheet and the
    // bonus still depend on it.
    const std::int32_t kind = sprite.ID1(gem);
    BurstColour colour{};
    if (GemBurstColour(kind, CheatOn(state, CheatCode::AquaMines), colour)) {
        constexpr float kOffsets[5][2] = {{0, 0}, {-10, -10}, {10, -10}, {-10, 10}, {10, 10}};
        for (const auto& offset : kOffsets) {
            engine.SpritePFX().Explosion(87, sprite.X(gem) + offset[0], sprite.Y(gem) + offset[1], 0.5F, 1.0F, 0.0F,
                                         kExplosionsAbove, colour.Red, colour.Green, colour.Blue, 5, 6);
        }
    }
    const float x = sprite.X(gem);
    const float y = sprite.Y(gem);
    static_cast<void>(
        engine.SpriteDefine().Activate(gem, kind == kGemWhiteDiamond ? kSheet50Red : kSheet100Green, x, y, true));
    sprite.SetShadow(gem, 64.0F, 3.0F, 3.0F);
    engine.SpriteEngine().SetAlphaFading(gem, 250.0F, -0.1F, 0.0F, 255.0F, 1000.0F, 5.0F, true);
    engine.SpriteEngine().Move(gem, 0.0F, -0.03F, 0.0F, 0.0F, 1024.0F, 768.0F, 1000.0F);

    std::int32_t& bonus = state.Sector.SectorBonus;
    if (kind == kGemWhiteDiamond) {
        // Shooting a diamond costs 50, but the bonus stops at 0: from 30 it falls to 0, not to
        // -20.
        bonus -= 50;
        if (bonus < 0) bonus = 0;
    } else {
        bonus += 100;
    }
    // The sprite lives on as the text, so the gem's damage and kind must not stay on it.
    sprite.Hits(gem, 0);
    sprite.ID1(gem, kGemDestroyed);
}

void CollectPickUp(GameState& state, std::int32_t pickUp) {
    if (pickUp < kShieldPickUpFirst || pickUp > kMissilePickUpLast) return;
    pyl::PylarnEngine& engine = *state.Engine;
    pyl::Sprite& sprite = engine.Sprite();
    // Together with the switch-off at the end, this makes a pick-up count once, even if it is
    // reported again.
    if (!sprite.Enabled(pickUp)) return;

    SectorState& s = state.Sector;
    const std::int32_t kind = sprite.ID1(pickUp);
    if (kind == kPickUpShield) {
        // A pick-up refills first and upgrades only when there is nothing to refill. A shield of 7
        // goes to 10 and the pellet level stays; a full shield raises level 2 to 3, unless the
        // limit is reached.
        if (s.Shield < 10) {
            s.Shield = 10;
        } else {
            s.PelletLevel = std::min(s.PelletLevel + 1, s.MaxWeaponLevel);
        }
        s.ShieldPickUpsOut = std::max(s.ShieldPickUpsOut - 1, 0);
    } else if (kind == kPickUpMissile) {
        if (s.MissileStock < 5) {
            s.MissileStock = 5;
        } else {
            s.MissileLevel = std::min(s.MissileLevel + 1, s.MaxWeaponLevel);
        }
        // Same order as in SetWeaponLevels: Grenades comes last and wins when both cheats are on.
        if (CheatOn(state, CheatCode::NoGrenades) && s.MissileLevel == 5) s.MissileLevel = 4;
        if (CheatOn(state, CheatCode::Grenades)) s.MissileLevel = 5;
        s.MissilePickUpsOut = std::max(s.MissilePickUpsOut - 1, 0);
    }

    for (const float delay : {0.0F, 100.0F, 200.0F}) {
        engine.SpritePFX().Explosion(71, sprite.X(pickUp), sprite.Y(pickUp), 0.5F, 1.0F, delay, kExplosionsAbove, -1,
                                     -1, -1, 5, 6);
    }
    sprite.Enabled(pickUp, false);
    engine.Sound().Play(kSoundPickUpTaken);
}

void DamageWall(GameState& state, std::int32_t cellX, std::int32_t cellY, std::int32_t damage, bool byPlayer) {
    if (CheatOn(state, CheatCode::SolidWalls)) return;
    // With at least 7 a hit, a fresh wall cracks on the first hit and falls on the second, at 14.
    if (byPlayer && CheatOn(state, CheatCode::WallBreaker) && damage < 7) damage = 7;
    // The outer ring of cells cannot be damaged, so the field stays closed.
    if (cellX < 1 || cellX > kSectorColumns - 2 || cellY < 1 || cellY > kSectorRows - 2) return;
    pyl::PylarnEngine& engine = *state.Engine;
    pyl::Map& map = engine.Map();
    const auto fx = static_cast<float>(cellX);
    const auto fy = static_cast<float>(cellY);
    const auto code = static_cast<std::int32_t>(std::lround(map.Value(fx, fy, kSectorLayer)));
    if (!IsWallCode(code)) return;

    const std::int32_t oldTotal = map.ID1(fx, fy, kSectorLayer);
    const std::int32_t newTotal = oldTotal + damage;
    map.ID1(fx, fy, kSectorLayer, newTotal);
    const auto x = static_cast<float>(CellCentre(cellX));
    const auto y = static_cast<float>(CellCentre(cellY));

    // Tested before cracking, so one hit of 10 destroys an intact wall without a cracked stage.
    // Hits of 3 give 3, then 6 (cracks), then 9 (no change), then 12 (destroyed).
    if (newTotal > 9) {
        for (int i = 0; i < 5; ++i) WallBurst(engine, x, y, 20, 0.5F, 1.0F, kExplosionsAbove);
        for (int i = 0; i < 2; ++i) WallBurst(engine, x, y, 10, 1.0F, 3.0F, kExplosionsBelow);
        for (int i = 0; i < 2; ++i) WallBurst(engine, x, y, 10, 1.0F, 2.0F, kExplosionsBelow);
        WallBurst(engine, x, y, 10, 1.0F, 1.0F, kExplosionsBelow);
        engine.SpritePFX().Explosion(93, x, y, 1.0F, 2.0F, 0.0F, kExplosionsBelow, 128, 128, 0);
        engine.Sound().Play(kSoundWallExplode);
        map.Value(fx, fy, kSectorLayer, static_cast<float>(kTileFloor));
        // The cell is floor now; a total left behind would count against it if it were read again.
        map.ID1(fx, fy, kSectorLayer, 0);
        return;
    }
    // Only an intact wall cracks: a cracked code would otherwise be raised past every known tile.
    if (newTotal > 4 && oldTotal < 5 && code <= kTileLastWall) {
        engine.SpritePFX().Explosion(25, x, y, 0.5F, 1.0F, 0.0F, kExplosionsAbove);
        for (int i = 0; i < 3; ++i) WallBurst(engine, x, y, 20, 0.5F, 1.0F, kExplosionsAbove);
        engine.Sound().Play(kSoundWallCrack);
        map.Value(fx, fy, kSectorLayer, static_cast<float>(code + kCrackOffset));
    }
}

// Takes pixel centres, not cell numbers. The exact comparison works because BuildSector places
// gems on whole-number centres, and gems still switched off do not block a cell.
bool IsCellClearOfGems(const GameState& state, std::int32_t x, std::int32_t y) {
    const pyl::Sprite& sprite = state.Engine->Sprite();
    for (std::int32_t i = kGemFirst; i <= kDiamondLast; ++i) {
        if (sprite.Enabled(i) && sprite.X(i) == static_cast<float>(x) && sprite.Y(i) == static_cast<float>(y))
            return false;
    }
    return true;
}

// A slider mine between two centres matches neither cell, so only a mine standing exactly on the
// centre blocks it.
bool IsCellClearOfMines(const GameState& state, std::int32_t x, std::int32_t y) {
    const pyl::Sprite& sprite = state.Engine->Sprite();
    for (std::int32_t i = kEnemyShotFirst; i <= kEnemyShotLast; ++i) {
        if (sprite.Enabled(i) && sprite.ID1(i) == kShotSliderMine && sprite.X(i) == static_cast<float>(x) &&
            sprite.Y(i) == static_cast<float>(y))
            return false;
    }
    return true;
}

bool IsCellClearOfStalkers(const GameState& state, std::int32_t x, std::int32_t y) {
    const pyl::Sprite& sprite = state.Engine->Sprite();
    for (std::int32_t i = kEnemyShotFirst; i <= kEnemyShotLast; ++i) {
        // The stalker's target is compared, not its position, so a cell counts as taken while the
        // stalker is still on its way there. The floor drops any fraction in the stored target
        // before the comparison with whole pixels.
        if (sprite.Enabled(i) && sprite.ID1(i) == kShotStalker &&
            std::floor(sprite.Data(i, kStalkerTargetX)) == static_cast<float>(x) &&
            std::floor(sprite.Data(i, kStalkerTargetY)) == static_cast<float>(y))
            return false;
    }
    return true;
}

}  // namespace vostrel
