// The key rule: which letter a key argument becomes and which warning it leaves in the status text.
#include <gtest/gtest.h>

#include <string>

#include "strellkit/strell_crypt.h"

namespace {

struct KeyCase {
    std::string key;
    std::string letter;
    std::string warning;  // "" when none
};

TEST(KeyRule, TurnsEveryKeyIntoALetter) {
    const std::string kSuccess = "Operation completed successfully.";
    const std::string kRange = "AlphaKey out of range (A to Z) -- using 'A'.";
    const KeyCase cases[] = {
        {"a", "A", ""},
        {"q", "Q", ""},
        {"Z", "Z", ""},
        {"xyz", "X", ""},
        {"", "A", "Null AlphaKey sent -- using 'A'."},
        {"1", "A", kRange},
        {"?", "A", kRange},
        {" K", "A", kRange},
        {"[", "A", kRange},
        {"@", "A", kRange},
        {"\xE4", "A", kRange},  // a lower-case letter of the single-byte set that is not A..Z
    };
    strell::StrellCrypt crypt;
    const std::string plain = "Keys and their letters";
    for (const auto& c : cases) {
        SCOPED_TRACE("key '" + c.key + "'");
        const std::string cipher = crypt.EncryptText(c.key, plain);
        EXPECT_EQ(crypt.GetLastOpDesc(), c.warning.empty() ? kSuccess : c.warning + "\r\n" + kSuccess);
        EXPECT_EQ(crypt.DecryptText(c.letter, cipher), plain);
        EXPECT_EQ(crypt.GetLastOpDesc(), kSuccess);
        EXPECT_EQ(crypt.GetLastOpDesc(), kSuccess);  // reading the status does not clear it
    }
}

TEST(KeyRule, NewObjectHasEmptyStatus) {
    const strell::StrellCrypt crypt;
    EXPECT_EQ(crypt.GetLastOpDesc(), "");
}

}  // namespace
