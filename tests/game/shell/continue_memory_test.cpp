// The saved game: round trips through the store, malformed values read as no saved game.
#include "shell/continue_memory.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

vostrel::ContinueMemory Sample() {
    vostrel::ContinueMemory record;
    record.LevelType = 2;
    record.Successes = 5;
    record.Failures = 1;
    record.Money = 12345;
    record.RankIndex = 5;
    record.Streak = 3;
    record.BestStreak = 4;
    record.MapIndex = 7;
    record.MapOrder = {3, 7, 1, 10, 2, 9, 5, 4, 8, 6};
    return record;
}

TEST(ContinueMemory, SaveAndLoadGiveBackTheRecord) {
    plat::SettingsStore store("unused.ini");
    vostrel::ContinueMemory record = Sample();
    ASSERT_TRUE(vostrel::SaveContinueMemory(store, "Ann", record));
    EXPECT_EQ(record.Text, "2|5|1|12345|5|3|4|7|3:7:1:10:2:9:5:4:8:6");
    EXPECT_EQ(record.MapOrderText, "3:7:1:10:2:9:5:4:8:6");
    EXPECT_EQ(store.Get("Memory", "Previous_Ann"), record.Text);
    EXPECT_EQ(vostrel::LoadContinueMemory(store, "Ann"), record);

    // Another player's game is untouched by this one's.
    vostrel::ContinueMemory other = Sample();
    other.Money = -50;
    other.MapOrder = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    ASSERT_TRUE(vostrel::SaveContinueMemory(store, "Bob", other));
    EXPECT_EQ(vostrel::LoadContinueMemory(store, "Ann"), record);
    EXPECT_EQ(vostrel::LoadContinueMemory(store, "Bob").Money, -50);

    vostrel::ContinueMemory cleared = record;
    ASSERT_TRUE(vostrel::ClearContinueMemory(store, "Ann", cleared));
    EXPECT_EQ(cleared, vostrel::ContinueMemory{});
    EXPECT_TRUE(store.Has("Memory", "Previous_Ann"));
    EXPECT_EQ(store.Get("Memory", "Previous_Ann", "x"), "");
    EXPECT_EQ(vostrel::LoadContinueMemory(store, "Ann"), vostrel::ContinueMemory{});
    EXPECT_EQ(vostrel::LoadContinueMemory(store, "Bob"), other);
    EXPECT_EQ(vostrel::LoadContinueMemory(store, "Eve"), vostrel::ContinueMemory{});  // never saved
}

TEST(ContinueMemory, LenientNumbersWithinTheRulesAreRead) {
    const auto record = vostrel::ParseContinueMemory("1|9|0|12abc|20| |0|10|10:9:8:7:6:5:4:3:2:1");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Money, 12);
    EXPECT_EQ(record->Streak, 0);
    EXPECT_EQ(record->RankIndex, 20);
    EXPECT_EQ(record->Text, "1|9|0|12abc|20| |0|10|10:9:8:7:6:5:4:3:2:1");

    // Fields after the ninth are ignored; the whole value stays the record's text.
    const std::string longer = "2|5|1|12345|5|3|4|7|3:7:1:10:2:9:5:4:8:6|extra|more";
    const auto ten = vostrel::ParseContinueMemory(longer);
    ASSERT_TRUE(ten);
    EXPECT_EQ(ten->Money, 12345);
    EXPECT_EQ(ten->MapOrderText, "3:7:1:10:2:9:5:4:8:6");
    EXPECT_EQ(ten->Text, longer);
}

TEST(ContinueMemory, MalformedValuesReadAsNoSavedGame) {
    const std::string maps = "|3:7:1:10:2:9:5:4:8:6";
    const char* const malformed[] = {
        "garbage",
        "2|5|1|12345|5|3|4|7",                                 // eight fields
        "0|5|1|12345|5|3|4|7|3:7:1:10:2:9:5:4:8:6",            // level type 0
        "4|5|1|12345|5|3|4|7|3:7:1:10:2:9:5:4:8:6",            // level type 4
        "2|5|1|12345|0|3|4|7|3:7:1:10:2:9:5:4:8:6",            // rank 0
        "2|5|1|12345|21|3|4|7|3:7:1:10:2:9:5:4:8:6",           // rank 21
        "2|5|1|12345|5|3|4|0|3:7:1:10:2:9:5:4:8:6",            // map index 0
        "2|5|1|12345|5|3|4|11|3:7:1:10:2:9:5:4:8:6",           // map index 11
        "2|-1|1|12345|5|3|4|7|3:7:1:10:2:9:5:4:8:6",           // negative successes
        "2|5|-1|12345|5|3|4|7|3:7:1:10:2:9:5:4:8:6",           // negative failures
        "1|10|1|12345|5|3|4|7|3:7:1:10:2:9:5:4:8:6",           // successes at a light game's length
        "2|5|20|12345|5|3|4|7|3:7:1:10:2:9:5:4:8:6",           // failures at a normal game's length
        "2|5|1|2147483648|5|3|4|7|3:7:1:10:2:9:5:4:8:6",       // money beyond 32 bits
        "2|5|1|12345|5|3|99999999999|7|3:7:1:10:2:9:5:4:8:6",  // streak beyond 32 bits
        "2|5|1|12345|5|3|4|7|3:7:1:10:2:9:5:4:8",              // nine maps
        "2|5|1|12345|5|3|4|7|3:7:1:10:2:9:5:4:8:6:11",         // eleven maps
        "2|5|1|12345|5|3|4|7|3:7:1:10:2:9:5:4:8:8",            // a map twice
        "2|5|1|12345|5|3|4|7|0:7:1:10:2:9:5:4:8:6",            // map 0
        "2|5|1|12345|5|3|4|7|3:7:1:11:2:9:5:4:8:6",            // map 11
        "2|5|1|12345|5|3|4|7|3:7:1:x:2:9:5:4:8:6",             // not a number
        "2|5|1|12345|5|3|4|7|3:7:1: 10:2:9:5:4:8:6",           // a blank inside
        "2|5|1|12345|5|3|4|7|",                                // no map order
    };
    for (const char* value : malformed) {
        EXPECT_FALSE(vostrel::ParseContinueMemory(value)) << value;
        plat::SettingsStore store("unused.ini");
        ASSERT_TRUE(store.Set("Memory", "Previous_Ann", value)) << value;
        EXPECT_EQ(vostrel::LoadContinueMemory(store, "Ann"), vostrel::ContinueMemory{}) << value;
    }
}

// Values of the right shape that no game can have reached: each row breaks one rule of the game.
TEST(ContinueMemory, ImpossibleGamesReadAsNoSavedGame) {
    const std::string maps = "|7|3:7:1:10:2:9:5:4:8:6";
    struct Case {
        std::string Value;
        const char* Why;
    };
    const Case impossible[] = {
        {"2|12|8|12345|5|3|4" + maps, "won plus lost is the whole normal game"},
        {"1|6|5|12345|5|3|4" + maps, "won plus lost beyond a light game"},
        {"3|19|19|12345|5|3|4" + maps, "won plus lost beyond a heavy game"},
        {"2|5|1|12345|5|-1|4" + maps, "negative streak"},
        {"2|5|1|12345|5|0|-2" + maps, "negative best streak"},
        {"2|5|1|12345|5|3|7" + maps, "best streak above the sectors played"},
        {"2|5|1|12345|5|3|6" + maps, "best streak above the sectors won"},
        {"2|5|1|12345|5|5|4" + maps, "streak above the best streak"},
        {"2|5|1|12345|5|2000000|2000000" + maps, "streak far beyond the game"},
        {"2|5|one|12345|5|3|4" + maps, "failures not a number"},
        {"2|5|1|$12345|5|3|4" + maps, "money not a number"},
        {"2|5|1|12345|5|-|4" + maps, "streak only a sign"},
        {"2|5|1|12345|5|.|4" + maps, "streak only a point"},
        {"2|5|1|12345|5|none|4" + maps, "streak not a number"},
    };
    for (const Case& c : impossible) {
        SCOPED_TRACE(c.Why);
        EXPECT_FALSE(vostrel::ParseContinueMemory(c.Value)) << c.Value;
        plat::SettingsStore store("unused.ini");
        ASSERT_TRUE(store.Set("Memory", "Previous_Ann", c.Value));
        EXPECT_EQ(vostrel::LoadContinueMemory(store, "Ann"), vostrel::ContinueMemory{}) << c.Value;
    }

    // At the edges of those rules the game is a real one.
    const std::string possible[] = {
        "2|5|1|12345|5|3|5" + maps,  // best streak all the sectors won
        "2|5|1|12345|5|0|0" + maps,  // no streak yet
        "1|5|4|0|5|0|5" + maps,      // one sector left in a light game
        "3|10|9|-80|5|2|3" + maps,   // the money of a sector won after its bonus ran below 0
        "2|5|1|2147483647|5|3|4" + maps,
    };
    for (const std::string& value : possible) EXPECT_TRUE(vostrel::ParseContinueMemory(value)) << value;
}

TEST(ContinueMemory, ARefusedValueIsLogged) {
    plat::SettingsStore store("unused.ini");
    std::vector<std::string> log;
    const vostrel::LogSink sink = [&log](std::string_view line) { log.emplace_back(line); };
    ASSERT_TRUE(store.Set("Memory", "Previous_Ann", "2|5|1|12345|5|9|9|7|3:7:1:10:2:9:5:4:8:6"));
    EXPECT_EQ(vostrel::LoadContinueMemory(store, "Ann", sink), vostrel::ContinueMemory{});
    ASSERT_EQ(log.size(), 1U);
    EXPECT_EQ(log[0],
              "The saved game of Ann is not one that can be continued: 2|5|1|12345|5|9|9|7|3:7:1:10:2:9:5:4:8:6");

    // No saved game at all, and a good one, are nothing to report.
    ASSERT_TRUE(store.Set("Memory", "Previous_Ann", ""));
    EXPECT_EQ(vostrel::LoadContinueMemory(store, "Ann", sink), vostrel::ContinueMemory{});
    vostrel::ContinueMemory record = Sample();
    ASSERT_TRUE(vostrel::SaveContinueMemory(store, "Bob", record));
    EXPECT_EQ(vostrel::LoadContinueMemory(store, "Bob", sink), record);
    EXPECT_EQ(vostrel::LoadContinueMemory(store, "Eve", sink), vostrel::ContinueMemory{});
    EXPECT_EQ(log.size(), 1U);
}

// A game played without a name is kept under the key "Previous_" itself; a name the options window could
// never give neither reads nor writes.
TEST(ContinueMemory, AnEmptyNameUsesTheBareKeyAndInvalidNamesNeitherReadNorWrite) {
    plat::SettingsStore store("unused.ini");
    vostrel::ContinueMemory record = Sample();
    ASSERT_TRUE(vostrel::SaveContinueMemory(store, "", record));
    EXPECT_EQ(store.Get("Memory", "Previous_"), "2|5|1|12345|5|3|4|7|3:7:1:10:2:9:5:4:8:6");
    EXPECT_EQ(vostrel::LoadContinueMemory(store, ""), record);
    ASSERT_TRUE(vostrel::ClearContinueMemory(store, "", record));
    EXPECT_EQ(store.Get("Memory", "Previous_", "x"), "");

    EXPECT_FALSE(vostrel::SaveContinueMemory(store, "bad name", record));
    EXPECT_FALSE(vostrel::ClearContinueMemory(store, "bad name", record));
    ASSERT_TRUE(store.Set("Memory", "Previous_bad name", "2|5|1|12345|5|3|4|7|3:7:1:10:2:9:5:4:8:6"));
    EXPECT_EQ(vostrel::LoadContinueMemory(store, "bad name"), vostrel::ContinueMemory{});
    EXPECT_EQ(store.Sections().size(), 1U);
    EXPECT_EQ(store.Sections()[0].Values.size(), 2U);
}

TEST(ContinueMemory, ARecordThatWouldNotReadBackClearsTheKey) {
    plat::SettingsStore store("unused.ini");
    vostrel::ContinueMemory record = Sample();
    ASSERT_TRUE(vostrel::SaveContinueMemory(store, "Ann", record));
    record.Successes = 20;  // the game is over
    EXPECT_FALSE(vostrel::SaveContinueMemory(store, "Ann", record));
    EXPECT_EQ(store.Get("Memory", "Previous_Ann", "x"), "");
}

}  // namespace
