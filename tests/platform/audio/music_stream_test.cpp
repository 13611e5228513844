// Music streams on the null device: the formats found by content, position, end, pause and stop, rate,
// volume and balance, and the failures of files that cannot be played.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "audio_fixtures.h"
#include "pylplatform/audio/sound_device.h"
#include "temp_dir.h"

namespace {

using audio_test::AudibleFrames;
using audio_test::DescriptorsOn;
using audio_test::LevelDb;
using audio_test::Sine;

// Both the null device and, by default, the tone files run at this rate, so one mixed frame moves
// a stream by one file frame. 44100 divides evenly by 2, 4 and 10, which gives expected positions
// such as 11025 / 44100 = 0.25 s.
constexpr int kRate = 44100;

// Writes interleaved samples in a libsndfile format; false when this libsndfile cannot write it.
bool WriteSoundFile(const std::string& path, int format, int rate, int channels, const std::vector<float>& samples) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    // A container and codec pair that the linked libsndfile lacks is turned down here, before
    // sf_open could create a file.
    if (sf_format_check(&info) == 0) return false;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) return false;
    // The vector counts single values while sf_writef_float counts frames: 88200 stereo values are
    // 44100 frames.
    const sf_count_t frames = static_cast<sf_count_t>(samples.size()) / channels;
    const bool written = sf_writef_float(file, samples.data(), frames) == frames;
    // sf_close stands first in the condition so that the file is closed even after a short write;
    // with the operands swapped, a failed write would skip the close.
    return sf_close(file) == 0 && written;
}

class MusicStreamTest : public testing::Test {
protected:
    // A one-second 440 Hz tone in a 16-bit WAV file at `rate`.
    std::unique_ptr<plat::MusicStream> OpenTone(int rate = kRate, double seconds = 1.0) {
        // The name is the same on each call, so a second call in one test overwrites the file. A
        // test that opens several tones lets the earlier stream go first, as the loop over rates
        // does.
        const std::string path = dir_ / "tone.wav";
        // EXPECT is used because the ASSERT macros only compile in functions returning void. A
        // failure is recorded and the helper still goes on to return its pointer.
        EXPECT_TRUE(WriteSoundFile(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, rate, 1,
                                   Sine(440.0, rate, static_cast<int>(rate * seconds), 0.5F)));
        std::unique_ptr<plat::MusicStream> stream;
        EXPECT_TRUE(device_->OpenMusic(path, stream).Ok());
        return stream;
    }

    // Members are destroyed in reverse order, so the device goes before the directory, and a
    // test's own streams go before both.
    testing_support::TempDir dir_;
    std::unique_ptr<plat::SoundDevice> device_ = plat::SoundDevice::OpenNull(kRate);
};

TEST_F(MusicStreamTest, FormatsAreFoundByContentNotByName) {
    struct Case {
        const char* name;
        int format;
        const char* fileName;  // deliberately misleading
    };
    // Each extension belongs to another format, so choosing a decoder by name would pick the wrong
    // one. A libsndfile without one of these encoders ends the test at the fixture's ASSERT.
    const Case cases[] = {
        {"WAV", SF_FORMAT_WAV | SF_FORMAT_PCM_16, "track.mp3"},
        {"FLAC", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, "track.ogg"},
        {"Ogg Vorbis", SF_FORMAT_OGG | SF_FORMAT_VORBIS, "track.wav"},
        {"MP3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, "track.flac"},
    };
    const std::vector<float> tone = Sine(440.0, kRate, kRate, 0.5F, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir_ / c.fileName;
        ASSERT_TRUE(WriteSoundFile(path, c.format, kRate, 2, tone)) << "cannot write the fixture";
        std::unique_ptr<plat::MusicStream> stream;
        const plat::AudioResult result = device_->OpenMusic(path, stream);
        ASSERT_TRUE(result.Ok()) << result.description;
        EXPECT_NEAR(stream->GetDuration(), 1.0, 0.06);  // lossy coders add a little padding
        EXPECT_FALSE(stream->IsRunning());
        stream->Run();
        // Skip the coders' start-up frames, then compare the level with the tone's (-9 dB RMS).
        device_->MixFrames(kRate / 10);
        // This is the second tenth of a second, which is why the position is then 2 * 4410 / 44100
        // = 0.2.
        const std::vector<float> mixed = device_->MixFrames(kRate / 10);
        EXPECT_NEAR(stream->GetCurrentPosition(), 0.2, 1e-6);
        // A sine's RMS is its amplitude over the square root of two: 0.5 gives 0.354, or -9.03 dB.
        // The window of 4410 frames holds 440 * 0.1 = 44 whole periods, so no partial cycle shifts
        // the measurement.
        EXPECT_NEAR(LevelDb(mixed, 0, 0, kRate / 10), 20.0 * std::log10(0.5 / std::sqrt(2.0)), 0.5);
        EXPECT_NEAR(LevelDb(mixed, 1, 0, kRate / 10), 20.0 * std::log10(0.5 / std::sqrt(2.0)), 0.5);
    }
}

TEST_F(MusicStreamTest, AStreamHaltsAtItsEndAndItsPositionStaysThere) {
    const auto stream = OpenTone();
    EXPECT_DOUBLE_EQ(stream->GetDuration(), 1.0);
    stream->Run();
    device_->MixFrames(kRate / 2);
    EXPECT_DOUBLE_EQ(stream->GetCurrentPosition(), 0.5);
    EXPECT_TRUE(stream->IsRunning());
    // Twice as much is asked for as the file has left: 22050 frames may sound and the other 22050
    // must be silence.
    const std::vector<float> tail = device_->MixFrames(kRate);
    EXPECT_LE(AudibleFrames(tail), static_cast<std::size_t>(kRate / 2));
    EXPECT_FALSE(stream->IsRunning());
    EXPECT_DOUBLE_EQ(stream->GetCurrentPosition(), 1.0);
    // Passes mixed after the halt must not push the position beyond the duration.
    device_->MixFrames(1000);
    EXPECT_DOUBLE_EQ(stream->GetCurrentPosition(), 1.0);

    // Moving the position makes it playable again; Stop goes back to the start.
    ASSERT_EQ(stream->SetCurrentPosition(0.75), plat::kAudioOk);
    stream->Run();
    device_->MixFrames(kRate / 10);
    EXPECT_NEAR(stream->GetCurrentPosition(), 0.85, 1e-9);
    // Unlike Pause, Stop also rewinds, so the position expected next is 0 and not 0.85.
    stream->Stop();
    EXPECT_FALSE(stream->IsRunning());
    EXPECT_DOUBLE_EQ(stream->GetCurrentPosition(), 0.0);
    EXPECT_EQ(AudibleFrames(device_->MixFrames(100)), 0U);
}

TEST_F(MusicStreamTest, PauseHaltsWhereTheStreamStands) {
    const auto stream = OpenTone();
    stream->Run();
    device_->MixFrames(kRate / 4);
    stream->Pause();
    EXPECT_FALSE(stream->IsRunning());
    EXPECT_EQ(AudibleFrames(device_->MixFrames(1000)), 0U);
    EXPECT_DOUBLE_EQ(stream->GetCurrentPosition(), 0.25);
    stream->Run();
    // The 1000 frames mixed during the pause must not count: the position reaches 0.25 + 0.25 =
    // 0.5, where a stream that kept moving silently would stand near 0.523.
    device_->MixFrames(kRate / 4);
    EXPECT_DOUBLE_EQ(stream->GetCurrentPosition(), 0.5);
}

TEST_F(MusicStreamTest, SeekingPastTheEndStopsAtTheEnd) {
    const auto stream = OpenTone();
    // A position beyond the end is accepted and clamped to the duration, while a negative one or
    // NaN is refused. NaN needs its own case because it compares false with every number, so a
    // plain "less than zero" test would let it through.
    EXPECT_EQ(stream->SetCurrentPosition(5.0), plat::kAudioOk);
    EXPECT_DOUBLE_EQ(stream->GetCurrentPosition(), 1.0);
    for (const double bad : {-0.5, std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_EQ(stream->SetCurrentPosition(bad), plat::kAudioInvalidParam);
    }
    // Run at the end neither wraps round to the start nor keeps the stream running: the next pass
    // halts it where it stands.
    stream->Run();
    device_->MixFrames(10);
    EXPECT_FALSE(stream->IsRunning());
    EXPECT_DOUBLE_EQ(stream->GetCurrentPosition(), 1.0);
}

TEST_F(MusicStreamTest, RateChangesTheSpeedOfPlay) {
    struct Case {
        int fileRate;
        double rate;
        // The seconds of the file used up by 0.1 s of output, which is 0.1 * rate whatever the
        // file's own sample rate.
        double secondsPerTenthOfASecond;
    };
    // In the last case each device frame advances 1.5 * 22050 / 44100 = 0.75 file frames, so 4410
    // of them cover 3307.5 file frames, or 0.15 s. The position must therefore keep fractions of a
    // frame: half a frame is about 2e-5 s, far above the 1e-9 tolerance.
    for (const Case c : {Case{kRate, 1.0, 0.1}, Case{kRate, 2.0, 0.2}, Case{kRate, 0.5, 0.05}, Case{22050, 1.0, 0.1},
                         Case{22050, 1.5, 0.15}}) {
        SCOPED_TRACE(std::to_string(c.fileRate) + " Hz at rate " + std::to_string(c.rate));
        const auto stream = OpenTone(c.fileRate);
        ASSERT_EQ(stream->SetRate(c.rate), plat::kAudioOk);
        EXPECT_EQ(stream->GetRate(), c.rate);
        stream->Run();
        device_->MixFrames(kRate / 10);
        EXPECT_NEAR(stream->GetCurrentPosition(), c.secondsPerTenthOfASecond, 1e-9);
    }
    const auto stream = OpenTone();
    for (const double bad : {0.0, -1.0, 101.0, std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_EQ(stream->SetRate(bad), plat::kAudioInvalidParam);
    }
    // Refused rates leave the earlier one in force.
    EXPECT_EQ(stream->GetRate(), 1.0);
}

// Music played faster than the device's rate is filtered too: a 30 kHz tone in a 96 kHz file would
// alias to 14.1 kHz at 44.1 kHz; a 5 kHz tone passes. The file is longer than the decoder's chunk, so
// the filter reads across chunk boundaries.
TEST_F(MusicStreamTest, PlayingFasterThanTheDeviceFiltersOutWhatWouldAlias) {
    struct Case {
        double hertz;
        double minDb;  // relative to the tone's level in the file
        double maxDb;
    };
    // The 30 kHz tone must come out at least 40 dB down, while the 5 kHz one may lose only 0.3 dB.
    // Exact silence measures as minus infinity and would miss even the -200 bound.
    for (const Case c : {Case{30000.0, -200.0, -40.0}, Case{5000.0, -0.3, 0.2}}) {
        SCOPED_TRACE(c.hertz);
        const std::string path = dir_ / "high.wav";
        ASSERT_TRUE(
            WriteSoundFile(path, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 96000, 2, Sine(c.hertz, 96000, 96000, 0.5F, 2)));
        std::unique_ptr<plat::MusicStream> stream;
        ASSERT_TRUE(device_->OpenMusic(path, stream).Ok());
        stream->Run();
        const std::vector<float> mixed = device_->MixFrames(kRate / 2);
        const double toneDb = 20.0 * std::log10(0.5 / std::sqrt(2.0));
        for (int channel = 0; channel < 2; ++channel) {
            // The first 1000 frames are left out to keep the start of play out of the level; the
            // remaining 21050 are measured relative to the tone's -9.03 dB.
            const double levelDb = LevelDb(mixed, channel, 1000, kRate / 2 - 1000) - toneDb;
            EXPECT_GE(levelDb, c.minDb);
            EXPECT_LE(levelDb, c.maxDb);
        }
    }
}

TEST_F(MusicStreamTest, VolumeAndBalanceAttenuateInHundredthsOfADecibel) {
    const auto stream = OpenTone();
    stream->Run();
    // The level at full volume is the reference, so the cases compare pure differences. This
    // window and each case use up 0.1 s of the one-second tone, which leaves room for nine cases
    // at most before it ends.
    const double fullDb = LevelDb(device_->MixFrames(kRate / 10), 0, 0, kRate / 10);
    struct Case {
        std::int32_t volume;
        std::int32_t balance;
        double leftDb;
        double rightDb;
    };
    // Negative balance lowers the right channel and positive balance the left, on top of the
    // volume: -1000 with balance 5000 gives -10 - 50 = -60 dB left and -10 dB right.
    for (const Case c : {Case{-800, 0, -8.0, -8.0}, Case{-4000, 0, -40.0, -40.0}, Case{0, -2500, 0.0, -25.0},
                         Case{-1000, 5000, -60.0, -10.0}}) {
        SCOPED_TRACE("volume " + std::to_string(c.volume) + " balance " + std::to_string(c.balance));
        ASSERT_EQ(stream->SetVolume(c.volume), plat::kAudioOk);
        ASSERT_EQ(stream->SetBalance(c.balance), plat::kAudioOk);
        EXPECT_EQ(stream->GetVolume(), c.volume);
        EXPECT_EQ(stream->GetBalance(), c.balance);
        const std::vector<float> mixed = device_->MixFrames(kRate / 10);
        EXPECT_NEAR(LevelDb(mixed, 0, 0, kRate / 10) - fullDb, c.leftDb, 0.1);
        EXPECT_NEAR(LevelDb(mixed, 1, 0, kRate / 10) - fullDb, c.rightDb, 0.1);
    }
    // Volume only attenuates, so 0 is its top and 1 is already out of range.
    EXPECT_EQ(stream->SetVolume(1), plat::kAudioInvalidParam);
    EXPECT_EQ(stream->SetBalance(-10001), plat::kAudioInvalidParam);
}

TEST_F(MusicStreamTest, TheFileOfAStreamIsNotInheritedByStartedProgramsAndClosesWithIt) {
    {
        // The inner scope destroys the stream before the descriptors are looked up again.
        const std::unique_ptr<plat::MusicStream> stream = OpenTone();
        ASSERT_NE(stream, nullptr);
        // Comparing the whole vector checks two things at once: exactly one descriptor is open on
        // the file, and it is marked close-on-exec.
        EXPECT_EQ(DescriptorsOn(dir_ / "tone.wav"), std::vector<bool>{true});
    }
    EXPECT_TRUE(DescriptorsOn(dir_ / "tone.wav").empty());
    // A refused file is not left open either.
    testing_support::WriteText(dir_ / "notes.ogg", "no music here\n");
    std::unique_ptr<plat::MusicStream> stream;
    EXPECT_EQ(device_->OpenMusic(dir_ / "notes.ogg", stream).number, plat::kAudioUnsupportedStream);
    EXPECT_TRUE(DescriptorsOn(dir_ / "notes.ogg").empty());
}

TEST_F(MusicStreamTest, FilesThatCannotPlayAreRefused) {
    std::unique_ptr<plat::MusicStream> stream;
    EXPECT_EQ(device_->OpenMusic(dir_ / "missing.mp3", stream).number, plat::kAudioFileNotFound);
    // A directory is reported like a missing file, not as an unsupported stream.
    EXPECT_EQ(device_->OpenMusic(dir_.Path().string(), stream).number, plat::kAudioFileNotFound);
    // Files that are no music, some of them looking like MPEG audio at first: refused, and the decoders
    // tried on them leave nothing on standard error.
    std::vector<std::uint8_t> noise(3000);
    // Computed bytes look irregular yet are the same on each run, so a failure can be repeated.
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<std::uint8_t>((i * 7919U) >> 3U);
    std::vector<std::uint8_t> frameHeader = {0xFF, 0xFB, 0x90, 0x64};
    frameHeader.insert(frameHeader.end(), noise.begin(), noise.end());
    std::vector<std::uint8_t> tag = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 16};
    tag.resize(26, 0);
    tag.insert(tag.end(), noise.begin(), noise.end());
    const std::string text = "these are not the sounds you are looking for\n";
    const std::pair<const char*, std::vector<std::uint8_t>> files[] = {
        {"notes.mp3", std::vector<std::uint8_t>(text.begin(), text.end())},
        {"frame.mp3", frameHeader},
        {"tag.mp3", tag},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        testing_support::WriteBytes(dir_ / name, bytes);
        // Google Test allows one capture of standard error at a time, so each round must end its
        // own before the next begins. The checks come after that and are EXPECTs, so none of them
        // can leave a capture open.
        testing::internal::CaptureStderr();
        const plat::AudioResult result = device_->OpenMusic(dir_ / name, stream);
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(result.number, plat::kAudioUnsupportedStream);
        EXPECT_FALSE(result.description.empty());
        EXPECT_EQ(stream, nullptr);
        EXPECT_EQ(printed, "");
    }
    // Standard error works as before afterwards.
    testing::internal::CaptureStderr();
    std::fputs("still here\n", stderr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "still here\n");
}

}  // namespace
