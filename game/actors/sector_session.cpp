// The set-up of sector play, the bring-in of a built sector, and one frame of play.
#include "actors/sector_session.h"

#include "actors/color_strobes.h"
#include "actors/sector_actors.h"
#include "pylengine/map.h"
#include "pylengine/pylarn_engine.h"
#include "pylengine/scene.h"
#include "pylengine/sprite.h"
#include "pylengine/sprite_pfx.h"
#include "pylengine/timer.h"

namespace vostrel {

// SeedGame comes first, and the cursor and flag are written after it. The timers and strobes live
// in the engine and in state, so a caller makes this call once per game, before the first
// EnterNextSector.
void StartSectorPlay(GameState& state, std::uint32_t seed) {
    SeedGame(state, seed);
    SectorState& s = state.Sector;
    s.NextEnemyShot = kEnemyShotFirst;
    s.FirstSector = true;
    pyl::Timer& timer = state.Engine->Timer();
    timer.Configure(1, 1000, true);  // the bonus countdown
    timer.Configure(2, 5000, true);
    timer.Configure(3, 2000, true);  // slider mines
    timer.Configure(4, 5000, true);  // seekers
    timer.Configure(5, 200, true);   // seeker steering
    s.FadeStrobe = AddColorStrobe(state);
    s.RingStrobe = AddColorStrobe(state);
    SetColorStrobe(state, s.RingStrobe, 32, 32, 32, 128, 128, 128, 2, 1000, 0, 0);
}

bool EnterNextSector(GameState& state) {
    // A failed build returns before gems, map, timers or the first-sector flag are touched here.
    if (!BuildSector(state)) return false;
    pyl::PylarnEngine& engine = *state.Engine;
    pyl::Sprite& sprite = engine.Sprite();
    pyl::Map& map = engine.Map();
    // Gem and diamond slots are walked as one run, so their numbers must stay adjacent. Slots
    // marked kGemNone stay as they are.
    for (std::int32_t i = kGemFirst; i <= kDiamondLast; ++i) {
        if (sprite.ID1(i) != kGemNone) sprite.Enabled(i, true);
    }
    static_cast<void>(map.BufferToMap(1, 1));
    for (std::int32_t y = 0; y < kSectorRows; ++y) {
        for (std::int32_t x = 0; x < kSectorColumns; ++x)
            map.Alpha(static_cast<float>(x), static_cast<float>(y), 1, 255.0F);
    }
    // Each switch sprite holds its column and row in data 1 and 2. Writing the sprite number into
    // that cell lets a map cell lead back to its switch.
    for (std::int32_t i = kSwitchSpriteFirst; i < kSwitchSpriteFirst + kSectorSwitches; ++i)
        map.ID1(sprite.Data(i, 1), sprite.Data(i, 2), 1, i);
    // Cleared only now, so BuildSector still sees the flag set for the first sector.
    state.Sector.FirstSector = false;
    engine.Timer().Reset(0);
    return true;
}

void StepSectorFrame(GameState& state) {
    pyl::PylarnEngine& engine = *state.Engine;
    UpdateColorStrobes(state);
    engine.Scene().Begin();
    engine.SpritePFX().RenderExplosions(1);
    engine.Map().Render();
    engine.Sprite().Render();
    engine.SpritePFX().RenderExplosions(2);
    engine.Scene().Render();
}

}  // namespace vostrel
