// Private: the play state of one music stream inside the mixer. The file is decoded on the audio thread
// a chunk at a time as the mix needs it.
#pragma once

#include <sndfile.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "mixer.h"

namespace plat::detail {

struct SndFileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndFilePtr = std::unique_ptr<SNDFILE, SndFileCloser>;

// Every field is guarded by the mixer's lock.
class StreamVoice final : public Source {
public:
    StreamVoice(SndFilePtr file, const SF_INFO& info);
    bool MixInto(float* out, int frames, MixContext& context) override;
    bool Skip(std::int64_t frames, int deviceRate) override;

    double Seconds() const;     // the current position
    void Seek(double seconds);  // moves the position (at most to the end) and forgets the end
    double Duration() const { return static_cast<double>(totalFrames_) / sampleRate_; }

    bool running = false;
    bool ended = false;
    double rate = 1.0;
    std::int32_t volume = 0;
    std::int32_t balance = 0;

private:
    // Makes frame `index` available in the chunk; false at the end of the file (or on a read error).
    bool Load(std::int64_t index);
    // Left and right of frame `index` (silence outside the file).
    void Frame(std::int64_t index, float& left, float& right);
    void End();

    SndFilePtr file_;
    const int channels_;
    const int sampleRate_;
    const std::int64_t totalFrames_;
    double position_ = 0.0;  // in frames of the file
    std::vector<float> chunk_;
    std::int64_t chunkStart_ = 0;
    std::int64_t chunkFrames_ = 0;
    std::shared_ptr<const ResampleFilter> filter_;  // while the stream plays faster than the device's rate
};

}  // namespace plat::detail
