// Tests of HighScores: the table Init makes, Check and SetHighScore, and the score file written and read.
#include "pylengine/high_scores.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine_support.h"
#include "engine_thread.h"
#include "file_size_limit.h"
#include "gui/gui_state.h"
#include "session/engine_context.h"
#include "temp_dir.h"

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing_support::ReadText;
using testing_support::WriteText;

// A fresh context whose engine path is a scratch folder, with the session log on.
struct ScoreFolder {
    testing_support::TempDir dir;
    ScoreFolder() {
        pyl::EngineContext& context = pyl::EngineContext::Current();
        context.Settings.Path = dir.Path().string() + "/";
        context.Log.LogState = true;
    }
    std::string File(const char* name = "scores.txt") const { return dir / name; }
    std::vector<std::string> Log() const { return engine_test::UndatedLogLines(dir / "data.log"); }
};

std::vector<std::int32_t> Scores(const pyl::HighScores& table, std::int32_t count) {
    std::vector<std::int32_t> scores;
    for (std::int32_t i = 1; i <= count; ++i) scores.push_back(table.GetScore(i));
    return scores;
}

// The file text of `count` entries named N1, N2, ... with scores 10 x the number and data texts D1a, D1b ...
std::string ScoreFileText(std::int32_t count) {
    std::string text;
    for (std::int32_t i = 1; i <= count; ++i) {
        const std::string n = std::to_string(i);
        text.append("\"N").append(n).append("\"\r\n");
        text.append(std::to_string(10 * i)).append("\r\n");
        text.append("\"D").append(n).append("a\"\r\n");
        text.append("\"D").append(n).append("b\"\r\n");
    }
    return text;
}

TEST(HighScoresInit, StepsFromTheHighestScoreRoundedHalfToEvenAndNeverBelowZero) {
    struct Case {
        std::int32_t total;
        std::int32_t highest;
        std::vector<std::int32_t> scores;
    };
    const std::vector<Case> cases = {
        {5, 500, {500, 400, 300, 200, 100}},
        {4, 10, {10, 8, 6, 4}},   // 2.5 rounds to 2
        {4, 14, {14, 10, 6, 2}},  // 3.5 rounds to 4
        {3, 100, {100, 67, 34}},
        {10, 5, {5, 5, 5, 5, 5, 5, 5, 5, 5, 5}},      // 0.5 rounds to 0
        {10, 15, {15, 13, 11, 9, 7, 5, 3, 1, 0, 0}},  // a step of 2 would reach -3
        {3, 0, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        pyl::HighScores table;
        table.Init("s.txt", c.total, c.highest);
        EXPECT_EQ(Scores(table, c.total), c.scores) << c.total << " " << c.highest;
        EXPECT_EQ(table.GetName(1), c.highest > 0 ? "GUEST" : "");
        EXPECT_EQ(table.GetDataString1(c.total), "");
    }
    pyl::HighScores none;
    EXPECT_THROW(none.Init("s.txt", 0, 100), std::runtime_error);
    EXPECT_NO_THROW(none.Init("s.txt", 0, 0));
    EXPECT_EQ(none.Check(5), 0);
}

TEST(HighScoresCheck, OpensThePlaceAScoreReachesAndTiesStayBehind) {
    pyl::HighScores table;
    table.Init("s.txt", 5, 500);
    table.SetHighScore(3, "Carol", -1, "c1", "c2");
    EXPECT_EQ(table.Check(350), 3);
    EXPECT_EQ(Scores(table, 5), (std::vector<std::int32_t>{500, 400, 350, 300, 200}));
    EXPECT_EQ(table.GetName(3), "GUEST");
    EXPECT_EQ(table.GetDataString1(3), "c1");  // the texts of the entry that moved down
    EXPECT_EQ(table.GetName(4), "Carol");
    EXPECT_EQ(table.GetDataString2(4), "c2");

    pyl::HighScores tie;
    tie.Init("s.txt", 5, 500);
    EXPECT_EQ(tie.Check(100), 0);
    EXPECT_EQ(tie.Check(101), 5);
    EXPECT_EQ(Scores(tie, 5), (std::vector<std::int32_t>{500, 400, 300, 200, 101}));
    EXPECT_EQ(tie.Check(20000000), 1);
    EXPECT_EQ(tie.GetScore(1), 9999999);

    pyl::HighScores zeros;
    zeros.Init("s.txt", 3);
    EXPECT_EQ(zeros.Check(0), 0);
    EXPECT_EQ(zeros.Check(-5), 0);
    EXPECT_EQ(zeros.Check(1), 1);
}

TEST(HighScoresSetHighScore, CutsTheNameCapsTheScoreAndKeepsItForNegatives) {
    pyl::HighScores table;
    table.Init("s.txt", 2, 200);
    table.SetHighScore(1, "ABCDEFGHIJKLMNOPQRSTUVWXYZ12", -1, "x", "y");
    table.SetHighScore(1, "ABCDEFGHIJKLMNOPQRSTUVWXYZ12");
    EXPECT_EQ(table.GetName(1), "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(table.GetScore(1), 200);
    EXPECT_EQ(table.GetDataString1(1), "");
    EXPECT_EQ(table.GetDataString2(1), "");
    const std::vector<std::pair<std::int32_t, std::int32_t>> scores = {
        {0, 0}, {12345678, 9999999}, {-1, 9999999}, {-7, 9999999}, {42, 42}};
    for (const auto& [given, stored] : scores) {
        table.SetHighScore(2, "B", given);
        EXPECT_EQ(table.GetScore(2), stored) << given;
    }
    table.SetHighScore(3, "outside", 5);  // no entry 3: nothing happens
    EXPECT_EQ(table.GetName(3), "");
}

ENGINE_TEST(HighScoresFile, SavesTheInitTableInItsLineForm) {
    ScoreFolder folder;
    pyl::HighScores table;
    table.Init("scores.txt", 3, 300);
    ASSERT_TRUE(table.SaveScores());
    EXPECT_EQ(
        ReadText(folder.File()),
        "\"GUEST\"\r\n300\r\n\"\"\r\n\"\"\r\n\"GUEST\"\r\n200\r\n\"\"\r\n\"\"\r\n\"GUEST\"\r\n100\r\n\"\"\r\n\"\"\r\n");
}

ENGINE_TEST(HighScoresFile, RoundTripsEveryFieldAndMakesQuotesAndLineEndsSafe) {
    ScoreFolder folder;
    pyl::HighScores saved;
    saved.Init("scores.txt", 3, 300);
    saved.SetHighScore(1, "Ann \"Ace\"", 9999999, "line\r\nbreak", "\xE9t\xE9");
    saved.SetHighScore(2, "", 0, "", "two");
    saved.SetHighScore(3, "Cy", -1, "\"", "\n");
    ASSERT_TRUE(saved.SaveScores());

    pyl::HighScores loaded;
    loaded.Init("scores.txt", 3);
    ASSERT_TRUE(loaded.LoadScores());
    EXPECT_EQ(loaded.GetName(1), "Ann 'Ace'");
    EXPECT_EQ(loaded.GetScore(1), 9999999);
    EXPECT_EQ(loaded.GetDataString1(1), "line  break");
    EXPECT_EQ(loaded.GetDataString2(1), "\xE9t\xE9");
    EXPECT_EQ(loaded.GetName(2), "");
    EXPECT_EQ(loaded.GetScore(2), 0);
    EXPECT_EQ(loaded.GetDataString2(2), "two");
    EXPECT_EQ(loaded.GetScore(3), 100);
    EXPECT_EQ(loaded.GetDataString1(3), "'");
    EXPECT_EQ(loaded.GetDataString2(3), " ");
    EXPECT_TRUE(folder.Log().empty());
}

ENGINE_TEST(HighScoresFile, AFailedSaveKeepsTheOldFileAndLogsTheError) {
    ScoreFolder folder;
    pyl::HighScores table;
    table.Init("scores.txt", 3, 300);
    ASSERT_TRUE(table.SaveScores());
    const std::string before = ReadText(folder.File());

    table.Init("scores.txt", 200, 2000);
    {
        testing_support::FileSizeLimit limit(1024);  // room for the log lines, not for the table
        EXPECT_FALSE(table.SaveScores());
    }
    EXPECT_EQ(ReadText(folder.File()), before);
    const std::vector<std::string> log = folder.Log();
    ASSERT_GE(log.size(), 6U);
    EXPECT_EQ(log[0], "--------------------------------------");
    EXPECT_EQ(log[1], "Error: (SaveScores)");
    EXPECT_EQ(log[2], "Path=" + folder.File());
    // Nothing but the score file and the log is left in the folder.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.dir.Path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_THAT(names, ElementsAre("data.log", "scores.txt"));

    pyl::HighScores nowhere;
    nowhere.Init("missing/scores.txt", 1, 10);
    EXPECT_FALSE(nowhere.SaveScores());
    EXPECT_THAT(folder.Log(), testing::Contains("Error: (SaveScores)").Times(2));
}

ENGINE_TEST(HighScoresFile, AShortFileFillsTheFirstEntriesAndKeepsTheDefaultsBehind) {
    ScoreFolder folder;
    WriteText(folder.File(), ScoreFileText(5));
    pyl::HighScores table;
    table.Init("scores.txt", 10, 1000);
    EXPECT_FALSE(table.LoadScores());
    EXPECT_EQ(Scores(table, 10), (std::vector<std::int32_t>{10, 20, 30, 40, 50, 500, 400, 300, 200, 100}));
    EXPECT_EQ(table.GetName(5), "N5");
    EXPECT_EQ(table.GetDataString2(5), "D5b");
    EXPECT_EQ(table.GetName(6), "GUEST");
    const std::vector<std::string> log = folder.Log();
    ASSERT_EQ(log.size(), 6U);
    EXPECT_EQ(log[1], "Error: (LoadScores)");
    EXPECT_EQ(log[2], "Path=" + folder.File());

    pyl::HighScores shorter;
    shorter.Init("scores.txt", 3);
    EXPECT_TRUE(shorter.LoadScores());  // the rest of the file is ignored
    EXPECT_EQ(Scores(shorter, 3), (std::vector<std::int32_t>{10, 20, 30}));
}

ENGINE_TEST(HighScoresFile, KeepsWholeEntriesOnlyWhenTheFileIsMalformed) {
    // Two good entries, then a third that breaks at one of its lines: the third keeps its old values.
    const std::vector<std::string> thirdEntries = {
        "\"N3\"\r\n12a\r\n\"x\"\r\n\"y\"\r\n",          // not a number
        "\"N3\"\r\n99999999999\r\n\"x\"\r\n\"y\"\r\n",  // beyond 32 bits
        "\"N3\"\r\n\r\n\"x\"\r\n\"y\"\r\n",             // empty score
        "N3\r\n30\r\n\"x\"\r\n\"y\"\r\n",               // unquoted name
        "\"N3\"\r\n30\r\n\"x\r\n\"y\"\r\n",             // open quote
        "\"N3\"\r\n30\r\n\"x\"\r\n",                    // ends early
        "\"N3\"\r\n3 0\r\n\"x\"\r\n\"y\"\r\n",          // a blank inside the number
        "\"N3\" x\r\n30\r\n\"x\"\r\n\"y\"\r\n",         // more than blanks after the quote
    };
    for (const std::string& third : thirdEntries) {
        ScoreFolder folder;
        WriteText(folder.File(), ScoreFileText(2) + third);
        pyl::HighScores table;
        table.Init("scores.txt", 3, 300);
        EXPECT_FALSE(table.LoadScores()) << third;
        EXPECT_EQ(Scores(table, 3), (std::vector<std::int32_t>{10, 20, 100})) << third;
        EXPECT_EQ(table.GetName(3), "GUEST") << third;
        EXPECT_EQ(table.GetDataString1(3), "") << third;
        EXPECT_THAT(folder.Log(), testing::Contains("Error: (LoadScores)")) << third;
    }
}

// A number and a quoted text are read as such with blanks around them, as a hand-edited file may have.
ENGINE_TEST(HighScoresFile, BlanksAroundNumbersAndQuotedTextsAreRead) {
    ScoreFolder folder;
    WriteText(folder.File(), ScoreFileText(2) + " \"N3\" \t\r\n\t 30  \r\n\"x\" \r\n  \"y\"\r\n");
    pyl::HighScores table;
    table.Init("scores.txt", 3, 300);
    EXPECT_TRUE(table.LoadScores());
    EXPECT_EQ(Scores(table, 3), (std::vector<std::int32_t>{10, 20, 30}));
    EXPECT_EQ(table.GetName(3), "N3");
    EXPECT_EQ(table.GetDataString1(3), "x");
    EXPECT_EQ(table.GetDataString2(3), "y");
}

ENGINE_TEST(HighScoresFile, AFileAboveTheSizeCapIsRefusedUnreadAndLoggedLikeADamagedOne) {
    // Three good entries, then zero bytes up to the length: a reader that took the file in would load the
    // entries and ignore the rest, so only a refusal from the length alone leaves the table as it was.
    const struct {
        std::int64_t length;
        bool loads;
    } cases[] = {
        {pyl::kMaxScoreFileBytes, true},
        {pyl::kMaxScoreFileBytes + 1, false},
        {pyl::kMaxScoreFileBytes * 16, false},  // sparse: nothing but its length on disk
    };
    for (const auto& c : cases) {
        ScoreFolder folder;
        WriteText(folder.File(), ScoreFileText(3));
        std::filesystem::resize_file(folder.File(), static_cast<std::uintmax_t>(c.length));
        pyl::HighScores table;
        table.Init("scores.txt", 3, 300);
        EXPECT_EQ(table.LoadScores(), c.loads) << c.length;
        const std::vector<std::int32_t> loaded = {10, 20, 30};
        const std::vector<std::int32_t> defaults = {300, 200, 100};
        EXPECT_EQ(Scores(table, 3), c.loads ? loaded : defaults) << c.length;
        EXPECT_EQ(table.GetName(1), c.loads ? "N1" : "GUEST") << c.length;
        const std::vector<std::string> log = folder.Log();
        if (c.loads) {
            EXPECT_TRUE(log.empty()) << c.length;
        } else {
            ASSERT_GE(log.size(), 3U) << c.length;
            EXPECT_EQ(log[1], "Error: (LoadScores)");
            EXPECT_EQ(log[2], "Path=" + folder.File());
        }
    }
}

ENGINE_TEST(HighScoresFile, AMissingOrOneByteFileIsNoErrorAndChangesNothing) {
    ScoreFolder folder;
    pyl::HighScores table;
    table.Init("scores.txt", 2, 200);
    EXPECT_FALSE(table.LoadScores());
    WriteText(folder.File(), "\"");
    EXPECT_FALSE(table.LoadScores());
    EXPECT_EQ(Scores(table, 2), (std::vector<std::int32_t>{200, 100}));
    EXPECT_TRUE(folder.Log().empty());
    // Lines ended by LF alone read as well.
    WriteText(folder.File(), "\"A\"\n5\n\"\"\n\"\"\n\"B\"\n-3\n\"\"\n\"\"");
    EXPECT_TRUE(table.LoadScores());
    EXPECT_EQ(Scores(table, 2), (std::vector<std::int32_t>{5, -3}));
}

}  // namespace
