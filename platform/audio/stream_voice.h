// Private: the play state of one music stream inside the mixer, and the decoder that reads its file
// ahead on a thread of its own into a bounded ring of frames. The mixing pass only copies from the ring,
// so a slow read never holds up the output or the mixer's lock.
#pragma once

#include <sndfile.h>

#include <condition_variable>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "mixer.h"

namespace plat::detail {

struct SndFileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndFilePtr = std::unique_ptr<SNDFILE, SndFileCloser>;

// Reads a file from a frame on, as far ahead as the ring holds, turned into stereo frames. The file is
// touched only by the decoder's thread; the ring and its bounds are guarded by the decoder's own mutex,
// which is never held during a read.
class StreamDecoder {
public:
    static constexpr std::int64_t kUnknownEnd = std::numeric_limits<std::int64_t>::max();

    StreamDecoder(SndFilePtr file, int channels);
    ~StreamDecoder();  // waits for a read under way, then closes the file
    StreamDecoder(const StreamDecoder&) = delete;
    StreamDecoder& operator=(const StreamDecoder&) = delete;

    struct Taken {
        std::int64_t frames;  // copied
        std::int64_t end;     // the frame where the file's data ends, kUnknownEnd while it is not reached
    };
    // Copies up to `capacity` frames held from frame `from` on into `out` (2 floats a frame) and lets go
    // of the frames well before `from`. When the ring does not lead to `from`, reading starts over there.
    Taken Take(std::int64_t from, float* out, std::int64_t capacity);
    // Starts reading over at `from` unless the ring already leads there.
    void Aim(std::int64_t from);
    // Waits until the ring holds frame `frame`, or the end of the data is known before it.
    void WaitFor(std::int64_t frame);

private:
    void AimLocked(std::int64_t from);
    void Decode();

    SndFilePtr file_;
    const int channels_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<float> ring_;
    std::int64_t start_ = 0;  // the frame in the ring's slot head_
    std::int64_t count_ = 0;  // frames held from start_ on
    std::int64_t head_ = 0;
    bool atEnd_ = false;      // the file has no frames after start_ + count_
    bool seekFirst_ = false;  // the file must be moved to start_ + count_ before the next read
    std::uint64_t aims_ = 0;  // how often reading started over, so a read that straddles one is dropped
    bool stopping_ = false;
    std::thread thread_;
};

// Every field is guarded by the mixer's lock.
class StreamVoice final : public Source {
public:
    StreamVoice(SndFilePtr file, const SF_INFO& info);
    bool MixInto(float* out, int frames, MixContext& context) override;
    bool Skip(std::int64_t frames, int deviceRate) override;

    double Seconds() const;     // the current position
    void Seek(double seconds);  // moves the position (at most to the end) and forgets the end
    double Duration() const { return static_cast<double>(totalFrames_) / sampleRate_; }
    // Mixing passes that found the decoder behind and left the music silent (the position waits).
    std::int64_t Underruns() const { return underruns_; }

    bool running = false;
    bool ended = false;
    double rate = 1.0;
    std::int32_t volume = 0;
    std::int32_t balance = 0;

private:
    // Makes frames `first` to `last` available in the chunk (those outside the file need not be); false
    // when the decoder has not got that far and `wait` is not set.
    bool Fetch(std::int64_t first, std::int64_t last, bool wait);
    // Left and right of frame `index` (silence outside the file).
    void Frame(std::int64_t index, float& left, float& right) const;
    void End();

    const int sampleRate_;
    const std::int64_t totalFrames_;
    double position_ = 0.0;     // in frames of the file
    std::vector<float> chunk_;  // stereo frames copied from the decoder's ring
    std::int64_t chunkStart_ = 0;
    std::int64_t chunkFrames_ = 0;
    std::int64_t end_ = StreamDecoder::kUnknownEnd;
    std::int64_t underruns_ = 0;
    std::shared_ptr<const ResampleFilter> filter_;  // while the stream plays faster than the device's rate
    StreamDecoder decoder_;
};

}  // namespace plat::detail
