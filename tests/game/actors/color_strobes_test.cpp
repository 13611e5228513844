// The colour strobes on an injected clock: fades, ping-pong phases, late updates, flicker intervals,
// stopping, and indices that stay valid as the table grows.
#include "actors/color_strobes.h"

#include <gtest/gtest.h>

namespace {

// Drives the strobe functions of a game state from a clock that moves only when a test moves it,
// so each expected colour follows from exact elapsed milliseconds. A test adds a strobe, gives its
// index a colour pair, mode and period, then alternates clock steps and updates before reading
// colour and phase back. GoogleTest builds a new fixture for each test, so strobe indices start
// again at 0.
class ColorStrobes : public ::testing::Test {
protected:
    void SetUp() override {
        // The lambda reads now_ at each call, so a test can also assign now_ directly without
        // running an update.
        state_.Sector.Clock = [this] { return now_; };
    }
    // Moves the clock to `ms` after the start and updates.
    void At(std::int32_t ms) {
        now_ = kStart + ms;
        vostrel::UpdateColorStrobes(state_);
    }
    // A start other than 0 shows that strobes count from the tick they were set: the ring reads 80
    // at tick 5500 only as 500 ms elapsed.
    static constexpr std::int32_t kStart = 5000;
    std::int32_t now_ = kStart;
    vostrel::GameState state_;
};

// Red climbs by 96 over 1000 ms: at 500 it is 32 + 48 = 80, and at 999 the gain of 95.9 counts as
// 95, giving 127. The phase flips in the same update that reaches the end colour.
TEST_F(ColorStrobes, RingStrobeRisesThenFallsWithItsPhase) {
    const std::int32_t ring = vostrel::AddColorStrobe(state_);
    vostrel::SetColorStrobe(state_, ring, 32, 32, 32, 128, 128, 128, 2, 1000, 0, 0);
    struct Case {
        std::int32_t Ms;
        std::uint8_t Red;
        bool Phase;
    };
    // Each period end restarts at the updating tick: 1000 ends the rise, 2000 the fall.
    const Case cases[] = {{0, 32, true},      {500, 80, true},   {999, 127, true},
                          {1000, 128, false}, {1500, 80, false}, {2000, 32, true}};
    for (const Case& c : cases) {
        At(c.Ms);
        EXPECT_EQ(vostrel::GetStrobeRed(state_, ring), c.Red) << c.Ms;
        EXPECT_EQ(vostrel::GetStrobeBlue(state_, ring), c.Red) << c.Ms;
        EXPECT_EQ(vostrel::GetStrobePhase(state_, ring), c.Phase) << c.Ms;
    }
}

TEST_F(ColorStrobes, FadeStrobeReachesBlackAndLateUpdatesDoNotReplayPeriods) {
    const std::int32_t fade = vostrel::AddColorStrobe(state_);
    vostrel::SetColorStrobe(state_, fade, 255, 255, 255, 0, 0, 0, 2, 3000, 0, 0);
    At(1500);
    // Half of the fall from 255 is 127.5; dropping the fraction of the change leaves 255 - 127 =
    // 128.
    EXPECT_EQ(vostrel::GetStrobeBlue(state_, fade), 128);
    EXPECT_TRUE(vostrel::GetStrobePhase(state_, fade));
    At(3000);
    EXPECT_EQ(vostrel::GetStrobeBlue(state_, fade), 0);
    EXPECT_FALSE(vostrel::GetStrobePhase(state_, fade));

    // Mode 1 updated 2.5 periods late: the colour runs past To (held at 255), one period end only.
    const std::int32_t late = vostrel::AddColorStrobe(state_);
    // Puts the clock back so that the new strobe's period starts at kStart and At(2500) is 2.5
    // periods later: 100 * 2.5 = 250.
    now_ = kStart;
    vostrel::SetColorStrobe(state_, late, 0, 0, 0, 100, 100, 100, 1, 1000, 0, 0);
    At(2500);
    EXPECT_EQ(vostrel::GetStrobeRed(state_, late), 250);
    EXPECT_FALSE(vostrel::GetStrobePhase(state_, late));
    At(3000);  // 500 ms into the next period
    EXPECT_EQ(vostrel::GetStrobeRed(state_, late), 50);
}

TEST_F(ColorStrobes, FlickerKeepsItsBaseWithoutSpreadAndRedrawsEveryInterval) {
    const std::int32_t steady = vostrel::AddColorStrobe(state_);
    const std::int32_t flicker = vostrel::AddColorStrobe(state_);
    vostrel::SetColorStrobe(state_, steady, 200, 100, 50, 0, 0, 0, 5, 100, 0, 0);
    vostrel::SetColorStrobe(state_, flicker, 200, 100, 200, 0, 0, 0, 5, 100, 0, 30);
    bool changed = false;
    for (std::int32_t ms = 100; ms <= 3000; ms += 100) {
        At(ms);
        EXPECT_EQ(vostrel::GetStrobeRed(state_, steady), 200);
        EXPECT_EQ(vostrel::GetStrobeBlue(state_, steady), 50);
        const std::uint8_t red = vostrel::GetStrobeRed(state_, flicker);
        EXPECT_GE(red, 200 * 0.71 - 1);
        EXPECT_LE(red, 200 * 1.29 + 1);
        // Red and blue share the base 200, so equal results show that one random factor scales
        // both channels and the hue holds.
        EXPECT_EQ(red, vostrel::GetStrobeBlue(state_, flicker));
        // A single draw may land on 200 again, so only one differing value in the thirty redraws
        // is required.
        changed = changed || red != 200;
        EXPECT_TRUE(vostrel::GetStrobePhase(state_, flicker));
    }
    EXPECT_TRUE(changed);
}

TEST_F(ColorStrobes, FlickerWaitsItsIntervalAndANonPositiveIntervalRedrawsEveryUpdate) {
    // A fixed seed makes the draws, and so the count of changes below, the same on every run.
    state_.Sector.Random.Seed(3);
    const std::int32_t slow = vostrel::AddColorStrobe(state_);
    vostrel::SetColorStrobe(state_, slow, 200, 200, 200, 0, 0, 0, 5, 1000, 0, 50);
    At(999);
    EXPECT_EQ(vostrel::GetStrobeRed(state_, slow), 200);
    // Every redraw at the same tick: with an interval of 0 the colour is drawn anew each update.
    const std::int32_t fast = vostrel::AddColorStrobe(state_);
    vostrel::SetColorStrobe(state_, fast, 200, 200, 200, 0, 0, 0, 5, 0, 0, 50);
    int changes = 0;
    std::uint8_t last = 200;
    for (int i = 0; i < 20; ++i) {
        vostrel::UpdateColorStrobes(state_);
        changes += vostrel::GetStrobeRed(state_, fast) != last ? 1 : 0;
        last = vostrel::GetStrobeRed(state_, fast);
    }
    // Two draws in a row can give the same red, so the test asks for more than 10 changes in 20
    // updates, not for 20.
    EXPECT_GT(changes, 10);
    // The clock still stands at 999 ms, one short of the slow strobe's interval, so none of the
    // twenty updates redraws it.
    EXPECT_EQ(vostrel::GetStrobeRed(state_, slow), 200);
}

TEST_F(ColorStrobes, StoppedAndUnknownStrobesHoldStill) {
    const std::int32_t first = vostrel::AddColorStrobe(state_);
    const std::int32_t second = vostrel::AddColorStrobe(state_);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    vostrel::SetColorStrobe(state_, first, 32, 32, 32, 128, 128, 128, 2, 1000, 0, 0);
    At(500);
    vostrel::StopColorStrobe(state_, first);
    At(900);
    // Stopping freezes the colour reached at 500 ms, 32 + 48 = 80, instead of returning to either
    // end colour.
    EXPECT_EQ(vostrel::GetStrobeRed(state_, first), 80);
    EXPECT_TRUE(vostrel::GetStrobePhase(state_, first));
    EXPECT_FALSE(vostrel::GetStrobePhase(state_, second));  // never started

    // Setting an index that was never added is ignored and does not grow the table, which is why
    // the next strobe added below still gets index 2.
    vostrel::SetColorStrobe(state_, 7, 1, 1, 1, 2, 2, 2, 1, 10, 0, 0);
    vostrel::StopColorStrobe(state_, -1);
    EXPECT_EQ(vostrel::GetStrobeRed(state_, 7), 0);
    EXPECT_FALSE(vostrel::GetStrobePhase(state_, -1));
    EXPECT_EQ(vostrel::AddColorStrobe(state_), 2);  // a later game's strobes come after
    EXPECT_EQ(vostrel::GetStrobeRed(state_, first), 80);
}

TEST_F(ColorStrobes, TimesAcrossTheClockWrapStayShort) {
    now_ = 2147483000;
    const std::int32_t ring = vostrel::AddColorStrobe(state_);
    vostrel::SetColorStrobe(state_, ring, 32, 32, 32, 128, 128, 128, 2, 1000, 0, 0);
    now_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(2147483000) + 500U);  // wrapped past the top
    vostrel::UpdateColorStrobes(state_);
    // Half a period gives the same 80 from a start tick near the top of the 32-bit range as from a
    // small one.
    EXPECT_EQ(vostrel::GetStrobeRed(state_, ring), 80);
    EXPECT_TRUE(vostrel::GetStrobePhase(state_, ring));
}

}  // namespace
