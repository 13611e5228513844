// Yellow gems' slider mines: where the walk lets a mine come to rest, the warning puff between layings,
// and a mine's hit on the craft.
#include <gtest/gtest.h>

#include "attack_field.h"
#include "shell/sprite_sheet.h"

namespace {

using sector_test::AttackField;

// Lays mines from a yellow gem on a prepared field, lets them slide and checks where they stop;
// further tests cover the puff and the hit on the craft. The walk's direction is a random draw, so
// NextWalkAlong seeds the engine for a wanted angle and has to run right before MineAttack, as
// another draw in between would use the number up. The gem's Data 1 holds a time that both layings
// and puffs set, and the wait for a puff is measured from it.
class SliderMines : public AttackField {
protected:
    // Seeds the engine's random numbers so that the next laying walks along compass degree `angle`.
    void NextWalkAlong(std::int32_t angle) {
        pyl::Lib& lib = Engine().Lib();
        for (std::int32_t seed = 1; seed < 100000; ++seed) {
            lib.RandomizeSeed(seed);
            if (lib.GetNumber(0, 359) != angle) continue;
            // The trial draw has used up the number, so the same seed is set again to make the
            // coming draw return the angle.
            lib.RandomizeSeed(seed);
            return;
        }
        FAIL() << "no seed walks along " << angle;
    }

    // Lets the mine slide until it stops; its resting place.
    pyl::PylXY Rest(std::int32_t mine) {
        // The count just has to outlast the longest slide, because a mine that has reached its
        // resting place stays there.
        for (int step = 0; step < 10000; ++step) Sprites().RenderEngine(mine, mine);
        return Sprites().GetXY(mine);
    }
};

TEST_F(SliderMines, TheWalkStopsBeforeTheFirstBlockedCell) {
    enum class Block { Nothing, Tile, Gem, Diamond, RestingMine, SlidingMine };
    struct Case {
        const char* What;
        Block Kind;
        std::int32_t Tile;
        // Column c has its centre at 40 * c + 20. With the wall at column 12 the last open column
        // is 11, so the mine rests at 460; with a blocker on column 9 it is column 8, so it rests
        // at 340.
        float WantRestX;  // 0: no mine laid
    };
    // The gem stands on cell (5, 9) and walks east; a wall closes the row at column 12, and the blocker
    // stands on column 9.
    const Case cases[] = {
        {"up to the wall", Block::Nothing, 0, 460.0F},
        {"wall", Block::Tile, 1, 340.0F},
        {"cracked wall", Block::Tile, 22, 340.0F},
        {"switch", Block::Tile, 17, 340.0F},
        {"start tile", Block::Tile, 18, 340.0F},
        {"gem site", Block::Tile, 19, 340.0F},
        {"gem", Block::Gem, 0, 340.0F},
        {"diamond", Block::Diamond, 0, 340.0F},
        {"resting mine", Block::RestingMine, 0, 340.0F},
        {"mine still sliding", Block::SlidingMine, 0, 460.0F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        ClearField();
        SetTile(12, 9, vostrel::kTileFirstWall);
        const std::int32_t gem = PlaceGem(vostrel::kGemYellow, 5, 9);
        if (c.Kind == Block::Tile) SetTile(9, 9, c.Tile);
        if (c.Kind == Block::Gem) PlaceGem(vostrel::kGemPurple, 9, 9);
        if (c.Kind == Block::Diamond) PlaceGem(vostrel::kGemWhiteDiamond, 9, 9);
        if (c.Kind == Block::RestingMine)
            PlaceShot(150, vostrel::kShotSliderMine, vostrel::kSheetSliderYellow, 380.0F, 380.0F);
        // Kind and sheet match the resting mine, and just x differs: 380 is the centre of column
        // 9, while 375 is 5 pixels short of it. The walk takes such a mine as still moving and
        // passes through its cell.
        if (c.Kind == Block::SlidingMine)
            PlaceShot(150, vostrel::kShotSliderMine, vostrel::kSheetSliderYellow, 375.0F, 380.0F);

        NextWalkAlong(90);
        vostrel::MineAttack(state_, TurnOf(gem), true);
        // The blocker may be a slider mine too, in sprite 150, so the new mine is addressed by its
        // sprite number and not looked up by kind.
        const std::int32_t mine = 101;
        ASSERT_EQ(Sprites().ID1(mine), vostrel::kShotSliderMine);
        EXPECT_EQ(Sprites().ID2(mine), gem);
        EXPECT_EQ(Sprites().Hits(mine), 0);
        EXPECT_EQ(Sprites().SrcX(mine), 82);         // vostrel::kSheetSliderYellow
        EXPECT_FLOAT_EQ(Sprites().X(mine), 250.0F);  // laid 30 pixels out from the gem's centre
        EXPECT_FLOAT_EQ(Sprites().Y(mine), 380.0F);
        const pyl::PylXY rest = Rest(mine);
        EXPECT_EQ(rest.X, c.WantRestX);
        EXPECT_EQ(rest.Y, 380.0F);
    }
}

TEST_F(SliderMines, ABlockedFirstProbeLaysNothingButTheGemStillMarksTheTime) {
    struct Case {
        const char* What;
        bool WallNextToGem, NoFreeSlot;
    };
    for (const Case c : {Case{"wall next to the gem", true, false}, Case{"no free slot", false, true}}) {
        SCOPED_TRACE(c.What);
        ClearField();
        // Time moves on between the cases, so a mark left by the earlier one cannot pass for a new
        // one.
        clock_.Advance(100);
        const std::int32_t gem = PlaceGem(vostrel::kGemYellow, 5, 9);
        // The gem's centre is at x 220 and a mine is laid 30 pixels out, at 250, which already
        // lies in column 6.
        if (c.WallNextToGem) SetTile(6, 9, vostrel::kTileFirstWall);
        if (c.NoFreeSlot) {
            // With each enemy-shot sprite on, the slot search finds none to hand out. No kind is
            // set, as these fillers are not meant to count as mines below.
            for (std::int32_t i = vostrel::kEnemyShotFirst; i <= vostrel::kEnemyShotLast; ++i)
                Sprites().Enabled(i, true);
        }
        NextWalkAlong(90);
        vostrel::MineAttack(state_, TurnOf(gem), true);
        EXPECT_TRUE(Shots(vostrel::kShotSliderMine).empty());
        // Since the puff is timed from this mark, a laying that fails restarts that wait just like
        // one that succeeds.
        EXPECT_EQ(Sprites().Data(gem, 1), static_cast<float>(Tick()));
    }
}

TEST_F(SliderMines, TheWalkEndsWhereItsProbeLeavesTheMap) {
    struct Case {
        const char* What;
        std::int32_t GemX, GemY, Angle;
        std::int32_t OpenX, OpenY;  // the ring cell opened to floor
        float WantX, WantY;
    };
    const Case cases[] = {
        {"left edge", 1, 9, 270, 0, 9, 20.0F, 380.0F},
        {"top edge", 5, 1, 0, 5, 0, 220.0F, 20.0F},
        {"right edge", 23, 9, 90, 24, 9, 980.0F, 380.0F},
        {"bottom edge", 5, 17, 180, 5, 18, 220.0F, 740.0F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        ClearField();
        // With the ring wall in place the walk would end one cell earlier. On the left edge the
        // gem stands at x 60, the mine starts at 30 inside column 0 and settles on its centre at
        // 20, because the next cell west is off the map.
        SetTile(c.OpenX, c.OpenY, vostrel::kTileFloor);
        const std::int32_t gem = PlaceGem(vostrel::kGemYellow, c.GemX, c.GemY);
        NextWalkAlong(c.Angle);
        vostrel::MineAttack(state_, TurnOf(gem), true);
        const std::vector<std::int32_t> mines = Shots(vostrel::kShotSliderMine);
        ASSERT_EQ(mines.size(), 1U);
        const pyl::PylXY rest = Rest(mines[0]);
        EXPECT_EQ(rest.X, c.WantX);
        EXPECT_EQ(rest.Y, c.WantY);
    }
}

TEST_F(SliderMines, AGemPuffsOnceMoreThanHalfOfTheIntervalHasPassedSinceItsLastLaying) {
    struct Case {
        const char* What;
        bool LaidBefore;
        // The comparison is strict: at exactly 1500 ms the gem stays quiet, and one millisecond
        // more brings the puff.
        std::int32_t Elapsed;
        bool WantPuff;
    };
    const Case cases[] = {
        {"never laid", false, 5000, false},
        {"exactly 1500 ms", true, 1500, false},
        {"1501 ms", true, 1501, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        ClearField();
        const std::int32_t gem = PlaceGem(vostrel::kGemYellow, 5, 9);
        // A stored 0 means that the gem has not laid yet, and such a gem does not puff even after
        // 5000 ms.
        const float last = c.LaidBefore ? static_cast<float>(Tick()) : 0.0F;
        Sprites().Data(gem, 1, last);
        clock_.Advance(c.Elapsed);
        vostrel::MineAttack(state_, TurnOf(gem), false);
        // A puff shows up as a new time in Data 1, so the wait for the next one starts over.
        EXPECT_EQ(Sprites().Data(gem, 1), c.WantPuff ? static_cast<float>(Tick()) : last);
        EXPECT_TRUE(Shots(vostrel::kShotSliderMine).empty());
    }
}

TEST_F(SliderMines, AMineTouchingTheCraftBurstsAndCostsShieldByItsColour) {
    struct Case {
        const char* What;
        bool Aqua;
        // Craft and mine share the same y, so the gap is their full distance. At 26 the circles
        // touch and that counts as a hit; at 26.5 it does not.
        float Gap;  // from the craft's centre
        bool WantBurst;
        // The shield starts at 10, as the case without a hit shows: a yellow mine takes 3 and
        // leaves 7, an aqua one takes 7 and leaves 3.
        std::int32_t WantShield;
    };
    const Case cases[] = {
        {"yellow on the craft", false, 10.0F, true, 7},
        {"aqua on the craft", true, 10.0F, true, 3},
        {"touching circles", false, 26.0F, true, 7},
        {"apart", false, 26.5F, false, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        ClearField();
        // The mine below gets the yellow sheet in each case, so the damage follows this switch and
        // not the picture.
        state_.CheatCodes[12] = c.Aqua;
        // A mine ignores the wall and the gem it lies on.
        SetTile(10, 9, vostrel::kTileFirstWall);
        PlaceGem(vostrel::kGemGreen, 10, 9);
        PlaceCraft(CellPixel(10) + c.Gap, CellPixel(9));
        const std::int32_t mine =
            PlaceShot(130, vostrel::kShotSliderMine, vostrel::kSheetSliderYellow, CellPixel(10), CellPixel(9));
        vostrel::UpdateEnemyShots(state_);
        EXPECT_EQ(Sprites().Enabled(mine), !c.WantBurst);
        EXPECT_EQ(state_.Sector.Shield, c.WantShield);
    }
}

TEST_F(SliderMines, AquaGemsLayAquaMines) {
    state_.CheatCodes[12] = true;
    const std::int32_t gem = PlaceGem(vostrel::kGemYellow, 5, 9);
    // No walk angle is seeded, because the mine's colour does not depend on its direction.
    vostrel::MineAttack(state_, TurnOf(gem), true);
    const std::vector<std::int32_t> mines = Shots(vostrel::kShotSliderMine);
    ASSERT_EQ(mines.size(), 1U);
    EXPECT_EQ(Sprites().SrcX(mines[0]), 166);  // vostrel::kSheetSliderAqua
}

}  // namespace
