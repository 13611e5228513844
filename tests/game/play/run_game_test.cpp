// The game procedure: the set-up of new, continued and practice games, the state a frame works in, a win
// that stands over a shield below 0 in the same frame, the ends of a game, and one seed replaying a sector.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "actors/color_strobes.h"
#include "actors/sector_actors.h"
#include "game_world.h"
#include "pylengine/music.h"
#include "pylengine/sprite.h"
#include "pylplatform/input/key_codes.h"
#include "shell/front_end.h"

namespace {

using play_test::GameWorld;

class RunGame : public GameWorld {
protected:
    // A saved light game after 4 won and 2 lost sectors, at position 6 of a reversed map order.
    vostrel::ContinueMemory SavedGame() {
        vostrel::ContinueMemory saved;
        saved.LevelType = vostrel::kLevelLight;
        saved.Successes = 4;
        saved.Failures = 2;
        saved.Money = 12345;
        saved.RankIndex = 3;
        saved.Streak = 2;
        saved.BestStreak = 3;
        saved.MapIndex = 6;
        for (std::int32_t i = 0; i < vostrel::kMapCount; ++i) saved.MapOrder[static_cast<std::size_t>(i)] = 10 - i;
        EXPECT_TRUE(vostrel::SaveContinueMemory(*state_.Settings, state_.PlayerName, saved));
        return saved;
    }
    std::vector<float> GemLayout() {
        std::vector<float> layout;
        for (std::int32_t i = vostrel::kGemFirst; i <= vostrel::kDiamondLast; ++i) {
            layout.push_back(static_cast<float>(Sprites().ID1(i)));
            layout.push_back(Sprites().X(i));
            layout.push_back(Sprites().Y(i));
        }
        return layout;
    }
};

TEST_F(RunGame, SetsUpNewContinuedAndPracticeGames) {
    struct Case {
        const char* Name;
        bool Saved;
        bool ContinueGame;
        bool Practice;
        bool Resumes;
    };
    const Case cases[] = {
        {"new game beside a saved one", true, false, false, false},
        {"continued game", true, true, false, true},
        {"continue flag without a saved game", false, true, false, false},
        {"practice game", true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        vostrel::ContinueMemory saved;
        ASSERT_TRUE(vostrel::ClearContinueMemory(*state_.Settings, state_.PlayerName, state_.Continue));
        if (c.Saved) state_.Continue = saved = SavedGame();
        state_.LevelType = vostrel::kLevelNormal;
        state_.ContinueGame = c.ContinueGame;
        state_.PracticeMode = c.Practice;
        state_.Successes = state_.Failures = state_.Money = state_.Streak = state_.BestStreak = 77;
        state_.Play.LeaveGame = true;
        state_.Play.ReturnState = vostrel::PlayStateId::InPlay;
        vostrel::SetUpGame(state_);

        EXPECT_EQ(state_.Play.State, vostrel::PlayStateId::PreLevel);
        EXPECT_EQ(state_.Play.SubState, vostrel::SubStateId::GetInfo);
        EXPECT_TRUE(state_.Sector.FirstSector);
        EXPECT_FALSE(state_.Play.LeaveGame);
        EXPECT_EQ(state_.Play.ReturnState, vostrel::PlayStateId::None);
        EXPECT_EQ(state_.Play.NextPlayerShot, 60);
        EXPECT_EQ(state_.Sector.NextEnemyShot, 100);
        EXPECT_TRUE(state_.Play.PointerBob.has_value());
        std::array<std::int32_t, vostrel::kMapCount> sorted = state_.MapOrder;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::array<std::int32_t, 10>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
        if (c.Resumes) {
            EXPECT_EQ(state_.LevelType, 1);
            EXPECT_EQ(std::vector<std::int32_t>({state_.Successes, state_.Failures, state_.Money, state_.RankIndex,
                                                 state_.Streak, state_.BestStreak}),
                      std::vector<std::int32_t>({4, 2, 12345, 3, 2, 3}));
            EXPECT_EQ(state_.MapOrder, saved.MapOrder);
            EXPECT_EQ(state_.MapIndex, 6);
        } else {
            EXPECT_EQ(state_.LevelType, 2);
            EXPECT_EQ(std::vector<std::int32_t>({state_.Successes, state_.Failures, state_.Money, state_.RankIndex,
                                                 state_.Streak, state_.BestStreak}),
                      std::vector<std::int32_t>({0, 0, 0, 1, 0, 0}));
            EXPECT_EQ(state_.MapIndex, 1);
        }
        // The first frame builds the next map of the order: position 7 of a continued game, 2 of a new one.
        Frame();
        ASSERT_EQ(state_.Play.SubState, vostrel::SubStateId::ShowInfo);
        const std::int32_t position = c.Resumes ? 7 : 2;
        EXPECT_EQ(state_.MapIndex, position);
        const std::int32_t map = state_.MapOrder[static_cast<std::size_t>(position - 1)];
        const std::string& caption = state_.Play.Caption.Name;
        ASSERT_EQ(caption.size(), 5U);
        EXPECT_EQ(caption.back(), static_cast<char>('A' + map - 1));
        EXPECT_TRUE(std::all_of(caption.begin(), caption.end() - 1, [](char d) { return d >= '0' && d <= '9'; }));
        EXPECT_GE(caption[0], '1');
        // The saved game is left as it was.
        EXPECT_EQ(vostrel::LoadContinueMemory(*state_.Settings, state_.PlayerName).Text, saved.Text);
    }
}

TEST_F(RunGame, OneSeedReplaysTheShuffleAndTheSector) {
    const auto played = [this](std::uint32_t seed) {
        vostrel::SeedGame(state_, seed);
        state_.LevelType = vostrel::kLevelNormal;
        vostrel::SetUpGame(state_);
        Frame();
        std::vector<float> layout = GemLayout();
        for (const std::int32_t map : state_.MapOrder) layout.push_back(static_cast<float>(map));
        return layout;
    };
    const std::vector<float> first = played(1234);
    EXPECT_EQ(played(1234), first);
    EXPECT_NE(played(99), first);
}

TEST_F(RunGame, AFourthSwitchStandsOverAShieldBelowZeroInTheSameFrame) {
    StartGame(2);
    EnterPlay();
    // What the switch step leaves when the fourth switch and the loss fall in one frame: the win is booked and
    // the state has moved on, so the shield step of that frame skips its loss test.
    state_.Play.State = vostrel::PlayStateId::PostLevel;
    state_.Play.SubState = vostrel::SubStateId::Prep;
    state_.Sector.Shield = -1;
    state_.Successes = 1;
    std::vector<vostrel::PlayStateId> states;
    for (int i = 0; i < 200 && !InState(vostrel::PlayStateId::PreLevel, vostrel::SubStateId::ShowInfo); ++i) {
        Frame();
        if (states.empty() || states.back() != state_.Play.State) states.push_back(state_.Play.State);
    }
    EXPECT_EQ(states, (std::vector{vostrel::PlayStateId::PostLevel, vostrel::PlayStateId::PreLevel}));
    EXPECT_EQ(state_.Successes, 1);
    EXPECT_EQ(state_.Failures, 0);
    EXPECT_EQ(state_.Sector.Shield, 10);  // the next sector is built
}

TEST_F(RunGame, EscOpensTheBoxBeforeTheStateWorksAndHeldReopensItAfterN) {
    StartGame(2);
    // Esc and a mouse press in one frame: the frame already runs as the quit box, so the panel stays.
    KeyDown(plat::kKeyEscape);
    plat::InputScript().PressButton(1);
    Frame();
    EXPECT_TRUE(InState(vostrel::PlayStateId::Escape, vostrel::SubStateId::ShowInfo));
    EXPECT_EQ(state_.Play.ReturnState, vostrel::PlayStateId::PreLevel);
    EXPECT_EQ(Engine().Mouse().X(), 512.0F);
    EXPECT_EQ(Engine().Mouse().Y(), 400.0F);
    plat::InputScript().ReleaseButton(1);
    // N refuses; Esc still held opens the box again in the next frame.
    KeyDown(plat::kKeyN);
    Frame();
    EXPECT_TRUE(InState(vostrel::PlayStateId::PreLevel, vostrel::SubStateId::ShowInfo));
    KeyUp(plat::kKeyN);
    Frame();
    EXPECT_TRUE(InState(vostrel::PlayStateId::Escape, vostrel::SubStateId::ShowInfo));
    KeyUp(plat::kKeyEscape);
    PressKey(plat::kKeyN);
    EXPECT_TRUE(InState(vostrel::PlayStateId::PreLevel, vostrel::SubStateId::ShowInfo));
    Frame();
    EXPECT_TRUE(InState(vostrel::PlayStateId::PreLevel, vostrel::SubStateId::ShowInfo));
}

TEST_F(RunGame, AConfirmedQuitEndsTheGameWithEverySpriteOff) {
    StartGame(2);
    EnterPlay();
    ASSERT_TRUE(Sprites().Enabled(vostrel::kCraftBaseSprite));
    state_.KeepRunning = false;
    PressKey(plat::kKeyEscape);
    KeyDown(plat::kKeyY);
    Frame();
    EXPECT_TRUE(state_.Play.LeaveGame);
    EXPECT_TRUE(state_.KeepRunning);
    EXPECT_TRUE(state_.MusicHold);
    EXPECT_FALSE(Engine().Music().IsPlaying());
    // Later frames do nothing; leaving switches every sprite off.
    const vostrel::PlayStateId before = state_.Play.State;
    Frame();
    EXPECT_EQ(state_.Play.State, before);
    // Every slot on, the enemy shots and switch lights above 99 included, so each one shows being switched off.
    for (std::int32_t i = 1; i <= 199; ++i) Sprites().Enabled(i, true);
    vostrel::CloseGame(state_);
    for (std::int32_t i = 1; i <= 199; ++i) EXPECT_FALSE(Sprites().Enabled(i)) << i;
    EXPECT_FALSE(state_.Play.PointerBob.has_value());
}

TEST_F(RunGame, TheRingStrobeOfANewGamePulsesBetweenGreysOverASecond) {
    vostrel::SetUpGame(state_);
    const std::int32_t ring = state_.Sector.RingStrobe;
    EXPECT_EQ(ring, state_.Sector.FadeStrobe + 1);
    struct Step {
        std::int32_t Ms;
        std::int32_t Grey;
        bool Phase;
    };
    for (const Step& s : {Step{0, 32, true}, Step{500, 80, true}, Step{500, 128, false}, Step{750, 56, false}}) {
        clock_.Advance(s.Ms);
        vostrel::UpdateColorStrobes(state_);
        EXPECT_EQ(vostrel::GetStrobeRed(state_, ring), s.Grey);
        EXPECT_EQ(vostrel::GetStrobeBlue(state_, ring), s.Grey);
        EXPECT_EQ(vostrel::GetStrobePhase(state_, ring), s.Phase);
    }
}

TEST_F(RunGame, TheBonusCountsItsFirstSecondFromTheStartOfPlay) {
    StartGame(2);
    // The info panel and the fade-in take well over a second of game time before play begins.
    EnterPlay();
    const std::int32_t bonus = state_.Sector.SectorBonus;
    const auto bonusBelow = [this](std::int32_t value) {
        return [this, value] { return state_.Sector.SectorBonus < value; };
    };
    EXPECT_EQ(FramesUntil(bonusBelow(bonus), 200), 1000);
    EXPECT_EQ(state_.Sector.SectorBonus, bonus - 1);
    EXPECT_EQ(FramesUntil(bonusBelow(bonus - 1), 200), 1000);
}

TEST_F(RunGame, ASectorThatCannotBeBuiltEndsTheGameInOrder) {
    state_.LevelType = 0;  // no recipe
    vostrel::SetUpGame(state_);
    Frame();
    EXPECT_TRUE(state_.Play.LeaveGame);
    EXPECT_TRUE(state_.KeepRunning);
}

// The session log names each play state and sub-state as it always has ("ESCAPE" in capitals); the names are
// looked up by the enum's order, so a state added or moved out of step with the table shows here.
TEST(PlayStateNames, TheLogNamesEveryStateAndSubStateAsBefore) {
    using vostrel::PlayStateId;
    using vostrel::SubStateId;
    const std::vector<std::pair<PlayStateId, std::string_view>> states = {{PlayStateId::None, ""},
                                                                          {PlayStateId::PreLevel, "PreLevel"},
                                                                          {PlayStateId::InPlay, "InPlay"},
                                                                          {PlayStateId::LossPause, "LossPause"},
                                                                          {PlayStateId::PostLevel, "PostLevel"},
                                                                          {PlayStateId::GameOver, "GameOver"},
                                                                          {PlayStateId::Escape, "ESCAPE"}};
    for (const auto& [state, name] : states) EXPECT_EQ(vostrel::PlayStateName(state), name);
    const std::vector<std::pair<SubStateId, std::string_view>> subStates = {
        {SubStateId::None, ""},
        {SubStateId::GetInfo, "GetInfo"},
        {SubStateId::ShowInfo, "ShowInfo"},
        {SubStateId::FadeFromWhite, "FadeFromWhite"},
        {SubStateId::LaunchKorvan, "LaunchKorvan"},
        {SubStateId::FadeKorvan, "FadeKorvan"},
        {SubStateId::Prep, "Prep"},
        {SubStateId::SlideSquare, "SlideSquare"}};
    for (const auto& [subState, name] : subStates) EXPECT_EQ(vostrel::SubStateName(subState), name);
}

}  // namespace
