// The switch step, which turns on the switch the craft has arrived on and wins the sector with the fourth,
// and the pick-up step, which takes a pick-up the craft touches.
#include <algorithm>

#include "actors/sector_actors.h"
#include "play/sector_play.h"
#include "pylengine/lib.h"
#include "pylengine/map.h"
#include "pylengine/numeric.h"
#include "pylengine/pylarn_engine.h"
#include "pylengine/sound.h"
#include "pylengine/sprite.h"
#include "pylengine/sprite_collide.h"
#include "pylengine/sprite_define.h"
#include "pylengine/sprite_pfx.h"
#include "shell/sprite_sheet.h"

namespace vostrel {

namespace {

constexpr std::int32_t kSwitchSpriteLast = kSwitchSpriteFirst + kSectorSwitches - 1;
constexpr std::int32_t kTopRank = 20;

// Sound, firework and, outside practice, the booking of the won sector; the sector end takes over next.
void WinSector(GameState& state) {
    pyl::PylarnEngine& engine = *state.Engine;
    engine.Sound().Play(kSoundLevelComplete);
    pyl::Lib& lib = engine.Lib();
    for (int burst = 0; burst < 20; ++burst) {
        const std::int32_t x = lib.GetNumber(100, 900);
        const std::int32_t y = lib.GetNumber(100, 660);
        const std::int32_t d = lib.GetNumber(0, 5);
        engine.SpritePFX().Explosion(29, static_cast<float>(x), static_cast<float>(y), 1.0F, 0.75F,
                                     static_cast<float>(100 * d), kExplosionsAbove, -1, -1, -1, 5, 2);
    }
    if (!state.PracticeMode) {
        ++state.Successes;
        // Money stops at the ends of its range rather than wrapping round (a saved game may start near one).
        state.Money = pyl::SaturateToInt32(static_cast<double>(state.Money) + state.Sector.SectorBonus);
        state.RankIndex = std::min(state.RankIndex + 1, kTopRank);
        ++state.Streak;
        state.BestStreak = std::max(state.BestStreak, state.Streak);
    }
    state.Play.State = PlayStateId::PostLevel;
    state.Play.SubState = SubStateId::Prep;
}

}  // namespace

void RunSwitchStep(GameState& state) {
    pyl::PylarnEngine& engine = *state.Engine;
    pyl::Sprite& sprite = engine.Sprite();
    const PlayState& play = state.Play;
    if (pyl::Round(engine.Map().GetAtSprite(kCraftBaseSprite, 0.0F, 0.0F, kSectorLayer)) != kTileSwitch) return;
    const std::int32_t s = engine.Map().ID1(static_cast<float>(play.CraftCellX / 40),
                                            static_cast<float>(play.CraftCellY / 40), kSectorLayer);
    // Only the four switch sprites are switches: a switch cell bound to no sprite is never counted.
    if (s < kSwitchSpriteFirst || s > kSwitchSpriteLast) return;
    if (sprite.Enabled(s)) return;

    engine.Sound().Play(kSoundSwitch);
    const auto x = static_cast<float>(play.CraftCellX);
    const auto y = static_cast<float>(play.CraftCellY);
    for (int burst = 0; burst < 4; ++burst) {
        const float size = pyl::ToSingle(state.Sector.Random.Next() + 0.5);
        engine.SpritePFX().Explosion(53, x, y, size, 1.0F, static_cast<float>(150 * burst), kExplosionsAbove, 128, 255,
                                     128, 5, 6);
    }
    static_cast<void>(engine.SpriteDefine().Activate(s, kSheetSwitchOn, x - 20.0F, y - 20.0F, true));

    ++state.Sector.SwitchesOn;
    if (state.Sector.SwitchesOn > 3) WinSector(state);
}

void RunPickUpStep(GameState& state) {
    const std::int32_t pickUp =
        state.Engine->SpriteCollide().Check(kCraftBaseSprite, kShieldPickUpFirst, kMissilePickUpLast);
    if (pickUp > 0) CollectPickUp(state, pickUp);
}

}  // namespace vostrel
