// The title screen's texts: the high-score page's lines and colours, the saved-game summary, money, the
// hint line, the F6/F7 level cycle and the screenshot names.
#include "shell/title_pages.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using vostrel::MenuRGB;
using vostrel::PageRow;

TEST(TitlePages, HighScoresPageShowsEveryPlaceInItsShadeOfPurple) {
    vostrel::HighScoreTable table;
    // Places count from 0 in the table, so index 1 is second place. The other nine stay at their
    // defaults and show as "<nobody>" with rank N5, no sectors and $0.
    table[1] = {"Ada", "E2", 17, 1234567};
    const std::vector<PageRow> rows = vostrel::HighScoresPage(table);
    // One heading and two rows for each of ten places make 21. Place n stands in rows 2n-1 and 2n,
    // so place 2 is in rows 3 and 4 and place 10 in rows 19 and 20.
    ASSERT_EQ(rows.size(), 21U);
    EXPECT_EQ(rows[0].Text, "High Scores");
    EXPECT_EQ(rows[0].Font, 3);
    EXPECT_EQ(rows[0].Color, (MenuRGB{128, 0, 128}));

    const PageRow& first = rows[1];
    EXPECT_EQ(first.Text, "1 - <nobody> - $0");
    EXPECT_EQ(first.Font, 2);
    EXPECT_EQ(first.X, 66.0F);
    EXPECT_EQ(first.Y, 320.0F);
    // The shade grows by 12 from place to place: 20 for the first, 32 for the second and 20 + 9 *
    // 12 = 128 for the tenth, which is the heading's own colour.
    EXPECT_EQ(first.Color, (MenuRGB{20, 0, 20}));
    EXPECT_EQ(rows[2].Text, "Rank: N5 ... 0 Successful Sectors");
    EXPECT_EQ(rows[2].Font, 1);
    EXPECT_EQ(rows[2].X, 150.0F);
    EXPECT_EQ(rows[2].Y, 345.0F);
    EXPECT_EQ(rows[2].Color, (MenuRGB{20, 0, 20}));

    EXPECT_EQ(rows[3].Text, "2 - Ada - $1,234,567");
    EXPECT_EQ(rows[4].Text, "Rank: E2 ... 17 Successful Sectors");
    EXPECT_EQ(rows[3].Color, (MenuRGB{32, 0, 32}));

    const PageRow& tenth = rows[19];
    EXPECT_EQ(tenth.Text, "10 - <nobody> - $0");
    EXPECT_EQ(tenth.X, 50.0F);  // one digit more: starts further left
    // Places lie 40 pixels apart, so the tenth starts at 320 + 9 * 40 = 680. Its rank line follows
    // 25 pixels lower, as it does for the first place.
    EXPECT_EQ(tenth.Y, 680.0F);
    EXPECT_EQ(tenth.Color, (MenuRGB{128, 0, 128}));
    EXPECT_EQ(rows[20].Y, 705.0F);
}

TEST(TitlePages, InformationPagesStartWithTheirHeadingAndKeepToTheLeftPanel) {
    const std::vector<std::pair<std::vector<PageRow>, std::string>> pages = {{vostrel::CreditsPage(), "Credits"},
                                                                             {vostrel::HowToPlayPage(), "How to Play"}};
    for (const auto& [rows, heading] : pages) {
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows[0].Text, heading);
        EXPECT_EQ(rows[0].X, 50.0F);
        EXPECT_EQ(rows[0].Y, 280.0F);
        // No row may start left of the heading or at 740 and below, so a line added to either page
        // has to fit above that limit.
        for (const PageRow& row : rows) {
            EXPECT_GE(row.X, 50.0F) << row.Text;
            EXPECT_LT(row.Y, 740.0F) << row.Text;
        }
    }
    const std::vector<PageRow> credits = vostrel::CreditsPage();
    int creditLines = 0;
    // The condition counts as 0 or 1, so the sum is the number of rows in font 1 that begin with
    // "... ". Adding or removing a credit changes the expected 7.
    for (const PageRow& row : credits) creditLines += row.Font == 1 && row.Text.starts_with("... ");
    EXPECT_EQ(creditLines, 7);
    for (const PageRow& row : credits) EXPECT_EQ(row.Text.find("example"), std::string::npos) << row.Text;
    EXPECT_EQ(credits.back().Text, "help/help.htm beside the game") << "the footer names the shipped help page";
    const std::vector<PageRow> howTo = vostrel::HowToPlayPage();
    int pictures = 0;
    // Font 0 marks a row that shows a picture, so this counts pictures and not lines of text.
    for (const PageRow& row : howTo) pictures += row.Font == 0;
    EXPECT_EQ(pictures, 4);
}

TEST(TitlePages, MoneyAndTheSavedGameSummary) {
    // The smallest 32-bit number is written as -2147483647 - 1 because 2147483648 does not fit an
    // int before the minus is applied. It also has no positive 32-bit counterpart, so FormatMoney
    // cannot just negate its argument in that type. The sign stands before the dollar.
    const std::vector<std::pair<std::int32_t, std::string>> money = {
        {0, "$0"},          {999, "$999"}, {1000, "$1,000"},
        {12345, "$12,345"}, {-5, "-$5"},   {-2147483647 - 1, "-$2,147,483,648"}};
    for (const auto& [amount, text] : money) EXPECT_EQ(vostrel::FormatMoney(amount), text);

    vostrel::ContinueMemory saved;
    saved.Successes = 3;
    saved.Failures = 1;
    saved.Money = 12345;
    // Levels 1 to 3 put their name in front. Level 4 has no name here, and the comma that would
    // follow it is left out as well. The wording does not adapt to the count, hence "1 Failures".
    const std::vector<std::pair<std::int32_t, std::string>> summaries = {
        {1, "Light, 3 Successes, 1 Failures, $12,345"},
        {2, "Normal, 3 Successes, 1 Failures, $12,345"},
        {3, "Heavy, 3 Successes, 1 Failures, $12,345"},
        {4, "3 Successes, 1 Failures, $12,345"}};
    for (const auto& [level, text] : summaries) {
        saved.LevelType = level;
        EXPECT_EQ(vostrel::ContinueSummary(saved), text);
    }
}

TEST(TitlePages, HintLineNamesWhatTheNextF9PressDoes) {
    // The argument tells whether the lock is on now, so false offers to lock and true offers to
    // unlock.
    EXPECT_EQ(vostrel::HintLine(false),
              "F6- SFX Volume     F7- Music Volume     F8- Save Screenshot     F9- Lock to 30 FPS");
    EXPECT_EQ(vostrel::HintLine(true),
              "F6- SFX Volume     F7- Music Volume     F8- Save Screenshot     F9- No FPS Lock");
}

TEST(TitlePages, VolumeLevelsCycleTwoOneZeroTwo) {
    std::int32_t level = 2;
    std::vector<std::int32_t> seen;
    for (int press = 0; press < 3; ++press) {
        // Each result is the input of the next press, so the third one proves the step from 0 back
        // to 2.
        level = vostrel::NextVolumeLevel(level);
        seen.push_back(level);
    }
    EXPECT_EQ(seen, (std::vector<std::int32_t>{1, 0, 2}));
    // The volumes are not evenly spaced: the middle level is 70, not 50.
    EXPECT_EQ(vostrel::LevelVolume(0), 0);
    EXPECT_EQ(vostrel::LevelVolume(1), 70);
    EXPECT_EQ(vostrel::LevelVolume(2), 100);
}

TEST(TitlePages, ScreenshotNamesCarryTheTimeAndACounterWithinOneSecond) {
    // The fields run from year to milliseconds. The 678 ms do not appear in the name, so two
    // pictures of one second would get the same name without the counter. Month, day and time are
    // padded to two digits, as in 0307 and 090405.
    const plat::DateTime when{2026, 3, 7, 9, 4, 5, 678};
    EXPECT_EQ(vostrel::ScreenshotName(when), "ScreenPic20260307090405.bmp");
    EXPECT_EQ(vostrel::ScreenshotName(when, 3), "ScreenPic20260307090405-3.bmp");

    std::set<std::string> taken;
    // The set stands for the disk and is captured by reference, so the paths inserted further down
    // are seen by the later calls.
    const auto exists = [&taken](const std::string& path) { return taken.contains(path); };
    EXPECT_EQ(vostrel::ScreenshotPath("/data", when, exists), "/data/ScreenPic20260307090405.bmp");
    taken.insert("/data/ScreenPic20260307090405.bmp");
    taken.insert("/data/ScreenPic20260307090405-2.bmp");
    // The plain name and "-2" are taken, so the search goes on to "-3"; no file is ever called
    // "-1". The folder's trailing slash must not be doubled.
    EXPECT_EQ(vostrel::ScreenshotPath("/data/", when, exists), "/data/ScreenPic20260307090405-3.bmp");
    // When every name is taken the search has to end with an empty path instead of running for
    // ever.
    EXPECT_EQ(vostrel::ScreenshotPath("/data", when, [](const std::string&) { return true; }), "");
}

}  // namespace
