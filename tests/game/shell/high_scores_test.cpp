// The high-score table: insertion places, the text form, and the enciphered file's load and save.
#include "shell/high_scores.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "file_size_limit.h"
#include "pylplatform/system/files.h"
#include "scoped_env.h"
#include "shell/key_letters.h"
#include "strellkit/strell_crypt.h"
#include "temp_dir.h"

namespace {

using testing_support::ReadText;
using testing_support::TempDir;
using testing_support::WriteText;

// Gives each row its own name, code and sector count, so a row that was moved or overwritten shows
// up in a comparison even when scores tie: index 2 with score 5000 becomes "P3", "C2", 2, 5000.
// Rows past the end of `scores` keep their default values. The list must not be longer than the
// table, because the index is not checked.
vostrel::HighScoreTable WithScores(const std::vector<std::int32_t>& scores) {
    vostrel::HighScoreTable table;
    for (std::size_t i = 0; i < scores.size(); ++i) {
        table[i] = {"P" + std::to_string(i + 1), "C" + std::to_string(i % 10), static_cast<std::int32_t>(i), scores[i]};
    }
    return table;
}

// Each case starts from a table sorted from high to low. A place counts from 1, and -1 means the
// result did not get in. With 5000 against 9000, 5000, 5000, 100 the new row passes below both
// equal scores, takes place 4 and pushes the 100 to fifth. In a full table the last score has to
// be beaten, not matched: 51 against a last score of 50 takes place 10, while 50 gets -1.
TEST(HighScores, InsertPlacesTheResultBelowEqualScores) {
    const struct {
        const char* what;
        std::vector<std::int32_t> scores;
        std::int32_t money;
        std::int32_t place;
    } cases[] = {
        {"equal scores stay above", {9000, 5000, 5000, 100, 0, 0, 0, 0, 0, 0}, 5000, 4},
        {"zero into zeros", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, -1},
        {"top score", {900, 800, 700, 600, 500, 400, 300, 200, 100, 50}, 1000, 1},
        {"equal to the last", {900, 800, 700, 600, 500, 400, 300, 200, 100, 50}, 50, -1},
        {"just above the last", {900, 800, 700, 600, 500, 400, 300, 200, 100, 50}, 51, 10},
        {"negative into zeros", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, -5, -1},
    };
    for (const auto& c : cases) {
        vostrel::HighScoreTable table = WithScores(c.scores);
        const vostrel::HighScoreTable before = table;
        const std::int32_t place = vostrel::InsertHighScore(table, "Ann", "Captain", 7, c.money);
        EXPECT_EQ(place, c.place) << c.what;
        if (place < 0) {
            // A refused result must leave the whole table as it was, not just its scores.
            EXPECT_EQ(table, before) << c.what;
            continue;
        }
        const auto index = static_cast<std::size_t>(place - 1);
        // The place is one more than the index. The rank goes in as "Captain" and is kept as its
        // first two letters.
        EXPECT_EQ(table[index], (vostrel::HighScoreEntry{"Ann", "Ca", 7, c.money})) << c.what;
        for (std::size_t i = 0; i < index; ++i) EXPECT_EQ(table[i], before[i]) << c.what;
        // Rows below the new one have each moved down by one, so the row now at i was at i - 1.
        // The old last row has dropped out.
        for (std::size_t i = index + 1; i < table.size(); ++i) EXPECT_EQ(table[i], before[i - 1]) << c.what;
    }
}

TEST(HighScores, TextFormReadsBack) {
    // The negative score checks that the sign survives the trip through text.
    vostrel::HighScoreTable table = WithScores({9000, 5000, -3, 0, 0, 0, 0, 0, 0, 0});
    table[3].Name = "a\"b\r\nc";  // quotes and line ends are left out
    const std::string text = vostrel::HighScoresToText(table);
    EXPECT_TRUE(text.starts_with("\"P1\",\"C0\",0,9000\r\n\"P2\",\"C1\",1,5000\r\n"));
    // The 20 characters end on the carriage return, which shows that the default row ends its line
    // with CR LF and has nothing after the second zero.
    EXPECT_EQ(vostrel::HighScoresToText(vostrel::HighScoreTable{}).substr(0, 20), "\"<nobody>\",\"N5\",0,0\r");
    const auto read = vostrel::ParseHighScores(text);
    ASSERT_TRUE(read);
    // The text holds the name without its quote and line ends, so the expected table is changed to
    // match before the two are compared.
    table[3].Name = "abc";
    EXPECT_EQ(*read, table);
}

// A valid text has exactly ten rows of four fields. The bad ones have too few or too many rows,
// three or five fields, a sector count that is no number, a score one above the 32-bit maximum of
// 2147483647, a quote left open, text after a closing quote, or a blank line before or between
// rows.
TEST(HighScores, MalformedTextsAreRefused) {
    const std::string good = vostrel::HighScoresToText(vostrel::HighScoreTable{});
    const std::string line = "\"<nobody>\",\"N5\",0,0\r\n";
    std::string nine;
    for (int i = 0; i < 9; ++i) nine += line;
    const std::string malformed[] = {
        "",
        nine,
        good + line,
        nine + "\"a\",\"b\",0\r\n",
        nine + "\"a\",\"b\",0,0,0\r\n",
        nine + "\"a\",\"b\",x,0\r\n",
        nine + "\"a\",\"b\",0,2147483648\r\n",
        nine + "\"a,\"b\",0,0\r\n",
        nine + "\"a\"x,\"b\",0,0\r\n",
        "\r\n" + good,
        line + "\r\n" + nine,
    };
    for (const std::string& text : malformed) EXPECT_FALSE(vostrel::ParseHighScores(text)) << text;
    // Blank lines are accepted after the last row, though not before it.
    EXPECT_TRUE(vostrel::ParseHighScores(good + "\r\n\r\n"));
    // Fields may also come without quotes and with spaces around them, and the last row needs no
    // line end.
    EXPECT_TRUE(vostrel::ParseHighScores(nine + " Ann , N5 , 3 , -7"));
}

using testing_support::FileSizeLimit;

// The bytes this process has read from files so far, or -1 when the system does not count them.
long long BytesReadSoFar() {
    // The rchar count covers what read calls return, whether or not the disk was touched, so data
    // served from the cache counts too. Reading this file adds a little to the count itself.
    std::FILE* io = std::fopen("/proc/self/io", "r");
    if (io == nullptr) return -1;
    long long bytes = -1;
    if (std::fscanf(io, "rchar: %lld", &bytes) != 1) bytes = -1;
    std::fclose(io);
    return bytes;
}

// Each test gets its own temporary folder, cipher and log. The table's file sits in a "data"
// folder inside it, which does not exist until a save or the test makes it.
class HighScoreFileTest : public ::testing::Test {
protected:
    // Every call makes a new object on the same path, so a load through a second call can only
    // know what the file holds. The log callback keeps a pointer to the fixture and copies each
    // line into `log_`, so the object must not outlive the test.
    vostrel::HighScoreFile File(const std::string& key = vostrel::GameKeyLetters().First) {
        return vostrel::HighScoreFile(crypt_, path_, key, [this](std::string_view line) { log_.emplace_back(line); });
    }
    std::vector<std::string> FolderNames() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_.Path() / "data")) {
            names.push_back(entry.path().filename().string());
        }
        // A directory is listed in no set order, so the names are sorted to compare with a fixed
        // list.
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir dir_;
    strell::StrellCrypt crypt_;
    // Built from `dir_`, which therefore has to be declared above it.
    std::string path_ = dir_ / "data/h.dat";
    std::vector<std::string> log_;
};

TEST_F(HighScoreFileTest, NoFileGivesTheDefaults) {
    // Filled beforehand, so the check below proves that a load without a file overwrites the
    // caller's table with the defaults.
    vostrel::HighScoreTable table = WithScores({1, 2, 3});
    EXPECT_EQ(File().Load(table), vostrel::HighScoreLoad::NoFile);
    EXPECT_EQ(table, vostrel::HighScoreTable{});
    EXPECT_EQ(log_, std::vector<std::string>{"No High Score File Found"});
}

TEST_F(HighScoreFileTest, SaveAndLoadThroughTheCipher) {
    vostrel::HighScoreTable table;
    vostrel::HighScoreFile file = File();
    // Insert also saves the table, which is why the file exists below without a call to Save.
    EXPECT_EQ(file.Insert(table, "Ann", "Captain", 12, 5000), 1);
    EXPECT_EQ(file.Insert(table, "Bob", "Ensign", 3, 0), -1);  // still written
    ASSERT_TRUE(plat::IsRegularFile(path_));
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"h.dat"});  // no plain text, no temporary file
    EXPECT_EQ(ReadText(path_).find("Ann"), std::string::npos);

    vostrel::HighScoreTable read;
    EXPECT_EQ(File().Load(read), vostrel::HighScoreLoad::Loaded);
    EXPECT_EQ(read, table);
    EXPECT_EQ(log_.back(), "Read High Scores");
}

// Entries no game could have made are dropped as the file is read, each with a log line: a name the options
// window would never give (too long to fit its panel), a rank code longer than two characters, a sector
// count outside a game's length. The entries below move up and the default fills the end.
TEST_F(HighScoreFileTest, ImpossibleEntriesAreDroppedOnLoad) {
    vostrel::HighScoreTable table = WithScores({900, 800, 700, 600, 500, 400, 300, 200, 100, 50});
    table[1].Name = std::string(40, 'W');
    table[3].Sectors = 21;
    table[5].RankCode = "Cap";
    table[6].Sectors = -1;
    table[7].Name = "";  // a game played without a name
    table[8].Name = "a b";
    ASSERT_TRUE(File().Save(table));

    vostrel::HighScoreTable read;
    EXPECT_EQ(File().Load(read), vostrel::HighScoreLoad::Loaded);
    // Indexes 1, 3, 5, 6 and 8 go, the last for the space in its name. The scores 900, 700, 500,
    // 200 and 50 close up, and five default rows follow. The empty name that was at index 7 is now
    // at index 3.
    const std::vector<std::int32_t> kept = {900, 700, 500, 200, 50, 0, 0, 0, 0, 0};
    for (std::size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(read[i].Score, kept[i]) << i;
    EXPECT_EQ(read[3].Name, "");
    EXPECT_EQ(read[9], vostrel::HighScoreEntry{});
    const auto dropped = std::count_if(log_.begin(), log_.end(),
                                       [](const std::string& line) { return line.starts_with("High score entry "); });
    EXPECT_EQ(dropped, 5);
}

TEST_F(HighScoreFileTest, FailedSaveKeepsTheOldFile) {
    vostrel::HighScoreTable table;
    vostrel::InsertHighScore(table, "Ann", "Captain", 12, 5000);
    ASSERT_TRUE(File().Save(table));
    const std::string before = ReadText(path_);
    vostrel::InsertHighScore(table, "Bob", "Captain", 13, 6000);
    // Room for the plain table but not for its cipher: the cipher reports failure part-way through, and
    // nothing of the attempt may stay behind.
    bool saved = true;
    {
        // The limit lasts only for this block, so the checks and the load below run without it.
        const FileSizeLimit limit(vostrel::HighScoresToText(table).size() + 8);
        saved = File().Save(table);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadText(path_), before);
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"h.dat"});

    vostrel::HighScoreTable read;
    EXPECT_EQ(File().Load(read), vostrel::HighScoreLoad::Loaded);
    // Bob's 6000 would stand first if any of the failed save had reached the file.
    EXPECT_EQ(read[0].Name, "Ann");
}

TEST_F(HighScoreFileTest, SaveIntoAnImpossibleFolderFails) {
    WriteText(dir_ / "data", "a file where the folder should be");
    EXPECT_FALSE(File().Save(vostrel::HighScoreTable{}));
    EXPECT_EQ(ReadText(dir_ / "data"), "a file where the folder should be");
}

TEST_F(HighScoreFileTest, DamagedFileIsSetAsideAndTheDefaultsUsed) {
    const std::vector<std::string> damaged = {"not a cipher at all", ""};
    for (const std::string& bytes : damaged) {
        ASSERT_TRUE(plat::MakeFolder(dir_ / "data"));
        WriteText(path_, bytes);
        vostrel::HighScoreTable table = WithScores({7});
        EXPECT_EQ(File().Load(table), vostrel::HighScoreLoad::SetAside);
        EXPECT_EQ(table, vostrel::HighScoreTable{});
        EXPECT_FALSE(plat::IsRegularFile(path_));
        EXPECT_TRUE(log_.back().starts_with("Damaged high score file set aside as " + dir_ / "data/h_damaged_"));
        // The log line ends with the new path, and skipping the four characters of " as " leaves
        // just that. The damaged bytes must be kept unchanged under the new name.
        EXPECT_EQ(ReadText(log_.back().substr(log_.back().find(" as ") + 4)), bytes);
        std::filesystem::remove_all(dir_ / "data");
    }
    // Well enciphered, but not a table.
    ASSERT_TRUE(plat::MakeFolder(dir_ / "data"));
    WriteText(dir_ / "plain.txt", "\"only\",\"one\",1,1\r\n");
    // Uses the same key as File(), so deciphering works and it is the parser that refuses the
    // single row.
    crypt_.EncryptFile(vostrel::GameKeyLetters().First, dir_ / "plain.txt", path_);
    vostrel::HighScoreTable table;
    EXPECT_EQ(File().Load(table), vostrel::HighScoreLoad::SetAside);
    EXPECT_EQ(table, vostrel::HighScoreTable{});
    EXPECT_EQ(FolderNames().size(), 1U);
    EXPECT_TRUE(FolderNames()[0].starts_with("h_damaged_"));
}

TEST_F(HighScoreFileTest, ABrokenTemporaryFolderNeitherLosesNorBlocksTheTable) {
    vostrel::HighScoreTable table;
    vostrel::InsertHighScore(table, "Ann", "Captain", 12, 5000);
    ASSERT_TRUE(File().Save(table));
    std::filesystem::create_directory(dir_.Path() / "locked");
    std::filesystem::permissions(dir_.Path() / "locked",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // A missing folder, one the user may not write to, and one that takes no new folders even from root.
    for (const std::string& tmp : {dir_ / "missing", dir_ / "locked", std::string("/proc")}) {
        SCOPED_TRACE(tmp);
        // Points temporary files at the unusable folder for this round. Both the load and the save
        // must succeed without it.
        const testing_support::ScopedEnv setting("TMPDIR", tmp.c_str());
        vostrel::HighScoreTable read;
        EXPECT_EQ(File().Load(read), vostrel::HighScoreLoad::Loaded);
        EXPECT_EQ(vostrel::HighScoresToText(read), vostrel::HighScoresToText(table));
        EXPECT_TRUE(File().Save(table));
    }
    // A full disk: no byte can be written anywhere while the table is read.
    {
        const FileSizeLimit limit(0);
        vostrel::HighScoreTable read;
        EXPECT_EQ(File().Load(read), vostrel::HighScoreLoad::Loaded);
        EXPECT_EQ(vostrel::HighScoresToText(read), vostrel::HighScoresToText(table));
    }
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"h.dat"});
}

TEST_F(HighScoreFileTest, AHugeFileIsSetAsideUnread) {
    ASSERT_TRUE(plat::MakeFolder(dir_ / "data"));
    {
        plat::File huge = plat::File::CreateTruncate(path_);
        // The shift is done in 64 bits because 4 GiB, 4294967296 bytes, does not fit in a 32-bit
        // integer.
        ASSERT_TRUE(huge.Truncate(std::int64_t{4} << 30));  // sparse: no disk space taken
    }
    const long long before = BytesReadSoFar();
    if (before < 0) GTEST_SKIP() << "the system does not count the bytes a process reads";
    vostrel::HighScoreTable table = WithScores({7});
    EXPECT_EQ(File().Load(table), vostrel::HighScoreLoad::SetAside);
    // The 64 KiB leaves room for small reads such as the counter's own, yet is far below the
    // file's size, so a load that read the contents before refusing them would fail here.
    EXPECT_LT(BytesReadSoFar() - before, 64 * 1024);
    EXPECT_EQ(table, vostrel::HighScoreTable{});
    EXPECT_FALSE(plat::IsRegularFile(path_));
    ASSERT_EQ(FolderNames().size(), 1U);
    EXPECT_TRUE(FolderNames()[0].starts_with("h_damaged_"));
}

TEST_F(HighScoreFileTest, TheFileTakesTheUmaskOrKeepsItsMode) {
    const mode_t oldMask = ::umask(022);
    ASSERT_TRUE(File().Save(vostrel::HighScoreTable{}));
    const auto newMode = std::filesystem::status(path_).permissions();
    // Mode 0640 differs from the 0644 a new file gets under this mask, so finding it after the
    // second save shows that the mode came from the file being replaced.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                            std::filesystem::perms::group_read);
    const bool resaved = File().Save(vostrel::HighScoreTable{});
    const auto keptMode = std::filesystem::status(path_).permissions();
    ::umask(oldMask);
    // A new file's 0666 less the mask 022 gives 0644.
    EXPECT_EQ(static_cast<int>(newMode), 0644);
    EXPECT_TRUE(resaved);
    EXPECT_EQ(static_cast<int>(keptMode), 0640);
}

}  // namespace
