// Private: the play state of one sound buffer inside the mixer, and the sample data it shares with its
// duplicates (converted once to floats, one channel after the other; positions still count in the file's
// own frames).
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
    std::vector<float> samples;  // -1..1: the frames of the first channel, then those of the second

    const float* Channel(unsigned channel) const { return samples.data() + static_cast<std::size_t>(channel) * frames; }
};

std::shared_ptr<const SampleData> ConvertSamples(const WaveData& wave);

// Every field is guarded by the mixer's lock.
class SoundVoice final : public Source {
public:
    explicit SoundVoice(std::shared_ptr<const SampleData> data) : data(std::move(data)) {}
    bool MixInto(float* out, int frames, MixContext& context) override;
    bool Skip(std::int64_t frames, int deviceRate) override;

    const std::shared_ptr<const SampleData> data;
    std::int32_t volume = 0;
    std::int32_t pan = 0;
    std::uint32_t frequency = 0;  // 0: the data's own rate
    double position = 0.0;        // in frames of the data
    bool playing = false;
    bool looping = false;

private:
    double Step(int deviceRate) const;
    // Stops a sound played once that has run past its end, or wraps a looping one; false when stopped.
    bool Wrap() {
        if (position < data->frames) return true;
        return WrapAtEnd();
    }
    bool WrapAtEnd();
    // The two ways of mixing a block: through the anti-alias filter, or interpolating between frames.
    bool MixFiltered(float* out, int frames, double step, const StereoGain& gain);
    bool MixInterpolated(float* out, int frames, double step, const StereoGain& gain);
    // The frame at `index` + `fraction` through the anti-alias filter, where the kernel reaches past an end.
    void FilteredNearAnEnd(std::uint32_t index, double fraction, float& left, float& right) const;

    std::shared_ptr<const ResampleFilter> filter_;  // while the sound plays faster than the device's rate
};

}  // namespace plat::detail
