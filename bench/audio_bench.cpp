// Cost of the software mixer: 64 looping sound buffers resampled to the device's 44.1 kHz, mixed on the
// null output in blocks the size the SDL output asks for. Prints the CPU time one second of audio takes,
// for sounds played slower than the device (interpolated) and faster (through the anti-alias filter).
#include <time.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "pylplatform/audio/sound_device.h"

namespace {

constexpr int kVoices = 64;
constexpr int kBlockFrames = 1024;
constexpr int kSecondsOfAudio = 20;

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// One second of a 16-bit tone at `rate` with `channels` channels.
plat::WaveData Tone(std::uint32_t rate, std::uint16_t channels, double hertz) {
    plat::WaveData wave;
    wave.format.channels = channels;
    wave.format.samplesPerSec = rate;
    wave.format.bitsPerSample = 16;
    wave.format.blockAlign = static_cast<std::uint16_t>(2 * channels);
    wave.format.avgBytesPerSec = rate * wave.format.blockAlign;
    for (std::uint32_t i = 0; i < rate; ++i) {
        const auto value =
            static_cast<std::int16_t>(std::lround(8000.0 * std::sin(2.0 * std::numbers::pi * hertz * i / rate)));
        for (int c = 0; c < channels; ++c) {
            wave.samples.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(value) & 0xFFU));
            wave.samples.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(value) >> 8U));
        }
    }
    return wave;
}

struct Scenario {
    std::string name;
    std::uint32_t fileRate;
    std::uint16_t channels;
    // The playback frequency of voice i (0: the file's own rate).
    std::uint32_t (*frequency)(int voice);
};

void Run(const Scenario& scenario) {
    const auto device = plat::SoundDevice::OpenNull(plat::kDefaultMixRate);
    const plat::WaveData wave = Tone(scenario.fileRate, scenario.channels, 440.0);
    std::vector<std::unique_ptr<plat::SoundBuffer>> buffers(kVoices);
    for (int i = 0; i < kVoices; ++i) {
        if (!device->CreateSoundBuffer(wave, buffers[static_cast<std::size_t>(i)]).Ok()) {
            std::fprintf(stderr, "cannot make a buffer\n");
            return;
        }
        plat::SoundBuffer& buffer = *buffers[static_cast<std::size_t>(i)];
        buffer.SetFrequency(scenario.frequency(i));
        buffer.SetVolume(-2400);  // 64 voices at full volume would only clip
        buffer.SetPan((i % 9 - 4) * 2000);
        buffer.Play(plat::kPlayLooping);
    }
    device->MixFrames(kBlockFrames);  // the filter tables are made here, once per rate
    const int blocks = kSecondsOfAudio * plat::kDefaultMixRate / kBlockFrames;
    const double start = ThreadCpuSeconds();
    float sink = 0.0F;
    for (int b = 0; b < blocks; ++b) sink += device->MixFrames(kBlockFrames)[0];
    const double seconds = ThreadCpuSeconds() - start;
    const double audioSeconds = static_cast<double>(blocks) * kBlockFrames / plat::kDefaultMixRate;
    const double perSecond = seconds / audioSeconds;
    std::printf("%-52s %7.2f ms CPU per second of audio (%5.2f%% of one core)%s\n", scenario.name.c_str(),
                perSecond * 1000.0, perSecond * 100.0, sink > 1e30F ? " " : "");
}

}  // namespace

int main() {
    std::printf("audio_bench: %d looping voices mixed to %d Hz stereo in blocks of %d frames\n", kVoices,
                plat::kDefaultMixRate, kBlockFrames);
    const Scenario scenarios[] = {
        {"22050 Hz mono, interpolated", 22050, 1, [](int) { return 0U; }},
        {"22050 Hz stereo, 64 frequencies 11-33 kHz, interpolated", 22050, 2,
         [](int i) { return static_cast<std::uint32_t>(11025 + i * 344); }},
        {"48000 Hz stereo, filtered", 48000, 2, [](int) { return 0U; }},
        {"96000 Hz stereo, filtered", 96000, 2, [](int) { return 0U; }},
        {"96000 Hz mono, filtered", 96000, 1, [](int) { return 0U; }},
        {"44100 Hz stereo, 64 frequencies 45-77 kHz, filtered", 44100, 2,
         [](int i) { return static_cast<std::uint32_t>(45000 + i * 500); }},
    };
    for (const Scenario& scenario : scenarios) Run(scenario);
    return 0;
}
