// The sector introduction on the manual clock: the panel waits for a mouse button, the white fade lasts
// 3,000 ms, the craft is launched in one frame and play begins when the turret has faded in.
#include <gtest/gtest.h>

#include "actors/color_strobes.h"
#include "game_world.h"
#include "pylengine/map.h"
#include "pylengine/sprite.h"
#include "pylengine/sprite_engine.h"

namespace {

using play_test::GameWorld;

class SectorIntro : public GameWorld {};

TEST_F(SectorIntro, RunsItsSubStatesOnTheClock) {
    StartGame(2);
    EXPECT_TRUE(state_.Sector.FirstSector);
    EXPECT_EQ(state_.Tracks.CurTrack, 1);  // the title music goes on into the first sector
    for (std::int32_t i = vostrel::kGemFirst; i <= vostrel::kDiamondLast; ++i) ASSERT_FALSE(Sprites().Enabled(i));
    FramesUntil([] { return false; }, 50);
    ASSERT_TRUE(InState(vostrel::PlayStateId::PreLevel, vostrel::SubStateId::ShowInfo));

    // Button 2 closes the panel as well as button 1: the gems, the new tiles and the switch cells come in.
    plat::InputScript().PressButton(2);
    Frame();
    plat::InputScript().ReleaseButton(2);
    ASSERT_TRUE(InState(vostrel::PlayStateId::PreLevel, vostrel::SubStateId::FadeFromWhite));
    EXPECT_TRUE(state_.MusicHold);
    for (std::int32_t i = vostrel::kGemFirst; i <= vostrel::kDiamondLast; ++i)
        EXPECT_EQ(Sprites().Enabled(i), Sprites().ID1(i) != 0) << i;
    for (std::int32_t s = 195; s <= 198; ++s) {
        const float x = Sprites().Data(s, 1);
        const float y = Sprites().Data(s, 2);
        EXPECT_EQ(Map().Value(x, y, vostrel::kSectorLayer), 17.0F);
        EXPECT_EQ(Map().ID1(x, y, vostrel::kSectorLayer), s);
    }
    for (std::int32_t y = 0; y < vostrel::kSectorRows; ++y) {
        for (std::int32_t x = 0; x < vostrel::kSectorColumns; ++x) {
            ASSERT_EQ(Map().Alpha(static_cast<float>(x), static_cast<float>(y), vostrel::kSectorLayer), 255.0F);
            ASSERT_EQ(Map().Value(static_cast<float>(x), static_cast<float>(y), vostrel::kSectorLayer),
                      Map().GetBuffer(vostrel::kSectorBuffer, static_cast<float>(x), static_cast<float>(y)));
        }
    }

    // The veil fades for 3,000 ms from the press.
    std::int32_t fading = 0;
    while (fading < 2980) {
        Frame();
        fading += 20;
    }
    EXPECT_TRUE(InState(vostrel::PlayStateId::PreLevel, vostrel::SubStateId::FadeFromWhite));
    EXPECT_LT(vostrel::GetStrobeBlue(state_, state_.Sector.FadeStrobe), 5);
    Frame();
    EXPECT_TRUE(InState(vostrel::PlayStateId::PreLevel, vostrel::SubStateId::LaunchKorvan));

    MouseAt(700.0F, 300.0F);
    Frame();
    ASSERT_TRUE(InState(vostrel::PlayStateId::PreLevel, vostrel::SubStateId::FadeKorvan));
    for (const std::int32_t s : {2, 10, 11}) EXPECT_TRUE(Sprites().Enabled(s)) << s;
    EXPECT_EQ(Sprites().X(11), static_cast<float>(state_.Sector.StartX));
    EXPECT_EQ(Sprites().Alpha(2), 200.0F);

    // Play starts in the frame in which the turret's fade ends, after about 2.5 s.
    const std::int32_t launch =
        FramesUntil([this] { return !InState(vostrel::PlayStateId::PreLevel, vostrel::SubStateId::FadeKorvan); }, 500);
    EXPECT_GE(launch, 2500);
    EXPECT_LE(launch, 2600);
    EXPECT_FALSE(Engine().SpriteEngine().IsAlphaFading(10));
    EXPECT_EQ(Sprites().Alpha(10), 255.0F);
    EXPECT_TRUE(InState(vostrel::PlayStateId::InPlay, vostrel::SubStateId::None));
    EXPECT_FALSE(state_.Sector.FirstSector);
    EXPECT_FALSE(state_.MusicHold);
    EXPECT_EQ(state_.Play.CraftCellX, state_.Sector.StartX);
    EXPECT_EQ(state_.Play.CraftCellY, state_.Sector.StartY);
    EXPECT_TRUE(Sprites().Enabled(1));
    EXPECT_EQ(Sprites().Alpha(1), 190.0F);
    EXPECT_TRUE(Sprites().Enabled(3));
    EXPECT_FLOAT_EQ(Sprites().Scaled(3), 10.0F / 15.0F + 0.5F);
    EXPECT_GE(state_.Tracks.CurTrack, 2);
    EXPECT_EQ(state_.Tracks.PrevTrack, 1);
}

TEST_F(SectorIntro, ALaterSectorRestartsTheTitleTrackAndASubStateOfAnotherStateDoesNothing) {
    StartGame(2);
    EnterPlay();
    state_.Tracks.CurTrack = 4;
    state_.Play.SubState = vostrel::SubStateId::GetInfo;
    state_.Play.State = vostrel::PlayStateId::PreLevel;
    Frame();
    EXPECT_TRUE(InState(vostrel::PlayStateId::PreLevel, vostrel::SubStateId::ShowInfo));
    EXPECT_EQ(state_.Tracks.CurTrack, 1);
    EXPECT_EQ(state_.Tracks.PrevTrack, 4);
    EXPECT_EQ(state_.MapIndex, 3);

    state_.Play.SubState = vostrel::SubStateId::SlideSquare;
    Frame();
    EXPECT_TRUE(InState(vostrel::PlayStateId::PreLevel, vostrel::SubStateId::SlideSquare));
}

}  // namespace
