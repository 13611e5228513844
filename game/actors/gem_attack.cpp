// The gems' turn in each frame of play: the walk over the gem sprites that hands every living gem to the
// attack of its colour, the search for a free enemy-shot sprite, the cell-centre rule and the fire lane
// that keeps a gem's pellets and missiles off other gems.
#include "actors/gem_attack.h"

#include <algorithm>

#include "actors/sector_actors.h"
#include "pylengine/lib.h"
#include "pylengine/map.h"
#include "pylengine/numeric.h"
#include "pylengine/pylarn_engine.h"
#include "pylengine/sprite.h"
#include "pylengine/timer.h"

namespace vostrel {

namespace {

constexpr float kCellSize = 40.0F;

// The centre of the cell holding a pixel along one axis: the rounded pixel divided by 40 (truncated toward
// zero), then kept within 0 to `limit`.
std::int32_t CellCentreOf(float pixel, std::int32_t limit) {
    const std::int32_t centre = (pyl::Round(pixel) / 40) * 40 + 20;
    return std::clamp(centre, 0, limit);
}

}  // namespace

std::int32_t CellCentreX(float x) {
    return CellCentreOf(x, kSectorColumns * 40);
}

std::int32_t CellCentreY(float y) {
    return CellCentreOf(y, kSectorRows * 40);
}

std::int32_t TakeEnemyShotSlot(GameState& state) {
    const pyl::Sprite& sprite = state.Engine->Sprite();
    const std::int32_t start = state.Sector.NextEnemyShot;
    std::int32_t slot = start;
    // One lap at most; a cursor outside the range starts the lap at the first slot.
    for (std::int32_t step = 0; step <= kEnemyShotLast - kEnemyShotFirst; ++step) {
        slot = (slot < kEnemyShotFirst || slot >= kEnemyShotLast) ? kEnemyShotFirst : slot + 1;
        if (slot == start) break;
        if (!sprite.Enabled(slot)) {
            state.Sector.NextEnemyShot = slot;
            return slot;
        }
    }
    return 0;
}

bool IsFireLaneClear(const GameState& state, const GemTurn& turn, float aimBearing) {
    pyl::PylarnEngine& engine = *state.Engine;
    const pyl::Lib& lib = engine.Lib();
    const pyl::Sprite& sprite = engine.Sprite();
    const float gemX = sprite.X(turn.Gem);
    const float gemY = sprite.Y(turn.Gem);

    // The first step always follows the bearing to the craft and must land on plain floor.
    const pyl::PylXY first = lib.GetDirection(turn.CraftBearing, kCellSize);
    if (engine.Map().GetAtPixelXY(gemX + first.X, gemY + first.Y, kSectorLayer) != static_cast<float>(kTileFloor))
        return false;

    // Then every cell along the aim, as far as the craft is away, must hold no gem or diamond.
    const std::int32_t steps = pyl::Int(static_cast<double>(turn.CraftDistance / kCellSize) + 0.9);
    for (std::int32_t j = 1; j <= steps; ++j) {
        const pyl::PylXY step = lib.GetDirection(aimBearing, kCellSize * static_cast<float>(j));
        if (!IsCellClearOfGems(state, CellCentreX(gemX + step.X), CellCentreY(gemY + step.Y))) return false;
    }
    return true;
}

void UpdateGemWeapons(GameState& state) {
    pyl::PylarnEngine& engine = *state.Engine;
    // Each timer is asked once per pass, so every gem of this frame sees the same answer.
    const bool mineTimerFired = engine.Timer().Check(kTimerMineLaying);
    const bool seekerTimerFired = engine.Timer().Check(kTimerSeekerLaunch);

    const pyl::Lib& lib = engine.Lib();
    const pyl::Sprite& sprite = engine.Sprite();
    const float craftX = sprite.X(kCraftBaseSprite);
    const float craftY = sprite.Y(kCraftBaseSprite);
    const auto cellX = static_cast<float>(state.Play.CraftCellX);
    const auto cellY = static_cast<float>(state.Play.CraftCellY);
    for (std::int32_t gem = kGemFirst; gem <= kGemLast; ++gem) {
        if (!sprite.Enabled(gem)) continue;
        const float gemX = sprite.X(gem);
        const float gemY = sprite.Y(gem);
        GemTurn turn;
        turn.Gem = gem;
        turn.CraftDistance = lib.GetDistance(gemX, gemY, craftX, craftY);
        turn.CraftBearing = lib.GetAngle(gemX, gemY, craftX, craftY);
        turn.CellBearing = lib.GetAngle(gemX, gemY, cellX, cellY);
        switch (sprite.ID1(gem)) {
            case kGemYellow:
                MineAttack(state, turn, mineTimerFired);
                break;
            case kGemGreen:
                PelletAttack(state, turn);
                break;
            case kGemRed:
                FlatLinerAttack(state, turn);
                break;
            case kGemPurple:
                StalkerAttack(state, turn);
                break;
            case kGemOrange:
                EmpChainAttack(state, turn);
                break;
            case kGemBlack:
                SeekerAttack(state, turn, seekerTimerFired);
                break;
            default:
                break;
        }
    }
}

}  // namespace vostrel
