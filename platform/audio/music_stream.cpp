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

#include "pylplatform/audio/sound_device.h"
#include "pylplatform/system/files.h"
#include "stream_voice.h"

namespace plat {

namespace detail {

namespace {
constexpr std::int64_t kChunkFrames = 4096;
// Frames kept in front of the chunk when reading on: the filter and the interpolation look back.
constexpr std::int64_t kKeptFrames = ResampleFilter::kMaxTaps;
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

StreamVoice::StreamVoice(SndFilePtr file, const SF_INFO& info)
    : file_(std::move(file)),
      channels_(info.channels),
      sampleRate_(info.samplerate),
      totalFrames_(std::max<sf_count_t>(info.frames, 0)),
      chunk_(static_cast<std::size_t>(kChunkFrames * info.channels)) {}

bool StreamVoice::Load(std::int64_t index) {
    if (index >= chunkStart_ && index < chunkStart_ + chunkFrames_) return true;
    const std::int64_t chunkEnd = chunkStart_ + chunkFrames_;
    std::int64_t kept = 0;
    if (chunkFrames_ > 0 && index >= chunkEnd && index < chunkEnd + kChunkFrames - kKeptFrames) {
        // Reading on: the file is already at chunkEnd. The last frames stay in front so that the
        // interpolation and the filter, which reach back, still find them.
        kept = std::min(chunkFrames_, kKeptFrames);
        std::memmove(chunk_.data(), chunk_.data() + (chunkFrames_ - kept) * channels_,
                     sizeof(float) * static_cast<std::size_t>(kept * channels_));
        chunkStart_ = chunkEnd - kept;
    } else {
        if (index < 0 || sf_seek(file_.get(), index, SEEK_SET) < 0) {
            chunkFrames_ = 0;
            return false;
        }
        chunkStart_ = index;
    }
    const sf_count_t read = sf_readf_float(file_.get(), chunk_.data() + kept * channels_, kChunkFrames - kept);
    chunkFrames_ = kept + std::max<sf_count_t>(read, 0);
    return index < chunkStart_ + chunkFrames_;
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
}

void StreamVoice::Frame(std::int64_t index, float& left, float& right) {
    if (index < 0 || !Load(index)) {
        left = right = 0.0F;
        return;
    }
    const float* frame = &chunk_[static_cast<std::size_t>((index - chunkStart_) * channels_)];
    left = frame[0];
    right = channels_ > 1 ? frame[1] : frame[0];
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
        float left = 0.0F;
        float right = 0.0F;
        if (filter_) {
            // Reading from the first frame the kernel reaches keeps the chunk moving forwards only.
            const std::int64_t first = index - filter_->Before();
            if (first >= 0) Load(first);
            if (!Load(index)) {
                End();
                return false;
            }
            const int taps = filter_->Taps();
            for (int m = 0; m < taps; ++m) Frame(first + m, near[0][m], near[1][m]);
            const float* coefficients = filter_->Coefficients(fraction);
            FilterDot2(coefficients, near[0], near[1], taps, left, right);
        } else {
            if (!Load(index)) {
                End();
                return false;
            }
            Frame(index, left, right);
            if (fraction > 0.0 && Load(index + 1)) {
                // Load may have moved the chunk; frame `index` is still in it (kept in front).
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
