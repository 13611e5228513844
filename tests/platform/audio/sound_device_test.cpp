// The sound device: choice of output, buffers from files, the null output in step with a clock, and
// the hand-over between the program's thread and a mixing thread (the SDL output's, or one of the test's).
#include "pylplatform/audio/sound_device.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

#include "audio_fixtures.h"
#include "temp_dir.h"

namespace {

using audio_test::Constant;
using audio_test::MakeWav;

TEST(SoundDevice, HeadlessRunsGetTheNullOutput) {
    ASSERT_EQ(setenv("PYL_HEADLESS", "1", 1), 0);
    const auto device = plat::SoundDevice::OpenDefault();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->Output(), plat::AudioOutput::Null);
    EXPECT_EQ(device->SampleRate(), plat::kDefaultMixRate);
}

TEST(SoundDevice, BuffersComeFromWavFilesAndBadFilesAreReported) {
    testing_support::TempDir dir;
    const auto device = plat::SoundDevice::OpenNull();
    testing_support::WriteBytes(dir / "ok.wav", MakeWav(1, 16, 22050, Constant(0.5F, 100)));
    std::vector<std::uint8_t> cut = MakeWav(1, 16, 22050, Constant(0.5F, 100));
    cut.resize(30);  // inside the format chunk
    testing_support::WriteBytes(dir / "cut.wav", cut);

    std::unique_ptr<plat::SoundBuffer> buffer;
    ASSERT_TRUE(device->CreateSoundBuffer(dir / "ok.wav", buffer).Ok());
    EXPECT_EQ(buffer->GetSize(), 200U);
    EXPECT_EQ(buffer->Format().samplesPerSec, 22050U);

    std::unique_ptr<plat::SoundBuffer> bad;
    EXPECT_EQ(device->CreateSoundBuffer(dir / "cut.wav", bad).number, plat::kAudioBadFormat);
    EXPECT_EQ(device->CreateSoundBuffer(dir / "none.wav", bad).number, plat::kAudioFileNotFound);
    EXPECT_EQ(bad, nullptr);
}

TEST(SoundDevice, TheNullOutputCanKeepPaceWithAClock) {
    const auto device = plat::SoundDevice::OpenNull(1000);  // one frame per millisecond
    const auto buffer = [&] {
        plat::WaveData wave;
        EXPECT_TRUE(plat::ParseWav(MakeWav(1, 8, 1000, Constant(0.5F, 500)), wave).Ok());
        std::unique_ptr<plat::SoundBuffer> made;
        EXPECT_TRUE(device->CreateSoundBuffer(wave, made).Ok());
        return made;
    }();
    // Start just below the wrap of the millisecond counter.
    std::int32_t now = INT32_MAX - 50;
    device->FollowClock([&now] { return now; });
    buffer->Play(0);
    now = static_cast<std::int32_t>(static_cast<std::uint32_t>(now) + 120U);
    EXPECT_EQ(buffer->GetCurrentPosition(), 120U);
    now += 200;
    EXPECT_EQ(buffer->GetCurrentPosition(), 320U);
    now -= 100;  // a clock set back moves nothing, then counts on from there
    EXPECT_EQ(buffer->GetCurrentPosition(), 320U);
    now += 100;
    EXPECT_EQ(buffer->GetCurrentPosition(), 420U);
    now += 100;
    EXPECT_EQ(buffer->GetStatus(), 0U);
    device->FollowClock({});
    buffer->Play(0);
    now += 1000;
    EXPECT_EQ(buffer->GetCurrentPosition(), 0U);
}

// After a long quiet spell (no frame ran, nothing asked) one call brings every sound up to the clock:
// looping sounds stand where they would after mixing the whole spell, a sound played once and a music
// stream have ended. Mixing the spell frame by frame would take hours; the catch-up only mixes its end.
TEST(SoundDevice, ACatchUpAfterALongQuietSpellMovesPositionsByArithmetic) {
    testing_support::TempDir dir;
    std::int32_t now = 0;  // the device's clock: it must outlive the device, which reads it until it closes
    const auto device = plat::SoundDevice::OpenNull(plat::kDefaultMixRate);
    plat::WaveData wave;
    ASSERT_TRUE(plat::ParseWav(MakeWav(2, 16, 22050, Constant(0.3F, 1000, 2)), wave).Ok());
    struct Voice {
        std::uint32_t frequency;  // playback rates whose step over 44100 Hz is exact in binary
        bool looping;
    };
    const Voice voices[] = {{44100, true}, {22050, true}, {88200, true}, {11025, true},
                            {44100, true}, {22050, true}, {88200, true}, {22050, false}};
    std::vector<std::unique_ptr<plat::SoundBuffer>> buffers;
    for (const Voice& voice : voices) {
        buffers.emplace_back();
        ASSERT_TRUE(device->CreateSoundBuffer(wave, buffers.back()).Ok());
        ASSERT_EQ(buffers.back()->SetFrequency(voice.frequency), plat::kAudioOk);
    }
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open((dir / "music.wav").c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr);
    const std::vector<float> tone = audio_test::Sine(220.0, 44100, 44100, 0.3F);
    sf_writef_float(file, tone.data(), static_cast<sf_count_t>(tone.size()));
    sf_close(file);
    std::unique_ptr<plat::MusicStream> stream;
    ASSERT_TRUE(device->OpenMusic(dir / "music.wav", stream).Ok());

    device->FollowClock([&now] { return now; });
    for (std::size_t i = 0; i < buffers.size(); ++i) buffers[i]->Play(voices[i].looping ? plat::kPlayLooping : 0);
    stream->Run();
    constexpr std::int64_t kSpellMs = 20LL * 24 * 3600 * 1000;  // twenty days
    now = static_cast<std::int32_t>(kSpellMs);
    for (std::size_t i = 0; i < buffers.size(); ++i) {
        SCOPED_TRACE(i);
        if (!voices[i].looping) {
            EXPECT_EQ(buffers[i]->GetStatus(), 0U);
            EXPECT_EQ(buffers[i]->GetCurrentPosition(), 0U);
            continue;
        }
        const std::int64_t sourceFrames = kSpellMs * 44100 / 1000 * voices[i].frequency / 44100;
        EXPECT_EQ(buffers[i]->GetStatus(), plat::kBufferStatusPlaying | plat::kBufferStatusLooping);
        EXPECT_EQ(buffers[i]->GetCurrentPosition(), static_cast<std::uint32_t>(sourceFrames % 1000) * 4U);
    }
    EXPECT_FALSE(stream->IsRunning());
    EXPECT_DOUBLE_EQ(stream->GetCurrentPosition(), 1.0);
    // Later calls follow on as before.
    now += 10;
    EXPECT_EQ(buffers[0]->GetCurrentPosition(),
              static_cast<std::uint32_t>((kSpellMs * 44100 / 1000 + 441) % 1000) * 4U);
}

// Everything the program's thread does while another thread mixes. Run under ThreadSanitizer, this
// shows the hand-over is locked; in any build it shows nothing is lost or freed while in use.
TEST(SoundDevice, TheProgramThreadAndAMixingThreadShareTheMixerSafely) {
    testing_support::TempDir dir;
    const auto device = plat::SoundDevice::OpenNull();
    SF_INFO info{};
    info.samplerate = 22050;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open((dir / "music.wav").c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr);
    const std::vector<float> tone = audio_test::Sine(220.0, 22050, 22050, 0.3F);
    sf_writef_float(file, tone.data(), static_cast<sf_count_t>(tone.size()));
    sf_close(file);

    std::atomic<bool> done{false};
    std::thread mixer([&] {
        while (!done.load()) device->MixFrames(64);
    });
    plat::WaveData wave;
    ASSERT_TRUE(plat::ParseWav(MakeWav(2, 16, 44100, Constant(0.2F, 2000, 2)), wave).Ok());
    for (int round = 0; round < 200; ++round) {
        std::unique_ptr<plat::SoundBuffer> buffer;
        ASSERT_TRUE(device->CreateSoundBuffer(wave, buffer).Ok());
        buffer->SetVolume(-round);
        buffer->SetPan(round * 10);
        buffer->Play(round % 2 == 0 ? plat::kPlayLooping : 0);
        std::unique_ptr<plat::SoundBuffer> duplicate;
        ASSERT_TRUE(device->DuplicateSoundBuffer(*buffer, duplicate).Ok());
        duplicate->SetFrequency(30000);
        duplicate->Play(0);
        (void)buffer->GetCurrentPosition();
        (void)duplicate->GetStatus();
        buffer->SetCurrentPosition(400);
        if (round % 3 == 0) buffer->Stop();

        std::unique_ptr<plat::MusicStream> stream;
        if (round % 20 == 0) {
            ASSERT_TRUE(device->OpenMusic(dir / "music.wav", stream).Ok());
            stream->SetRate(1.5);
            stream->Run();
            stream->SetCurrentPosition(0.5);
            (void)stream->GetCurrentPosition();
            stream->Pause();
            stream->Run();
        }
    }
    done.store(true);
    mixer.join();
}

// SDL's "dummy" driver needs no sound card but runs a real audio thread, so the SDL output and its
// callback are exercised here too.
TEST(SoundDevice, TheSdlOutputMixesOnItsAudioThread) {
    ASSERT_EQ(setenv("SDL_AUDIODRIVER", "dummy", 1), 0);
    std::unique_ptr<plat::SoundDevice> device;
    const plat::AudioResult opened = plat::SoundDevice::OpenSdl(device);
    if (!opened.Ok()) GTEST_SKIP() << opened.description;
    EXPECT_EQ(device->Output(), plat::AudioOutput::Sdl);
    EXPECT_TRUE(device->MixFrames(100).empty());

    plat::WaveData wave;
    ASSERT_TRUE(plat::ParseWav(MakeWav(1, 16, 44100, Constant(0.1F, 44100)), wave).Ok());
    std::unique_ptr<plat::SoundBuffer> buffer;
    ASSERT_TRUE(device->CreateSoundBuffer(wave, buffer).Ok());
    buffer->Play(plat::kPlayLooping);
    // Wait (at most ten seconds) for the audio thread to move the play position.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (buffer->GetCurrentPosition() == 0 && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_NE(buffer->GetCurrentPosition(), 0U);
    buffer->Stop();
    device.reset();  // closes the output while the buffer still exists
    EXPECT_EQ(buffer->GetStatus(), 0U);
}

}  // namespace
