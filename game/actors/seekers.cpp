// Black gems' seekers: the launch on the shared launch timer, each seeker's flight with its steering
// turns toward the craft, and the seeker count with its looping hum.
#include <cmath>

#include "actors/gem_attack.h"
#include "actors/sector_actors.h"
#include "pylengine/lib.h"
#include "pylengine/pylarn_engine.h"
#include "pylengine/sound.h"
#include "pylengine/sprite.h"
#include "pylengine/sprite_define.h"
#include "pylengine/sprite_engine.h"
#include "pylengine/sprite_pfx.h"
#include "pylengine/timer.h"
#include "shell/sprite_sheet.h"

namespace vostrel {

namespace {

constexpr float kSpeed = 0.1F;
// The craft less than this many degrees clockwise of the heading turns the seeker clockwise.
constexpr float kTurnSplit = 128.0F;
constexpr float kEdge = 20.0F;

bool CraftHeadsForStart(const GameState& state) {
    return state.Play.CraftCellX == state.Sector.StartX && state.Play.CraftCellY == state.Sector.StartY;
}

// A heading brought into 0 to below 360 (360 is stored as 0).
float WrapHeading(float heading) {
    if (heading >= 360.0F) heading -= 360.0F;
    if (heading < 0.0F) heading += 360.0F;
    return heading;
}

}  // namespace

void SeekerAttack(GameState& state, const GemTurn& turn, bool seekerTimerFired) {
    if (CheatOn(state, CheatCode::NoSeekers) || !seekerTimerFired || CraftHeadsForStart(state)) return;
    pyl::PylarnEngine& engine = *state.Engine;
    pyl::Sprite& sprite = engine.Sprite();
    pyl::Lib& lib = engine.Lib();
    const std::int32_t gem = turn.Gem;

    // Every black gem that gets here sets the next launch 5 to 15 s away, most often near 10.
    const std::int32_t shorter = lib.GetNumber(0, 5000);
    const std::int32_t longer = lib.GetNumber(0, 5000);
    engine.Timer().Configure(kTimerSeekerLaunch, 10000 - shorter + longer, true);
    if (sprite.ID2(gem) != 0) return;  // its seeker still flies

    const std::int32_t shot = TakeEnemyShotSlot(state);
    if (shot == 0) return;
    const float gemX = sprite.X(gem);
    const float gemY = sprite.Y(gem);
    static_cast<void>(engine.SpriteDefine().Activate(shot, kSheetSeeker, gemX, gemY, true));
    sprite.Hits(shot, 0);
    sprite.ID1(shot, kShotSeeker);
    sprite.ID2(shot, gem);
    sprite.ID2(gem, shot);
    engine.SpriteEngine().SetRotating(shot, 0.0F, 0.2F, 0.0F, 360.0F, 0.0F, 0.0F, true);
    engine.SpritePFX().ParticleOn(shot, 6.0F, 0.0F, 0.0F, true, 1.0F, 50.0F, 0.0F, 1.0F, -1.0F, 1.0F, 1.0F, false, 1.0F,
                                  0.0F, 0.0F, 0.0F, 0.0F, false, 96.0F, 96.0F, 96.0F, 5, 6);
    const float heading = WrapHeading(turn.CellBearing);
    sprite.Data(shot, kSeekerHeading, heading);
    static_cast<void>(engine.SpriteEngine().Shoot(shot, heading, kSpeed, 0.0F, 0.0F, 1000.0F, 760.0F, 0.0F, 0.0F));
    engine.Sound().Play(kSoundSeekerAway);
    engine.Sound().Play(kSoundSeekerFlying, true);
    ++state.Sector.SeekerCount;
    engine.SpritePFX().Explosion(38, gemX, gemY, 0.5F, 2.0F, 0.0F, kExplosionsAbove, 128, 128, 128, 5, 2);
}

void SeekerStep(GameState& state, std::int32_t shot, bool steerTimerFired) {
    pyl::PylarnEngine& engine = *state.Engine;
    pyl::Sprite& sprite = engine.Sprite();
    const float x = sprite.X(shot);
    const float y = sprite.Y(shot);
    if (x < kEdge || x > 1000.0F - kEdge || y < kEdge || y > 760.0F - kEdge) {
        // Leaving the field: no burst and no sound of its own.
        ReleaseSeeker(state, shot);
        RemoveEnemyShot(state, shot);
        LowerSeekerCount(state);
        return;
    }
    if (ShotHitsCraft(state, shot)) {
        HitCraft(state, shot);
        return;
    }
    if (!steerTimerFired || CraftHeadsForStart(state)) return;

    pyl::Lib& lib = engine.Lib();
    const float toCraft = lib.GetAngle(x, y, sprite.X(kCraftBaseSprite), sprite.Y(kCraftBaseSprite));
    float heading = sprite.Data(shot, kSeekerHeading);
    float diff = toCraft - heading;
    diff = std::fmod(diff, 360.0F);
    if (diff < 0.0F) diff += 360.0F;
    const bool clockwise = diff < kTurnSplit || (diff == kTurnSplit && lib.Chance(50));
    const auto turn = static_cast<float>(lib.GetNumber(15, 25));
    heading = WrapHeading(clockwise ? heading + turn : heading - turn);
    sprite.Data(shot, kSeekerHeading, heading);
    const pyl::PylXY step = lib.GetDirection(heading, kSpeed);
    engine.SpriteEngine().Move(shot, step.X, step.Y, 0.0F, 0.0F, 1000.0F, 760.0F, 0.0F);
}

void ReleaseSeeker(GameState& state, std::int32_t seeker) {
    pyl::Sprite& sprite = state.Engine->Sprite();
    const std::int32_t gem = sprite.ID2(seeker);
    // Only the gem whose link names this seeker is freed to launch again.
    if (gem >= kGemFirst && gem <= kGemLast && sprite.ID2(gem) == seeker) sprite.ID2(gem, 0);
}

void LowerSeekerCount(GameState& state) {
    std::int32_t& count = state.Sector.SeekerCount;
    --count;
    if (count <= 0) {
        count = 0;
        state.Engine->Sound().StopSound(kSoundSeekerFlying);
    }
}

}  // namespace vostrel
