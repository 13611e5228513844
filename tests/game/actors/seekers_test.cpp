// Seekers: the steering turn toward the craft and its split at 128 degrees, leaving the field at its
// edge band, the gem's link, and the seeker count that never falls below 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "actors/gem_attack.h"
#include "pylengine/lib.h"
#include "pylengine/scene.h"
#include "pylengine/sprite_engine.h"
#include "sector_world.h"
#include "shell/sprite_sheet.h"

namespace {

using sector_test::SectorWorld;

// Links one seeker and one black gem through their ID2 fields in an open sector, then calls the
// steering, release and launch steps directly. A test sets the heading in Data 1, the positions,
// the links or the seeker count, makes the call and reads the same fields back. Turn sizes and
// launch delays are random, so they are checked as ranges over several seeds. Steering and
// launching both need the craft's cell to differ from the start cell, which SetUp arranges.
constexpr std::int32_t kSeeker = 150;
constexpr std::int32_t kSeekerGem = 20;

class Seekers : public SectorWorld {
protected:
    void SetUp() override {
        SectorWorld::SetUp();
        // This comes first because it switches off the gem and diamond sprites and lays the map
        // out anew; a gem placed earlier could be lost.
        OpenSector(20, 15);
        // The craft is on its way somewhere other than its start cell.
        state_.Play.CraftCellX = state_.Sector.StartX + 40;
        state_.Play.CraftCellY = state_.Sector.StartY;
        ASSERT_TRUE(Engine().SpriteDefine().Activate(kSeekerGem, vostrel::kSheetGemBlack, 100.0F, 100.0F));
        Sprites().ID1(kSeekerGem, vostrel::kGemBlack);
        // The link has two sides: the gem's ID2 names its seeker, and the seeker's ID2 names its
        // gem.
        Sprites().ID2(kSeekerGem, kSeeker);
        ASSERT_TRUE(Engine().SpriteDefine().Activate(kSeeker, vostrel::kSheetSeeker, 300.0F, 300.0F));
        Sprites().ID1(kSeeker, vostrel::kShotSeeker);
        Sprites().ID2(kSeeker, kSeekerGem);
    }
    // Compass angle from the seeker to the craft base, with 0 straight up and 90 due east.
    float Bearing() {
        return Engine().Lib().GetAngle(Sprites().X(kSeeker), Sprites().Y(kSeeker),
                                       Sprites().X(vostrel::kCraftBaseSprite), Sprites().Y(vostrel::kCraftBaseSprite));
    }
    // Sets the heading so that the craft lies `offset` degrees clockwise of it; one steering pass; the
    // turn it made, clockwise positive.
    float TurnWithCraftAt(float offset) {
        float heading = Bearing() - offset;
        // Brings the heading back into range: a bearing of 45 with an offset of 90 gives -45,
        // which becomes 315.
        if (heading < 0.0F) heading += 360.0F;
        Sprites().Data(kSeeker, 1, heading);
        vostrel::SeekerStep(state_, kSeeker, true);
        float turn = Sprites().Data(kSeeker, 1) - heading;
        // Undoes a wrap across 0. A turn from 350 to 10 first reads as -340 and becomes +20; real
        // turns here are at most 25 degrees, so 180 separates the two readings clearly.
        if (turn > 180.0F) turn -= 360.0F;
        if (turn < -180.0F) turn += 360.0F;
        return turn;
    }
};

TEST_F(Seekers, TurnsClockwiseBelow128DegreesAndCounterClockwiseAbove) {
    struct Case {
        float Offset;
        bool Clockwise;
    };
    // Offset 0 still turns clockwise, so a seeker aimed straight at the craft swings off it. At
    // 129 and 179 the craft is nearer on the clockwise side, yet the turn goes counterclockwise,
    // because the split lies at 128 and not at 180.
    const Case cases[] = {{0.0F, true},    {1.0F, true},    {90.0F, true},   {127.0F, true},
                          {129.0F, false}, {179.0F, false}, {270.0F, false}, {359.0F, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Offset);
        for (std::uint32_t seed = 1; seed <= 5; ++seed) {
            vostrel::SeedGame(state_, seed);
            const float turn = TurnWithCraftAt(c.Offset);
            EXPECT_GE(std::fabs(turn), 15.0F);
            EXPECT_LE(std::fabs(turn), 25.0F);
            EXPECT_EQ(turn > 0.0F, c.Clockwise);
        }
    }
}

TEST_F(Seekers, TurnsEitherWayAtExactly128Degrees) {
    // One turn at the split proves nothing, so the directions are gathered over the seeds and both
    // must turn up.
    bool clockwise = false;
    bool counter = false;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        vostrel::SeedGame(state_, seed);
        const float turn = TurnWithCraftAt(128.0F);
        clockwise = clockwise || turn > 0.0F;
        counter = counter || turn < 0.0F;
    }
    EXPECT_TRUE(clockwise);
    EXPECT_TRUE(counter);
}

TEST_F(Seekers, KeepsItsHeadingWithin0To359) {
    // The craft straight up: headings just left of up turn across 360, just right of it below 0.
    Sprites().SetXY(vostrel::kCraftBaseSprite, 300.0F, 100.0F);
    struct Case {
        float Heading;
        float Low, High;
    };
    // Each range is the heading plus or minus a turn of 15 to 25, wrapped. From 350 a clockwise
    // turn reaches 365 to 375, kept as 5 to 15. From 10 the craft lies 350 degrees clockwise,
    // above the split, so the turn goes the other way to between -15 and -5, kept as 345 to 355.
    const Case cases[] = {{350.0F, 5.0F, 15.0F},
                          {345.0F, 0.0F, 10.0F},
                          {0.0F, 15.0F, 25.0F},
                          {10.0F, 345.0F, 355.0F},
                          {5.0F, 340.0F, 350.0F}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Heading);
        for (std::uint32_t seed = 1; seed <= 10; ++seed) {
            vostrel::SeedGame(state_, seed);
            Sprites().Data(kSeeker, 1, c.Heading);
            vostrel::SeekerStep(state_, kSeeker, true);
            EXPECT_GE(Sprites().Data(kSeeker, 1), c.Low);
            EXPECT_LE(Sprites().Data(kSeeker, 1), c.High);
        }
    }
}

TEST_F(Seekers, SteersOnlyOnTheSteeringTickAndOffTheStartCell) {
    struct Case {
        bool Tick;
        bool CraftHeadsForStart;
        bool Turns;
    };
    // Steering needs the tick and a craft cell away from the start; the second and third case each
    // take one of these away.
    const Case cases[] = {{true, false, true}, {false, false, false}, {true, true, false}};
    for (const Case& c : cases) {
        state_.Play.CraftCellX = state_.Sector.StartX + (c.CraftHeadsForStart ? 0 : 40);
        // A turn is at least 15 degrees, so a steered seeker cannot end on 200 again and an exact
        // comparison is enough.
        Sprites().Data(kSeeker, 1, 200.0F);
        vostrel::SeekerStep(state_, kSeeker, c.Tick);
        EXPECT_EQ(Sprites().Data(kSeeker, 1) != 200.0F, c.Turns);
    }
}

TEST_F(Seekers, FliesAlongItsNewHeadingAfterATurn) {
    Sprites().SetXY(vostrel::kCraftBaseSprite, 700.0F, 300.0F);  // due east of the seeker
    // The craft is then 90 degrees clockwise of the heading, which fixes the direction of the turn
    // and gives the range of 15 to 25 below.
    Sprites().Data(kSeeker, 1, 0.0F);
    vostrel::SeekerStep(state_, kSeeker, true);
    const float heading = Sprites().Data(kSeeker, 1);
    ASSERT_GE(heading, 15.0F);
    ASSERT_LE(heading, 25.0F);
    // Heading and move step are separate values; a turn that stored just the heading would leave
    // the seeker flying its old course.
    const pyl::PylXY step = Engine().SpriteEngine().GetMoveDirection(kSeeker);
    const pyl::PylXY expected = Engine().Lib().GetDirection(heading, 0.1F);
    EXPECT_FLOAT_EQ(step.X, expected.X);
    EXPECT_FLOAT_EQ(step.Y, expected.Y);
}

TEST_F(Seekers, LeavesTheFieldInsideTheEdgeBand) {
    struct Case {
        float X, Y;
        bool Leaves;
    };
    // The limits themselves still belong to the field: x from 20 to 980 and y from 20 to 740 stay,
    // and a tenth of a pixel beyond leaves. These are the centres of the outermost cells.
    const Case cases[] = {{19.9F, 300.0F, true},   {20.0F, 300.0F, false}, {980.1F, 300.0F, true},
                          {980.0F, 300.0F, false}, {300.0F, 19.9F, true},  {300.0F, 20.0F, false},
                          {300.0F, 740.1F, true},  {300.0F, 740.0F, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.X << ", " << c.Y);
        Sprites().SetXY(kSeeker, c.X, c.Y);
        // Leaving clears the link and lowers the count, so both are set afresh for each case.
        // Starting from 2 tells a step down by one from a reset to 0.
        Sprites().ID2(kSeekerGem, kSeeker);
        state_.Sector.SeekerCount = 2;
        Sprites().Data(kSeeker, 1, 90.0F);
        vostrel::SeekerStep(state_, kSeeker, true);
        EXPECT_EQ(Sprites().ID2(kSeekerGem), c.Leaves ? 0 : kSeeker);
        EXPECT_EQ(state_.Sector.SeekerCount, c.Leaves ? 1 : 2);
        // A seeker that leaves does not steer any more.
        EXPECT_EQ(Sprites().Data(kSeeker, 1) == 90.0F, c.Leaves);
    }
}

TEST_F(Seekers, TheCountNeverFallsBelowZero) {
    struct Case {
        std::int32_t Before, After;
    };
    // A count that is already negative is lifted to 0, not merely left where it is.
    const Case cases[] = {{3, 2}, {1, 0}, {0, 0}, {-2, 0}};
    for (const Case& c : cases) {
        state_.Sector.SeekerCount = c.Before;
        vostrel::LowerSeekerCount(state_);
        EXPECT_EQ(state_.Sector.SeekerCount, c.After);
    }
}

TEST_F(Seekers, ReleasingASeekerFreesOnlyTheGemLinkedToIt) {
    vostrel::ReleaseSeeker(state_, kSeeker);
    EXPECT_EQ(Sprites().ID2(kSeekerGem), 0);

    // A gem already linked to another seeker keeps that link.
    Sprites().ID2(kSeekerGem, kSeeker + 1);
    // The gem's ID2 has to be compared with the seeker being released. Clearing it regardless
    // would make the gem look free, and it could launch again while its newer seeker still flies.
    vostrel::ReleaseSeeker(state_, kSeeker);
    EXPECT_EQ(Sprites().ID2(kSeekerGem), kSeeker + 1);
}

TEST_F(Seekers, ABlackGemLaunchesOnTheLaunchTickOnceItsSeekerIsGone) {
    // Without a free sprite the launch case would fail for a reason unrelated to seekers, so that
    // is ruled out first.
    ASSERT_TRUE(ShotSlotsReady()) << "no enemy-shot sprite can be taken";
    struct Case {
        const char* Name;
        bool Tick;
        bool Cheat;
        bool CraftHeadsForStart;
        bool Linked;
        bool Launches;
    };
    // The first case meets all the conditions for a launch, and each later one breaks a single
    // condition.
    const Case cases[] = {
        {"launch", true, false, false, false, true},
        {"no launch tick", false, false, false, false, false},
        {"cheat", true, true, false, false, false},
        {"craft heading for its start cell", true, false, true, false, false},
        {"its seeker still flies", true, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Shots from SetUp or an earlier case are switched off, so a seeker found after the call
        // was launched by it.
        for (std::int32_t i = vostrel::kEnemyShotFirst; i <= vostrel::kEnemyShotLast; ++i) Sprites().Enabled(i, false);
        // The gem's link decides here: 0 leaves it free to launch, a sprite number holds it back.
        Sprites().ID2(kSeekerGem, c.Linked ? kSeeker : 0);
        state_.CheatCodes[11] = c.Cheat;
        state_.Play.CraftCellX = state_.Sector.StartX + (c.CraftHeadsForStart ? 0 : 40);
        state_.Sector.SeekerCount = 0;
        // The craft's target cell straight up from the gem: a heading of 360 is kept as 0.
        vostrel::SeekerAttack(state_, vostrel::GemTurn{kSeekerGem, 300.0F, 120.0F, 360.0F}, c.Tick);
        const std::int32_t seeker = ShotOfKind(vostrel::kShotSeeker);
        EXPECT_EQ(seeker != 0, c.Launches);
        EXPECT_EQ(state_.Sector.SeekerCount, c.Launches ? 1 : 0);
        if (seeker == 0) continue;
        // Both sides of the link must be set at launch; with the gem's side left at 0 the next
        // launch tick could send out another seeker.
        EXPECT_EQ(Sprites().ID2(kSeekerGem), seeker);
        EXPECT_EQ(Sprites().ID2(seeker), kSeekerGem);
        EXPECT_EQ(Sprites().Data(seeker, 1), 0.0F);
        EXPECT_EQ(Sprites().X(seeker), Sprites().X(kSeekerGem));
        EXPECT_EQ(Sprites().Y(seeker), Sprites().Y(kSeekerGem));
    }
}

TEST_F(Seekers, EachLaunchPassSetsTheNextLaunch5To15SecondsAway) {
    pyl::Timer& timer = Engine().Timer();
    pyl::Scene& scene = Engine().Scene();
    // The starting values lie outside the allowed delays, so the first seed replaces both.
    std::int32_t shortest = 20000;
    std::int32_t longest = 0;
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        vostrel::SeedGame(state_, seed);
        // Its seeker still flies: the pass only sets the timer.
        Sprites().ID2(kSeekerGem, kSeeker);
        // The other GemTurn fields keep their defaults, since a linked gem launches nothing in
        // this pass.
        vostrel::SeekerAttack(state_, vostrel::GemTurn{kSeekerGem}, true);
        std::int32_t waited = 0;
        // The clock moves in steps of 100 ms with a scene frame after each. If timer 4 stays
        // silent, the loop ends at 20000 and the upper bound below fails instead of the test
        // hanging.
        while (waited < 20000) {
            clock_.Advance(100);
            waited += 100;
            scene.Begin();
            scene.Render();
            if (timer.Check(4)) break;
        }
        EXPECT_GE(waited, 5000);
        EXPECT_LE(waited, 15000);
        shortest = std::min(shortest, waited);
        longest = std::max(longest, waited);
    }
    // A fixed delay of 10 seconds would pass the range checks for each seed but fail here, so the
    // delays must really spread.
    EXPECT_LE(shortest, 9000);
    EXPECT_GE(longest, 11000);
}

}  // namespace
