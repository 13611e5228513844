// Damaged and foreign packs: registration refuses every head or table that does not fit the file, a
// member that cannot be deciphered stays unavailable, and nothing crashes or reads past the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "pack_fixture.h"
#include "strellkit/strell_pack.h"

namespace {

using strell_test::kSuccess;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;
using Bytes = std::vector<std::uint8_t>;

const std::string kInvalidHeader = "Pack File contains invalid header information -- operation failed.";

// Writes a pack of two members (100 and 50 bytes) and returns its bytes.
Bytes WritePack(const TempDir& dir, std::uint8_t table, std::uint8_t members, const std::string& key1 = "G",
                const std::string& key2 = "H") {
    const auto list = strell_test::MakeMembers(dir, {{"one", 100, members}, {"two", 50, members}});
    strell::StrellPack writer;
    std::string key = key1;
    writer.PackFilesFull(list, dir / "good.dat", table, key, key2);
    EXPECT_EQ(writer.GetLastOpDesc(), kSuccess);
    return ReadBytes(dir / "good.dat");
}

TEST(PackDamage, DamagedHeadsAndTablesAreRefused) {
    TempDir dir;
    const Bytes good = WritePack(dir, 0, 0);
    constexpr std::size_t kEntry0 = 9;
    constexpr std::size_t kEntry1 = 9 + 29;
    struct DamageCase {
        std::string name;
        std::function<void(Bytes&)> damage;
    };
    const DamageCase cases[] = {
        {"bad signature", [](Bytes& b) { b[1] = 0x4E; }},
        {"head cut short", [](Bytes& b) { b.resize(5); }},
        {"file count 0", [](Bytes& b) { strell_test::PutInt(b, 2, 0, 2); }},
        {"file count negative", [](Bytes& b) { strell_test::PutInt(b, 2, -2, 2); }},
        {"more files than the table holds", [](Bytes& b) { strell_test::PutInt(b, 2, 3, 2); }},
        {"table length past the end", [](Bytes& b) { strell_test::PutInt(b, 4, 1'000'000'000, 4); }},
        {"table length negative", [](Bytes& b) { strell_test::PutInt(b, 4, -29, 4); }},
        {"table cut short", [](Bytes& b) { b.resize(9 + 40); }},
        {"offset 0", [](Bytes& b) { strell_test::PutInt(b, kEntry0 + 20, 0, 4); }},
        {"offset past the end", [](Bytes& b) { strell_test::PutInt(b, kEntry1 + 20, 1000, 4); }},
        {"huge offset and length",
         [](Bytes& b) {
             strell_test::PutInt(b, kEntry1 + 20, 0x7FFFFFFF, 4);
             strell_test::PutInt(b, kEntry1 + 24, 0x7FFFFFFF, 4);
         }},
        {"negative length", [](Bytes& b) { strell_test::PutInt(b, kEntry1 + 24, -5, 4); }},
        {"length past the end", [](Bytes& b) { strell_test::PutInt(b, kEntry1 + 24, 51, 4); }},
        {"data cut short", [](Bytes& b) { b.pop_back(); }},
    };
    std::filesystem::create_directory(dir.Path() / "temp");
    strell::StrellPack pack;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = good;
        c.damage(bytes);
        WriteBytes(dir / "bad.dat", bytes);
        EXPECT_EQ(pack.RegisterPackFile(dir / "bad.dat", dir / "temp", "G", "H"), -1);
        EXPECT_EQ(pack.GetLastOpDesc(), kInvalidHeader);
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path() / "temp"));
    EXPECT_EQ(pack.RegisterPackFile(dir / "good.dat", dir / "temp", "G", "H"), 1);  // ids only go to good packs
}

TEST(PackDamage, WrongKeysAreRefused) {
    TempDir dir;
    strell::StrellPack pack;
    WritePack(dir, 1, 1, "G");
    for (char key = 'A'; key <= 'Z'; ++key) {
        if (key == 'G') continue;
        EXPECT_EQ(pack.RegisterPackFile(dir / "good.dat", dir.Path().string(), std::string(1, key), "H"), -1) << key;
        EXPECT_EQ(pack.GetLastOpDesc(), kInvalidHeader);
    }
    WritePack(dir, 2, 2, "G", "H");
    EXPECT_EQ(pack.RegisterPackFile(dir / "good.dat", dir.Path().string(), "H", "G"), -1);
    EXPECT_EQ(pack.RegisterPackFile(dir / "good.dat", dir.Path().string(), "G", "I"), -1);
    EXPECT_EQ(pack.RegisterPackFile(dir / "good.dat", dir.Path().string(), "G", "H"), 1);
}

TEST(PackDamage, MemberThatCannotBeDecipheredStaysUnavailable) {
    TempDir dir;
    Bytes bytes = WritePack(dir, 0, 1);
    // The first member's first block claims 255 units, more than the member holds.
    bytes[9 + 2 * 29 + 2] = 255;
    WriteBytes(dir / "bad.dat", bytes);
    strell::StrellPack pack;
    const std::int32_t id = pack.RegisterPackFile(dir / "bad.dat", dir.Path().string(), "G", "H");
    ASSERT_EQ(id, 1);

    testing_support::WriteText(dir / "dest", "keep me");
    pack.MakeFileAvailable(id, "one", dir / "dest");
    EXPECT_EQ(pack.GetLastOpDesc().rfind("Unexpected error ", 0), 0U) << pack.GetLastOpDesc();
    EXPECT_TRUE(strell_test::EndsWithFailure(pack.GetLastOpDesc()));
    EXPECT_EQ(testing_support::ReadText(dir / "dest"), "keep me");

    EXPECT_EQ(pack.GetFilePath(id, "one"), "");
    EXPECT_EQ(pack.GetLastOpDesc(), "Problems with making file available -- operation failed.");

    pack.UnPackFilesFull(id);
    EXPECT_TRUE(strell_test::EndsWithFailure(pack.GetLastOpDesc())) << pack.GetLastOpDesc();
    pack.CleanUpFile(id, "one");
    EXPECT_EQ(pack.GetLastOpDesc(), "File not currently available -- no action taken.");
    EXPECT_EQ(ReadBytes(pack.GetFilePath(id, "two")).size(), 50U);  // the sound member still comes out

    pack.UnPackFilesInLoop(true, id);
    pack.UnPackFilesInLoop(false, id);
    EXPECT_TRUE(strell_test::EndsWithFailure(pack.GetLastOpDesc())) << pack.GetLastOpDesc();
    pack.UnPackFilesInLoop(false, id);
    EXPECT_EQ(pack.GetLastOpDesc(), "File Unpacked: two                 ");
}

TEST(PackDamage, PackCutAfterRegistration) {
    TempDir dir;
    Bytes bytes = WritePack(dir, 2, 0);
    strell::StrellPack pack;
    const std::int32_t id = pack.RegisterPackFile(dir / "good.dat", dir.Path().string(), "G", "H");
    ASSERT_EQ(id, 1);
    bytes.resize(bytes.size() - 10);
    WriteBytes(dir / "good.dat", bytes);
    pack.MakeFileAvailable(id, "two", dir / "out");
    EXPECT_TRUE(strell_test::EndsWithFailure(pack.GetLastOpDesc())) << pack.GetLastOpDesc();
    EXPECT_FALSE(std::filesystem::exists(dir / "out"));
    std::filesystem::remove(dir / "good.dat");
    pack.MakeFileAvailable(id, "one", dir / "out");
    EXPECT_TRUE(strell_test::EndsWithFailure(pack.GetLastOpDesc())) << pack.GetLastOpDesc();
}

}  // namespace
