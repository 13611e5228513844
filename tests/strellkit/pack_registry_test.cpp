// Registration, on-demand extraction, bulk extraction and clean-up of packs.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "pack_fixture.h"
#include "strellkit/strell_pack.h"

namespace {

using strell_test::kSuccess;
using testing_support::ReadBytes;
using testing_support::TempDir;

// Drives one StrellPack through registration, lookup by name, extraction and clean-up, and checks
// the status text and Succeeded after the calls. The fixture writes the pack with a separate
// StrellPack, so the one under test starts with nothing registered. Register gives out ids that
// the other calls take, and the pack remembers one extracted path per member, which GetFilePath
// returns and the clean-up calls delete. Tests that expect a refusal often make a successful call
// first, so that a status left over from before cannot pass for the new one.
const std::string kNoPacks = "There are no Pack Files Registered -- operation failed.";
const std::string kInvalidId = "Invalid Pack File ID -- operation failed.";
const std::string kCleanedUp =
    "Requested Pack File has already been cleaned up ... needs to be re-registered -- operation failed.";

// A folder with a pack of three members (two of them named alike) and a "temp" folder to extract into.
class PackRegistry : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directory(dir.Path() / "temp");
        // The three members use both keys, no key and one key. Their sizes of 2500, 40 and 30
        // bytes differ, so content found under the wrong name cannot match.
        list = strell_test::MakeMembers(dir, {{"Logo.png", 2500, 2}, {" tune ", 40, 0}, {"LOGO.PNG", 30, 1}});
        strell::StrellPack writer;
        std::string key1 = "P";
        writer.PackFilesFull(list, packPath, 2, key1, "Q");
        ASSERT_EQ(writer.GetLastOpDesc(), kSuccess);
    }

    std::int32_t Register() { return pack.RegisterPackFile(packPath, tempPath, "P", "Q"); }

    // Lists the extraction folder, whose entry count shows whether a call made a new file or
    // reused one. The order of the names is whatever the directory gives.
    std::vector<std::string> TempEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path() / "temp")) {
            names.push_back(entry.path().filename());
        }
        return names;
    }

    // dir has to be declared first, because packPath and tempPath are built from it. Members are
    // destroyed in reverse order, so pack goes while the folder still exists.
    TempDir dir;
    std::string packPath = dir / "p.dat";
    std::string tempPath = dir / "temp";
    std::vector<strell::PackList> list;
    strell::StrellPack pack;
};

TEST_F(PackRegistry, IdsCountUpAndAreNeverReused) {
    EXPECT_EQ(pack.GetLastFileIndex(), -1);
    EXPECT_FALSE(pack.Succeeded());  // nothing done yet
    EXPECT_EQ(Register(), 1);
    EXPECT_EQ(pack.GetLastOpDesc(), kSuccess);
    EXPECT_TRUE(pack.Succeeded());
    EXPECT_EQ(Register(), 2);
    // CleanUpPackFile takes the id by reference and sets it to -1 on success, so a variable is
    // needed here.
    std::int32_t id = 1;
    pack.CleanUpPackFile(id);
    // Id 1 is free by now, yet the next pack gets 3. An id kept from a cleaned-up pack can
    // therefore never reach a newer one.
    EXPECT_EQ(Register(), 3);
    // The argument is the id and the result is the number of members; both happen to be 3.
    EXPECT_EQ(pack.GetPackFileCount(3), 3);
    EXPECT_EQ(pack.GetLastOpDesc(), "Request completed successfully.");
    EXPECT_TRUE(pack.Succeeded());
}

TEST_F(PackRegistry, RegistrationRefusals) {
    struct RefusalCase {
        std::string file;
        std::string temp;
        std::string status;
    };
    testing_support::WriteBytes(dir / "not-a-pack", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    // The third case passes a folder as the pack file, and it is reported in the same words as a
    // missing file.
    const RefusalCase cases[] = {
        {"", tempPath, "Pack File parameter was null -- operation failed."},
        {dir / "missing", tempPath, "Pack File not found -- operation failed."},
        {tempPath, tempPath, "Pack File not found -- operation failed."},
        {packPath, dir / "no-temp", "Temp Dir not found -- operation failed."},
    };
    for (const auto& c : cases) {
        ASSERT_GT(Register(), 0);  // each refusal follows a success
        ASSERT_TRUE(pack.Succeeded());
        // Both keys are empty, yet the expected status holds no key warning. The path tests end
        // the call before the keys are looked at.
        EXPECT_EQ(pack.RegisterPackFile(c.file, c.temp, "", ""), -1) << c.status;
        EXPECT_EQ(pack.GetLastOpDesc(), c.status);
        EXPECT_FALSE(pack.Succeeded());
    }
    // Key warnings come after the path tests, key 1 first.
    EXPECT_EQ(pack.RegisterPackFile(dir / "not-a-pack", tempPath, "", "?"), -1);
    // The warnings are collected in front of the final message, each ended by a carriage return
    // and line feed. They do not stop the call; the bad header does.
    EXPECT_EQ(pack.GetLastOpDesc(),
              "Null AlphaKey1 sent -- using 'A'.\r\nAlphaKey2 out of range (A to Z) -- using 'A'.\r\n"
              "Pack File contains invalid header information -- operation failed.");
    EXPECT_FALSE(pack.Succeeded());
}

TEST_F(PackRegistry, NamesAreTrimmedCaseBlindAndFirstMatchWins) {
    const std::int32_t id = Register();
    // These names match both the first and the third member once case is ignored. The first one
    // wins, so the 30 bytes of the third cannot be reached by name.
    for (const char* name : {"logo.png", "  LOGO.png  ", "Logo.png"}) {
        EXPECT_EQ(ReadBytes(pack.GetFilePath(id, name)), ReadBytes(list[0].FilePath)) << name;
    }
    // The member is stored as ' tune ' with a leading space, so the stored name is trimmed for the
    // comparison as well as the requested one.
    EXPECT_EQ(ReadBytes(pack.GetFilePath(id, "TUNE")), ReadBytes(list[1].FilePath));

    // The three calls below report an unknown name in three different wordings, and each is
    // compared in full.
    pack.MakeFileAvailable(id, "nothing", dir / "x");
    EXPECT_EQ(pack.GetLastOpDesc(), "File Reference Name 'nothing' not found in Pack File -- operation failed.");
    EXPECT_FALSE(pack.Succeeded());
    EXPECT_EQ(pack.GetFilePath(id, "nothing"), "");
    EXPECT_EQ(pack.GetLastOpDesc(), "File Reference Name of 'nothing'not found in Pack File -- operation failed.");
    EXPECT_FALSE(pack.Succeeded());
    pack.CleanUpFile(id, "nothing");
    EXPECT_EQ(pack.GetLastOpDesc(), "File Reference Name not found in Pack File -- operation failed.");
    EXPECT_FALSE(pack.Succeeded());
    EXPECT_EQ(pack.GetFilePath(id, "Logo.png-and-then-some-more"), "");  // longer than any stored name
}

// The first request extracts the member into the registered folder and records the path, and later
// requests return that path. MakeFileAvailable records the caller's path in the same place.
TEST_F(PackRegistry, GetFilePathExtractsOnceUnderARandomName) {
    const std::int32_t id = Register();
    const std::string first = pack.GetFilePath(id, "tune");
    EXPECT_EQ(pack.GetLastOpDesc(), kSuccess);
    EXPECT_EQ(pack.GetFilePath(id, "tune"), first);
    EXPECT_TRUE(pack.Succeeded());  // already extracted
    EXPECT_EQ(first.rfind(tempPath + "/", 0), 0U);
    EXPECT_TRUE(std::regex_match(first.substr(tempPath.size() + 1), std::regex("[A-Z]{8}\\.qtd")));
    // Two requests for the same member left one file, so the second did not extract again.
    EXPECT_EQ(TempEntries().size(), 1U);

    // A caller's own path is what GetFilePath reports after MakeFileAvailable, which replaces what is there.
    testing_support::WriteText(dir / "mine.bin", std::string(10000, 'z'));
    // The file already there holds 10000 bytes and the member 2500. If the old file were only
    // written over from the start, its tail would remain and the comparison below would fail.
    pack.MakeFileAvailable(id, "logo.png", dir / "mine.bin");
    EXPECT_EQ(pack.GetLastOpDesc(), kSuccess);
    EXPECT_TRUE(pack.Succeeded());
    EXPECT_EQ(pack.GetFilePath(id, "logo.png"), dir / "mine.bin");
    EXPECT_EQ(ReadBytes(dir / "mine.bin"), ReadBytes(list[0].FilePath));
}

TEST_F(PackRegistry, CleanUpFileTwice) {
    const std::int32_t id = Register();
    const std::string path = pack.GetFilePath(id, "tune");
    pack.CleanUpFile(id, "tune");
    EXPECT_EQ(pack.GetLastOpDesc(), kSuccess);
    EXPECT_TRUE(pack.Succeeded());
    EXPECT_FALSE(std::filesystem::exists(path));
    // The first clean-up also dropped the record, so the second finds nothing to do. That counts
    // as not succeeded although nothing is broken.
    pack.CleanUpFile(id, "tune");
    EXPECT_EQ(pack.GetLastOpDesc(), "File not currently available -- no action taken.");
    EXPECT_FALSE(pack.Succeeded());

    // A file someone else deleted already counts as cleaned up, and the next request extracts it again.
    const std::string again = pack.GetFilePath(id, "tune");
    std::filesystem::remove(again);
    pack.CleanUpFile(id, "tune");
    EXPECT_EQ(pack.GetLastOpDesc(), kSuccess);
    EXPECT_EQ(ReadBytes(pack.GetFilePath(id, "tune")), ReadBytes(list[1].FilePath));
}

TEST_F(PackRegistry, PackChecksComeInOrder) {
    std::int32_t id = 1;
    struct Call {
        std::string name;
        std::function<void(std::int32_t)> run;
    };
    // The calls share one table because they must refuse a bad id in the same order: no packs
    // registered at all, then an id out of range, then a pack already cleaned up.
    const std::vector<Call> calls = {
        {"MakeFileAvailable", [&](std::int32_t i) { pack.MakeFileAvailable(i, "tune", dir / "x"); }},
        {"GetFilePath", [&](std::int32_t i) { EXPECT_EQ(pack.GetFilePath(i, "tune"), ""); }},
        {"CleanUpFile", [&](std::int32_t i) { pack.CleanUpFile(i, "tune"); }},
        {"UnPackFilesFull", [&](std::int32_t i) { pack.UnPackFilesFull(i); }},
        {"UnPackFilesInLoop", [&](std::int32_t i) { pack.UnPackFilesInLoop(true, i); }},
        {"GetPackFileCount", [&](std::int32_t i) { EXPECT_EQ(pack.GetPackFileCount(i), 0); }},
        {"CleanUpPackFile",
         [&](std::int32_t i) {
             const std::int32_t before = i;
             pack.CleanUpPackFile(i);
             EXPECT_EQ(i, before);  // a refused call leaves the caller's id alone
         }},
    };
    for (const auto& call : calls) {
        SCOPED_TRACE(call.name);
        // Id 1 is used before any registration, and the answer is about the missing packs rather
        // than the id.
        call.run(1);
        EXPECT_EQ(pack.GetLastOpDesc(), kNoPacks);
        EXPECT_FALSE(pack.Succeeded());
    }
    ASSERT_EQ(Register(), 1);
    // The second pack stays registered while the first is cleaned up, so good and cleaned-up ids
    // can be tried side by side.
    ASSERT_EQ(Register(), 2);
    pack.CleanUpPackFile(id);
    EXPECT_EQ(id, -1);
    for (const auto& call : calls) {
        SCOPED_TRACE(call.name);
        // The valid range is 1 to 2 here, so 0 and 3 lie just outside it, and -1 is what a
        // cleaned-up id variable holds.
        for (const std::int32_t bad : {0, -1, 3}) {
            EXPECT_EQ(pack.GetPackFileCount(2), 3);  // each refusal follows a success
            call.run(bad);
            EXPECT_EQ(pack.GetLastOpDesc(), kInvalidId);
            EXPECT_FALSE(pack.Succeeded());
        }
        call.run(1);
        EXPECT_EQ(pack.GetLastOpDesc(), kCleanedUp);
        EXPECT_FALSE(pack.Succeeded());
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "x"));
}

TEST_F(PackRegistry, StepwiseUnpacking) {
    const std::int32_t id = Register();
    pack.UnPackFilesInLoop(true, id);
    EXPECT_EQ(pack.GetLastOpDesc(), "Initialized.");
    EXPECT_TRUE(pack.Succeeded());
    EXPECT_EQ(pack.GetLastFileIndex(), 0);
    const char* stored[] = {"Logo.png            ", " tune               ", "LOGO.PNG            "};
    // Each pass unpacks one member and names it in the status with its stored name, padded to 20
    // characters. The index is the number of members done so far, so it runs from 1 to 3.
    for (std::int32_t i = 0; i < 3; ++i) {
        pack.UnPackFilesInLoop(false, id);
        EXPECT_EQ(pack.GetLastOpDesc(), std::string("File Unpacked: ") + stored[i]);
        EXPECT_TRUE(pack.Succeeded());
        EXPECT_EQ(pack.GetLastFileIndex(), i + 1);
    }
    // Further steps after the last member change nothing and report completion again, so a caller
    // may overrun the end.
    for (int i = 0; i < 2; ++i) {
        pack.UnPackFilesInLoop(false, id);
        EXPECT_EQ(pack.GetLastOpDesc(), "Completed.");
        EXPECT_TRUE(pack.Succeeded());
        EXPECT_EQ(pack.GetLastFileIndex(), 3);
    }
    // The third member repeats the first one's name: its pass extracted the first member again.
    EXPECT_EQ(TempEntries().size(), 3U);
    pack.UnPackFilesInLoop(false, 0);
    EXPECT_TRUE(strell_test::EndsWithFailure(pack.GetLastOpDesc())) << pack.GetLastOpDesc();
    EXPECT_FALSE(pack.Succeeded());
}

TEST_F(PackRegistry, UnpackTwiceThenCleanUpDeletesTheRecordedSet) {
    std::int32_t id = Register();
    pack.UnPackFilesFull(id);
    EXPECT_EQ(pack.GetLastOpDesc(), kSuccess);
    const auto firstSet = TempEntries();
    EXPECT_EQ(firstSet.size(), 3U);
    pack.UnPackFilesFull(id);
    // A second full run does not reuse the recorded paths; it writes three new files beside the
    // first three.
    EXPECT_EQ(TempEntries().size(), 6U);
    // Only the copies made last are recorded (the third member's name finds the first member again).
    const std::string tune = pack.GetFilePath(id, "tune");
    const std::string logo = pack.GetFilePath(id, "logo.png");
    EXPECT_EQ(ReadBytes(tune), ReadBytes(list[1].FilePath));
    EXPECT_EQ(ReadBytes(logo), ReadBytes(list[0].FilePath));

    // The clean-up below overwrites id with -1, so the old number is kept for the checks that
    // follow.
    const std::int32_t oldId = id;
    pack.CleanUpPackFile(id);
    EXPECT_EQ(pack.GetLastOpDesc(), kSuccess);
    EXPECT_EQ(id, -1);
    EXPECT_FALSE(std::filesystem::exists(tune));
    EXPECT_FALSE(std::filesystem::exists(logo));
    // Two of the six files go: the last copy of the logo and the last copy of the tune. The first
    // set of three stays, and so does the logo copy from the first pass of the second run, because
    // the third pass replaced its record.
    EXPECT_EQ(TempEntries().size(), 4U);
    for (const auto& name : firstSet) EXPECT_TRUE(std::filesystem::exists(dir.Path() / "temp" / name));
    EXPECT_TRUE(pack.GetPackEntries(oldId).empty());

    pack.CleanUpPackFile(id);
    EXPECT_EQ(pack.GetLastOpDesc(), kInvalidId);
    std::int32_t again = oldId;
    pack.CleanUpPackFile(again);
    EXPECT_EQ(pack.GetLastOpDesc(), kCleanedUp);
    EXPECT_EQ(pack.GetPackFileCount(oldId), 0);
    EXPECT_EQ(pack.GetLastOpDesc(), kCleanedUp);
}

TEST_F(PackRegistry, EntriesAreReadable) {
    const std::int32_t id = Register();
    const auto entries = pack.GetPackEntries(id);
    ASSERT_EQ(entries.size(), 3U);
    EXPECT_EQ(entries[1].ReferenceName, " tune               ");
    // Length is compared only for the plain member, where the stored length equals the 40 source
    // bytes.
    EXPECT_EQ(entries[1].Length, 40);
    EXPECT_EQ(entries[1].Encryption, 0);
    EXPECT_EQ(entries[2].Encryption, 1);
    // An unknown id gives an empty list.
    EXPECT_TRUE(pack.GetPackEntries(2).empty());
}

}  // namespace
