// The shield step of a play frame (the shield cheat codes, the damage flash, the craft's loss and the
// sector bonus countdown) and the loss pause that plays the craft's destruction out.
#include <algorithm>

#include "actors/sector_actors.h"
#include "play/craft.h"
#include "play/sector_play.h"
#include "pylengine/numeric.h"
#include "pylengine/pylarn_engine.h"
#include "pylengine/sound.h"
#include "pylengine/sprite.h"
#include "pylengine/sprite_engine.h"
#include "pylengine/sprite_pfx.h"
#include "pylengine/timer.h"

namespace vostrel {

namespace {

// One row of an explosion table. Offsets are in pixels from the point given to StartBursts, so the
// same table works wherever the craft is lost.
struct Burst {
    std::int32_t Style;
    float OffsetX, OffsetY;
    float Size, Speed, Delay;
    std::int32_t Red, Green, Blue;
};

// Takes a half-open range, with last one past the final row. All rows are handed over in the same
// call; only their Delay values spread them out in time.
void StartBursts(pyl::PylarnEngine& engine, float x, float y, const Burst* first, const Burst* last) {
    for (const Burst* b = first; b != last; ++b) {
        engine.SpritePFX().Explosion(b->Style, x + b->OffsetX, y + b->OffsetY, b->Size, b->Speed, b->Delay,
                                     kExplosionsBelow, b->Red, b->Green, b->Blue, 5, 6);
    }
}

// The craft is destroyed: its explosions start, it stops where it is, the failure is booked and the loss
// pause begins.
void LoseCraft(GameState& state) {
    pyl::PylarnEngine& engine = *state.Engine;
    pyl::Sprite& sprite = engine.Sprite();
    engine.Sound().Play(kSoundGrenadeExplode);
    constexpr Burst kBursts[] = {
        {9, 0, 0, 1.5F, 0.5F, 0.0F, -1, -1, -1},       {9, 0, 0, 1.0F, 1.0F, 200.0F, -1, -1, -1},
        {72, 0, 0, 2.0F, 0.5F, 500.0F, 128, 128, 255}, {72, 0, 0, 1.5F, 0.5F, 700.0F, 64, 64, 128},
        {72, 0, 0, 2.0F, 0.25F, 800.0F, 32, 32, 64},
    };
    const float x = sprite.X(kCraftBaseSprite);
    const float y = sprite.Y(kCraftBaseSprite);
    StartBursts(engine, x, y, std::begin(kBursts), std::end(kBursts));

    const std::int32_t now = GameTick(state);
    // RunLossPause measures its whole sequence from this integer tick. The copy put in the
    // sprite's data is a float, which holds whole numbers exactly only up to 16,777,216.
    state.Play.LossTick = now;
    sprite.Data(kCraftBaseSprite, kCraftLossTick, static_cast<float>(now));
    // Back to 0 so that both warning sounds of the loss pause can play; a stage left at 2 by an
    // earlier loss would silence them.
    sprite.Data(kCraftBaseSprite, kCraftWarningStage, 0.0F);
    engine.SpriteEngine().MoveToXY(kCraftBaseSprite, x, y, 0.15F);

    ++state.Failures;
    // Rank never drops below 1, the lowest rank ParseContinueMemory accepts. BestStreak is left
    // alone when the streak ends.
    state.RankIndex = std::max(state.RankIndex - 1, 1);
    state.Streak = 0;
    state.Sector.SectorBonus = 0;
    state.Play.State = PlayStateId::LossPause;
    state.Play.SubState = SubStateId::None;
}

}  // namespace

// The division is a whole-number one, so the size changes in steps of three shield points while
// the grey changes with every point. Shield 10 gives 0.5 and grey 5, shield 4 gives 2.5 and grey
// 155, and 0 or less gives 3.5 and grey 255. Above 10 the grey would fall below 0.
DamageFlash DamageFlashFor(std::int32_t shield) {
    const std::int32_t s = std::max(shield, 0);
    return DamageFlash{pyl::ToSingle(3.5 - static_cast<double>(s / 3)), 255 - 25 * s};
}

// The order matters: the cheats correct the shield first, so neither the flash nor the loss test
// sees a value they have undone. The craft is lost only below 0; a shield of exactly 0 still
// flies.
void RunShieldStep(GameState& state) {
    pyl::PylarnEngine& engine = *state.Engine;
    SectorState& sector = state.Sector;
    PlayState& play = state.Play;

    if (CheatOn(state, CheatCode::FullShield)) sector.Shield = 10;
    if (CheatOn(state, CheatCode::ShieldHolds) && sector.Shield < 0) {
        sector.Shield = 0;
        // With the shield put back to 0, a frame that also started at 0 would show no drop. The 1
        // keeps the flash for the hit.
        play.ShieldAtFrameStart = 1;
    }
    if (sector.Shield < play.ShieldAtFrameStart) {
        const DamageFlash flash = DamageFlashFor(sector.Shield);
        pyl::Sprite& sprite = engine.Sprite();
        engine.SpritePFX().Explosion(18, sprite.X(kCraftBaseSprite), sprite.Y(kCraftBaseSprite), flash.SizeScale, 2.0F,
                                     0.0F, kExplosionsAbove, flash.Grey, flash.Grey, flash.Grey, 5, 2);
    }
    // A sector is booked once: when the fourth switch was reached earlier in this frame, the win stands.
    if (!state.PracticeMode && sector.Shield < 0 && play.State != PlayStateId::PostLevel) LoseCraft(state);
    // Nothing stops the countdown at 0, and WinSector adds the bonus to the money, so a slow win
    // can cost money.
    if (engine.Timer().Check(kTimerBonus)) --sector.SectorBonus;
}

// The latest time is tested first, and the stage lets each warning play once. Frames at 510, 720
// and 1010 play the first warning, the second and the final blast. A jump from 480 to 750 goes
// straight to stage 2, so only one warning is heard.
void RunLossPause(GameState& state) {
    pyl::PylarnEngine& engine = *state.Engine;
    pyl::Sprite& sprite = engine.Sprite();
    const std::int32_t elapsed = TickDiff(GameTick(state), state.Play.LossTick);
    const float stage = sprite.Data(kCraftBaseSprite, kCraftWarningStage);
    if (elapsed > 1000) {
        engine.Sound().Play(kSoundStalkerExplode);
        engine.Sound().Play(kSoundGemExplode);
        constexpr Burst kBursts[] = {
            {8, 0, 0, 1.0F, 0.5F, 0.0F, -1, -1, -1},      {87, 0, 0, 0.75F, 1.0F, 0.0F, 0, 0, 255},
            {87, -10, -10, 0.75F, 1.0F, 0.0F, 0, 0, 255}, {87, 10, -10, 0.75F, 1.0F, 0.0F, 0, 0, 255},
            {87, -10, 10, 0.75F, 1.0F, 0.0F, 0, 0, 255},  {87, 10, 10, 0.75F, 1.0F, 0.0F, 0, 0, 255},
        };
        StartBursts(engine, sprite.X(kCraftBaseSprite), sprite.Y(kCraftBaseSprite), std::begin(kBursts),
                    std::end(kBursts));
        sprite.Enabled(kCraftBaseSprite, false);
        sprite.Enabled(kCraftTurretSprite, false);
        // The same state pair that WinSector sets, so a lost and a won sector enter the sector end
        // alike; the failure was already booked in LoseCraft.
        state.Play.State = PlayStateId::PostLevel;
        state.Play.SubState = SubStateId::Prep;
    } else if (elapsed > 700 && stage < 2.0F) {
        engine.Sound().Play(kSoundFlatLinerExplode);
        sprite.Data(kCraftBaseSprite, kCraftWarningStage, 2.0F);
    } else if (elapsed > 500 && stage < 1.0F) {
        engine.Sound().Play(kSoundFlatLinerExplode);
        sprite.Data(kCraftBaseSprite, kCraftWarningStage, 1.0F);
    }
    engine.Sprite().Render();
}

}  // namespace vostrel
