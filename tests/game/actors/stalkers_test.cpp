// Stalkers: the choice of each step toward the craft, when a step is taken, the purple gem's hatch
// cycle, and the burst of the shots around a stalker that met the craft.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "actors/gem_attack.h"
#include "sector_world.h"
#include "shell/sprite_sheet.h"

namespace {

using sector_test::SectorWorld;
using vostrel::CellCentre;

// Pixel centre of a cell as the float that sprite positions and data slots hold. Cells are 40
// pixels wide, so cell 10 gives 420 and cell 11 gives 460, on either axis.
float StalkPx(std::int32_t cell) {
    return static_cast<float>(CellCentre(cell));
}

constexpr std::int32_t kStalker = 120;
constexpr std::int32_t kStalkerGem = 15;

class Stalkers : public SectorWorld {
protected:
    void SetUp() override {
        SectorWorld::SetUp();
        // The sector reads its time from now_ through the captured fixture, so a test moves time
        // by changing now_ and nothing has to wait.
        state_.Sector.Clock = [this] { return now_; };
    }
    // A stalker standing on the centre of cell (column, row), rested long enough to step.
    void PlaceStalker(std::int32_t sprite, std::int32_t column, std::int32_t row) {
        const float x = StalkPx(column);
        const float y = StalkPx(row);
        ASSERT_TRUE(Engine().SpriteDefine().Activate(sprite, vostrel::kSheetStalker, x, y));
        Sprites().ID1(sprite, vostrel::kShotStalker);
        // Slots 1 and 2 hold the target in pixels. Setting them to the sprite's own position makes
        // the stalker stand on its target, without which it takes no step.
        Sprites().Data(sprite, 1, x);
        Sprites().Data(sprite, 2, y);
        // Slot 3 is the time of the last step. 1000 ms ago is well past the 375 ms rest, so the
        // next StalkerStep may move it at once.
        Sprites().Data(sprite, 3, static_cast<float>(now_ - 1000));
    }
    // The cell the stalker chose as its target.
    std::pair<std::int32_t, std::int32_t> Target(std::int32_t sprite) {
        // Integer division turns a cell centre back into its index: 460 / 40 is 11. It truncates
        // toward zero, so a centre at -20 would also read as cell 0.
        return {static_cast<std::int32_t>(Sprites().Data(sprite, 1)) / 40,
                static_cast<std::int32_t>(Sprites().Data(sprite, 2)) / 40};
    }

    std::int32_t now_ = 100000;
};

TEST_F(Stalkers, StepsToTheFreeNeighbourNearestTheCraft) {
    enum Blocker { kNone, kTile, kGemThere, kOtherStalkerTarget };
    struct Case {
        const char* Name;
        std::int32_t CraftColumn, CraftRow;
        Blocker What;
        std::int32_t Code;  // the tile for kTile
        std::pair<std::int32_t, std::int32_t> Expected;
    };
    // The stalker stands on (10, 9); the obstacle, when there is one, sits on (11, 10).
    const Case cases[] = {
        {"straight", 13, 9, kNone, 0, {11, 9}},
        {"diagonal", 13, 12, kNone, 0, {11, 10}},
        {"wall", 13, 11, kTile, vostrel::kTileFirstWall, {11, 9}},
        {"last wall tile", 13, 11, kTile, vostrel::kTileLastWall, {11, 9}},
        {"cracked wall", 13, 11, kTile, vostrel::kTileLastCracked, {11, 9}},
        {"start cell", 13, 11, kTile, vostrel::kTileStart, {11, 9}},
        {"switch", 13, 11, kTile, vostrel::kTileSwitch, {11, 10}},
        {"gem site", 13, 11, kTile, vostrel::kTileGemSite, {11, 10}},
        {"gem", 13, 11, kGemThere, 0, {11, 9}},
        {"other stalker's target", 13, 11, kOtherStalkerTarget, 0, {11, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        OpenSector(c.CraftColumn, c.CraftRow);
        PlaceStalker(kStalker, 10, 9);
        // With the craft on (13, 11), the centre of (11, 10) is about 89 pixels from it, (11, 9)
        // about 113 and (10, 10) about 126. A blocked diagonal therefore shows up as a step to
        // (11, 9).
        if (c.What == kTile) SetTile(11, 10, c.Code);
        if (c.What == kGemThere) {
            ASSERT_TRUE(
                Engine().SpriteDefine().Activate(kStalkerGem, vostrel::kSheetGemPurple, StalkPx(11), StalkPx(10)));
        }
        if (c.What == kOtherStalkerTarget) {
            // The other stalker stands on (12, 11), which is no neighbour of (10, 9). Only its
            // target is on (11, 10), so this case proves that a claimed cell counts as taken
            // before anyone has arrived there.
            PlaceStalker(kStalker + 1, 12, 11);
            Sprites().Data(kStalker + 1, 1, StalkPx(11));
            Sprites().Data(kStalker + 1, 2, StalkPx(10));
        }
        vostrel::StalkerStep(state_, kStalker);
        EXPECT_EQ(Target(kStalker), c.Expected);
        // A step stores its time with an offset of up to 100 ms either way, hence the range. Had
        // no step been taken, the value would still be -1000 and fail.
        const float rest = Sprites().Data(kStalker, 3) - static_cast<float>(now_);
        EXPECT_GE(rest, -100.0F);
        EXPECT_LE(rest, 100.0F);
    }
}

TEST_F(Stalkers, NearTiesGoToTheLaterNeighbourWithinTheRandomAllowance) {
    struct Case {
        const char* Name;
        float CraftX;
        // For the tie, at most 29 means that at least one seed must leave the earlier cell chosen,
        // and at least 18 that the later one wins clearly more often than not.
        int LeastRight, MostRight;  // of 30 seeded steps, how many go down-right rather than down-left
    };
    // The stalker on (10, 9) with a wall below it; the craft two cells further down, nudged sideways:
    // down-left (9, 10) is visited before down-right (11, 10). A tie goes to the later cell unless the
    // allowance drawn was 0; a later cell 6.3 pixels farther never takes over, one 0.57 nearer always does.
    const Case cases[] = {{"tie", 420.0F, 18, 29}, {"right farther", 410.0F, 0, 0}, {"right nearer", 420.9F, 30, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        OpenSector(10, 13);
        Sprites().X(vostrel::kCraftBaseSprite, c.CraftX);
        // Without this wall (10, 10) would win every time: it is 120 pixels from the craft in the
        // tie case, while both diagonals are about 126.5 away.
        SetTile(10, 10, vostrel::kTileFirstWall);
        int right = 0;
        for (std::uint32_t seed = 1; seed <= 30; ++seed) {
            vostrel::SeedGame(state_, seed);
            // Placed anew for each seed, because the step before changed the target and the step
            // time and the stalker would no longer be ready to move.
            PlaceStalker(kStalker, 10, 9);
            vostrel::StalkerStep(state_, kStalker);
            const std::pair<std::int32_t, std::int32_t> target = Target(kStalker);
            // A third cell must end the test here, or the count below would take it for a step
            // down-left.
            ASSERT_TRUE(target == std::make_pair(9, 10) || target == std::make_pair(11, 10));
            right += target.first == 11 ? 1 : 0;
        }
        EXPECT_GE(right, c.LeastRight);
        EXPECT_LE(right, c.MostRight);
    }
}

TEST_F(Stalkers, StepsDiagonallyBetweenTwoWalls) {
    OpenSector(13, 11);
    PlaceStalker(kStalker, 10, 9);
    // These two walls touch at the corner the step passes through. They must not block it, since
    // only the cell stepped to has to be free.
    SetTile(11, 9, vostrel::kTileFirstWall);
    SetTile(10, 10, vostrel::kTileFirstWall);
    vostrel::StalkerStep(state_, kStalker);
    EXPECT_EQ(Target(kStalker), std::make_pair(11, 10));
}

TEST_F(Stalkers, StaysWhenNoNeighbourIsFreeAndNeverStepsOffTheMap) {
    struct Case {
        const char* Name;
        std::int32_t Column, Row;
    };
    // Boxed in by walls on every side inside the map; at the edges the cells beyond are off the map.
    const Case cases[] = {{"inner", 10, 9}, {"left edge", 0, 9}, {"top-left corner", 0, 0}, {"bottom edge", 12, 18}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The craft beyond the edge the stalker stands at, so a cell off the map would be the nearest.
        OpenSector(5, 5);
        Sprites().SetXY(vostrel::kCraftBaseSprite, c.Column == 0 ? -60.0F : 420.0F, c.Row == 18 ? 820.0F : 380.0F);
        for (std::int32_t dy = -1; dy <= 1; ++dy) {
            for (std::int32_t dx = -1; dx <= 1; ++dx) {
                // At an edge the ring also runs over coordinates outside the map, such as (-1, 8),
                // so SetTile has to accept them.
                if (dx != 0 || dy != 0) SetTile(c.Column + dx, c.Row + dy, vostrel::kTileFirstWall);
            }
        }
        SetTile(c.Column, c.Row, vostrel::kTileFloor);
        PlaceStalker(kStalker, c.Column, c.Row);
        const float rested = Sprites().Data(kStalker, 3);
        vostrel::StalkerStep(state_, kStalker);
        EXPECT_EQ(Target(kStalker), std::make_pair(c.Column, c.Row));
        // The unchanged step time shows that no step was taken at all. The target alone can't show
        // it at the left edge, where column -1 would read back as column 0.
        EXPECT_EQ(Sprites().Data(kStalker, 3), rested);
    }
}

TEST_F(Stalkers, StepsOnlyWhenStandingOnItsTargetAndRestedMoreThan375Ms) {
    struct Case {
        std::int32_t SinceStep;
        float OffTarget;
        bool Steps;
    };
    // The rest must exceed 375 ms, so 375 fails and 376 passes. The last two cases are rested long
    // enough, so only the offset holds them back; even a quarter pixel on either side does.
    const Case cases[] = {{375, 0.0F, false}, {376, 0.0F, true}, {1000, 0.5F, false}, {1000, -0.25F, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.SinceStep);
        OpenSector(13, 9);
        PlaceStalker(kStalker, 10, 9);
        Sprites().Data(kStalker, 3, static_cast<float>(now_ - c.SinceStep));
        // Only the position moves; the target in slot 1 stays at the cell centre, as if the
        // stalker were still on its way.
        Sprites().X(kStalker, Sprites().X(kStalker) + c.OffTarget);
        vostrel::StalkerStep(state_, kStalker);
        EXPECT_EQ(Target(kStalker), c.Steps ? std::make_pair(11, 9) : std::make_pair(10, 9));
    }
}

TEST_F(Stalkers, FacesTheCraftEveryPass) {
    OpenSector(10, 4);
    PlaceStalker(kStalker, 10, 9);
    Sprites().Data(kStalker, 3, static_cast<float>(now_));  // resting: no step
    vostrel::StalkerStep(state_, kStalker);
    // Angles run clockwise from straight up, and straight up is expected as 360 rather than 0. A
    // craft level with the stalker on its right gives 90.
    EXPECT_EQ(Sprites().Rotate(kStalker), 360.0F);
    Sprites().SetXY(vostrel::kCraftBaseSprite, 700.0F, 380.0F);
    vostrel::StalkerStep(state_, kStalker);
    EXPECT_EQ(Sprites().Rotate(kStalker), 90.0F);
}

// Fixture for the hatch cycle, on the same hand-moved clock. The gem keeps its state in its data
// slots: 1 is the start of the cycle, 2 is 1.0 while a hatch runs, 3 is when that hatch began, and
// 4 and 5 are the centre of the chosen cell.
class PurpleGem : public Stalkers {
protected:
    // A purple gem on (10, 9) with only the cell to its right free of walls.
    void SetUp() override {
        Stalkers::SetUp();
        OpenSector(20, 15);
        ASSERT_TRUE(Engine().SpriteDefine().Activate(kStalkerGem, vostrel::kSheetGemPurple, StalkPx(10), StalkPx(9)));
        Sprites().ID1(kStalkerGem, vostrel::kGemPurple);
        // The diagonal neighbours get no wall, yet the tests expect a hatch only on (11, 9): a gem
        // hatches straight up, down, left or right.
        for (const auto& [x, y] : {std::pair{10, 8}, {9, 9}, {10, 10}}) SetTile(x, y, vostrel::kTileFirstWall);
    }
    void Turn() { vostrel::StalkerAttack(state_, vostrel::GemTurn{kStalkerGem}); }
};

TEST_F(PurpleGem, BeginsAHatchOnAFreeFloorNeighbourOnceTheCycleHasRun) {
    struct Case {
        const char* Name;
        std::int32_t SinceCycle;
        std::int32_t Stalkers;
        bool Cheat;
        std::int32_t RightTile;
        bool Begins;
    };
    // The cycle must have run for more than 10000 ms with fewer than 20 stalkers out. A switch and
    // a gem site are refused here although a stalker may step onto both.
    const Case cases[] = {
        {"due", 10001, 0, false, vostrel::kTileFloor, true},
        {"exactly 10 s", 10000, 0, false, vostrel::kTileFloor, false},
        {"19 stalkers", 10001, 19, false, vostrel::kTileFloor, true},
        {"20 stalkers", 10001, 20, false, vostrel::kTileFloor, false},
        {"cheat", 10001, 0, true, vostrel::kTileFloor, false},
        {"switch is no hatch cell", 10001, 0, false, vostrel::kTileSwitch, false},
        {"gem site is no hatch cell", 10001, 0, false, vostrel::kTileGemSite, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Sprites().Data(kStalkerGem, 1, static_cast<float>(now_ - c.SinceCycle));
        // One gem serves all the cases, so a hatch begun by an earlier one has to be cleared
        // first.
        Sprites().Data(kStalkerGem, 2, 0.0F);
        state_.Sector.StalkerCount = c.Stalkers;
        state_.CheatCodes[10] = c.Cheat;
        SetTile(11, 9, c.RightTile);
        Turn();
        EXPECT_EQ(Sprites().Data(kStalkerGem, 2), c.Begins ? 1.0F : 0.0F);
        // Slots 3 to 5 are checked only after a begin, since otherwise they may still hold the
        // values of an earlier case.
        if (c.Begins) {
            EXPECT_EQ(Sprites().Data(kStalkerGem, 3), static_cast<float>(now_));
            EXPECT_EQ(Sprites().Data(kStalkerGem, 4), StalkPx(11));
            EXPECT_EQ(Sprites().Data(kStalkerGem, 5), StalkPx(9));
        }
    }
}

TEST_F(PurpleGem, AGemOnTheOnlyFreeNeighbourStopsTheHatch) {
    ASSERT_TRUE(Engine().SpriteDefine().Activate(kStalkerGem + 1, vostrel::kSheetGemGreen, StalkPx(11), StalkPx(9)));
    // A gem just placed is already due, as the completion test below relies on, so only the second
    // gem can be what stops this hatch.
    Turn();
    EXPECT_EQ(Sprites().Data(kStalkerGem, 2), 0.0F);
}

TEST_F(PurpleGem, PicksEachFreeNeighbourWithItsShare) {
    SetTile(10, 8, vostrel::kTileFloor);
    std::set<std::pair<float, float>> picked;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        vostrel::SeedGame(state_, seed);
        // Start 0 makes the cycle 100000 ms old and therefore due. Both slots are reset for each
        // seed so that every Turn makes a new choice instead of carrying on with a running hatch.
        Sprites().Data(kStalkerGem, 1, 0.0F);
        Sprites().Data(kStalkerGem, 2, 0.0F);
        Turn();
        picked.insert({Sprites().Data(kStalkerGem, 4), Sprites().Data(kStalkerGem, 5)});
    }
    const std::set<std::pair<float, float>> expected = {{420.0F, 340.0F}, {460.0F, 380.0F}};
    EXPECT_EQ(picked, expected);
}

TEST_F(PurpleGem, TheHatchEndsHalfASecondLaterAndTheCycleStartsAgain) {
    Sprites().Data(kStalkerGem, 1, 0.0F);
    Turn();
    ASSERT_EQ(Sprites().Data(kStalkerGem, 2), 1.0F);
    now_ += 500;
    Turn();
    EXPECT_EQ(Sprites().Data(kStalkerGem, 2), 1.0F);
    now_ += 1;
    Turn();
    EXPECT_EQ(Sprites().Data(kStalkerGem, 2), 0.0F);
    // The new cycle starts up to 2499 ms before or after the end of the hatch. With the 10 s rule
    // the next hatch can thus begin 7502 to 12500 ms from now.
    const float base = Sprites().Data(kStalkerGem, 1) - static_cast<float>(now_);
    EXPECT_GE(base, -2499.0F);
    EXPECT_LE(base, 2499.0F);
}

TEST_F(PurpleGem, AHatchBegunCompletesEvenWithTwentyStalkersOut) {
    ASSERT_TRUE(ShotSlotsReady()) << "no enemy-shot sprite can be taken";
    Turn();
    // Raised only after the hatch has begun: 20 would have prevented the begin, but it doesn't
    // stop the completion, which takes the count to 21.
    state_.Sector.StalkerCount = 20;
    now_ += 501;
    Turn();
    const std::int32_t stalker = ShotOfKind(vostrel::kShotStalker);
    ASSERT_NE(stalker, 0);
    EXPECT_EQ(state_.Sector.StalkerCount, 21);
    EXPECT_EQ(Sprites().ID2(stalker), kStalkerGem);
    EXPECT_EQ(Sprites().X(stalker), StalkPx(11));
    EXPECT_EQ(Sprites().Y(stalker), StalkPx(9));
    // The target equals the position, so the new stalker counts as standing on its target and has
    // only its rest to wait for.
    EXPECT_EQ(Sprites().Data(stalker, 1), StalkPx(11));
    EXPECT_EQ(Sprites().Data(stalker, 2), StalkPx(9));

    // Its first step comes more than 375 ms after it came out.
    now_ += 375;
    vostrel::StalkerStep(state_, stalker);
    EXPECT_EQ(Target(stalker), std::make_pair(11, 9));
    now_ += 1;
    vostrel::StalkerStep(state_, stalker);
    // Which neighbour it picks doesn't matter here, only that it has left its hatch cell as target
    // at 376 ms.
    EXPECT_NE(Target(stalker), std::make_pair(11, 9));
}

TEST_F(Stalkers, ABurstTakesTheStalkersWithinFortyPixelsAndNoOneElse) {
    OpenSector(20, 15);
    PlaceStalker(kStalker, 10, 9);
    const float x = Sprites().X(kStalker);
    const float y = Sprites().Y(kStalker);
    struct Near {
        std::int32_t Sprite;
        float Dx, Dy;
        bool Enabled;
    };
    // Two stalkers within reach, one exactly 40 pixels away, one switched off within reach.
    const Near others[] = {
        {130, 39.9F, 0.0F, true}, {131, 0.0F, -20.0F, true}, {132, -40.0F, 0.0F, true}, {133, 10.0F, 10.0F, false}};
    for (const Near& n : others) {
        PlaceStalker(n.Sprite, 10, 9);
        Sprites().SetXY(n.Sprite, x + n.Dx, y + n.Dy);
        Sprites().Enabled(n.Sprite, n.Enabled);
    }
    state_.Sector.StalkerCount = 5;
    vostrel::BurstShotsNearStalker(state_, kStalker);
    // Sprites 130 and 131 are taken off the count, 5 - 2 = 3. The reach is strictly below 40
    // pixels, so 132 stays, and this call doesn't deduct the stalker in the middle.
    EXPECT_EQ(state_.Sector.StalkerCount, 3);
}

}  // namespace
