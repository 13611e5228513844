// The sector end: when a game is over by its count of sectors, the streak bonus, the high-score entry with
// and without penalised codes, the saved game written, cleared or left alone, practice games that never
// end, and the dimming of what is left of the sector.
#include <gtest/gtest.h>

#include <limits>

#include "game_world.h"
#include "pylengine/map.h"
#include "pylengine/sprite.h"

namespace {

using play_test::GameWorld;

class SectorOutro : public GameWorld {
protected:
    // A game in play with these counters whose sector has just ended; frames until the slide is done.
    void EndSector(std::int32_t levelType, std::int32_t successes, std::int32_t failures, bool practice = false) {
        StartGame(levelType, practice);
        EnterPlay();
        state_.Successes = successes;
        state_.Failures = failures;
        state_.Play.State = vostrel::PlayStateId::PostLevel;
        state_.Play.SubState = vostrel::SubStateId::Prep;
        Frame();
        ASSERT_TRUE(InState(vostrel::PlayStateId::PostLevel, vostrel::SubStateId::SlideSquare));
        SlideMs = FramesUntil([this] { return !InState(vostrel::PlayStateId::PostLevel); }, 200);
    }
    std::int32_t SlideMs = 0;  // frame time from the slide's first frame to the frame it ended in
    std::string SavedText() { return vostrel::LoadContinueMemory(*state_.Settings, state_.PlayerName).Text; }
    // An older saved game of the player.
    void SaveOlderGame() {
        vostrel::ContinueMemory older;
        older.LevelType = vostrel::kLevelHeavy;
        older.Successes = 1;
        older.RankIndex = 1;
        older.MapIndex = 1;
        for (std::int32_t i = 0; i < vostrel::kMapCount; ++i) older.MapOrder[static_cast<std::size_t>(i)] = i + 1;
        ASSERT_TRUE(vostrel::SaveContinueMemory(*state_.Settings, state_.PlayerName, older));
    }
};

TEST_F(SectorOutro, TheGameEndsAfterItsCountOfSectors) {
    struct Case {
        std::int32_t LevelType;
        std::int32_t Successes;
        std::int32_t Failures;
        bool Practice;
        bool Over;
    };
    const Case cases[] = {
        {1, 6, 3, false, false},  {1, 7, 3, false, true},  {1, 0, 10, false, true},
        {2, 19, 0, false, false}, {2, 12, 8, false, true}, {3, 10, 9, false, false},
        {3, 0, 20, false, true},  {2, 0, 0, true, false},  {2, 30, 30, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.LevelType << ": " << c.Successes << " + " << c.Failures
                                        << (c.Practice ? " practice" : ""));
        EndSector(c.LevelType, c.Successes, c.Failures, c.Practice);
        if (c.Over) {
            EXPECT_TRUE(InState(vostrel::PlayStateId::GameOver, vostrel::SubStateId::None));
            EXPECT_EQ(state_.Tracks.CurTrack, 2);
        } else {
            EXPECT_TRUE(InState(vostrel::PlayStateId::PreLevel, vostrel::SubStateId::GetInfo));
        }
        EXPECT_EQ(state_.Play.Caption.SlideX, 262.0F);
        // From -500 to 262 at half a pixel a millisecond: 1524 ms, reached in the 77th frame of 20 ms.
        EXPECT_EQ(SlideMs, 77 * 20);
    }
}

TEST_F(SectorOutro, PaysTheStreakBonusAndEntersTheResult) {
    struct Case {
        std::int32_t LevelType;
        std::int32_t BestStreak;
        std::int32_t Bonus;
    };
    for (const Case& c : {Case{2, 4, 4000}, Case{3, 4, 8000}, Case{1, 0, 0}, Case{1, 3, 3000}}) {
        SCOPED_TRACE(testing::Message() << c.LevelType << ", streak " << c.BestStreak);
        state_.HighScores = vostrel::HighScoreTable{};
        state_.HighScores[9].Score = 5000;
        EXPECT_EQ(vostrel::StreakBonus(c.LevelType, c.BestStreak), c.Bonus);
        StartGame(c.LevelType);
        EnterPlay();
        state_.Money = 1000;
        state_.BestStreak = c.BestStreak;
        state_.Successes = 20;
        state_.Play.State = vostrel::PlayStateId::PostLevel;
        state_.Play.SubState = vostrel::SubStateId::Prep;
        FramesUntil([this] { return InState(vostrel::PlayStateId::GameOver); }, 200);
        ASSERT_TRUE(InState(vostrel::PlayStateId::GameOver));
        EXPECT_EQ(state_.Money, 1000 + c.Bonus);
        // The table's entries all hold 0 but the last, which holds 5,000.
        EXPECT_EQ(state_.Play.ScoreRankPosition, 1);
        EXPECT_EQ(state_.HighScores[0].Score, 1000 + c.Bonus);
        EXPECT_EQ(state_.HighScores[0].Name, "Tester");
        EXPECT_EQ(state_.HighScores[0].Sectors, 20);
    }
    // A result that beats no entry leaves the table as it was.
    for (auto& entry : state_.HighScores) entry.Score = 50000;
    const vostrel::HighScoreTable before = state_.HighScores;
    EndSector(2, 20, 0);
    EXPECT_EQ(state_.Play.ScoreRankPosition, -1);
    EXPECT_EQ(state_.HighScores, before);
}

TEST_F(SectorOutro, TheStreakBonusAndTheMoneyStopAtTheEndsOfTheirRange) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    struct Case {
        std::int32_t LevelType, BestStreak, Bonus;
    };
    for (const Case& c : {Case{1, 2147483, 2147483000}, Case{1, 2147484, kMax}, Case{3, 2000000, kMax},
                          Case{2, kMax, kMax}, Case{3, -2000000, kMin}, Case{2, kMin, kMin}}) {
        EXPECT_EQ(vostrel::StreakBonus(c.LevelType, c.BestStreak), c.Bonus) << c.LevelType << ", " << c.BestStreak;
    }

    // A game ending with money near the top gets as much of the bonus as fits, and so does its entry.
    state_.HighScores = vostrel::HighScoreTable{};
    StartGame(3);
    EnterPlay();
    state_.Money = kMax - 500;
    state_.BestStreak = 2000000;
    state_.Successes = 20;
    state_.Play.State = vostrel::PlayStateId::PostLevel;
    state_.Play.SubState = vostrel::SubStateId::Prep;
    FramesUntil([this] { return InState(vostrel::PlayStateId::GameOver); }, 200);
    ASSERT_TRUE(InState(vostrel::PlayStateId::GameOver));
    EXPECT_EQ(state_.Money, kMax);
    EXPECT_EQ(state_.HighScores[0].Score, kMax);
}

TEST_F(SectorOutro, APenalisedCodeEntersPenalisedMoneyAndLeavesTheSavedGameAlone) {
    state_.CheatCodes[0] = true;  // code 1: 15 %
    state_.CheatCodes[3] = true;  // code 4: 45 %
    SaveOlderGame();
    const std::string older = SavedText();
    ASSERT_FALSE(older.empty());

    EndSector(2, 5, 1);  // a next sector: not saved
    EXPECT_TRUE(InState(vostrel::PlayStateId::PreLevel, vostrel::SubStateId::GetInfo));
    EXPECT_EQ(SavedText(), older);

    StartGame(2);
    EnterPlay();
    state_.Money = 10000;
    state_.Successes = 20;
    state_.Play.State = vostrel::PlayStateId::PostLevel;
    state_.Play.SubState = vostrel::SubStateId::Prep;
    FramesUntil([this] { return InState(vostrel::PlayStateId::GameOver); }, 200);
    ASSERT_TRUE(InState(vostrel::PlayStateId::GameOver));
    EXPECT_EQ(state_.Money, 10000);  // the game-over screen starts from the full amount
    EXPECT_EQ(state_.HighScores[0].Score, 4675);
    EXPECT_EQ(SavedText(), older);  // not cleared either
}

// All nine counters go into the saved game at a sector's end and come back whole when it is continued.
TEST_F(SectorOutro, TheSavedGameKeepsEveryCounterOfTheRunningGame) {
    StartGame(2);
    EnterPlay();
    state_.Successes = 6;
    state_.Failures = 3;
    state_.Money = 45678;
    state_.RankIndex = 7;
    state_.Streak = 2;
    state_.BestStreak = 4;
    state_.Play.State = vostrel::PlayStateId::PostLevel;
    state_.Play.SubState = vostrel::SubStateId::Prep;
    FramesUntil([this] { return !InState(vostrel::PlayStateId::PostLevel); }, 200);
    ASSERT_TRUE(InState(vostrel::PlayStateId::PreLevel, vostrel::SubStateId::GetInfo));
    const vostrel::RunCounters running = state_;
    ASSERT_EQ(running.MapIndex, 2);

    const vostrel::ContinueMemory saved = vostrel::LoadContinueMemory(*state_.Settings, state_.PlayerName);
    EXPECT_EQ(saved.Text, "2|6|3|45678|7|2|4|2|" + saved.MapOrderText);
    EXPECT_TRUE(static_cast<const vostrel::RunCounters&>(saved) == running);

    // A new game that continues it plays on with the same counters.
    state_.Continue = saved;
    state_.ContinueGame = true;
    state_.LevelType = vostrel::kLevelLight;
    vostrel::SetUpGame(state_);
    EXPECT_TRUE(static_cast<const vostrel::RunCounters&>(state_) == running);
}

TEST_F(SectorOutro, WritesTheSavedGameAtANextSectorAndClearsItAtTheEnd) {
    SaveOlderGame();
    EndSector(2, 5, 1);
    const vostrel::ContinueMemory saved = vostrel::LoadContinueMemory(*state_.Settings, state_.PlayerName);
    EXPECT_EQ(saved.LevelType, 2);
    EXPECT_EQ(saved.Successes, 5);
    EXPECT_EQ(saved.Failures, 1);
    EXPECT_EQ(saved.MapIndex, state_.MapIndex);
    EXPECT_EQ(saved.MapOrder, state_.MapOrder);
    // The store is written at once, not only when the program ends.
    plat::SettingsStore reread(state_.Paths.SettingsFile());
    ASSERT_EQ(reread.Load(), plat::SettingsLoad::Loaded);
    EXPECT_EQ(vostrel::LoadContinueMemory(reread, state_.PlayerName).Text, saved.Text);

    EndSector(2, 15, 5);
    EXPECT_TRUE(InState(vostrel::PlayStateId::GameOver));
    EXPECT_EQ(SavedText(), "");
}

TEST_F(SectorOutro, APracticeGameNeitherWritesNorClearsTheSavedGame) {
    SaveOlderGame();
    const std::string older = SavedText();
    for (int sector = 0; sector < 3; ++sector) {
        EndSector(2, 0, 0, true);
        EXPECT_TRUE(InState(vostrel::PlayStateId::PreLevel, vostrel::SubStateId::GetInfo));
        EXPECT_EQ(SavedText(), older);
    }
}

TEST_F(SectorOutro, DimsWhatIsOnAndSwitchesTheCraftOff) {
    StartGame(2);
    EnterPlay();
    Sprites().Enabled(60, false);
    Sprites().Alpha(60, 255.0F);
    const std::int32_t gem = vostrel::kGemFirst;
    ASSERT_TRUE(Sprites().Enabled(gem));
    state_.Play.State = vostrel::PlayStateId::PostLevel;
    state_.Play.SubState = vostrel::SubStateId::Prep;
    Frame();
    for (const std::int32_t s : {1, 2, 3, 10, 11}) EXPECT_FALSE(Sprites().Enabled(s)) << s;
    EXPECT_EQ(Sprites().Alpha(gem), 128.0F);
    EXPECT_EQ(Sprites().Alpha(60), 255.0F);
    EXPECT_EQ(Map().Alpha(5.0F, 5.0F, vostrel::kSectorLayer), 128.0F);
    EXPECT_EQ(state_.Play.Caption.SlideX, -500.0F);
    // Long frames stop the panel at its place, and the slide ends in the frame that brings it there.
    while (state_.Play.Caption.SlideX < 262.0F && InState(vostrel::PlayStateId::PostLevel)) {
        Frame(170);
        ASSERT_LE(state_.Play.Caption.SlideX, 262.0F);
    }
    EXPECT_EQ(state_.Play.Caption.SlideX, 262.0F);
    EXPECT_TRUE(InState(vostrel::PlayStateId::PreLevel, vostrel::SubStateId::GetInfo));
}

}  // namespace
