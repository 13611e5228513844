// The anti-alias filter's mixing loops: the AVX2 loop against the baseline (bit for bit), both against a
// plain dot product of the filter's coefficients, and filtered sounds (mono and stereo, played once and
// looping, mixed in uneven blocks) against that sum taken frame by frame with the ends handled by hand.
#include "audio/resampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio_fixtures.h"
#include "pylplatform/audio/sound_device.h"

namespace {

using plat::detail::FilterRun;
using plat::detail::ResampleFilter;

constexpr int kResamplerRate = 44100;

// Deterministic noise in -0.5..0.5, which excites every phase and tap of the filter.
std::vector<float> Noise(int count, std::uint32_t seed) {
    std::vector<float> values(static_cast<std::size_t>(count));
    for (float& value : values) {
        seed = seed * 1664525U + 1013904223U;
        value = static_cast<float>(seed >> 8U) / static_cast<float>(1U << 24U) - 0.5F;
    }
    return values;
}

// The filter at `position` over samples that `sample(frame)` gives, summed in double.
template <typename Sample>
double FilterAt(const ResampleFilter& filter, double position, Sample sample) {
    const auto index = static_cast<std::int64_t>(position);
    const float* coefficients = filter.Coefficients(position - static_cast<double>(index));
    double sum = 0.0;
    for (int m = 0; m < filter.Taps(); ++m) sum += coefficients[m] * sample(index - filter.Before() + m);
    return sum;
}

TEST(ResampleFilterLoops, VectorAndBaselineLoopsGiveTheSameSamplesAsThePlainSum) {
    struct Case {
        double step;
        double startFraction;  // of the first frame past the kernel's reach; 0.999 rounds up to the next
        int frames;
    };
    const Case cases[] = {
        {48000.0 / kResamplerRate, 0.25, 1001},
        {96000.0 / kResamplerRate, 0.999, 1000},
        {77000.0 / kResamplerRate, 0.5, 7},
        {1.3, 0.0, 2},
        {4.0, 0.75, 1},
        {9.0, 0.1, 400},                          // the longest kernel
        {96000.0 / kResamplerRate, 0.5, 100000},  // stops at the run's end, not at `frames`
    };
    constexpr int kFrames = 4000;
    const std::vector<float> left = Noise(kFrames, 1);
    const std::vector<float> right = Noise(kFrames, 2);
    for (const Case c : cases) {
        const ResampleFilter filter(c.step);
        for (const bool stereo : {false, true}) {
            SCOPED_TRACE("step " + std::to_string(c.step) + (stereo ? ", stereo" : ", mono"));
            const double end = kFrames - filter.Taps() + filter.Before() + 1;
            const FilterRun run{left.data(), right.data(), filter.Table(), filter.Before(), end, c.step, 0.75F, -0.5F};
            const double start = filter.Before() + c.startFraction;
            // The loops add to what the output holds.
            const std::vector<float> before = Noise(2 * c.frames, 3);
            std::vector<float> baseline = before;
            std::vector<float> fast = before;
            double baselineAt = start;
            double fastAt = start;
            const int baselineCount =
                plat::detail::BaselineFilterKernel(filter.Taps(), stereo)(run, baselineAt, baseline.data(), c.frames);
            const int fastCount =
                plat::detail::FastFilterKernel(filter.Taps(), stereo)(run, fastAt, fast.data(), c.frames);

            int expectedCount = 0;
            double at = start;
            for (; expectedCount < c.frames && at < end; ++expectedCount) at += c.step;
            EXPECT_EQ(baselineCount, expectedCount);
            EXPECT_EQ(fastCount, expectedCount);
            EXPECT_EQ(baselineAt, at);
            EXPECT_EQ(fastAt, at);
            EXPECT_EQ(fast, baseline);

            at = start;
            for (int i = 0; i < expectedCount; ++i, at += c.step) {
                const double l =
                    FilterAt(filter, at, [&](std::int64_t f) { return left[static_cast<std::size_t>(f)]; });
                const double r =
                    stereo ? FilterAt(filter, at, [&](std::int64_t f) { return right[static_cast<std::size_t>(f)]; })
                           : l;
                const auto k = static_cast<std::size_t>(2 * i);
                ASSERT_NEAR(baseline[k], before[k] + 0.75 * l, 1e-5) << "frame " << i;
                ASSERT_NEAR(baseline[k + 1], before[k + 1] - 0.5 * r, 1e-5) << "frame " << i;
            }
            for (std::size_t k = 2 * static_cast<std::size_t>(expectedCount); k < baseline.size(); ++k) {
                ASSERT_EQ(baseline[k], before[k]);  // nothing past the run is touched
            }
        }
    }
}

// Runs through the filter's loop and the frames near the ends taken one by one meet without a seam: a
// short sound played faster than the device, mixed in blocks of uneven sizes, is the filter's sum at
// every position, with the frames past an end taken from the other end when looping and silent otherwise.
TEST(ResampleFilterLoops, FilteredSoundsMatchTheFilterAtEveryPositionAcrossBlocksAndEnds) {
    struct Case {
        int channels;
        int fileRate;
        bool looping;
    };
    const Case cases[] = {{1, 96000, true}, {2, 96000, true}, {2, 48000, false}, {1, 66150, false}, {2, 100000, true}};
    constexpr int kSoundFrames = 300;  // a few runs of the loop and many ends within the mix
    constexpr int kMixed = 1500;
    const int blocks[] = {1, 2, 7, 64, 333, 5};
    for (const Case c : cases) {
        SCOPED_TRACE(std::to_string(c.channels) + " channels at " + std::to_string(c.fileRate) +
                     (c.looping ? " Hz, looping" : " Hz, once"));
        const std::vector<float> noise = Noise(kSoundFrames * c.channels, 4);
        const auto device = plat::SoundDevice::OpenNull(kResamplerRate);
        plat::WaveData wave;
        ASSERT_TRUE(plat::ParseWav(audio_test::MakeWav(c.channels, 16, 44100, noise), wave).Ok());
        std::unique_ptr<plat::SoundBuffer> buffer;
        ASSERT_TRUE(device->CreateSoundBuffer(wave, buffer).Ok());
        ASSERT_EQ(buffer->SetFrequency(static_cast<std::uint32_t>(c.fileRate)), plat::kAudioOk);
        buffer->Play(c.looping ? plat::kPlayLooping : 0U);
        std::vector<float> mixed;
        for (int b = 0; static_cast<int>(mixed.size()) < 2 * kMixed; ++b) {
            const std::vector<float> block = device->MixFrames(blocks[b % std::size(blocks)]);
            mixed.insert(mixed.end(), block.begin(), block.end());
        }

        // The samples as the mixer holds them: 16-bit values over 32768.
        const auto sample = [&](std::int64_t frame, int channel) -> double {
            if (c.looping) frame = (frame % kSoundFrames + kSoundFrames) % kSoundFrames;
            if (frame < 0 || frame >= kSoundFrames) return 0.0;
            const float value = noise[static_cast<std::size_t>(frame * c.channels + channel)];
            return static_cast<double>(std::lround(value * 32767.0F)) / 32768.0;
        };
        const double step = static_cast<double>(c.fileRate) / kResamplerRate;
        const ResampleFilter filter(step);
        double position = 0.0;
        bool playing = true;
        for (int i = 0; i < kMixed; ++i) {
            double left = 0.0;
            double right = 0.0;
            if (playing) {
                left = FilterAt(filter, position, [&](std::int64_t f) { return sample(f, 0); });
                right = FilterAt(filter, position, [&](std::int64_t f) { return sample(f, c.channels - 1); });
                position += step;
                if (position >= kSoundFrames) {
                    playing = c.looping;
                    position = std::fmod(position, static_cast<double>(kSoundFrames));
                }
            }
            ASSERT_NEAR(mixed[2 * static_cast<std::size_t>(i)], left, 1e-5) << "frame " << i;
            ASSERT_NEAR(mixed[2 * static_cast<std::size_t>(i) + 1], right, 1e-5) << "frame " << i;
        }
    }
}

}  // namespace
