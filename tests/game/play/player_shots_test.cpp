// The player-shot pass and the pellet step: the order of the hit tests, the first-overlap rule, the hit
// counts of FlatLiners and stalkers, the stalker blast, and the damage a pellet deals.
#include <gtest/gtest.h>

#include <vector>

#include "shot_world.h"

namespace {

using shot_test::kMissile;
using shot_test::kPellet;
using vostrel::kShotFlatLiner;
using vostrel::kShotGemPellet;
using vostrel::kShotSeeker;
using vostrel::kShotSliderMine;
using vostrel::kShotStalker;

class PlayerShots : public shot_test::ShotWorld {};

// A shot at the centre of cell (7, 7), with any of a wall under it, a gem, a pick-up and a slider mine
// overlapping it: only the first of wall, gem, pick-up and enemy shot is acted on.
TEST_F(PlayerShots, ShotsActOnTheFirstOfWallGemPickUpAndEnemyShot) {
    struct Case {
        std::int32_t Kind;
        bool Wall, Gem, PickUp, Mine;
        std::int32_t WantWallTotal, WantGemHits;
        bool WantPickUpOn, WantMineOn, WantShotOn;
    };
    const Case cases[] = {
        // Pellets burst on walls without harming them.
        {kPellet, true, true, true, true, 0, 0, true, true, false},
        {kPellet, false, true, true, true, 0, 1, true, true, false},
        {kPellet, false, false, true, true, 0, 0, false, true, true},  // collected, flies on
        {kPellet, false, false, false, true, 0, 0, false, false, false},
        // Missiles at level 1 deal 2 to walls and 3 to gems.
        {kMissile, true, true, true, true, 2, 0, true, true, false},
        {kMissile, false, true, true, true, 0, 3, true, true, false},
        {kMissile, false, false, true, true, 0, 0, false, true, true},
        {kMissile, false, false, false, true, 0, 0, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.Kind << " wall " << c.Wall << " gem " << c.Gem << " pick-up "
                                        << c.PickUp);
        SetTile(7, 7, c.Wall ? 1 : 0);
        Sprites().TurnOffAll();
        state_.Sector.PelletLevel = 1;
        PlayerShot(60, c.Kind, 300, 300);
        Gem(15, vostrel::kGemYellow, 300, 300);
        if (!c.Gem) Sprites().Enabled(15, false);
        PickUp(4, vostrel::kPickUpShield, 305, 300);
        if (!c.PickUp) Sprites().Enabled(4, false);
        EnemyShot(100, kShotSliderMine, 295, 300);
        if (!c.Mine) Sprites().Enabled(100, false);
        Pass();
        EXPECT_EQ(On(60), c.WantShotOn);
        EXPECT_EQ(Sprites().ID1(60), c.WantShotOn ? c.Kind : 0);
        EXPECT_EQ(Tile(7, 7), c.Wall ? 1 : 0);
        EXPECT_EQ(WallTotal(7, 7), c.WantWallTotal);
        EXPECT_EQ(Sprites().Hits(15), c.WantGemHits);
        EXPECT_EQ(On(4), c.PickUp && c.WantPickUpOn);
        EXPECT_EQ(On(100), c.Mine && c.WantMineOn);
    }
}

// Only the lowest-numbered overlapping sprite of a range is looked at: one that the shot ignores shields
// everything behind it for the frame.
TEST_F(PlayerShots, TheLowestOverlappingSpriteShieldsTheRest) {
    enum class Front { BurstText, GemPellet, Mine };
    struct Case {
        const char* Name;
        Front First;
        bool WantShotOn;
        bool WantBehindOn;  // the sprite behind: a pick-up, a gem or a slider mine
    };
    const Case cases[] = {
        {"a burst text shields a pick-up", Front::BurstText, true, true},
        {"a gem pellet shields a mine", Front::GemPellet, true, true},
        {"a mine in front is hit", Front::Mine, false, false},
    };
    for (const std::int32_t kind : {kPellet, kMissile}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.Name << ", kind " << kind);
            Sprites().TurnOffAll();
            PlayerShot(60, kind, 300, 300);
            switch (c.First) {
                case Front::BurstText:
                    Gem(15, vostrel::kGemDestroyed, 300, 300);
                    PickUp(4, vostrel::kPickUpShield, 300, 300);
                    break;
                case Front::GemPellet:
                    EnemyShot(100, kShotGemPellet, 300, 300);
                    EnemyShot(101, kShotSliderMine, 302, 300);
                    break;
                case Front::Mine:
                    EnemyShot(100, kShotSliderMine, 300, 300);
                    EnemyShot(101, kShotGemPellet, 302, 300);
                    break;
            }
            Pass();
            EXPECT_EQ(On(60), c.WantShotOn);
            EXPECT_EQ(On(c.First == Front::BurstText ? 4 : c.First == Front::GemPellet ? 101 : 100), c.WantBehindOn);
            if (c.First == Front::Mine) {
                EXPECT_TRUE(On(101));
            }
        }
    }

    // A burst text in front of a live gem: the gem takes nothing this frame.
    Sprites().TurnOffAll();
    PlayerShot(60, kPellet, 300, 300);
    Gem(15, vostrel::kGemDestroyed, 300, 300);
    Gem(16, vostrel::kGemRed, 302, 300);
    Pass();
    EXPECT_TRUE(On(60));
    EXPECT_EQ(Sprites().Hits(16), 0);
    EXPECT_EQ(Sprites().ID1(15), vostrel::kGemDestroyed);
}

TEST_F(PlayerShots, ShotsThatAreOffOrSpentEarlierInThePassHitNothing) {
    // An off pellet over a mine leaves it; of two pellets on one mine the lower one takes it and the other
    // no longer finds it.
    PlayerShot(60, kPellet, 300, 300);
    Sprites().Enabled(60, false);
    PlayerShot(61, kPellet, 301, 300);
    PlayerShot(62, kPellet, 299, 300);
    EnemyShot(100, kShotSliderMine, 300, 300);
    Pass();
    EXPECT_FALSE(On(100));
    EXPECT_EQ(Sprites().ID1(100), 0);
    EXPECT_EQ(Sprites().ID1(60), kPellet);
    EXPECT_FALSE(On(61));
    EXPECT_TRUE(On(62));
    EXPECT_EQ(Sprites().ID1(62), kPellet);
}

TEST_F(PlayerShots, OnlyWallAndCrackedWallTilesStopAPellet) {
    struct Case {
        std::int32_t Code;
        bool Stops;
    };
    for (const Case c : {Case{0, false}, Case{1, true}, Case{16, true}, Case{17, false}, Case{18, false},
                         Case{19, false}, Case{20, true}, Case{35, true}}) {
        SCOPED_TRACE(c.Code);
        SetTile(7, 7, c.Code);
        PlayerShot(60, kPellet, 300, 300);
        Pass();
        EXPECT_EQ(On(60), !c.Stops);
        EXPECT_EQ(Tile(7, 7), c.Code);
        EXPECT_EQ(WallTotal(7, 7), 0);
    }
    // Outside the map.
    PlayerShot(60, kPellet, -30, -30);
    Pass();
    EXPECT_TRUE(On(60));
}

// The hits a FlatLiner and a stalker take from pellets before they go, by the game's weight, the sectors
// won and the pellet level (damage 1 up to level 3, 2 from level 4). Cheat code 10 doubles gem damage only.
TEST_F(PlayerShots, FlatLinersAndStalkersTakeHitsByLevelTypeSuccessesAndPelletLevel) {
    struct Case {
        std::int32_t LevelType, Successes, PelletLevel;
        bool DoubleGemDamage;
        std::int32_t WantFlatLinerHits, WantStalkerHits;
    };
    const Case cases[] = {
        {1, 0, 1, false, 3, 1},  {1, 12, 4, false, 2, 1}, {2, 9, 1, false, 3, 2},  {2, 9, 4, false, 2, 1},
        {3, 9, 3, false, 3, 2},  {2, 10, 1, false, 3, 3}, {2, 10, 4, false, 2, 2}, {3, 15, 1, false, 3, 3},
        {3, 10, 5, false, 2, 2}, {2, 10, 1, true, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level type " << c.LevelType << " successes " << c.Successes
                                        << " pellet level " << c.PelletLevel << " code 10 " << c.DoubleGemDamage);
        state_.LevelType = c.LevelType;
        state_.Successes = c.Successes;
        state_.Sector.PelletLevel = c.PelletLevel;
        state_.CheatCodes[9] = c.DoubleGemDamage;

        // One pellet keeps hitting the FlatLiner while it survives, and is spent by the killing hit.
        Sprites().TurnOffAll();
        EnemyShot(100, kShotFlatLiner, 300, 300);
        PlayerShot(60, kPellet, 300, 300);
        std::int32_t frames = 0;
        while (On(100) && frames < 6) {
            ++frames;
            Pass();
            EXPECT_EQ(On(60), On(100));  // spent only by the killing hit
        }
        EXPECT_EQ(frames, c.WantFlatLinerHits);
        EXPECT_EQ(Sprites().ID1(100), 0);

        // Every hit on a stalker spends its pellet.
        Sprites().TurnOffAll();
        EnemyShot(100, kShotStalker, 300, 300);
        state_.Sector.StalkerCount = 3;
        std::int32_t pellets = 0;
        while (On(100) && pellets < 6) {
            ++pellets;
            PlayerShot(60, kPellet, 300, 300);
            Pass();
            EXPECT_FALSE(On(60));
        }
        EXPECT_EQ(pellets, c.WantStalkerHits);
        EXPECT_EQ(state_.Sector.StalkerCount, 2);
    }
}

// A pellet or missile that destroys a stalker destroys the mines, FlatLiners and stalkers less than 40
// pixels from the shot (not from the stalker); gem pellets and seekers stay.
TEST_F(PlayerShots, AStalkerKillBlastsTheShotsWithinFortyPixelsOfTheShot) {
    struct Around {
        std::int32_t Kind;
        float Dx, Dy;  // from the shot, which stands 6 pixels left of the stalker it hits
        bool WantDestroyed;
    };
    const Around around[] = {
        {kShotStalker, 0, 30, true},      {kShotSliderMine, 0, -50, false}, {kShotFlatLiner, -35, 0, true},
        {kShotSliderMine, 45, 0, false},  // 39 from the stalker
        {kShotStalker, 24, 32, false},    // exactly 40
        {kShotSliderMine, 20, -30, true}, {kShotSeeker, -10, 0, false},     {kShotGemPellet, 0, 10, false},
    };
    for (const std::int32_t kind : {kPellet, kMissile}) {
        SCOPED_TRACE(kind);
        Sprites().TurnOffAll();
        state_.LevelType = vostrel::kLevelLight;  // a pellet kills a stalker at the first hit
        state_.Sector.StalkerCount = 5;
        PlayerShot(60, kind, 500, 300);
        EnemyShot(100, kShotStalker, 506, 300);
        std::int32_t sprite = 101;
        for (const Around& a : around) EnemyShot(sprite++, a.Kind, 500 + a.Dx, 300 + a.Dy);
        Pass();
        EXPECT_FALSE(On(60));
        EXPECT_FALSE(On(100));
        sprite = 101;
        for (const Around& a : around) {
            SCOPED_TRACE(testing::Message() << "shot " << sprite);
            EXPECT_EQ(On(sprite), !a.WantDestroyed);
            EXPECT_EQ(Sprites().ID1(sprite), a.WantDestroyed ? 0 : a.Kind);
            ++sprite;
        }
        EXPECT_EQ(state_.Sector.StalkerCount, 3);  // the one hit and the one at 30 pixels
    }

    // A stalker that survives a pellet sets off nothing.
    Sprites().TurnOffAll();
    state_.LevelType = vostrel::kLevelNormal;
    state_.Successes = 10;
    PlayerShot(60, kPellet, 500, 300);
    EnemyShot(100, kShotStalker, 506, 300);
    EnemyShot(101, kShotSliderMine, 500, 320);
    Pass();
    EXPECT_FALSE(On(60));
    EXPECT_TRUE(On(100));
    EXPECT_TRUE(On(101));
}

// Pellets deal 1 up to level 3 and 2 from level 4, taken from the level at the moment of the hit;
// white diamonds take it as gems do.
TEST_F(PlayerShots, PelletDamageFollowsThePelletLevelAtTheHit) {
    for (std::int32_t level = 1; level <= 5; ++level) {
        SCOPED_TRACE(level);
        Sprites().TurnOffAll();
        state_.Sector.PelletLevel = level;
        Gem(15, vostrel::kGemGreen, 300, 300);
        Gem(40, vostrel::kGemWhiteDiamond, 600, 300);
        PlayerShot(60, kPellet, 300, 300);
        PlayerShot(61, kPellet, 600, 300);
        Pass();
        EXPECT_EQ(Sprites().Hits(15), level > 3 ? 2 : 1);
        EXPECT_EQ(Sprites().Hits(40), level > 3 ? 2 : 1);
    }

    // A shield pick-up taken at full shield raises the level; the pellet flies on and hits harder.
    Sprites().TurnOffAll();
    state_.Sector.PelletLevel = 3;
    PickUp(4, vostrel::kPickUpShield, 300, 300);
    Gem(15, vostrel::kGemGreen, 300, 330);
    PlayerShot(60, kPellet, 300, 300);
    Pass();
    EXPECT_EQ(state_.Sector.PelletLevel, 4);
    EXPECT_TRUE(On(60));
    Sprites().Y(60, 330);
    Pass();
    EXPECT_FALSE(On(60));
    EXPECT_EQ(Sprites().Hits(15), 2);
}

}  // namespace
