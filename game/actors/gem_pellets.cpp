// Green gems' pellets: the launch in a green gem's turn and each pellet's step in the enemy shot pass,
// which ends it on the first wall, gem, diamond or craft it touches.
#include "actors/gem_attack.h"
#include "actors/sector_actors.h"
#include "pylengine/map.h"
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

// Fires pellets from a gem at the craft and steps each one until it meets something. PelletAttack
// goes through its reasons to refuse first, then takes a free shot sprite and writes the shot kind
// into ID1 and the firing gem into ID2. PelletStep later reads ID2 to tell the firing gem from the
// others.
constexpr float kPelletRange = 600.0F;
constexpr double kPelletRepeatMs = 500.0;
constexpr std::int32_t kSharpAimRank = 8;  // from this rank on the gems aim at the craft's target cell
constexpr float kPelletSpeed = 0.3F;

bool IsWallCode(float code) {
    return (code >= static_cast<float>(kTileFirstWall) && code <= static_cast<float>(kTileLastWall)) ||
           (code >= static_cast<float>(kTileFirstCracked) && code <= static_cast<float>(kTileLastCracked));
}

void PelletBurst(pyl::PylarnEngine& engine, float x, float y) {
    engine.SpritePFX().Explosion(52, x, y, 0.25F, 1.0F, 0.0F, kExplosionsAbove, 128, 255, 128, 5, 2);
}

}  // namespace

void PelletAttack(GameState& state, const GemTurn& turn) {
    pyl::PylarnEngine& engine = *state.Engine;
    pyl::Sprite& sprite = engine.Sprite();
    const std::int32_t gem = turn.Gem;
    if (turn.CraftDistance > kPelletRange) return;
    // The wait is strict: 500 ms after the last shot the gem still holds, at 501 it may fire. The
    // tick is stamped only after a launch, so a blocked lane or a full shot range costs the gem no
    // waiting time.
    if (static_cast<double>(GameTick(state)) - static_cast<double>(sprite.Data(gem, kGemLastAttackTick)) <=
        kPelletRepeatMs)
        return;

    const bool sharp = state.RankIndex >= kSharpAimRank;
    if (!IsFireLaneClear(state, turn, sharp ? turn.CellBearing : turn.CraftBearing)) return;
    const std::int32_t shot = TakeEnemyShotSlot(state);
    if (shot == 0) return;

    const float gemX = sprite.X(gem);
    const float gemY = sprite.Y(gem);
    static_cast<void>(engine.SpriteDefine().Activate(shot, kSheetPellet, gemX, gemY, true));
    sprite.Hits(shot, 0);
    sprite.ID1(shot, kShotGemPellet);
    sprite.ID2(shot, gem);
    sprite.SetRGB(shot, 64.0F, 128.0F, 64.0F);
    sprite.Alpha(shot, 200.0F);

    // Two draws make a spread that is most often near the middle.
    const auto r1 = static_cast<float>(state.Sector.Random.Next());
    const auto r2 = static_cast<float>(state.Sector.Random.Next());
    // The draws stand in separate statements above, so their order is fixed. With r1 = 0.2 and r2
    // = 0.8 the angle shifts by 3 degrees, or by 1.8 for sharp aim; the lane was tested along the
    // bearing without this shift.
    const float angle = sharp ? turn.CellBearing - 3.0F * r1 + 3.0F * r2 : turn.CraftBearing - 5.0F * r1 + 5.0F * r2;
    static_cast<void>(engine.SpriteEngine().Shoot(shot, angle, kPelletSpeed, 0.0F, 0.0F, 1000.0F, 760.0F, 0.0F, 0.0F));
    engine.Sound().Play(kSoundPelletAway);
    sprite.Data(gem, kGemLastAttackTick, static_cast<float>(GameTick(state)));
    engine.SpritePFX().Explosion(38, gemX, gemY, 0.5F, 2.0F, 0.0F, kExplosionsAbove, 128, 128, 128, 5, 2);
}

void PelletStep(GameState& state, std::int32_t shot) {
    pyl::PylarnEngine& engine = *state.Engine;
    pyl::Sprite& sprite = engine.Sprite();
    const float x = sprite.X(shot);
    const float y = sprite.Y(shot);
    // Walls come first and each hit returns at once: a removed pellet must not go on to damage a
    // gem or the craft in the same step.
    if (IsWallCode(engine.Map().GetAtPixelXY(x, y, kSectorLayer))) {
        PelletBurst(engine, x, y);
        RemoveEnemyShot(state, shot);
        engine.Sound().Play(kSoundPelletExplode);
        return;
    }
    const std::int32_t hit = engine.SpriteCollide().Check(shot, kGemFirst, kDiamondLast);
    // The pellet starts at the centre of its own gem, so contact with that gem does not count; the
    // step then goes on to the craft test.
    if (hit > 0 && hit != sprite.ID2(shot)) {
        PelletBurst(engine, x, y);
        RemoveEnemyShot(state, shot);
        sprite.ID2(shot, 0);
        engine.Sound().Play(kSoundPelletExplode);
        DamageGem(state, hit, 1);
        return;
    }
    if (ShotHitsCraft(state, shot)) HitCraft(state, shot);
}

}  // namespace vostrel
