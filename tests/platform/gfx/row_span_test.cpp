// The covered steps of a rasterizer row, worked pixel by pixel (the definition) and bound by bound with
// NarrowSpan, whose quotients come from a floating-point estimate. Rows are placed so that positions land
// exactly on the edges of the source rectangle and one 16.16 unit to either side, where a bound taken one
// unit off or a quotient rounded the wrong way shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "gfx/raster.h"
#include "pylplatform/system/random.h"

namespace {

using plat::gfx::AffineDraw;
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

// A draw of a width x height image placed by `map` on a 200 x 200 target, its bounds set as the sprite batch
// sets them (false when nothing is drawn).
bool BoundDraw(const double (&map)[6], double width, double height, AffineDraw& draw) {
    const double invDet = 1.0 / (map[0] * map[4] - map[1] * map[3]);
    SetInverse(draw, map, invDet);
    draw.clipRight = 200;
    draw.clipBottom = 200;
    draw.srcWidth = static_cast<int>(width);
    draw.srcHeight = static_cast<int>(height);
    return plat::gfx::SetAffineBounds(draw, map, width, height);
}

// The rows from two above the draw's bounds to two below them that hold a covered pixel, as the rasterizer
// solves them.
std::vector<int> CoveredRows(const AffineDraw& draw) {
    constexpr std::int64_t kOne = 65536;
    AffineDraw wide = draw;
    wide.boundTop = std::max(draw.clipTop, draw.boundTop - 2);
    wide.boundBottom = std::min(draw.clipBottom, draw.boundBottom + 2);
    const plat::gfx::RowStarts rows(wide);
    std::vector<int> covered;
    for (int y = wide.boundTop; y < wide.boundBottom; ++y) {
        const plat::gfx::RowSetup row = rows.Row(y);
        std::int64_t lo = 0;
        std::int64_t hi = draw.boundRight - draw.boundLeft;
        NarrowSpan(row.u, row.du, draw.srcWidth * kOne, lo, hi);
        NarrowSpan(row.v, row.dv, draw.srcHeight * kOne, lo, hi);
        if (lo < hi) covered.push_back(y);
    }
    return covered;
}

// A draw's bounds run from its first row with a covered pixel centre to its last: no spare rows to visit,
// and none that holds a covered pixel left out.
TEST(RowSpanTest, DrawBoundsHoldExactlyTheRowsWithCoveredPixels) {
    struct Case {
        const char* name;
        double map[6];
        double width;
        double height;
    };
    const double c30 = std::cos(0.5235987755982988);
    const double s30 = std::sin(0.5235987755982988);
    const Case cases[] = {
        {"upright at whole pixels", {1, 0, 10, 0, 1, 20}, 16, 16},
        {"upright at quarter pixels", {1, 0, 10.25, 0, 1, 20.75}, 16, 16},
        {"scaled down off the grid", {0.37, 0, 30.2, 0, 0.37, 40.7}, 16, 16},
        {"scaled up, flipped", {-2.5, 0, 90.3, 0, -1.75, 80.1}, 12, 9},
        {"turned 30 degrees", {c30, s30, 50.25, -s30, c30, 60.6}, 16, 16},
        {"turned and squeezed", {0.45 * c30, 0.8 * s30, 70.4, -0.45 * s30, 0.8 * c30, 33.3}, 16, 16},
        {"one texel row", {1, 0, 5.2, 0, 1, 7.3}, 30, 1},
        {"cut by the top edge", {1, 0, 5, 0, 1, -4.4}, 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AffineDraw draw;
        ASSERT_TRUE(BoundDraw(c.map, c.width, c.height, draw));
        const std::vector<int> covered = CoveredRows(draw);
        ASSERT_FALSE(covered.empty());
        EXPECT_EQ(draw.boundTop, covered.front());
        EXPECT_EQ(draw.boundBottom, covered.back() + 1);
    }
    // Turned and scaled draws at random: never a covered row outside the bounds.
    plat::Random random(11);
    for (int i = 0; i < 3000; ++i) {
        const double angle = 6.3 * random.UnitFloat();
        const double sx = 0.2 + 3.0 * random.UnitFloat();
        const double sy = 0.2 + 3.0 * random.UnitFloat();
        const double map[6] = {std::cos(angle) * sx,  std::sin(angle) * sy, 10.0 + 150.0 * random.UnitFloat(),
                               -std::sin(angle) * sx, std::cos(angle) * sy, 10.0 + 150.0 * random.UnitFloat()};
        AffineDraw draw;
        if (!BoundDraw(map, 1 + random.Range(0, 20), 1 + random.Range(0, 20), draw)) continue;
        for (const int y : CoveredRows(draw)) {
            ASSERT_GE(y, draw.boundTop) << "draw " << i;
            ASSERT_LT(y, draw.boundBottom) << "draw " << i;
        }
    }
}

}  // namespace
