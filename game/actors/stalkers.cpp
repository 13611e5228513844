// Purple gems' stalkers: the hatch cycle in a purple gem's turn, each stalker's walk toward the craft
// one neighbouring cell at a time, and the burst that takes nearby shots with a stalker that met the craft.
#include <array>

#include "actors/gem_attack.h"
#include "actors/sector_actors.h"
#include "pylengine/lib.h"
#include "pylengine/map.h"
#include "pylengine/numeric.h"
#include "pylengine/pylarn_engine.h"
#include "pylengine/sound.h"
#include "pylengine/sprite.h"
#include "pylengine/sprite_define.h"
#include "pylengine/sprite_engine.h"
#include "pylengine/sprite_pfx.h"
#include "shell/sprite_sheet.h"

namespace vostrel {

namespace {

constexpr double kCycleMs = 10000.0;
constexpr double kHatchMs = 500.0;
constexpr double kRestMs = 375.0;
// Tested when a hatch is announced, not when it completes.
constexpr std::int32_t kMostStalkers = 20;
constexpr float kStepSpeed = 0.3F;
constexpr float kBurstReach = 40.0F;
// Larger than any distance on the 1000 by 760 field, so it also serves as the mark for no cell
// found.
constexpr float kNoChoice = 100000.0F;

// Where a stalker may step: floor, a switch or a gem site; never a wall, a cracked wall or the start cell.
bool IsWalkable(std::int32_t code) {
    return (code < kTileFirstWall || code > kTileLastWall) && code < kTileFirstCracked && code != kTileStart;
}

// Draws the two overlapping bursts only; sound, removal and the stalker count are left to the
// caller.
void StalkerBurst(pyl::PylarnEngine& engine, float x, float y) {
    engine.SpritePFX().Explosion(72, x, y, 1.0F, 1.0F, 0.0F, kExplosionsBelow, 255, 128, 255, 5, 6);
    engine.SpritePFX().Explosion(87, x, y, 0.5F, 1.0F, 0.0F, kExplosionsBelow, 128, 0, 128, 5, 6);
}

// The hatch after its delay: a new stalker on the chosen cell, when a shot sprite is free.
void Hatch(GameState& state, std::int32_t gem, std::int32_t tick) {
    pyl::PylarnEngine& engine = *state.Engine;
    pyl::Sprite& sprite = engine.Sprite();
    pyl::Lib& lib = engine.Lib();
    // The difference of two draws shifts the cycle start by -2499 to 2499 ms, with small shifts
    // the most likely. The gem's next hatch can therefore begin roughly 7.5 to 12.5 s from now,
    // which keeps purple gems out of step with each other.
    const std::int32_t later = lib.GetNumber(1, 2500);
    const std::int32_t earlier = lib.GetNumber(1, 2500);
    sprite.Data(gem, kPurpleGemCycleTick, static_cast<float>(tick + later - earlier));
    // The cycle is restarted and the flag cleared before a slot is sought. When no slot is free
    // the hatch is dropped, and the gem waits a whole new cycle instead of trying again each turn.
    sprite.Data(gem, kPurpleGemHatching, 0.0F);

    const std::int32_t shot = TakeEnemyShotSlot(state);
    if (shot == 0) return;
    const float x = sprite.Data(gem, kPurpleGemHatchX);
    const float y = sprite.Data(gem, kPurpleGemHatchY);
    static_cast<void>(engine.SpriteDefine().Activate(shot, kSheetStalker, x, y, true));
    sprite.Hits(shot, 0);
    engine.SpriteEngine().SetFadeIn(shot, 0.3F, 255.0F, true);
    engine.Sound().Play(kSoundStalkerAway);
    // Counted only once a slot is taken. Each path that removes a stalker has to lower the count
    // again, or the limit would choke later hatches.
    ++state.Sector.StalkerCount;
    // The target starts as the stalker's own cell, so StalkerStep finds it on target at once and
    // only the rest time, counted from this tick, delays its first step.
    sprite.Data(shot, kStalkerTargetX, x);
    sprite.Data(shot, kStalkerTargetY, y);
    sprite.Data(shot, kStalkerStepTick, static_cast<float>(tick));
    sprite.ID1(shot, kShotStalker);
    sprite.ID2(shot, gem);
    engine.SpritePFX().ParticleOn(shot, 18.0F, 0.0F, 0.0F, false, 0.75F, 5.0F, 2.0F, 1.0F, 2.0F, 1.0F, 1.0F, false,
                                  1.0F, 0.0F, 0.0F, 0.0F, 0.0F, false, 255.0F, 200.0F, 255.0F, 5, 2);
}

// Picks a free floor cell beside the gem (up, left, right, down) and announces the hatch there.
void BeginHatch(GameState& state, std::int32_t gem, std::int32_t tick) {
    pyl::PylarnEngine& engine = *state.Engine;
    pyl::Sprite& sprite = engine.Sprite();
    const float gemX = sprite.X(gem);
    const float gemY = sprite.Y(gem);
    // One cell is 40 pixels, so a gem at 100, 100 offers 100, 60, then 60, 100, then 140, 100 and
    // last 100, 140.
    const std::array<pyl::PylXY, 4> sides = {
        {{gemX, gemY - 40.0F}, {gemX - 40.0F, gemY}, {gemX + 40.0F, gemY}, {gemX, gemY + 40.0F}}};
    std::array<pyl::PylXY, 4> cells{};
    std::int32_t n = 0;
    for (const pyl::PylXY& c : sides) {
        if (pyl::Round(engine.Map().GetAtPixelXY(c.X, c.Y, kSectorLayer)) == kTileFloor &&
            IsCellClearOfGems(state, pyl::Round(c.X), pyl::Round(c.Y)))
            cells[static_cast<std::size_t>(n++)] = c;
    }
    // With no free side nothing is stored. The cycle tick stays overdue, so the gem looks again on
    // its next turn.
    if (n == 0) return;

    // Free cells are packed at the front of the array. With three of them the draw is 1 to 3 and
    // the index 0 to 2; n must not be 0 here.
    const pyl::PylXY cell = cells[static_cast<std::size_t>(engine.Lib().GetNumber(1, n) - 1)];
    // The choice is kept on the gem because Hatch runs in a later turn and uses this cell without
    // testing it again.
    sprite.Data(gem, kPurpleGemHatchX, cell.X);
    sprite.Data(gem, kPurpleGemHatchY, cell.Y);
    sprite.Data(gem, kPurpleGemHatching, 1.0F);
    sprite.Data(gem, kPurpleGemHatchTick, static_cast<float>(tick));
    engine.SpritePFX().Explosion(38, gemX, gemY, 0.5F, 1.0F, 0.0F, kExplosionsAbove, 128, 128, 128, 5, 2);
    engine.SpritePFX().Explosion(38, cell.X, cell.Y, 0.5F, 1.0F, 0.0F, kExplosionsBelow, 255, 128, 255, 5, 6);
}

// Chooses the neighbouring cell that brings the stalker nearest the craft and sets it walking there.
void ChooseStep(GameState& state, std::int32_t stalker, std::int32_t tick) {
    pyl::PylarnEngine& engine = *state.Engine;
    pyl::Sprite& sprite = engine.Sprite();
    pyl::Lib& lib = engine.Lib();
    const float x = sprite.X(stalker);
    const float y = sprite.Y(stalker);
    const float craftX = sprite.X(kCraftBaseSprite);
    const float craftY = sprite.Y(kCraftBaseSprite);
    // Turns pixels into a cell: x 260 gives column 6, whose centre is 6 * 40 + 20 = 260 again.
    const std::int32_t column = pyl::IntDiv(x, 40.0);
    const std::int32_t row = pyl::IntDiv(y, 40.0);

    float best = kNoChoice;
    std::int32_t targetX = 0;
    std::int32_t targetY = 0;
    for (std::int32_t dy = -1; dy <= 1; ++dy) {
        for (std::int32_t dx = -1; dx <= 1; ++dx) {
            if (dx == 0 && dy == 0) continue;
            const std::int32_t c = column + dx;
            const std::int32_t r = row + dy;
            if (c < 0 || c >= kSectorColumns || r < 0 || r >= kSectorRows) continue;
            const std::int32_t code =
                pyl::Round(engine.Map().Value(static_cast<float>(c), static_cast<float>(r), kSectorLayer));
            // The occupancy tests take pixel centres, while the map is read by column and row. The
            // stalker's own cell was skipped above, so it cannot block itself.
            if (!IsWalkable(code) || !IsCellClearOfGems(state, CellCentre(c), CellCentre(r)) ||
                !IsCellClearOfStalkers(state, CellCentre(c), CellCentre(r)))
                continue;
            const float candidateX = x + static_cast<float>(dx * 40);
            const float candidateY = y + static_cast<float>(dy * 40);
            const float d = lib.GetDistance(candidateX, candidateY, craftX, craftY);
            // The stored best includes the allowance. If a cell at distance 200 draws 4, best
            // becomes 204, and a later cell at 203 still replaces it. This varies the paths of
            // stalkers that start from the same place.
            if (d < best) {
                // A random allowance of up to 5 pixels lets a later, slightly farther cell still take over.
                const std::int32_t allowance = lib.GetNumber(0, 5);
                best = static_cast<float>(pyl::Round(static_cast<double>(d) + allowance));
                targetX = pyl::Round(candidateX);
                targetY = pyl::Round(candidateY);
            }
        }
    }
    // A boxed-in stalker keeps its old target and step tick, so it stays put and searches again on
    // its next step.
    if (best == kNoChoice) return;

    sprite.Data(stalker, kStalkerTargetX, static_cast<float>(targetX));
    sprite.Data(stalker, kStalkerTargetY, static_cast<float>(targetY));
    engine.SpriteEngine().MoveToXY(stalker, static_cast<float>(targetX), static_cast<float>(targetY), kStepSpeed);
    // Shifts the 375 ms wait by up to 100 ms either way, giving about 275 to 475 ms. It runs from
    // the start of the walk, not from the arrival, and the next step also needs the walk to be
    // over.
    const std::int32_t later = lib.GetNumber(0, 100);
    const std::int32_t earlier = lib.GetNumber(0, 100);
    sprite.Data(stalker, kStalkerStepTick, static_cast<float>(tick + later - earlier));
}

}  // namespace

// Works in two phases held in the gem's data slots. An idle gem announces a hatch once its cycle
// has run out; a hatching gem completes it more than 500 ms later. A hatch announced at tick 50000
// thus completes on the first turn after tick 50500. The stalker limit holds back only new
// announcements, while the cheat stops both phases.
void StalkerAttack(GameState& state, const GemTurn& turn) {
    if (CheatOn(state, CheatCode::NoStalkers)) return;
    const pyl::Sprite& sprite = state.Engine->Sprite();
    const std::int32_t gem = turn.Gem;
    const std::int32_t tick = GameTick(state);
    const auto since = [&](std::int32_t slot) { return static_cast<double>(tick) - sprite.Data(gem, slot); };
    if (sprite.Data(gem, kPurpleGemHatching) != 0.0F) {
        if (since(kPurpleGemHatchTick) > kHatchMs) Hatch(state, gem, tick);
    } else if (since(kPurpleGemCycleTick) > kCycleMs && state.Sector.StalkerCount < kMostStalkers) {
        BeginHatch(state, gem, tick);
    }
}

void StalkerStep(GameState& state, std::int32_t shot) {
    pyl::PylarnEngine& engine = *state.Engine;
    pyl::Sprite& sprite = engine.Sprite();
    sprite.Rotate(shot, engine.Lib().GetAngle(sprite.X(shot), sprite.Y(shot), sprite.X(kCraftBaseSprite),
                                              sprite.Y(kCraftBaseSprite)));

    const std::int32_t tick = GameTick(state);
    // The comparison is exact, so a stalker counts as walking until its position equals the stored
    // target. ChooseStep rounds targets to whole pixels and passes the same values to MoveToXY;
    // the two must stay identical.
    const bool onTarget =
        sprite.X(shot) == sprite.Data(shot, kStalkerTargetX) && sprite.Y(shot) == sprite.Data(shot, kStalkerTargetY);
    if (onTarget && static_cast<double>(tick) - sprite.Data(shot, kStalkerStepTick) > kRestMs)
        ChooseStep(state, shot, tick);

    // Tested every step, whether the stalker walks or rests. The burst reads the stalker's
    // position after HitCraft, so the sprite must still hold it then.
    if (ShotHitsCraft(state, shot)) {
        HitCraft(state, shot);
        BurstShotsNearStalker(state, shot);
    }
}

// Scans all enemy shot slots around the stalker's position. The reach is strict: a shot exactly 40
// pixels away, at the centre of the next cell, is spared. Stalkers removed here set off no further
// search, so the burst does not spread.
void BurstShotsNearStalker(GameState& state, std::int32_t stalker) {
    pyl::PylarnEngine& engine = *state.Engine;
    pyl::Sprite& sprite = engine.Sprite();
    const float x = sprite.X(stalker);
    const float y = sprite.Y(stalker);
    for (std::int32_t j = kEnemyShotFirst; j <= kEnemyShotLast; ++j) {
        // The burst stalker itself is no neighbour, even before its own removal.
        if (j == stalker || !sprite.Enabled(j)) continue;
        const float jx = sprite.X(j);
        const float jy = sprite.Y(j);
        if (!(engine.Lib().GetDistance(x, y, jx, jy) < kBurstReach)) continue;
        // Kinds without a case, seekers among them, fly on untouched.
        switch (sprite.ID1(j)) {
            case kShotSliderMine:
                engine.SpritePFX().Explosion(72, jx, jy, 1.0F, 1.0F, 0.0F, kExplosionsBelow, 255, 255, 0, 5, 6);
                RemoveEnemyShot(state, j);
                engine.Sound().Play(kSoundSliderExplode);
                break;
            case kShotFlatLiner:
                engine.SpritePFX().Explosion(12, jx, jy, 1.5F, 0.5F, 0.0F, kExplosionsAbove, 255, 255, 255, 5, 6);
                engine.Sound().Play(kSoundFlatLinerExplode);
                RemoveEnemyShot(state, j);
                break;
            case kShotStalker:
                StalkerBurst(engine, jx, jy);
                engine.Sound().Play(kSoundStalkerExplode);
                RemoveEnemyShot(state, j);
                // Lowers the count for the neighbour only; the stalker that met the craft is not
                // counted off here.
                --state.Sector.StalkerCount;
                break;
            default:
                break;
        }
    }
}

}  // namespace vostrel
