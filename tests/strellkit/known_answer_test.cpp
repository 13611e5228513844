// Known answers: ciphertexts, an enciphered file and packs written once by the library and kept in
// tests/data/strellkit. Deciphering them must give the plain files back byte for byte, whatever else changes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "strellkit/strell_crypt.h"
#include "strellkit/strell_pack.h"
#include "temp_dir.h"

namespace {

using testing_support::ReadBytes;
using testing_support::TempDir;

// Deciphers stored samples with fixed keys and compares the results with stored plain files, so a
// change to the cipher or the pack layout shows up even when writer and reader still agree with
// each other. One test covers a text, a byte array and a file; the other registers one pack for
// each table encryption and extracts three members from it. Output goes to a temporary folder, and
// the samples are only read.
const std::string kKnownAnswerOk = "Operation completed successfully.";

std::string DataFile(const std::string& name) {
    std::filesystem::path path(PYL_TEST_DATA);
    return (path / "strellkit" / name).string();
}

// The string is built from a byte range, so zero bytes inside a ciphertext are kept.
std::string ReadString(const std::string& path) {
    const auto bytes = ReadBytes(path);
    return {bytes.begin(), bytes.end()};
}

TEST(KnownAnswer, TextArrayAndFileDecipher) {
    strell::StrellCrypt crypt;
    // The letter in a sample's file name is the key it is deciphered with, here K.
    const std::string cipherText = ReadString(DataFile("text_K.cipher"));
    ASSERT_FALSE(cipherText.empty());
    EXPECT_EQ(crypt.DecryptText("K", cipherText), ReadString(DataFile("text.plain")));
    EXPECT_EQ(crypt.GetLastOpDesc(), kKnownAnswerOk);

    const auto cipherArray = ReadBytes(DataFile("array_Z.cipher"));
    strell::ByteArray plain;
    crypt.DecryptByteArray("Z", strell::ByteArray(cipherArray.begin(), cipherArray.end()), plain);
    EXPECT_EQ(crypt.GetLastOpDesc(), kKnownAnswerOk);
    const auto expected = ReadBytes(DataFile("array.plain"));
    EXPECT_EQ(plain, strell::ByteArray(expected.begin(), expected.end()));

    TempDir dir;
    crypt.DecryptFile("C", DataFile("file_C.cipher"), dir / "file");
    EXPECT_EQ(crypt.GetLastOpDesc(), kKnownAnswerOk);
    EXPECT_EQ(ReadBytes(dir / "file"), ReadBytes(DataFile("file.plain")));
}

TEST(KnownAnswer, PacksOfEveryTableAndMemberCipherExtract) {
    const struct {
        const char* member;
        const char* plain;
    } members[] = {{"plain.bin", "member_a.plain"}, {"one.bin", "member_b.plain"}, {"two.bin", "member_c.plain"}};
    TempDir dir;
    for (const std::string table : {"0", "1", "2"}) {
        SCOPED_TRACE("table " + table);
        strell::StrellPack pack;
        // Each table gets a fresh StrellPack, so the id is 1 on each round.
        const std::int32_t id = pack.RegisterPackFile(DataFile("pack_table" + table + "_MR.dat"), dir / "", "M", "R");
        ASSERT_EQ(id, 1) << pack.GetLastOpDesc();
        for (const auto& m : members) {
            pack.MakeFileAvailable(id, m.member, dir / m.member);
            ASSERT_EQ(pack.GetLastOpDesc(), kKnownAnswerOk) << m.member;
            EXPECT_EQ(ReadBytes(dir / m.member), ReadBytes(DataFile(m.plain))) << m.member;
        }
    }
}

}  // namespace
