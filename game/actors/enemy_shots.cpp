// The enemy shot pass of each frame of play, and the rules every kind of enemy shot shares: removal, the
// test against the craft, and what a hit on the craft costs for each kind.
#include "actors/gem_attack.h"
#include "actors/sector_actors.h"
#include "pylengine/pylarn_engine.h"
#include "pylengine/sound.h"
#include "pylengine/sprite.h"
#include "pylengine/sprite_collide.h"
#include "pylengine/sprite_engine.h"
#include "pylengine/sprite_pfx.h"
#include "pylengine/timer.h"

namespace vostrel {

namespace {

// The turret's shake and the shield points a hit costs.
struct CraftDamage {
    // HitCraft fills these fields by position, so swapping two of the floats would compile and
    // quietly change the shake. For example {0.4F, 0.4F, 200.0F, 4} shakes with 0.4, 0.4 and 200
    // and takes 4 shield points.
    float ShakeVelocity;
    float ShakeSpeed;
    float ShakeLength;
    std::int32_t ShieldLoss;
};

// The loss is subtracted without a lower bound, so a shield of 2 hit for 4 stands at -2
// afterwards.
void Damage(GameState& state, const CraftDamage& damage) {
    state.Engine->SpriteEngine().Shake(kCraftTurretSprite, damage.ShakeVelocity, damage.ShakeSpeed, damage.ShakeLength);
    state.Sector.Shield -= damage.ShieldLoss;
}

}  // namespace

// Disabling the sprite is what lets TakeEnemyShotSlot hand the slot out again, and clearing the
// kind keeps the later sections of the same pass from stepping it. The other sprite data, such as
// ID2, is left as it was.
void RemoveEnemyShot(GameState& state, std::int32_t shot) {
    pyl::Sprite& sprite = state.Engine->Sprite();
    sprite.Enabled(shot, false);
    sprite.ID1(shot, kShotFree);
}

// The base sprite is both ends of the range checked, so gems and other shots never count here.
bool ShotHitsCraft(GameState& state, std::int32_t shot) {
    return state.Engine->SpriteCollide().Check(shot, kCraftBaseSprite, kCraftBaseSprite) > 0;
}

// The position is read first and the kind is chosen before RemoveEnemyShot clears it. A free or
// unknown kind changes nothing.
void HitCraft(GameState& state, std::int32_t shot) {
    pyl::PylarnEngine& engine = *state.Engine;
    pyl::SpritePFX& pfx = engine.SpritePFX();
    pyl::Sound& sound = engine.Sound();
    const float x = engine.Sprite().X(shot);
    const float y = engine.Sprite().Y(shot);
    switch (engine.Sprite().ID1(shot)) {
        case kShotGemPellet:
            pfx.Explosion(52, x, y, 0.25F, 1.0F, 0.0F, kExplosionsAbove, 128, 255, 128, 5, 2);
            RemoveEnemyShot(state, shot);
            sound.Play(kSoundPelletExplode);
            Damage(state, {0.1F, 0.1F, 100.0F, 1});
            break;
        case kShotSliderMine: {
            // Read once, so the colour of the burst and the shield cost always agree.
            const bool aqua = CheatOn(state, CheatCode::AquaMines);
            if (aqua) {
                pfx.Explosion(72, x, y, 1.0F, 1.0F, 0.0F, kExplosionsBelow, 0, 255, 255, 5, 6);
            } else {
                pfx.Explosion(72, x, y, 1.0F, 1.0F, 0.0F, kExplosionsBelow, 255, 255, 0, 5, 6);
            }
            RemoveEnemyShot(state, shot);
            sound.Play(kSoundSliderExplode);
            // The type is spelled out because a bare braced list cannot be an operand of the
            // conditional operator.
            Damage(state, aqua ? CraftDamage{0.7F, 0.7F, 200.0F, 7} : CraftDamage{0.3F, 0.3F, 200.0F, 3});
            break;
        }
        case kShotFlatLiner:
            pfx.Explosion(12, x, y, 1.5F, 0.5F, 0.0F, kExplosionsAbove, 255, 255, 255, 5, 6);
            RemoveEnemyShot(state, shot);
            sound.Play(kSoundFlatLinerExplode);
            Damage(state, {0.3F, 0.3F, 200.0F, 3});
            break;
        case kShotStalker:
            pfx.Explosion(72, x, y, 1.0F, 1.0F, 0.0F, kExplosionsBelow, 255, 128, 255, 5, 6);
            pfx.Explosion(87, x, y, 0.5F, 1.0F, 0.0F, kExplosionsBelow, 128, 0, 128, 5, 6);
            RemoveEnemyShot(state, shot);
            sound.Play(kSoundStalkerExplode);
            --state.Sector.StalkerCount;
            Damage(state, {0.4F, 0.4F, 200.0F, 4});
            // Called last, when this stalker's slot is already free and its kind cleared.
            BurstShotsNearStalker(state, shot);
            break;
        case kShotSeeker:
            pfx.Explosion(72, x, y, 3.0F, 2.0F, 0.0F, kExplosionsBelow, 0, 0, 0, 5, 6);
            pfx.Explosion(22, x, y, 1.0F, 1.0F, 0.0F, kExplosionsAbove, -1, -1, -1, 5, 6);
            RemoveEnemyShot(state, shot);
            ReleaseSeeker(state, shot);
            sound.Play(kSoundSeekerExplode);
            LowerSeekerCount(state);
            Damage(state, {0.4F, 0.4F, 200.0F, 4});
            break;
        default:
            break;
    }
}

void UpdateEnemyShots(GameState& state) {
    pyl::PylarnEngine& engine = *state.Engine;
    // Asked once before the loop, so every seeker in this pass gets the same answer.
    const bool steerTimerFired = engine.Timer().Check(kTimerSeekerSteer);
    // Runs even with no shot in flight, and can itself cost shield when a cell pops under the
    // craft.
    PopEmpCells(state);

    const pyl::Sprite& sprite = engine.Sprite();
    for (std::int32_t shot = kEnemyShotFirst; shot <= kEnemyShotLast; ++shot) {
        if (!sprite.Enabled(shot)) continue;
        // Each kind's section compares the shot's kind as it stands after the sections before it.
        if (sprite.ID1(shot) == kShotGemPellet) PelletStep(state, shot);
        // A pellet removed by its own step now has kind 0 and matches none of the remaining tests.
        if (sprite.ID1(shot) == kShotSliderMine) MineStep(state, shot);
        if (sprite.ID1(shot) == kShotFlatLiner) FlatLinerStep(state, shot);
        if (sprite.ID1(shot) == kShotStalker) StalkerStep(state, shot);
        if (sprite.ID1(shot) == kShotSeeker) SeekerStep(state, shot, steerTimerFired);
    }
}

}  // namespace vostrel
