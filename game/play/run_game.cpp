// The game procedure: the set-up of one game, its frame loop with the fixed order of work in a frame, the
// dispatch by play state, and the three ways a game ends.
#include "play/run_game.h"

#include <array>
#include <string>
#include <utility>

#include "actors/color_strobes.h"
#include "actors/sector_actors.h"
#include "play/sector_play.h"
#include "pylengine/lib.h"
#include "pylengine/map.h"
#include "pylengine/pylarn_engine.h"
#include "pylengine/scene.h"
#include "pylengine/sprite.h"
#include "pylengine/sprite_pfx.h"
#include "pylengine/texture.h"
#include "pylengine/timer.h"
#include "pylplatform/input/input_script.h"
#include "pylplatform/window/window.h"
#include "shell/front_end.h"
#include "shell/sprite_sheet.h"

namespace vostrel {

namespace {

// The intervals of the play timers, kTimerBonus to kTimerSeekerSteer.
constexpr std::int32_t kPlayTimerIntervals[kPlayTimerCount] = {1000, 5000, 2000, 5000, 200};

std::string LevelName(std::int32_t levelType) {
    switch (levelType) {
        case kLevelLight:
            return "light";
        case kLevelNormal:
            return "normal";
        case kLevelHeavy:
            return "heavy";
        default:
            return "level type " + std::to_string(levelType);
    }
}

void ShuffleMapOrder(GameState& state) {
    for (std::int32_t i = 0; i < kMapCount; ++i) state.MapOrder[static_cast<std::size_t>(i)] = i + 1;
    const pyl::Lib& lib = state.Engine->Lib();
    for (int swap = 0; swap < 1000; ++swap) {
        const std::int32_t a = lib.GetNumber(1, kMapCount);
        const std::int32_t b = lib.GetNumber(1, kMapCount);
        std::swap(state.MapOrder[static_cast<std::size_t>(a - 1)], state.MapOrder[static_cast<std::size_t>(b - 1)]);
    }
    state.MapIndex = 1;
}

// The saved game's counters and map order; false (nothing taken) when its map order is not each map once.
bool ResumeSavedGame(GameState& state) {
    const ContinueMemory& saved = state.Continue;
    std::array<bool, kMapCount + 1> seen{};
    for (const std::int32_t map : saved.MapOrder) {
        if (map < 1 || map > kMapCount || seen[static_cast<std::size_t>(map)]) return false;
        seen[static_cast<std::size_t>(map)] = true;
    }
    static_cast<RunCounters&>(state) = saved;
    return true;
}

void RunStateWork(GameState& state, PlayStateId current) {
    switch (current) {
        case PlayStateId::PreLevel:
            RunSectorIntro(state);
            break;
        case PlayStateId::InPlay:
            RunPlayFrame(state);
            break;
        case PlayStateId::LossPause:
            RunLossPause(state);
            break;
        case PlayStateId::PostLevel:
            RunSectorOutro(state);
            break;
        case PlayStateId::GameOver:
            RunGameOver(state);
            break;
        case PlayStateId::Escape:
            RunQuitBox(state);
            break;
        case PlayStateId::None:
            break;
    }
}

}  // namespace

void SetUpGame(GameState& state) {
    pyl::PylarnEngine& engine = *state.Engine;
    SectorState& sector = state.Sector;
    // Every value of the game procedure starts afresh with each game.
    state.Play = PlayState{};

    sector.FadeStrobe = AddColorStrobe(state);
    sector.RingStrobe = AddColorStrobe(state);
    SetColorStrobe(state, sector.RingStrobe, 32, 32, 32, 128, 128, 128, 2, 1000, 0, 0);

    ShuffleMapOrder(state);
    // The game's own random numbers follow the engine's, so a run started from one seed replays.
    sector.Random.Seed(static_cast<std::uint32_t>(engine.Lib().GetNumber(1, 0x7FFFFFFE)));

    pyl::Bob& pointer = state.Play.PointerBob.emplace();
    pointer.OriginTopLeft(true);
    pointer.Enabled(true);
    pointer.Texture(kTextureSheet);
    constexpr SheetFrame kPointer = SheetFrameNamed(kSheetMousePointer);
    pointer.TextureRect(kPointer.SrcX, kPointer.SrcY, kPointer.Width, kPointer.Height);

    state.Play.State = PlayStateId::PreLevel;
    state.Play.SubState = SubStateId::GetInfo;
    sector.FirstSector = true;

    const bool resumed = state.ContinueGame && !state.Continue.Text.empty() && ResumeSavedGame(state);
    if (!resumed) {
        state.Successes = 0;
        state.Failures = 0;
        state.RankIndex = 1;
        state.Money = 0;
        state.Streak = 0;
        state.BestStreak = 0;
    }

    state.Play.NextPlayerShot = kPlayerShotFirst;
    sector.NextEnemyShot = kEnemyShotFirst;
    for (std::int32_t timer = kTimerBonus; timer <= kTimerSeekerSteer; ++timer)
        engine.Timer().Configure(timer, kPlayTimerIntervals[timer - kTimerBonus], true);

    state.Log("Game: " + LevelName(state.LevelType) + (state.PracticeMode ? ", practice" : "") +
              (resumed ? ", continued" : ""));
}

void RunGameFrame(GameState& state) {
    PlayState& play = state.Play;
    if (play.LeaveGame) return;
    pyl::PylarnEngine& engine = *state.Engine;
    if (engine.Scene().Lost()) {
        state.KeepRunning = false;
        play.LeaveGame = true;
        state.Log("Game ended: display device lost");
        return;
    }
    engine.Scene().Begin();
    StepGameKeys(state);
    engine.Texture().RenderFast(kTextureBackground, 0, 0, 500, 380, 12.0F, 4.0F, 255.0F, 0.0F, 2.0F, true, false, 5, 6);
    engine.SpritePFX().RenderExplosions(kExplosionsBelow);
    if (!state.Sector.FirstSector) engine.Map().Render(kSectorLayer);

    // The state's work is chosen by the state this frame began it with: a change made inside it takes
    // effect in the next frame.
    const PlayStateId current = play.State;
    RunStateWork(state, current);
    if (play.State != current) state.Log("Play state: " + std::string(PlayStateName(play.State)));

    engine.SpritePFX().RenderExplosions(kExplosionsAbove);
    DrawGameFrameEnd(state);
    engine.Scene().Render();
    if (state.FrameHook) state.FrameHook(state);
}

void CloseGame(GameState& state) {
    state.Play.PointerBob.reset();
    pyl::Sprite& sprite = state.Engine->Sprite();
    for (std::int32_t i = 1; i <= kLastPlaySprite; ++i) sprite.Enabled(i, false);
}

void RunGame(GameState& state) {
    if (!state.Engine) {
        state.KeepRunning = false;
        return;
    }
    const bool scripted = state.Window == nullptr || state.Window->IsHeadless();
    SetUpGame(state);
    while (!state.Play.LeaveGame) {
        // A closed window, or a headless run whose script has ended and so can receive no more input, ends
        // the program as a lost display does.
        if (plat::QuitRequested() || (scripted && plat::InputScript().QueuedFrames() == 0)) {
            state.KeepRunning = false;
            state.Log("Game closed without the quit box");
            break;
        }
        RunGameFrame(state);
    }
    CloseGame(state);
    state.Log("Game left");
}

}  // namespace vostrel
