// The synthesiser's building blocks and its two file writers (libsndfile through in-memory I/O, so a file
// is written once, whole, through a temporary name).
#include "synth.h"

#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>

#include "pylplatform/system/files.h"

namespace vostrel_media {

double NoteHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

float Noise::Next() {
    // SplitMix64: fast, well mixed, and fixed by its seed.
    state_ += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    return static_cast<float>(static_cast<double>(z >> 11) / 4503599627370496.0 - 1.0);
}

namespace {

// The polyBLEP correction that rounds off a step of the naive wave at phase 0 (t in [0, 1), dt the phase step).
double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

float Oscillator::Next(double hz, double width) {
    const double dt = std::clamp(hz / kSampleRate, 0.0, 0.49);
    const double t = phase_;
    double value = 0.0;
    switch (wave_) {
        case Wave::Sine:
            value = std::sin(2.0 * kPi * t);
            break;
        case Wave::Triangle:
            value = 1.0 - 4.0 * std::abs(t - 0.5);
            break;
        case Wave::Saw:
            value = 2.0 * t - 1.0 - PolyBlep(t, dt);
            break;
        case Wave::Square: {
            value = t < width ? 1.0 : -1.0;
            value += PolyBlep(t, dt);
            double shifted = t - width;
            if (shifted < 0.0) shifted += 1.0;
            value -= PolyBlep(shifted, dt);
            break;
        }
    }
    phase_ += dt;
    if (phase_ >= 1.0) phase_ -= 1.0;
    return static_cast<float>(value);
}

Svf::Out Svf::Process(float in, double cutoff, double q) {
    if (--untilUpdate_ <= 0) {
        const double g = std::tan(kPi * std::clamp(cutoff, 10.0, kSampleRate * 0.45) / kSampleRate);
        k_ = 1.0 / std::max(q, 0.1);
        a1_ = 1.0 / (1.0 + g * (g + k_));
        a2_ = g * a1_;
        a3_ = g * a2_;
        untilUpdate_ = kControlSamples;
    }
    const double v3 = in - ic2_;
    const double v1 = a1_ * ic1_ + a2_ * v3;
    const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    return {static_cast<float>(v2), static_cast<float>(v1), static_cast<float>(in - k_ * v1 - v2)};
}

float OnePole::LowPass(float in, double cutoff) {
    if (cutoff != cutoff_) {
        cutoff_ = cutoff;
        coefficient_ = 1.0 - std::exp(-2.0 * kPi * std::clamp(cutoff, 1.0, kSampleRate * 0.45) / kSampleRate);
    }
    state_ += coefficient_ * (in - state_);
    return static_cast<float>(state_);
}

double Adsr::Level(double t, double held) const {
    auto gate = [this](double at) {
        if (at < attack) return at / attack;
        const double d = at - attack;
        return sustain + (1.0 - sustain) * std::exp(-d / std::max(decay, 1e-4) * 3.0);
    };
    if (t < 0.0) return 0.0;
    if (t < held) return gate(t);
    const double r = t - held;
    if (r >= release) return 0.0;
    return gate(held) * (1.0 - r / release) * (1.0 - r / release);
}

double Decay(double t, double tau, double attack) {
    if (t < 0.0) return 0.0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / tau);
}

void MixInto(Samples& target, const Samples& source, int offset, float gain) {
    for (std::size_t i = 0; i < source.size(); ++i) {
        const std::int64_t at = static_cast<std::int64_t>(offset) + static_cast<std::int64_t>(i);
        if (at < 0) continue;
        if (at >= static_cast<std::int64_t>(target.size())) break;
        target[static_cast<std::size_t>(at)] += source[i] * gain;
    }
}

float PeakOf(std::span<const float> samples) {
    float peak = 0.0f;
    for (const float s : samples) peak = std::max(peak, std::abs(s));
    return peak;
}

void NormalizePeak(Samples& samples, float peak) {
    const float current = PeakOf(samples);
    if (current <= 0.0f) return;
    const float scale = peak / current;
    for (float& s : samples) s *= scale;
}

void FadeEnds(Samples& samples, double fadeIn, double fadeOut) {
    const std::size_t n = samples.size();
    const std::size_t in = std::min<std::size_t>(n, static_cast<std::size_t>(SamplesFor(fadeIn)));
    const std::size_t out = std::min<std::size_t>(n, static_cast<std::size_t>(SamplesFor(fadeOut)));
    for (std::size_t i = 0; i < in; ++i) samples[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (std::size_t i = 0; i < out; ++i) samples[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

float SoftClip(float x) {
    // Transparent below 0.5, then a smooth knee that never passes 1.
    const float a = std::abs(x);
    if (a <= 0.5f) return x;
    const float over = (a - 0.5f) / 0.5f;
    const float shaped = 0.5f + 0.5f * std::tanh(over);
    return x < 0 ? -shaped : shaped;
}

Reverb::Reverb(double size, double damping)
    : feedback_(static_cast<float>(0.7 + 0.28 * std::clamp(size, 0.0, 1.0))),
      damping_(static_cast<float>(std::clamp(damping, 0.0, 0.95))) {
    // Classic tunings (at 44.1 kHz), the right channel a few samples longer for width.
    constexpr std::array<int, 6> kCombs = {1116, 1188, 1277, 1356, 1422, 1557};
    constexpr std::array<int, 3> kPasses = {556, 441, 341};
    constexpr int kSpread = 23;
    for (const int length : kCombs) {
        combsL_.push_back({std::vector<float>(static_cast<std::size_t>(length), 0.0f)});
        combsR_.push_back({std::vector<float>(static_cast<std::size_t>(length + kSpread), 0.0f)});
    }
    for (const int length : kPasses) {
        passesL_.push_back({std::vector<float>(static_cast<std::size_t>(length), 0.0f)});
        passesR_.push_back({std::vector<float>(static_cast<std::size_t>(length + kSpread), 0.0f)});
    }
}

float Reverb::RunChannel(float in, std::vector<Comb>& combs, std::vector<AllPass>& passes) {
    float sum = 0.0f;
    for (Comb& comb : combs) {
        const float out = comb.line[comb.pos];
        comb.filter = out * (1.0f - damping_) + comb.filter * damping_;
        comb.line[comb.pos] = in + comb.filter * feedback_;
        if (++comb.pos == comb.line.size()) comb.pos = 0;
        sum += out;
    }
    float out = sum / static_cast<float>(combs.size());
    for (AllPass& pass : passes) {
        const float delayed = pass.line[pass.pos];
        pass.line[pass.pos] = out + delayed * 0.5f;
        if (++pass.pos == pass.line.size()) pass.pos = 0;
        out = delayed - out;
    }
    return out;
}

void Reverb::Process(float in, float& left, float& right) {
    left = RunChannel(in, combsL_, passesL_);
    right = RunChannel(in, combsR_, passesR_);
}

// ---- Writers ------------------------------------------------------------------------------------------

namespace {

// A growing in-memory file for libsndfile's virtual I/O.
struct MemoryFile {
    FileBytes bytes;
    sf_count_t pos = 0;
};

sf_count_t MemLength(void* user) {
    return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size());
}
sf_count_t MemSeek(sf_count_t offset, int whence, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    sf_count_t base = 0;
    if (whence == SEEK_CUR) base = file->pos;
    if (whence == SEEK_END) base = static_cast<sf_count_t>(file->bytes.size());
    const sf_count_t target = base + offset;
    if (target < 0) return -1;
    file->pos = target;
    return file->pos;
}
sf_count_t MemRead(void* out, sf_count_t count, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    const sf_count_t size = static_cast<sf_count_t>(file->bytes.size());
    const sf_count_t n = std::clamp<sf_count_t>(size - file->pos, 0, count);
    if (n > 0) std::memcpy(out, file->bytes.data() + file->pos, static_cast<std::size_t>(n));
    file->pos += n;
    return n;
}
sf_count_t MemWrite(const void* in, sf_count_t count, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    const std::size_t end = static_cast<std::size_t>(file->pos + count);
    if (end > file->bytes.size()) file->bytes.resize(end);
    std::memcpy(file->bytes.data() + file->pos, in, static_cast<std::size_t>(count));
    file->pos += count;
    return count;
}
sf_count_t MemTell(void* user) {
    return static_cast<MemoryFile*>(user)->pos;
}

struct SndFileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndFilePtr = std::unique_ptr<SNDFILE, SndFileCloser>;

// The Ogg page checksum (CRC-32, polynomial 0x04C11DB7, not reflected, starting from 0).
std::uint32_t OggCrc(const std::uint8_t* data, std::size_t size) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t r = i << 24;
            for (int bit = 0; bit < 8; ++bit) r = (r & 0x80000000U) ? (r << 1) ^ 0x04C11DB7U : r << 1;
            t[i] = r;
        }
        return t;
    }();
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < size; ++i) crc = (crc << 8) ^ table[((crc >> 24) ^ data[i]) & 0xFF];
    return crc;
}

// libsndfile gives each Ogg stream a serial number from the clock; set every page's serial to a fixed value
// and mend its checksum. False when the bytes are not a well-formed run of Ogg pages.
bool FixOggSerial(FileBytes& bytes, std::uint32_t serial) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (bytes.size() - at < 27 || std::memcmp(bytes.data() + at, "OggS", 4) != 0) return false;
        const std::size_t segments = bytes[at + 26];
        if (bytes.size() - at < 27 + segments) return false;
        std::size_t body = 0;
        for (std::size_t i = 0; i < segments; ++i) body += bytes[at + 27 + i];
        const std::size_t length = 27 + segments + body;
        if (bytes.size() - at < length) return false;
        for (int i = 0; i < 4; ++i) bytes[at + 14 + i] = static_cast<std::uint8_t>(serial >> (8 * i));
        for (int i = 0; i < 4; ++i) bytes[at + 22 + i] = 0;
        const std::uint32_t crc = OggCrc(bytes.data() + at, length);
        for (int i = 0; i < 4; ++i) bytes[at + 22 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
        at += length;
    }
    return true;
}

}  // namespace

struct SoundEncoder::State {
    MemoryFile memory;
    SF_VIRTUAL_IO io{MemLength, MemSeek, MemRead, MemWrite, MemTell};
    SndFilePtr file;
    int channels = 1;
    bool ogg = false;
    bool ok = false;
};

SoundEncoder::SoundEncoder(Format format, int channels, double quality) : state_(std::make_unique<State>()) {
    state_->channels = std::max(channels, 1);
    state_->ogg = format == Format::OggVorbis;
    SF_INFO info{};
    info.samplerate = kSampleRate;
    info.channels = state_->channels;
    info.format = state_->ogg ? SF_FORMAT_OGG | SF_FORMAT_VORBIS : SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    if (!sf_format_check(&info)) return;
    state_->file.reset(sf_open_virtual(&state_->io, SFM_WRITE, &info, &state_->memory));
    if (!state_->file) return;
    if (state_->ogg) {
        double level = std::clamp(quality, 0.0, 1.0);
        sf_command(state_->file.get(), SFC_SET_VBR_ENCODING_QUALITY, &level, sizeof(level));
    }
    // Out-of-range samples are clipped by the encoder rather than wrapped.
    sf_command(state_->file.get(), SFC_SET_CLIPPING, nullptr, SF_TRUE);
    state_->ok = true;
}

SoundEncoder::~SoundEncoder() = default;

bool SoundEncoder::Write(std::span<const float> interleaved) {
    if (!state_->ok) return false;
    const sf_count_t channels = state_->channels;
    const sf_count_t frames = static_cast<sf_count_t>(interleaved.size()) / channels;
    // Modest blocks: the Vorbis encoder behind libsndfile takes each write into one analysis buffer, and a
    // write of minutes at once overruns it.
    constexpr sf_count_t kBlockFrames = 4096;
    for (sf_count_t done = 0; done < frames && state_->ok; done += kBlockFrames) {
        const sf_count_t n = std::min(kBlockFrames, frames - done);
        if (sf_writef_float(state_->file.get(), interleaved.data() + done * channels, n) != n) state_->ok = false;
    }
    return state_->ok;
}

FileBytes SoundEncoder::Finish() {
    if (!state_->ok) return {};
    state_->file.reset();  // flushes the last pages and the header
    state_->ok = false;
    FileBytes bytes = std::move(state_->memory.bytes);
    constexpr std::uint32_t kSerial = 0x56535452;  // "VSTR"
    if (state_->ogg && !FixOggSerial(bytes, kSerial)) return {};
    return bytes;
}

FileBytes EncodeWav16(std::span<const float> mono) {
    SoundEncoder encoder(SoundEncoder::Format::Wav16, 1);
    encoder.Write(mono);
    return encoder.Finish();
}

FileBytes EncodeOggVorbis(std::span<const float> interleaved, int channels, double quality) {
    SoundEncoder encoder(SoundEncoder::Format::OggVorbis, channels, quality);
    encoder.Write(interleaved);
    return encoder.Finish();
}

bool WriteFileBytes(const std::string& path, const FileBytes& bytes) {
    plat::PendingFile file(path);
    return file.IsOpen() && !bytes.empty() && file.Out().WriteAt(0, bytes.data(), bytes.size()) && file.Commit();
}

}  // namespace vostrel_media
