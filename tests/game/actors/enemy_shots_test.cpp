// The enemy shot pass and the rules every kind shares: removal, the test against the craft, and what a
// hit on the craft costs by kind.
#include <gtest/gtest.h>

#include <utility>

#include "attack_field.h"
#include "shell/sprite_sheet.h"

namespace {

using sector_test::AttackField;

class EnemyShots : public AttackField {};

TEST_F(EnemyShots, AHitOnTheCraftRemovesTheShotAndCostsShieldByKind) {
    struct Case {
        const char* What;
        std::int32_t Kind;
        bool Aqua;
        std::int32_t WantShield, WantStalkers;
        bool WantRemoved;
    };
    const Case cases[] = {
        {"pellet", vostrel::kShotGemPellet, false, 9, 5, true},
        {"yellow mine", vostrel::kShotSliderMine, false, 7, 5, true},
        {"aqua mine", vostrel::kShotSliderMine, true, 3, 5, true},
        {"FlatLiner", vostrel::kShotFlatLiner, false, 7, 5, true},
        {"stalker", vostrel::kShotStalker, false, 6, 4, true},
        {"seeker", vostrel::kShotSeeker, false, 6, 5, true},
        {"no kind of shot", 5, false, 10, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        ClearField();
        state_.CheatCodes[12] = c.Aqua;
        state_.Sector.StalkerCount = 5;
        const std::int32_t gem = PlaceGem(vostrel::kGemBlack, 5, 9);
        const std::int32_t shot = PlaceShot(140, c.Kind, vostrel::kSheetPellet, CellPixel(20), CellPixel(9), gem);
        ASSERT_TRUE(vostrel::ShotHitsCraft(state_, shot));
        vostrel::HitCraft(state_, shot);
        EXPECT_EQ(state_.Sector.Shield, c.WantShield);
        EXPECT_EQ(state_.Sector.StalkerCount, c.WantStalkers);
        EXPECT_EQ(Sprites().Enabled(shot), !c.WantRemoved);
        EXPECT_EQ(Sprites().ID1(shot), c.WantRemoved ? vostrel::kShotFree : c.Kind);
    }
}

TEST_F(EnemyShots, AShotHitsTheCraftWhenTheirShapesOverlap) {
    struct Case {
        const char* What;
        float Gap;  // between the centres of the pellet and the craft
        bool CraftOn, ShotOn;
        bool WantHit;
    };
    const Case cases[] = {
        {"touching circles", 21.0F, true, true, true},
        {"half a pixel apart", 21.5F, true, true, false},
        {"craft switched off", 0.0F, false, true, false},
        {"shot switched off", 0.0F, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        ClearField();
        const std::int32_t shot =
            PlaceShot(110, vostrel::kShotGemPellet, vostrel::kSheetPellet, CellPixel(20) - c.Gap, CellPixel(9), 0);
        Sprites().Enabled(vostrel::kCraftBaseSprite, c.CraftOn);
        Sprites().Enabled(shot, c.ShotOn);
        EXPECT_EQ(vostrel::ShotHitsCraft(state_, shot), c.WantHit);
    }
}

TEST_F(EnemyShots, EveryShotThatHitsInOnePassCostsItsOwnDamage) {
    const float x = CellPixel(20);
    const float y = CellPixel(9);
    const std::int32_t pellet = PlaceShot(105, vostrel::kShotGemPellet, vostrel::kSheetPellet, x, y);
    const std::int32_t mine = PlaceShot(170, vostrel::kShotSliderMine, vostrel::kSheetSliderYellow, x + 5.0F, y);
    const std::int32_t idle = PlaceShot(120, vostrel::kShotFree, vostrel::kSheetPellet, x, y);
    const std::int32_t unused = PlaceShot(121, 5, vostrel::kSheetPellet, x, y);
    const std::int32_t far = PlaceShot(122, vostrel::kShotSliderMine, vostrel::kSheetSliderYellow, x - 200.0F, y);

    vostrel::UpdateEnemyShots(state_);
    EXPECT_EQ(state_.Sector.Shield, 10 - 1 - 3);
    EXPECT_FALSE(Sprites().Enabled(pellet));
    EXPECT_FALSE(Sprites().Enabled(mine));
    // Sprites of no shot kind are left alone although they touch the craft; a shot that misses stays.
    for (const std::int32_t kept : {idle, unused, far}) EXPECT_TRUE(Sprites().Enabled(kept)) << kept;
    EXPECT_EQ(Sprites().ID1(unused), 5);

    vostrel::UpdateEnemyShots(state_);
    EXPECT_EQ(state_.Sector.Shield, 6);  // removed shots cost nothing more
}

// The EMP cells due this pass pop before the shots move, and a pop under the craft and a shot on it in the
// same pass both cost shield; a cell due one millisecond later leaves the shot's damage alone.
TEST_F(EnemyShots, AnEmpPopAndAShotOnTheCraftInOnePassAreBothCounted) {
    std::int32_t now = 50000;
    state_.Sector.Clock = [&now] { return now; };
    for (const auto& [dueIn, wantShield] : {std::pair{0, 10 - 2 - 1}, {-500, 10 - 2 - 1}, {1, 10 - 1}}) {
        SCOPED_TRACE(dueIn);
        ClearField();
        state_.Sector.EmpGrid = {};
        state_.Sector.EmpGrid[20][9] = {true, now + dueIn};  // the craft's cell
        const std::int32_t pellet =
            PlaceShot(105, vostrel::kShotGemPellet, vostrel::kSheetPellet, CellPixel(20), CellPixel(9));
        vostrel::UpdateEnemyShots(state_);
        EXPECT_EQ(state_.Sector.Shield, wantShield);
        EXPECT_FALSE(Sprites().Enabled(pellet));
        EXPECT_EQ(state_.Sector.EmpGrid[20][9].Active, dueIn > 0);
    }
    state_.Sector.Clock = nullptr;
}

TEST_F(EnemyShots, RemovingAShotFreesItsSlotAndKeepsItsGem) {
    const std::int32_t shot = PlaceShot(160, vostrel::kShotSliderMine, vostrel::kSheetSliderYellow, 100.0F, 100.0F, 17);
    vostrel::RemoveEnemyShot(state_, shot);
    EXPECT_FALSE(Sprites().Enabled(shot));
    EXPECT_EQ(Sprites().ID1(shot), vostrel::kShotFree);
    EXPECT_EQ(Sprites().ID2(shot), 17);
    state_.Sector.NextEnemyShot = 159;
    EXPECT_EQ(vostrel::TakeEnemyShotSlot(state_), 160);
}

}  // namespace
