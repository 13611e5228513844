// The missile step: wall and gem damage by missile level, the enemy shots a missile destroys, and the
// random drift and speed of a missile that touches nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "pylengine/sprite_engine.h"
#include "shot_world.h"

namespace {

using shot_test::kMissile;

class Missiles : public shot_test::ShotWorld {
protected:
    // Missiles one after another into the centre of cell (x, y): how many it took to crack the wall and
    // to destroy it (0 when it did not happen within 12).
    std::vector<std::int32_t> MissilesToCrackAndBreak(std::int32_t x, std::int32_t y) {
        std::int32_t cracked = 0;
        std::int32_t destroyed = 0;
        for (std::int32_t n = 1; n <= 12 && destroyed == 0; ++n) {
            PlayerShot(60, kMissile, static_cast<float>(vostrel::CellCentre(x)),
                       static_cast<float>(vostrel::CellCentre(y)));
            Pass();
            EXPECT_FALSE(On(60));
            EXPECT_EQ(Sprites().ID1(60), 0);
            if (cracked == 0 && Tile(x, y) == 1 + vostrel::kCrackOffset) cracked = n;
            if (Tile(x, y) == vostrel::kTileFloor) destroyed = n;
        }
        return {cracked, destroyed};
    }
};

TEST_F(Missiles, WallsTakeTheMissileLevelPlusOne) {
    struct Case {
        std::int32_t Level;
        std::vector<int> Codes;
        std::vector<std::int32_t> Want;  // missiles to crack, to destroy
    };
    const Case cases[] = {
        {1, {}, {3, 5}}, {2, {}, {2, 4}},  {3, {}, {2, 3}},
        {4, {}, {1, 2}}, {1, {7}, {1, 2}}, {1, {6}, {0, 0}},  // walls take nothing; missiles still end on them
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.Level << " codes " << c.Codes.size());
        state_.CheatCodes = {};
        for (const int code : c.Codes) state_.CheatCodes[static_cast<std::size_t>(code - 1)] = true;
        state_.Sector.MissileLevel = c.Level;
        SetTile(7, 7, 1);
        EXPECT_EQ(MissilesToCrackAndBreak(7, 7), c.Want);
    }

    // A wall on the outer ring ends the missile and keeps its tile and total.
    state_.CheatCodes = {};
    SetTile(0, 7, 1);
    EXPECT_EQ(MissilesToCrackAndBreak(0, 7), (std::vector<std::int32_t>{0, 0}));
    EXPECT_EQ(WallTotal(0, 7), 0);
}

TEST_F(Missiles, GemsTakeTheMissileLevelPlusTwo) {
    struct Case {
        std::int32_t Level;
        bool DoubleGemDamage;
        std::int32_t WantMissiles;  // to burst a fresh gem
    };
    for (const Case c :
         {Case{1, false, 2}, Case{2, false, 2}, Case{3, false, 1}, Case{4, false, 1}, Case{1, true, 1}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.Level << " code 10 " << c.DoubleGemDamage);
        state_.Sector.MissileLevel = c.Level;
        state_.CheatCodes[9] = c.DoubleGemDamage;
        for (const std::int32_t gem : {15, 40}) {
            Gem(gem, gem == 40 ? vostrel::kGemWhiteDiamond : vostrel::kGemOrange, 300, 300);
            state_.Sector.SectorBonus = 500;
            std::int32_t missiles = 0;
            while (Sprites().ID1(gem) != vostrel::kGemDestroyed && missiles < 5) {
                ++missiles;
                PlayerShot(60, kMissile, 300, 300);
                Pass();
                EXPECT_FALSE(On(60));
            }
            EXPECT_EQ(missiles, c.WantMissiles);
            EXPECT_EQ(state_.Sector.SectorBonus, gem == 40 ? 450 : 600);
            Sprites().Enabled(gem, false);
        }
    }
}

// Missiles destroy every enemy shot but gem pellets at the first touch, whatever hits they have taken.
TEST_F(Missiles, MissilesDestroyEveryEnemyShotButGemPellets) {
    struct Case {
        std::int32_t Kind;
        bool WantDestroyed;
    };
    for (const Case c :
         {Case{vostrel::kShotSliderMine, true}, Case{vostrel::kShotFlatLiner, true}, Case{vostrel::kShotStalker, true},
          Case{vostrel::kShotSeeker, true}, Case{vostrel::kShotGemPellet, false}}) {
        SCOPED_TRACE(c.Kind);
        state_.Sector.StalkerCount = 2;
        EnemyShot(100, c.Kind, 300, 300);
        Sprites().ID2(100, 30);
        PlayerShot(60, kMissile, 302, 300);
        Pass();
        EXPECT_EQ(On(60), !c.WantDestroyed);
        EXPECT_EQ(On(100), !c.WantDestroyed);
        EXPECT_EQ(Sprites().ID1(100), c.WantDestroyed ? 0 : c.Kind);
        EXPECT_EQ(state_.Sector.StalkerCount, c.Kind == vostrel::kShotStalker ? 1 : 2);
    }
}

// A seeker killed by a missile frees the gem that launched it to launch again, and the count of seekers in
// flight drops by one but never below 0, however it was thrown off before.
TEST_F(Missiles, ASeekerKillFreesItsGemAndLowersTheCountToNoLessThanZero) {
    struct Case {
        std::int32_t Count, WantCount;
    };
    for (const Case c : {Case{2, 1}, Case{1, 0}, Case{0, 0}, Case{-3, 0}}) {
        SCOPED_TRACE(c.Count);
        Gem(30, vostrel::kGemBlack, 500, 500);
        EnemyShot(100, vostrel::kShotSeeker, 300, 300);
        Sprites().ID2(100, 30);
        Sprites().ID2(30, 100);
        state_.Sector.SeekerCount = c.Count;
        PlayerShot(60, kMissile, 302, 300);
        Pass();
        EXPECT_FALSE(On(100));
        EXPECT_EQ(Sprites().ID2(30), 0);
        EXPECT_EQ(state_.Sector.SeekerCount, c.WantCount);
    }
}

// A missile that touches nothing turns by less than 5 / level degrees either way, at most once a frame and
// only when more than 50 ms have passed since its last turn, and flies at 0.3 pixels per ms (0.5 at level 4).
TEST_F(Missiles, AMissileDriftsAtRandomWithinItsLevelsTurn) {
    for (std::int32_t level = 1; level <= 5; ++level) {
        SCOPED_TRACE(level);
        state_.Sector.MissileLevel = level;
        const float speed = level == 4 ? 0.5F : 0.3F;
        const float span = 5.0F / static_cast<float>(level);
        PlayerShot(60, kMissile, 500, 300);
        Sprites().Rotate(60, 180.0F);

        now_ += 50;
        Pass();
        EXPECT_EQ(Sprites().Rotate(60), 180.0F);
        pyl::PylXY dir = Engine().SpriteEngine().GetMoveDirection(60);
        EXPECT_NEAR(dir.X, 0.0F, 1e-6F);
        EXPECT_NEAR(dir.Y, speed, 1e-6F);

        bool turned = false;
        for (int step = 0; step < 30; ++step) {
            const float before = Sprites().Rotate(60);
            now_ += 51;
            Pass();
            const float turn = Sprites().Rotate(60) - before;
            EXPECT_LT(std::fabs(turn), span);
            turned = turned || turn != 0.0F;
            EXPECT_EQ(Sprites().Data(60, 1), static_cast<float>(now_));
            const float after = Sprites().Rotate(60);
            now_ += 20;
            Pass();
            EXPECT_EQ(Sprites().Rotate(60), after);
        }
        EXPECT_TRUE(turned);
        dir = Engine().SpriteEngine().GetMoveDirection(60);
        EXPECT_NEAR(std::hypot(dir.X, dir.Y), speed, 1e-4F);
        EXPECT_TRUE(On(60));
    }
}

// The heading is never wrapped: below 0 the missile flies straight up, above 360 as the heading less 360.
TEST_F(Missiles, HeadingsOutsideTheCompassFlyAsTheEngineTakesThem) {
    struct Case {
        float Rotate;
        float WantX, WantY;
    };
    for (const Case c :
         {Case{90, 0.3F, 0}, Case{-3, 0, -0.3F}, Case{450, 0.3F, 0}, Case{540, 0, 0.3F}, Case{360, 0, -0.3F}}) {
        SCOPED_TRACE(c.Rotate);
        PlayerShot(60, kMissile, 500, 300);
        Sprites().Rotate(60, c.Rotate);
        Pass();
        EXPECT_EQ(Sprites().Rotate(60), c.Rotate);
        const pyl::PylXY dir = Engine().SpriteEngine().GetMoveDirection(60);
        EXPECT_NEAR(dir.X, c.WantX, 1e-6F);
        EXPECT_NEAR(dir.Y, c.WantY, 1e-6F);
    }
}

// Touching a pick-up, a burst gem or a gem pellet leaves the missile flying as before: no turn, no new
// direction.
TEST_F(Missiles, AMissileThatTouchesSomethingItIgnoresKeepsItsCourse) {
    for (int what = 0; what < 3; ++what) {
        SCOPED_TRACE(what);
        Sprites().TurnOffAll();
        PlayerShot(60, kMissile, 500, 300);
        Sprites().Rotate(60, 90.0F);
        Sprites().Data(60, 1, static_cast<float>(now_ - 1000));
        Engine().SpriteEngine().Move(60, 0.1F, 0.2F, 0, 0, 1000, 760);
        if (what == 0) PickUp(4, vostrel::kPickUpMissile, 500, 300);
        if (what == 1) Gem(15, vostrel::kGemDestroyed, 500, 300);
        if (what == 2) EnemyShot(100, vostrel::kShotGemPellet, 500, 300);
        Pass();
        EXPECT_TRUE(On(60));
        EXPECT_EQ(Sprites().Rotate(60), 90.0F);
        EXPECT_EQ(Sprites().Data(60, 1), static_cast<float>(now_ - 1000));
        const pyl::PylXY dir = Engine().SpriteEngine().GetMoveDirection(60);
        EXPECT_EQ(dir.X, 0.1F);
        EXPECT_EQ(dir.Y, 0.2F);
    }
}

}  // namespace
