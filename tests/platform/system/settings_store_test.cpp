// The settings store: INI round trips, refused values, damaged files set aside, atomic saves; XDG folders.
#include "pylplatform/system/settings_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "file_size_limit.h"
#include "pylplatform/system/files.h"
#include "scoped_env.h"
#include "temp_dir.h"

namespace {

using testing_support::ReadText;
using testing_support::TempDir;
using testing_support::WriteText;

TEST(SettingsStore, RoundTripsThroughTheFileAndCreatesItsFolder) {
    TempDir dir;
    const std::string path = dir / "config/vostrel/vostrel.ini";
    plat::SettingsStore store(path);
    // A missing file is an ordinary first start: the store can be filled and saved straight
    // afterwards.
    EXPECT_EQ(store.Load(), plat::SettingsLoad::Missing);
    ASSERT_TRUE(store.Set("UserSettings", "MusicVol", "1"));
    ASSERT_TRUE(store.Set("Memory", "NameList", "Ann|Bob_2|c-d"));
    // An empty value is still a value. Has tells it from an absent key, and Get returns it instead
    // of the default.
    ASSERT_TRUE(store.Set("Memory", "Previous_Ann", ""));
    // The line is split at the first separator only, so later "=" and ":" signs stay in the value,
    // as do a ";" with no blank before it and a "#".
    ASSERT_TRUE(store.Set("Memory", "Odd", "a;b = c:d # e"));
    ASSERT_TRUE(store.Set("UserSettings", "MusicVol", "2"));  // replaces, keeps its place
    ASSERT_TRUE(store.Save());

    plat::SettingsStore again(path);
    ASSERT_EQ(again.Load(), plat::SettingsLoad::Loaded);
    EXPECT_EQ(again.Get("UserSettings", "MusicVol"), "2");
    EXPECT_EQ(again.Get("Memory", "NameList"), "Ann|Bob_2|c-d");
    EXPECT_TRUE(again.Has("Memory", "Previous_Ann"));
    EXPECT_EQ(again.Get("Memory", "Previous_Ann", "x"), "");
    EXPECT_EQ(again.Get("Memory", "Odd"), "a;b = c:d # e");
    EXPECT_EQ(again.Get("Memory", "Missing", "fallback"), "fallback");
    EXPECT_EQ(again.Get("memory", "NameList"), "");  // names are exact
    // Equal text means that the order of sections and keys survived the trip as well as the
    // values.
    EXPECT_EQ(again.ToText(), store.ToText());
}

TEST(SettingsStore, RefusesWhatCouldNotBeReadBackAsWritten) {
    struct Case {
        const char* section;
        const char* key;
        std::string value;
    };
    // Each row would change its meaning once written as a line: a "]" ends the section name early,
    // a separator in a key moves the split, a leading ";", "#" or "[" turns the line into
    // something else, blanks at the edges are trimmed, and a line break starts a new line. A value
    // with " ;" is refused too, though "a;b" is accepted.
    const Case cases[] = {
        {"", "k", "v"},
        {" S", "k", "v"},
        {"S]", "k", "v"},
        {"S", "", "v"},
        {"S", "a=b", "v"},
        {"S", "a:b", "v"},
        {"S", ";k", "v"},
        {"S", "#k", "v"},
        {"S", "[k", "v"},
        {"S", "k ", "v"},
        {"S", "k", " v"},
        {"S", "k", "v\t"},
        {"S", "k", "a\nb"},
        {"S", "k", "a\rb"},
        {"S", "k", "a ;b"},
        {"S\n", "k", "v"},
        {"S", "k", std::string(plat::SettingsStore::kMaxLineLength - 1, 'x')},
    };
    for (const Case& c : cases) {
        plat::SettingsStore store("unused.ini");
        EXPECT_FALSE(store.Set(c.section, c.key, c.value)) << c.section << "/" << c.key << "=" << c.value;
        // A refused Set must not leave an empty section behind.
        EXPECT_TRUE(store.Sections().empty());
    }
    plat::SettingsStore store("unused.ini");
    // The key and "=" take two characters, so this value makes a line of exactly kMaxLineLength.
    // The last row of the table is one longer and is refused.
    EXPECT_TRUE(store.Set("S", "k", std::string(plat::SettingsStore::kMaxLineLength - 2, 'x')));
}

// Set and Load have to agree on the limit. If Load took less than Set allows, a file the store
// saved itself would come back as Damaged.
TEST(SettingsStore, LongestValueReadsBackWhole) {
    TempDir dir;
    plat::SettingsStore store(dir / "s.ini");
    const std::string longest(plat::SettingsStore::kMaxLineLength - 2, 'y');
    ASSERT_TRUE(store.Set("S", "k", longest));
    ASSERT_TRUE(store.Save());
    plat::SettingsStore again(dir / "s.ini");
    ASSERT_EQ(again.Load(), plat::SettingsLoad::Loaded);
    EXPECT_EQ(again.Get("S", "k"), longest);
}

TEST(SettingsStore, DamagedFileIsSetAsideAndTheStoreStartsEmpty) {
    const std::string damaged[] = {
        "[UserSettings\nMusicVol=1\n",
        "MusicVol=1\n",                            // a value outside any section
        "[UserSettings]\nMusicVol\n",              // no separator
        "[S]\nk=" + std::string(300, 'x') + "\n",  // longer than the reader takes
        std::string("[S]\nk=v\0more\n", 14),       // a NUL inside
        "[S]\nk=first\n  continued\n",             // a continuation line
    };
    // One bad line condemns the whole file: even where valid lines come before it, nothing is kept
    // from them.
    for (const std::string& text : damaged) {
        TempDir dir;
        const std::string path = dir / "vostrel.ini";
        WriteText(path, text);
        plat::SettingsStore store(path);
        // Load itself moves the damaged file away, so the path is free by the time it returns.
        EXPECT_EQ(store.Load(), plat::SettingsLoad::Damaged) << text;
        EXPECT_TRUE(store.Sections().empty());
        EXPECT_FALSE(plat::IsRegularFile(path));
        ASSERT_FALSE(store.AsidePath().empty());
        // The bytes are kept exactly, the NUL included, so the user's settings can still be
        // recovered by hand.
        EXPECT_EQ(ReadText(store.AsidePath()), text);
        EXPECT_NE(store.AsidePath().find("vostrel_damaged_"), std::string::npos);
        EXPECT_TRUE(store.AsidePath().ends_with(".ini"));
        // The defaults are used and a later save writes a fresh file.
        EXPECT_EQ(store.Get("UserSettings", "MusicVol", "2"), "2");
        ASSERT_TRUE(store.Set("UserSettings", "MusicVol", "0"));
        EXPECT_TRUE(store.Save());
        // The fresh file holds only what was set after the load; nothing of the damaged text
        // returns.
        EXPECT_EQ(ReadText(path), "[UserSettings]\nMusicVol=0\n");
    }
}

TEST(SettingsStore, CommentsBlankLinesAndCrLfAreRead) {
    TempDir dir;
    // Section A is opened twice and its keys are gathered into one section. The blanks around "k"
    // and "v" and the carriage returns are dropped, giving plain "v".
    WriteText(dir / "s.ini", "; note\r\n\r\n[A]\r\nk = v \r\n# other\r\n[B]\r\nk=w\r\n[A]\r\nk2=x\r\n");
    plat::SettingsStore store(dir / "s.ini");
    ASSERT_EQ(store.Load(), plat::SettingsLoad::Loaded);
    EXPECT_EQ(store.Get("A", "k"), "v");
    EXPECT_EQ(store.Get("A", "k2"), "x");
    EXPECT_EQ(store.Get("B", "k"), "w");
}

using testing_support::FileSizeLimit;

TEST(SettingsStore, FailedWriteLeavesTheOldFile) {
    TempDir dir;
    const std::string path = dir / "s.ini";
    WriteText(path, "[A]\nk=old\n");
    plat::SettingsStore store(path);
    ASSERT_EQ(store.Load(), plat::SettingsLoad::Loaded);
    // The new value alone is 100 bytes, far beyond the 16 the limit allows below, so the save
    // cannot finish.
    ASSERT_TRUE(store.Set("A", "k", std::string(100, 'n')));
    bool saved = false;
    {
        // A file-size limit makes the write fail part-way, for root too.
        const FileSizeLimit limit(16);
        saved = store.Save();
    }
    // The block has ended by now, so the limit no longer affects anything the checks do.
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadText(path), "[A]\nk=old\n");
    // A single entry means that the half-written temporary file was removed as well.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(SettingsStore, UnreadableFileIsNeverReplaced) {
    TempDir dir;
    const std::string path = dir / "s.ini";
    ASSERT_TRUE(plat::MakeFolder(path));  // something that is not a file stands in its place
    plat::SettingsStore store(path);
    // Unreadable differs from Damaged: nothing is moved aside, because the store cannot tell what
    // stands there.
    EXPECT_EQ(store.Load(), plat::SettingsLoad::Unreadable);
    ASSERT_TRUE(store.Set("A", "k", "v"));
    // Setting values in memory still works, but Save must fail and not put a file where the unread
    // thing stands.
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(plat::IsFolder(path));
}

TEST(SettingsStore, MoveFileAsideNeverOverwrites) {
    TempDir dir;
    WriteText(dir / "h.dat", "one");
    // The file's new path is returned, or an empty string if nothing could be moved.
    const std::string first = plat::MoveFileAside(dir / "h.dat");
    WriteText(dir / "h.dat", "two");
    // The same name is set aside twice in quick succession, so the second name must differ from
    // the first even then, or "one" would be lost.
    const std::string second = plat::MoveFileAside(dir / "h.dat");
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first, second);
    EXPECT_EQ(ReadText(first), "one");
    EXPECT_EQ(ReadText(second), "two");
    EXPECT_TRUE(plat::NameOf(first).starts_with("h_damaged_"));
    // The second move took h.dat away, so there is nothing left to set aside.
    EXPECT_EQ(plat::MoveFileAside(dir / "h.dat"), "");
}

using testing_support::ScopedEnv;

TEST(SettingsStore, XdgFoldersFollowTheEnvironmentWithHomeDefaults) {
    // HOME is pinned for the whole test because each default path is built from it.
    const ScopedEnv home("HOME", "/home/tester");
    struct Case {
        plat::XdgFolder which;
        const char* variable;
        const char* fallback;
    };
    const Case cases[] = {{plat::XdgFolder::Config, "XDG_CONFIG_HOME", "/home/tester/.config"},
                          {plat::XdgFolder::Data, "XDG_DATA_HOME", "/home/tester/.local/share"},
                          {plat::XdgFolder::State, "XDG_STATE_HOME", "/home/tester/.local/state"},
                          {plat::XdgFolder::Cache, "XDG_CACHE_HOME", "/home/tester/.cache"}};
    for (const Case& c : cases) {
        {
            // The inner blocks keep the settings apart: each ends before the next value for the
            // same variable is applied.
            const ScopedEnv set(c.variable, "/xdg/place");
            EXPECT_EQ(plat::XdgBaseFolder(c.which), "/xdg/place");
        }
        {
            // The XDG rules accept absolute paths only, so a relative one counts as if the
            // variable were not set.
            const ScopedEnv relative(c.variable, "relative/place");  // ignored
            EXPECT_EQ(plat::XdgBaseFolder(c.which), c.fallback);
        }
        const ScopedEnv unset(c.variable, nullptr);
        EXPECT_EQ(plat::XdgBaseFolder(c.which), c.fallback);
    }
}

}  // namespace
