// The colour strobes' modes that draw from the game's random numbers: the random walk, the excursions out
// to a colour and back to the base, and the flicker with its jittered interval. A twin of the game's
// generator, seeded alike, tells which colours and intervals the draws must give.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "actors/color_strobes.h"

namespace {

constexpr std::uint32_t kStrobeSeed = 4242;

class StrobeModes : public ::testing::Test {
protected:
    void SetUp() override {
        state_.Sector.Clock = [this] { return now_; };
        state_.Sector.Random.Seed(kStrobeSeed);
        twin_.Seed(kStrobeSeed);
        strobe_ = vostrel::AddColorStrobe(state_);
    }
    // Moves the clock to `ms` after the start and updates.
    void At(std::int32_t ms) {
        now_ = kStart + ms;
        vostrel::UpdateColorStrobes(state_);
    }
    std::int32_t Red() const { return vostrel::GetStrobeRed(state_, strobe_); }
    std::int32_t Blue() const { return vostrel::GetStrobeBlue(state_, strobe_); }
    bool Phase() const { return vostrel::GetStrobePhase(state_, strobe_); }
    // The next random colour channel the game draws: 0 to 255.
    std::int32_t DrawChannel() { return static_cast<std::int32_t>(std::floor(twin_.Next() * 256.0)); }

    static constexpr std::int32_t kStart = 5000;
    std::int32_t now_ = kStart;
    vostrel::GameState state_;
    vostrel::GameRandom twin_;
    std::int32_t strobe_ = -1;
};

TEST_F(StrobeModes, TheRandomWalkStartsEachPeriodWhereTheLastEnded) {
    vostrel::SetColorStrobe(state_, strobe_, 0, 0, 0, 100, 100, 100, 3, 1000, 0, 0);
    At(1000);
    EXPECT_EQ(Red(), 100);
    EXPECT_FALSE(Phase());
    // Red, green and blue targets are drawn in that order.
    const std::int32_t red = DrawChannel();
    DrawChannel();
    const std::int32_t blue = DrawChannel();
    At(1500);
    EXPECT_EQ(Red(), 100 + static_cast<std::int32_t>(std::trunc((red - 100) / 1000.0 * 500.0)));
    At(2000);
    EXPECT_EQ(Red(), red);
    EXPECT_EQ(Blue(), blue);
    EXPECT_TRUE(Phase());
}

TEST_F(StrobeModes, AnExcursionGoesOutToItsColourAndBackToTheBase) {
    vostrel::SetColorStrobe(state_, strobe_, 10, 10, 10, 200, 200, 200, 4, 1000, 0, 0);
    struct Step {
        std::int32_t Ms;
        std::int32_t Red;
        bool Phase;
    };
    // Out to the given colour, back to the base, then out to random colours.
    for (const Step& s : {Step{500, 105, true}, Step{1000, 200, false}, Step{1500, 105, false}, Step{2000, 10, true}}) {
        At(s.Ms);
        EXPECT_EQ(Red(), s.Red) << s.Ms;
        EXPECT_EQ(Phase(), s.Phase) << s.Ms;
    }
    const std::int32_t red = DrawChannel();
    DrawChannel();
    const std::int32_t blue = DrawChannel();
    At(3000);
    EXPECT_EQ(Red(), red);
    EXPECT_EQ(Blue(), blue);
    EXPECT_FALSE(Phase());
    At(4000);
    EXPECT_EQ(Red(), 10);
    EXPECT_EQ(Blue(), 10);
    EXPECT_TRUE(Phase());
}

TEST_F(StrobeModes, AFlickerScalesTheBaseAtJitteredIntervals) {
    constexpr std::int32_t kPeriod = 100;
    constexpr std::int32_t kRange = 40;
    constexpr std::int32_t kPercent = 30;
    const auto jitter = [this] {
        const double r1 = twin_.Next();
        const double r2 = twin_.Next();
        return static_cast<std::int32_t>(std::floor(r2 * kRange)) - static_cast<std::int32_t>(std::floor(r1 * kRange));
    };
    vostrel::SetColorStrobe(state_, strobe_, 200, 100, 120, 0, 0, 0, 5, kPeriod, kRange, kPercent);
    std::int32_t changeAt = kPeriod + jitter();
    std::int32_t ms = 0;
    for (int change = 0; change < 4; ++change) {
        SCOPED_TRACE(change);
        // Nothing moves until the interval has passed.
        const std::int32_t red = Red();
        const std::int32_t blue = Blue();
        for (; ms < changeAt; ++ms) {
            At(ms);
            ASSERT_EQ(Red(), red) << ms;
            ASSERT_EQ(Blue(), blue) << ms;
        }
        At(ms);
        const double r1 = twin_.Next();
        const double r2 = twin_.Next();
        const float factor = (1.0F + static_cast<float>(std::floor(r1 * kPercent)) / 100.0F) -
                             static_cast<float>(std::floor(r2 * kPercent)) / 100.0F;
        EXPECT_EQ(Red(), static_cast<std::int32_t>(std::nearbyint(200.0F * factor)));
        EXPECT_EQ(Blue(), static_cast<std::int32_t>(std::nearbyint(120.0F * factor)));
        EXPECT_TRUE(Phase());
        changeAt = ms + kPeriod + jitter();
        ++ms;
    }
}

}  // namespace
