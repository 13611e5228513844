// Orange gems' EMP chains: the charge and rest cycle in an orange gem's turn, the arming of the floor
// cells around the gem with pop times that grow with their distance, and the pops of the armed cells.
#include "actors/gem_attack.h"
#include "actors/sector_actors.h"
#include "pylengine/lib.h"
#include "pylengine/map.h"
#include "pylengine/numeric.h"
#include "pylengine/pylarn_engine.h"
#include "pylengine/sound.h"
#include "pylengine/sprite.h"
#include "pylengine/sprite_engine.h"
#include "pylengine/sprite_pfx.h"

namespace vostrel {

namespace {

constexpr double kChargeMs = 1000.0;
constexpr std::int32_t kReach = 5;       // cells
constexpr double kDelayPerCell = 100.0;  // ms of pop delay per cell of distance
constexpr std::int32_t kShieldLoss = 2;

EmpCell& GridCell(GameState& state, std::int32_t x, std::int32_t y) {
    return state.Sector.EmpGrid[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
}

// Only the inner cells are ever armed or popped; the border ring is left alone.
bool IsInner(std::int32_t x, std::int32_t y) {
    return x > 0 && x < kSectorColumns - 1 && y > 0 && y < kSectorRows - 1;
}

// Arms every clear floor cell within five cells of the gem's cell that is not armed yet.
void ArmGrid(GameState& state, std::int32_t gem, std::int32_t tick) {
    pyl::PylarnEngine& engine = *state.Engine;
    const pyl::Sprite& sprite = engine.Sprite();
    const std::int32_t gx = pyl::IntDiv(sprite.X(gem), 40.0);
    const std::int32_t gy = pyl::IntDiv(sprite.Y(gem), 40.0);
    for (std::int32_t y = gy - kReach; y <= gy + kReach; ++y) {
        for (std::int32_t x = gx - kReach; x <= gx + kReach; ++x) {
            if (!IsInner(x, y)) continue;
            const float d = engine.Lib().GetDistance(static_cast<float>(x), static_cast<float>(y),
                                                     static_cast<float>(gx), static_cast<float>(gy));
            if (d > static_cast<float>(kReach)) continue;
            const std::int32_t code =
                pyl::Round(engine.Map().Value(static_cast<float>(x), static_cast<float>(y), kSectorLayer));
            if (code != kTileFloor || !IsCellClearOfGems(state, CellCentre(x), CellCentre(y)) ||
                !IsCellClearOfMines(state, CellCentre(x), CellCentre(y)))
                continue;
            EmpCell& cell = GridCell(state, x, y);
            if (cell.Active) continue;  // the first arming's pop time stands
            cell.Active = true;
            cell.FireTick = pyl::Round(static_cast<double>(tick) + kDelayPerCell * static_cast<double>(d));
        }
    }
}

}  // namespace

void EmpChainAttack(GameState& state, const GemTurn& turn) {
    pyl::PylarnEngine& engine = *state.Engine;
    pyl::Sprite& sprite = engine.Sprite();
    const std::int32_t gem = turn.Gem;
    const std::int32_t tick = GameTick(state);
    const float gemX = sprite.X(gem);
    const float gemY = sprite.Y(gem);

    if (sprite.Data(gem, kOrangeGemCharging) == 0.0F) {
        // Resting until the tick passes the stored start of the next charge.
        if (!(static_cast<double>(sprite.Data(gem, kOrangeGemChargeTick)) < static_cast<double>(tick))) return;
        engine.Sound().Play(kSoundEmpAway);
        engine.SpritePFX().Explosion(38, gemX, gemY, 0.5F, 1.0F, 0.0F, kExplosionsAbove, 128, 128, 128, 5, 2);
        engine.SpritePFX().Explosion(52, gemX, gemY, 3.0F, 3.0F, 0.0F, kExplosionsBelow, 255, 128, 0, 5, 6);
        sprite.Data(gem, kOrangeGemCharging, 1.0F);
        sprite.Data(gem, kOrangeGemChargeTick, static_cast<float>(tick));
        return;
    }

    if (!(static_cast<double>(tick) - sprite.Data(gem, kOrangeGemChargeTick) > kChargeMs)) return;
    engine.SpritePFX().Explosion(52, gemX, gemY, 3.0F, 3.0F, 0.0F, kExplosionsBelow, 128, 64, 0, 5, 6);
    sprite.Data(gem, kOrangeGemCharging, 0.0F);
    sprite.Data(gem, kOrangeGemChargeTick, static_cast<float>(tick + engine.Lib().GetNumber(8000, 15000)));
    ArmGrid(state, gem, tick);
}

void PopEmpCells(GameState& state) {
    pyl::PylarnEngine& engine = *state.Engine;
    const pyl::Sprite& sprite = engine.Sprite();
    for (std::int32_t y = 1; y < kSectorRows - 1; ++y) {
        for (std::int32_t x = 1; x < kSectorColumns - 1; ++x) {
            EmpCell& cell = GridCell(state, x, y);
            if (!cell.Active || TickDiff(GameTick(state), cell.FireTick) < 0) continue;
            const auto cx = static_cast<float>(CellCentre(x));
            const auto cy = static_cast<float>(CellCentre(y));
            engine.Sound().Play(kSoundEmpChain);
            engine.SpritePFX().Explosion(8, cx, cy, 0.25F, 2.0F, 0.0F, kExplosionsBelow, -1, -1, -1, 5, 6);
            cell.Active = false;
            if (pyl::IntDiv(sprite.X(kCraftBaseSprite), 40.0) == x &&
                pyl::IntDiv(sprite.Y(kCraftBaseSprite), 40.0) == y) {
                engine.SpriteEngine().Shake(kCraftTurretSprite, 0.2F, 0.2F, 100.0F);
                state.Sector.Shield -= kShieldLoss;
            }
        }
    }
}

}  // namespace vostrel
