// Helpers of the audio tests: WAV files built in memory, test tones, level measurements of mixed output
// (interleaved stereo floats as the null device returns them), and the descriptors open on a file.
#pragma once

#include <fcntl.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numbers>
#include <string>
#include <system_error>
#include <vector>

namespace audio_test {

// Interleaved samples (-1..1) of a sine on every channel.
inline std::vector<float> Sine(double hertz, int rate, int frames, float amplitude, int channels = 1) {
    std::vector<float> samples;
    samples.reserve(static_cast<std::size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i) {
        const auto value = static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * hertz * i / rate));
        for (int c = 0; c < channels; ++c) samples.push_back(value);
    }
    return samples;
}

// A constant level on every channel.
inline std::vector<float> Constant(float value, int frames, int channels = 1) {
    return std::vector<float>(static_cast<std::size_t>(frames) * channels, value);
}

inline void Put16(std::vector<std::uint8_t>& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFFU));
    out.push_back(static_cast<std::uint8_t>((value >> 8U) & 0xFFU));
}
inline void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    Put16(out, value & 0xFFFFU);
    Put16(out, value >> 16U);
}
inline void PutId(std::vector<std::uint8_t>& out, const char* id) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(id[i]));
}

// The raw PCM bytes of interleaved samples: 8-bit unsigned or 16-bit signed little-endian.
inline std::vector<std::uint8_t> PcmBytes(const std::vector<float>& samples, int bits) {
    std::vector<std::uint8_t> out;
    for (const float sample : samples) {
        if (bits == 8) {
            out.push_back(static_cast<std::uint8_t>(std::lround(128.0F + sample * 127.0F)));
        } else {
            Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(sample * 32767.0F))));
        }
    }
    return out;
}

// A canonical WAV file: RIFF header, a 16-byte PCM "fmt " chunk, the data chunk of raw PCM bytes.
inline std::vector<std::uint8_t> MakeWavPcm(int channels, int bits, int rate, const std::vector<std::uint8_t>& data) {
    const unsigned blockAlign = static_cast<unsigned>(channels * bits / 8);
    std::vector<std::uint8_t> out;
    PutId(out, "RIFF");
    Put32(out, static_cast<std::uint32_t>(4 + 8 + 16 + 8 + data.size() + (data.size() & 1U)));
    PutId(out, "WAVE");
    PutId(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, static_cast<unsigned>(channels));
    Put32(out, static_cast<std::uint32_t>(rate));
    Put32(out, static_cast<std::uint32_t>(rate) * blockAlign);
    Put16(out, blockAlign);
    Put16(out, static_cast<unsigned>(bits));
    PutId(out, "data");
    Put32(out, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    if (data.size() & 1U) out.push_back(0);
    return out;
}

// The same from interleaved samples (-1..1).
inline std::vector<std::uint8_t> MakeWav(int channels, int bits, int rate, const std::vector<float>& samples) {
    return MakeWavPcm(channels, bits, rate, PcmBytes(samples, bits));
}

// Root-mean-square level in decibels (full scale = 0 dB) of one channel of mixed output.
inline double LevelDb(const std::vector<float>& mixed, int channel, std::size_t firstFrame, std::size_t frames) {
    double sum = 0.0;
    for (std::size_t i = firstFrame; i < firstFrame + frames; ++i) {
        const double v = mixed[2 * i + static_cast<std::size_t>(channel)];
        sum += v * v;
    }
    return 10.0 * std::log10(sum / static_cast<double>(frames));
}

// Number of frames from the start of mixed output up to and including the last one that is not silent.
inline std::size_t AudibleFrames(const std::vector<float>& mixed) {
    for (std::size_t i = mixed.size() / 2; i > 0; --i) {
        if (mixed[2 * i - 2] != 0.0F || mixed[2 * i - 1] != 0.0F) return i;
    }
    return 0;
}

// For each descriptor of this process open on `path`: whether it is closed when a program is started.
inline std::vector<bool> DescriptorsOn(const std::string& path) {
    const std::filesystem::path file = std::filesystem::canonical(path);
    std::vector<bool> closeOnExec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (std::filesystem::read_symlink(entry.path(), error) != file || error) continue;
        const int flags = ::fcntl(std::stoi(entry.path().filename().string()), F_GETFD);
        closeOnExec.push_back(flags >= 0 && (flags & FD_CLOEXEC) != 0);
    }
    return closeOnExec;
}

}  // namespace audio_test
