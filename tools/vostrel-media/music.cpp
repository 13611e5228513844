// The music renderer: plays a score's notes through the instruments below into a stereo mix with a
// ping-pong delay and a room reverb, masters it with headroom, and writes the sounds and tracks to files.
#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <map>
#include <stdexcept>
#include <tuple>

#include "audio.h"
#include "pylplatform/system/files.h"
#include "source_file.h"

namespace vostrel_media {

namespace {

// How much of an instrument goes to the delay and to the reverb.
struct Sends {
    float delay = 0.0f;
    float reverb = 0.0f;
};

Sends SendsOf(Instrument instrument) {
    switch (instrument) {
        case Instrument::Lead:
            return {0.28f, 0.22f};
        case Instrument::Pluck:
            return {0.22f, 0.2f};
        case Instrument::Arp:
            return {0.3f, 0.2f};
        case Instrument::Bell:
            return {0.3f, 0.35f};
        case Instrument::Pad:
            return {0.0f, 0.35f};
        case Instrument::Snare:
        case Instrument::Clap:
            return {0.0f, 0.18f};
        case Instrument::Tom:
        case Instrument::Crash:
            return {0.0f, 0.15f};
        default:
            return {0.0f, 0.04f};
    }
}

// Time after a note's end that its sound may still ring.
double ReleaseOf(Instrument instrument) {
    switch (instrument) {
        case Instrument::Pad:
            return 0.7;
        case Instrument::Bell:
            return 1.2;
        case Instrument::Lead:
            return 0.18;
        default:
            return 0.12;
    }
}

// A pitched note (or chord) of `held` seconds, with its release.
Samples PlayPitched(Instrument instrument, const std::vector<int>& pitches, double held) {
    const double seconds = held + ReleaseOf(instrument);
    Samples out(static_cast<std::size_t>(SamplesFor(seconds)), 0.0f);
    const float chordScale = 1.0f / std::sqrt(static_cast<float>(pitches.size()));
    for (const int pitch : pitches) {
        const double hz = NoteHz(pitch);
        Oscillator a(Wave::Saw, 0.0);
        Oscillator b(Wave::Saw, 0.37);
        Oscillator c(Wave::Square, 0.61);
        Oscillator lfo(Wave::Sine);
        Svf filter;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            float s = 0.0f;
            switch (instrument) {
                case Instrument::Lead: {
                    const double vibrato = 1.0 + 0.005 * std::min(1.0, std::max(0.0, t - 0.2) * 4.0) * lfo.Next(5.5);
                    const float raw = 0.4f * a.Next(hz * 0.996 * vibrato) + 0.4f * b.Next(hz * 1.004 * vibrato) +
                                      0.3f * c.Next(hz * 0.5 * vibrato, 0.5);
                    const double cutoff = hz * 3.0 + 2600.0 * Decay(t, 0.25);
                    s = filter.Process(raw, cutoff, 1.1).low *
                        static_cast<float>(Adsr{0.008, 0.25, 0.75, 0.18}.Level(t, held));
                    break;
                }
                case Instrument::Pluck: {
                    const float raw = 0.6f * c.Next(hz, 0.4) + 0.4f * a.Next(hz * 1.003);
                    s = filter.Process(raw, hz * 1.5 + 5000.0 * Decay(t, 0.07), 1.3).low *
                        static_cast<float>(Decay(t, 0.22, 0.002) * Adsr{0.001, 0.1, 1.0, 0.06}.Level(t, held));
                    break;
                }
                case Instrument::Arp: {
                    s = filter.Process(c.Next(hz, 0.25), hz * 2.0 + 3500.0 * Decay(t, 0.05), 1.0).low *
                        static_cast<float>(Decay(t, 0.1, 0.002) * Adsr{0.001, 0.1, 1.0, 0.04}.Level(t, held));
                    break;
                }
                case Instrument::Bass: {
                    const float raw = 0.6f * a.Next(hz) + 0.6f * c.Next(hz * 0.5, 0.5);
                    const double cutoff = 180.0 + hz * 2.0 + 1500.0 * Decay(t, 0.07);
                    s = filter.Process(raw, cutoff, 1.4).low *
                        static_cast<float>(Adsr{0.003, 0.2, 0.7, 0.06}.Level(t, held));
                    break;
                }
                case Instrument::Pad: {
                    const float raw = 0.35f * a.Next(hz * 0.994) + 0.35f * b.Next(hz * 1.006) +
                                      0.3f * c.Next(hz * 1.0005, 0.5 + 0.2 * lfo.Next(0.3));
                    s = filter.Process(raw, 900.0 + hz + 400.0 * std::sin(2.0 * kPi * 0.25 * t), 0.8).low *
                        static_cast<float>(Adsr{0.35, 0.6, 0.85, 0.7}.Level(t, held));
                    break;
                }
                case Instrument::Bell: {
                    const double index = 2.2 * Decay(t, 0.25);
                    const float mod = lfo.Next(hz * 3.5);
                    s = static_cast<float>(std::sin(2.0 * kPi * hz * t + index * mod) * Decay(t, 0.7, 0.002) *
                                           Adsr{0.001, 0.1, 1.0, 1.2}.Level(t, held));
                    break;
                }
                default:
                    break;
            }
            out[i] += s * chordScale;
        }
    }
    return out;
}

// One drum hit at full velocity.
Samples PlayDrum(Instrument instrument) {
    Noise noise(static_cast<std::uint64_t>(instrument) + 77);
    Oscillator body(Wave::Sine);
    Svf filter;
    Svf filter2;
    auto render = [](double seconds, auto&& f) {
        Samples out(static_cast<std::size_t>(SamplesFor(seconds)));
        for (std::size_t i = 0; i < out.size(); ++i) out[i] = f(static_cast<double>(i) / kSampleRate);
        // The decay is cut where the hit ends; a short fade makes that cut silent.
        FadeEnds(out, 0.0, 0.03);
        return out;
    };
    switch (instrument) {
        case Instrument::Kick:
            return render(0.4, [&](double t) {
                const double hz = 48.0 + 110.0 * std::exp(-t / 0.035);
                const float click = filter.Process(noise.Next(), 3000.0, 0.7).low * static_cast<float>(Decay(t, 0.004));
                return SoftClip(1.4f * body.Next(hz) * static_cast<float>(Decay(t, 0.16, 0.001))) + 0.4f * click;
            });
        case Instrument::Snare:
            return render(0.3, [&](double t) {
                const float rattle =
                    filter.Process(noise.Next(), 5000.0, 0.6).high * static_cast<float>(Decay(t, 0.09));
                const float tone = body.Next(185.0 + 40.0 * std::exp(-t / 0.02)) * static_cast<float>(Decay(t, 0.05));
                return 0.7f * rattle + 0.6f * tone;
            });
        case Instrument::Hat:
        case Instrument::OpenHat: {
            const double tau = instrument == Instrument::Hat ? 0.025 : 0.16;
            return render(tau * 6.0, [&](double t) {
                const float hiss = filter.Process(noise.Next(), 8000.0, 0.8).high;
                return 0.45f * filter2.Process(hiss, 9000.0, 1.2).band * static_cast<float>(Decay(t, tau, 0.001));
            });
        }
        case Instrument::Clap:
            return render(0.35, [&](double t) {
                // Three quick slaps, then the room's tail.
                const double burst = std::fmod(t, 0.011);
                const double env = t < 0.033 ? Decay(burst, 0.004, 0.0005) : Decay(t - 0.033, 0.08);
                return filter.Process(noise.Next(), 1300.0, 1.5).band * static_cast<float>(1.4 * env);
            });
        case Instrument::Crash:
            return render(1.8, [&](double t) {
                const float hiss = filter.Process(noise.Next(), 4500.0, 0.7).high;
                return 0.4f * hiss * static_cast<float>(Decay(t, 0.55, 0.002));
            });
        case Instrument::Tom:
            return render(0.45, [&](double t) {
                const double hz = 95.0 + 60.0 * std::exp(-t / 0.05);
                return body.Next(hz) * static_cast<float>(Decay(t, 0.16, 0.002));
            });
        default:
            return {};
    }
}

// Stereo gains of a pan position at constant power.
std::pair<float, float> PanGains(float pan) {
    const double angle = (static_cast<double>(pan) + 1.0) * kPi / 4.0;
    return {static_cast<float>(std::cos(angle) * std::sqrt(2.0)), static_cast<float>(std::sin(angle) * std::sqrt(2.0))};
}

// A score made ready to play: every note placed in samples and synthesised once. Run renders the raw mix in
// blocks, so a track of minutes needs only block-sized buffers; it may run twice (to measure, then to keep).
class ScoreRenderer {
public:
    static constexpr std::int64_t kBlock = 4096;

    explicit ScoreRenderer(const Score& score) : loop_(score.loop) {
        const double step = score.StepSeconds();
        length_ = SamplesFor(score.Seconds());
        delay_ = static_cast<std::size_t>(SamplesFor(3.0 * step));
        // A looping track starts as if it had already played once: the notes of the end sound again a
        // moment before the start, so what rings over the seam (notes, echoes, the room) is there at the
        // start.
        const int passes = loop_ ? 2 : 1;
        for (int pass = 0; pass < passes; ++pass) {
            const std::int64_t base = pass == 0 ? 0 : -length_;
            int patternStart = 0;
            for (const int index : score.song) {
                const Pattern& pattern = score.patterns[static_cast<std::size_t>(index)];
                for (const ScoreNote& note : pattern.notes) {
                    const Voice& voice = score.voices[static_cast<std::size_t>(note.voice)];
                    const Sends sends = SendsOf(voice.instrument);
                    const auto [gl, gr] = PanGains(voice.pan);
                    const float gain = voice.gain * note.velocity;
                    const Samples& sound = Sound(voice.instrument, note, step);
                    events_.push_back({base + SamplesFor((patternStart + note.step) * step), &sound, gain * gl,
                                       gain * gr, gain * sends.delay, gain * sends.reverb});
                }
                patternStart += pattern.steps;
            }
        }
        std::stable_sort(events_.begin(), events_.end(),
                         [](const Event& a, const Event& b) { return a.start < b.start; });
    }

    // Calls `sink` with blocks of interleaved stereo samples covering the whole track in order.
    void Run(const std::function<void(std::span<const float>)>& sink) const {
        constexpr std::int64_t kPreRoll = 4 * kSampleRate / kBlock * kBlock;  // about four seconds
        const std::int64_t tail = SamplesFor(3.0);
        const std::int64_t from = loop_ ? -kPreRoll : 0;
        const std::int64_t to = loop_ ? length_ : length_ + tail;
        const std::int64_t fade = SamplesFor(1.5);

        Samples left(kBlock), right(kBlock), delaySend(kBlock), reverbSend(kBlock), out(2 * kBlock);
        Samples ringL(delay_, 0.0f), ringR(delay_, 0.0f);
        std::size_t ringAt = 0;
        OnePole toneL, toneR, dcL, dcR;
        Reverb room(0.78, 0.4);
        std::vector<const Event*> active;
        std::size_t next = 0;
        for (std::int64_t blockStart = from; blockStart < to; blockStart += kBlock) {
            const std::int64_t n = std::min(kBlock, to - blockStart);
            const std::int64_t blockEnd = blockStart + n;
            std::fill(left.begin(), left.end(), 0.0f);
            std::fill(right.begin(), right.end(), 0.0f);
            std::fill(delaySend.begin(), delaySend.end(), 0.0f);
            std::fill(reverbSend.begin(), reverbSend.end(), 0.0f);
            while (next < events_.size() && events_[next].start < blockEnd) active.push_back(&events_[next++]);
            for (const Event* event : active) {
                const std::int64_t end = event->start + static_cast<std::int64_t>(event->sound->size());
                for (std::int64_t t = std::max(blockStart, event->start); t < std::min(blockEnd, end); ++t) {
                    const float s = (*event->sound)[static_cast<std::size_t>(t - event->start)];
                    const std::size_t i = static_cast<std::size_t>(t - blockStart);
                    left[i] += s * event->left;
                    right[i] += s * event->right;
                    delaySend[i] += s * event->delay;
                    reverbSend[i] += s * event->reverb;
                }
            }
            std::erase_if(active, [&](const Event* event) {
                return event->start + static_cast<std::int64_t>(event->sound->size()) <= blockEnd;
            });

            for (std::int64_t j = 0; j < n; ++j) {
                const std::size_t i = static_cast<std::size_t>(j);
                // A ping-pong delay of a dotted eighth (three steps), darkened on each repeat; the ring holds
                // what is heard now and takes what will be heard one delay later.
                const float heardL = ringL[ringAt];
                const float heardR = ringR[ringAt];
                ringL[ringAt] = toneL.LowPass(delaySend[i] + 0.45f * heardR, 3500.0);
                ringR[ringAt] = toneR.LowPass(0.45f * heardL, 3500.0);
                if (++ringAt == delay_) ringAt = 0;
                float wetL = 0.0f;
                float wetR = 0.0f;
                room.Process(reverbSend[i] + 0.3f * (heardL + heardR), wetL, wetR);
                float l = dcL.HighPass(left[i] + heardL + 0.9f * wetL, 20.0);
                float r = dcR.HighPass(right[i] + heardR + 0.9f * wetR, 20.0);
                const std::int64_t t = blockStart + j;
                if (!loop_ && to - t < fade) {
                    const float g = static_cast<float>(to - t) / static_cast<float>(fade);
                    l *= g;
                    r *= g;
                }
                out[2 * i] = l;
                out[2 * i + 1] = r;
            }
            if (blockStart >= 0) sink(std::span<const float>(out.data(), static_cast<std::size_t>(2 * n)));
        }
    }

private:
    struct Event {
        std::int64_t start = 0;  // sample of the note's start; negative in a loop's pre-roll
        const Samples* sound = nullptr;
        float left = 0, right = 0, delay = 0, reverb = 0;  // gains into the mix and the two sends
    };

    const Samples& Sound(Instrument instrument, const ScoreNote& note, double step) {
        // Patterns repeat, so each distinct note is synthesised once.
        const auto key = std::make_tuple(static_cast<int>(instrument), note.pitches, note.length);
        auto found = cache_.find(key);
        if (found == cache_.end()) {
            Samples sound =
                IsDrum(instrument) ? PlayDrum(instrument) : PlayPitched(instrument, note.pitches, note.length * step);
            found = cache_.emplace(key, std::move(sound)).first;
        }
        return found->second;
    }

    bool loop_ = false;
    std::int64_t length_ = 0;
    std::size_t delay_ = 1;
    std::vector<Event> events_;
    std::map<std::tuple<int, std::vector<int>, int>, Samples> cache_;  // std::map: its values never move
};

// Mastering in one pass: a fixed drive, a peak limiter that follows the louder channel (instant attack,
// 150 ms release) and a soft clipper that rounds off the top of what it lets through. The output never exceeds
// kMasterPeak, which leaves the encoder room for its ripple.
constexpr float kMasterPeak = 0.84f;
constexpr float kDrive = 0.45f;
constexpr float kLimit = 0.8f;

void Master(const ScoreRenderer& renderer, const std::function<void(std::span<const float>)>& sink) {
    const float release = static_cast<float>(std::exp(-1.0 / (0.15 * kSampleRate)));
    // The limiter keeps every sample within kLimit, so the clipper's output stays within SoftClip(kLimit).
    const float trim = kMasterPeak / SoftClip(kLimit);
    float envelope = 0.0f;
    std::vector<float> mastered;
    renderer.Run([&](std::span<const float> block) {
        mastered.resize(block.size());
        for (std::size_t i = 0; i + 1 < block.size(); i += 2) {
            const float l = block[i] * kDrive;
            const float r = block[i + 1] * kDrive;
            envelope = std::max(std::max(std::abs(l), std::abs(r)), envelope * release);
            const float gain = envelope > kLimit ? kLimit / envelope : 1.0f;
            mastered[i] = SoftClip(l * gain) * trim;
            mastered[i + 1] = SoftClip(r * gain) * trim;
        }
        sink(mastered);
    });
}

}  // namespace

Samples RenderScore(const Score& score) {
    Samples mix;
    Master(ScoreRenderer(score),
           [&](std::span<const float> block) { mix.insert(mix.end(), block.begin(), block.end()); });
    return mix;
}

FileBytes EncodeScore(const Score& score) {
    SoundEncoder encoder(SoundEncoder::Format::OggVorbis, kMusicChannels, kMusicQuality);
    Master(ScoreRenderer(score), [&](std::span<const float> block) { encoder.Write(block); });
    return encoder.Finish();
}

bool WriteAudio(const std::string& folder, const std::string& scoreFolder) {
    const std::string sounds = folder + "/sounds";
    const std::string music = folder + "/music";
    if (!plat::MakeFolder(sounds) || !plat::MakeFolder(music)) {
        std::cerr << "vostrel-media: cannot make the folders " << sounds << " and " << music << '\n';
        return false;
    }
    for (const std::string_view name : kSoundNames) {
        const std::string path = sounds + "/" + std::string(name) + ".wav";
        if (!WriteFileBytes(path, EncodeWav16(MakeSound(name)))) {
            std::cerr << "vostrel-media: cannot write " << path << '\n';
            return false;
        }
    }
    for (const TrackSpec& track : kTracks) {
        const std::string source = scoreFolder + "/" + std::string(track.score);
        std::string text;
        try {
            text = ReadSourceFile(source);
        } catch (const std::runtime_error& error) {
            std::cerr << "vostrel-media: " << error.what() << '\n';
            return false;
        }
        if (text.empty()) {
            std::cerr << "vostrel-media: " << source << " is empty\n";
            return false;
        }
        const ScoreReadResult read = ReadScore(text);
        if (!read.ok) {
            std::cerr << source << ':' << read.line << ": " << read.error << '\n';
            return false;
        }
        const std::string path = music + "/" + std::string(track.name) + ".ogg";
        if (!WriteFileBytes(path, EncodeScore(read.score))) {
            std::cerr << "vostrel-media: cannot write " << path << '\n';
            return false;
        }
    }
    return true;
}

}  // namespace vostrel_media
