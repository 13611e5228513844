// The text members: round trips, block geometry, minimum length, refusals and damaged cipher texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "block_parsing.h"
#include "strellkit/strell_crypt.h"

namespace {

// Plays EncryptText and DecryptText of one StrellCrypt object against each other and against the
// raw bytes of the cipher text. A block is four leading bytes, front filler, two bytes per
// character, then back filler. The upper half of byte 1 gives the front filler's length, byte 2
// the character count and byte 3 the back filler's length, and the tests read or damage these
// bytes directly. GetLastOpDesc and Succeeded describe the latest call, so they are read before
// another call replaces them.
const std::string kTextCipherOk = "Operation completed successfully.";
const std::string kImproper = "Improper header information found -- operation failed.";

std::string RandomText(std::size_t length, unsigned seed) {
    const auto bytes = strell_test::RandomBytes(length, seed);
    return {bytes.begin(), bytes.end()};
}

std::vector<std::uint8_t> AsBytes(const std::string& text) {
    return {text.begin(), text.end()};
}

TEST(TextCipher, RoundTripsEveryKeyAndLength) {
    strell::StrellCrypt crypt;
    for (char key = 'A'; key <= 'Z'; ++key) {
        for (const std::size_t length : {1U, 2U, 255U}) {
            SCOPED_TRACE(std::string("key ") + key + ", length " + std::to_string(length));
            // The seed differs for each pair, so a failure can be repeated: key 'A' (65) with
            // length 2 gives 65002.
            const std::string plain = RandomText(length, static_cast<unsigned>(key) * 1000U + length);
            const std::string cipher = crypt.EncryptText(std::string(1, key), plain);
            ASSERT_EQ(crypt.GetLastOpDesc(), kTextCipherOk);
            EXPECT_TRUE(crypt.Succeeded());
            const auto blocks = strell_test::ParseBlocks(AsBytes(cipher));
            // Fatal, because the next check indexes blocks[0].
            ASSERT_EQ(blocks.size(), 1U);
            EXPECT_EQ(blocks[0].units, length);
            EXPECT_EQ(crypt.DecryptText(std::string(1, key), cipher), plain);
            EXPECT_EQ(crypt.GetLastOpDesc(), kTextCipherOk);
            EXPECT_TRUE(crypt.Succeeded());
        }
    }
}

TEST(TextCipher, OneCharacterGivesOneSmallBlock) {
    strell::StrellCrypt crypt;
    // Filler lengths vary from call to call, so one call would not test the bounds: 4 leading
    // bytes and 2 for the character leave 4 to 8 of filler.
    for (int i = 0; i < 200; ++i) {
        const std::string cipher = crypt.EncryptText("K", "x");
        ASSERT_GE(cipher.size(), 10U);
        ASSERT_LE(cipher.size(), 14U);
        EXPECT_EQ(static_cast<unsigned char>(cipher[2]), 1);
    }
}

TEST(TextCipher, SameTextTwiceGivesDifferentCiphersOfOneText) {
    strell::StrellCrypt crypt;
    const std::string plain = "The same words enciphered twice";
    const std::string first = crypt.EncryptText("M", plain);
    const std::string second = crypt.EncryptText("M", plain);
    // Both ciphers come from the same object, key and text, so only the varying part of the
    // encryption can make them differ.
    EXPECT_NE(first, second);
    EXPECT_EQ(crypt.DecryptText("M", first), plain);
    EXPECT_EQ(crypt.DecryptText("M", second), plain);
}

TEST(TextCipher, WrongKeyGivesWrongTextAndStillSucceeds) {
    strell::StrellCrypt crypt;
    const std::string cipher = crypt.EncryptText("C", "secret");
    EXPECT_NE(crypt.DecryptText("D", cipher), "secret");
    // Success means only that the block could be read; a wrong key is not reported.
    EXPECT_EQ(crypt.GetLastOpDesc(), kTextCipherOk);
}

TEST(TextCipher, MinLengthPadsTheBackFiller) {
    strell::StrellCrypt crypt;
    const std::string plain = "pad me";  // six units: a natural block of 20 to 24 bytes
    // 0 and 20 ask for no more than the natural size, and 25 is the first length that always needs
    // padding. The last, 273, is the longest that fits even with 2 front filler bytes: 273 - 4 - 2
    // - 12 = 255, the most byte 3 can hold.
    for (const int minLength : {0, 20, 25, 40, 4 + 2 + 12 + 255}) {
        SCOPED_TRACE(minLength);
        const std::string cipher = crypt.EncryptText("P", plain, minLength);
        ASSERT_EQ(crypt.GetLastOpDesc(), kTextCipherOk);
        if (minLength > 24) {
            EXPECT_EQ(cipher.size(), static_cast<std::size_t>(minLength));
        } else {
            EXPECT_GE(cipher.size(), 20U);
            EXPECT_LE(cipher.size(), 24U);
        }
        const std::size_t front = static_cast<unsigned char>(cipher[1]) >> 4;
        // With minLength 40 and 3 front filler bytes, byte 3 must hold 40 - 4 - 3 - 12 = 21. The
        // cast matters because counts above 127 would turn negative where char is signed.
        EXPECT_EQ(static_cast<unsigned char>(cipher[3]), cipher.size() - 4 - front - 12);
        EXPECT_EQ(crypt.DecryptText("P", cipher), plain);
    }
    // With the longest front filler, 4 + 4 + 12 + 256 needs 256 back filler bytes whatever the front holds.
    EXPECT_EQ(crypt.EncryptText("P", plain, 4 + 4 + 12 + 256), "");
    EXPECT_EQ(crypt.GetLastOpDesc(), "Too much 'Back Padding' required -- operation failed.");
    EXPECT_FALSE(crypt.Succeeded());
}

TEST(TextCipher, RefusalsCarryTheirStatusLine) {
    strell::StrellCrypt crypt;
    EXPECT_FALSE(crypt.Succeeded());  // nothing done yet
    const std::string kSize = "Text to Encrypt was out of size range (1 to 255 characters) -- operation failed.";
    const std::string kDecryptSize =
        "Text to Decrypt was out of size range (at least 1 character) -- operation failed.";
    struct RefusalCase {
        bool encrypt;
        std::string key;
        std::string text;
        std::string status;
    };
    const RefusalCase cases[] = {
        {true, "", "", kSize},  // the size test comes before the key rule: no key warning
        {true, "A", std::string(256, 'x'), kSize},
        {false, "A", "", kDecryptSize},
        {false, "", "plain text", kImproper},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // The success before each case keeps an old failure status from passing for the new one,
        // and its cipher text later shows that a refusal leaves the object usable.
        const std::string cipher = crypt.EncryptText("A", "fine");  // each refusal follows a success
        ASSERT_TRUE(crypt.Succeeded());
        EXPECT_EQ(c.encrypt ? crypt.EncryptText(c.key, c.text) : crypt.DecryptText(c.key, c.text), "");
        EXPECT_EQ(crypt.GetLastOpDesc(), c.status);
        EXPECT_FALSE(crypt.Succeeded());
        EXPECT_EQ(crypt.DecryptText("A", cipher), "fine");
        EXPECT_TRUE(crypt.Succeeded());
    }
}

TEST(TextCipher, TruncatedOrMalformedTextsFail) {
    strell::StrellCrypt crypt;
    const std::string cipher = crypt.EncryptText("R", "truncate me");
    const std::size_t front = static_cast<unsigned char>(cipher[1]) >> 4;
    // "truncate me" has 11 characters of two bytes each, so this is the offset just past the last
    // one.
    const std::size_t unitsEnd = 4 + front + 2 * 11;
    std::string wrongKind = cipher;
    // Keeps the front filler length in the upper four bits, so only the lower four can cause the
    // refusal.
    wrongKind[1] = static_cast<char>((front << 4) | 6);
    std::string noUnits = cipher;
    noUnits[2] = 0;
    std::string tooManyUnits = cipher;
    // Claims 255 * 2 = 510 bytes of characters, far more than the text holds.
    tooManyUnits[2] = static_cast<char>(255);
    // The cuts leave, in order, one leading byte, three of the four, half of the last character
    // and half of the first.
    const std::vector<std::string> damaged = {
        cipher.substr(0, 1),
        cipher.substr(0, 3),
        cipher.substr(0, unitsEnd - 1),
        cipher.substr(0, 4 + front + 1),
        wrongKind,
        noUnits,
        tooManyUnits,
    };
    for (const auto& text : damaged) {
        SCOPED_TRACE(text.size());
        EXPECT_EQ(crypt.DecryptText("R", text), "");
        EXPECT_EQ(crypt.GetLastOpDesc(), kImproper);
        EXPECT_FALSE(crypt.Succeeded());
    }
    // The back filler is not needed: a text cut right after its last unit still deciphers.
    EXPECT_EQ(crypt.DecryptText("R", cipher.substr(0, unitsEnd)), "truncate me");
}

}  // namespace
