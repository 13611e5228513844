// The sound device: opening the SDL2 output (its audio thread pulls from the mixer) or the null output
// (mixing only when asked, or in step with a clock, and waiting for music still being decoded), and
// making buffers and streams on its mixer.
#include "pylplatform/audio/sound_device.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "mixer.h"
#include "sound_voice.h"
#include "stream_voice.h"

namespace plat {

namespace detail {
// Joins an output to a single MixerCore, which the device shares with every buffer and stream it
// makes, so the core lives as long as the last of them. With SDL, the callback pulls blocks from
// the core; with the null output, MixFrames or a followed clock drives it. The factory methods
// build a voice, then hand it over together with the core. On failure they return an AudioResult
// and leave the caller's pointer untouched.
AudioResult OpenStream(const std::string& path, std::unique_ptr<StreamVoice>& voice);
}

namespace {
// Frames asked for per callback: at 48000 Hz, 1024 frames last about 21 ms.
constexpr int kSdlBufferFrames = 1024;

}  // namespace

// SDL keeps this object's address as the callback's user data, so it must stay at one place on the
// heap until the device is closed.
struct SoundDevice::SdlOutput {
    SDL_AudioDeviceID id = 0;
    std::shared_ptr<detail::MixerCore> core;

    static void SdlCallback(void* user, Uint8* stream, int length) {
        // The length is in bytes and a stereo float frame takes 8: 8192 bytes are 1024 frames.
        static_cast<SdlOutput*>(user)->core->Mix(reinterpret_cast<float*>(stream),
                                                 length / static_cast<int>(2 * sizeof(float)));
    }
    // Closing comes first, while `core` still exists for a running callback. An id of 0 means the
    // open failed, and only the subsystem is released.
    ~SdlOutput() {
        if (id != 0) SDL_CloseAudioDevice(id);  // waits for a callback that is running
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
};

SoundDevice::SoundDevice(AudioOutput output, std::shared_ptr<detail::MixerCore> core)
    : output_(output), core_(std::move(core)) {}

// Defined after SdlOutput, whose complete type is needed to destroy sdl_.
SoundDevice::~SoundDevice() = default;

std::unique_ptr<SoundDevice> SoundDevice::OpenDefault() {
    const char* headless = std::getenv("PYL_HEADLESS");
    // Only the exact value "1" skips SDL; "0" or "true" still tries it. If SDL fails, its message
    // is dropped and the null output takes over, so the caller gets a device either way.
    if (headless == nullptr || std::strcmp(headless, "1") != 0) {
        std::unique_ptr<SoundDevice> device;
        if (OpenSdl(device).Ok()) return device;
    }
    return OpenNull();
}

std::unique_ptr<SoundDevice> SoundDevice::OpenNull(int sampleRate) {
    return std::unique_ptr<SoundDevice>(
        new SoundDevice(AudioOutput::Null, std::make_shared<detail::MixerCore>(sampleRate, true)));
}

AudioResult SoundDevice::OpenSdl(std::unique_ptr<SoundDevice>& device) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return AudioResult::Failure(kAudioNoDriver, std::string("No audio output: ") + SDL_GetError());
    }
    // Made only after the subsystem has started, so that its destructor balances the start on each
    // return below.
    auto output = std::make_unique<SdlOutput>();
    SDL_AudioSpec wanted{};
    wanted.freq = kDefaultMixRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = kSdlBufferFrames;
    wanted.callback = SdlOutput::SdlCallback;
    wanted.userdata = output.get();
    SDL_AudioSpec obtained{};
    // Only the rate may differ from what was asked; SDL converts any other difference, so the
    // callback can count on stereo floats.
    output->id = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (output->id == 0) {
        return AudioResult::Failure(kAudioNoDriver, std::string("No audio output: ") + SDL_GetError());
    }
    // The device opens paused: the mixer, made for the rate SDL chose, is in place before the first callback.
    output->core = std::make_shared<detail::MixerCore>(obtained.freq);
    device = std::unique_ptr<SoundDevice>(new SoundDevice(AudioOutput::Sdl, output->core));
    // Moving the pointer leaves the object where it is, so the user data given to SDL stays valid.
    device->sdl_ = std::move(output);
    SDL_PauseAudioDevice(device->sdl_->id, 0);
    return AudioResult::Success();
}

int SoundDevice::SampleRate() const {
    return core_->SampleRate();
}

AudioResult SoundDevice::CreateSoundBuffer(const std::string& wavPath, std::unique_ptr<SoundBuffer>& buffer) {
    WaveData wave;
    if (AudioResult result = ReadWavFile(wavPath, wave); !result.Ok()) return result;
    return CreateSoundBuffer(wave, buffer);
}

AudioResult SoundDevice::CreateSoundBuffer(const WaveData& wave, std::unique_ptr<SoundBuffer>& buffer) {
    const WaveFormat& format = wave.format;
    // The voice relies on these checks: one or two channels, 8 or 16 bits, and at least one whole
    // frame, without which wrapping would divide by zero. For 16-bit stereo, blockAlign must be 4,
    // and 3 bytes of samples are refused.
    if ((format.channels != 1 && format.channels != 2) || (format.bitsPerSample != 8 && format.bitsPerSample != 16) ||
        format.blockAlign != format.channels * format.bitsPerSample / 8 || format.samplesPerSec < kWaveMinRate ||
        format.samplesPerSec > kWaveMaxRate || wave.samples.size() < format.blockAlign) {
        return AudioResult::Failure(kAudioBadFormat, "Unsupported wave format.");
    }
    auto voice = std::make_unique<detail::SoundVoice>(detail::ConvertSamples(wave));
    buffer = std::unique_ptr<SoundBuffer>(new SoundBuffer(core_, std::move(voice)));
    return AudioResult::Success();
}

AudioResult SoundDevice::DuplicateSoundBuffer(const SoundBuffer& source, std::unique_ptr<SoundBuffer>& duplicate) {
    // The samples are shared, not copied, and need no lock because they are constant.
    auto voice = std::make_unique<detail::SoundVoice>(source.voice_->data);
    {
        // Volume, pan and frequency are read together under the source's lock. Position, playing
        // and looping are not copied, so the duplicate starts stopped at frame 0.
        const auto lock = source.core_->Lock();
        voice->volume = source.voice_->volume;
        voice->pan = source.voice_->pan;
        voice->frequency = source.voice_->frequency;
    }
    duplicate = std::unique_ptr<SoundBuffer>(new SoundBuffer(core_, std::move(voice)));
    return AudioResult::Success();
}

AudioResult SoundDevice::OpenMusic(const std::string& path, std::unique_ptr<MusicStream>& stream) {
    std::unique_ptr<detail::StreamVoice> voice;
    if (AudioResult result = detail::OpenStream(path, voice); !result.Ok()) return result;
    stream = std::unique_ptr<MusicStream>(new MusicStream(core_, std::move(voice)));
    return AudioResult::Success();
}

std::vector<float> SoundDevice::MixFrames(int frames) {
    // With SDL the callback does the pulling, and a second reader would take frames from it; the
    // result is then empty. Otherwise 100 frames give 200 floats.
    if (output_ != AudioOutput::Null || frames <= 0) return {};
    std::vector<float> out(2 * static_cast<std::size_t>(frames));
    core_->Mix(out.data(), frames);
    return out;
}

void SoundDevice::FollowClock(std::function<std::int32_t()> nowMs) {
    // Ignored with SDL, where the callback sets the pace.
    if (output_ == AudioOutput::Null) core_->FollowClock(std::move(nowMs));
}

}  // namespace plat
