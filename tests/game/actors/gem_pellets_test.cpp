// Green gems' pellets: when a gem fires, what a launch writes, where it aims by rank, and what ends a
// pellet in its step.
#include <gtest/gtest.h>

#include <set>

#include "attack_field.h"
#include "shell/sprite_sheet.h"

namespace {

using sector_test::AttackField;

// The gem's centre is at x 100, so a distance of 600 puts the craft at 700 on the same row.
class GemPellets : public AttackField {
protected:
    // A green gem on cell (2, 9) and the craft `distance` pixels east of it on the same row.
    std::int32_t GemWithCraftAt(float distance) {
        const std::int32_t gem = PlaceGem(vostrel::kGemGreen, 2, 9);
        PlaceCraft(CellPixel(2) + distance, CellPixel(9));
        return gem;
    }
};

// Each refused case breaks a single condition and keeps the others, so the launch depends on each
// of them: at most 600 pixels, no gem in the lane and a free slot.
TEST_F(GemPellets, AGemFiresWithinRangeWithAClearLaneAndAFreeSlot) {
    struct Case {
        const char* What;
        float Distance;
        bool BlockLane, NoFreeSlot;
        bool WantLaunch;
    };
    const Case cases[] = {
        {"exactly in range", 600.0F, false, false, true},
        {"half a pixel beyond", 600.5F, false, false, false},
        {"a gem in the lane", 200.0F, true, false, false},
        {"no free slot", 200.0F, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        ClearField();
        const std::int32_t gem = GemWithCraftAt(c.Distance);
        // Cell 4 is centred at 180, between the gem at 100 and the craft at 300.
        if (c.BlockLane) PlaceGem(vostrel::kGemRed, 4, 9);
        if (c.NoFreeSlot) {
            // With all of the sprites enabled, the slot search finds nothing and returns 0.
            for (std::int32_t i = vostrel::kEnemyShotFirst; i <= vostrel::kEnemyShotLast; ++i)
                Sprites().Enabled(i, true);
        }
        vostrel::UpdateGemWeapons(state_);
        // The first case leaves a pellet in slot 101, so ClearField has to wipe it or the later
        // cases would seem to launch.
        const bool launched = Sprites().ID1(101) == vostrel::kShotGemPellet;
        EXPECT_EQ(launched, c.WantLaunch);
        // Only a launch re-arms the gem, so a gem that could not fire tries again in its next turn.
        EXPECT_EQ(Sprites().Data(gem, 1), launched ? static_cast<float>(Tick()) : 0.0F);
    }
}

TEST_F(GemPellets, ALaunchWritesTheShotAndTheGemWaitsMoreThanHalfASecond) {
    const std::int32_t gem = GemWithCraftAt(300.0F);
    vostrel::UpdateGemWeapons(state_);
    ASSERT_EQ(Shots(vostrel::kShotGemPellet), std::vector<std::int32_t>{101});
    EXPECT_EQ(state_.Sector.NextEnemyShot, 101);
    EXPECT_EQ(Sprites().ID2(101), gem);
    EXPECT_EQ(Sprites().Hits(101), 0);
    EXPECT_EQ(Sprites().X(101), Sprites().X(gem));
    EXPECT_EQ(Sprites().Y(101), Sprites().Y(gem));
    EXPECT_EQ(Sprites().Alpha(101), 200.0F);
    const pyl::PylRGB tint = Sprites().GetRGB(101);
    EXPECT_EQ(tint.Red, 64.0F);
    EXPECT_EQ(tint.Green, 128.0F);
    EXPECT_EQ(tint.Blue, 64.0F);
    EXPECT_EQ(Sprites().Data(gem, 1), static_cast<float>(Tick()));

    // The wait must be longer than 500 ms: at exactly 500 the gem holds its fire, at 501 it
    // shoots. The first pellet still holds slot 101, because the weapon pass does not move or
    // remove shots, so the second one gets 102.
    clock_.Advance(500);
    vostrel::UpdateGemWeapons(state_);
    EXPECT_EQ(Shots(vostrel::kShotGemPellet).size(), 1U);
    clock_.Advance(1);
    vostrel::UpdateGemWeapons(state_);
    EXPECT_EQ(Shots(vostrel::kShotGemPellet), (std::vector<std::int32_t>{101, 102}));
}

// Below rank 8 the pellet goes towards the craft, here 90 degrees, give or take 5. From rank 8 it
// goes towards the target cell, which is 200 pixels right of and 200 below the gem, so 135
// degrees, give or take 3.
TEST_F(GemPellets, FromRankEightTheGemsAimAtTheCraftsTargetCellWithLessSpread) {
    struct Case {
        std::int32_t Rank;
        std::int32_t Centre, Spread;
    };
    // The craft stands due east of the gem; the cell it is heading for lies south-east of the gem.
    for (const Case c : {Case{7, 90, 5}, Case{8, 135, 3}}) {
        SCOPED_TRACE(c.Rank);
        ClearField();
        state_.RankIndex = c.Rank;
        PlaceGem(vostrel::kGemGreen, 5, 9);
        PlaceCraft(CellPixel(10), CellPixel(9));
        state_.Play.CraftCellX = vostrel::CellCentre(10);
        state_.Play.CraftCellY = vostrel::CellCentre(14);
        std::set<std::int32_t> bearings;
        for (int launch = 0; launch < 30; ++launch) {
            // One millisecond more than the reload time lets the gem fire on each turn. The shot
            // pass is not run, so the 30 pellets stay in their slots, well within the 95 there
            // are.
            clock_.Advance(501);
            vostrel::UpdateGemWeapons(state_);
            // The cursor stays on the slot handed out last, which makes it the pellet just
            // launched.
            const std::int32_t shot = state_.Sector.NextEnemyShot;
            ASSERT_EQ(Sprites().ID1(shot), vostrel::kShotGemPellet);
            const std::int32_t bearing = FlightBearing(shot);
            EXPECT_LE(std::abs(bearing - c.Centre), c.Spread) << bearing;
            bearings.insert(bearing);
        }
        // More than two different bearings are needed to show that the spread is really drawn and
        // not a fixed offset.
        EXPECT_GT(bearings.size(), 2U);
    }
}

// A pellet passes over its own gem but is not shielded by it: with the craft below the same gem it
// still costs one point of shield. Diamonds and the bonus text of a burst gem stop it like a gem
// and take one hit. A switch does not stop it, although it blocks a gem's fire lane when it is the
// first cell.
TEST_F(GemPellets, APelletEndsOnTheFirstWallGemDiamondOrCraftItTouches) {
    enum class Under { Nothing, OtherGem, OwnGem, Diamond, BonusText, Craft, OwnGemAndCraft };
    struct Case {
        const char* What;
        std::int32_t Tile;
        Under Thing;
        bool WantRemoved;
        std::int32_t WantShield, WantHits;  // the hits of the thing under the pellet
    };
    const Case cases[] = {
        {"open floor", 0, Under::Nothing, false, 10, 0},
        {"wall", 1, Under::Nothing, true, 10, 0},
        {"cracked wall", 35, Under::Nothing, true, 10, 0},
        {"switch", 17, Under::Nothing, false, 10, 0},
        {"another gem", 0, Under::OtherGem, true, 10, 1},
        {"its own gem", 0, Under::OwnGem, false, 10, 0},
        {"a diamond", 0, Under::Diamond, true, 10, 1},
        {"a burst gem's bonus text", 0, Under::BonusText, true, 10, 1},
        {"the craft", 0, Under::Craft, true, 9, 0},
        {"its own gem over the craft", 0, Under::OwnGemAndCraft, true, 9, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        ClearField();
        const float x = CellPixel(10);
        const float y = CellPixel(9);
        SetTile(10, 9, c.Tile);
        const bool ownHere = c.Thing == Under::OwnGem || c.Thing == Under::OwnGemAndCraft;
        // The pellet has a real owner in every case. When the owner is not the thing under test it
        // stands five cells away, out of the pellet's reach.
        const std::int32_t own = PlaceGem(vostrel::kGemGreen, ownHere ? 10 : 5, 9);
        std::int32_t thing = 0;
        if (c.Thing == Under::OtherGem || c.Thing == Under::BonusText) thing = PlaceGem(vostrel::kGemRed, 10, 9);
        // The bonus text is made from a normal gem by changing its ID1 to the destroyed kind while
        // the sprite stays enabled.
        if (c.Thing == Under::BonusText) Sprites().ID1(thing, vostrel::kGemDestroyed);
        if (c.Thing == Under::Diamond) thing = PlaceGem(vostrel::kGemWhiteDiamond, 10, 9);
        if (c.Thing == Under::Craft || c.Thing == Under::OwnGemAndCraft) PlaceCraft(x, y);
        const std::int32_t pellet = PlaceShot(120, vostrel::kShotGemPellet, vostrel::kSheetPellet, x, y, own);

        vostrel::UpdateEnemyShots(state_);
        EXPECT_EQ(Sprites().Enabled(pellet), !c.WantRemoved);
        EXPECT_EQ(Sprites().ID1(pellet), c.WantRemoved ? vostrel::kShotFree : vostrel::kShotGemPellet);
        EXPECT_EQ(state_.Sector.Shield, c.WantShield);
        // thing stays 0 in the cases with no other gem or diamond, so WantHits is not looked at
        // there.
        if (thing != 0) {
            EXPECT_EQ(Sprites().Hits(thing), c.WantHits);
        }
        EXPECT_EQ(Map().ID1(10.0F, 9.0F, vostrel::kSectorLayer), 0);  // walls take no damage from pellets
    }
}

}  // namespace
