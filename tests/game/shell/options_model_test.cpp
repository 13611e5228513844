// The options window's model: the name key filter, the code words, the name list, what Play stores, the two
// maintenance words, and the headless run of the window.
#include "shell/options_model.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "shell/options_window.h"
#include "temp_dir.h"

namespace {

using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;
using vostrel::OptionsChoice;
using vostrel::OptionsInput;
using vostrel::OptionsModel;
using vostrel::ScoreClearing;

TEST(OptionsKeyFilter, AcceptsNameCharactersUpToTenAndAlwaysBackspace) {
    struct Case {
        char32_t Key;
        std::size_t Length;
        bool Accepted;
    };
    // Length is the number of characters already in the box, so a key at length 9 becomes the
    // tenth and one at length 10 is refused. Key 8 is backspace, which must pass at both ends: in
    // a full box it makes room, in an empty one it does no harm.
    const Case cases[] = {
        {U'a', 0, true},  {U'Z', 3, true},  {U'7', 0, true},  {U'_', 0, true},   {U'-', 9, true},
        {U' ', 0, false}, {U'.', 0, false}, {U'é', 0, false}, {U'|', 0, false},  {U'a', 10, false},
        {8, 10, true},    {8, 0, true},     {0, 0, false},    {U'\t', 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vostrel::AcceptNameKey(c.Key, c.Length), c.Accepted)
            << "key " << static_cast<unsigned>(c.Key) << " at length " << c.Length;
    }
}

TEST(OptionsKeyFilter, PastedTextKeepsOnlyAWholeName) {
    // Unwanted characters go first and the cut to ten comes after: without the space, the dot and
    // the two bytes of the accented letter, John_X-123456 is left, and its first ten characters
    // are John_X-123.
    EXPECT_EQ(vostrel::FilterNameText("Jo hn.\xC3\xA9_X-123456"), "John_X-123");
    // A backspace inside pasted text is dropped like any other unwanted character; it does not
    // erase the c before it, although the key filter accepts it as a key.
    EXPECT_EQ(vostrel::FilterNameText("a|b\tc\bd"), "abcd");
    EXPECT_EQ(vostrel::FilterNameText(" . "), "");
}

TEST(OptionsCodes, NormalisesAndCollectsLabelsInOrder) {
    // Letters become lower case and spaces stay, while the comma, the digit, the exclamation mark
    // and both bytes of the accented letter vanish without leaving a space behind.
    EXPECT_EQ(vostrel::NormaliseCodes("  Mirul, hunto1 \xC3\xA9!"), "  mirul hunto ");
    struct Case {
        const char* Text;
        std::vector<int> Codes;  // code numbers set
        const char* Message;
    };
    // A repeated word sets its flag once but adds its label each time, as the vuzo row shows. A
    // word that is no code, such as xyz, adds neither flag nor label, and without a code the
    // message is empty, with no "Codes:" in front.
    const Case cases[] = {
        {"   Mirul, hunto   ", {5, 10}, "Codes: mirul(-25%) hunto(-25%)"},
        {"vuzo vuzo", {3}, "Codes: vuzo(-5%) vuzo(-5%)"},
        {"xyz quopa  DERQUIL fasmoth", {6, 13, 14}, "Codes: quopa derquil fasmoth(-45%)"},
        {"plonarfremil", {}, ""},
        {"   ", {}, ""},
    };
    for (const Case& c : cases) {
        const auto codes = vostrel::ParseStartupCodes(c.Text);
        vostrel::CheatFlags expected{};
        // Code numbers count from 1 and flags from 0, so quopa, code 6, is flag 5. The Play test
        // below reads the same flag as CheatCodes[5].
        for (const int code : c.Codes) expected[code - 1] = true;
        EXPECT_EQ(codes.Flags, expected) << c.Text;
        EXPECT_EQ(codes.Message, c.Message) << c.Text;
        EXPECT_FALSE(codes.ResetNames || codes.ClearScores) << c.Text;
    }
    // The two maintenance words set their own switches and add no label, so the message stays
    // empty. The dot after the first word is dropped before the words are compared.
    const auto maintenance = vostrel::ParseStartupCodes("Brevask. tulpigan");
    EXPECT_TRUE(maintenance.ResetNames);
    EXPECT_TRUE(maintenance.ClearScores);
    EXPECT_EQ(maintenance.Message, "");
}

// A settings file and a score file in a scratch folder.
class OptionsModelTest : public ::testing::Test {
protected:
    // Changes the store in memory only; the file appears when Play saves it, which is why some
    // tests can check that no file exists after a Store. A failed ASSERT here leaves this helper,
    // not the calling test.
    void Store(std::string_view section, std::string_view key, std::string_view value) {
        ASSERT_TRUE(store_.Set(section, key, value));
    }
    // The settings as a later run reads them from the file.
    plat::SettingsStore Reloaded() const {
        // A fresh store that shares nothing with store_ but the file, so a value found here was
        // really saved and not just set in memory.
        plat::SettingsStore reloaded(store_.FilePath());
        EXPECT_EQ(reloaded.Load(), plat::SettingsLoad::Loaded);
        return reloaded;
    }
    // The fallback text tells a missing key from one stored with an empty value.
    std::string Stored(std::string_view section, std::string_view key) const {
        return Reloaded().Get(section, key, "<none>");
    }
    // Plays with `name` typed into the box and `codes` in the code box.
    vostrel::OptionsOutcome PlayAs(std::string_view name, std::string_view codes = "", bool confirm = false) {
        // Each call builds a new model, which reads the names and levels from store_ again, so
        // repeated calls behave like successive runs of the game.
        OptionsModel model(input_);
        model.SetNameText(name);
        model.SetCodeText(codes);
        // Counts how often the question is asked, so a test can tell that a word asked nothing;
        // the count runs on over all calls within one test.
        return model.Play([&] {
            ++confirmations_;
            return confirm;
        });
    }

    // The order of these members matters: store_ takes its path from dir_, and input_ refers to
    // store_ and must see what Store sets later. They are destroyed in reverse, so the folder
    // outlives the store.
    TempDir dir_;
    plat::SettingsStore store_{dir_ / "vostrel.ini"};
    OptionsInput input_{store_, dir_ / "h.dat"};
    int confirmations_ = 0;
};

TEST_F(OptionsModelTest, EmptyStoreStartsWithoutNameAndPlayDisabledUntilAKeyIsTyped) {
    OptionsModel model(input_);
    EXPECT_TRUE(model.StoredNames().empty());
    EXPECT_EQ(model.NameText(), "");
    EXPECT_FALSE(model.CanPlay());
    EXPECT_EQ(model.MusicLevel(), 2);
    EXPECT_EQ(model.SfxLevel(), 2);
    EXPECT_FALSE(model.TypeNameKey(U' '));
    EXPECT_FALSE(model.CanPlay());
    EXPECT_TRUE(model.TypeNameKey(U'a'));
    EXPECT_TRUE(model.CanPlay());
    // Backspace takes away the only letter, and with an empty box Play is disabled again.
    EXPECT_TRUE(model.TypeNameKey(8));
    EXPECT_FALSE(model.CanPlay());
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(model.TypeNameKey(U'x'));
    EXPECT_FALSE(model.TypeNameKey(U'y'));
    EXPECT_EQ(model.NameText(), "xxxxxxxxxx");
}

TEST_F(OptionsModelTest, LoadsLevelsAndOnlyWholeStoredNames) {
    Store("UserSettings", "MusicVol", "1");
    Store("UserSettings", "SFXvol", "0");
    // One entry for each way to fail: a space inside, a dot, and eleven characters where ten are
    // allowed. The space after Ann is trimmed, so that name survives; the others are dropped
    // whole, not shortened.
    Store("Memory", "NameList", "Ann | bad name|x.y|Bob|ElevenChars");
    Store("Memory", "LastName", "Bob");
    OptionsModel model(input_);
    EXPECT_EQ(model.StoredNames(), (std::vector<std::string>{"Ann", "Bob"}));
    EXPECT_EQ(model.NameText(), "Bob");
    EXPECT_EQ(model.MusicLevel(), 1);
    EXPECT_EQ(model.SfxLevel(), 0);

    // A level must be exactly one of the known digits: "1.0" and 7 both fall back to 2, the level
    // used when nothing is stored. A last name that breaks the name rules leaves the box empty, so
    // Play is disabled.
    Store("UserSettings", "MusicVol", "1.0");
    Store("UserSettings", "SFXvol", "7");
    Store("Memory", "LastName", "no way");
    OptionsModel other(input_);
    EXPECT_EQ(other.MusicLevel(), 2);
    EXPECT_EQ(other.SfxLevel(), 2);
    EXPECT_EQ(other.NameText(), "");
    EXPECT_FALSE(other.CanPlay());
}

TEST_F(OptionsModelTest, PlayStoresLevelsNamesAndCodesAndSavesTheFile) {
    Store("Memory", "NameList", "Ann|Bobby");
    OptionsModel model(input_);
    model.SetNameText("Cy");
    model.SetMusicLevel(0);
    model.SetSfxLevel(1);
    model.SetCodeText(" Trabe quopa ");
    // No question is needed here, since only the word that clears the scores calls the
    // confirmation.
    const auto outcome = model.Play(nullptr);
    EXPECT_EQ(outcome.Choice, OptionsChoice::Play);
    EXPECT_EQ(outcome.PlayerName, "Cy");
    EXPECT_EQ(outcome.MusicLevel, 0);
    EXPECT_EQ(outcome.SfxLevel, 1);
    // Index 3 is trabe (code 4) and index 5 is quopa (code 6).
    EXPECT_TRUE(outcome.CheatCodes[3] && outcome.CheatCodes[5]);
    EXPECT_EQ(outcome.CodesMessage, "Codes: trabe(-45%) quopa");
    EXPECT_EQ(outcome.Scores, ScoreClearing::NotAsked);
    EXPECT_TRUE(outcome.SettingsSaved);
    EXPECT_EQ(outcome.Error, "");
    EXPECT_EQ(Stored("UserSettings", "MusicVol"), "0");
    EXPECT_EQ(Stored("UserSettings", "SFXvol"), "1");
    EXPECT_EQ(Stored("Memory", "NameList"), "Ann|Bobby|Cy");
    EXPECT_EQ(Stored("Memory", "LastName"), "Cy");
}

TEST_F(OptionsModelTest, NameListKeepsOrderAndSkipsNamesFoundInside) {
    struct Case {
        const char* Before;  // nullptr: no list stored
        const char* Name;
        const char* After;
    };
    // A name is looked up as a piece of the whole stored line, with case counting: Bob is found
    // inside Bobby and not added, while ann is not found in Ann and goes to the end. LastName
    // still takes the name as played.
    const Case cases[] = {
        {nullptr, "Ann", "Ann"},
        {"Ann|Bobby", "Bob", "Ann|Bobby"},
        {"Ann|Bobby", "Ann", "Ann|Bobby"},
        {"Ann|Bobby", "ann", "Ann|Bobby|ann"},
        {"Ann|Bobby", "Zed", "Ann|Bobby|Zed"},
    };
    for (const Case& c : cases) {
        // The row without a list has to come first: it sets nothing and relies on the store still
        // being empty, while the later rows overwrite the list that the previous one left.
        ASSERT_TRUE(c.Before == nullptr || store_.Set("Memory", "NameList", c.Before));
        const auto outcome = PlayAs(c.Name);
        EXPECT_EQ(outcome.Choice, OptionsChoice::Play);
        EXPECT_EQ(Stored("Memory", "NameList"), c.After) << c.Name;
        EXPECT_EQ(Stored("Memory", "LastName"), c.Name);
    }
}

// The stored line has a length limit: once a new name would pass it, the oldest names make room, so the name
// just played is always kept and the newest names stay in order.
TEST_F(OptionsModelTest, NameListDropsTheOldestNamesToKeepEveryNewOne) {
    // Numbers from 1000 give every name the same ten characters of length, so none is found inside
    // another and each one is really added.
    std::vector<std::string> played;
    for (int i = 0; i < 20; ++i) {
        played.push_back("Player" + std::to_string(1000 + i));
        EXPECT_TRUE(PlayAs(played.back()).SettingsSaved) << played.back();
    }
    const std::string list = Stored("Memory", "NameList");
    // The limit holds for the whole line: the key, one character between key and value, and the
    // list.
    EXPECT_LE(vostrel::kKeyNameList.size() + 1 + list.size(), plat::SettingsStore::kMaxLineLength);
    std::string newest;
    // Builds the expected list from the newest name backwards and stops at the first that no
    // longer fits. The stored list must equal it, so no more old names may be dropped than the
    // limit demands.
    for (auto name = played.rbegin(); name != played.rend(); ++name) {
        const std::string longer = newest.empty() ? *name : *name + "|" + newest;
        if (vostrel::kKeyNameList.size() + 1 + longer.size() > plat::SettingsStore::kMaxLineLength) break;
        newest = longer;
    }
    EXPECT_EQ(list, newest);
    EXPECT_EQ(OptionsModel(input_).StoredNames().back(), played.back());
}

TEST_F(OptionsModelTest, ResetWordStoresOnlyTheCurrentName) {
    Store("Memory", "NameList", "Ann|Bob");
    EXPECT_EQ(PlayAs("Newbie", "brevask").Choice, OptionsChoice::Play);
    EXPECT_EQ(Stored("Memory", "NameList"), "Newbie");
    EXPECT_EQ(confirmations_, 0);
}

TEST_F(OptionsModelTest, ClearingWordAsksFirstAndKeepsADatedCopy) {
    // The zero, 0xFF and newline bytes would show up a copy made as text or cut off at the first
    // zero.
    const std::vector<unsigned char> oldScores = {'s', 'c', 'o', 'r', 'e', 0, 0xFF, '\n'};

    // No: nothing changes.
    WriteBytes(input_.HighScoreFile, oldScores);
    auto outcome = PlayAs("Ann", "tulpigan", false);
    EXPECT_EQ(confirmations_, 1);
    EXPECT_EQ(outcome.Scores, ScoreClearing::Declined);
    EXPECT_EQ(ReadBytes(input_.HighScoreFile), oldScores);

    // Yes: the score file is gone and a dated copy beside it holds its bytes.
    outcome = PlayAs("Ann", "tulpigan", true);
    EXPECT_EQ(confirmations_, 2);
    EXPECT_EQ(outcome.Choice, OptionsChoice::Play);
    ASSERT_EQ(outcome.Scores, ScoreClearing::Cleared);
    EXPECT_FALSE(std::filesystem::exists(input_.HighScoreFile));
    const std::string name = std::filesystem::path(outcome.DatedScoreFile).filename().string();
    EXPECT_EQ(std::filesystem::path(outcome.DatedScoreFile).parent_path(), dir_.Path());
    // Two characters, fourteen digits and ".dat" make 20, and the first character after the digits
    // is at index 2 + 14 = 16.
    ASSERT_EQ(name.size(), std::string("h_YYYYMMDDHHNNSS.dat").size()) << name;
    EXPECT_EQ(name.substr(0, 2), "h_");
    EXPECT_EQ(name.find_first_not_of("0123456789", 2), 16U) << name;
    EXPECT_EQ(ReadBytes(outcome.DatedScoreFile), oldScores);
    EXPECT_EQ(Stored("Memory", "LastName"), "Ann");

    // Yes without a score file: nothing to clear, the game goes on.
    outcome = PlayAs("Ann", "tulpigan", true);
    EXPECT_EQ(outcome.Scores, ScoreClearing::NoFile);
    EXPECT_EQ(outcome.Choice, OptionsChoice::Play);
}

TEST_F(OptionsModelTest, DatedCopyNeverReplacesAnEarlierOne) {
    // A fixed time makes both copies ask for the same name, h_20260102030405.dat; the second then
    // gets _1 before the extension. tm_year counts from 1900 and tm_mon from 0, so month 0 is
    // written as 01.
    std::tm when{};
    when.tm_year = 2026 - 1900;
    when.tm_mon = 0;
    when.tm_mday = 2;
    when.tm_hour = 3;
    when.tm_min = 4;
    when.tm_sec = 5;
    const std::vector<unsigned char> first = {'1'};
    const std::vector<unsigned char> second = {'2'};
    std::string dated;
    WriteBytes(input_.HighScoreFile, first);
    ASSERT_EQ(vostrel::ClearHighScoreFile(input_.HighScoreFile, when, dated), ScoreClearing::Cleared);
    EXPECT_EQ(dated, dir_ / "h_20260102030405.dat");
    WriteBytes(input_.HighScoreFile, second);
    ASSERT_EQ(vostrel::ClearHighScoreFile(input_.HighScoreFile, when, dated), ScoreClearing::Cleared);
    EXPECT_EQ(dated, dir_ / "h_20260102030405_1.dat");
    EXPECT_EQ(ReadBytes(dir_ / "h_20260102030405.dat"), first);
    EXPECT_EQ(ReadBytes(dated), second);
}

TEST_F(OptionsModelTest, ScoresThatCannotBeMovedEndTheProgramWithAMessage) {
    // Root ignores the permission bits this test relies on, so the move would succeed.
    if (::geteuid() == 0) GTEST_SKIP() << "a read-only folder does not stop root";
    const std::string folder = dir_ / "locked";
    std::filesystem::create_directory(folder);
    WriteBytes(folder + "/h.dat", {'x'});
    // Moving or removing a file needs write permission on its folder, not on the file, so this
    // blocks the clearing while the scores can still be read.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const OptionsInput input{store_, folder + "/h.dat"};
    OptionsModel model(input);
    model.SetNameText("Ann");
    model.SetCodeText("tulpigan");
    const auto outcome = model.Play([] { return true; });
    // Restored before the checks, so that a failing check cannot leave a locked folder that the
    // scratch folder's clean-up is unable to empty.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    EXPECT_EQ(outcome.Choice, OptionsChoice::Exit);
    EXPECT_EQ(outcome.Scores, ScoreClearing::Failed);
    EXPECT_NE(outcome.Error, "");
    EXPECT_EQ(ReadBytes(folder + "/h.dat"), std::vector<unsigned char>{'x'});
    // The settings file was never written: a failed clearing ends Play before the settings are
    // saved.
    EXPECT_FALSE(std::filesystem::exists(store_.FilePath()));
}

TEST_F(OptionsModelTest, ClosingOrExitStoresNothing) {
    Store("Memory", "LastName", "Ann");
    Store("UserSettings", "MusicVol", "1");
    OptionsModel model(input_);
    model.SetMusicLevel(0);
    model.SetCodeText("plonar");
    // Closing returns the stored music level 1, not the 0 just chosen in the model, and leaves out
    // the typed code. The choice is still Play, but without a name.
    const auto closed = model.Closed();
    EXPECT_EQ(closed.Choice, OptionsChoice::Play);
    EXPECT_EQ(closed.PlayerName, "");
    EXPECT_EQ(closed.MusicLevel, 1);
    EXPECT_EQ(closed.CheatCodes, vostrel::CheatFlags{});
    EXPECT_EQ(OptionsModel::Exit().Choice, OptionsChoice::Exit);
    EXPECT_FALSE(std::filesystem::exists(store_.FilePath()));
}

TEST_F(OptionsModelTest, HeadlessRunPlaysWithTheStoredSettings) {
    // The test programs run with PYL_HEADLESS set: the window is never shown.
    const auto withoutName = vostrel::RunOptionsWindow(input_);
    // Without a stored name the headless run ends like a closed window: the game goes on nameless
    // and no file is written.
    EXPECT_EQ(withoutName.Choice, OptionsChoice::Play);
    EXPECT_EQ(withoutName.PlayerName, "");
    EXPECT_FALSE(std::filesystem::exists(store_.FilePath()));

    Store("Memory", "LastName", "Ann");
    Store("UserSettings", "SFXvol", "1");
    // With a valid stored name the run acts as if Play had been pressed: the name enters the list,
    // and the music level, never stored before, is saved with its default 2.
    const auto withName = vostrel::RunOptionsWindow(input_);
    EXPECT_EQ(withName.Choice, OptionsChoice::Play);
    EXPECT_EQ(withName.PlayerName, "Ann");
    EXPECT_EQ(withName.MusicLevel, 2);
    EXPECT_EQ(withName.SfxLevel, 1);
    EXPECT_TRUE(withName.SettingsSaved);
    EXPECT_EQ(Stored("Memory", "NameList"), "Ann");
    EXPECT_EQ(Stored("UserSettings", "MusicVol"), "2");
}

}  // namespace
