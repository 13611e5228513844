// The file members: round trips over the chunk edges, block sizes, refusals, and destinations that are only
// replaced by a call that succeeds.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "block_parsing.h"
#include "strellkit/strell_crypt.h"
#include "temp_dir.h"

namespace {

using strell::ByteArray;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;
using testing_support::WriteText;

// Runs the file cipher on real files in a temporary folder and compares what lands on disk with
// what went in. The usual path is to write a source, encipher it, parse the cipher file into
// blocks, then decipher it to a third file. Refused and failing calls are checked from two sides:
// the status left on the cipher object, and the folder, where an existing destination must keep
// its bytes and no extra file may appear. Each test has its own folder, so directory counts and
// fixed file names do not clash.
const std::string kFileCipherOk = "Operation completed successfully.";

bool EndsWithFailure(const std::string& status) {
    const std::string suffix = "-- operation failed.";
    // The size test must come first: for a status shorter than the suffix the subtraction would
    // wrap around and compare would throw.
    return status.size() >= suffix.size() && status.compare(status.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Counts direct entries only and does not descend into subfolders. A missing folder makes the
// iterator throw.
int CountEntries(const std::filesystem::path& folder) {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
    return count;
}

TEST(FileCipher, RoundTripsAtEveryChunkEdge) {
    std::vector<std::size_t> lengths = {0, 1, 2, 11, 999, 1000, 1001, 1998, 1999, 2000, 2999, 3000};
    std::mt19937 engine(2024);
    // Four longer lengths from a fixed seed, so repeated runs with the same standard library test
    // the same sizes.
    for (int i = 0; i < 4; ++i) lengths.push_back(std::uniform_int_distribution<std::size_t>(3001, 1'000'000)(engine));

    TempDir dir;
    strell::StrellCrypt crypt;
    for (const std::size_t length : lengths) {
        SCOPED_TRACE(length);
        const ByteArray plain = strell_test::RandomBytes(length, static_cast<unsigned>(length));
        WriteBytes(dir / "plain", plain);
        crypt.EncryptFile("F", dir / "plain", dir / "cipher");
        ASSERT_EQ(crypt.GetLastOpDesc(), kFileCipherOk);
        const ByteArray cipher = ReadBytes(dir / "cipher");
        const auto blocks = strell_test::ParseBlocks(cipher);
        // The parser returns no blocks both for an empty file and for malformed bytes; comparing
        // with cipher.empty() tells the two apart.
        ASSERT_EQ(blocks.empty(), cipher.empty());
        std::size_t units = 0;
        for (const auto& block : blocks) {
            EXPECT_GE(block.length, 12U);  // long enough for the file decipherer to take it
            // A one-unit block is allowed only for a one-byte file. A length such as 1001 must
            // therefore be split so that no single byte is left for a block of its own.
            EXPECT_TRUE(block.units >= 2 || length == 1);
            units += block.units;
        }
        EXPECT_EQ(units, length);
        EXPECT_EQ(cipher.empty(), length == 0);

        crypt.DecryptFile("F", dir / "cipher", dir / "back");
        ASSERT_EQ(crypt.GetLastOpDesc(), kFileCipherOk);
        EXPECT_EQ(ReadBytes(dir / "back"), plain);
    }
}

// Both members share one block format: blocks written by the array member, up to 250 units each
// before the last, must be readable by the file member.
TEST(FileCipher, OutputOfTheArrayCipherDecipheres) {
    TempDir dir;
    strell::StrellCrypt crypt;
    const ByteArray plain = strell_test::RandomBytes(5000, 11);
    ByteArray cipher;
    crypt.EncryptByteArray("Q", plain, cipher);
    WriteBytes(dir / "cipher", cipher);
    crypt.DecryptFile("Q", dir / "cipher", dir / "back");
    ASSERT_EQ(crypt.GetLastOpDesc(), kFileCipherOk);
    EXPECT_EQ(ReadBytes(dir / "back"), plain);
}

TEST(FileCipher, ShortSourceDeciphersToEmptyFile) {
    TempDir dir;
    strell::StrellCrypt crypt;
    // The header describes a complete block of 4 + 2 + 2 * 1 + 2 = 10 bytes, yet the result is
    // empty: a source under 12 bytes is not deciphered, and that counts as success.
    WriteBytes(dir / "short", ByteArray{0xCF, 0x27, 1, 2, 0, 0, 0, 0, 0, 0, 0});  // 11 bytes
    crypt.DecryptFile("A", dir / "short", dir / "out");
    EXPECT_EQ(crypt.GetLastOpDesc(), kFileCipherOk);
    EXPECT_TRUE(ReadBytes(dir / "out").empty());
}

TEST(FileCipher, KeyWarningsStayButNoArrayLines) {
    TempDir dir;
    strell::StrellCrypt crypt;
    WriteBytes(dir / "plain", strell_test::RandomBytes(3000, 1));
    crypt.EncryptFile("#", dir / "plain", dir / "cipher");
    // The warning comes first, then CR LF, then the success line. The exact match also proves that
    // work on the 3000 bytes adds no further lines.
    EXPECT_EQ(crypt.GetLastOpDesc(), "AlphaKey out of range (A to Z) -- using 'A'.\r\n" + kFileCipherOk);
    EXPECT_TRUE(crypt.Succeeded());  // a key warning is no failure
    // An empty key falls back to 'A' just as '#' does, so it deciphers what the call above wrote.
    crypt.DecryptFile("", dir / "cipher", dir / "back");
    EXPECT_EQ(crypt.GetLastOpDesc(), "Null AlphaKey sent -- using 'A'.\r\n" + kFileCipherOk);
    EXPECT_TRUE(crypt.Succeeded());
    EXPECT_EQ(ReadBytes(dir / "back"), ReadBytes(dir / "plain"));
}

// Enciphering and deciphering must refuse the same path pairs with the same text, so each case
// runs through both.
TEST(FileCipher, RefusalsCarryTheirStatusLine) {
    TempDir dir;
    WriteText(dir / "src", "some plain text");
    std::filesystem::create_directory(dir / "folder");
    struct RefusalCase {
        std::string source;
        std::string dest;
        std::string status;
    };
    const std::string kEmpty = "Source or Destination Path was empty string -- operation failed.";
    const std::string kMissing = "Source File was not located -- operation failed.";
    const std::string kSame = "SourcePath is the same as DestPath -- operation failed.";
    // Order matters between the rules: an empty path is reported before the source is looked up. A
    // folder as source counts as missing, and blanks around a path are ignored when source and
    // destination are compared.
    const RefusalCase cases[] = {
        {"", dir / "out", kEmpty},
        {dir / "src", "", kEmpty},
        {dir / "missing", dir / "out", kMissing},
        {dir / "folder", dir / "out", kMissing},
        {dir / "src", "  " + (dir / "src") + " ", kSame},
        {dir / "src", dir / "folder/../src", kSame},  // another spelling of the same file
    };
    strell::StrellCrypt crypt;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source + " -> " + c.dest);
        crypt.EncryptFile("", c.source, c.dest);  // the key rule comes after the path tests: no key warning
        EXPECT_EQ(crypt.GetLastOpDesc(), c.status);
        EXPECT_FALSE(crypt.Succeeded());
        crypt.DecryptFile("", c.source, c.dest);
        EXPECT_EQ(crypt.GetLastOpDesc(), c.status);
        EXPECT_FALSE(crypt.Succeeded());
    }
    // Several cases name this destination, so its absence shows that a refusal happens before any
    // output is created.
    EXPECT_FALSE(std::filesystem::exists(dir / "out"));
    EXPECT_EQ(testing_support::ReadText(dir / "src"), "some plain text");

    // Paths that differ only in letter case name two files.
    crypt.EncryptFile("A", dir / "src", dir / "SRC");
    // This needs a file system that distinguishes letter case; on one that does not, both names
    // would reach the same file.
    EXPECT_EQ(crypt.GetLastOpDesc(), kFileCipherOk);
    EXPECT_TRUE(crypt.Succeeded());
}

TEST(FileCipher, ExistingDestinationIsReplacedWhole) {
    TempDir dir;
    strell::StrellCrypt crypt;
    WriteBytes(dir / "cipher-src", strell_test::RandomBytes(40, 2));
    crypt.EncryptFile("H", dir / "cipher-src", dir / "cipher");
    // Far longer than the 40 bytes deciphered over it, so a file overwritten in place without
    // being shortened would show leftover 0xAA bytes.
    WriteBytes(dir / "out", ByteArray(100000, 0xAA));
    crypt.DecryptFile("H", dir / "cipher", dir / "out");
    ASSERT_EQ(crypt.GetLastOpDesc(), kFileCipherOk);
    EXPECT_EQ(ReadBytes(dir / "out"), ReadBytes(dir / "cipher-src"));
}

TEST(FileCipher, FailedCallLeavesDestinationIntact) {
    TempDir dir;
    strell::StrellCrypt crypt;
    WriteBytes(dir / "plain", strell_test::RandomBytes(2500, 4));
    crypt.EncryptFile("J", dir / "plain", dir / "cipher");
    ByteArray truncated = ReadBytes(dir / "cipher");
    const auto blocks = strell_test::ParseBlocks(truncated);
    // The cut below lies in the third block, so fewer than three would make the lengths
    // meaningless.
    ASSERT_GE(blocks.size(), 3U);
    // Two whole blocks stay in front of the damage, so the failure comes after good data has been
    // deciphered. Of the 20 bytes kept from the third block, at most 8 are header and front
    // filler.
    truncated.resize(blocks[0].length + blocks[1].length + 20);  // the third block ends inside its units
    WriteBytes(dir / "truncated", truncated);

    const ByteArray old = {1, 2, 3, 4};
    WriteBytes(dir / "dest", old);
    const int entriesBefore = CountEntries(dir.Path());
    // The last cipher call succeeded, so a false flag afterwards comes from the decipher call and
    // is not left over.
    ASSERT_TRUE(crypt.Succeeded());
    crypt.DecryptFile("J", dir / "truncated", dir / "dest");
    EXPECT_TRUE(EndsWithFailure(crypt.GetLastOpDesc())) << crypt.GetLastOpDesc();
    EXPECT_FALSE(crypt.Succeeded());
    // Searching from position 0 backwards can match only at the start, so this is a prefix test.
    EXPECT_EQ(crypt.GetLastOpDesc().rfind("Unexpected error ", 0), 0U);
    EXPECT_EQ(ReadBytes(dir / "dest"), old);
    EXPECT_EQ(CountEntries(dir.Path()), entriesBefore);  // no partial or temporary file left

    // The source is good and only the destination's folder is missing; the call must fail and not
    // create that folder.
    crypt.EncryptFile("J", dir / "plain", dir / "no-such-folder/dest");
    EXPECT_TRUE(EndsWithFailure(crypt.GetLastOpDesc())) << crypt.GetLastOpDesc();
    EXPECT_FALSE(crypt.Succeeded());
    EXPECT_FALSE(std::filesystem::exists(dir / "no-such-folder"));
}

}  // namespace
