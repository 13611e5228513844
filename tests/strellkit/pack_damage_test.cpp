// Damaged and foreign packs: registration refuses every head or table that does not fit the file, a
// member that cannot be deciphered stays unavailable, and nothing crashes or reads past the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "pack_fixture.h"
#include "pack_format.h"
#include "strellkit/strell_pack.h"

namespace {

using strell_test::kSuccess;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;
using Bytes = std::vector<std::uint8_t>;

// Builds a sound pack, spoils its bytes, its file or the keys given for it, and checks how
// StrellPack reports that. Faults in the head or the table stop RegisterPackFile with -1 and one
// fixed status, while faults in member data, and wrong keys under a plain table, surface only when
// a member is extracted. WritePack leaves its result in good.dat and also returns the bytes, so a
// test can patch a copy and still go back to the file. A later call in the same folder overwrites
// good.dat.
const std::string kInvalidHeader = "Pack File contains invalid header information -- operation failed.";

// Writes a pack of two members (100 and 50 bytes) and returns its bytes.
Bytes WritePack(const TempDir& dir, std::uint8_t table, std::uint8_t members, const std::string& key1 = "G",
                const std::string& key2 = "H") {
    const auto list = strell_test::MakeMembers(dir, {{"one", 100, members}, {"two", 50, members}});
    strell::StrellPack writer;
    // PackFilesFull writes the key letter back through this argument, so it needs a variable of
    // its own and cannot take the const key1.
    std::string key = key1;
    writer.PackFilesFull(list, dir / "good.dat", table, key, key2);
    EXPECT_EQ(writer.GetLastOpDesc(), kSuccess);
    return ReadBytes(dir / "good.dat");
}

TEST(PackDamage, DamagedHeadsAndTablesAreRefused) {
    TempDir dir;
    const Bytes good = WritePack(dir, 0, 0);
    // The head takes 9 bytes, with the file count at byte 2, the table length at byte 4 and the
    // table encryption at byte 8. Each entry then takes 29 bytes: 20 for the name, 4 for the
    // offset, 4 for the length and 1 for the encryption. That is why the cases patch an entry at +
    // 20 and + 24.
    constexpr std::size_t kEntry0 = 9;
    constexpr std::size_t kEntry1 = 9 + 29;
    struct DamageCase {
        std::string name;
        std::function<void(Bytes&)> damage;
    };
    // The sound pack has 9 + 58 + 150 = 217 bytes. Offsets count from 1 at the start of the data,
    // so the entries hold offset 1 with length 100 and offset 101 with length 50, and the last
    // member ends exactly on data byte 150.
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
             // Offset and length together come to 4294967294, which does not fit a signed 32-bit
             // integer. A range check that added them in 32 bits could wrap and let the entry
             // through.
             strell_test::PutInt(b, kEntry1 + 20, 0x7FFFFFFF, 4);
             strell_test::PutInt(b, kEntry1 + 24, 0x7FFFFFFF, 4);
         }},
        {"negative length", [](Bytes& b) { strell_test::PutInt(b, kEntry1 + 24, -5, 4); }},
        {"length past the end", [](Bytes& b) { strell_test::PutInt(b, kEntry1 + 24, 51, 4); }},
        {"data cut short", [](Bytes& b) { b.pop_back(); }},
        {"bytes after the last member", [](Bytes& b) { b.push_back(0); }},
        {"entries overlap", [](Bytes& b) { strell_test::PutInt(b, kEntry1 + 20, 1, 4); }},
        {"gap between entries",
         [](Bytes& b) {
             // Offset 102 with length 49 still ends on data byte 150, so the entry fits the file
             // and only the unused byte 101 is wrong.
             strell_test::PutInt(b, kEntry1 + 20, 102, 4);
             strell_test::PutInt(b, kEntry1 + 24, 49, 4);
         }},
        {"entries out of order",
         [](Bytes& b) {
             // Member one now covers data bytes 51 to 150 and member two bytes 1 to 50. Together
             // they still fill the data without gap or overlap, so the order is the only fault.
             strell_test::PutInt(b, kEntry0 + 20, 51, 4);
             strell_test::PutInt(b, kEntry1 + 20, 1, 4);
         }},
        {"plain table longer than its entries", [](Bytes& b) { strell_test::PutInt(b, 4, 2 * 29 + 1, 4); }},
    };
    std::filesystem::create_directory(dir.Path() / "temp");
    strell::StrellPack pack;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case patches a fresh copy, so damage from an earlier case cannot cause the refusal.
        Bytes bytes = good;
        c.damage(bytes);
        WriteBytes(dir / "bad.dat", bytes);
        EXPECT_EQ(pack.RegisterPackFile(dir / "bad.dat", dir / "temp", "G", "H"), -1);
        EXPECT_EQ(pack.GetLastOpDesc(), kInvalidHeader);
        EXPECT_FALSE(pack.Succeeded());
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path() / "temp"));
    EXPECT_EQ(pack.RegisterPackFile(dir / "good.dat", dir / "temp", "G", "H"), 1);  // ids only go to good packs
}

// Here the table itself is enciphered, so a wrong key already fails at registration. With a plain
// table the same mistake gets through until a member is extracted.
TEST(PackDamage, WrongKeysAreRefused) {
    TempDir dir;
    strell::StrellPack pack;
    WritePack(dir, 1, 1, "G");
    for (char key = 'A'; key <= 'Z'; ++key) {
        if (key == 'G') continue;
        EXPECT_EQ(pack.RegisterPackFile(dir / "good.dat", dir.Path().string(), std::string(1, key), "H"), -1) << key;
        EXPECT_EQ(pack.GetLastOpDesc(), kInvalidHeader);
        EXPECT_FALSE(pack.Succeeded());
    }
    // With two keys their order matters: the right letters swapped are refused just like a wrong
    // second key. The final call shows that the pack itself is sound and that the refusals used up
    // no id.
    WritePack(dir, 2, 2, "G", "H");
    EXPECT_EQ(pack.RegisterPackFile(dir / "good.dat", dir.Path().string(), "H", "G"), -1);
    EXPECT_EQ(pack.RegisterPackFile(dir / "good.dat", dir.Path().string(), "G", "I"), -1);
    EXPECT_EQ(pack.RegisterPackFile(dir / "good.dat", dir.Path().string(), "G", "H"), 1);
}

TEST(PackDamage, OneMemberListedManyTimesIsRefused) {
    // Every entry points at the same data: extracting them all would write the data a thousand times over.
    TempDir dir;
    const auto list = strell_test::MakeMembers(dir, {{"data", 4096, 0}});
    Bytes table;
    // A thousand entries of 29 bytes make a 29000-byte table for only 4096 bytes of data.
    // Extracting them all would write 4096000 bytes from a file of 33105.
    for (int i = 0; i < 1000; ++i) {
        const std::string name = strell::StoredReferenceName("copy" + std::to_string(i));
        table.insert(table.end(), name.begin(), name.end());
        // Each copy has offset 1 and length 4096, stored with the low byte first, so 4096 becomes
        // 00 10 00 00.
        for (const std::int32_t field : {1, 4096}) {
            for (int b = 0; b < 4; ++b) table.push_back(static_cast<std::uint8_t>(field >> (8 * b)));
        }
        table.push_back(0);
    }
    const Bytes data = ReadBytes(list[0].FilePath);
    // The vector starts out zeroed, so byte 8 stays 0 and marks the table as plain.
    Bytes bytes(9 + table.size() + data.size());
    bytes[0] = 0xB1;
    bytes[1] = 0x4D;
    strell_test::PutInt(bytes, 2, 1000, 2);
    strell_test::PutInt(bytes, 4, static_cast<std::int64_t>(table.size()), 4);
    std::copy(table.begin(), table.end(), bytes.begin() + 9);
    std::copy(data.begin(), data.end(), bytes.begin() + 9 + static_cast<std::ptrdiff_t>(table.size()));
    WriteBytes(dir / "bomb.dat", bytes);
    strell::StrellPack pack;
    EXPECT_EQ(pack.RegisterPackFile(dir / "bomb.dat", dir.Path().string(), "A"), -1);
    EXPECT_EQ(pack.GetLastOpDesc(), kInvalidHeader);
}

// A plain table must be exactly 29 bytes per file, while an enciphered one may be longer, up to a
// bound worked out from the file count. HeadIsSound gets only the head and a file size, so a false
// length can be turned down before the table is read.
TEST(PackDamage, TableLengthIsJudgedFromTheHeadAlone) {
    using strell::detail::MaxEncipheredLength;
    struct HeadCase {
        std::int16_t fileCount;
        std::int64_t headerLength;
        std::uint8_t headerEncryption;
        bool sound;
    };
    const std::int64_t oneKey = MaxEncipheredLength(3 * 29);
    // Three files need 87 bytes of plain table, and 86 or 88 are refused. Encryption 7 follows the
    // plain rule, and encryption 2 applies the bound twice, since the output of the first pass is
    // the input of the second. The enciphered cases sit exactly on the bound and one byte above
    // it.
    const HeadCase cases[] = {
        {3, 3 * 29, 0, true},
        {3, 3 * 29 + 1, 0, false},
        {3, 3 * 29 - 1, 7, false},
        {3, oneKey, 1, true},
        {3, oneKey + 1, 1, false},
        {3, MaxEncipheredLength(oneKey), 2, true},
        {3, MaxEncipheredLength(oneKey) + 1, 2, false},
        {1, 400'000'000, 1, false},
        {0, 0, 0, false},
        {-1, 29, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.fileCount) + " " + std::to_string(c.headerLength) + " " +
                     std::to_string(c.headerEncryption));
        Bytes head = {0xB1, 0x4D, 0, 0, 0, 0, 0, 0, c.headerEncryption};
        strell_test::PutInt(head, 2, c.fileCount, 2);
        strell_test::PutInt(head, 4, c.headerLength, 4);
        // The file is long enough for any table; only the head decides.
        EXPECT_EQ(strell::detail::HeadIsSound(head.data(), 1'000'000'000), c.sound);
    }

    // The bound never refuses a real table: enciphered tables of several sizes, many times over.
    TempDir dir;
    strell::StrellCrypt crypt;
    for (const std::size_t entries : {1U, 2U, 35U, 36U, 200U}) {
        testing_support::WriteBytes(dir / "table", strell_test::RandomBytes(entries * 29, 7));
        const std::int64_t bound = MaxEncipheredLength(static_cast<std::int64_t>(entries * 29));
        // Input and key stay the same, so the repeats add cover only where the enciphered length
        // differs between runs.
        for (int run = 0; run < 20; ++run) {
            crypt.EncryptFile("Q", dir / "table", dir / "stored");
            ASSERT_LE(static_cast<std::int64_t>(std::filesystem::file_size(dir / "stored")), bound) << entries;
        }
    }
}

TEST(PackDamage, FalseTableLengthInAHugeSparseFileIsRefused) {
    TempDir dir;
    Bytes head = {0xB1, 0x4D, 1, 0, 0, 0, 0, 0, 1};
    strell_test::PutInt(head, 4, 400'000'000, 4);
    WriteBytes(dir / "sparse.dat", head);
    // Growing the file makes room for the claimed table: 9 + 400000000 bytes end 91 bytes before
    // the end of the file. A check against the file size alone would pass, so the refusal has to
    // come from the count of one file.
    std::filesystem::resize_file(dir / "sparse.dat", 400'000'100);
    std::filesystem::create_directory(dir.Path() / "temp");
    strell::StrellPack pack;
    EXPECT_EQ(pack.RegisterPackFile(dir / "sparse.dat", dir / "temp", "A"), -1);
    EXPECT_EQ(pack.GetLastOpDesc(), kInvalidHeader);
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path() / "temp"));
}

TEST(PackDamage, WrongKeyOnAPlainTableFailsTheExtraction) {
    TempDir dir;
    WritePack(dir, 0, 1, "G");
    // WritePack writes to good.dat under either encryption, so the two-key pack is kept by copying
    // the returned bytes to another name.
    WriteBytes(dir / "two_keys.dat", WritePack(dir, 0, 2, "G", "H"));
    // This puts the one-key pack back into good.dat. Without it the good.dat cases would run
    // against the two-key pack.
    WritePack(dir, 0, 1, "G");
    struct KeyCase {
        std::string pack;
        std::string key1;
        std::string key2;
    };
    std::vector<KeyCase> cases;
    for (char key = 'A'; key <= 'Z'; ++key) {
        if (key != 'G') cases.push_back({"good.dat", std::string(1, key), "H"});
    }
    // One case has the first key right and the second wrong, the other has both letters swapped.
    cases.push_back({"two_keys.dat", "G", "I"});
    cases.push_back({"two_keys.dat", "H", "G"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pack + " " + c.key1 + c.key2);
        strell::StrellPack pack;
        const std::int32_t id = pack.RegisterPackFile(dir / c.pack, dir.Path().string(), c.key1, c.key2);
        ASSERT_EQ(id, 1);  // a plain table registers under any key
        pack.MakeFileAvailable(id, "one", dir / "out");
        const std::string status = pack.GetLastOpDesc();
        // rfind with start position 0 can match only at the beginning, so this tests how the
        // status starts.
        EXPECT_EQ(status.rfind("Unexpected error 74 - ", 0), 0U) << status;
        EXPECT_NE(status.find("the member 'one'"), std::string::npos) << status;
        EXPECT_EQ(status.find("qtw"), std::string::npos) << status;  // no private work file named
        EXPECT_FALSE(std::filesystem::exists(dir / "out"));
    }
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

    // The destination exists beforehand, so the test can tell that a failed extraction leaves an
    // earlier file as it was.
    testing_support::WriteText(dir / "dest", "keep me");
    pack.MakeFileAvailable(id, "one", dir / "dest");
    EXPECT_EQ(pack.GetLastOpDesc().rfind("Unexpected error ", 0), 0U) << pack.GetLastOpDesc();
    EXPECT_TRUE(strell_test::EndsWithFailure(pack.GetLastOpDesc()));
    EXPECT_FALSE(pack.Succeeded());
    EXPECT_EQ(testing_support::ReadText(dir / "dest"), "keep me");

    EXPECT_EQ(pack.GetFilePath(id, "one"), "");
    EXPECT_EQ(pack.GetLastOpDesc(), "Problems with making file available -- operation failed.");
    EXPECT_FALSE(pack.Succeeded());

    pack.UnPackFilesFull(id);  // the second member comes out; the first fails the call
    EXPECT_TRUE(strell_test::EndsWithFailure(pack.GetLastOpDesc())) << pack.GetLastOpDesc();
    EXPECT_FALSE(pack.Succeeded());
    // The failed member was not recorded as extracted, so there is nothing to clean up.
    pack.CleanUpFile(id, "one");
    EXPECT_EQ(pack.GetLastOpDesc(), "File not currently available -- no action taken.");
    EXPECT_EQ(ReadBytes(pack.GetFilePath(id, "two")).size(), 50U);  // the sound member still comes out

    pack.UnPackFilesInLoop(true, id);
    // This step fails on the first member but still moves on, so the next step unpacks the second
    // one instead of trying the first again.
    pack.UnPackFilesInLoop(false, id);
    EXPECT_TRUE(strell_test::EndsWithFailure(pack.GetLastOpDesc())) << pack.GetLastOpDesc();
    EXPECT_FALSE(pack.Succeeded());
    pack.UnPackFilesInLoop(false, id);
    EXPECT_EQ(pack.GetLastOpDesc(), "File Unpacked: two                 ");
    EXPECT_TRUE(pack.Succeeded());
}

TEST(PackDamage, PackCutAfterRegistration) {
    TempDir dir;
    Bytes bytes = WritePack(dir, 2, 0);
    strell::StrellPack pack;
    const std::int32_t id = pack.RegisterPackFile(dir / "good.dat", dir.Path().string(), "G", "H");
    ASSERT_EQ(id, 1);
    // The second member fills the last 50 bytes of the pack, so cutting 10 leaves it short while
    // the table read at registration still promises 50.
    bytes.resize(bytes.size() - 10);
    WriteBytes(dir / "good.dat", bytes);
    pack.MakeFileAvailable(id, "two", dir / "out");
    EXPECT_TRUE(strell_test::EndsWithFailure(pack.GetLastOpDesc())) << pack.GetLastOpDesc();
    EXPECT_FALSE(std::filesystem::exists(dir / "out"));
    // The first member is still whole in the shortened pack, so the file has to go entirely for
    // its extraction to fail. Registration alone does not keep the data at hand.
    std::filesystem::remove(dir / "good.dat");
    pack.MakeFileAvailable(id, "one", dir / "out");
    EXPECT_TRUE(strell_test::EndsWithFailure(pack.GetLastOpDesc())) << pack.GetLastOpDesc();
}

}  // namespace
