// The byte-array members: round trips, block sizes, index bounds, damaged arrays and progress calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "block_parsing.h"
#include "strellkit/strell_crypt.h"

namespace {

using strell::ByteArray;

// Enciphers seeded random bytes in memory, deciphers them again and compares the result with the
// input, while a separate block reader checks how the cipher bytes are laid out. Calls report
// through status text and a success flag on the cipher object, and a later call replaces both, so
// each outcome is read before the next call. Rejected input must leave one zero byte in the
// output, which is why outputs in the failure tests start with other contents. One cipher object
// serves a whole test, so a failed call must not disturb the ones after it.
const std::string kByteCipherOk = "Operation completed successfully.";
const std::string kBounds = "Inbound Byte Array has improper bounds -- operation failed.";
const std::string kImproper = "Improper header information found -- operation failed.";

// The seed is the key's character code plus the size, so a failing pair named by the trace gives
// the same bytes on the next run.
TEST(ByteArrayCipher, RoundTripsEveryKeyAndSize) {
    strell::StrellCrypt crypt;
    for (char key = 'A'; key <= 'Z'; ++key) {
        // 255 and 256 lie on both sides of the split rule: 255 bytes fit one block, 256 need two.
        for (const std::size_t size : {2U, 255U, 256U, 1000U, 10000U}) {
            SCOPED_TRACE(std::string("key ") + key + ", size " + std::to_string(size));
            const ByteArray plain = strell_test::RandomBytes(size, static_cast<unsigned>(key) + size);
            ByteArray cipher;
            crypt.EncryptByteArray(std::string(1, key), plain, cipher);
            ASSERT_EQ(crypt.GetLastOpDesc(), kByteCipherOk);
            ByteArray back;
            crypt.DecryptByteArray(std::string(1, key), cipher, back);
            ASSERT_EQ(crypt.GetLastOpDesc(), kByteCipherOk);
            EXPECT_EQ(back, plain);
        }
    }
}

// With 256 bytes the first block takes 201 to 250 of them, which leaves 6 to 55 for the last
// block.
TEST(ByteArrayCipher, BlocksHold201To250BytesUntilFewerThan256Remain) {
    strell::StrellCrypt crypt;
    for (const std::size_t size : {2U, 255U, 256U, 10000U}) {
        SCOPED_TRACE(size);
        ByteArray cipher;
        crypt.EncryptByteArray("B", strell_test::RandomBytes(size, 7), cipher);
        const auto blocks = strell_test::ParseBlocks(cipher);
        // The parser gives an empty list for malformed bytes, so this also stops the test before
        // blocks.size() is used on a bad layout.
        ASSERT_FALSE(blocks.empty());
        std::size_t total = 0;
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            total += blocks[i].units;
            if (i + 1 < blocks.size()) {
                EXPECT_GE(blocks[i].units, 201U);
                EXPECT_LE(blocks[i].units, 250U);
            } else {
                EXPECT_GE(blocks[i].units, 2U);
                EXPECT_LT(blocks[i].units, 256U);
            }
        }
        EXPECT_EQ(total, size);
        // Holds in both directions: one block exactly when the input is shorter than 256 bytes.
        EXPECT_EQ(blocks.size() == 1, size < 256);
    }
}

// The last index is lowerBound + count - 1. Input is accepted when the first index is at most 0
// and the last at least 1, so -3 with 4 elements ends at 0 and is refused, while -3 with 5 ends at
// 1 and passes.
TEST(ByteArrayCipher, BoundsDecideWhatIsEnciphered) {
    strell::StrellCrypt crypt;
    const ByteArray elements = {10, 11, 12, 13, 14, 15};
    struct BoundsCase {
        std::int32_t lowerBound;
        std::size_t count;
        bool accepted;
    };
    const BoundsCase cases[] = {
        {0, 2, true},    // indices 0..1
        {0, 1, false},   // index 0 only
        {0, 0, false},   // nothing at all
        {1, 5, false},   // starts above 0
        {-3, 4, false},  // ends at index 0
        {-3, 5, true},   // indices -3..1: only 0 and 1 take part
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.lowerBound) + " / " + std::to_string(c.count));
        // A view of the first count elements; the lower bound only says which index the first of
        // them carries.
        const std::span<const std::uint8_t> input(elements.data(), c.count);
        ByteArray cipher = {1, 2, 3};
        crypt.EncryptByteArray("E", input, c.lowerBound, cipher);
        // Copied now because the decipher call in the refused branch overwrites the status.
        const std::string encryptStatus = crypt.GetLastOpDesc();
        EXPECT_EQ(crypt.Succeeded(), c.accepted);
        if (!c.accepted) {
            ByteArray plain = {1, 2, 3};
            crypt.DecryptByteArray("E", input, c.lowerBound, plain);
            EXPECT_EQ(encryptStatus, kBounds);
            EXPECT_EQ(crypt.GetLastOpDesc(), kBounds);
            EXPECT_FALSE(crypt.Succeeded());
            EXPECT_EQ(cipher, ByteArray{0});
            EXPECT_EQ(plain, ByteArray{0});
            continue;
        }
        ASSERT_EQ(encryptStatus, kByteCipherOk);
        ByteArray plain;
        crypt.DecryptByteArray("E", cipher, plain);
        EXPECT_TRUE(crypt.Succeeded());
        // Position of index 0 within the elements. For a lower bound of -3 it is 3, so with a
        // count of 5 the expected plain bytes are elements 3 and 4, which are 13 and 14.
        const auto zero = static_cast<std::size_t>(-c.lowerBound);
        EXPECT_EQ(plain, ByteArray(elements.begin() + static_cast<std::ptrdiff_t>(zero),
                                   elements.begin() + static_cast<std::ptrdiff_t>(c.count)));
    }
    // A cipher array may itself start below index 0: its blocks are read from index 0.
    ByteArray cipher;
    crypt.EncryptByteArray("E", elements, cipher);
    ByteArray shifted = cipher;
    // The two filler bytes take indices -2 and -1, so the first block header sits at index 0
    // again.
    shifted.insert(shifted.begin(), 2, 99);
    ByteArray plain;
    crypt.DecryptByteArray("E", shifted, -2, plain);
    EXPECT_EQ(plain, elements);
}

TEST(ByteArrayCipher, TruncatedOrMalformedArraysFail) {
    strell::StrellCrypt crypt;
    ByteArray cipher;
    crypt.EncryptByteArray("T", strell_test::RandomBytes(400, 3), cipher);
    const auto blocks = strell_test::ParseBlocks(cipher);
    // The first block takes 201 to 250 of the 400 bytes and the remaining 150 to 199 fit one more.
    // The offsets below rely on exactly two blocks.
    ASSERT_EQ(blocks.size(), 2U);
    // Offset just past the first block's units: four header bytes, the front filler counted by the
    // high half of byte 1, then two bytes per unit.
    const std::size_t firstUnitsEnd = 4 + (cipher[1] >> 4) + 2 * blocks[0].units;
    // Byte 3 of the second header counts the filler after the units. Cutting that many bytes plus
    // one from the end reaches into the last unit.
    const std::size_t lastBack = cipher[blocks[0].length + 3];
    ByteArray tooManyUnits = cipher;
    // Claims 255 units, or 510 bytes, where the second block holds at most 199 units in 398 bytes.
    tooManyUnits[blocks[0].length + 2] = 255;
    // In order: two cuts inside the first header, one inside the first block's units, one inside
    // the second header, one inside the last unit, the inflated unit count, and a header claiming
    // 200 units with only four bytes behind it.
    const std::vector<ByteArray> damaged = {
        ByteArray(cipher.begin(), cipher.begin() + 2),
        ByteArray(cipher.begin(), cipher.begin() + 3),
        ByteArray(cipher.begin(), cipher.begin() + static_cast<std::ptrdiff_t>(firstUnitsEnd - 1)),
        ByteArray(cipher.begin(), cipher.begin() + static_cast<std::ptrdiff_t>(blocks[0].length + 2)),
        ByteArray(cipher.begin(), cipher.end() - static_cast<std::ptrdiff_t>(lastBack + 1)),
        tooManyUnits,
        ByteArray{0xCF, 0x27, 200, 2, 1, 2, 3, 4},
    };
    for (const auto& input : damaged) {
        SCOPED_TRACE(input.size());
        ByteArray plain = {5, 5};
        crypt.DecryptByteArray("T", input, plain);
        EXPECT_EQ(crypt.GetLastOpDesc(), kImproper);
        EXPECT_FALSE(crypt.Succeeded());
        EXPECT_EQ(plain, ByteArray{0});
    }
}

TEST(ByteArrayCipher, ProgressIsCalledOncePerBlock) {
    strell::StrellCrypt crypt;
    int calls = 0;
    crypt.SetProgressCallback([&calls] { ++calls; });
    ByteArray cipher;
    crypt.EncryptByteArray("K", strell_test::RandomBytes(10000, 5), cipher);
    // The expected count comes from the cipher bytes because block sizes vary: 10000 bytes can
    // make anything from 40 to 50 blocks.
    const auto blockCount = static_cast<int>(strell_test::ParseBlocks(cipher).size());
    EXPECT_EQ(calls, blockCount);
    // The callback stays set on the object, so the counter is cleared to count the decipher call
    // by itself.
    calls = 0;
    ByteArray plain;
    crypt.DecryptByteArray("K", cipher, plain);
    EXPECT_EQ(calls, blockCount);
}

}  // namespace
