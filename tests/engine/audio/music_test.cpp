// Music: loading with its error lines, the value mappings, play, pause and stop, the end-of-track rule
// with repeat, auto-play of numbered tracks and the device-loss halt, all on the manual clock.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "audio_engine.h"
#include "engine_thread.h"

namespace {

using engine_audio_test::AudioEngine;
using engine_audio_test::CheckMusicEnd;
using engine_audio_test::MusicState;
using testing::ElementsAre;
using testing::IsEmpty;

ENGINE_TEST(Music, DefaultsAreSetAtStartUp) {
    AudioEngine audio;
    pyl::InitMusicDefaults(MusicState(), pyl::SessionLog(pyl::EngineContext::Current()));
    EXPECT_THAT(audio.Log(), ElementsAre("Initializing Direct Music"));
    const pyl::Music& music = audio.engine.Music();
    EXPECT_EQ(music.Tempo(), 1.0F);
    EXPECT_EQ(music.Volume(), 80.0F);
    EXPECT_EQ(music.Pan(), 50.0F);
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_EQ(MusicState().Graph, nullptr);
}

ENGINE_TEST(Music, LoadPreparesTheTrackAndReportsFailures) {
    AudioEngine audio;
    audio.Start();
    audio.WriteTone("theme.wav", 2.0);
    pyl::Music& music = audio.engine.Music();
    ASSERT_TRUE(music.Load("theme.wav"));
    EXPECT_FLOAT_EQ(music.GetLength(), 1.9F);
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_FALSE(MusicState().Graph->IsRunning());
    EXPECT_EQ(music.GetPosition(), 0.0F);
    ASSERT_TRUE(music.Play());
    EXPECT_TRUE(music.IsPlaying());
    ASSERT_TRUE(music.Load(audio.dir / "theme.wav", true));  // a full path; loading stops what played
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_THAT(audio.Log(), IsEmpty());

    EXPECT_TRUE(music.Play());
    testing_support::WriteText(audio.dir / "notes.ogg", "not music");
    EXPECT_FALSE(music.Load("missing.mp3"));
    EXPECT_FALSE(music.IsPlaying());  // nothing loaded counts as stopped
    EXPECT_EQ(MusicState().Graph, nullptr);
    EXPECT_EQ(music.GetPosition(), 0.0F);
    EXPECT_FALSE(music.Load("notes.ogg"));
    const std::vector<std::string> log = audio.Log();
    ASSERT_EQ(log.size(), 8U);
    EXPECT_THAT(std::vector<std::string>(log.begin(), log.begin() + 4),
                ElementsAre("ERROR: Music.Load()", std::to_string(plat::kAudioFileNotFound), "The file was not found.",
                            "Filename=missing.mp3"));
    EXPECT_EQ(log[4], "ERROR: Music.Load()");
    EXPECT_EQ(log[5], std::to_string(plat::kAudioUnsupportedStream));
    EXPECT_THAT(log[6], testing::StartsWith("The file cannot be played"));
    EXPECT_EQ(log[7], "Filename=notes.ogg");

    // Nothing to play: the play fails with its own lines and the music stays stopped.
    audio.ClearLog();
    EXPECT_FALSE(music.Play());
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_THAT(audio.Log(),
                ElementsAre("ERROR: Music.Play()", std::to_string(plat::kAudioFail), "No music is loaded."));
}

ENGINE_TEST(Music, VolumeAndPanAreClampedStoredAndMapped) {
    AudioEngine audio;
    audio.Start();
    audio.WriteTone("theme.wav", 1.0);
    pyl::Music& music = audio.engine.Music();
    // Before a load the values are only stored; the load applies them.
    music.Volume(55.5F);
    music.Pan(25.0F);
    ASSERT_TRUE(music.Load("theme.wav"));
    EXPECT_EQ(MusicState().Graph->GetVolume(), -1760);
    EXPECT_EQ(MusicState().Graph->GetBalance(), -2500);

    struct Case {
        float given;
        float stored;
        std::int32_t device;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // NaN follows a value in range, so that keeping the old value would show.
    for (const Case c :
         {Case{120.0F, 100.0F, 0}, Case{80.0F, 80.0F, -800}, Case{nan, 0.0F, -4000}, Case{55.5F, 55.5F, -1760},
          Case{0.0F, 0.0F, -4000}, Case{-3.0F, 0.0F, -4000}, Case{infinity, 100.0F, 0}, Case{-infinity, 0.0F, -4000}}) {
        music.Volume(c.given);
        EXPECT_EQ(music.Volume(), c.stored) << "volume " << c.given;
        EXPECT_EQ(MusicState().Graph->GetVolume(), c.device) << "volume " << c.given;
    }
    for (const Case c :
         {Case{0.0F, 0.0F, -5000}, Case{50.0F, 50.0F, 0}, Case{100.0F, 100.0F, 5000}, Case{120.0F, 100.0F, 5000},
          Case{62.5F, 62.5F, 1200}, Case{nan, 50.0F, 0}, Case{-infinity, 0.0F, -5000}}) {
        music.Pan(c.given);
        EXPECT_EQ(music.Pan(), c.stored) << "pan " << c.given;
        EXPECT_EQ(MusicState().Graph->GetBalance(), c.device) << "pan " << c.given;
    }
}

ENGINE_TEST(Music, ATrackEndsATenthOfASecondEarlyAndRepeatsFromItsStart) {
    AudioEngine audio;
    audio.Start();
    audio.WriteTone("theme.wav", 1.0);
    pyl::Music& music = audio.engine.Music();
    ASSERT_TRUE(music.Load("theme.wav"));
    ASSERT_TRUE(music.Play(false));
    audio.clock.Advance(500);
    EXPECT_FLOAT_EQ(music.GetPosition(), 0.5F);
    CheckMusicEnd();
    EXPECT_TRUE(music.IsPlaying());
    audio.clock.Advance(380);  // 0.88 s: not yet past the length of 0.9 s
    CheckMusicEnd();
    EXPECT_TRUE(music.IsPlaying());
    audio.clock.Advance(30);
    CheckMusicEnd();
    EXPECT_FALSE(music.IsPlaying());

    // A stream that ran to its end stays there, so the check still sees it.
    ASSERT_TRUE(music.Play(true, 0.25F));
    audio.clock.Advance(2000);
    EXPECT_FLOAT_EQ(music.GetPosition(), 1.0F);
    CheckMusicEnd();
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_FLOAT_EQ(music.GetPosition(), 0.25F);
    audio.clock.Advance(100);
    EXPECT_FLOAT_EQ(music.GetPosition(), 0.35F);
}

ENGINE_TEST(Music, PauseStopAndMute) {
    AudioEngine audio;
    audio.Start();
    audio.WriteTone("theme.wav", 1.0);
    pyl::Music& music = audio.engine.Music();
    ASSERT_TRUE(music.Load("theme.wav"));
    music.Pause();  // nothing plays: nothing happens
    EXPECT_FALSE(music.IsPlaying());

    music.Mute(true);
    EXPECT_TRUE(music.Play(true, 0.5F));
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_TRUE(MusicState().Repeat);
    EXPECT_EQ(MusicState().StartPosition, 0.0F);
    EXPECT_FALSE(MusicState().Graph->IsRunning());
    music.Mute(false);

    ASSERT_TRUE(music.Play(false));
    audio.clock.Advance(200);
    music.Pause();
    EXPECT_TRUE(music.IsPlaying());  // a pause leaves it set
    audio.clock.Advance(300);
    EXPECT_FLOAT_EQ(music.GetPosition(), 0.2F);
    music.Mute(true);
    music.UnPause();  // muted: stays paused
    audio.clock.Advance(100);
    EXPECT_FLOAT_EQ(music.GetPosition(), 0.2F);
    music.Mute(false);
    music.UnPause();
    audio.clock.Advance(100);
    EXPECT_FLOAT_EQ(music.GetPosition(), 0.3F);

    music.StopMusic();
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_EQ(music.GetPosition(), 0.0F);
    music.UnPause();  // after a stop nothing runs again
    audio.clock.Advance(100);
    EXPECT_EQ(music.GetPosition(), 0.0F);
}

ENGINE_TEST(Music, TempoIsStoredAndGivenAsTheRate) {
    AudioEngine audio;
    audio.Start();
    audio.WriteTone("theme.wav", 2.0);
    pyl::Music& music = audio.engine.Music();
    music.Tempo(2.0F);
    ASSERT_TRUE(music.Load("theme.wav"));
    ASSERT_TRUE(music.Play(false));
    audio.clock.Advance(250);
    EXPECT_FLOAT_EQ(music.GetPosition(), 0.5F);
    // A rate the stream cannot take is stored and leaves the stream as it was; later loads still work.
    music.Tempo(0.0F);
    EXPECT_EQ(music.Tempo(), 0.0F);
    EXPECT_EQ(MusicState().Graph->GetRate(), 2.0);
    ASSERT_TRUE(music.Load("theme.wav"));
    EXPECT_EQ(MusicState().Graph->GetRate(), 1.0);
}

ENGINE_TEST(Music, AutoPlayRunsThroughTheNumberedTracks) {
    AudioEngine audio;
    audio.Start();
    for (int track = 1; track <= 3; ++track) audio.WriteTone("music" + std::to_string(track) + ".wav", 0.5);
    pyl::Music& music = audio.engine.Music();

    music.AutoPlay(1, 3, "wav");
    std::vector<std::string> played = {MusicState().CurrentFile};
    for (int second = 0; second < 4; ++second) {
        audio.clock.Advance(1000);  // the scene's check comes once a second
        CheckMusicEnd();
        played.push_back(MusicState().CurrentFile);
        EXPECT_TRUE(music.IsPlaying());
        EXPECT_TRUE(MusicState().AutoPlay);
    }
    EXPECT_THAT(played, ElementsAre("music1.wav", "music2.wav", "music3.wav", "music1.wav", "music2.wav"));

    // A file loaded by hand during the series plays, and the series then goes on with the next number.
    audio.WriteTone("jingle.wav", 0.3);
    ASSERT_TRUE(music.Load("jingle.wav"));
    ASSERT_TRUE(music.Play(false));
    audio.clock.Advance(1000);
    CheckMusicEnd();
    EXPECT_EQ(MusicState().CurrentFile, "music3.wav");
    EXPECT_TRUE(music.IsPlaying());

    music.AutoPlay(1, 3, "wav", 2);
    EXPECT_EQ(MusicState().CurrentFile, "music2.wav");
    EXPECT_TRUE(music.IsPlaying());
    music.StopMusic();
    EXPECT_FALSE(MusicState().AutoPlay);
}

ENGINE_TEST(Music, AutoPlayEndsAtATrackThatDoesNotLoad) {
    AudioEngine audio;
    audio.Start();
    audio.WriteTone("music1.ogg", 0.5);  // WAV content under another name: found by content
    pyl::Music& music = audio.engine.Music();
    music.AutoPlay(1, 2, "ogg");
    EXPECT_TRUE(music.IsPlaying());
    audio.clock.Advance(1000);
    CheckMusicEnd();
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_FALSE(MusicState().AutoPlay);
    EXPECT_EQ(MusicState().CurrentFile, "music2.ogg");
    EXPECT_THAT(audio.Log(), testing::Contains("Filename=music2.ogg"));

    music.AutoPlay(5, 6, "ogg");  // the first track is missing: no series
    EXPECT_FALSE(MusicState().AutoPlay);
    EXPECT_FALSE(music.IsPlaying());
}

ENGINE_TEST(Music, DeviceLossHaltsAndResumesWhatPlays) {
    AudioEngine audio;
    audio.Start();
    audio.WriteTone("theme.wav", 2.0);
    pyl::Music& music = audio.engine.Music();
    ASSERT_TRUE(music.Load("theme.wav"));
    ASSERT_TRUE(music.Play());
    audio.clock.Advance(300);
    pyl::HaltMusicForDeviceLoss(MusicState());
    audio.clock.Advance(500);
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_FLOAT_EQ(music.GetPosition(), 0.3F);
    pyl::ResumeMusicAfterDeviceLoss(MusicState());
    audio.clock.Advance(100);
    EXPECT_FLOAT_EQ(music.GetPosition(), 0.4F);

    // A paused track runs again after a restore, since it still counts as playing.
    music.Pause();
    pyl::HaltMusicForDeviceLoss(MusicState());
    pyl::ResumeMusicAfterDeviceLoss(MusicState());
    audio.clock.Advance(100);
    EXPECT_FLOAT_EQ(music.GetPosition(), 0.5F);

    pyl::ReleaseMusicGraph(MusicState());
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_EQ(music.GetPosition(), 0.0F);
    CheckMusicEnd();
}

}  // namespace
