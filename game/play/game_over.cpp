// The game-over screen: the result panel with the money before and after the code penalties, the place in
// the high-score table and the streak bonus, until Space returns to the title screen.
#include "actors/code_penalties.h"
#include "play/run_game.h"
#include "pylengine/font.h"
#include "pylengine/key.h"
#include "pylengine/music.h"
#include "pylengine/numeric.h"
#include "pylengine/pylarn_engine.h"
#include "pylengine/texture.h"
#include "pylplatform/input/key_codes.h"

namespace vostrel {

namespace {

// Draws the whole result screen anew on each call, the panel first and the texts over it, and
// checks for the key that ends it. Write puts the result lines at a shared x of 275, so a line is
// placed by its y alone. The figures come from the game state as it stands; leaving is signalled
// through flags in that state.
void Write(pyl::PylarnEngine& engine, std::int32_t font, const std::string& text, float y, bool yellow) {
    engine.Font().Render(font, text, 275.0F, y, 2.0F, 255.0F, 1.0F, 1.0F, 1.0F, 255.0F, 255.0F, yellow ? 0.0F : 255.0F,
                         5, 6);
}

}  // namespace

void RunGameOver(GameState& state) {
    pyl::PylarnEngine& engine = *state.Engine;
    engine.Texture().RenderFastest(kTexturePanel, 0, 0, 500, 500, 262.0F, 134.0F);
    Write(engine, kFontLarge, "GAME OVER ~ " + state.PlayerName, 150.0F, true);
    std::string money = pyl::FormatMoney(state.Money);
    // The second amount appears only while a penalized code is active, giving a line of the form
    // "before >>> after*".
    if (AnyPenalizedCodeActive(state.CheatCodes))
        money += " >>> " + pyl::FormatMoney(ApplyCodePenalties(state.CheatCodes, state.Money)) + "*";
    Write(engine, kFontLarge, money, 200.0F, false);
    // RankIndex counts from 1, so rank 1 reads RankTitles[0]. An index of 0 or above kRankCount
    // gives an empty line instead of a read outside the titles.
    const std::string rank = state.RankIndex >= 1 && state.RankIndex <= kRankCount
                                 ? state.RankTitles[static_cast<std::size_t>(state.RankIndex - 1)]
                                 : std::string();
    Write(engine, kFontMedium, rank, 230.0F, true);
    // A position of 0 or below leaves this line out.
    if (state.Play.ScoreRankPosition > 0)
        Write(engine, kFontMedium, "This score ranks #" + pyl::FormatDigits(state.Play.ScoreRankPosition), 290.0F,
              false);
    Write(engine, kFontSmall, "Successes: " + pyl::FormatDigits(state.Successes), 350.0F, true);
    Write(engine, kFontSmall, "Failures: " + pyl::FormatDigits(state.Failures), 365.0F, true);
    Write(engine, kFontSmall,
          "Best Success Streak: " + pyl::FormatDigits(state.BestStreak) + " ... Gave a bonus of " +
              pyl::FormatMoney(StreakBonus(state.LevelType, state.BestStreak)),
          380.0F, false);
    engine.Font().Render(kFontSmall, "Press SPACEBAR to Return to Menu", 350.0F, 580.0F, 2.0F, 255.0F, 1.0F, 1.0F, 1.0F,
                         255.0F, 255.0F, 255.0F, 5, 6);
    if (engine.Key().PressedOnce(plat::kKeySpace)) {
        state.Play.LeaveGame = true;
        state.KeepRunning = true;
        // Without the hold, DrawGameFrameEnd would find no music playing after the stop below and
        // start another track.
        state.MusicHold = true;
        engine.Music().StopMusic();
        state.Log("Game over left");
    }
}

}  // namespace vostrel
