// The pass over the player's shots and the pellet step: what a pellet runs into, tested against the walls,
// the gems and diamonds, the pick-ups and the enemy shots in that order; and the destruction of enemy
// shots that pellets, missiles and grenades share.
#include "play/player_shots.h"

#include <cmath>

#include "actors/gem_attack.h"
#include "actors/sector_actors.h"
#include "play/sector_play.h"
#include "pylengine/lib.h"
#include "pylengine/map.h"
#include "pylengine/numeric.h"
#include "pylengine/pylarn_engine.h"
#include "pylengine/sound.h"
#include "pylengine/sprite.h"
#include "pylengine/sprite_collide.h"
#include "pylengine/sprite_pfx.h"

namespace vostrel {

namespace {

// A stalker's hits are counted; it dies on a hit count that depends on the game's weight and progress.
bool StalkerDies(const GameState& state, std::int32_t hits) {
    if (state.LevelType == kLevelLight && hits > 0) return true;
    if (state.LevelType > kLevelLight && state.Successes < 10 && hits > 1) return true;
    return hits > 2;
}

// The pellet's own end: a small additive burst in its blue tint.
void SpendPellet(GameState& state, std::int32_t pellet, float size) {
    pyl::PylarnEngine& engine = *state.Engine;
    pyl::Sprite& sprite = engine.Sprite();
    engine.SpritePFX().Explosion(52, sprite.X(pellet), sprite.Y(pellet), size, 1.0F, 0.0F, kExplosionsAbove, 128, 128,
                                 255, 5, 2);
    sprite.Enabled(pellet, false);
    sprite.ID1(pellet, kPlayerShotFree);
    engine.Sound().Play(kSoundPelletExplode);
}

}  // namespace

bool IsWallTile(std::int32_t code) {
    return (code >= kTileFirstWall && code <= kTileLastWall) || (code >= kTileFirstCracked && code <= kTileLastCracked);
}

void DestroySliderMine(GameState& state, std::int32_t shot) {
    pyl::PylarnEngine& engine = *state.Engine;
    pyl::Sprite& sprite = engine.Sprite();
    const bool aqua = CheatOn(state, CheatCode::AquaMines);
    engine.SpritePFX().Explosion(72, sprite.X(shot), sprite.Y(shot), 1.0F, 1.0F, 0.0F, kExplosionsBelow, aqua ? 0 : 255,
                                 255, aqua ? 255 : 0, 5, 6);
    sprite.Enabled(shot, false);
    sprite.ID1(shot, kShotFree);
    engine.Sound().Play(kSoundSliderExplode);
}

void DestroyFlatLiner(GameState& state, std::int32_t shot) {
    pyl::PylarnEngine& engine = *state.Engine;
    pyl::Sprite& sprite = engine.Sprite();
    engine.SpritePFX().Explosion(15, sprite.X(shot), sprite.Y(shot), 0.5F, 1.0F, 0.0F, kExplosionsAbove, 255, 255, 255,
                                 5, 6);
    sprite.Enabled(shot, false);
    sprite.ID1(shot, kShotFree);
    engine.Sound().Play(kSoundFlatLinerExplode);
}

void DestroyStalker(GameState& state, std::int32_t shot) {
    pyl::PylarnEngine& engine = *state.Engine;
    pyl::Sprite& sprite = engine.Sprite();
    const float x = sprite.X(shot);
    const float y = sprite.Y(shot);
    engine.SpritePFX().Explosion(72, x, y, 1.0F, 1.0F, 0.0F, kExplosionsBelow, 255, 128, 255, 5, 6);
    engine.SpritePFX().Explosion(87, x, y, 0.5F, 1.0F, 0.0F, kExplosionsBelow, 128, 0, 128, 5, 6);
    sprite.Enabled(shot, false);
    sprite.ID1(shot, kShotFree);
    --state.Sector.StalkerCount;
    engine.Sound().Play(kSoundStalkerExplode);
}

void DestroySeeker(GameState& state, std::int32_t shot) {
    pyl::PylarnEngine& engine = *state.Engine;
    pyl::Sprite& sprite = engine.Sprite();
    engine.SpritePFX().Explosion(72, sprite.X(shot), sprite.Y(shot), 3.0F, 2.0F, 0.0F, kExplosionsBelow, 0, 0, 0, 5, 6);
    // The gem is freed while the seeker still carries its link and kind.
    ReleaseSeeker(state, shot);
    sprite.Enabled(shot, false);
    sprite.ID1(shot, kShotFree);
    engine.Sound().Play(kSoundSeekerExplode);
    LowerSeekerCount(state);
}

void BlastAroundStalkerHit(GameState& state, float x, float y) {
    pyl::PylarnEngine& engine = *state.Engine;
    pyl::Sprite& sprite = engine.Sprite();
    for (std::int32_t j = kEnemyShotFirst; j <= kEnemyShotLast; ++j) {
        if (!sprite.Enabled(j)) continue;
        if (!(engine.Lib().GetDistance(x, y, sprite.X(j), sprite.Y(j)) < 40.0F)) continue;
        switch (sprite.ID1(j)) {
            case kShotSliderMine:
                DestroySliderMine(state, j);
                break;
            case kShotFlatLiner:
                DestroyFlatLiner(state, j);
                break;
            case kShotStalker:
                DestroyStalker(state, j);
                break;
            default:
                break;
        }
    }
}

void UpdatePlayerShots(GameState& state) {
    pyl::Sprite& sprite = state.Engine->Sprite();
    for (std::int32_t shot = kPlayerShotFirst; shot <= kPlayerShotLast; ++shot) {
        if (!sprite.Enabled(shot)) continue;
        // Each step reads the kind afresh; a spent pellet's 0 matches none of the later steps.
        if (sprite.ID1(shot) == kPlayerShotPellet) UpdatePellet(state, shot);
        if (sprite.ID1(shot) == kPlayerShotMissile) UpdateMissile(state, shot);
        if (sprite.ID1(shot) == kPlayerShotGrenade) UpdateGrenade(state, shot);
    }
}

void UpdatePellet(GameState& state, std::int32_t pellet) {
    pyl::PylarnEngine& engine = *state.Engine;
    pyl::Sprite& sprite = engine.Sprite();
    const pyl::SpriteCollide& collide = engine.SpriteCollide();
    const float x = sprite.X(pellet);
    const float y = sprite.Y(pellet);
    // Taken at the hit, so a pick-up that raised the level counts from then on.
    const std::int32_t damage = state.Sector.PelletLevel > 3 ? 2 : 1;

    // Pellets burst on walls without harming them.
    if (IsWallTile(pyl::Round(engine.Map().GetAtPixelXY(x, y, kSectorLayer)))) {
        SpendPellet(state, pellet, 0.25F * sprite.Scaled(pellet));
        return;
    }

    // Only the lowest-numbered overlapping sprite of each range counts: a bonus text in front shields the
    // gems, pick-ups and enemy shots behind it for this frame.
    const std::int32_t gem = collide.Check(pellet, kGemFirst, kDiamondLast);
    if (gem > 0) {
        if (sprite.ID1(gem) != kGemDestroyed) {
            SpendPellet(state, pellet, 0.25F);
            DamageGem(state, gem, damage);
        }
        return;
    }

    const std::int32_t pickUp = collide.Check(pellet, kShieldPickUpFirst, kMissilePickUpLast);
    if (pickUp > 0) {
        CollectPickUp(state, pickUp);
        return;
    }

    const std::int32_t shot = collide.Check(pellet, kEnemyShotFirst, kEnemyShotLast);
    if (shot == 0) return;
    switch (sprite.ID1(shot)) {
        case kShotSliderMine:
            SpendPellet(state, pellet, 0.25F);
            DestroySliderMine(state, shot);
            break;
        case kShotFlatLiner:
            // A FlatLiner that survives lets the pellet fly on; it is hit again in every frame they overlap.
            sprite.Hits(shot, sprite.Hits(shot) + damage);
            if (sprite.Hits(shot) > 2) {
                SpendPellet(state, pellet, 0.25F);
                DestroyFlatLiner(state, shot);
            }
            break;
        case kShotStalker:
            sprite.Hits(shot, sprite.Hits(shot) + damage);
            SpendPellet(state, pellet, 0.25F);
            if (StalkerDies(state, sprite.Hits(shot))) {
                DestroyStalker(state, shot);
                BlastAroundStalkerHit(state, x, y);
            }
            break;
        default:
            // Gem pellets and seekers are not hurt by pellets.
            break;
    }
}

}  // namespace vostrel
