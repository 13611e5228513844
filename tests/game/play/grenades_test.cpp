// The grenade step: the lobbed flight and where it is drawn, the burst on entering the target cell, and
// what the burst damages: walls by cells, gems and diamonds by pixels, enemy shots within two cells.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "shot_world.h"

namespace {

using shot_test::kGrenade;

class Grenades : public shot_test::ShotWorld {
protected:
    // A grenade thrown from (fromX, fromY) toward (toX, toY) along `heading`, as the weapons step starts it.
    void Throw(std::int32_t sprite, float fromX, float fromY, float toX, float toY, float heading) {
        ASSERT_TRUE(Engine().SpriteDefine().Activate(sprite, "TestPlayerShot", fromX, fromY));
        Sprites().ID1(sprite, kGrenade);
        const float data[] = {fromX, fromY, toX, toY, fromX, fromY, heading};
        for (std::int32_t i = 0; i < 7; ++i) Sprites().Data(sprite, i + 1, data[i]);
    }
    // A grenade that bursts over (x, y) in the next pass: thrown from 2 pixels to its left.
    void BurstAt(float x, float y) {
        Throw(60, x - 2.0F, y, x, y, 90.0F);
        Pass();
        ASSERT_FALSE(On(60));
    }
};

// Midway along a 200-pixel throw the grenade is drawn 20 pixels left of and 50 above its ground point;
// the lift is the nearer of the two ends of the path, whichever way the throw goes.
TEST_F(Grenades, TheGrenadeRisesHalfwayAndFallsBack) {
    // Each target lies on the first pixel of its cell along the throw, so the flight lasts 100 steps.
    struct Case {
        float Heading, Dx, Dy, X0, Y0;
    };
    for (const Case c : {Case{90, 1, 0, 480, 300}, Case{180, 0, 1, 500, 200}, Case{270, -1, 0, 519, 300},
                         Case{360, 0, -1, 500, 599}}) {
        SCOPED_TRACE(c.Heading);
        const float x0 = c.X0;
        const float y0 = c.Y0;
        Throw(60, x0, y0, x0 + 200 * c.Dx, y0 + 200 * c.Dy, c.Heading);
        struct Frame {
            std::int32_t Frames;
            float Flown, LiftX, LiftY;
        };
        std::int32_t done = 0;
        for (const Frame f : {Frame{1, 2, 0, 1}, Frame{25, 50, 10, 25}, Frame{50, 100, 20, 50}, Frame{75, 150, 10, 25},
                              Frame{99, 198, 0, 1}}) {
            while (done < f.Frames) {
                ASSERT_TRUE(On(60));
                Pass();
                ++done;
            }
            SCOPED_TRACE(f.Frames);
            const float groundX = x0 + f.Flown * c.Dx;
            const float groundY = y0 + f.Flown * c.Dy;
            EXPECT_NEAR(Sprites().Data(60, 5), groundX, 1e-3F);
            EXPECT_NEAR(Sprites().Data(60, 6), groundY, 1e-3F);
            EXPECT_NEAR(Sprites().X(60), groundX - f.LiftX, 1e-3F);
            EXPECT_NEAR(Sprites().Y(60), groundY - f.LiftY, 1e-3F);
        }
        // The next step reaches the target cell: the grenade bursts on the target point.
        Pass();
        EXPECT_FALSE(On(60));
        EXPECT_EQ(Sprites().X(60), x0 + 200 * c.Dx);
        EXPECT_EQ(Sprites().Y(60), y0 + 200 * c.Dy);
    }
}

// The burst comes in the first frame whose ground point lies in the target cell, centred on the target
// point; the sprite keeps its kind.
TEST_F(Grenades, TheGrenadeBurstsOnEnteringTheTargetCell) {
    struct Case {
        const char* Name;
        float FromX, FromY, ToX, ToY, Heading;
        std::int32_t WantFrames;
    };
    const Case cases[] = {
        // Ground x 222, 224, ... reaches 400, the first pixel of column 10, in frame 90.
        {"20 pixels short of the target", 220, 300, 420, 300, 90, 90},
        {"target in the launch cell", 410, 300, 425, 300, 90, 1},
        {"straight down into row 12", 500, 300, 500, 495, 180, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Throw(60, c.FromX, c.FromY, c.ToX, c.ToY, c.Heading);
        std::int32_t frames = 0;
        while (On(60) && frames < 200) {
            Pass();
            ++frames;
        }
        EXPECT_EQ(frames, c.WantFrames);
        EXPECT_EQ(Sprites().X(60), c.ToX);
        EXPECT_EQ(Sprites().Y(60), c.ToY);
        EXPECT_EQ(Sprites().ID1(60), kGrenade);
    }
}

// A heading that takes the path past the target cell: once the grenade moves away from the target it is
// put on the target point and bursts there.
TEST_F(Grenades, AGrenadeThatMissesItsCellLandsOnTheTarget) {
    // Cell (10, 7) runs from y 280 down; a heading of 89 passes above it at y 277 or so.
    Throw(60, 201, 281, 401, 281, 89);
    std::int32_t frames = 0;
    while (On(60) && frames < 200) {
        Pass();
        ++frames;
    }
    EXPECT_GT(frames, 100);
    EXPECT_LT(frames, 110);
    EXPECT_EQ(Sprites().Data(60, 5), 401.0F);
    EXPECT_EQ(Sprites().Data(60, 6), 281.0F);
    EXPECT_EQ(Sprites().X(60), 401.0F);
    EXPECT_EQ(Sprites().Y(60), 281.0F);
}

// Gems and diamonds take 7 within 20 pixels, 4 within 60, 1 within 100, nothing beyond (doubled by cheat
// code 10); the bonus text of a gem that burst already is left alone.
TEST_F(Grenades, GemsTakeDamageByTheirDistanceFromTheBurst) {
    struct Case {
        float Distance;
        bool DoubleGemDamage;
        std::int32_t WantHits;  // -1: burst
    };
    const Case cases[] = {
        {20, false, -1}, {60, false, 4}, {100, false, 1}, {100.5F, false, 0},
        {20, true, -1},  {60, true, -1}, {100, true, 2},  {100.5F, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Distance << " code 10 " << c.DoubleGemDamage);
        state_.CheatCodes[9] = c.DoubleGemDamage;
        Sprites().TurnOffAll();
        Gem(15, vostrel::kGemBlack, 500 + c.Distance, 300);
        Gem(40, vostrel::kGemWhiteDiamond, 500, 300 - c.Distance);
        state_.Sector.SectorBonus = 1000;
        BurstAt(500, 300);
        for (const std::int32_t gem : {15, 40}) {
            EXPECT_EQ(Sprites().ID1(gem) == vostrel::kGemDestroyed ? -1 : Sprites().Hits(gem), c.WantHits);
        }
        EXPECT_EQ(state_.Sector.SectorBonus, c.WantHits == -1 ? 1050 : 1000);
    }

    // A bonus text right under a second burst neither bursts again nor changes the bonus.
    state_.CheatCodes[9] = false;
    Sprites().TurnOffAll();
    Gem(15, vostrel::kGemGreen, 505, 300);
    state_.Sector.SectorBonus = 0;
    BurstAt(500, 300);
    ASSERT_EQ(Sprites().ID1(15), vostrel::kGemDestroyed);
    ASSERT_EQ(state_.Sector.SectorBonus, 100);
    BurstAt(500, 300);
    EXPECT_EQ(Sprites().Hits(15), 0);
    EXPECT_EQ(Sprites().ID1(15), vostrel::kGemDestroyed);
    EXPECT_EQ(state_.Sector.SectorBonus, 100);
}

// With walls everywhere, a burst damages the 3 x 3 cells around its cell, 7, 4 and 1 by the distance in
// cells, and never a cell of the outer ring or beyond it.
TEST_F(Grenades, BurstsDamageTheWallsAroundTheirCellInsideTheRing) {
    struct Case {
        std::int32_t Column, Row;
    };
    for (const Case c : {Case{7, 7}, Case{1, 9}, Case{0, 9}, Case{23, 1}, Case{24, 18}}) {
        SCOPED_TRACE(testing::Message() << "cell " << c.Column << ", " << c.Row);
        for (std::int32_t y = 0; y < vostrel::kSectorRows; ++y) {
            for (std::int32_t x = 0; x < vostrel::kSectorColumns; ++x) SetTile(x, y, 1);
        }
        BurstAt(static_cast<float>(vostrel::CellCentre(c.Column)), static_cast<float>(vostrel::CellCentre(c.Row)));
        for (std::int32_t y = 0; y < vostrel::kSectorRows; ++y) {
            for (std::int32_t x = 0; x < vostrel::kSectorColumns; ++x) {
                const std::int32_t cells = std::abs(x - c.Column) + std::abs(y - c.Row);
                const bool inner = x >= 1 && x <= 23 && y >= 1 && y <= 17;
                const bool near = std::abs(x - c.Column) <= 1 && std::abs(y - c.Row) <= 1;
                const std::int32_t want = inner && near ? std::vector<std::int32_t>{7, 4, 1}[cells] : 0;
                ASSERT_EQ(WallTotal(x, y), want) << "at " << x << ", " << y;
                ASSERT_EQ(Tile(x, y), want > 4 ? 20 : 1) << "at " << x << ", " << y;
            }
        }
    }
}

// Burst after burst over one cell: the cell itself cracks at once and goes with the second, a side
// neighbour cracks with the second and goes with the third, a corner neighbour with the fifth and tenth.
TEST_F(Grenades, RepeatedBurstsBreakWallsByTheirDistanceInCells) {
    struct Case {
        std::int32_t Dx, Dy;
        std::int32_t WantCracked, WantDestroyed;
    };
    for (const Case c : {Case{0, 0, 1, 2}, Case{1, 0, 2, 3}, Case{0, -1, 2, 3}, Case{-1, 1, 5, 10}}) {
        SCOPED_TRACE(testing::Message() << c.Dx << ", " << c.Dy);
        const std::int32_t x = 7 + c.Dx;
        const std::int32_t y = 7 + c.Dy;
        SetTile(x, y, 3);
        std::int32_t cracked = 0;
        std::int32_t destroyed = 0;
        for (std::int32_t n = 1; n <= 12 && destroyed == 0; ++n) {
            BurstAt(300, 300);
            if (cracked == 0 && Tile(x, y) == 3 + vostrel::kCrackOffset) cracked = n;
            if (Tile(x, y) == vostrel::kTileFloor) destroyed = n;
        }
        EXPECT_EQ(cracked, c.WantCracked);
        EXPECT_EQ(destroyed, c.WantDestroyed);
    }
}

// Enemy shots whose distance rounds to less than 120 pixels are destroyed outright, whatever their hits;
// gem pellets stay.
TEST_F(Grenades, BurstsDestroyEnemyShotsWithinTwoCells) {
    struct Case {
        std::int32_t Kind;
        float Dx, Dy;
        bool WantDestroyed;
    };
    const Case cases[] = {
        {vostrel::kShotSliderMine, 119.4F, 0, true}, {vostrel::kShotSliderMine, -119.5F, 0, false},
        {vostrel::kShotFlatLiner, 0, 119.4F, true},  {vostrel::kShotFlatLiner, 0, -119.5F, false},
        {vostrel::kShotStalker, 60, 60, true},       {vostrel::kShotStalker, -60, 60, true},
        {vostrel::kShotStalker, 90, 90, false},      {vostrel::kShotSeeker, -60, -60, true},
        {vostrel::kShotGemPellet, 3, 0, false},
    };
    state_.Sector.StalkerCount = 3;
    std::int32_t sprite = 100;
    for (const Case& c : cases) {
        EnemyShot(sprite, c.Kind, 500 + c.Dx, 380 + c.Dy);
        Sprites().Hits(sprite, 1);
        ++sprite;
    }
    BurstAt(500, 380);
    sprite = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.Kind << " at " << c.Dx << ", " << c.Dy);
        EXPECT_EQ(On(sprite), !c.WantDestroyed);
        EXPECT_EQ(Sprites().ID1(sprite), c.WantDestroyed ? 0 : c.Kind);
        ++sprite;
    }
    EXPECT_EQ(state_.Sector.StalkerCount, 1);
}

}  // namespace
