// The shield step and the loss pause on a built sector: the damage flash's look, the shield cheat codes,
// the loss and its bookkeeping, a win in the same frame, the bonus countdown, and the pause's warning
// stages and end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "craft_world.h"
#include "play/craft.h"
#include "pylengine/sprite_engine.h"
#include "pylengine/timer.h"

namespace {

using craft_test::kBase;
using craft_test::kTurret;

// Runs the shield step and the loss pause by themselves on a built sector. ShieldFrame sets the
// two shield values, runs the step and notes its clock tick; PauseFrame then runs the pause at an
// exact distance from that tick. PauseFrame therefore needs a ShieldFrame before it whose step
// booked a loss.
class Shield : public craft_test::CraftWorld {
protected:
    // A play frame's shield bookkeeping: the shield at the frame's start, then at its end.
    void ShieldFrame(std::int32_t atStart, std::int32_t atEnd, std::int32_t ms = 20) {
        // Both values go in before the frame runs, because the step reads both and may change
        // either: code 14 lifts a shield of -2 to 0 and the start value from 0 to 1.
        state_.Play.ShieldAtFrameStart = atStart;
        state_.Sector.Shield = atEnd;
        Frame(
            {}, [this] { RunShieldStepNoting(); }, ms);
    }
    // The tick noted here equals the loss time that the step stores in the base sprite's data slot
    // 1, so pause times can be counted from it.
    void RunShieldStepNoting() {
        vostrel::RunShieldStep(state_);
        stepTick_ = clock_.Now();
    }
    // A frame of the loss pause `sinceLoss` ms after the loss frame's shield step.
    void PauseFrame(std::int32_t sinceLoss) {
        // The frame is given 0 ms because RunLossPauseAt moves the clock itself. Frame time on top
        // of that would blur limits that are tested to the millisecond, such as 500 against 501.
        Frame(
            {}, [this, sinceLoss] { RunLossPauseAt(stepTick_ + sinceLoss); }, 0);
    }
    void RunLossPauseAt(std::int32_t tick) {
        // The manual clock is only moved forward here, so the times of one case must be in rising
        // order.
        ASSERT_LE(clock_.Now(), tick);
        clock_.Advance(tick - clock_.Now());
        vostrel::RunLossPause(state_);
    }
    // The pause's warning stage, kept in the base sprite's data slot 2: 0 from the loss, then 1
    // and 2.
    float Stage() { return Sprites().Data(kBase, 2); }

    std::int32_t stepTick_ = 0;  // the clock when the last shield step ran
};

TEST(DamageFlash, GrowsAndBrightensAsTheShieldFalls) {
    struct Case {
        std::int32_t Shield;
        float Size;
        std::int32_t Grey;
    };
    // Grey is 255 less 25 for each shield point, so 3 gives 180 and 9 gives 30; below 0 it stays
    // at 255. The size drops by 1 between 2 and 3, 5 and 6, and 8 and 9, and the rows stand on
    // both sides of these edges.
    const Case cases[] = {{-3, 3.5F, 255}, {0, 3.5F, 255}, {1, 3.5F, 230}, {2, 3.5F, 205}, {3, 2.5F, 180},
                          {5, 2.5F, 130},  {6, 1.5F, 105}, {8, 1.5F, 55},  {9, 0.5F, 30}};
    for (const Case& c : cases) {
        const vostrel::DamageFlash flash = vostrel::DamageFlashFor(c.Shield);
        EXPECT_EQ(flash.SizeScale, c.Size) << c.Shield;
        EXPECT_EQ(flash.Grey, c.Grey) << c.Shield;
    }
}

TEST_F(Shield, TheCheatCodesHoldTheShield) {
    struct Case {
        std::string Name;
        bool Cheat4, Cheat14, Practice;
        std::int32_t AtStart, AtEnd;
        std::int32_t WantShield, WantStart;
        vostrel::PlayStateId WantState;
    };
    // With both codes on, the refill to 10 wins and the start value stays 0, so code 14 finds
    // nothing to hold. Code 14 alone raises the start value to 1, which keeps it above the held
    // shield as after a hit. Practice lets the shield stay at -2 without a loss.
    const Case cases[] = {
        {"no code, a hit", false, false, false, 5, 3, 3, 5, vostrel::PlayStateId::InPlay},
        {"code 4 refills", true, false, false, 2, -4, 10, 2, vostrel::PlayStateId::InPlay},
        {"codes 4 and 14", true, true, false, 0, -2, 10, 0, vostrel::PlayStateId::InPlay},
        {"code 14 holds at 0 and flashes", false, true, false, 0, -2, 0, 1, vostrel::PlayStateId::InPlay},
        {"code 14 leaves a shield of 0 alone", false, true, false, 3, 0, 0, 3, vostrel::PlayStateId::InPlay},
        {"practice falls below 0", false, false, true, -1, -2, -2, -1, vostrel::PlayStateId::InPlay},
        {"no code, below 0", false, false, false, 2, -3, -3, 2, vostrel::PlayStateId::LossPause},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        BringIn(1);
        state_.CheatCodes[3] = c.Cheat4;
        state_.CheatCodes[13] = c.Cheat14;
        state_.PracticeMode = c.Practice;
        ShieldFrame(c.AtStart, c.AtEnd);
        EXPECT_EQ(state_.Sector.Shield, c.WantShield);
        EXPECT_EQ(state_.Play.ShieldAtFrameStart, c.WantStart);
        EXPECT_EQ(state_.Play.State, c.WantState);
    }
}

TEST_F(Shield, ALossIsBookedAtOnceAndStopsTheCraft) {
    struct Case {
        std::int32_t Rank, WantRank;
    };
    // Rank 1 is the lowest and a loss there keeps it; 5 and 20 each drop by one.
    for (const Case& c : {Case{5, 4}, Case{1, 1}, Case{20, 19}}) {
        SCOPED_TRACE(c.Rank);
        // The round before ended in LossPause, so each round has to bring the craft back into play
        // first.
        BringIn(1);
        state_.Failures = 2;
        state_.Successes = 7;
        state_.Money = 900;
        state_.RankIndex = c.Rank;
        state_.Streak = 3;
        state_.BestStreak = 5;
        state_.Sector.SectorBonus = 700;
        // The craft is half-way through a cell step.
        Sprites().X(kBase, Sprites().X(kBase) + 13.0F);
        // 13 pixels are done and 27 are left of a 40-pixel step. A move still running after the
        // loss would carry the base on in the pause's frames.
        Engine().SpriteEngine().MoveToXY(kBase, Sprites().X(kBase) + 27.0F, Sprites().Y(kBase), 0.2F);
        const float x = Sprites().X(kBase);
        const float y = Sprites().Y(kBase);

        ShieldFrame(0, -1);
        const std::int32_t lossTick = stepTick_;
        EXPECT_EQ(state_.Failures, 3);
        EXPECT_EQ(state_.RankIndex, c.WantRank);
        EXPECT_EQ(state_.Streak, 0);
        EXPECT_EQ(state_.BestStreak, 5);
        EXPECT_EQ(state_.Successes, 7);
        EXPECT_EQ(state_.Money, 900);
        EXPECT_EQ(state_.Sector.SectorBonus, 0);
        EXPECT_EQ(state_.Play.State, vostrel::PlayStateId::LossPause);
        EXPECT_EQ(state_.Play.SubState, vostrel::SubStateId::None);
        EXPECT_EQ(Sprites().Data(kBase, 1), static_cast<float>(lossTick));
        EXPECT_EQ(Stage(), 0.0F);

        // The pause's frames draw the sprites: the base stays where it was lost.
        PauseFrame(100);
        EXPECT_EQ(Sprites().X(kBase), x);
        EXPECT_EQ(Sprites().Y(kBase), y);
    }
}

// The same fall below 0 that costs a sector during play changes nothing once the state is
// PostLevel. The win must therefore be booked before the shield step runs.
TEST_F(Shield, AWinInTheSameFrameStandsAndTheLossIsSkipped) {
    state_.Failures = 1;
    state_.RankIndex = 6;
    state_.Streak = 4;
    state_.Play.State = vostrel::PlayStateId::PostLevel;
    state_.Play.SubState = vostrel::SubStateId::Prep;
    ShieldFrame(1, -2);
    EXPECT_EQ(state_.Failures, 1);
    EXPECT_EQ(state_.RankIndex, 6);
    EXPECT_EQ(state_.Streak, 4);
    EXPECT_EQ(state_.Play.State, vostrel::PlayStateId::PostLevel);
    EXPECT_EQ(state_.Play.SubState, vostrel::SubStateId::Prep);
}

TEST_F(Shield, TheBonusCountsDownOnceASecondWithoutAFloor) {
    struct Case {
        std::string Name;
        std::int32_t Bonus;
        std::vector<std::int32_t> FrameMs;
        std::int32_t ShieldAtEnd;
        std::int32_t Want;
    };
    // A frame takes off one at most, so 2,500 ms still gives 49. In the frame of a loss the bonus
    // is first cleared from 300 to 0 and then counted down, which ends at -1.
    const Case cases[] = {
        {"under a second", 50, {400, 400}, 10, 50},   {"one second", 50, {400, 600}, 10, 49},
        {"one count per frame", 50, {2500}, 10, 49},  {"below zero", 0, {1000, 1000}, 10, -2},
        {"the frame of a loss", 300, {1000}, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        BringIn(1);
        // Set after BringIn, so that the second is measured over the case's own frames.
        Engine().Timer().Configure(1, 1000, true);
        state_.Sector.SectorBonus = c.Bonus;
        for (const std::int32_t ms : c.FrameMs) ShieldFrame(10, c.ShieldAtEnd, ms);
        EXPECT_EQ(state_.Sector.SectorBonus, c.Want);
    }
}

TEST_F(Shield, TheLossPauseWarnsTwiceThenHandsOverToTheSectorEnd) {
    struct Case {
        std::string Name;
        std::vector<std::int32_t> Frames;  // ms since the loss of each frame of the pause
        float WantStage;
        bool Ended;
    };
    // Each limit must be passed, not just reached: 500 ms leaves stage 0 and 501 ms gives stage 1.
    // A long frame may skip stage 1, and one that goes straight past 1,000 ms ends the pause with
    // the stage still 0.
    const Case cases[] = {
        {"at 500 ms", {250, 500}, 0.0F, false},
        {"past 500 ms", {250, 501}, 1.0F, false},
        {"at 700 ms", {501, 700}, 1.0F, false},
        {"past 700 ms", {501, 701}, 2.0F, false},
        {"straight past 700 ms", {400, 701}, 2.0F, false},
        {"at 1000 ms", {501, 701, 1000}, 2.0F, false},
        {"past 1000 ms", {501, 701, 1001}, 2.0F, true},
        {"straight past 1000 ms", {1001}, 0.0F, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        BringIn(1);
        ShieldFrame(0, -1);
        ASSERT_EQ(state_.Play.State, vostrel::PlayStateId::LossPause);
        // Times count from the loss, not from the previous frame: 501, 701, 1000 moves the clock
        // by 501, 200 and 299 ms.
        for (const std::int32_t ms : c.Frames) PauseFrame(ms);
        EXPECT_EQ(Stage(), c.WantStage);
        EXPECT_EQ(state_.Play.State, c.Ended ? vostrel::PlayStateId::PostLevel : vostrel::PlayStateId::LossPause);
        EXPECT_EQ(state_.Play.SubState, c.Ended ? vostrel::SubStateId::Prep : vostrel::SubStateId::None);
        // Base and turret stay visible through the pause and go off in the frame that ends it,
        // while the HUD stays on in both cases.
        EXPECT_EQ(Sprites().Enabled(kBase), !c.Ended);
        EXPECT_EQ(Sprites().Enabled(kTurret), !c.Ended);
        EXPECT_TRUE(Sprites().Enabled(craft_test::kHud));
        if (!c.Ended) {
            EXPECT_TRUE(Sprites().Enabled(craft_test::kShieldRing));
        }
    }
}

}  // namespace
