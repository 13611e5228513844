// Red gems' FlatLiner missiles: the launch in a red gem's turn, and each missile's flight with its
// random heading wobble and its end on a wall, a gem or diamond, or the craft.
#include "actors/gem_attack.h"
#include "actors/sector_actors.h"
#include "pylengine/lib.h"
#include "pylengine/map.h"
#include "pylengine/numeric.h"
#include "pylengine/pylarn_engine.h"
#include "pylengine/sound.h"
#include "pylengine/sprite.h"
#include "pylengine/sprite_collide.h"
#include "pylengine/sprite_define.h"
#include "pylengine/sprite_engine.h"
#include "pylengine/sprite_pfx.h"
#include "shell/sprite_sheet.h"

namespace vostrel {

namespace {

constexpr float kRange = 400.0F;
constexpr double kReloadMs = 1100.0;
constexpr double kWobbleEveryMs = 50.0;
constexpr float kSpeed = 0.3F;
constexpr std::int32_t kCellBearingRank = 12;  // from this rank on the gems aim at the craft's target cell
constexpr std::int32_t kGemDamage = 3;

bool IsWall(std::int32_t code) {
    return (code >= kTileFirstWall && code <= kTileLastWall) || (code >= kTileFirstCracked && code <= kTileLastCracked);
}

// A heading after a small change, brought back into 0 to below 360.
float WrapHeading(float heading) {
    if (heading >= 360.0F) heading -= 360.0F;
    if (heading < 0.0F) heading += 360.0F;
    // A tiny negative value plus 360 rounds to 360 in single precision.
    if (heading >= 360.0F) heading = 0.0F;
    return heading;
}

void Burst(pyl::PylarnEngine& engine, float x, float y) {
    engine.SpritePFX().Explosion(12, x, y, 1.5F, 0.5F, 0.0F, kExplosionsAbove, 255, 255, 255, 5, 6);
}

}  // namespace

void FlatLinerAttack(GameState& state, const GemTurn& turn) {
    if (state.Play.CraftCellX == state.Sector.StartX && state.Play.CraftCellY == state.Sector.StartY) return;
    pyl::PylarnEngine& engine = *state.Engine;
    pyl::Sprite& sprite = engine.Sprite();
    const std::int32_t gem = turn.Gem;
    const std::int32_t tick = GameTick(state);
    if (turn.CraftDistance > kRange) return;
    if (!(static_cast<double>(tick) - sprite.Data(gem, kGemLastAttackTick) > kReloadMs)) return;

    const float aim = state.RankIndex < kCellBearingRank ? turn.CraftBearing : turn.CellBearing;
    if (!IsFireLaneClear(state, turn, aim)) return;
    const std::int32_t shot = TakeEnemyShotSlot(state);
    if (shot == 0) return;

    const float gemX = sprite.X(gem);
    const float gemY = sprite.Y(gem);
    static_cast<void>(engine.SpriteDefine().Activate(shot, kSheetFlatLinerRed, gemX, gemY, true));
    sprite.Hits(shot, 0);
    sprite.ID1(shot, kShotFlatLiner);
    sprite.ID2(shot, gem);
    sprite.Rotate(shot, aim);
    engine.SpritePFX().ParticleOn(shot, 6.0F, 0.0F, 0.0F, false, 0.5F, 50.0F, 0.0F, 0.5F, -0.5F, 1.0F, 1.0F, false,
                                  1.0F, 0.0F, 0.0F, 0.0F, 0.0F, false, 255.0F, 128.0F, 128.0F, 5, 6);
    static_cast<void>(engine.SpriteEngine().Shoot(shot, aim, kSpeed, 0.0F, 0.0F, 1000.0F, 760.0F, 0.0F, 0.0F));
    engine.Sound().Play(kSoundFlatLinerAway);
    sprite.Data(gem, kGemLastAttackTick, static_cast<float>(tick));
    engine.SpritePFX().Explosion(38, gemX, gemY, 0.5F, 2.0F, 0.0F, kExplosionsAbove, 128, 128, 128, 5, 2);
}

void FlatLinerStep(GameState& state, std::int32_t shot) {
    pyl::PylarnEngine& engine = *state.Engine;
    pyl::Sprite& sprite = engine.Sprite();
    const float x = sprite.X(shot);
    const float y = sprite.Y(shot);

    const std::int32_t code = pyl::Round(engine.Map().GetAtPixelXY(x, y, kSectorLayer));
    if (IsWall(code)) {
        Burst(engine, x, y);
        RemoveEnemyShot(state, shot);
        engine.Sound().Play(kSoundFlatLinerExplode);
        // The damaged cell is the one the map test read: the truncated pixel's cell (a wall lies inside the
        // map, so the position is not negative here).
        DamageWall(state, pyl::Int(x) / 40, pyl::Int(y) / 40, 1, false);
        return;
    }

    const std::int32_t hit = engine.SpriteCollide().Check(shot, kGemFirst, kDiamondLast);
    if (hit > 0 && hit != sprite.ID2(shot)) {
        Burst(engine, x, y);
        RemoveEnemyShot(state, shot);
        sprite.ID2(shot, 0);
        engine.Sound().Play(kSoundFlatLinerExplode);
        DamageGem(state, hit, kGemDamage);
        return;
    }

    if (ShotHitsCraft(state, shot)) {
        HitCraft(state, shot);
        return;
    }

    const std::int32_t tick = GameTick(state);
    float heading = sprite.Rotate(shot);
    if (static_cast<double>(tick) - sprite.Data(shot, kFlatLinerTurnTick) > kWobbleEveryMs) {
        const double k = (25.0 - static_cast<double>(state.RankIndex)) / 3.0;
        const double r1 = state.Sector.Random.Next();
        const double r2 = state.Sector.Random.Next();
        heading = WrapHeading(pyl::ToSingle(static_cast<double>(heading) + k * r1 - k * r2));
        sprite.Rotate(shot, heading);
        sprite.Data(shot, kFlatLinerTurnTick, static_cast<float>(tick));
    }
    const pyl::PylXY step = engine.Lib().GetDirection(heading, kSpeed);
    engine.SpriteEngine().Move(shot, step.X, step.Y, 0.0F, 0.0F, 1000.0F, 760.0F, 0.0F);
}

}  // namespace vostrel
