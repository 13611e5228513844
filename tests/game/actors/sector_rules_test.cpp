// Gem damage and bursts, pick-up collection, wall damage and the cell tests on a built sector.
#include <gtest/gtest.h>

#include "pylengine/scene.h"
#include "pylengine/texture.h"
#include "pylplatform/gfx/device.h"
#include "pylplatform/gfx/image_save.h"
#include "sector_world.h"
#include "shell/sprite_sheet.h"

namespace {

using sector_test::SectorWorld;

class SectorRules : public SectorWorld {
protected:
    void SetUp() override {
        SectorWorld::SetUp();
        Build(1);
    }
    // The first placed gem and its kind.
    std::int32_t FirstGem() {
        for (std::int32_t i = vostrel::kGemFirst; i <= vostrel::kGemLast; ++i) {
            if (Sprites().ID1(i) > 0) return i;
        }
        return 0;
    }
    // Runs the hits on a fresh gem: its hit counts after each and whether it burst on the last.
    std::vector<std::int32_t> Hits(std::int32_t gem, const std::vector<std::int32_t>& damages) {
        std::vector<std::int32_t> counts;
        for (const std::int32_t d : damages) {
            vostrel::DamageGem(state_, gem, d);
            counts.push_back(Sprites().ID1(gem) == vostrel::kGemDestroyed ? -1 : Sprites().Hits(gem));
        }
        return counts;
    }
};

TEST_F(SectorRules, GemsBurstAboveFourHitPoints) {
    struct Case {
        bool DoubleDamage;
        std::vector<std::int32_t> Damages;
        std::vector<std::int32_t> Counts;  // -1: burst
    };
    const Case cases[] = {
        {false, {1, 1, 1, 1, 1}, {1, 2, 3, 4, -1}},
        {false, {7}, {-1}},
        {false, {2, 2, 2}, {2, 4, -1}},
        {false, {4, 4}, {4, -1}},
        {true, {1, 1, 1}, {2, 4, -1}},
        {true, {3}, {-1}},
    };
    for (const Case& c : cases) {
        Build(1);
        state_.CheatCodes[9] = c.DoubleDamage;
        const std::int32_t gem = FirstGem();
        ASSERT_NE(gem, 0);
        EXPECT_EQ(Hits(gem, c.Damages), c.Counts);
    }
}

TEST_F(SectorRules, ABurstGemBecomesItsRisingBonusText) {
    const std::int32_t gem = FirstGem();
    const float x = Sprites().X(gem);
    const float y = Sprites().Y(gem);
    Sprites().Enabled(gem, true);
    const std::int32_t bonus = state_.Sector.SectorBonus;
    pyl::Scene& scene = Engine().Scene();
    const auto frameOf = [&](std::int32_t ms) {
        clock_.Advance(ms);
        scene.Begin();
        Sprites().Render();
        scene.Render();
    };
    frameOf(0);  // the frames below each move the sprites by their own 10 ms
    vostrel::DamageGem(state_, gem, 5);
    EXPECT_EQ(Sprites().ID1(gem), vostrel::kGemDestroyed);
    EXPECT_EQ(Sprites().Hits(gem), 0);
    EXPECT_TRUE(Sprites().Enabled(gem));
    EXPECT_EQ(Sprites().X(gem), x);
    EXPECT_EQ(Sprites().Y(gem), y);
    EXPECT_EQ(Sprites().Width(gem), 50);  // vostrel::kSheet100Green
    EXPECT_EQ(state_.Sector.SectorBonus, bonus + 100);
    EXPECT_EQ(state_.Sector.SectorGemValue, bonus);  // the sector's starting figure stays

    // Within its second of life the text rises 0.03 pixels per millisecond while it dims 0.1 a
    // millisecond from 250: the rise is 0.3 times the alpha lost.
    for (int frame = 0; frame < 50; ++frame) frameOf(10);
    const float rise = y - Sprites().Y(gem);
    const float dimmed = 250.0F - Sprites().Alpha(gem);
    EXPECT_TRUE(Sprites().Enabled(gem));
    EXPECT_EQ(Sprites().X(gem), x);
    EXPECT_GT(rise, 10.0F);
    EXPECT_LT(rise, 30.0F);
    EXPECT_NEAR(rise, 0.3F * dimmed, 0.1F);

    // The text hit again counts from 0 and bursts once more: another 100, no floor and no cap.
    state_.Sector.SectorBonus = -200;
    vostrel::DamageGem(state_, gem, 7);
    EXPECT_EQ(state_.Sector.SectorBonus, -100);
    EXPECT_EQ(Sprites().ID1(gem), vostrel::kGemDestroyed);
}

// The pixels a burst draws in its first frame on black. The effects texture is plain opaque white and the
// streaks have barely begun to fade, so some pixels show the burst colour unmixed and none has a channel
// above it.
TEST_F(SectorRules, EachGemKindBurstsInItsOwnColour) {
    plat::gfx::Image white{256, 256, std::vector<std::uint32_t>(256U * 256U, 0xFFFFFFFFU)};
    const std::string effects = dir_ / "effects.bmp";
    ASSERT_EQ(plat::gfx::SaveImageToFile(effects, plat::gfx::ImageFileType::kBmp, white), plat::gfx::kOk);
    ASSERT_TRUE(Engine().Texture().Load(4, effects, 0, true));
    std::shared_ptr<plat::gfx::Surface> back;
    ASSERT_EQ(Engine().Scene().GetDirect3DDevice8()->GetBackBuffer(0, back), plat::gfx::kOk);
    // The back buffer's own form of a colour, written into it and read back.
    const auto stored = [&](std::uint32_t rgb) {
        back->SetPixel(0, 0, 0xFF000000U | rgb);
        const std::uint32_t kept = back->Pixel(0, 0) & 0x00FFFFFFU;
        back->SetPixel(0, 0, 0xFF000000U);
        return kept;
    };

    struct Case {
        std::int32_t Kind;
        bool Aqua;             // cheat code 13
        std::uint32_t Colour;  // 0: no explosions
    };
    const Case cases[] = {
        {vostrel::kGemYellow, false, 0x808000U}, {vostrel::kGemYellow, true, 0x008080U},
        {vostrel::kGemGreen, false, 0x008000U},  {vostrel::kGemRed, false, 0x800000U},
        {vostrel::kGemPurple, false, 0x800080U}, {vostrel::kGemOrange, false, 0xFF8000U},
        {vostrel::kGemBlack, false, 0x404040U},  {vostrel::kGemWhiteDiamond, false, 0xFFFFFFU},
        {vostrel::kGemDestroyed, false, 0},      {vostrel::kGemDestroyed, true, 0},
    };
    pyl::Scene& scene = Engine().Scene();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.Kind << " aqua " << c.Aqua);
        Build(1);
        state_.CheatCodes = {};
        state_.CheatCodes[12] = c.Aqua;
        Engine().SpritePFX().ExplosionsOff(vostrel::kExplosionsAbove);
        const std::int32_t gem = FirstGem();
        ASSERT_NE(gem, 0);
        Sprites().ID1(gem, c.Kind);
        const std::uint32_t want = c.Colour == 0 ? 0 : stored(c.Colour);
        scene.Begin();
        scene.Render();
        vostrel::DamageGem(state_, gem, 5);
        scene.Begin();
        Engine().SpritePFX().RenderExplosions(vostrel::kExplosionsAbove);
        int lit = 0;
        int unmixed = 0;  // pixels of exactly the burst colour
        int beyond = 0;   // pixels with a channel above the burst colour's
        for (int y = 0; y < back->Height(); ++y) {
            for (int x = 0; x < back->Width(); ++x) {
                const std::uint32_t rgb = back->Pixel(x, y) & 0x00FFFFFFU;
                if (rgb == 0) continue;
                ++lit;
                for (const unsigned shift : {0U, 8U, 16U})
                    beyond += ((rgb >> shift) & 0xFFU) > ((want >> shift) & 0xFFU) ? 1 : 0;
                unmixed += rgb == want ? 1 : 0;
            }
        }
        scene.Render();
        EXPECT_EQ(beyond, 0);
        if (c.Colour == 0) {
            EXPECT_EQ(lit, 0);
        } else {
            EXPECT_GT(lit, 100);  // five bursts of streaks
            EXPECT_GT(unmixed, 0);
        }
    }
}

TEST_F(SectorRules, DiamondsCostFiftyButNeverTakeTheBonusBelowZero) {
    const std::int32_t diamond = vostrel::kDiamondFirst;
    ASSERT_EQ(Sprites().ID1(diamond), vostrel::kGemWhiteDiamond);
    struct Case {
        std::int32_t Before, After;
    };
    for (const Case c : {Case{500, 450}, Case{30, 0}, Case{-40, 0}}) {
        Build(1);
        state_.Sector.SectorBonus = c.Before;
        vostrel::DamageGem(state_, diamond, 5);
        EXPECT_EQ(state_.Sector.SectorBonus, c.After);
        EXPECT_EQ(Sprites().Width(diamond), 35);  // vostrel::kSheet50Red
    }
}

TEST_F(SectorRules, PickUpsRefillOrRaiseTheirWeapon) {
    struct Case {
        std::int32_t Kind;
        std::vector<int> Codes;
        std::int32_t Shield, Stock, Pellet, Missile, Max;
        std::int32_t WantShield, WantStock, WantPellet, WantMissile;
    };
    const Case cases[] = {
        {1, {}, 9, 5, 2, 2, 4, 10, 5, 2, 2},                                           // shield refilled
        {1, {}, 10, 5, 2, 2, 4, 10, 5, 3, 2},                                          // full shield: pellet level up
        {1, {}, 10, 5, 4, 2, 4, 10, 5, 4, 2},                                          // already at the sector's most
        {2, {}, 10, 4, 2, 2, 4, 10, 5, 2, 2},                                          // stock refilled
        {2, {}, 10, 5, 2, 2, 4, 10, 5, 2, 3},                                          // full stock: missile level up
        {2, {8}, 10, 5, 2, 4, 5, 10, 5, 2, 4},                                         // code 8: never grenades
        {2, {9}, 10, 5, 2, 2, 3, 10, 5, 2, 5},                                         // code 9: always grenades
        {2, {8, 9}, 10, 4, 2, 2, 3, 10, 5, 2, 5}, {3, {}, 5, 1, 2, 2, 4, 5, 1, 2, 2},  // unknown kind: only removed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.Kind << " shield " << c.Shield << " stock " << c.Stock);
        state_.CheatCodes = {};
        for (const int code : c.Codes) state_.CheatCodes[static_cast<std::size_t>(code - 1)] = true;
        vostrel::SectorState& s = state_.Sector;
        s.Shield = c.Shield;
        s.MissileStock = c.Stock;
        s.PelletLevel = c.Pellet;
        s.MissileLevel = c.Missile;
        s.MaxWeaponLevel = c.Max;
        s.ShieldPickUpsOut = 1;
        s.MissilePickUpsOut = 0;
        const std::int32_t sprite = c.Kind == 2 ? 7 : 4;
        ASSERT_TRUE(Engine().SpriteDefine().Activate(sprite, vostrel::kSheetPickUpShield, 100, 100));
        Sprites().ID1(sprite, c.Kind);
        vostrel::CollectPickUp(state_, sprite);
        EXPECT_EQ(s.Shield, c.WantShield);
        EXPECT_EQ(s.MissileStock, c.WantStock);
        EXPECT_EQ(s.PelletLevel, c.WantPellet);
        EXPECT_EQ(s.MissileLevel, c.WantMissile);
        EXPECT_FALSE(Sprites().Enabled(sprite));
        EXPECT_EQ(s.ShieldPickUpsOut, c.Kind == 1 ? 0 : 1);
        EXPECT_EQ(s.MissilePickUpsOut, 0);
    }
}

TEST_F(SectorRules, PickUpsOffOrOutsideTheirSlotsGiveNothing) {
    vostrel::SectorState& s = state_.Sector;
    s.Shield = 3;
    for (const std::int32_t sprite : {3, 10}) {
        ASSERT_TRUE(Engine().SpriteDefine().Activate(sprite, vostrel::kSheetPickUpShield, 100, 100));
        Sprites().ID1(sprite, 1);
        vostrel::CollectPickUp(state_, sprite);
        EXPECT_TRUE(Sprites().Enabled(sprite));
    }
    ASSERT_TRUE(Engine().SpriteDefine().Activate(5, vostrel::kSheetPickUpShield, 100, 100, false));
    Sprites().ID1(5, 1);
    vostrel::CollectPickUp(state_, 5);
    EXPECT_EQ(s.Shield, 3);
}

// An inner wall cell of map 1 and the totals it shows after each hit: -1 marks its code cracked, -2
// destroyed (floor).
class WallDamage : public SectorRules {
protected:
    void SetUp() override {
        SectorRules::SetUp();
        ASSERT_TRUE(Map().BufferToMap(vostrel::kSectorBuffer, vostrel::kSectorLayer));
        wallX_ = wallY_ = 0;
        for (std::int32_t y = 1; y < 18 && wallX_ == 0; ++y) {
            for (std::int32_t x = 1; x < 24 && wallX_ == 0; ++x) {
                if (Tile(x, y) == 1) {
                    wallX_ = x;
                    wallY_ = y;
                }
            }
        }
        ASSERT_NE(wallX_, 0);
    }
    std::int32_t Total() {
        return Map().ID1(static_cast<float>(wallX_), static_cast<float>(wallY_), vostrel::kSectorLayer);
    }
    std::int32_t wallX_ = 0;
    std::int32_t wallY_ = 0;
};

TEST_F(WallDamage, WallsCrackAtFiveAndBreakAboveNine) {
    struct Step {
        std::int32_t Damage;
        bool ByPlayer;
        std::int32_t Total, Code;
    };
    struct Case {
        std::vector<int> Codes;
        std::vector<Step> Steps;
    };
    const Case cases[] = {
        // Missile level 1: 2 a hit.
        {{}, {{2, true, 2, 1}, {2, true, 4, 1}, {2, true, 6, 20}, {2, true, 8, 20}, {2, true, 0, 0}}},
        // Grenade beside the cell: 4 a blast.
        {{}, {{4, true, 4, 1}, {4, true, 8, 20}, {4, true, 0, 0}}},
        // Total 3, then 7: destroyed at once.
        {{}, {{3, false, 3, 1}, {7, false, 0, 0}}},
        // Cracked at 5, 4 more stays cracked, one more breaks it; floor takes nothing.
        {{}, {{5, false, 5, 20}, {4, false, 9, 20}, {1, false, 0, 0}, {5, false, 0, 0}}},
        // Code 7: the player's hits count at least 7, enemies' as they are.
        {{7}, {{2, true, 7, 20}, {1, false, 8, 20}, {2, true, 0, 0}}},
        // Code 6: walls take nothing.
        {{6}, {{9, true, 0, 1}, {9, false, 0, 1}}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Map().BufferToMap(vostrel::kSectorBuffer, vostrel::kSectorLayer));
        state_.CheatCodes = {};
        for (const int code : c.Codes) state_.CheatCodes[static_cast<std::size_t>(code - 1)] = true;
        int step = 0;
        for (const Step& s : c.Steps) {
            SCOPED_TRACE(testing::Message() << "step " << ++step);
            vostrel::DamageWall(state_, wallX_, wallY_, s.Damage, s.ByPlayer);
            EXPECT_EQ(Total(), s.Total);
            EXPECT_EQ(Tile(wallX_, wallY_), s.Code);
        }
    }
}

TEST_F(WallDamage, TheRingAndOtherCellsNeverChange) {
    for (const auto& [x, y] : {std::pair{0, 5}, std::pair{24, 3}, std::pair{6, 0}, std::pair{6, 18}}) {
        ASSERT_EQ(Tile(x, y), 1);
        vostrel::DamageWall(state_, x, y, 20, true);
        EXPECT_EQ(Tile(x, y), 1);
        EXPECT_EQ(Map().ID1(static_cast<float>(x), static_cast<float>(y), vostrel::kSectorLayer), 0);
    }
    // Map 1's start cell, a floor cell beside it, and a gem site.
    for (std::int32_t y = 1; y < 18; ++y) {
        for (std::int32_t x = 1; x < 24; ++x) {
            const std::int32_t code = Tile(x, y);
            if (code == 0 || code >= 17) {
                vostrel::DamageWall(state_, x, y, 20, true);
                ASSERT_EQ(Tile(x, y), code);
                ASSERT_EQ(Map().ID1(static_cast<float>(x), static_cast<float>(y), vostrel::kSectorLayer), 0);
            }
        }
    }
    // A cracked code that has taken no damage (not in shipped maps) gains a total but never a second crack.
    Map().Value(static_cast<float>(wallX_), static_cast<float>(wallY_), vostrel::kSectorLayer, 25.0F);
    vostrel::DamageWall(state_, wallX_, wallY_, 6, false);
    EXPECT_EQ(Tile(wallX_, wallY_), 25);
    EXPECT_EQ(Total(), 6);
}

TEST_F(SectorRules, CellTestsMatchExactCentresOfCountingSprites) {
    const std::int32_t gem = FirstGem();
    const auto gx = static_cast<std::int32_t>(Sprites().X(gem));
    const auto gy = static_cast<std::int32_t>(Sprites().Y(gem));
    EXPECT_TRUE(vostrel::IsCellClearOfGems(state_, gx, gy));  // built gems are off
    Sprites().Enabled(gem, true);
    EXPECT_FALSE(vostrel::IsCellClearOfGems(state_, gx, gy));
    EXPECT_TRUE(vostrel::IsCellClearOfGems(state_, gx + 1, gy));
    Sprites().Y(gem, static_cast<float>(gy) - 0.5F);  // a bonus text on its way up
    EXPECT_TRUE(vostrel::IsCellClearOfGems(state_, gx, gy));

    // A slider mine counts only at rest on the centre; a stalker by its step target.
    ASSERT_TRUE(Engine().SpriteDefine().Activate(120, vostrel::kSheetGemWhite, 300, 300));
    Sprites().ID1(120, vostrel::kShotSliderMine);
    EXPECT_FALSE(vostrel::IsCellClearOfMines(state_, 300, 300));
    EXPECT_TRUE(vostrel::IsCellClearOfStalkers(state_, 300, 300));
    Sprites().X(120, 310.5F);
    EXPECT_TRUE(vostrel::IsCellClearOfMines(state_, 300, 300));

    Sprites().ID1(120, vostrel::kShotStalker);
    Sprites().Data(120, 1, 340.0F);
    Sprites().Data(120, 2, 300.0F);
    Sprites().X(120, 300.0F);
    EXPECT_FALSE(vostrel::IsCellClearOfStalkers(state_, 340, 300));
    EXPECT_TRUE(vostrel::IsCellClearOfStalkers(state_, 300, 300));
    EXPECT_TRUE(vostrel::IsCellClearOfMines(state_, 340, 300));
    Sprites().Enabled(120, false);
    EXPECT_TRUE(vostrel::IsCellClearOfStalkers(state_, 340, 300));
}

}  // namespace
