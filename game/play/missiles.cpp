// The missile step: what a player missile runs into, tested against the walls, the gems and diamonds, the
// pick-ups and the enemy shots in that order; when it touches nothing, its random drift and its speed.
#include <algorithm>

#include "actors/sector_actors.h"
#include "play/player_shots.h"
#include "play/sector_play.h"
#include "pylengine/lib.h"
#include "pylengine/map.h"
#include "pylengine/numeric.h"
#include "pylengine/pylarn_engine.h"
#include "pylengine/sound.h"
#include "pylengine/sprite.h"
#include "pylengine/sprite_collide.h"
#include "pylengine/sprite_engine.h"
#include "pylengine/sprite_pfx.h"

namespace vostrel {

namespace {

constexpr std::int32_t kTurnIntervalMs = 50;

// Every hit that stops the missile: its white burst, the sprite off and its kind cleared, its sound. The
// movement and the trail are left as they are; the sprite keeps its position for a stalker blast.
void EndMissile(GameState& state, std::int32_t missile) {
    pyl::PylarnEngine& engine = *state.Engine;
    pyl::Sprite& sprite = engine.Sprite();
    engine.SpritePFX().Explosion(15, sprite.X(missile), sprite.Y(missile), 0.5F, 1.0F, 0.0F, kExplosionsAbove, 255, 255,
                                 255, 5, 6);
    sprite.Enabled(missile, false);
    sprite.ID1(missile, kPlayerShotFree);
    engine.Sound().Play(kSoundFlatLinerExplode);
}

// The drift and speed of a missile that touched nothing: a random turn at most every 50 ms, narrower at
// higher levels, and the flight along the heading, which is never wrapped.
void FlyMissile(GameState& state, std::int32_t missile, std::int32_t level) {
    pyl::PylarnEngine& engine = *state.Engine;
    pyl::Sprite& sprite = engine.Sprite();
    const std::int32_t now = GameTick(state);
    if (TickDiff(now, pyl::Round(sprite.Data(missile, kMissileTurnTick))) > kTurnIntervalMs) {
        const double r1 = state.Sector.Random.Next();
        const double r2 = state.Sector.Random.Next();
        // The level is 1 to 5 in play; the floor only keeps a stray 0 from turning the heading into NaN.
        const double span = 5.0 / std::max(level, 1);
        sprite.Rotate(missile, pyl::ToSingle(sprite.Rotate(missile) + r1 * span - r2 * span));
        sprite.Data(missile, kMissileTurnTick, static_cast<float>(now));
    }
    const float speed = level == 4 ? 0.5F : 0.3F;
    const pyl::PylXY step = engine.Lib().GetDirection(sprite.Rotate(missile), speed);
    engine.SpriteEngine().Move(missile, step.X, step.Y, 0.0F, 0.0F, 1000.0F, 760.0F, 0.0F);
}

}  // namespace

void UpdateMissile(GameState& state, std::int32_t missile) {
    pyl::PylarnEngine& engine = *state.Engine;
    pyl::Sprite& sprite = engine.Sprite();
    const pyl::SpriteCollide& collide = engine.SpriteCollide();
    // Read every frame: a pick-up taken in flight strengthens the missile from the next frame on.
    const std::int32_t level = state.Sector.MissileLevel;
    const std::int32_t damage = level + 2;
    const float x = sprite.X(missile);
    const float y = sprite.Y(missile);

    if (IsWallTile(pyl::Round(engine.Map().GetAtPixelXY(x, y, kSectorLayer)))) {
        const pyl::PylXY cell = engine.Map().GetSpriteToXY(missile);
        DamageWall(state, pyl::Round(cell.X), pyl::Round(cell.Y), damage - 1, true);
        EndMissile(state, missile);
        return;
    }

    // Only the lowest-numbered overlapping sprite of each range counts, as for pellets.
    const std::int32_t gem = collide.Check(missile, kGemFirst, kDiamondLast);
    if (gem > 0) {
        if (sprite.ID1(gem) != kGemDestroyed) {
            EndMissile(state, missile);
            DamageGem(state, gem, damage);
        }
        return;
    }

    const std::int32_t pickUp = collide.Check(missile, kShieldPickUpFirst, kMissilePickUpLast);
    if (pickUp > 0) {
        CollectPickUp(state, pickUp);
        return;
    }

    const std::int32_t shot = collide.Check(missile, kEnemyShotFirst, kEnemyShotLast);
    if (shot > 0) {
        // Missiles destroy every enemy shot but gem pellets outright, without counting hits.
        switch (sprite.ID1(shot)) {
            case kShotSliderMine:
                EndMissile(state, missile);
                DestroySliderMine(state, shot);
                break;
            case kShotFlatLiner:
                EndMissile(state, missile);
                DestroyFlatLiner(state, shot);
                break;
            case kShotStalker:
                EndMissile(state, missile);
                DestroyStalker(state, shot);
                BlastAroundStalkerHit(state, x, y);
                break;
            case kShotSeeker:
                EndMissile(state, missile);
                DestroySeeker(state, shot);
                break;
            default:
                break;
        }
        return;
    }

    FlyMissile(state, missile, level);
}

}  // namespace vostrel
