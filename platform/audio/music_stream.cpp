// Music streams: libsndfile decodes the file (its format found from the content), the mixer resamples
// it at the stream's rate (through the anti-alias filter when faster than the device's rate) and applies
// volume and balance.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "pylplatform/audio/sound_device.h"
#include "pylplatform/system/files.h"
#include "stream_voice.h"

namespace plat {

namespace detail {

namespace {
// Frames the decoder asks libsndfile for at a time.
constexpr std::int64_t kReadFrames = 4096;
// The ring holds 65536 stereo frames (512 KiB of floats): about 1.5 s of music at 44.1 kHz, so a read
// that stalls for a second (a busy disk, a network drive waking up) is ridden out without a gap, while
// the memory a stream keeps stays small and fixed whatever the file's length.
constexpr std::int64_t kRingFrames = 65536;
// Frames the mixing pass copies out of the ring at a time.
constexpr std::int64_t kChunkFrames = 4096;
// Frames kept in the ring before the ones the mix asks for: the filter and the interpolation look back,
// and a rate that turns the filter on reaches further back than the interpolation did.
constexpr std::int64_t kKeptFrames = ResampleFilter::kMaxTaps;
static_assert(kChunkFrames + kKeptFrames + kReadFrames <= kRingFrames);
constexpr double kMaxRate = 100.0;
// While it lives, the process's standard error goes nowhere. libsndfile hands a file it cannot place by
// its header to libmpg123, which reports what it finds wrong on standard error with no way to ask it
// not to; a file tried and refused as music should leave no trace there.
class StderrSilenced {
public:
    StderrSilenced() {
        std::fflush(stderr);
        saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~StderrSilenced() {
        std::fflush(stderr);
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    StderrSilenced(const StderrSilenced&) = delete;
    StderrSilenced& operator=(const StderrSilenced&) = delete;

private:
    int saved_ = -1;
};

}  // namespace

StreamDecoder::StreamDecoder(SndFilePtr file, int channels)
    : file_(std::move(file)),
      channels_(channels),
      ring_(static_cast<std::size_t>(2 * kRingFrames)),
      thread_([this] { Decode(); }) {}

StreamDecoder::~StreamDecoder() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void StreamDecoder::AimLocked(std::int64_t from) {
    const bool pastTheEnd = atEnd_ && from >= start_ + count_;
    if (pastTheEnd || (from >= start_ && from <= start_ + count_)) return;
    start_ = from;
    count_ = 0;
    head_ = 0;
    atEnd_ = false;
    seekFirst_ = true;
    ++aims_;
    changed_.notify_all();
}

void StreamDecoder::Aim(std::int64_t from) {
    const std::lock_guard lock(mutex_);
    AimLocked(from);
}

StreamDecoder::Taken StreamDecoder::Take(std::int64_t from, float* out, std::int64_t capacity) {
    const std::lock_guard lock(mutex_);
    AimLocked(from);
    const std::int64_t dropped = std::clamp<std::int64_t>(from - kKeptFrames - start_, 0, count_);
    if (dropped > 0) {
        start_ += dropped;
        count_ -= dropped;
        head_ = (head_ + dropped) % kRingFrames;
        changed_.notify_all();
    }
    const std::int64_t frames = std::clamp<std::int64_t>(start_ + count_ - from, 0, capacity);
    const std::int64_t slot = frames > 0 ? (head_ + from - start_) % kRingFrames : 0;
    const std::int64_t first = std::min(frames, kRingFrames - slot);  // up to the ring's wrap, then from its start
    std::memcpy(out, ring_.data() + 2 * slot, sizeof(float) * static_cast<std::size_t>(2 * first));
    std::memcpy(out + 2 * first, ring_.data(), sizeof(float) * static_cast<std::size_t>(2 * (frames - first)));
    return {frames, atEnd_ ? start_ + count_ : kUnknownEnd};
}

void StreamDecoder::WaitFor(std::int64_t frame) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return stopping_ || atEnd_ || frame < start_ || frame < start_ + count_; });
}

void StreamDecoder::Decode() {
    std::vector<float> block(static_cast<std::size_t>(kReadFrames * channels_));
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || (!atEnd_ && count_ + kReadFrames <= kRingFrames); });
        if (stopping_) return;
        const std::int64_t next = start_ + count_;
        const bool seek = std::exchange(seekFirst_, false);
        const std::uint64_t aim = aims_;
        lock.unlock();
        // The read runs without any lock: the mix goes on from the ring meanwhile.
        sf_count_t read = 0;
        if (!seek || sf_seek(file_.get(), next, SEEK_SET) >= 0) {
            read = sf_readf_float(file_.get(), block.data(), kReadFrames);
        }
        lock.lock();
        if (aim != aims_) continue;    // reading started over elsewhere meanwhile
        if (read <= 0) atEnd_ = true;  // the end of the file, or a read error: nothing more to play
        for (sf_count_t i = 0; i < read; ++i) {
            const float* frame = &block[static_cast<std::size_t>(i * channels_)];
            const std::int64_t slot = (head_ + count_) % kRingFrames;
            ring_[static_cast<std::size_t>(2 * slot)] = frame[0];
            ring_[static_cast<std::size_t>(2 * slot + 1)] = channels_ > 1 ? frame[1] : frame[0];
            ++count_;
        }
        changed_.notify_all();
    }
}

StreamVoice::StreamVoice(SndFilePtr file, const SF_INFO& info)
    : sampleRate_(info.samplerate),
      totalFrames_(std::max<sf_count_t>(info.frames, 0)),
      chunk_(static_cast<std::size_t>(2 * kChunkFrames)),
      decoder_(std::move(file), info.channels) {}

bool StreamVoice::Fetch(std::int64_t first, std::int64_t last, bool wait) {
    const std::int64_t from = std::max<std::int64_t>(first, 0);
    if (from >= chunkStart_ && std::min(last, end_ - 1) < chunkStart_ + chunkFrames_) return true;
    for (;;) {
        const StreamDecoder::Taken taken = decoder_.Take(from, chunk_.data(), kChunkFrames);
        chunkStart_ = from;
        chunkFrames_ = taken.frames;
        end_ = taken.end;
        const std::int64_t needed = std::min(last, end_ - 1);
        if (needed < chunkStart_ + chunkFrames_) return true;
        if (!wait) return false;
        decoder_.WaitFor(needed);
    }
}

void StreamVoice::End() {
    running = false;
    ended = true;
    position_ = std::max(position_, static_cast<double>(totalFrames_));
}

double StreamVoice::Seconds() const {
    return position_ / sampleRate_;
}

void StreamVoice::Seek(double seconds) {
    position_ = std::clamp(seconds * sampleRate_, 0.0, static_cast<double>(totalFrames_));
    ended = false;
    // The decoder gets on with the new place before the next mixing pass asks for it.
    decoder_.Aim(std::max<std::int64_t>(static_cast<std::int64_t>(position_) - kKeptFrames, 0));
}

void StreamVoice::Frame(std::int64_t index, float& left, float& right) const {
    if (index < 0 || index >= end_) {
        left = right = 0.0F;
        return;
    }
    const float* frame = &chunk_[static_cast<std::size_t>(2 * (index - chunkStart_))];
    left = frame[0];
    right = frame[1];
}

bool StreamVoice::MixInto(float* out, int frames, MixContext& context) {
    if (!running) return false;
    const double step = rate * sampleRate_ / context.deviceRate;
    if (step <= 1.0) {
        filter_.reset();
    } else if (!filter_ || filter_->Step() != step) {
        filter_ = context.filters.For(step);
    }
    const StereoGain gain = GainOf(volume, balance);
    float near[2][ResampleFilter::kMaxTaps];
    for (int i = 0; i < frames; ++i) {
        const auto index = static_cast<std::int64_t>(position_);
        const double fraction = position_ - static_cast<double>(index);
        const std::int64_t first = filter_ ? index - filter_->Before() : index;
        const std::int64_t last = filter_ ? first + filter_->Taps() - 1 : index + 1;
        if (!Fetch(first, last, context.waitForDecoding)) {
            // The decoder is behind: the rest of the pass stays silent and the position waits for it.
            ++underruns_;
            return true;
        }
        if (index >= end_) {
            End();
            return false;
        }
        float left = 0.0F;
        float right = 0.0F;
        if (filter_) {
            const int taps = filter_->Taps();
            for (int m = 0; m < taps; ++m) Frame(first + m, near[0][m], near[1][m]);
            const float* coefficients = filter_->Coefficients(fraction);
            FilterDot2(coefficients, near[0], near[1], taps, left, right);
        } else {
            Frame(index, left, right);
            if (fraction > 0.0 && index + 1 < end_) {
                float nextLeft = 0.0F;
                float nextRight = 0.0F;
                Frame(index + 1, nextLeft, nextRight);
                left += (nextLeft - left) * static_cast<float>(fraction);
                right += (nextRight - right) * static_cast<float>(fraction);
            }
        }
        out[2 * i] += left * gain.left;
        out[2 * i + 1] += right * gain.right;
        position_ += step;
    }
    return true;
}

bool StreamVoice::Skip(std::int64_t frames, int deviceRate) {
    if (!running) return false;
    position_ += rate * sampleRate_ / deviceRate * static_cast<double>(frames);
    if (position_ < static_cast<double>(totalFrames_)) return true;
    position_ = static_cast<double>(totalFrames_);
    End();
    return false;
}

AudioResult OpenStream(const std::string& path, std::unique_ptr<StreamVoice>& voice) {
    if (!IsRegularFile(path)) return AudioResult::Failure(kAudioFileNotFound, "The file was not found.");
    // The file is opened here rather than by libsndfile so that it closes on exec: a program started while
    // the music plays (the browser) does not inherit it. libsndfile closes it with the stream, and when it
    // refuses the file.
    const int descriptor = ::open(NativePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return AudioResult::Failure(kAudioUnsupportedStream,
                                    std::string("The file cannot be played: ") + std::strerror(errno));
    }
    SF_INFO info{};
    SndFilePtr file;
    {
        const StderrSilenced quiet;
        file.reset(sf_open_fd(descriptor, SFM_READ, &info, SF_TRUE));
    }
    if (!file) {
        return AudioResult::Failure(kAudioUnsupportedStream,
                                    std::string("The file cannot be played: ") + sf_strerror(nullptr));
    }
    if (info.channels < 1 || info.samplerate < 1 || info.seekable == 0) {
        return AudioResult::Failure(kAudioUnsupportedStream, "The file cannot be played: unusable stream.");
    }
    voice = std::make_unique<StreamVoice>(std::move(file), info);
    return AudioResult::Success();
}

}  // namespace detail

MusicStream::MusicStream(std::shared_ptr<detail::MixerCore> core, std::unique_ptr<detail::StreamVoice> voice)
    : core_(std::move(core)), voice_(std::move(voice)) {}

MusicStream::~MusicStream() {
    const auto lock = core_->Lock();
    core_->Deactivate(*voice_);
}

void MusicStream::Run() {
    const auto lock = core_->Lock();
    voice_->running = true;
    core_->Activate(*voice_);
}

void MusicStream::Pause() {
    const auto lock = core_->Lock();
    voice_->running = false;
    core_->Deactivate(*voice_);
}

void MusicStream::Stop() {
    const auto lock = core_->Lock();
    voice_->running = false;
    core_->Deactivate(*voice_);
    voice_->Seek(0.0);
}

bool MusicStream::IsRunning() const {
    const auto lock = core_->Lock();
    return voice_->running;
}

double MusicStream::GetDuration() const {
    return voice_->Duration();
}

double MusicStream::GetCurrentPosition() const {
    const auto lock = core_->Lock();
    return voice_->Seconds();
}

std::int32_t MusicStream::SetCurrentPosition(double seconds) {
    if (!(seconds >= 0.0) || !std::isfinite(seconds)) return kAudioInvalidParam;
    const auto lock = core_->Lock();
    voice_->Seek(seconds);
    return kAudioOk;
}

double MusicStream::GetRate() const {
    const auto lock = core_->Lock();
    return voice_->rate;
}

std::int32_t MusicStream::SetRate(double rate) {
    if (!(rate > 0.0 && rate <= detail::kMaxRate)) return kAudioInvalidParam;
    const auto lock = core_->Lock();
    voice_->rate = rate;
    return kAudioOk;
}

std::int32_t MusicStream::GetVolume() const {
    const auto lock = core_->Lock();
    return voice_->volume;
}

std::int32_t MusicStream::SetVolume(std::int32_t hundredthsDb) {
    if (hundredthsDb < kVolumeMin || hundredthsDb > kVolumeMax) return kAudioInvalidParam;
    const auto lock = core_->Lock();
    voice_->volume = hundredthsDb;
    return kAudioOk;
}

std::int32_t MusicStream::GetBalance() const {
    const auto lock = core_->Lock();
    return voice_->balance;
}

std::int32_t MusicStream::SetBalance(std::int32_t balance) {
    if (balance < kPanLeft || balance > kPanRight) return kAudioInvalidParam;
    const auto lock = core_->Lock();
    voice_->balance = balance;
    return kAudioOk;
}

}  // namespace plat
