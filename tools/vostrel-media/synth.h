// The small synthesiser behind the game's sound effects and music: band-limited oscillators, noise,
// envelopes, filters and a reverb working on float sample buffers, and the writers that turn a buffer into
// a 16-bit WAV or an Ogg Vorbis file through libsndfile.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace vostrel_media {

inline constexpr int kSampleRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<float>;

inline int SamplesFor(double seconds) {
    return static_cast<int>(seconds * kSampleRate + 0.5);
}
// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double NoteHz(double note);

// Seeded white noise in [-1, 1); the same seed gives the same sequence.
class Noise {
public:
    explicit Noise(std::uint64_t seed) : state_(seed * 2862933555777941757ULL + 3037000493ULL) {}
    float Next();

private:
    std::uint64_t state_;
};

enum class Wave { Sine, Triangle, Saw, Square };

// A phase-accumulating oscillator; saw and square are band-limited (polyBLEP) so high notes stay clean.
class Oscillator {
public:
    explicit Oscillator(Wave wave, double phase = 0.0) : wave_(wave), phase_(phase) {}
    // One sample at `hz`; `width` is the square's duty cycle.
    float Next(double hz, double width = 0.5);

private:
    Wave wave_;
    double phase_;
};

// The topology-preserving state-variable filter: low-pass, band-pass and high-pass outputs of one input.
class Svf {
public:
    struct Out {
        float low = 0;
        float band = 0;
        float high = 0;
    };
    // `cutoff` in Hz (clamped below Nyquist), `q` the resonance (0.5 gentle, 5 sharp). The coefficients follow
    // a moving cutoff at a control rate of one update every kControlSamples samples.
    Out Process(float in, double cutoff, double q);

private:
    static constexpr int kControlSamples = 8;
    double ic1_ = 0;
    double ic2_ = 0;
    double a1_ = 0, a2_ = 0, a3_ = 0, k_ = 0;
    int untilUpdate_ = 0;
};

// A one-pole smoother, used as a gentle low-pass (and high-pass as input minus its output).
class OnePole {
public:
    float LowPass(float in, double cutoff);
    float HighPass(float in, double cutoff) { return in - LowPass(in, cutoff); }

private:
    double state_ = 0;
    double cutoff_ = -1;  // the cutoff `coefficient_` was computed for
    double coefficient_ = 0;
};

// Linear attack, exponential-feel decay to a sustain level and a release: level at `t` seconds of a note
// held for `held` seconds.
struct Adsr {
    double attack = 0.005;
    double decay = 0.1;
    double sustain = 0.7;
    double release = 0.1;
    double Level(double t, double held) const;
};

// Exponential decay from 1 with the given time constant, after a short linear attack that avoids a click.
double Decay(double t, double tau, double attack = 0.002);

// Adds `source` into `target` from `offset` on, scaled by `gain`; grows nothing (samples past the end drop).
void MixInto(Samples& target, const Samples& source, int offset, float gain = 1.0f);
// Scales so that the largest absolute sample is `peak`.
void NormalizePeak(Samples& samples, float peak);
float PeakOf(std::span<const float> samples);
// Short fades at both ends so a sound starts and stops at silence.
void FadeEnds(Samples& samples, double fadeIn, double fadeOut);
// A smooth saturator: linear for small values, approaching +-1.
float SoftClip(float x);

// A small stereo room (Schroeder: parallel combs into series all-passes), run over both channels.
class Reverb {
public:
    explicit Reverb(double size = 0.8, double damping = 0.35);
    // Returns the wet signal for one mono input sample, left and right.
    void Process(float in, float& left, float& right);

private:
    struct Comb {
        std::vector<float> line;
        std::size_t pos = 0;
        float filter = 0;
    };
    struct AllPass {
        std::vector<float> line;
        std::size_t pos = 0;
    };
    float RunChannel(float in, std::vector<Comb>& combs, std::vector<AllPass>& passes);
    std::vector<Comb> combsL_, combsR_;
    std::vector<AllPass> passesL_, passesR_;
    float feedback_;
    float damping_;
};

// The whole file a writer makes, in memory.
using FileBytes = std::vector<std::uint8_t>;

// An encoder into memory through libsndfile, fed in blocks so that a long track needs no buffer of its own.
class SoundEncoder {
public:
    enum class Format { Wav16, OggVorbis };
    // `quality` 0 to 1 is for Ogg Vorbis only.
    SoundEncoder(Format format, int channels, double quality = 0.4);
    ~SoundEncoder();
    SoundEncoder(const SoundEncoder&) = delete;
    SoundEncoder& operator=(const SoundEncoder&) = delete;

    // Interleaved samples, whole frames; samples outside [-1, 1] are clipped. False once anything failed.
    bool Write(std::span<const float> interleaved);
    // Closes the stream and returns the file; empty when any step failed. An Ogg stream's serial number is
    // fixed, so the same samples always give the same bytes.
    FileBytes Finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The whole file for a buffer, in one call: 16-bit mono PCM WAV, or Ogg Vorbis of `channels` channels.
FileBytes EncodeWav16(std::span<const float> mono);
FileBytes EncodeOggVorbis(std::span<const float> interleaved, int channels, double quality);
// Writes bytes to `path` through a temporary file; false on failure.
bool WriteFileBytes(const std::string& path, const FileBytes& bytes);

}  // namespace vostrel_media
