// The pack writers: the byte layout of a plain pack, every table and member encryption read back, stepwise
// writing, destinations replaced only by a call that succeeds, and work files that do not outlive a call.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "pack_fixture.h"
#include "strellkit/strell_pack.h"

namespace {

using strell_test::kSuccess;
using testing_support::ReadBytes;
using testing_support::TempDir;

// Writes packs with PackFilesFull in one call or with PackFilesInLoop step by step, then checks
// the bytes directly or reads them back through RegisterPackFile and GetFilePath. In the stepwise
// form, a first call with true sets the run up and each call with false does one step, with the
// same arguments passed each time. The destination file appears or changes only when the whole
// pack is finished. The folder listing from this helper serves to show that no work files are left
// over.
std::vector<std::string> FolderEntries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    return names;
}

TEST(PackWriter, PlainPackIsByteExact) {
    TempDir dir;
    const auto list = strell_test::MakeMembers(dir, {{"alpha", 300, 0},
                                                     {"Beta.png", 17, 5},  // 5 is stored plain and kept
                                                     {"a-name-of-25-characters", 40, 0}});
    strell::StrellPack pack;
    std::string key1 = "K";
    pack.PackFilesFull(list, dir / "p.dat", 7, key1);  // table value 7: stored plain, kept in the head
    ASSERT_EQ(pack.GetLastOpDesc(), kSuccess);
    // A full run leaves the index at -1, unlike a stepwise run, which ends on the last member.
    EXPECT_EQ(pack.GetLastFileIndex(), -1);

    const auto bytes = ReadBytes(dir / "p.dat");
    // For these members that is 9 + 87 + 357 = 453 bytes, with nothing between or after the parts.
    ASSERT_EQ(bytes.size(), 9U + 29U * 3U + 300U + 17U + 40U);
    EXPECT_EQ(bytes[0], 0xB1);
    EXPECT_EQ(bytes[1], 0x4D);
    EXPECT_EQ(strell_test::GetInt(bytes, 2, 2), 3);
    EXPECT_EQ(strell_test::GetInt(bytes, 4, 4), 29 * 3);
    EXPECT_EQ(bytes[8], 7);
    // Stored names are exactly 20 characters: shorter ones are padded with spaces, and the
    // 23-character one loses its last three.
    const char* names[] = {"alpha               ", "Beta.png            ", "a-name-of-25-charact"};
    // Offsets count from 1 at the start of the data, and each is the previous offset plus the
    // previous length: 1 + 300 = 301, then 301 + 17 = 318.
    const std::int64_t offsets[] = {1, 301, 318};
    const std::int64_t lengths[] = {300, 17, 40};
    const std::uint8_t encryptions[] = {0, 5, 0};
    // This index counts from 0 at the start of the file, so offset 1 in the table corresponds to
    // byte 96 here.
    std::size_t data = 9 + 29 * 3;
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The entries start at bytes 9, 38 and 67.
        const std::size_t at = 9 + 29 * i;
        EXPECT_EQ(std::string(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                              bytes.begin() + static_cast<std::ptrdiff_t>(at + 20)),
                  names[i]);
        EXPECT_EQ(strell_test::GetInt(bytes, at + 20, 4), offsets[i]);
        EXPECT_EQ(strell_test::GetInt(bytes, at + 24, 4), lengths[i]);
        EXPECT_EQ(bytes[at + 28], encryptions[i]);
        const auto source = ReadBytes(list[i].FilePath);
        EXPECT_TRUE(std::equal(source.begin(), source.end(), bytes.begin() + static_cast<std::ptrdiff_t>(data)));
        data += source.size();
    }
}

TEST(PackWriter, EveryTableAndMemberEncryptionReadsBack) {
    TempDir dir;
    // The list includes an empty member under a key, a single byte and one of 70000 bytes, so the
    // ciphers also meet the extremes of size.
    const auto list = strell_test::MakeMembers(
        dir, {{"plain", 1500, 0}, {"one-key", 1, 1}, {"two-keys", 2999, 2}, {"empty", 0, 1}, {"big", 70000, 2}});
    for (const std::uint8_t table : {0, 1, 2}) {
        SCOPED_TRACE(static_cast<int>(table));
        strell::StrellPack writer;
        std::string key1 = "c";
        writer.PackFilesFull(list, dir / "p.dat", table, key1, "X");
        ASSERT_EQ(writer.GetLastOpDesc(), kSuccess);
        EXPECT_EQ(key1, "C");  // the caller's key comes back as its letter

        strell::StrellPack reader;
        // The writer was given c and X and the reader gets C and x, so the case of a key makes no
        // difference.
        const std::int32_t id = reader.RegisterPackFile(dir / "p.dat", dir.Path().string(), "C", "x");
        ASSERT_EQ(reader.GetLastOpDesc(), kSuccess);
        ASSERT_EQ(id, 1);
        for (const auto& member : list) {
            const std::string path = reader.GetFilePath(id, member.ReferenceName);
            ASSERT_EQ(reader.GetLastOpDesc(), kSuccess) << member.ReferenceName;
            EXPECT_EQ(ReadBytes(path), ReadBytes(member.FilePath)) << member.ReferenceName;
        }
        // A plain table can be read at offset 9 as it is; an enciphered one cannot.
        const auto bytes = ReadBytes(dir / "p.dat");
        // The first member is named plain, so these five bytes spell its name exactly when the
        // table is not enciphered.
        EXPECT_EQ(std::string(bytes.begin() + 9, bytes.begin() + 14) == "plain", table == 0);
        // CleanUpPackFile sets its argument to -1, and id is const, so a copy is passed.
        std::int32_t done = id;
        reader.CleanUpPackFile(done);
    }
}

TEST(PackWriter, KeyWarningsComeFirstAndDoNotStopTheWriter) {
    TempDir dir;
    const auto list = strell_test::MakeMembers(dir, {{"m", 10, 2}});
    strell::StrellPack pack;
    std::string key1;
    // Both keys are empty. Each is replaced by A with a warning of its own, and the replacement
    // for key 1 also comes back in the caller's variable.
    pack.PackFilesFull(list, dir / "p.dat", 2, key1, "");
    EXPECT_EQ(pack.GetLastOpDesc(),
              "Null AlphaKey1 sent -- using 'A'.\r\nNull AlphaKey2 sent -- using 'A'.\r\n" + kSuccess);
    EXPECT_TRUE(pack.Succeeded());  // a key warning is no failure
    EXPECT_EQ(key1, "A");
    key1 = "7";
    pack.PackFilesFull(list, dir / "p.dat", 2, key1, "%");
    EXPECT_EQ(pack.GetLastOpDesc(),
              "AlphaKey1 out of range (A to Z) -- using 'A'.\r\n"
              "AlphaKey2 out of range (A to Z) -- using 'A'.\r\n" +
                  kSuccess);
    // The table is enciphered with both keys, so registering with A and A shows that A really was
    // used in place of the bad ones.
    EXPECT_NE(pack.RegisterPackFile(dir / "p.dat", dir.Path().string(), "A", "A"), -1);
}

TEST(PackWriter, StepwiseWritingReportsEachStep) {
    TempDir dir;
    const auto list = strell_test::MakeMembers(dir, {{"first", 1200, 1}, {"second", 5, 0}, {"third", 3000, 2}});
    strell::StrellPack pack;
    std::string key1 = "m";
    // The call with true only sets up the run: it turns the key into its upper-case letter and
    // prepares no member yet.
    pack.PackFilesInLoop(true, list, dir / "p.dat", 1, key1, "N");
    EXPECT_EQ(pack.GetLastOpDesc(), "Initialized.");
    EXPECT_TRUE(pack.Succeeded());
    EXPECT_EQ(key1, "M");
    EXPECT_EQ(pack.GetLastFileIndex(), -1);

    struct Step {
        std::string status;
        std::int32_t lastFileIndex;
    };
    // Three members take eight steps: one each to prepare them, one to prepare the header, one to
    // save it, and one each to save them. The index runs from 0 to 2 while preparing, stays at 2
    // for the header, drops back to -1 when the header is saved, and runs from 0 to 2 again. After
    // that the steps just report completion.
    const Step steps[] = {
        {"Prepared File: first.", 0},
        {"Prepared File: second.", 1},
        {"Prepared File: third.", 2},
        {"Prepared Header File.", 2},
        {"Saved Header Info.", -1},
        {"Saved File Info: first.", 0},
        {"Saved File Info: second.", 1},
        {"Saved File Info: third.", 2},
        {"Completed.", 2},
        {"Completed.", 2},
    };
    for (const auto& step : steps) {
        pack.PackFilesInLoop(false, list, dir / "p.dat", 1, key1, "N");
        EXPECT_EQ(pack.GetLastOpDesc(), step.status);
        EXPECT_TRUE(pack.Succeeded());
        EXPECT_EQ(pack.GetLastFileIndex(), step.lastFileIndex);
        // The pack file appears only with the step that completes it.
        EXPECT_EQ(std::filesystem::exists(dir / "p.dat"),
                  step.status == "Saved File Info: third." || step.status == "Completed.");
    }

    // A separate reader proves that the stepwise pack is complete on disk and does not depend on
    // the writer's state.
    strell::StrellPack reader;
    const std::int32_t id = reader.RegisterPackFile(dir / "p.dat", dir.Path().string(), "M", "N");
    ASSERT_EQ(id, 1);
    for (const auto& member : list)
        EXPECT_EQ(ReadBytes(reader.GetFilePath(id, member.ReferenceName)), ReadBytes(member.FilePath));
}

TEST(PackWriter, FailedWriteKeepsTheExistingPack) {
    TempDir dir;
    auto list = strell_test::MakeMembers(dir, {{"a", 100, 1}, {"b", 100, 0}});
    strell::StrellPack pack;
    std::string key1 = "A";
    pack.PackFilesFull(list, dir / "p.dat", 1, key1);
    ASSERT_EQ(pack.GetLastOpDesc(), kSuccess);
    const auto good = ReadBytes(dir / "p.dat");
    // The listing is taken while the folder holds the sources and the finished pack, so a leftover
    // from a failed run would show as an extra name.
    const auto entriesBefore = FolderEntries(dir.Path());

    // Only the second member is missing, so the failure comes after the first has been prepared
    // and there is unfinished work to drop.
    list[1].FilePath = dir / "missing";
    pack.PackFilesFull(list, dir / "p.dat", 1, key1);
    EXPECT_TRUE(strell_test::EndsWithFailure(pack.GetLastOpDesc())) << pack.GetLastOpDesc();
    EXPECT_EQ(pack.GetLastOpDesc().rfind("Unexpected error ", 0), 0U);
    EXPECT_FALSE(pack.Succeeded());
    EXPECT_EQ(ReadBytes(dir / "p.dat"), good);
    EXPECT_EQ(FolderEntries(dir.Path()), entriesBefore);

    // A stepwise run that fails halfway drops its unfinished pack too.
    pack.PackFilesInLoop(true, list, dir / "p.dat", 1, key1, "A");
    pack.PackFilesInLoop(false, list, dir / "p.dat", 1, key1, "A");
    EXPECT_EQ(pack.GetLastOpDesc(), "Prepared File: a.");
    EXPECT_TRUE(pack.Succeeded());
    // This step reaches the missing file. The run has failed, and its work is dropped at once,
    // without a closing call.
    pack.PackFilesInLoop(false, list, dir / "p.dat", 1, key1, "A");
    EXPECT_TRUE(strell_test::EndsWithFailure(pack.GetLastOpDesc())) << pack.GetLastOpDesc();
    EXPECT_FALSE(pack.Succeeded());
    EXPECT_EQ(ReadBytes(dir / "p.dat"), good);
    EXPECT_EQ(FolderEntries(dir.Path()), entriesBefore);

    // An empty list is refused in the same way.
    pack.PackFilesFull({}, dir / "p.dat", 0, key1);
    EXPECT_TRUE(strell_test::EndsWithFailure(pack.GetLastOpDesc())) << pack.GetLastOpDesc();
    EXPECT_EQ(ReadBytes(dir / "p.dat"), good);
}

TEST(PackWriter, WorkFilesStayPrivateAndDoNotOutliveTheCall) {
    TempDir dir;
    TempDir scratch;
    // The value is copied into a string, because the pointer from getenv may no longer hold it
    // after setenv.
    const std::string oldTmp = getenv("TMPDIR") != nullptr ? getenv("TMPDIR") : "";
    // This has to happen before the packs below are created, so that their work folders land in
    // scratch, where they can be counted.
    setenv("TMPDIR", scratch.Path().c_str(), 1);
    {
        // The inner block ends the life of both packs before the check that follows it, which
        // expects their work folders to be gone.
        const auto list = strell_test::MakeMembers(dir, {{"a", 3000, 2}, {"b", 50, 1}});
        strell::StrellPack first;
        strell::StrellPack second;
        std::string key1 = "A";
        // Two objects writing stepwise at the same time each keep to their own work folder.
        first.PackFilesInLoop(true, list, dir / "1.dat", 2, key1, "B");
        second.PackFilesInLoop(true, list, dir / "2.dat", 1, key1, "C");
        // Two members need six steps, so eight calls take both writers past the end to the
        // completed status.
        for (int i = 0; i < 8; ++i) {
            first.PackFilesInLoop(false, list, dir / "1.dat", 2, key1, "B");
            second.PackFilesInLoop(false, list, dir / "2.dat", 1, key1, "C");
        }
        ASSERT_EQ(first.GetLastOpDesc(), "Completed.");
        ASSERT_EQ(second.GetLastOpDesc(), "Completed.");
        const auto folders = FolderEntries(scratch.Path());
        // One folder for each object, so the interleaved steps cannot mix up their work files.
        ASSERT_EQ(folders.size(), 2U);
        for (const auto& folder : folders) {
            // Masked to the permission bits, the mode must be exactly 0700: the owner has full
            // access, and group and others have none.
            EXPECT_EQ(std::filesystem::status(scratch.Path() / folder).permissions() & std::filesystem::perms::all,
                      std::filesystem::perms::owner_all);
            EXPECT_TRUE(FolderEntries(scratch.Path() / folder).empty());  // nothing left once the packs are done
        }

        // The same objects go on to another full write and to a read, to check that the folders
        // are empty again after later calls too.
        first.PackFilesFull(list, dir / "3.dat", 2, key1, "D");
        ASSERT_EQ(first.GetLastOpDesc(), kSuccess);
        const std::int32_t id = second.RegisterPackFile(dir / "1.dat", dir.Path().string(), "A", "B");
        ASSERT_EQ(id, 1);
        EXPECT_EQ(ReadBytes(second.GetFilePath(id, "a")), ReadBytes(list[0].FilePath));
        for (const auto& folder : folders) EXPECT_TRUE(FolderEntries(scratch.Path() / folder).empty());
    }
    EXPECT_TRUE(FolderEntries(scratch.Path()).empty());  // the work folders go with their objects
    // An empty saved value stands for a variable that was not set, so it is removed rather than
    // set to an empty string.
    if (oldTmp.empty()) {
        unsetenv("TMPDIR");
    } else {
        setenv("TMPDIR", oldTmp.c_str(), 1);
    }
}

}  // namespace
