// Sound buffers on the null device: levels of the four PCM layouts, the volume and pan law, frequency,
// play positions, looping, the end of a sound played once, and duplicates.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "audio_fixtures.h"
#include "pylplatform/audio/sound_device.h"

namespace {

using audio_test::AudibleFrames;
using audio_test::Constant;
using audio_test::LevelDb;
using audio_test::MakeWav;
using audio_test::Sine;

// Plays small WAV sounds, built in memory, through a device with no real output and checks the
// mixed samples and the buffers' reported state. A test makes a buffer with the fixture's helper
// or directly from parsed WAV data, sets it up, calls Play and then pulls frames with MixFrames.
// That call also moves the play positions, so the order of Play, MixFrames and the getters decides
// what a check sees. Mixed output is interleaved stereo: frame i has its left sample at 2 * i and
// its right at 2 * i + 1. Sounds stored at kBufferRate advance one source frame per mixed frame,
// which lets many tests compare frame by frame.
constexpr int kBufferRate = 44100;

class SoundBufferTest : public testing::Test {
protected:
    // Takes samples interleaved by channel. The checks are EXPECT because gtest's ASSERT macros
    // return without a value and cannot be used in a function that returns one; after a failure
    // here the test goes on, possibly with a null buffer.
    std::unique_ptr<plat::SoundBuffer> Make(int channels, int bits, int rate, const std::vector<float>& samples) {
        plat::WaveData wave;
        EXPECT_TRUE(plat::ParseWav(MakeWav(channels, bits, rate, samples), wave).Ok());
        std::unique_ptr<plat::SoundBuffer> buffer;
        EXPECT_TRUE(device_->CreateSoundBuffer(wave, buffer).Ok());
        return buffer;
    }

    // gtest builds a new fixture object for each test, so no buffer or position carries over from
    // one to the next. Buffers local to a test body are destroyed before this device is.
    std::unique_ptr<plat::SoundDevice> device_ = plat::SoundDevice::OpenNull(kBufferRate);
};

TEST_F(SoundBufferTest, EveryPcmLayoutPlaysAtItsLevel) {
    struct Case {
        int channels;
        int bits;
        // Allows for rounding to the stored width: 1/64 is two steps of an 8-bit sample (1/128
        // each), and 1e-4 is about three steps of a 16-bit one (1/32768 each).
        float tolerance;
    };
    for (const Case c : {Case{1, 8, 1.0F / 64}, Case{2, 8, 1.0F / 64}, Case{1, 16, 1e-4F}, Case{2, 16, 1e-4F}}) {
        SCOPED_TRACE(std::to_string(c.channels) + " channels, " + std::to_string(c.bits) + " bits");
        // Left 0.5, right -0.25 (a mono sound plays its one channel on both sides).
        std::vector<float> samples;
        for (int i = 0; i < 10; ++i) {
            samples.push_back(0.5F);
            if (c.channels == 2) samples.push_back(-0.25F);
        }
        const auto buffer = Make(c.channels, c.bits, kBufferRate, samples);
        // The size is in bytes, not frames: ten stereo 16-bit frames give 10 * 2 * 16 / 8 = 40,
        // ten mono 8-bit frames give 10.
        EXPECT_EQ(buffer->GetSize(), 10U * c.channels * c.bits / 8);
        buffer->Play(0);
        const std::vector<float> mixed = device_->MixFrames(10);
        for (int i = 0; i < 10; ++i) {
            EXPECT_NEAR(mixed[2 * i], 0.5F, c.tolerance);
            EXPECT_NEAR(mixed[2 * i + 1], c.channels == 2 ? -0.25F : 0.5F, c.tolerance);
        }
    }
}

// 8-bit samples are unsigned with 128 as silence: every byte value gives exactly (value - 128) / 128.
TEST_F(SoundBufferTest, EightBitSamplesAreOffsetByHalfTheirRange) {
    // Raw bytes go into the file, so no conversion from float in the test can blur which byte
    // value is being checked.
    std::vector<std::uint8_t> ramp(256);
    for (int i = 0; i < 256; ++i) ramp[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    plat::WaveData wave;
    ASSERT_TRUE(plat::ParseWav(audio_test::MakeWavPcm(1, 8, kBufferRate, ramp), wave).Ok());
    std::unique_ptr<plat::SoundBuffer> buffer;
    ASSERT_TRUE(device_->CreateSoundBuffer(wave, buffer).Ok());
    buffer->Play(0);
    const std::vector<float> mixed = device_->MixFrames(256);
    for (int i = 0; i < 256; ++i) {
        SCOPED_TRACE(i);
        // Exact equality is fair here: a multiple of 1/128 has an exact float value. Byte 0 gives
        // -1.0, byte 128 gives 0.0 and byte 255 gives 0.9921875.
        EXPECT_EQ(mixed[2 * static_cast<std::size_t>(i)], static_cast<float>(i - 128) / 128.0F);
        EXPECT_EQ(mixed[2 * static_cast<std::size_t>(i) + 1], static_cast<float>(i - 128) / 128.0F);
    }
}

// Loud sounds add up past full scale; the mix is held within -1..1 and never wraps or overshoots.
TEST_F(SoundBufferTest, TheMixStaysWithinFullScale) {
    std::vector<float> samples;
    for (int i = 0; i < 100; ++i) samples.insert(samples.end(), {0.9F, -0.9F});  // left high, right low
    // Holds all four buffers until the mix is done, so that they sound together: the plain sum
    // would be 4 * 0.9 = 3.6 on the left and -3.6 on the right, testing both limits at once.
    std::vector<std::unique_ptr<plat::SoundBuffer>> loud;
    for (int i = 0; i < 4; ++i) {
        loud.push_back(Make(2, 16, kBufferRate, samples));
        loud.back()->Play(0);
    }
    const std::vector<float> mixed = device_->MixFrames(100);
    for (std::size_t i = 0; i < 100; ++i) {
        EXPECT_EQ(mixed[2 * i], 1.0F);
        EXPECT_EQ(mixed[2 * i + 1], -1.0F);
    }
}

// A sound played faster than the device's rate is filtered before it is resampled: a tone above the
// device's Nyquist frequency would otherwise fold back as an audible alias; a tone well below passes.
TEST_F(SoundBufferTest, PlayingFasterThanTheDeviceFiltersOutWhatWouldAlias) {
    struct Case {
        double hertz;
        int fileRate;
        std::uint32_t frequency;  // 0: the file's own
        // The -200 in the cases that must be filtered out is a very loose floor, but not an absent
        // one: exact silence measures as minus infinity and would fail it.
        double minDb;             // relative to the tone's level in the file
        double maxDb;
    };
    const Case cases[] = {
        {30000.0, 96000, 0, -200.0, -40.0},  // would alias to 14.1 kHz
        {1000.0, 96000, 0, -0.2, 0.2},          {10000.0, 96000, 0, -0.5, 0.2},
        {10000.0, 22050, 66150, -200.0, -40.0},  // played at three times its rate: 30 kHz again
        {3000.0, 22050, 66150, -1.0, 0.2},       // 9 kHz once played
        {18000.0, 44100, 0, -0.2, 0.2},          // at the device's rate nothing is filtered
    };
    for (const Case c : cases) {
        SCOPED_TRACE(std::to_string(c.hertz) + " Hz in a " + std::to_string(c.fileRate) + " Hz file");
        const auto buffer = Make(2, 16, c.fileRate, Sine(c.hertz, c.fileRate, c.fileRate, 0.5F, 2));
        if (c.frequency != 0) {
            ASSERT_EQ(buffer->SetFrequency(c.frequency), plat::kAudioOk);
        }
        buffer->Play(plat::kPlayLooping);  // one second holds whole periods, so the loop is seamless
        // Half a second of output. The files hold one second, so those played at three times their
        // rate last a third of a second and wrap once within this mix.
        const std::vector<float> mixed = device_->MixFrames(kBufferRate / 2);
        // The RMS level of a sine is its amplitude over the square root of two: 0.5 gives about
        // 0.354, or -9.03 dB. Subtracting it leaves the gain of the playback path alone.
        const double toneDb = 20.0 * std::log10(0.5 / std::sqrt(2.0));
        for (int channel = 0; channel < 2; ++channel) {
            // Measuring from frame 1000 keeps the start of playback out of the level.
            const double levelDb = LevelDb(mixed, channel, 1000, kBufferRate / 2 - 1000) - toneDb;
            EXPECT_GE(levelDb, c.minDb);
            EXPECT_LE(levelDb, c.maxDb);
        }
    }
}

// Volume lowers both sides; a positive pan lowers the left and a negative one the right, and the
// two add up in decibels. Volume -600 with pan 1000 gives -16 dB left and -6 dB right. The extreme
// value 10000 is a special case: it means true silence, not -100 dB.
TEST_F(SoundBufferTest, VolumeAndPanAttenuateInHundredthsOfADecibel) {
    struct Case {
        std::int32_t volume;
        std::int32_t pan;
        double leftDb;  // relative to full volume; below -200 means silent
        double rightDb;
    };
    const Case cases[] = {
        {0, 0, 0.0, 0.0},       {-600, 0, -6.0, -6.0},     {-2000, 0, -20.0, -20.0}, {0, 3000, -30.0, 0.0},
        {0, -1500, 0.0, -15.0}, {-600, 1000, -16.0, -6.0}, {-350, -250, -3.5, -6.0}, {0, 10000, -999, 0.0},
        {0, -10000, 0.0, -999}, {-10000, 0, -999, -999},
    };
    const auto buffer = Make(1, 16, kBufferRate, Sine(1000.0, kBufferRate, kBufferRate / 10, 0.5F));
    buffer->Play(0);
    // The reference is measured rather than calculated, so the cases below test only the change in
    // gain. One side is enough, as volume and pan are still at their defaults. The mix is exactly
    // as long as the sound, which therefore ends and rewinds, and each later Play starts from its
    // first frame.
    const double fullDb = LevelDb(device_->MixFrames(kBufferRate / 10), 0, 0, kBufferRate / 10);
    for (const Case& c : cases) {
        SCOPED_TRACE("volume " + std::to_string(c.volume) + " pan " + std::to_string(c.pan));
        ASSERT_EQ(buffer->SetVolume(c.volume), plat::kAudioOk);
        ASSERT_EQ(buffer->SetPan(c.pan), plat::kAudioOk);
        EXPECT_EQ(buffer->GetVolume(), c.volume);
        EXPECT_EQ(buffer->GetPan(), c.pan);
        buffer->Play(0);
        const std::vector<float> mixed = device_->MixFrames(kBufferRate / 10);
        for (int channel = 0; channel < 2; ++channel) {
            const double expected = channel == 0 ? c.leftDb : c.rightDb;
            const double level = LevelDb(mixed, channel, 0, kBufferRate / 10) - fullDb;
            // Silence has no finite level: the logarithm of zero is minus infinity, which
            // EXPECT_NEAR could not compare with the -999 marker.
            if (expected < -200) {
                EXPECT_TRUE(std::isinf(level)) << "channel " << channel << " at " << level << " dB";
            } else {
                EXPECT_NEAR(level, expected, 0.1) << "channel " << channel;
            }
        }
    }
}

// The length in mixed frames is 8820 * 44100 / frequency, so 88200 Hz gives 4410 and 22050 Hz
// gives 17640. The steps through the source are 1, 2 or 0.5 frames, exact in binary, so the counts
// can be compared exactly. A frequency of 0 selects the file's own rate, and the getter then
// reports that rate, not 0.
TEST_F(SoundBufferTest, FrequencySetsTheLength) {
    struct Case {
        int fileRate;
        std::uint32_t frequency;
        std::size_t frames;
        std::uint32_t reported;
    };
    for (const Case c :
         {Case{kBufferRate, 0, 8820, kBufferRate}, Case{kBufferRate, 88200, 4410, 88200},
          Case{kBufferRate, 22050, 17640, 22050}, Case{22050, 0, 17640, 22050}, Case{22050, 44100, 8820, 44100}}) {
        SCOPED_TRACE(std::to_string(c.fileRate) + " Hz file at " + std::to_string(c.frequency));
        const auto buffer = Make(1, 16, c.fileRate, Constant(0.5F, 8820));
        ASSERT_EQ(buffer->SetFrequency(c.frequency), plat::kAudioOk);
        EXPECT_EQ(buffer->GetFrequency(), c.reported);
        buffer->Play(0);
        // 20000 frames is more than the longest case, 17640, so the sound's end falls inside the
        // mix.
        EXPECT_EQ(AudibleFrames(device_->MixFrames(20000)), c.frames);
    }
    const auto buffer = Make(1, 16, 22050, Constant(0.5F, 10));
    // Moves away from the file's rate first; otherwise the return to the original would pass even
    // if it did nothing.
    buffer->SetFrequency(30000);
    ASSERT_EQ(buffer->SetFrequency(plat::kFrequencyOriginal), plat::kAudioOk);
    EXPECT_EQ(buffer->GetFrequency(), 22050U);
}

TEST_F(SoundBufferTest, ASoundPlayedOnceStopsAtItsEndAndRewinds) {
    const auto buffer = Make(2, 16, kBufferRate, Constant(0.5F, 1000, 2));
    buffer->Play(0);
    device_->MixFrames(300);
    EXPECT_EQ(buffer->GetStatus(), plat::kBufferStatusPlaying);
    // Positions count bytes of the file's format: a stereo 16-bit frame is 4 bytes.
    EXPECT_EQ(buffer->GetCurrentPosition(), 300U * 4);
    // Asks for more than the 700 frames left, so the sound ends in the middle of a block and the
    // remainder must be silent.
    const std::vector<float> rest = device_->MixFrames(1000);
    EXPECT_EQ(AudibleFrames(rest), 700U);
    EXPECT_EQ(buffer->GetStatus(), 0U);
    EXPECT_EQ(buffer->GetCurrentPosition(), 0U);
}

TEST_F(SoundBufferTest, ALoopingSoundWrapsAround) {
    std::vector<float> ramp;
    // Neighbouring frames differ by 0.0005, five times the tolerance used below, so a wrap that is
    // off by a single frame fails.
    for (int i = 0; i < 1000; ++i) ramp.push_back(static_cast<float>(i) / 2000.0F);
    const auto buffer = Make(1, 16, kBufferRate, ramp);
    buffer->Play(plat::kPlayLooping);
    EXPECT_EQ(buffer->GetStatus(), plat::kBufferStatusPlaying | plat::kBufferStatusLooping);
    const std::vector<float> mixed = device_->MixFrames(2500);
    EXPECT_NEAR(mixed[2 * 1000], mixed[0], 1e-4);
    EXPECT_NEAR(mixed[2 * 2100], mixed[2 * 100], 1e-4);
    EXPECT_EQ(buffer->GetStatus(), plat::kBufferStatusPlaying | plat::kBufferStatusLooping);
    // 2500 frames are two full passes of 1000 and 500 more, at 2 bytes a frame.
    EXPECT_EQ(buffer->GetCurrentPosition(), 500U * 2);
}

TEST_F(SoundBufferTest, StopKeepsThePositionAndPlayGoesOnFromIt) {
    std::vector<float> ramp;
    for (int i = 0; i < 1000; ++i) ramp.push_back(static_cast<float>(i) / 2000.0F);
    const auto buffer = Make(1, 16, kBufferRate, ramp);
    buffer->Play(0);
    device_->MixFrames(300);
    buffer->Stop();
    EXPECT_EQ(buffer->GetStatus(), 0U);
    EXPECT_EQ(buffer->GetCurrentPosition(), 600U);
    EXPECT_EQ(AudibleFrames(device_->MixFrames(100)), 0U);
    buffer->Play(0);
    // Frame 300 is the first one not yet mixed, so playback neither repeats nor skips a frame
    // across the stop.
    EXPECT_NEAR(device_->MixFrames(1)[0], 300.0F / 2000.0F, 1e-4);

    // Positions are bytes of the file's format, taken down to a whole frame; the end is out of range.
    buffer->Stop();
    // Byte 1001 lies inside frame 500, which starts at byte 1000.
    EXPECT_EQ(buffer->SetCurrentPosition(1001), plat::kAudioOk);
    EXPECT_EQ(buffer->GetCurrentPosition(), 1000U);
    // The sound is 1000 frames of 2 bytes, so 2000 is one past the last valid byte. The refused
    // call leaves the earlier position in place.
    EXPECT_EQ(buffer->SetCurrentPosition(2000), plat::kAudioInvalidParam);
    EXPECT_EQ(buffer->GetCurrentPosition(), 1000U);
    buffer->Play(0);
    EXPECT_NEAR(device_->MixFrames(1)[0], 500.0F / 2000.0F, 1e-4);
}

TEST_F(SoundBufferTest, OutOfRangeSettingsAreRefusedAndChangeNothing) {
    const auto buffer = Make(1, 8, 22050, Constant(0.5F, 100));
    // Settings other than the defaults, so that a refused call which reset a value would be
    // noticed as well as one which stored it.
    buffer->SetVolume(-100);
    buffer->SetPan(100);
    buffer->SetFrequency(11025);
    for (const std::int32_t volume : {1, -10001}) EXPECT_EQ(buffer->SetVolume(volume), plat::kAudioInvalidParam);
    for (const std::int32_t pan : {10001, -10001}) EXPECT_EQ(buffer->SetPan(pan), plat::kAudioInvalidParam);
    // Zero is not in this list because it is a valid request for the file's own rate.
    for (const std::uint32_t hertz : {1U, 99U, 100001U}) {
        EXPECT_EQ(buffer->SetFrequency(hertz), plat::kAudioInvalidParam);
    }
    EXPECT_EQ(buffer->GetVolume(), -100);
    EXPECT_EQ(buffer->GetPan(), 100);
    EXPECT_EQ(buffer->GetFrequency(), 11025U);
    // The limits themselves are accepted: the range is inclusive at both ends.
    for (const std::uint32_t hertz : {plat::kFrequencyMin, plat::kFrequencyMax}) {
        EXPECT_EQ(buffer->SetFrequency(hertz), plat::kAudioOk);
    }
}

TEST_F(SoundBufferTest, DuplicatesShareSamplesAndStartWithTheSourceSettings) {
    auto source = Make(1, 16, kBufferRate, Constant(0.25F, 1000));
    source->SetVolume(-600);
    source->SetPan(2000);
    source->SetFrequency(22050);
    source->Play(0);
    // Moves the source off its start while it plays, so the checks below can tell that a duplicate
    // takes over the settings but neither the playing state nor the position.
    device_->MixFrames(100);

    std::unique_ptr<plat::SoundBuffer> duplicate;
    ASSERT_TRUE(device_->DuplicateSoundBuffer(*source, duplicate).Ok());
    EXPECT_TRUE(duplicate->SharesSamplesWith(*source));
    EXPECT_EQ(duplicate->GetVolume(), -600);
    EXPECT_EQ(duplicate->GetPan(), 2000);
    EXPECT_EQ(duplicate->GetFrequency(), 22050U);
    EXPECT_EQ(duplicate->GetStatus(), 0U);
    EXPECT_EQ(duplicate->GetCurrentPosition(), 0U);

    // Both play at once and their outputs add up; the duplicate's own settings are its own.
    source->SetVolume(0);
    source->SetPan(0);
    duplicate->Play(0);
    const std::vector<float> mixed = device_->MixFrames(10);
    // Pan 2000 lowers only the left, so the right side carries the volume alone: 10^(-600 / 2000)
    // is about 0.501, giving about 0.125. With the source back at full level the right sample is
    // about 0.375.
    const float duplicateRight = 0.25F * std::pow(10.0F, -600.0F / 2000.0F);
    EXPECT_NEAR(mixed[1], 0.25F + duplicateRight, 1e-4);
    EXPECT_EQ(duplicate->GetVolume(), -600);

    // The samples outlive the buffer they came from.
    source.reset();
    EXPECT_NEAR(device_->MixFrames(10)[1], duplicateRight, 1e-4);
}

}  // namespace
