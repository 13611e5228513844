// The sector end: the sector is dimmed, the blank info panel slides in, and then the game goes on with the
// next sector (saved first) or ends with the streak bonus, the high-score entry and the game-over music.
#include "actors/code_penalties.h"
#include "actors/sector_actors.h"
#include "play/run_game.h"
#include "pylengine/lib.h"
#include "pylengine/map.h"
#include "pylengine/music.h"
#include "pylengine/numeric.h"
#include "pylengine/pylarn_engine.h"
#include "pylengine/sound.h"
#include "pylengine/sprite.h"
#include "pylengine/texture.h"
#include "shell/key_letters.h"

namespace vostrel {

namespace {

constexpr float kPanelRestX = 262.0F;
constexpr std::int32_t kGameOverTrack = 2;

// The settings store is written at once, so a saved game outlives a program that does not shut down in order.
void StoreSettings(GameState& state) {
    if (!state.Settings->Save()) state.Log("The saved game could not be stored.");
}

void SaveRunningGame(GameState& state) {
    if (!state.Settings) return;
    ContinueMemory& saved = state.Continue;
    static_cast<RunCounters&>(saved) = state;
    if (!SaveContinueMemory(*state.Settings, state.PlayerName, saved)) state.Log("The game could not be saved.");
    StoreSettings(state);
}

void ClearSavedGame(GameState& state) {
    if (!state.Settings) return;
    static_cast<void>(ClearContinueMemory(*state.Settings, state.PlayerName, state.Continue));
    StoreSettings(state);
}

std::int32_t EnterHighScore(GameState& state, std::int32_t money) {
    const std::string rank = state.RankIndex >= 1 && state.RankIndex <= kRankCount
                                 ? state.RankTitles[static_cast<std::size_t>(state.RankIndex - 1)]
                                 : std::string();
    if (!state.Crypt) return InsertHighScore(state.HighScores, state.PlayerName, rank, state.Successes, money);
    HighScoreFile file(*state.Crypt, state.Paths.HighScoreFile(), GameKeyLetters().First,
                       [&state](std::string_view line) { state.Log(line); });
    return file.Insert(state.HighScores, state.PlayerName, rank, state.Successes, money);
}

void EndGame(GameState& state) {
    pyl::PylarnEngine& engine = *state.Engine;
    const bool penalised = AnyPenalizedCodeActive(state.CheatCodes);
    if (!penalised) ClearSavedGame(state);
    state.Money =
        pyl::SaturateToInt32(static_cast<double>(state.Money) + StreakBonus(state.LevelType, state.BestStreak));
    // The table takes the money after the code penalties; Money keeps the full amount for the game-over screen.
    const std::int32_t entry = penalised ? ApplyCodePenalties(state.CheatCodes, state.Money) : state.Money;
    state.Play.ScoreRankPosition = EnterHighScore(state, entry);
    state.Play.State = PlayStateId::GameOver;
    state.Play.SubState = SubStateId::None;
    engine.Music().StopMusic();
    PlayTrack(engine.Music(), state.Tracks, state.Volumes.Music, kGameOverTrack, true);
}

void Prep(GameState& state) {
    pyl::PylarnEngine& engine = *state.Engine;
    pyl::Sprite& sprite = engine.Sprite();
    engine.Sound().StopSound(kSoundSeekerFlying);
    for (const std::int32_t off :
         {kHudSprite, kCrossHairSprite, kCraftShieldSprite, kCraftTurretSprite, kCraftBaseSprite})
        sprite.Enabled(off, false);
    for (std::int32_t i = kShieldPickUpFirst; i <= kLastPlaySprite; ++i) {
        if (sprite.Enabled(i)) sprite.Alpha(i, 128.0F);
    }
    pyl::Map& map = engine.Map();
    for (std::int32_t y = 0; y < kSectorRows; ++y) {
        for (std::int32_t x = 0; x < kSectorColumns; ++x)
            map.Alpha(static_cast<float>(x), static_cast<float>(y), kSectorLayer, 128.0F);
    }
    state.Play.Caption.SlideX = -500.0F;
    state.Play.SubState = SubStateId::SlideSquare;
    sprite.Render();
}

void SlideSquare(GameState& state) {
    pyl::PylarnEngine& engine = *state.Engine;
    float& slideX = state.Play.Caption.SlideX;
    engine.Lib().VarAddLimit(slideX, 0.5F, -1000.0F, kPanelRestX, true);
    engine.Sprite().Render();
    engine.Texture().RenderFastest(kTexturePanel, 0, 0, 500, 500, slideX, 134.0F);
    if (slideX < kPanelRestX) return;
    if (GameFinished(state.LevelType, state.PracticeMode, state.Successes + state.Failures)) {
        EndGame(state);
        return;
    }
    if (!AnyPenalizedCodeActive(state.CheatCodes) && !state.PracticeMode) SaveRunningGame(state);
    state.Play.State = PlayStateId::PreLevel;
    state.Play.SubState = SubStateId::GetInfo;
}

}  // namespace

bool GameFinished(std::int32_t levelType, bool practice, std::int32_t sectorsPlayed) {
    if (practice) return false;
    if (levelType == kLevelLight) return sectorsPlayed >= 10;
    return (levelType == kLevelNormal || levelType == kLevelHeavy) && sectorsPlayed >= 20;
}

std::int32_t StreakBonus(std::int32_t levelType, std::int32_t bestStreak) {
    // Worked in double, where the product is exact, and held at the ends of the 32-bit range.
    return pyl::SaturateToInt32(static_cast<double>(bestStreak) * (levelType == kLevelHeavy ? 2000 : 1000));
}

void RunSectorOutro(GameState& state) {
    if (state.Play.SubState == SubStateId::Prep) {
        Prep(state);
    } else if (state.Play.SubState == SubStateId::SlideSquare) {
        SlideSquare(state);
    }
}

}  // namespace vostrel
