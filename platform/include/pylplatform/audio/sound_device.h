// The audio device of the platform: a software mixer of sound buffers and music streams, played through
// SDL2 audio or through a null output that mixes into nothing (headless runs, machines without sound).
// Units are those of the classic sound interfaces: volume in hundredths of a decibel (-10000 silent to
// 0 full), pan and balance -10000 (left only) to 10000 (right only), frequency in Hz, sound positions in
// bytes of the buffer's wave format, music positions in seconds.
// All members are called from the program's one thread; the mixer runs on the output's audio thread and
// every hand-over between the two is locked. Each music stream reads its file ahead on a thread of its
// own, so neither of the two waits for a read.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pylplatform/audio/audio_result.h"
#include "pylplatform/audio/wav_reader.h"
#include "pylplatform/export.h"

namespace plat {

namespace detail {
class MixerCore;
class SoundVoice;
class StreamVoice;
}  // namespace detail

inline constexpr std::int32_t kVolumeMax = 0;
inline constexpr std::int32_t kVolumeMin = -10000;
inline constexpr std::int32_t kPanLeft = -10000;
inline constexpr std::int32_t kPanCenter = 0;
inline constexpr std::int32_t kPanRight = 10000;
inline constexpr std::uint32_t kFrequencyOriginal = 0;  // SetFrequency(0): back to the file's own rate
inline constexpr std::uint32_t kFrequencyMin = 100;
inline constexpr std::uint32_t kFrequencyMax = 100000;

inline constexpr std::uint32_t kPlayLooping = 0x1;          // Play flag
inline constexpr std::uint32_t kBufferStatusPlaying = 0x1;  // GetStatus bits
inline constexpr std::uint32_t kBufferStatusLooping = 0x4;

inline constexpr int kDefaultMixRate = 44100;

// A sound made from a WAV file. Duplicates share the sample data. A buffer played once stops at its end
// and its play position goes back to 0; a looping one goes on from the start.
class PLAT_API SoundBuffer {
public:
    ~SoundBuffer();
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;

    std::int32_t Play(std::uint32_t flags);  // from the current position; kPlayLooping or 0
    std::int32_t Stop();                     // keeps the position
    std::uint32_t GetStatus() const;         // kBufferStatusPlaying | kBufferStatusLooping

    std::uint32_t GetCurrentPosition() const;              // bytes
    std::int32_t SetCurrentPosition(std::uint32_t bytes);  // below GetSize(), taken down to a whole frame

    std::int32_t GetVolume() const;
    std::int32_t SetVolume(std::int32_t hundredthsDb);  // kVolumeMin..kVolumeMax
    std::int32_t GetPan() const;
    std::int32_t SetPan(std::int32_t pan);           // kPanLeft..kPanRight
    std::uint32_t GetFrequency() const;              // the playback rate in Hz (the file's own when none was set)
    std::int32_t SetFrequency(std::uint32_t hertz);  // kFrequencyMin..kFrequencyMax, or kFrequencyOriginal

    const WaveFormat& Format() const;
    std::uint32_t GetSize() const;  // bytes of sample data
    bool SharesSamplesWith(const SoundBuffer& other) const;

private:
    friend class SoundDevice;
    SoundBuffer(std::shared_ptr<detail::MixerCore> core, std::unique_ptr<detail::SoundVoice> voice);

    std::shared_ptr<detail::MixerCore> core_;
    std::unique_ptr<detail::SoundVoice> voice_;
};

// A music file decoded while it plays, a little ahead of it (with the SDL output, music the decoder has
// not got to yet plays as silence and the position waits for it). Run plays from the current position;
// Pause halts there; Stop halts and goes back to the start. At the end of the file the stream halts by
// itself and its position stays at the end until it is moved.
class PLAT_API MusicStream {
public:
    ~MusicStream();
    MusicStream(const MusicStream&) = delete;
    MusicStream& operator=(const MusicStream&) = delete;

    void Run();
    void Pause();
    void Stop();
    bool IsRunning() const;

    double GetDuration() const;  // seconds
    double GetCurrentPosition() const;
    std::int32_t SetCurrentPosition(double seconds);  // 0 or more; past the end means at the end

    double GetRate() const;
    std::int32_t SetRate(double rate);  // playback speed, 1.0 normal; above 0 and at most 100
    std::int32_t GetVolume() const;
    std::int32_t SetVolume(std::int32_t hundredthsDb);  // kVolumeMin..kVolumeMax
    std::int32_t GetBalance() const;
    std::int32_t SetBalance(std::int32_t balance);  // kPanLeft..kPanRight

private:
    friend class SoundDevice;
    MusicStream(std::shared_ptr<detail::MixerCore> core, std::unique_ptr<detail::StreamVoice> voice);

    std::shared_ptr<detail::MixerCore> core_;
    std::unique_ptr<detail::StreamVoice> voice_;
};

enum class AudioOutput { Sdl, Null };

class PLAT_API SoundDevice {
public:
    // The null output with PYL_HEADLESS=1, or when SDL audio cannot start; SDL audio otherwise.
    [[nodiscard]] static std::unique_ptr<SoundDevice> OpenDefault();
    [[nodiscard]] static std::unique_ptr<SoundDevice> OpenNull(int sampleRate = kDefaultMixRate);
    [[nodiscard]] static AudioResult OpenSdl(std::unique_ptr<SoundDevice>& device);

    ~SoundDevice();
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    AudioOutput Output() const { return output_; }
    int SampleRate() const;

    [[nodiscard]] AudioResult CreateSoundBuffer(const std::string& wavPath, std::unique_ptr<SoundBuffer>& buffer);
    [[nodiscard]] AudioResult CreateSoundBuffer(const WaveData& wave, std::unique_ptr<SoundBuffer>& buffer);
    // A new buffer on the same samples, stopped at position 0, with the source's volume, pan and frequency.
    [[nodiscard]] AudioResult DuplicateSoundBuffer(const SoundBuffer& source, std::unique_ptr<SoundBuffer>& duplicate);
    // Opens a music file (WAV, Ogg Vorbis, FLAC, MP3; told apart by content, not by name), halted at 0.
    [[nodiscard]] AudioResult OpenMusic(const std::string& path, std::unique_ptr<MusicStream>& stream);

    // Null output only: mixes `frames` frames now and returns them (interleaved left/right, -1..1).
    // With the SDL output the audio thread does the mixing and this returns nothing.
    std::vector<float> MixFrames(int frames);
    // Null output only: from now on the mixer keeps pace with `nowMs` (milliseconds, may wrap), mixing
    // whatever is due whenever a buffer or stream is used; empty turns it off.
    void FollowClock(std::function<std::int32_t()> nowMs);

private:
    struct SdlOutput;
    SoundDevice(AudioOutput output, std::shared_ptr<detail::MixerCore> core);

    AudioOutput output_;
    std::shared_ptr<detail::MixerCore> core_;
    std::unique_ptr<SdlOutput> sdl_;
};

}  // namespace plat
