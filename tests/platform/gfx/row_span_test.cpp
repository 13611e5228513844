// The covered steps of a rasterizer row, worked pixel by pixel (the definition) and bound by bound with
// NarrowSpan, whose quotients come from a floating-point estimate. Rows are placed so that positions land
// exactly on the edges of the source rectangle and one 16.16 unit to either side, where a bound taken one
// unit off or a quotient rounded the wrong way shows.
#include <gtest/gtest.h>

#include <cstdint>

#include "gfx/raster.h"
#include "pylplatform/system/random.h"

namespace {

using plat::gfx::NarrowSpan;

struct Span {
    std::int64_t lo;
    std::int64_t hi;
};

// The first and one past the last step inside, from a walk over the row ({0, 0} when none is).
Span Walk(std::int64_t u, std::int64_t v, std::int64_t du, std::int64_t dv, std::int64_t width, std::int64_t height,
          std::int64_t length) {
    Span span{0, 0};
    bool found = false;
    for (std::int64_t k = 0; k < length; ++k) {
        const std::int64_t x = u + k * du;
        const std::int64_t y = v + k * dv;
        if (x < 0 || x >= width || y < 0 || y >= height) continue;
        if (!found) span.lo = k;
        span.hi = k + 1;
        found = true;
    }
    return span;
}

void ExpectSameSpan(std::int64_t u, std::int64_t v, std::int64_t du, std::int64_t dv, std::int64_t width,
                    std::int64_t height, std::int64_t length) {
    SCOPED_TRACE(::testing::Message() << "u " << u << " v " << v << " du " << du << " dv " << dv << " length "
                                      << length);
    const Span walked = Walk(u, v, du, dv, width, height, length);
    std::int64_t lo = 0;
    std::int64_t hi = length;
    NarrowSpan(u, du, width, lo, hi);
    NarrowSpan(v, dv, height, lo, hi);
    if (walked.hi == 0) {
        EXPECT_GE(lo, hi);
    } else {
        EXPECT_EQ(lo, walked.lo);
        EXPECT_EQ(hi, walked.hi);
    }
}

TEST(RowSpanTest, BoundsMatchAWalkOverTheRowAtAndBesideEveryEdge) {
    constexpr std::int64_t kOne = 65536;
    constexpr std::int64_t kLength = 40;
    const std::int64_t width = 5 * kOne;
    const std::int64_t height = 3 * kOne + 7;
    // Whole, half and odd steps both ways, a still axis, steps either side of 2^24 (where the estimate's
    // shortcut stops), and steps whose estimate of a whole quotient lands just above it (91: 3, 75: 7).
    constexpr std::int64_t kQuick = (1 << 24) - 1;
    const std::int64_t steps[] = {0,          kOne,        -kOne,    kOne / 2,  -kOne / 2,    1,      -1,
                                  12345,      -54321,      kOne / 7, -kOne / 3, 3 * kOne + 1, kQuick, -kQuick,
                                  kQuick + 1, -kQuick - 6, 91,       -91,       75,           -150,   40000};
    for (const std::int64_t du : steps) {
        for (const std::int64_t dv : {std::int64_t{0}, kOne / 3, -kOne, std::int64_t{777}}) {
            // Row starts that put step k exactly on an edge of u, or one unit before or after it.
            for (const std::int64_t edge : {std::int64_t{0}, width, width - 1}) {
                for (const std::int64_t k : {0, 1, 3, 7, 17, 39, 40}) {
                    for (const std::int64_t off : {-1, 0, 1}) {
                        const std::int64_t u = edge - k * du + off;
                        ExpectSameSpan(u, kOne, du, dv, width, height, kLength);
                        ExpectSameSpan(kOne, u, dv, du, height, width, kLength);
                    }
                }
            }
        }
    }
    // Rows of turned and scaled images at random, most of them cut by two or more edges.
    plat::Random random(7);
    for (int i = 0; i < 20000; ++i) {
        const std::int64_t du = random.Range(-3 * kOne, 3 * kOne);
        const std::int64_t dv = random.Range(-3 * kOne, 3 * kOne);
        const std::int64_t length = random.Range(1, 64);
        const std::int64_t u = random.Range(-40 * kOne, 45 * kOne);
        const std::int64_t v = random.Range(-40 * kOne, 43 * kOne);
        ExpectSameSpan(u, v, du, dv, width, height, length);
    }
}

}  // namespace
