// EMP chains: the orange gem's charge and rest, the pop times of the cells it arms by their distance,
// the cells it leaves alone, and the pops with their cost to a craft standing in the cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "actors/gem_attack.h"
#include "sector_world.h"
#include "shell/sprite_sheet.h"

namespace {

using sector_test::SectorWorld;
using vostrel::CellCentre;

constexpr std::int32_t kEmpGem = 25;

float EmpPx(std::int32_t cell) {
    return static_cast<float>(CellCentre(cell));
}

class EmpChains : public SectorWorld {
protected:
    void SetUp() override {
        SectorWorld::SetUp();
        state_.Sector.Clock = [this] { return now_; };
        OpenSector(1, 1);
        state_.Sector.EmpGrid = {};
    }
    void PlaceGem(std::int32_t sprite, std::int32_t column, std::int32_t row) {
        ASSERT_TRUE(Engine().SpriteDefine().Activate(sprite, vostrel::kSheetGemOrange, EmpPx(column), EmpPx(row)));
        Sprites().ID1(sprite, vostrel::kGemOrange);
    }
    void Turn(std::int32_t gem = kEmpGem) { vostrel::EmpChainAttack(state_, vostrel::GemTurn{gem}); }
    // Charges the gem and lets the charge run out: the cells are armed at the returned tick.
    std::int32_t ChargeAndArm(std::int32_t gem = kEmpGem) {
        Turn(gem);
        now_ += 1001;
        Turn(gem);
        return now_;
    }
    const vostrel::EmpCell& Cell(std::int32_t x, std::int32_t y) {
        return state_.Sector.EmpGrid[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
    }
    std::int32_t ArmedCells() {
        std::int32_t n = 0;
        for (const auto& column : state_.Sector.EmpGrid) {
            for (const vostrel::EmpCell& cell : column) n += cell.Active ? 1 : 0;
        }
        return n;
    }

    std::int32_t now_ = 50000;
};

TEST_F(EmpChains, ChargesForASecondThenArmsAndRests) {
    PlaceGem(kEmpGem, 12, 9);
    Turn();
    EXPECT_EQ(Sprites().Data(kEmpGem, 1), 1.0F);
    EXPECT_EQ(Sprites().Data(kEmpGem, 2), static_cast<float>(now_));
    EXPECT_EQ(ArmedCells(), 0);

    now_ += 1000;
    Turn();
    EXPECT_EQ(Sprites().Data(kEmpGem, 1), 1.0F);
    EXPECT_EQ(ArmedCells(), 0);

    now_ += 1;
    Turn();
    EXPECT_EQ(Sprites().Data(kEmpGem, 1), 0.0F);
    EXPECT_GT(ArmedCells(), 0);
    const float rest = Sprites().Data(kEmpGem, 2) - static_cast<float>(now_);
    EXPECT_GE(rest, 8000.0F);
    EXPECT_LE(rest, 15000.0F);

    // Resting: nothing until the tick is past the stored start of the next charge.
    now_ = static_cast<std::int32_t>(Sprites().Data(kEmpGem, 2));
    Turn();
    EXPECT_EQ(Sprites().Data(kEmpGem, 1), 0.0F);
    now_ += 1;
    Turn();
    EXPECT_EQ(Sprites().Data(kEmpGem, 1), 1.0F);

    // Over many charges the rest spreads across the whole of 8 to 15 seconds.
    float shortest = 15000.0F;
    float longest = 8000.0F;
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
        vostrel::SeedGame(state_, seed);
        now_ += 1001;
        Turn();
        ASSERT_EQ(Sprites().Data(kEmpGem, 1), 0.0F);
        const float wait = Sprites().Data(kEmpGem, 2) - static_cast<float>(now_);
        EXPECT_GE(wait, 8000.0F);
        EXPECT_LE(wait, 15000.0F);
        shortest = std::min(shortest, wait);
        longest = std::max(longest, wait);
        Sprites().Data(kEmpGem, 1, 1.0F);  // charging again from now
        Sprites().Data(kEmpGem, 2, static_cast<float>(now_));
    }
    EXPECT_LE(shortest, 9000.0F);
    EXPECT_GE(longest, 14000.0F);
}

TEST_F(EmpChains, PopTimesGrowWithTheDistanceFromTheGem) {
    PlaceGem(kEmpGem, 12, 9);
    const std::int32_t armed = ChargeAndArm();
    struct Case {
        std::int32_t Dx, Dy;
        std::int32_t Delay;  // -1: not armed
    };
    const Case cases[] = {
        {1, 0, 100}, {0, -1, 100}, {-1, 0, 100}, {0, 1, 100},  {1, 1, 141}, {-1, -1, 141}, {2, 1, 224},
        {5, 0, 500}, {0, -5, 500}, {3, 4, 500},  {-4, 3, 500}, {4, 4, -1},  {6, 0, -1},    {0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Dx << ", " << c.Dy);
        const vostrel::EmpCell& cell = Cell(12 + c.Dx, 9 + c.Dy);
        EXPECT_EQ(cell.Active, c.Delay >= 0);
        if (c.Delay >= 0) {
            EXPECT_EQ(cell.FireTick - armed, c.Delay);
        }
    }
}

TEST_F(EmpChains, ArmsOnlyClearFloorCells) {
    PlaceGem(kEmpGem, 12, 9);
    SetTile(13, 9, vostrel::kTileFirstWall);
    SetTile(11, 9, vostrel::kTileFirstCracked);
    SetTile(12, 8, vostrel::kTileSwitch);
    SetTile(12, 10, vostrel::kTileStart);
    SetTile(14, 9, vostrel::kTileGemSite);
    PlaceGem(kEmpGem + 1, 10, 9);  // another gem, still resting
    ASSERT_TRUE(Engine().SpriteDefine().Activate(45, vostrel::kSheetGemWhite, EmpPx(12), EmpPx(11)));
    ASSERT_TRUE(Engine().SpriteDefine().Activate(110, vostrel::kSheetStalker, EmpPx(13), EmpPx(10)));
    Sprites().ID1(110, vostrel::kShotSliderMine);  // a mine resting on the centre
    ASSERT_TRUE(Engine().SpriteDefine().Activate(111, vostrel::kSheetStalker, EmpPx(11) + 5.0F, EmpPx(10)));
    Sprites().ID1(111, vostrel::kShotSliderMine);  // a mine still sliding
    ChargeAndArm();
    const std::pair<std::int32_t, std::int32_t> skipped[] = {{13, 9}, {11, 9}, {12, 8},  {12, 10},
                                                             {14, 9}, {10, 9}, {12, 11}, {13, 10}};
    for (const auto& [x, y] : skipped) EXPECT_FALSE(Cell(x, y).Active) << x << ", " << y;
    EXPECT_TRUE(Cell(11, 10).Active);
    EXPECT_TRUE(Cell(11, 8).Active);
}

TEST_F(EmpChains, AGemByTheBorderArmsOnlyInnerCells) {
    PlaceGem(kEmpGem, 1, 1);
    ChargeAndArm();
    for (std::int32_t x = 0; x < vostrel::kSectorColumns; ++x) {
        EXPECT_FALSE(Cell(x, 0).Active);
        EXPECT_FALSE(Cell(x, vostrel::kSectorRows - 1).Active);
    }
    for (std::int32_t y = 0; y < vostrel::kSectorRows; ++y) EXPECT_FALSE(Cell(0, y).Active);
    EXPECT_TRUE(Cell(1, 2).Active);
    EXPECT_TRUE(Cell(4, 4).Active);  // distance about 4.24
    EXPECT_FALSE(Cell(5, 5).Active);
}

TEST_F(EmpChains, ACellArmedFirstKeepsItsPopTime) {
    PlaceGem(kEmpGem, 10, 9);
    PlaceGem(kEmpGem + 1, 14, 9);
    const std::int32_t first = ChargeAndArm(kEmpGem);
    now_ += 50;
    ChargeAndArm(kEmpGem + 1);
    // (12, 9) lies two cells from each gem; (13, 9) three from the first and one from the second.
    EXPECT_EQ(Cell(12, 9).FireTick, first + 200);
    EXPECT_EQ(Cell(13, 9).FireTick, first + 300);
    EXPECT_EQ(Cell(16, 9).FireTick, now_ + 200);
}

TEST_F(EmpChains, CellsPopWhenTheirTimeHasComeAndHurtTheCraftInThem) {
    OpenSector(12, 9);
    state_.Sector.EmpGrid = {};
    state_.Sector.Shield = 10;
    auto arm = [this](std::int32_t x, std::int32_t y, std::int32_t at) {
        state_.Sector.EmpGrid[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = {true, at};
    };
    arm(12, 9, now_ + 100);   // under the craft
    arm(13, 9, now_);         // beside it
    arm(5, 5, now_ - 60000);  // left over from long ago

    vostrel::PopEmpCells(state_);
    EXPECT_TRUE(Cell(12, 9).Active);
    EXPECT_FALSE(Cell(13, 9).Active);
    EXPECT_FALSE(Cell(5, 5).Active);
    EXPECT_EQ(state_.Sector.Shield, 10);

    now_ += 99;
    vostrel::PopEmpCells(state_);
    EXPECT_TRUE(Cell(12, 9).Active);
    now_ += 1;
    vostrel::PopEmpCells(state_);
    EXPECT_FALSE(Cell(12, 9).Active);
    EXPECT_EQ(state_.Sector.Shield, 8);

    // The craft's cell is the one holding its centre, taken by rounding.
    arm(13, 9, now_);
    Sprites().X(vostrel::kCraftBaseSprite, 519.5F);  // rounds to 520: column 13
    vostrel::PopEmpCells(state_);
    EXPECT_EQ(state_.Sector.Shield, 6);
}

TEST_F(EmpChains, PopsNeverTouchTheBorderRing) {
    state_.Sector.EmpGrid[0][5] = {true, now_ - 10};
    state_.Sector.EmpGrid[24][5] = {true, now_ - 10};
    vostrel::PopEmpCells(state_);
    EXPECT_TRUE(Cell(0, 5).Active);
    EXPECT_TRUE(Cell(24, 5).Active);
}

}  // namespace
