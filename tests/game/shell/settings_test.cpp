// The game's settings: the store in a temporary XDG folder, volume levels, player names, number reading.
#include "shell/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "pylplatform/system/files.h"
#include "shell/game_paths.h"
#include "shell/key_letters.h"
#include "temp_dir.h"

namespace {

using testing_support::ReadText;
using testing_support::TempDir;
using testing_support::WriteText;

// Points the four XDG variables into a temporary folder for the life of the object.
class TempXdg {
public:
    // Each variable points to a subfolder that carries the variable's own name, so XDG_DATA_HOME
    // becomes <temporary folder>/XDG_DATA_HOME. The last argument of setenv replaces a value the
    // test process already had.
    TempXdg() {
        for (const char* name : kNames) {
            const std::string value = dir_ / name;
            ::setenv(name, value.c_str(), 1);
        }
    }
    // The variables are removed, not put back to what they held before, so code that runs after
    // this object sees them unset. This happens before dir_ is destroyed, because members go after
    // the destructor's body.
    ~TempXdg() {
        for (const char* name : kNames) ::unsetenv(name);
    }
    // A copy's destructor would unset the variables while the other object still stands for them,
    // so there is one owner only.
    TempXdg(const TempXdg&) = delete;
    TempXdg& operator=(const TempXdg&) = delete;
    // The name is taken from the temporary root, so it has to begin with a variable's name, as in
    // xdg / "XDG_DATA_HOME/vostrel/h.dat".
    std::string operator/(std::string_view name) const { return dir_ / name; }

private:
    static constexpr const char* kNames[] = {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"};
    TempDir dir_;
};

TEST(GameSettings, FoldersLieUnderTheXdgFolders) {
    const TempXdg xdg;
    const vostrel::GamePaths paths = vostrel::GamePaths::FromEnvironment("/opt/vostrel");
    EXPECT_EQ(paths.ProgramFolder, "/opt/vostrel");
    // The four base folders all differ, so a path built from the wrong XDG variable cannot compare
    // equal.
    EXPECT_EQ(paths.SettingsFile(), xdg / "XDG_CONFIG_HOME/vostrel/vostrel.ini");
    EXPECT_EQ(paths.HighScoreFile(), xdg / "XDG_DATA_HOME/vostrel/h.dat");
    EXPECT_EQ(paths.StateFolder, xdg / "XDG_STATE_HOME/vostrel");
    EXPECT_EQ(paths.MediaFolder(), xdg / "XDG_CACHE_HOME/vostrel/temp");
    EXPECT_EQ(paths.MediaLockFile(), xdg / "XDG_CACHE_HOME/vostrel/temp.lock");
}

TEST(GameSettings, OneRunningCopyHoldsTheMediaFolder) {
    const TempXdg xdg;
    const vostrel::GamePaths paths = vostrel::GamePaths::FromEnvironment("/opt/vostrel");
    // The lock needs a name here: a temporary would let go of it at the end of the statement, and
    // the second attempt would then succeed.
    const plat::FileLock first = paths.LockMediaFolder();
    EXPECT_TRUE(first.Held());
    // Both attempts come from one process, so the lock has to refuse a second holder inside the
    // process as well.
    EXPECT_FALSE(paths.LockMediaFolder().Held());
}

TEST(GameSettings, RoundTripThroughTheConfigFolder) {
    const TempXdg xdg;
    const vostrel::GamePaths paths = vostrel::GamePaths::FromEnvironment("/opt/vostrel");
    plat::SettingsStore store(paths.SettingsFile());
    ASSERT_EQ(store.Load(), plat::SettingsLoad::Missing);
    vostrel::VolumeLevels levels = vostrel::ReadVolumeLevels(store);
    EXPECT_EQ(levels.Music, 2);
    EXPECT_EQ(levels.Sfx, 2);
    // The levels changed here are the ones ReadVolumeLevels returned. A fresh VolumeLevels would
    // be refused by StoreVolumeLevels, as a later test shows.
    levels.Music = 0;
    levels.Sfx = 1;
    ASSERT_TRUE(vostrel::StoreVolumeLevels(store, levels));
    ASSERT_TRUE(store.Set(vostrel::kSectionMemory, vostrel::kKeyNameList, "Ann|Bob"));
    ASSERT_TRUE(store.Save());
    // The whole file is compared, so the order of sections and keys, the blank line between
    // sections and the missing spaces around "=" are all fixed by this test.
    EXPECT_EQ(ReadText(paths.SettingsFile()), "[UserSettings]\nMusicVol=0\nSFXvol=1\n\n[Memory]\nNameList=Ann|Bob\n");

    // A second store on the same path has to get its values from the disk, not from the memory of
    // the first.
    plat::SettingsStore again(paths.SettingsFile());
    ASSERT_EQ(again.Load(), plat::SettingsLoad::Loaded);
    const vostrel::VolumeLevels read = vostrel::ReadVolumeLevels(again);
    EXPECT_EQ(read.Music, 0);
    EXPECT_EQ(read.Sfx, 1);
}

TEST(GameSettings, DamagedSettingsAreKeptAsideAndDefaultsUsed) {
    const TempXdg xdg;
    const vostrel::GamePaths paths = vostrel::GamePaths::FromEnvironment("/opt/vostrel");
    ASSERT_TRUE(plat::MakeFolder(paths.ConfigFolder));
    // The section header lacks its closing bracket, but the line after it is well formed. A reader
    // that rescued that line would give level 0 and fail the last check, which wants the default
    // 2.
    WriteText(paths.SettingsFile(), "[UserSettings\nMusicVol=0\n");
    plat::SettingsStore store(paths.SettingsFile());
    ASSERT_EQ(store.Load(), plat::SettingsLoad::Damaged);
    EXPECT_EQ(ReadText(store.AsidePath()), "[UserSettings\nMusicVol=0\n");
    EXPECT_EQ(plat::FolderOf(store.AsidePath()), paths.ConfigFolder);
    EXPECT_EQ(vostrel::ReadVolumeLevels(store).Music, 2);
}

TEST(GameSettings, VolumeLevelsAreClampedToTheThreeLevels) {
    // Blank text gives the default 2, but text without a leading number gives 0. Otherwise the
    // leading number is rounded, half to even, and clamped to 0..2: "1.5" becomes 2, "0.5" becomes
    // 0, "1abc" becomes 1, and the twenty-digit number ends at 2 instead of overflowing.
    const struct {
        const char* text;
        std::int32_t level;
    } cases[] = {{"", 2},   {"  ", 2},  {"0", 0},           {"1", 1},    {"2", 2},   {"3", 2},
                 {"-1", 0}, {"1.5", 2}, {"0.5", 0},         {"1abc", 1}, {"abc", 0}, {"99999999999999999999", 2},
                 {" 1", 1}, {"+1", 1},  {"-99999999999", 0}};
    for (const auto& c : cases) EXPECT_EQ(vostrel::VolumeLevelFromText(c.text), c.level) << '"' << c.text << '"';
}

TEST(GameSettings, VolumeLevelsAreWrittenBackOnlyWhenReadAtStartUp) {
    plat::SettingsStore store("unused.ini");
    ASSERT_TRUE(store.Set("UserSettings", "MusicVol", "1"));
    vostrel::VolumeLevels notRead;  // start-up stopped before reading them: both still 0
    // Storing unread levels would replace the player's choice with 0. The refusal covers both
    // keys: MusicVol keeps its "1" and SFXvol is not created.
    EXPECT_FALSE(vostrel::StoreVolumeLevels(store, notRead));
    EXPECT_EQ(store.Get("UserSettings", "MusicVol"), "1");
    EXPECT_FALSE(store.Has("UserSettings", "SFXvol"));
}

TEST(GameSettings, PlayerNamesAreCheckedAsAWhole) {
    for (const char* name : {"a", "Z", "7", "_", "-", "Ann_Bob-10", "abcdefghij"}) {
        EXPECT_TRUE(vostrel::IsValidPlayerName(name)) << name;
    }
    // The empty name and one of eleven characters lie just outside the allowed 1 to 10. "a|b" must
    // fail because "|" separates the names in the stored NameList.
    for (const char* name : {"", "abcdefghijk", "a b", "a.b", "a|b", "\xc3\xa9t\xc3\xa9", "a\tb", " a"}) {
        EXPECT_FALSE(vostrel::IsValidPlayerName(name)) << name;
    }
}

TEST(GameSettings, StoredNamesThatFailTheRuleAreDropped) {
    plat::SettingsStore store("unused.ini");
    // The list is split at "|" and each piece is trimmed before the check, so " Bob " survives as
    // "Bob". The piece with an inner space, the empty one, the one of twelve characters and the
    // one with a dot are dropped, and the rest keep their order.
    ASSERT_TRUE(store.Set("Memory", "NameList", "Ann| Bob |bad name||toolongname1|Eve-2|x.y"));
    ASSERT_TRUE(store.Set("Memory", "LastName", "bad name"));
    const vostrel::StoredNames names = vostrel::ReadStoredNames(store);
    EXPECT_EQ(names.Names, (std::vector<std::string>{"Ann", "Bob", "Eve-2"}));
    EXPECT_EQ(names.LastName, "");
    ASSERT_TRUE(store.Set("Memory", "LastName", "Eve-2"));
    EXPECT_EQ(vostrel::ReadStoredNames(store).LastName, "Eve-2");
}

TEST(GameSettings, LeadingNumbersRoundHalfToEven) {
    // Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2, while 2.51 is no
    // tie and gives 3. One step beyond either end of the 32-bit range Fits32 turns false, but
    // Value still holds the exact number.
    const struct {
        const char* text;
        std::int64_t value;
        bool fits;
    } cases[] = {{"12abc", 12, true},
                 {"", 0, true},
                 {"-7", -7, true},
                 {"2.5", 2, true},
                 {"3.5", 4, true},
                 {"2.51", 3, true},
                 {"-2.5", -2, true},
                 {"x1", 0, true},
                 {"2147483647", 2147483647, true},
                 {"2147483648", 2147483648LL, false},
                 {"-2147483648", -2147483648LL, true},
                 {"-2147483649", -2147483649LL, false}};
    for (const auto& c : cases) {
        const vostrel::LeadingNumber number = vostrel::ReadLeadingNumber(c.text);
        EXPECT_EQ(number.Value, c.value) << c.text;
        EXPECT_EQ(number.Fits32, c.fits) << c.text;
    }
}

TEST(GameSettings, KeyLettersAreTwoLetters) {
    const vostrel::KeyLetters letters = vostrel::GameKeyLetters();
    for (const std::string& letter : {letters.First, letters.Second}) {
        // The length is asserted before the letter is looked at, so the range checks below speak
        // for the whole string.
        ASSERT_EQ(letter.size(), 1U);
        EXPECT_GE(letter[0], 'A');
        EXPECT_LE(letter[0], 'Z');
    }
}

}  // namespace
