// Switches and sector success on a built sector: a switch lit on arrival and only once, cells bound to no
// switch sprite, the fourth switch booking the win (normal, practice, top rank), and pick-ups taken one a
// frame, the lower sprite first.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "craft_world.h"
#include "pylengine/sprite_define.h"
#include "shell/sprite_sheet.h"

namespace {

class Switches : public craft_test::CraftWorld {
protected:
    // The cell of switch sprite `s` as the sector was built.
    std::pair<std::int32_t, std::int32_t> SwitchCell(std::int32_t s) {
        return {static_cast<std::int32_t>(Sprites().Data(s, 1)), static_cast<std::int32_t>(Sprites().Data(s, 2))};
    }
    void ArriveOnSwitch(std::int32_t s) {
        const auto [column, row] = SwitchCell(s);
        PlaceCraft(column, row);
        CraftFrame();
    }
};

TEST_F(Switches, ASwitchLightsOnArrivalAndASecondArrivalDoesNothing) {
    const std::int32_t s = vostrel::kSwitchSpriteFirst + 1;
    const auto [column, row] = SwitchCell(s);
    ASSERT_FALSE(Sprites().Enabled(s));

    // Lit on the arrival frame even though a held key sends the craft on at once.
    PlaceCraft(column, row);
    for (const int key : {plat::kKeyW, plat::kKeyS, plat::kKeyA, plat::kKeyD}) {
        CraftFrame({key});
        if (CellX() != column || CellY() != row) break;
    }
    EXPECT_TRUE(Sprites().Enabled(s));
    EXPECT_EQ(Sprites().X(s), static_cast<float>(vostrel::CellCentre(column) - 20));
    EXPECT_EQ(Sprites().Y(s), static_cast<float>(vostrel::CellCentre(row) - 20));
    EXPECT_EQ(Sprites().SrcX(s), 41);  // vostrel::kSheetSwitchOn
    EXPECT_EQ(state_.Sector.SwitchesOn, 1);

    for (int again = 0; again < 3; ++again) ArriveOnSwitch(s);
    EXPECT_EQ(state_.Sector.SwitchesOn, 1);
    EXPECT_EQ(state_.Play.State, vostrel::PlayStateId::InPlay);
}

TEST_F(Switches, NothingHappensOffASwitchOrBeforeArrival) {
    const auto [column, row] = SwitchCell(vostrel::kSwitchSpriteFirst);
    // Standing on the switch's cell but not yet at its centre.
    PlaceCraft(column, row);
    Sprites().X(craft_test::kBase, Sprites().X(craft_test::kBase) + 3.0F);
    CraftFrame();
    EXPECT_EQ(state_.Sector.SwitchesOn, 0);
    // Arrived on the start cell, which is no switch.
    PlaceCraft((state_.Sector.StartX - 20) / 40, (state_.Sector.StartY - 20) / 40);
    CraftFrame();
    EXPECT_EQ(state_.Sector.SwitchesOn, 0);
    for (std::int32_t s = vostrel::kSwitchSpriteFirst; s < vostrel::kSwitchSpriteFirst + 4; ++s)
        EXPECT_FALSE(Sprites().Enabled(s));
}

TEST_F(Switches, OnlyTheFourSwitchSpritesCount) {
    // A switch tile whose cell names no switch sprite: unbound, another sprite that is off, one that is on,
    // one past the switches.
    ClearGems();
    const std::int32_t column = 6;
    const std::int32_t row = 6;
    for (const std::int32_t bound : {0, 12, vostrel::kCraftBaseSprite, vostrel::kSwitchSpriteFirst - 1, 199, -5}) {
        SCOPED_TRACE(bound);
        SetTile(column, row, vostrel::kTileSwitch);
        Map().ID1(static_cast<float>(column), static_cast<float>(row), vostrel::kSectorLayer, bound);
        PlaceCraft(column, row);
        CraftFrame();
        EXPECT_EQ(state_.Sector.SwitchesOn, 0);
        if (bound == 12 || bound == 199) {
            EXPECT_FALSE(Sprites().Enabled(bound));
        }
    }
}

TEST_F(Switches, TheFourthSwitchBooksTheWin) {
    struct Case {
        std::string Name;
        bool Practice;
        std::int32_t Rank, Streak, BestStreak;
        std::int32_t WantRank, WantStreak, WantBest;
    };
    const Case cases[] = {
        {"normal", false, 5, 2, 2, 6, 3, 3},
        {"normal, best streak stays higher", false, 5, 1, 4, 6, 2, 4},
        {"top rank stays", false, 20, 0, 0, 20, 1, 1},
        {"practice books nothing", true, 5, 2, 2, 5, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        BringIn(1);
        state_.PracticeMode = c.Practice;
        state_.Successes = 4;
        state_.Money = 100;
        state_.RankIndex = c.Rank;
        state_.Streak = c.Streak;
        state_.BestStreak = c.BestStreak;
        state_.Sector.SectorBonus = 1234;

        for (std::int32_t s = vostrel::kSwitchSpriteFirst; s < vostrel::kSwitchSpriteFirst + 3; ++s) {
            ArriveOnSwitch(s);
            EXPECT_EQ(state_.Play.State, vostrel::PlayStateId::InPlay);
        }
        EXPECT_EQ(state_.Sector.SwitchesOn, 3);
        EXPECT_EQ(state_.Successes, 4);

        ArriveOnSwitch(vostrel::kSwitchSpriteFirst + 3);
        EXPECT_EQ(state_.Sector.SwitchesOn, 4);
        EXPECT_EQ(state_.Play.State, vostrel::PlayStateId::PostLevel);
        EXPECT_EQ(state_.Play.SubState, vostrel::SubStateId::Prep);
        EXPECT_EQ(state_.Successes, c.Practice ? 4 : 5);
        EXPECT_EQ(state_.Money, c.Practice ? 100 : 1334);
        EXPECT_EQ(state_.Sector.SectorBonus, 1234);
        EXPECT_EQ(state_.RankIndex, c.WantRank);
        EXPECT_EQ(state_.Streak, c.WantStreak);
        EXPECT_EQ(state_.BestStreak, c.WantBest);
        state_.PracticeMode = false;
    }
}

TEST_F(Switches, TheWonBonusStopsMoneyAtTheEndsOfItsRange) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    struct Case {
        std::int32_t Money, Bonus, WantMoney;
    };
    for (const Case& c : {Case{kMax - 1000, 1234, kMax}, Case{kMax - 1234, 1234, kMax}, Case{kMax, kMax, kMax},
                          Case{kMin + 1000, -1234, kMin}, Case{kMin, kMin, kMin}, Case{kMax, kMin, -1}}) {
        SCOPED_TRACE(testing::Message() << c.Money << " + " << c.Bonus);
        BringIn(1);
        state_.Money = c.Money;
        state_.Sector.SectorBonus = c.Bonus;
        for (std::int32_t s = vostrel::kSwitchSpriteFirst; s < vostrel::kSwitchSpriteFirst + 4; ++s) {
            ArriveOnSwitch(s);
        }
        ASSERT_EQ(state_.Play.State, vostrel::PlayStateId::PostLevel);
        EXPECT_EQ(state_.Money, c.WantMoney);
    }
}

TEST_F(Switches, PickUpsAreTakenOneAFrameLowerSpriteFirst) {
    PlaceCraft(CellX(), CellY());
    const float x = Sprites().X(craft_test::kBase);
    const float y = Sprites().Y(craft_test::kBase);
    pyl::SpriteDefine& define = Engine().SpriteDefine();
    ASSERT_TRUE(define.Activate(8, vostrel::kSheetPickUpFlatLiner, x + 10.0F, y));
    Sprites().ID1(8, vostrel::kPickUpMissile);
    ASSERT_TRUE(define.Activate(5, vostrel::kSheetPickUpShield, x - 10.0F, y));
    Sprites().ID1(5, vostrel::kPickUpShield);
    ASSERT_TRUE(define.Activate(6, vostrel::kSheetPickUpShield, x + 200.0F, y));  // out of reach
    Sprites().ID1(6, vostrel::kPickUpShield);
    state_.Sector.Shield = 3;
    state_.Sector.MissileStock = 1;

    CraftFrame();
    EXPECT_FALSE(Sprites().Enabled(5));
    EXPECT_TRUE(Sprites().Enabled(8));
    EXPECT_EQ(state_.Sector.Shield, 10);
    EXPECT_EQ(state_.Sector.MissileStock, 1);

    // The base need not have arrived for the pick-up step.
    Sprites().X(craft_test::kBase, x + 2.0F);
    CraftFrame();
    EXPECT_FALSE(Sprites().Enabled(8));
    EXPECT_EQ(state_.Sector.MissileStock, 5);
    EXPECT_TRUE(Sprites().Enabled(6));
}

}  // namespace
