// The grenade step: the lobbed flight at 2 pixels a frame toward the target point, drawn above its ground
// point with its shadow below, and the burst on entering the target cell, which damages the walls of the
// 3 x 3 cells around it, the gems and diamonds within 100 pixels, and destroys the enemy shots in range.
#include <cstdlib>

#include "actors/sector_actors.h"
#include "play/player_shots.h"
#include "play/sector_play.h"
#include "pylengine/lib.h"
#include "pylengine/map.h"
#include "pylengine/numeric.h"
#include "pylengine/pylarn_engine.h"
#include "pylengine/sound.h"
#include "pylengine/sprite.h"
#include "pylengine/sprite_pfx.h"

namespace vostrel {

namespace {

constexpr float kStepPixels = 2.0F;

// The column or row of a pixel coordinate.
std::int32_t CellOf(float coordinate) {
    return pyl::Round(coordinate) / 40;
}

// Wall damage by the distance in cells (|dx| + |dy|) from the burst cell.
constexpr std::int32_t kWallDamage[3] = {7, 4, 1};

// Gem and diamond damage by the distance in pixels from the burst point; 0 beyond 100.
std::int32_t GemDamage(float distance) {
    if (distance <= 20.0F) return 7;
    if (distance <= 60.0F) return 4;
    if (distance <= 100.0F) return 1;
    return 0;
}

void Burst(GameState& state, std::int32_t grenade) {
    pyl::PylarnEngine& engine = *state.Engine;
    pyl::Sprite& sprite = engine.Sprite();
    const float bx = sprite.Data(grenade, kGrenadeTargetX);
    const float by = sprite.Data(grenade, kGrenadeTargetY);
    const std::int32_t column = CellOf(sprite.Data(grenade, kGrenadeGroundX));
    const std::int32_t row = CellOf(sprite.Data(grenade, kGrenadeGroundY));

    sprite.X(grenade, bx);
    sprite.Y(grenade, by);
    sprite.SetShadow(grenade, 0.0F, 0.0F, 0.0F, false);
    engine.Sound().Play(kSoundGrenadeExplode);
    pyl::SpritePFX& pfx = engine.SpritePFX();
    pfx.Explosion(72, bx, by, 2.0F, 2.0F, 0.0F, kExplosionsBelow, 0, 0, 128, 5, 6);
    pfx.Explosion(25, bx, by, 1.0F, 1.0F, 100.0F, kExplosionsAbove, -1, -1, -1, 5, 6);
    pfx.Explosion(8, bx, by, 2.0F, 1.5F, 200.0F, kExplosionsBelow, -1, -1, -1, 5, 6);
    sprite.Enabled(grenade, false);

    // Walls first, column by column; the outer ring and anything beyond it are never read.
    pyl::Map& map = engine.Map();
    for (std::int32_t dx = -1; dx <= 1; ++dx) {
        for (std::int32_t dy = -1; dy <= 1; ++dy) {
            const std::int32_t c = column + dx;
            const std::int32_t r = row + dy;
            if (c <= 0 || c >= kSectorColumns - 1 || r <= 0 || r >= kSectorRows - 1) continue;
            const std::int32_t code = pyl::Round(map.Value(static_cast<float>(c), static_cast<float>(r), kSectorLayer));
            if (IsWallTile(code)) DamageWall(state, c, r, kWallDamage[std::abs(dx) + std::abs(dy)], true);
        }
    }

    // Then gems and diamonds; bonus texts of earlier bursts are left alone.
    pyl::Lib& lib = engine.Lib();
    for (std::int32_t gem = kGemFirst; gem <= kDiamondLast; ++gem) {
        if (!sprite.Enabled(gem) || sprite.ID1(gem) == kGemDestroyed) continue;
        const std::int32_t damage = GemDamage(lib.GetDistance(bx, by, sprite.X(gem), sprite.Y(gem)));
        if (damage > 0) DamageGem(state, gem, damage);
    }

    // Then the enemy shots within two whole cells' distance (below 119.5 pixels); gem pellets stay.
    for (std::int32_t shot = kEnemyShotFirst; shot <= kEnemyShotLast; ++shot) {
        if (!sprite.Enabled(shot)) continue;
        if (pyl::Round(lib.GetDistance(bx, by, sprite.X(shot), sprite.Y(shot))) / 40 > 2) continue;
        switch (sprite.ID1(shot)) {
            case kShotSliderMine:
                DestroySliderMine(state, shot);
                break;
            case kShotFlatLiner:
                DestroyFlatLiner(state, shot);
                break;
            case kShotStalker:
                DestroyStalker(state, shot);
                break;
            case kShotSeeker:
                DestroySeeker(state, shot);
                break;
            default:
                break;
        }
    }
}

}  // namespace

void UpdateGrenade(GameState& state, std::int32_t grenade) {
    pyl::PylarnEngine& engine = *state.Engine;
    pyl::Sprite& sprite = engine.Sprite();
    const pyl::Lib& lib = engine.Lib();
    const float launchX = sprite.Data(grenade, kGrenadeLaunchX);
    const float launchY = sprite.Data(grenade, kGrenadeLaunchY);
    const float targetX = sprite.Data(grenade, kGrenadeTargetX);
    const float targetY = sprite.Data(grenade, kGrenadeTargetY);
    float groundX = sprite.Data(grenade, kGrenadeGroundX);
    float groundY = sprite.Data(grenade, kGrenadeGroundY);

    // A fixed step per frame, not scaled by the frame's length.
    const float before = lib.GetDistance(groundX, groundY, targetX, targetY);
    const pyl::PylXY step = lib.GetDirection(sprite.Data(grenade, kGrenadeHeading), kStepPixels);
    groundX += step.X;
    groundY += step.Y;
    const float flown = lib.GetDistance(launchX, launchY, groundX, groundY);
    const std::int32_t left = pyl::Round(lib.GetDistance(groundX, groundY, targetX, targetY));
    // Moving away from the target means the path has passed it: the grenade lands on the target.
    if (before < static_cast<float>(left)) {
        groundX = targetX;
        groundY = targetY;
    }
    sprite.Data(grenade, kGrenadeGroundX, groundX);
    sprite.Data(grenade, kGrenadeGroundY, groundY);

    // Highest halfway: the height is the nearer of the two ends of the path.
    const std::int32_t lift = pyl::Round(flown > static_cast<float>(left) ? static_cast<float>(left) : flown);
    const std::int32_t liftX = lift / 5;
    const std::int32_t liftY = lift / 2;
    sprite.X(grenade, groundX - static_cast<float>(liftX));
    sprite.Y(grenade, groundY - static_cast<float>(liftY));
    sprite.SetShadow(grenade, 64.0F, static_cast<float>(liftX), static_cast<float>(liftY));

    if (CellOf(groundX) == CellOf(targetX) && CellOf(groundY) == CellOf(targetY)) Burst(state, grenade);
}

}  // namespace vostrel
