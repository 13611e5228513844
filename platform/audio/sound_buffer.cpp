// Sound buffers: sample conversion, the resampling mix of one buffer (linear interpolation between
// frames, stepping at the buffer's frequency over the device's rate) and the buffer's members.
#include <algorithm>
#include <cmath>

#include "pylplatform/audio/sound_device.h"
#include "sound_voice.h"

namespace plat {

namespace detail {

std::shared_ptr<const SampleData> ConvertSamples(const WaveData& wave) {
    auto data = std::make_shared<SampleData>();
    data->format = wave.format;
    const std::size_t bytesPerSample = wave.format.bitsPerSample / 8U;
    const std::size_t count = wave.samples.size() / bytesPerSample;
    data->frames = static_cast<std::uint32_t>(count / wave.format.channels);
    data->samples.resize(static_cast<std::size_t>(data->frames) * wave.format.channels);
    for (std::size_t i = 0; i < data->samples.size(); ++i) {
        if (bytesPerSample == 1) {
            data->samples[i] = (static_cast<float>(wave.samples[i]) - 128.0F) / 128.0F;
        } else {
            const auto value = static_cast<std::int16_t>(wave.samples[2 * i] | (wave.samples[2 * i + 1] << 8U));
            data->samples[i] = static_cast<float>(value) / 32768.0F;
        }
    }
    return data;
}

bool SoundVoice::MixInto(float* out, int frames, int deviceRate) {
    if (!playing) return false;
    const SampleData& sound = *data;
    const std::uint32_t total = sound.frames;
    const std::uint32_t channels = sound.format.channels;
    const double step = static_cast<double>(frequency != 0 ? frequency : sound.format.samplesPerSec) / deviceRate;
    const StereoGain gain = GainOf(volume, pan);
    for (int i = 0; i < frames; ++i) {
        const auto index = static_cast<std::uint32_t>(position);
        const auto fraction = static_cast<float>(position - index);
        // The frame after the last is the first when looping; a sound played once holds its last frame.
        const std::uint32_t next = index + 1 < total ? index + 1 : (looping ? 0 : index);
        const float* a = &sound.samples[static_cast<std::size_t>(index) * channels];
        const float* b = &sound.samples[static_cast<std::size_t>(next) * channels];
        const float left = a[0] + (b[0] - a[0]) * fraction;
        const float right = channels == 2 ? a[1] + (b[1] - a[1]) * fraction : left;
        out[2 * i] += left * gain.left;
        out[2 * i + 1] += right * gain.right;
        position += step;
        if (position >= total) {
            if (!looping) {
                playing = false;
                position = 0.0;
                return false;
            }
            position = std::fmod(position, static_cast<double>(total));
        }
    }
    return true;
}

}  // namespace detail

SoundBuffer::SoundBuffer(std::shared_ptr<detail::MixerCore> core, std::unique_ptr<detail::SoundVoice> voice)
    : core_(std::move(core)), voice_(std::move(voice)) {}

SoundBuffer::~SoundBuffer() {
    const auto lock = core_->Lock();
    core_->Deactivate(*voice_);
}

std::int32_t SoundBuffer::Play(std::uint32_t flags) {
    const auto lock = core_->Lock();
    voice_->looping = (flags & kPlayLooping) != 0;
    voice_->playing = true;
    core_->Activate(*voice_);
    return kAudioOk;
}

std::int32_t SoundBuffer::Stop() {
    const auto lock = core_->Lock();
    voice_->playing = false;
    core_->Deactivate(*voice_);
    return kAudioOk;
}

std::uint32_t SoundBuffer::GetStatus() const {
    const auto lock = core_->Lock();
    if (!voice_->playing) return 0;
    return kBufferStatusPlaying | (voice_->looping ? kBufferStatusLooping : 0U);
}

std::uint32_t SoundBuffer::GetCurrentPosition() const {
    const auto lock = core_->Lock();
    return static_cast<std::uint32_t>(voice_->position) * voice_->data->format.blockAlign;
}

std::int32_t SoundBuffer::SetCurrentPosition(std::uint32_t bytes) {
    if (bytes >= GetSize()) return kAudioInvalidParam;
    const auto lock = core_->Lock();
    voice_->position = static_cast<double>(bytes / voice_->data->format.blockAlign);
    return kAudioOk;
}

std::int32_t SoundBuffer::GetVolume() const {
    const auto lock = core_->Lock();
    return voice_->volume;
}

std::int32_t SoundBuffer::SetVolume(std::int32_t hundredthsDb) {
    if (hundredthsDb < kVolumeMin || hundredthsDb > kVolumeMax) return kAudioInvalidParam;
    const auto lock = core_->Lock();
    voice_->volume = hundredthsDb;
    return kAudioOk;
}

std::int32_t SoundBuffer::GetPan() const {
    const auto lock = core_->Lock();
    return voice_->pan;
}

std::int32_t SoundBuffer::SetPan(std::int32_t pan) {
    if (pan < kPanLeft || pan > kPanRight) return kAudioInvalidParam;
    const auto lock = core_->Lock();
    voice_->pan = pan;
    return kAudioOk;
}

std::uint32_t SoundBuffer::GetFrequency() const {
    const auto lock = core_->Lock();
    return voice_->frequency != 0 ? voice_->frequency : voice_->data->format.samplesPerSec;
}

std::int32_t SoundBuffer::SetFrequency(std::uint32_t hertz) {
    if (hertz != kFrequencyOriginal && (hertz < kFrequencyMin || hertz > kFrequencyMax)) return kAudioInvalidParam;
    const auto lock = core_->Lock();
    voice_->frequency = hertz;
    return kAudioOk;
}

const WaveFormat& SoundBuffer::Format() const {
    return voice_->data->format;
}

std::uint32_t SoundBuffer::GetSize() const {
    return voice_->data->frames * voice_->data->format.blockAlign;
}

bool SoundBuffer::SharesSamplesWith(const SoundBuffer& other) const {
    return voice_->data == other.voice_->data;
}

}  // namespace plat
