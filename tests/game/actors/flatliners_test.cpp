// FlatLiner missiles in flight: the wall cell they damage, the gems they hit and the one they pass, and
// the random heading wobble that stays within its bounds and wraps round north.
#include <gtest/gtest.h>

#include <cmath>

#include "actors/gem_attack.h"
#include "pylengine/lib.h"
#include "pylengine/sprite_engine.h"
#include "sector_world.h"
#include "shell/sprite_sheet.h"

namespace {

using sector_test::SectorWorld;
using vostrel::CellCentre;

constexpr std::int32_t kMissile = 140;
constexpr std::int32_t kOwnGem = 16;
constexpr std::int32_t kOtherGem = 17;

// Cells are 40 pixels wide, so cell 10 gives 420, the middle of 400 to 440.
float FlatPx(std::int32_t cell) {
    return static_cast<float>(CellCentre(cell));
}

// Holds one red gem on cell (5, 5) of an open sector and a single missile sprite that the tests
// launch again and again. Time stands still unless a test moves now_, because the clock reads that
// field at each call.
class FlatLiners : public SectorWorld {
protected:
    void SetUp() override {
        SectorWorld::SetUp();
        state_.Sector.Clock = [this] { return now_; };
        state_.RankIndex = 1;
        OpenSector(20, 15);
        ASSERT_TRUE(Engine().SpriteDefine().Activate(kOwnGem, vostrel::kSheetGemRed, FlatPx(5), FlatPx(5)));
        Sprites().ID1(kOwnGem, vostrel::kGemRed);
    }
    // A missile of the red gem at (x, y) with the given heading, its last wobble just now.
    void Launch(float x, float y, float heading) {
        ASSERT_TRUE(Engine().SpriteDefine().Activate(kMissile, vostrel::kSheetFlatLinerRed, x, y));
        Sprites().ID1(kMissile, vostrel::kShotFlatLiner);
        Sprites().ID2(kMissile, kOwnGem);
        Sprites().Rotate(kMissile, heading);
        // Slot 1 of the missile holds the time of its last wobble. With now_ in it the heading
        // stays as given until more than 50 ms have passed.
        Sprites().Data(kMissile, 1, static_cast<float>(now_));
    }
    // The damage a wall has taken is kept as ID1 of its map cell on the sector layer.
    std::int32_t WallDamage(std::int32_t x, std::int32_t y) {
        return Map().ID1(static_cast<float>(x), static_cast<float>(y), vostrel::kSectorLayer);
    }

    // Starts far above zero, so a stamp of 0 counts as long past. A float holds whole numbers of
    // this size exactly, which the exact comparisons of stamps need.
    std::int32_t now_ = 80000;
};

// The cell comes from cutting the position off: 439.6 / 40 is 10.99, so column 10 is hit, while
// 439.6 rounded to 440 would give column 11. A position right on an edge, such as 400, belongs to
// the cell that starts there.
TEST_F(FlatLiners, DamagesTheWallCellUnderItsTruncatedPosition) {
    struct Case {
        float X, Y;
        std::int32_t Column, Row;  // the wall cell hit; its right and lower neighbours are walls too
    };
    const Case cases[] = {
        {439.6F, 300.0F, 10, 7},  // rounding would name column 11
        {300.0F, 439.6F, 7, 10},  // and row 11
        {400.0F, 280.0F, 10, 7},
        {439.0F, 319.9F, 10, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.X << ", " << c.Y);
        // Three of the cases hit cell (10, 7) and each expects exactly one point, so the damage of
        // the case before has to be gone.
        OpenSector(20, 15);
        for (const auto& [dx, dy] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}})
            SetTile(c.Column + dx, c.Row + dy, vostrel::kTileFirstWall);
        Launch(c.X, c.Y, 90.0F);
        vostrel::FlatLinerStep(state_, kMissile);
        EXPECT_EQ(WallDamage(c.Column, c.Row), 1);
        EXPECT_EQ(WallDamage(c.Column + 1, c.Row), 0);
        EXPECT_EQ(WallDamage(c.Column, c.Row + 1), 0);
    }
}

TEST_F(FlatLiners, CrackedWallsStopItAndOuterWallsTakeNoDamage) {
    SetTile(10, 7, vostrel::kTileFirstCracked);
    // Nine points are already on the wall, so the single point of this step is the tenth.
    Map().ID1(10.0F, 7.0F, vostrel::kSectorLayer, 9);
    Launch(FlatPx(10), FlatPx(7), 90.0F);
    vostrel::FlatLinerStep(state_, kMissile);
    EXPECT_EQ(Tile(10, 7), vostrel::kTileFloor);  // the tenth point destroys it

    // Column 0 is part of the wall that OpenSector leaves round the field.
    Launch(FlatPx(0), FlatPx(7), 90.0F);
    vostrel::FlatLinerStep(state_, kMissile);
    EXPECT_EQ(WallDamage(0, 7), 0);
    EXPECT_EQ(Tile(0, 7), vostrel::kTileFirstWall);
}

// The missile's ID2 names the gem it may pass. Over that gem it flies on with no effect; over
// another one it adds 3 hits, and its ID2 becomes 0.
TEST_F(FlatLiners, DamagesAnotherGemByThreeAndPassesOverItsOwn) {
    ASSERT_TRUE(Engine().SpriteDefine().Activate(kOtherGem, vostrel::kSheetGemGreen, FlatPx(10), FlatPx(10)));
    Sprites().ID1(kOtherGem, vostrel::kGemGreen);

    Launch(FlatPx(5), FlatPx(5), 90.0F);  // still over its own gem
    vostrel::FlatLinerStep(state_, kMissile);
    EXPECT_EQ(Sprites().Hits(kOwnGem), 0);
    EXPECT_EQ(Sprites().ID2(kMissile), kOwnGem);

    // The missile is 15 pixels left of the gem's centre, so a hit needs only overlapping shapes,
    // not matching positions.
    Launch(FlatPx(10) - 15.0F, FlatPx(10), 90.0F);
    vostrel::FlatLinerStep(state_, kMissile);
    EXPECT_EQ(Sprites().Hits(kOtherGem), 3);
    EXPECT_EQ(Sprites().ID2(kMissile), 0);
}

TEST_F(FlatLiners, TheHeadingWobblesOnlyAfter50MsByAtMostItsRankBound) {
    struct Case {
        std::int32_t Rank;
        float Bound;  // (25 - rank) / 3
    };
    const Case cases[] = {{1, 8.0F}, {12, 13.0F / 3.0F}, {20, 5.0F / 3.0F}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Rank);
        state_.RankIndex = c.Rank;
        bool moved = false;
        for (std::uint32_t seed = 1; seed <= 30; ++seed) {
            vostrel::SeedGame(state_, seed);
            Launch(FlatPx(12), FlatPx(9), 180.0F);
            now_ += 50;
            vostrel::FlatLinerStep(state_, kMissile);
            ASSERT_EQ(Sprites().Rotate(kMissile), 180.0F);
            now_ += 1;
            vostrel::FlatLinerStep(state_, kMissile);
            const float change = Sprites().Rotate(kMissile) - 180.0F;
            EXPECT_LE(std::fabs(change), c.Bound + 1e-4F);
            EXPECT_EQ(Sprites().Data(kMissile, 1), static_cast<float>(now_));
            moved = moved || change != 0.0F;
        }
        EXPECT_TRUE(moved);
    }
}

TEST_F(FlatLiners, TheHeadingWrapsRoundNorth) {
    // Launched straight up (360) or just either side of north, the wobble carries the heading across north
    // both ways, and it stays within 0 to below 360 and within 8 degrees of where it was.
    for (const float start : {360.0F, 0.0F, 2.0F, 358.5F}) {
        SCOPED_TRACE(start);
        bool eastOfNorth = false;
        bool westOfNorth = false;
        for (std::uint32_t seed = 1; seed <= 40; ++seed) {
            vostrel::SeedGame(state_, seed);
            Launch(FlatPx(12), FlatPx(9), start);
            Sprites().Data(kMissile, 1, 0.0F);  // never wobbled yet
            vostrel::FlatLinerStep(state_, kMissile);
            const float heading = Sprites().Rotate(kMissile);
            EXPECT_GE(heading, 0.0F);
            EXPECT_LT(heading, 360.0F);
            // The difference is folded into -180 to 180: from 360 to a heading of 3 it is -357,
            // which becomes 3; from 2 to 357 it is 355, which becomes -5.
            float change = heading - start;
            if (change > 180.0F) change -= 360.0F;
            if (change < -180.0F) change += 360.0F;
            EXPECT_LE(std::fabs(change), 8.0F + 1e-4F);
            eastOfNorth = eastOfNorth || (heading > 0.0F && heading < 10.0F);
            westOfNorth = westOfNorth || heading > 350.0F;
        }
        EXPECT_TRUE(eastOfNorth);
        EXPECT_TRUE(westOfNorth);
    }
}

// Headings run clockwise from north and y grows downwards, so 90 moves right and 180 moves down.
// Launch has just stamped the time, so no wobble disturbs the direction.
TEST_F(FlatLiners, FliesAlongItsHeading) {
    struct Case {
        float Heading;
        float Dx, Dy;
    };
    const Case cases[] = {{90.0F, 0.3F, 0.0F}, {180.0F, 0.0F, 0.3F}, {270.0F, -0.3F, 0.0F}, {0.0F, 0.0F, -0.3F}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Heading);
        Launch(FlatPx(12), FlatPx(9), c.Heading);
        vostrel::FlatLinerStep(state_, kMissile);
        const pyl::PylXY step = Engine().SpriteEngine().GetMoveDirection(kMissile);
        EXPECT_NEAR(step.X, c.Dx, 1e-5F);
        EXPECT_NEAR(step.Y, c.Dy, 1e-5F);
    }
}

// Both limits are sharp: 400 pixels is still in range, and the reload needs more than 1100 ms. The
// last case is well inside both, so only the craft's target cell holds the gem back.
TEST_F(FlatLiners, ARedGemFiresOnlyInRangeReloadedAndWhileTheCraftIsNotHeadingForItsStart) {
    ASSERT_TRUE(ShotSlotsReady()) << "no enemy-shot sprite can be taken";
    struct Case {
        const char* Name;
        float Distance;
        std::int32_t SinceLast;
        bool HeadsForStart;
        bool Fires;
    };
    const Case cases[] = {
        {"in range", 400.0F, 1101, false, true},
        {"just beyond range", 400.5F, 1101, false, false},
        {"exactly 1100 ms", 400.0F, 1100, false, false},
        {"heading for the start cell", 100.0F, 5000, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        OpenSector(20, 15);
        ASSERT_TRUE(Engine().SpriteDefine().Activate(kOwnGem, vostrel::kSheetGemRed, FlatPx(5), FlatPx(5)));
        Sprites().ID1(kOwnGem, vostrel::kGemRed);
        Sprites().Data(kOwnGem, 1, static_cast<float>(now_ - c.SinceLast));
        state_.Play.CraftCellX = state_.Sector.StartX + (c.HeadsForStart ? 0 : 40);
        state_.Play.CraftCellY = state_.Sector.StartY;
        // The turn is filled in by hand with the gem, the distance to the craft, the bearing to
        // the craft and the bearing to its target cell, so the range is tested without moving the
        // craft.
        vostrel::FlatLinerAttack(state_, vostrel::GemTurn{kOwnGem, c.Distance, 90.0F, 100.0F});
        const std::int32_t shot = ShotOfKind(vostrel::kShotFlatLiner);
        EXPECT_EQ(shot != 0, c.Fires);
        if (shot == 0) continue;
        EXPECT_EQ(Sprites().ID2(shot), kOwnGem);
        EXPECT_EQ(Sprites().Hits(shot), 0);
        EXPECT_EQ(Sprites().X(shot), FlatPx(5));
        EXPECT_EQ(Sprites().Y(shot), FlatPx(5));
        EXPECT_EQ(Sprites().Data(kOwnGem, 1), static_cast<float>(now_));
    }
}

// The two bearings in the turn differ, 90 to the craft and 100 to its target cell, so the
// missile's heading shows which one was used. The launch adds no spread, hence the exact
// comparison.
TEST_F(FlatLiners, FromRank12TheGemsAimAtTheCraftsTargetCell) {
    ASSERT_TRUE(ShotSlotsReady()) << "no enemy-shot sprite can be taken";
    for (const auto& [rank, aim] : {std::pair{11, 90.0F}, {12, 100.0F}, {20, 100.0F}}) {
        SCOPED_TRACE(rank);
        OpenSector(20, 15);
        ASSERT_TRUE(Engine().SpriteDefine().Activate(kOwnGem, vostrel::kSheetGemRed, FlatPx(5), FlatPx(5)));
        Sprites().ID1(kOwnGem, vostrel::kGemRed);
        state_.RankIndex = rank;
        vostrel::FlatLinerAttack(state_, vostrel::GemTurn{kOwnGem, 200.0F, 90.0F, 100.0F});
        const std::int32_t shot = ShotOfKind(vostrel::kShotFlatLiner);
        ASSERT_NE(shot, 0);
        EXPECT_EQ(Sprites().Rotate(shot), aim);
    }
}

}  // namespace
