// Fuzz target of the WAV reader: any bytes either parse into a playable buffer or are refused. What
// parses is also made into a sound buffer and mixed for a moment, looping and resampled.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include "pylplatform/audio/sound_device.h"
#include "pylplatform/audio/wav_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    plat::WaveData wave;
    if (!plat::ParseWav(std::span<const std::uint8_t>(data, size), wave).Ok()) return 0;
    const plat::WaveFormat& format = wave.format;
    if (wave.samples.empty() || wave.samples.size() % format.blockAlign != 0 ||
        format.blockAlign != format.channels * format.bitsPerSample / 8) {
        std::abort();
    }
    const auto device = plat::SoundDevice::OpenNull(8000);
    std::unique_ptr<plat::SoundBuffer> buffer;
    if (!device->CreateSoundBuffer(wave, buffer).Ok()) std::abort();
    buffer->SetFrequency(plat::kFrequencyMax);
    buffer->SetCurrentPosition(static_cast<std::uint32_t>(wave.samples.size() / 2));
    buffer->Play(plat::kPlayLooping);
    device->MixFrames(64);
    return 0;
}
