// The software mixer behind a sound device: a list of active sources (sound buffers that play, music
// streams that run) summed into interleaved stereo floats. One mutex guards the list and every source's
// state; the output thread holds it while mixing, the engine's thread while changing anything. Nothing
// slow happens under it: music is decoded ahead on a thread of its own and the mix only copies it.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "resampler.h"

namespace plat::detail {

inline constexpr std::int32_t kSilentHundredthsDb = -10000;

// Linear gain of an attenuation in hundredths of a decibel (0 = full, -10000 = silent).
inline float Amplitude(std::int32_t hundredthsDb) {
    if (hundredthsDb <= kSilentHundredthsDb) return 0.0F;
    if (hundredthsDb >= 0) return 1.0F;
    return static_cast<float>(std::pow(10.0, hundredthsDb / 2000.0));
}

// Gains of the left and right channel for a volume and a pan (or balance): the side the sound is panned
// away from is attenuated by the pan value, the other side keeps the volume.
struct StereoGain {
    float left;
    float right;
};
inline StereoGain GainOf(std::int32_t volume, std::int32_t pan) {
    const float gain = Amplitude(volume);
    return {gain * (pan > 0 ? Amplitude(-pan) : 1.0F), gain * (pan < 0 ? Amplitude(pan) : 1.0F)};
}

// What a source needs from the mixer while it mixes: the device's rate, the shared filter tables, and
// whether music that is not decoded yet is waited for (the null output, which has no deadline and must
// mix the same every run) or played as silence (a real output, which must never stall).
struct MixContext {
    int deviceRate;
    ResampleFilterCache& filters;
    bool waitForDecoding;
};

class Source {
public:
    virtual ~Source() = default;
    // Adds `frames` stereo frames to `out`. Returns false when the source has stopped by itself (the end
    // of a sound played once, the end of a stream); the mixer then drops it from its list.
    virtual bool MixInto(float* out, int frames, MixContext& context) = 0;
    // Moves on by `frames` output frames as mixing would, without making the sound; false as above.
    virtual bool Skip(std::int64_t frames, int deviceRate) = 0;

private:
    friend class MixerCore;
    bool active_ = false;
};

class MixerCore {
public:
    // `waitForDecoding`: see MixContext.
    explicit MixerCore(int sampleRate, bool waitForDecoding = false)
        : sampleRate_(sampleRate), waitForDecoding_(waitForDecoding) {}
    MixerCore(const MixerCore&) = delete;
    MixerCore& operator=(const MixerCore&) = delete;

    int SampleRate() const { return sampleRate_; }

    // Locks the mixer for the engine's thread. When the mixer follows a clock, it first brings every
    // source up to the clock's reading, so sounds advance with that clock: the last moment of the spell
    // is mixed (into nothing), anything older is skipped by arithmetic, so a call after a long quiet
    // spell costs no more than one after a short one.
    std::unique_lock<std::mutex> Lock();

    // With the lock held: adds a source to the list, or removes it (both harmless when already done).
    void Activate(Source& source);
    void Deactivate(Source& source);

    // Mixes `frames` frames into `out` (2 floats per frame), clamped to -1..1. Takes the lock.
    void Mix(float* out, int frames);

    // From now on, Lock() catches up to `nowMs` (a millisecond counter that may wrap); empty stops it.
    void FollowClock(std::function<std::int32_t()> nowMs);

private:
    void MixLocked(float* out, int frames);
    void SkipLocked(std::int64_t frames);

    std::mutex mutex_;
    const int sampleRate_;
    const bool waitForDecoding_;
    std::vector<Source*> sources_;
    std::function<std::int32_t()> clock_;
    std::int32_t lastTick_ = 0;
    std::int64_t elapsedMs_ = 0;
    std::int64_t framesMixed_ = 0;
    std::vector<float> scratch_;
    ResampleFilterCache filters_;
};

}  // namespace plat::detail
