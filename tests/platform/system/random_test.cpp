/*
 * Checks that Random repeats its sequence for a given seed and keeps its results within bounds.
 * The seeds are fixed, so the statistical limits see the same numbers on every run.
 */
#include "pylplatform/system/random.h"

#include <gtest/gtest.h>

#include <array>

namespace {

TEST(Random, SameSeedSameSequence) {
    plat::Random a(42);
    plat::Random b(42);
    plat::Random c(43);
    int differences = 0;
    for (int i = 0; i < 100; ++i) {
        const auto x = a.Next();
        EXPECT_EQ(x, b.Next());
        differences += x != c.Next() ? 1 : 0;
    }
    // Two different sequences may agree now and then, so a few equal draws are allowed.
    EXPECT_GT(differences, 90);
}

TEST(Random, RangeIsInclusiveAndCoversEveryValue) {
    plat::Random random(7);
    std::array<int, 26> seen{};
    for (int i = 0; i < 26000; ++i) {
        const int v = random.Range(0, 25);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 25);
        ++seen[static_cast<std::size_t>(v)];
    }
    for (const int count : seen) EXPECT_GT(count, 800);  // about 1000 each
    EXPECT_EQ(random.Range(5, 5), 5);
    // A reversed range gives its lower argument instead of failing.
    EXPECT_EQ(random.Range(5, 1), 5);
    // The span holds 2^32 values, one more than 32 bits can count.
    const int wide = random.Range(-2147483647 - 1, 2147483647);
    (void)wide;  // the full span must not overflow
    for (int i = 0; i < 1000; ++i) {
        const float f = random.UnitFloat();
        ASSERT_GE(f, 0.0F);
        ASSERT_LT(f, 1.0F);
    }
}

}  // namespace
