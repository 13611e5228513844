// Private: the play state of one sound buffer inside the mixer, and the sample data it shares with its
// duplicates (converted once to floats; positions still count in the file's own frames).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "mixer.h"
#include "pylplatform/audio/wav_reader.h"

namespace plat::detail {

struct SampleData {
    WaveFormat format;
    std::uint32_t frames = 0;
    std::vector<float> samples;  // frames × channels, interleaved, -1..1
};

std::shared_ptr<const SampleData> ConvertSamples(const WaveData& wave);

// Every field is guarded by the mixer's lock.
class SoundVoice final : public Source {
public:
    explicit SoundVoice(std::shared_ptr<const SampleData> data) : data(std::move(data)) {}
    bool MixInto(float* out, int frames, int deviceRate) override;

    const std::shared_ptr<const SampleData> data;
    std::int32_t volume = 0;
    std::int32_t pan = 0;
    std::uint32_t frequency = 0;  // 0: the data's own rate
    double position = 0.0;        // in frames of the data
    bool playing = false;
    bool looping = false;
};

}  // namespace plat::detail
