// The chrome of sector play's frames: F6 and F7 step the volumes in every state, the music rotation never
// picks the title track or a track just heard, music held back by the introduction, the seekers' flight
// sound, and screenshots that never replace one another.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "game_world.h"
#include "pylengine/music.h"
#include "pylengine/scene.h"
#include "pylengine/sound.h"
#include "pylplatform/input/key_codes.h"

namespace {

using play_test::GameWorld;

class FunctionKeys : public GameWorld {};

TEST_F(FunctionKeys, F6AndF7CycleTwoOneZeroTwoInPlayAndInTheQuitBox) {
    StartGame(2);
    const std::pair<std::int32_t, std::int32_t> cycle[] = {{1, 70}, {0, 0}, {2, 100}};
    for (const bool inBox : {false, true}) {
        if (inBox) {
            PressKey(plat::kKeyEscape);
            ASSERT_TRUE(InState(vostrel::PlayStateId::Escape));
        }
        for (const auto& [level, volume] : cycle) {
            PressKey(plat::kKeyF6);
            EXPECT_EQ(state_.Volumes.Sfx, level);
            for (std::int32_t slot = 1; slot <= 23; ++slot) EXPECT_EQ(Engine().Sound().Volume(slot), volume) << slot;
            PressKey(plat::kKeyF7);
            EXPECT_EQ(state_.Volumes.Music, level);
            EXPECT_EQ(Engine().Music().Volume(), static_cast<float>(volume));
        }
    }
    // A key held down acts once.
    KeyDown(plat::kKeyF9);
    Frame();
    Frame();
    Frame();
    EXPECT_TRUE(state_.FpsLock);
    KeyUp(plat::kKeyF9);
    PressKey(plat::kKeyF4);
    EXPECT_TRUE(Engine().Scene().SceneInfo());
}

TEST_F(FunctionKeys, TheRotationNeverPicksTheTitleTrackNorOneJustHeard) {
    state_.LevelType = vostrel::kLevelNormal;
    vostrel::SetUpGame(state_);
    state_.Tracks.CurTrack = 3;
    state_.Tracks.PrevTrack = 5;
    std::set<std::int32_t> drawn;
    for (int i = 0; i < 200; ++i) drawn.insert(vostrel::DrawPlayTrack(state_));
    EXPECT_EQ(drawn, (std::set<std::int32_t>{2, 4}));

    // In play, a frame that finds no music playing starts the next track, and the previous moves along.
    StartGame(2);
    EnterPlay();
    ASSERT_TRUE(Engine().Music().IsPlaying());
    const std::int32_t playing = state_.Tracks.CurTrack;
    Frame();
    EXPECT_EQ(state_.Tracks.CurTrack, playing);
    for (int i = 0; i < 50; ++i) {
        const std::int32_t current = state_.Tracks.CurTrack;
        const std::int32_t previous = state_.Tracks.PrevTrack;
        Engine().Music().StopMusic();  // the track has ended
        Frame();
        EXPECT_NE(state_.Tracks.CurTrack, current);
        EXPECT_NE(state_.Tracks.CurTrack, previous);
        EXPECT_NE(state_.Tracks.CurTrack, 1);
        EXPECT_EQ(state_.Tracks.PrevTrack, current);
    }
}

TEST_F(FunctionKeys, HeldMusicAndTheQuitBoxStartNoTrack) {
    StartGame(2);
    plat::InputScript().PressButton(1);
    Frame();
    plat::InputScript().ReleaseButton(1);
    ASSERT_TRUE(InState(vostrel::PlayStateId::PreLevel, vostrel::SubStateId::FadeFromWhite));
    EXPECT_TRUE(state_.MusicHold);
    const std::int32_t track = state_.Tracks.CurTrack;
    Frame();
    Frame();
    EXPECT_EQ(state_.Tracks.CurTrack, track);
    EnterPlay();
    PressKey(plat::kKeyEscape);
    const std::int32_t inBox = state_.Tracks.CurTrack;
    Frame();
    Frame();
    EXPECT_EQ(state_.Tracks.CurTrack, inBox);
}

TEST_F(FunctionKeys, TheSeekersFlightSoundStopsWhenNoSeekerFlies) {
    StartGame(2);
    EnterPlay();
    for (const std::int32_t seekers : {1, 0}) {
        state_.Sector.SeekerCount = seekers;
        Engine().Sound().Play(13, true);
        Engine().Sound().Position(13, 2000);
        Frame();
        // A stop rewinds the sound to its start.
        EXPECT_EQ(Engine().Sound().Position(13) != 0, seekers > 0) << seekers;
    }
}

TEST_F(FunctionKeys, ScreenshotsNeverReplaceOneAnother) {
    clock_.SetLocalTime({2026, 12, 17, 11, 5, 9, 0});
    StartGame(2);
    PressKey(plat::kKeyF8);
    PressKey(plat::kKeyF8);
    const std::filesystem::path folder = state_.Paths.DataFolder;
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "ScreenPic20261217110509.bmp"));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "ScreenPic20261217110509-2.bmp"));
}

}  // namespace
