// The sprite batch's cache of rotations' cosines and sines: whatever was asked before, and whichever
// rotations share a slot, every answer is the library's own double, bit for bit.
#include "gfx/turn_cache.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

namespace {

using plat::gfx::TurnCache;

TEST(TurnCacheTest, EveryAnswerIsTheLibrarysOwnWhicheverRotationsShareASlot) {
    // A table of angles as callers use (steps of a turn), the signed zeros, and extremes; far more of them
    // than the cache has slots, so that many share one and evict each other.
    std::vector<float> angles = {0.0F,
                                 -0.0F,
                                 std::numbers::pi_v<float>,
                                 -std::numbers::pi_v<float>,
                                 std::numeric_limits<float>::max(),
                                 std::numeric_limits<float>::lowest(),
                                 std::numeric_limits<float>::min(),
                                 std::numeric_limits<float>::denorm_min(),
                                 -std::numeric_limits<float>::denorm_min(),
                                 1e30F,
                                 -1e-30F};
    constexpr int kSteps = 8192;
    for (int k = 0; k < kSteps; ++k) {
        angles.push_back(static_cast<float>(k) * (2.0F * std::numbers::pi_v<float> / kSteps));
    }
    // Neighbouring floats, which differ only in their lowest bits.
    for (int k = 1; k <= 64; ++k) angles.push_back(std::bit_cast<float>(std::bit_cast<std::uint32_t>(1.0F) + k));

    TurnCache cache;
    const auto check = [&](float angle) {
        double cosine = 0;
        double sine = 0;
        cache.CosSin(angle, cosine, sine);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(cosine), std::bit_cast<std::uint64_t>(std::cos(double{angle})))
            << "cosine of " << angle;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(sine), std::bit_cast<std::uint64_t>(std::sin(double{angle})))
            << "sine of " << angle;
    };
    // In order, again (hits where nothing evicted them), backwards, and each right after a far one.
    for (int pass = 0; pass < 2; ++pass) {
        for (const float angle : angles) check(angle);
    }
    for (auto it = angles.rbegin(); it != angles.rend(); ++it) check(*it);
    for (std::size_t k = 0; k < angles.size(); ++k) {
        check(angles[k]);
        check(angles[(k * 7 + 13) % angles.size()]);
        check(angles[k]);
    }
}

}  // namespace
