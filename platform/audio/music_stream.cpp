// Music streams: libsndfile decodes the file (its format found from the content), the mixer resamples
// it at the stream's rate and applies volume and balance.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "pylplatform/audio/sound_device.h"
#include "pylplatform/system/files.h"
#include "stream_voice.h"

namespace plat {

namespace detail {

namespace {
constexpr std::int64_t kChunkFrames = 4096;
constexpr double kMaxRate = 100.0;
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
    if (chunkFrames_ > 0 && index >= chunkEnd && index < chunkEnd + kChunkFrames - 1) {
        // Reading on: the file is already at chunkEnd. The last frame stays in front so that interpolation
        // between it and the next one still finds it.
        std::memmove(chunk_.data(), chunk_.data() + (chunkFrames_ - 1) * channels_, sizeof(float) * channels_);
        kept = 1;
        chunkStart_ = chunkEnd - 1;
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

bool StreamVoice::MixInto(float* out, int frames, int deviceRate) {
    if (!running) return false;
    const double step = rate * sampleRate_ / deviceRate;
    const StereoGain gain = GainOf(volume, balance);
    for (int i = 0; i < frames; ++i) {
        const auto index = static_cast<std::int64_t>(position_);
        if (!Load(index)) {
            End();
            return false;
        }
        const float* a = &chunk_[static_cast<std::size_t>((index - chunkStart_) * channels_)];
        float aLeft = a[0];
        float aRight = channels_ > 1 ? a[1] : a[0];
        const auto fraction = static_cast<float>(position_ - static_cast<double>(index));
        if (fraction > 0.0F && Load(index + 1)) {
            // Load may have moved the chunk; frame `index` is still in it (kept in front).
            const float* b = &chunk_[static_cast<std::size_t>((index + 1 - chunkStart_) * channels_)];
            aLeft += (b[0] - aLeft) * fraction;
            aRight += ((channels_ > 1 ? b[1] : b[0]) - aRight) * fraction;
        }
        out[2 * i] += aLeft * gain.left;
        out[2 * i + 1] += aRight * gain.right;
        position_ += step;
    }
    return true;
}

AudioResult OpenStream(const std::string& path, std::unique_ptr<StreamVoice>& voice) {
    if (!IsRegularFile(path)) return AudioResult::Failure(kAudioFileNotFound, "The file was not found.");
    SF_INFO info{};
    SndFilePtr file(sf_open(NativePath(path).c_str(), SFM_READ, &info));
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
