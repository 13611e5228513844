// The gem pass: who takes a turn, the attack timers asked once per pass, the search for a free enemy-shot
// sprite, the cell of a pixel and the fire lane of a gem.
#include <gtest/gtest.h>

#include "attack_field.h"
#include "pylengine/scene.h"
#include "pylengine/timer.h"

namespace {

using sector_test::AttackField;

class GemAttack : public AttackField {};

// The search starts one past NextEnemyShot, wraps from 194 to 100 and stops before the slot it
// started from. With the cursor at 150 it tries 151 to 194 and then 100 to 149, so 150 is not
// handed out even when it alone is free. A result of 0 means no slot, and the cursor then stays
// where it was.
TEST_F(GemAttack, ShotSlotsAreTakenInTurnAndTheLastOneIsNeverReused) {
    struct Case {
        const char* What;
        std::int32_t Next;
        bool OnlyListedFree;  // false: the listed slots are taken, the rest free
        std::vector<std::int32_t> Slots;
        std::int32_t WantSlot, WantNext;
    };
    const Case cases[] = {
        {"first shot of a game", 100, false, {}, 101, 101},
        {"taken slots are passed over", 100, false, {101, 102, 103}, 104, 104},
        {"the search wraps to 100", 194, false, {}, 100, 100},
        {"the last slot handed out stays out", 150, true, {150}, 0, 150},
        {"one lap back to the slot before", 150, true, {149, 150}, 149, 149},
        {"a cursor outside the range", 0, false, {}, 100, 100},
        {"a cursor outside the range, all taken", 0, true, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        for (std::int32_t i = vostrel::kEnemyShotFirst; i <= vostrel::kEnemyShotLast; ++i) {
            const bool listed = std::find(c.Slots.begin(), c.Slots.end(), i) != c.Slots.end();
            // An enabled sprite is a taken slot. With OnlyListedFree false the listed slots come
            // out enabled and the rest free; with it true the two sides swap.
            Sprites().Enabled(i, listed != c.OnlyListedFree);
        }
        state_.Sector.NextEnemyShot = c.Next;
        EXPECT_EQ(vostrel::TakeEnemyShotSlot(state_), c.WantSlot);
        EXPECT_EQ(state_.Sector.NextEnemyShot, c.WantNext);
    }
}

TEST_F(GemAttack, APixelBelongsToTheCellOfItsRoundedPositionWithinTheField) {
    struct Case {
        float Pixel;
        std::int32_t WantX, WantY;
    };
    const Case cases[] = {
        {0.0F, 20, 20},     {39.4F, 20, 20},     {39.5F, 60, 60},      {40.5F, 60, 60},
        {-30.0F, 20, 20},   {-50.0F, 0, 0},      {759.0F, 740, 740},   {760.0F, 780, 760},
        {999.0F, 980, 760}, {999.5F, 1000, 760}, {1500.0F, 1000, 760},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vostrel::CellCentreX(c.Pixel), c.WantX) << c.Pixel;
        EXPECT_EQ(vostrel::CellCentreY(c.Pixel), c.WantY) << c.Pixel;
    }
}

// Two separate checks make up the lane. The cell next to the gem on the way to the craft must be
// floor, whatever the aim; then no gem or diamond may lie along the aim for as far as the craft is
// away. With the craft at 420 the lane is 200 pixels and misses the gem centred 240 pixels off; at
// 425 it is 205 and touches it.
TEST_F(GemAttack, TheFireLaneNeedsFloorFirstAndNoGemAlongTheAim) {
    struct Item {
        std::int32_t Kind;  // a tile code, or a gem kind when Gem is set
        std::int32_t X, Y;
        bool Gem;
    };
    struct Case {
        const char* What;
        std::vector<Item> Items;
        float CraftX;  // the craft stands on row 9
        float Aim;     // 0: the bearing to the craft
        bool WantClear;
    };
    // The gem stands on cell (5, 9) and the craft east of it on the same row unless said otherwise.
    const Case cases[] = {
        {"open floor", {}, 420.0F, 0.0F, true},
        {"wall next to the gem", {{1, 6, 9, false}}, 420.0F, 0.0F, false},
        {"switch next to the gem", {{17, 6, 9, false}}, 420.0F, 0.0F, false},
        {"start tile under the craft next to the gem", {{18, 6, 9, false}}, 260.0F, 0.0F, false},
        {"empty gem site next to the gem", {{19, 6, 9, false}}, 420.0F, 0.0F, false},
        {"cracked wall next to the gem", {{21, 6, 9, false}}, 420.0F, 0.0F, false},
        {"wall beyond the first step", {{1, 8, 9, false}}, 420.0F, 0.0F, true},
        {"gem in the lane", {{3, 8, 9, true}}, 420.0F, 0.0F, false},
        {"diamond in the lane", {{9, 8, 9, true}}, 420.0F, 0.0F, false},
        {"gem just beyond the lane's length", {{3, 11, 9, true}}, 420.0F, 0.0F, true},
        {"a longer lane reaches it", {{3, 11, 9, true}}, 425.0F, 0.0F, false},
        {"first step follows the craft, not the aim", {{1, 6, 9, false}}, 420.0F, 180.0F, false},
        {"walls along the aim are not looked at", {{1, 5, 10, false}}, 420.0F, 180.0F, true},
        {"gems along the aim are", {{2, 5, 11, true}}, 420.0F, 180.0F, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        ClearField();
        const std::int32_t gem = PlaceGem(vostrel::kGemGreen, 5, 9);
        for (const Item& item : c.Items) {
            if (item.Gem) {
                PlaceGem(item.Kind, item.X, item.Y);
            } else {
                SetTile(item.X, item.Y, item.Kind);
            }
        }
        PlaceCraft(c.CraftX, CellPixel(9));
        // The turn depends on where the craft stands, so it is taken only after PlaceCraft.
        const vostrel::GemTurn turn = TurnOf(gem);
        // An Aim of 0 is replaced by the bearing to the craft, so the table cannot state an aim
        // due north.
        EXPECT_EQ(vostrel::IsFireLaneClear(state_, turn, c.Aim == 0.0F ? turn.CraftBearing : c.Aim), c.WantClear);
    }
}

// The four stand on different rows, so none blocks the lane of the green gem on row 9. A stamp
// still at 0 shows that the switched-off and the burst gem did not fire.
TEST_F(GemAttack, OnlyEnabledLivingGemsTakeATurn) {
    const std::int32_t green = PlaceGem(vostrel::kGemGreen, 15, 9);
    const std::int32_t off = PlaceGem(vostrel::kGemGreen, 15, 7);
    Sprites().Enabled(off, false);
    const std::int32_t burst = PlaceGem(vostrel::kGemGreen, 15, 11);
    Sprites().ID1(burst, vostrel::kGemDestroyed);
    PlaceGem(vostrel::kGemWhiteDiamond, 17, 12);

    vostrel::UpdateGemWeapons(state_);
    const std::vector<std::int32_t> pellets = Shots(vostrel::kShotGemPellet);
    ASSERT_EQ(pellets.size(), 1U);
    EXPECT_EQ(Sprites().ID2(pellets[0]), green);
    EXPECT_EQ(Sprites().Data(off, 1), 0.0F);
    EXPECT_EQ(Sprites().Data(burst, 1), 0.0F);
}

// A firing is used up by the first question, so the pass has to ask once and share the answer; if
// each gem asked for itself, only one of the two would lay a mine.
TEST_F(GemAttack, TheMineTimerIsAskedOncePerPassForEveryYellowGem) {
    PlaceGem(vostrel::kGemYellow, 6, 5);
    PlaceGem(vostrel::kGemYellow, 6, 13);
    pyl::Timer& timer = Engine().Timer();
    timer.Configure(3, 2000, true);
    pyl::Scene& scene = Engine().Scene();
    const auto frame = [&](std::int32_t ms) {
        clock_.Advance(ms);
        scene.Begin();
        vostrel::UpdateGemWeapons(state_);
        scene.Render();
    };
    frame(1999);
    EXPECT_TRUE(Shots(vostrel::kShotSliderMine).empty());
    frame(1);
    EXPECT_EQ(Shots(vostrel::kShotSliderMine).size(), 2U);  // both gems saw the one firing
    frame(16);
    EXPECT_EQ(Shots(vostrel::kShotSliderMine).size(), 2U);
    // With no gem left the pass still asks the timer, which so starts over.
    for (std::int32_t i = vostrel::kGemFirst; i <= vostrel::kGemLast; ++i) Sprites().Enabled(i, false);
    // 2016 ms have passed since the firing, so the timer is due again. The check below finds it
    // not due only because the pass asked first, even with no gem to use the answer.
    frame(2000);
    EXPECT_FALSE(timer.Check(3));
}

}  // namespace
