// The player's weapons: pellets in bursts while mouse button 1 is held, and per press of button 2 a missile
// along the turret or, at the top missile level, a grenade thrown at the pointer; each shot is started on
// a free player-shot sprite at the craft.
#include <algorithm>
#include <array>
#include <optional>

#include "actors/sector_actors.h"
#include "play/sector_play.h"
#include "pylengine/lib.h"
#include "pylengine/mouse.h"
#include "pylengine/pylarn_engine.h"
#include "pylengine/sound.h"
#include "pylengine/sprite.h"
#include "pylengine/sprite_define.h"
#include "pylengine/sprite_engine.h"
#include "pylengine/sprite_pfx.h"
#include "shell/sprite_sheet.h"

namespace vostrel {

namespace {

// Pellets and missiles fly at 0.3 pixels per ms and leave play outside the 1000 x 760 field.
constexpr float kShotVelocity = 0.3F;
constexpr float kFieldRight = 1000.0F;
constexpr float kFieldBottom = 760.0F;

constexpr std::int32_t kBurstLength = 3;
constexpr std::int32_t kMissileGapMs = 750;
constexpr std::int32_t kTopWeaponLevel = 5;
constexpr std::int32_t kFullStock = 5;
constexpr float kGrenadeNearest = 30.0F;
constexpr float kGrenadeFarthest = 230.0F;

struct PelletTiming {
    std::int32_t ShotGapMs;
    std::int32_t BurstPauseMs;
};
// By pellet level 1 to 5; levels 4 and 5 fire bigger, tighter pellets at the rhythm of 2 and 3.
constexpr std::array<PelletTiming, 5> kPelletTimings{{{250, 1000}, {200, 750}, {150, 500}, {200, 750}, {150, 500}}};

// The pellet level held to the table, so a stray value can neither index outside it nor divide by 0.
std::int32_t PelletLevelOf(const GameState& state) {
    return std::clamp(state.Sector.PelletLevel, 1, kTopWeaponLevel);
}

// More than `gapMs` since `last`, or no shot yet.
bool WaitedLongerThan(std::int32_t now, const std::optional<std::int32_t>& last, std::int32_t gapMs) {
    return !last.has_value() || TickDiff(now, *last) > gapMs;
}

void StartPellet(GameState& state, std::int32_t shot) {
    pyl::PylarnEngine& engine = *state.Engine;
    pyl::Sprite& sprite = engine.Sprite();
    const std::int32_t level = PelletLevelOf(state);
    static_cast<void>(engine.SpriteDefine().Activate(shot, kSheetPellet, sprite.X(kCraftBaseSprite),
                                                     sprite.Y(kCraftBaseSprite), true));
    sprite.ID1(shot, kPlayerShotPellet);
    sprite.SetRGB(shot, 128.0F, 128.0F, 255.0F);
    sprite.Alpha(shot, 200.0F);
    if (level > 3) sprite.Scaled(shot, 1.5F);

    // The difference of two uniform draws: up to 6 / level degrees either side, most often near the turret.
    const double r1 = state.Sector.Random.Next();
    const double r2 = state.Sector.Random.Next();
    const double turret = sprite.Rotate(kCraftTurretSprite);
    const auto aim = static_cast<float>(turret - 6.0 * r1 / level + 6.0 * r2 / level);
    static_cast<void>(engine.SpriteEngine().Shoot(shot, aim, kShotVelocity, 0.0F, 0.0F, kFieldRight, kFieldBottom));
}

void StartMissile(GameState& state, std::int32_t shot, std::int32_t now) {
    pyl::PylarnEngine& engine = *state.Engine;
    pyl::Sprite& sprite = engine.Sprite();
    static_cast<void>(engine.SpriteDefine().Activate(shot, kSheetFlatLinerBlue, sprite.X(kCraftBaseSprite),
                                                     sprite.Y(kCraftBaseSprite), true));
    sprite.ID1(shot, kPlayerShotMissile);
    sprite.Data(shot, kMissileTurnTick, static_cast<float>(now));
    // The heading is kept as flown, unwrapped; drawing takes it through the engine's angle table.
    const float heading = sprite.Rotate(kCraftTurretSprite);
    sprite.Rotate(shot, heading);
    engine.SpritePFX().ParticleOn(shot, 6.0F, 0.0F, 0.0F, false, 0.5F, 50.0F, 0.0F, 0.5F, -0.5F, 1.0F, 1.0F, false,
                                  1.0F, 0.0F, 0.0F, 0.0F, 0.0F, false, 128.0F, 128.0F, 255.0F, 5, 6);
    static_cast<void>(engine.SpriteEngine().Shoot(shot, heading, kShotVelocity, 0.0F, 0.0F, kFieldRight, kFieldBottom));
}

void StartGrenade(GameState& state, std::int32_t shot, float targetX, float targetY) {
    pyl::PylarnEngine& engine = *state.Engine;
    pyl::Sprite& sprite = engine.Sprite();
    const float x = sprite.X(kCraftBaseSprite);
    const float y = sprite.Y(kCraftBaseSprite);
    static_cast<void>(engine.SpriteDefine().Activate(shot, kSheetGrenadeBlue, x, y, true));
    sprite.ID1(shot, kPlayerShotGrenade);
    // Launch point, target point, ground point (starting at the launch point) and heading: the grenade's
    // flight is stepped from these by the shot pass.
    sprite.Data(shot, kGrenadeLaunchX, x);
    sprite.Data(shot, kGrenadeLaunchY, y);
    sprite.Data(shot, kGrenadeTargetX, targetX);
    sprite.Data(shot, kGrenadeTargetY, targetY);
    sprite.Data(shot, kGrenadeGroundX, x);
    sprite.Data(shot, kGrenadeGroundY, y);
    sprite.Data(shot, kGrenadeHeading, engine.Lib().GetAngle(x, y, targetX, targetY));
    engine.SpriteEngine().SetRotatingRandom(shot, 5);
    engine.SpritePFX().Explosion(5, x, y, 2.0F, 0.5F, 0.0F, kExplosionsAbove, 128, 128, 255, 5, 6);
}

// One missile or grenade used; the stock never goes below 0, and cheat code 1 refills it.
void UseMissileStock(GameState& state) {
    std::int32_t& stock = state.Sector.MissileStock;
    stock = std::max(stock - 1, 0);
    if (CheatOn(state, CheatCode::FullMissiles)) stock = kFullStock;
}

void FirePellet(GameState& state, std::int32_t now) {
    PlayState& play = state.Play;
    const PelletTiming timing = kPelletTimings[static_cast<std::size_t>(PelletLevelOf(state) - 1)];
    if (!state.Engine->Mouse().Button1Pressed() || !WaitedLongerThan(now, play.LastPelletTick, timing.ShotGapMs))
        return;
    // Only a pause longer than the burst pause ends a burst; letting go of the button does not.
    if (WaitedLongerThan(now, play.LastPelletTick, timing.BurstPauseMs)) play.PelletBurstCount = 0;
    if (play.PelletBurstCount >= kBurstLength) return;
    const std::int32_t shot = FindFreePlayerShot(state);
    if (shot == 0) return;
    StartPellet(state, shot);
    state.Engine->Sound().Play(kSoundPelletAway);
    ++play.PelletBurstCount;
    play.LastPelletTick = now;
}

void FireMissileOrGrenade(GameState& state, std::int32_t now, bool pressed) {
    pyl::PylarnEngine& engine = *state.Engine;
    PlayState& play = state.Play;
    const SectorState& sector = state.Sector;
    if (!pressed || sector.MissileStock <= 0 || !WaitedLongerThan(now, play.LastMissileTick, kMissileGapMs)) return;

    if (sector.MissileLevel < kTopWeaponLevel) {
        const std::int32_t shot = FindFreePlayerShot(state);
        if (shot == 0) return;
        UseMissileStock(state);
        StartMissile(state, shot, now);
        engine.Sound().Play(kSoundFlatLinerAway);
        play.LastMissileTick = now;
        return;
    }

    const pyl::Sprite& sprite = engine.Sprite();
    const float targetX = engine.Mouse().X();
    const float targetY = engine.Mouse().Y();
    const float range =
        engine.Lib().GetDistance(sprite.X(kCraftBaseSprite), sprite.Y(kCraftBaseSprite), targetX, targetY);
    if (range < kGrenadeNearest || range > kGrenadeFarthest) return;
    const std::int32_t shot = FindFreePlayerShot(state);
    if (shot == 0) return;
    UseMissileStock(state);
    StartGrenade(state, shot, targetX, targetY);
    engine.Sound().Play(kSoundGrenadeAway);
    play.LastMissileTick = now;
}

}  // namespace

std::int32_t FindFreePlayerShot(GameState& state) {
    const pyl::Sprite& sprite = state.Engine->Sprite();
    std::int32_t& cursor = state.Play.NextPlayerShot;
    // A cursor outside the range would never come back to itself: it restarts at the range's start.
    if (cursor < kPlayerShotFirst || cursor > kPlayerShotLast) cursor = kPlayerShotFirst;
    const std::int32_t start = cursor;
    do {
        ++cursor;
        if (cursor > kPlayerShotLast) cursor = kPlayerShotFirst;
    } while (sprite.Enabled(cursor) && cursor != start);
    return cursor == start ? 0 : cursor;
}

void FirePlayerWeapons(GameState& state) {
    const std::int32_t now = GameTick(state);
    FirePellet(state, now);
    // The press is taken every frame, so one that finds nothing to fire is used up, not kept for later.
    const bool pressed = state.Engine->Mouse().Button2PressedOnce();
    FireMissileOrGrenade(state, now, pressed);
}

}  // namespace vostrel
