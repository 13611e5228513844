// Sector play driven step by step on a manual clock: one seed replays a sector, the bring-in switches the
// sector on, and frames advance the bonus texts and the ring strobe.
#include "actors/sector_session.h"

#include <gtest/gtest.h>

#include <vector>

#include "actors/color_strobes.h"
#include "sector_world.h"

namespace {

using sector_test::SectorWorld;

// Builds sectors from a seed, steps frames on the fixture's manual clock and reads the outcome
// back from the sprites and the map. StartSectorPlay has to come before EnterNextSector, and
// frames come last because they act on the sector those two calls leave behind. Layout flattens
// kinds and positions into one float vector, so whole sectors compare with a single equality
// check.
class SectorSession : public SectorWorld {
protected:
    // Kind and position of every gem and diamond sprite.
    std::vector<float> Layout() {
        std::vector<float> layout;
        for (std::int32_t i = vostrel::kGemFirst; i <= vostrel::kDiamondLast; ++i) {
            layout.push_back(static_cast<float>(Sprites().ID1(i)));
            layout.push_back(Sprites().X(i));
            layout.push_back(Sprites().Y(i));
        }
        return layout;
    }
    std::vector<float> PlayedLayout(std::uint32_t seed) {
        // The plays of one test share a state, so the index goes back to 1 each time and the seed
        // stays the only difference.
        state_.MapIndex = 1;
        vostrel::StartSectorPlay(state_, seed);
        EXPECT_TRUE(vostrel::EnterNextSector(state_));
        return Layout();
    }
    void Frames(int count, std::int32_t ms) {
        for (int i = 0; i < count; ++i) {
            clock_.Advance(ms);
            vostrel::StepSectorFrame(state_);
        }
    }
};

TEST_F(SectorSession, OneSeedReplaysTheSector) {
    const std::vector<float> first = PlayedLayout(1234);
    EXPECT_EQ(PlayedLayout(1234), first);
    // A seed that was ignored would also pass the replay check, so another seed must give another
    // layout.
    EXPECT_NE(PlayedLayout(99), first);
}

TEST_F(SectorSession, TheBringInSwitchesTheSectorOn) {
    vostrel::StartSectorPlay(state_, 7);
    EXPECT_TRUE(state_.Sector.FirstSector);
    EXPECT_EQ(state_.Sector.NextEnemyShot, vostrel::kEnemyShotFirst);
    ASSERT_TRUE(vostrel::EnterNextSector(state_));
    EXPECT_FALSE(state_.Sector.FirstSector);
    for (std::int32_t i = vostrel::kGemFirst; i <= vostrel::kDiamondLast; ++i)
        EXPECT_EQ(Sprites().Enabled(i), Sprites().ID1(i) != 0) << i;
    // Data 1 and 2 of these sprites name a map cell, and that cell's ID1 must point back to the
    // sprite.
    for (std::int32_t i = 195; i <= 198; ++i) {
        const float x = Sprites().Data(i, 1);
        const float y = Sprites().Data(i, 2);
        EXPECT_EQ(Map().Value(x, y, 1), 17.0F);
        EXPECT_EQ(Map().ID1(x, y, 1), i);
    }
    for (std::int32_t y = 0; y < vostrel::kSectorRows; ++y) {
        for (std::int32_t x = 0; x < vostrel::kSectorColumns; ++x) {
            ASSERT_EQ(Map().Alpha(static_cast<float>(x), static_cast<float>(y), 1), 255.0F);
            ASSERT_EQ(Map().Value(static_cast<float>(x), static_cast<float>(y), 1),
                      Map().GetBuffer(1, static_cast<float>(x), static_cast<float>(y)));
        }
    }
}

TEST_F(SectorSession, FramesRaiseAndEndTheBonusTextAndRunTheRingStrobe) {
    vostrel::StartSectorPlay(state_, 7);
    ASSERT_TRUE(vostrel::EnterNextSector(state_));
    const std::int32_t gem = vostrel::kGemFirst;
    ASSERT_GT(Sprites().ID1(gem), 0);
    const float y = Sprites().Y(gem);
    vostrel::DamageGem(state_, gem, 9);
    Frames(1, 16);  // the first frame's step is the engine's default
    Frames(30, 16);
    EXPECT_TRUE(Sprites().Enabled(gem));
    EXPECT_LT(Sprites().Y(gem), y - 10.0F);
    // The sprite is still on as rising text, yet its old cell must already count as free, hence
    // the saved y.
    EXPECT_TRUE(
        vostrel::IsCellClearOfGems(state_, static_cast<std::int32_t>(Sprites().X(gem)), static_cast<std::int32_t>(y)));
    const std::uint8_t ring = vostrel::GetStrobeRed(state_, state_.Sector.RingStrobe);
    EXPECT_GT(ring, 32);
    // Together 71 frames have run, and the text ends about 30 pixels above its start.
    Frames(40, 16);
    EXPECT_FALSE(Sprites().Enabled(gem));
    EXPECT_EQ(Sprites().ID1(gem), vostrel::kGemDestroyed);
    EXPECT_NEAR(Sprites().Y(gem), y - 30.0F, 3.0F);
}

}  // namespace
