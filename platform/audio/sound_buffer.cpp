// Sound buffers: sample conversion, the resampling mix of one buffer (stepping at the buffer's frequency
// over the device's rate: linear interpolation between frames, or the anti-alias filter when the buffer
// plays faster than the device) and the buffer's members.
#include <algorithm>
#include <cmath>

#include "pylplatform/audio/sound_device.h"
#include "sound_voice.h"

namespace plat {

namespace detail {

// Turns wave bytes into shared float samples and plays them through a voice. A mixing pass enters
// at MixInto, which works out the step from the current frequency, picks the filtered or
// interpolated path and adds to the output; Skip moves the position without sound. Both paths and
// Skip rely on Wrap to loop or stop the voice. SoundBuffer is the caller's side, changing or
// reading that play state under the mixer's lock, while the sample data stays constant after
// conversion and is read without it. The position must be below the frame count on entry, because
// the loops read a frame before testing for the end.
std::shared_ptr<const SampleData> ConvertSamples(const WaveData& wave) {
    auto data = std::make_shared<SampleData>();
    data->format = wave.format;
    const std::size_t channels = wave.format.channels;
    const std::size_t bytesPerSample = wave.format.bitsPerSample / 8U;
    data->frames = static_cast<std::uint32_t>(wave.samples.size() / bytesPerSample / channels);
    data->samples.resize(static_cast<std::size_t>(data->frames) * channels);
    for (std::size_t i = 0; i < data->samples.size(); ++i) {
        float value = 0.0F;
        if (bytesPerSample == 1) {
            value = (static_cast<float>(wave.samples[i]) - 128.0F) / 128.0F;  // 8-bit samples are unsigned
        } else {
            // The low byte comes first: bytes 0x00 0x80 join to 32768, which the signed cast makes
            // -32768 and the division -1.0.
            const auto sample = static_cast<std::int16_t>(wave.samples[2 * i] | (wave.samples[2 * i + 1] << 8U));
            value = static_cast<float>(sample) / 32768.0F;
        }
        // Interleaved input is split into one block per channel: with 3 stereo frames, i = 3 lands
        // at 1 * 3 + 1 = 4, the second channel's frame 1.
        data->samples[(i % channels) * data->frames + i / channels] = value;
    }
    return data;
}

// Source frames per output frame: 22050 Hz on a 44100 Hz device gives 0.5, 88200 Hz gives 2.
double SoundVoice::Step(int deviceRate) const {
    return static_cast<double>(frequency != 0 ? frequency : data->format.samplesPerSec) / deviceRate;
}

bool SoundVoice::WrapAtEnd() {
    if (!looping) {
        playing = false;
        // Rewinds, so that a later Play starts from the beginning.
        position = 0.0;
        return false;
    }
    // Keeps the overshoot so that the loop stays in time: 101.5 in a sound of 100 frames becomes
    // 1.5. Several lengths are removed at once, as after a long Skip. The sound must have at least
    // one frame.
    position = std::fmod(position, static_cast<double>(data->frames));
    return true;
}

void SoundVoice::FilteredNearAnEnd(std::uint32_t index, double fraction, float& left, float& right) const {
    // A looping sound reaches round to its other end, one played once has silence there.
    const SampleData& sound = *data;
    const bool stereo = sound.format.channels == 2;
    const int taps = filter_->Taps();
    const std::int64_t total = sound.frames;
    // Signed, since the kernel's first frame is negative near the start of the sound.
    const std::int64_t first = static_cast<std::int64_t>(index) - filter_->Before();
    float near[2][ResampleFilter::kMaxTaps];
    for (int m = 0; m < taps; ++m) {
        std::int64_t frame = first + m;
        // The remainder of a negative frame is negative, hence the second step: with 10 frames, -3
        // becomes 7 and 12 becomes 2. This also serves a sound shorter than the kernel, which is
        // then read round more than once.
        if (looping) frame = (frame % total + total) % total;
        const bool inside = frame >= 0 && frame < total;
        near[0][m] = inside ? sound.Channel(0)[frame] : 0.0F;
        near[1][m] = inside && stereo ? sound.Channel(1)[frame] : 0.0F;
    }
    FilterDot<true>(filter_->Coefficients(fraction), near[0], near[1], taps, left, right);
    if (!stereo) right = left;
}

bool SoundVoice::MixInto(float* out, int frames, MixContext& context) {
    if (!playing) return false;
    const double step = Step(context.deviceRate);
    // Faster than the device's rate, frequencies above its Nyquist frequency are filtered out first;
    // otherwise linear interpolation between frames suffices.
    if (step <= 1.0) {
        // An empty filter_ also selects interpolation in the return below, so it must not linger
        // once the step falls to 1 or less.
        filter_.reset();
    } else if (!filter_ || filter_->Step() != step) {
        filter_ = context.filters.For(step);
    }
    const StereoGain gain = GainOf(volume, pan);
    return filter_ ? MixFiltered(out, frames, step, gain) : MixInterpolated(out, frames, step, gain);
}

bool SoundVoice::MixFiltered(float* out, int frames, double step, const StereoGain& gain) {
    const SampleData& sound = *data;
    const bool stereo = sound.format.channels == 2;
    const int before = filter_->Before();
    // Positions from `before` up to `interiorEnd` have every frame their kernel reaches inside the sound;
    // those are mixed in runs by the filter's loop, with no test per frame, the rest one by one.
    const auto interiorEnd =
        static_cast<double>(static_cast<std::int64_t>(sound.frames) - filter_->Taps() + before + 1);
    // With 100 frames, 8 taps and 3 of them before, interiorEnd is 96: index 95 reads frames 92 to
    // 99, the last one. In a sound shorter than the kernel interiorEnd is no more than `before`,
    // so every frame takes the slower branch.
    const FilterRun run{
        sound.Channel(0), sound.Channel(stereo ? 1U : 0U), filter_->Table(), before, interiorEnd, step, gain.left,
        gain.right};
    const FilterRunKernel kernel = filter_->Kernel(stereo);
    int i = 0;
    while (i < frames) {
        if (position >= before && position < interiorEnd) {
            // The kernel advances the position itself and returns at least 1 here, so the loop
            // always moves on.
            i += kernel(run, position, out + 2 * static_cast<std::ptrdiff_t>(i), frames - i);
        } else {
            const auto index = static_cast<std::uint32_t>(position);
            float left = 0.0F;
            float right = 0.0F;
            FilteredNearAnEnd(index, position - index, left, right);
            out[2 * i] += left * gain.left;
            out[2 * i + 1] += right * gain.right;
            position += step;
            ++i;
        }
        // Within a run only its last step can reach the end.
        if (!Wrap()) return false;
    }
    return true;
}

bool SoundVoice::MixInterpolated(float* out, int frames, double step, const StereoGain& gain) {
    const SampleData& sound = *data;
    const std::uint32_t total = sound.frames;
    const float* first = sound.Channel(0);
    const float* second = sound.Channel(sound.format.channels - 1U);  // a mono sound plays on both sides
    for (int i = 0; i < frames; ++i) {
        const auto index = static_cast<std::uint32_t>(position);
        const auto fraction = static_cast<float>(position - index);
        // The frame after the last is the first when looping; a sound played once holds its last frame.
        const std::uint32_t next = index + 1 < total ? index + 1 : (looping ? 0 : index);
        // Samples 0.2 and 0.6 at fraction 0.25 give 0.3. At position 3.5 of 4 frames, a looping
        // sound blends frames 3 and 0 equally.
        const float left = first[index] + (first[next] - first[index]) * fraction;
        const float right = second[index] + (second[next] - second[index]) * fraction;
        out[2 * i] += left * gain.left;
        out[2 * i + 1] += right * gain.right;
        position += step;
        // A sound that ends within the block leaves the rest of the output as it was, since the
        // mix only adds.
        if (!Wrap()) return false;
    }
    return true;
}

bool SoundVoice::Skip(std::int64_t frames, int deviceRate) {
    if (!playing) return false;
    position += Step(deviceRate) * static_cast<double>(frames);
    return Wrap();
}

}  // namespace detail

SoundBuffer::SoundBuffer(std::shared_ptr<detail::MixerCore> core, std::unique_ptr<detail::SoundVoice> voice)
    : core_(std::move(core)), voice_(std::move(voice)) {}

// Deactivated under the lock before the members are destroyed, so the mixer is not left with a
// voice that is gone.
SoundBuffer::~SoundBuffer() {
    const auto lock = core_->Lock();
    core_->Deactivate(*voice_);
}

// Continues from the current position, which Stop leaves in place; a sound played once that ran
// out is already back at 0. Calling it during play can change the looping mode without a restart.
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
    // Refusing the size itself keeps the position below the frame count, as the mixing loops
    // require.
    if (bytes >= GetSize()) return kAudioInvalidParam;
    const auto lock = core_->Lock();
    // Rounds down to a whole frame: byte 7 with a blockAlign of 4 selects frame 1.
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

// A change is heard from the next mixing pass, which computes the step afresh and swaps the filter
// if needed. kFrequencyOriginal is accepted whatever the range.
std::int32_t SoundBuffer::SetFrequency(std::uint32_t hertz) {
    if (hertz != kFrequencyOriginal && (hertz < kFrequencyMin || hertz > kFrequencyMax)) return kAudioInvalidParam;
    const auto lock = core_->Lock();
    voice_->frequency = hertz;
    return kAudioOk;
}

const WaveFormat& SoundBuffer::Format() const {
    return voice_->data->format;
}

// Whole frames only: 10 bytes of data with a blockAlign of 4 count as 8.
std::uint32_t SoundBuffer::GetSize() const {
    return voice_->data->frames * voice_->data->format.blockAlign;
}

// Compares the pointer, not the contents: a duplicate matches its source, but two buffers made
// separately from one file do not.
bool SoundBuffer::SharesSamplesWith(const SoundBuffer& other) const {
    return voice_->data == other.voice_->data;
}

}  // namespace plat
