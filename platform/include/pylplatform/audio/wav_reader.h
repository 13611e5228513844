// Reader of WAV files for sound buffers: RIFF/WAVE with uncompressed PCM, 8-bit (unsigned) or 16-bit
// (signed little-endian) samples, one or two channels. Every length and offset in the file is checked
// against the bytes actually there; a damaged or unsupported file gives a failure, never a crash.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "pylplatform/audio/audio_result.h"
#include "pylplatform/export.h"

namespace plat {

// The wave format of a buffer, in the classic field layout.
struct PLAT_API WaveFormat {
    std::uint16_t formatTag = 1;  // 1 = PCM, the only one accepted
    std::uint16_t channels = 0;
    std::uint32_t samplesPerSec = 0;
    std::uint32_t avgBytesPerSec = 0;
    std::uint16_t blockAlign = 0;  // bytes per frame (all channels)
    std::uint16_t bitsPerSample = 0;
};

// A parsed file: its format and the raw sample bytes of its data chunk, whole frames only.
struct PLAT_API WaveData {
    WaveFormat format;
    std::vector<std::uint8_t> samples;
};

inline constexpr std::uint32_t kWaveMinRate = 100;
inline constexpr std::uint32_t kWaveMaxRate = 200000;
// Largest file the reader takes into memory (sound effects are short; this keeps a bad length harmless).
inline constexpr std::int64_t kWaveMaxFileBytes = 256LL * 1024 * 1024;

// Parses a whole WAV file held in memory.
[[nodiscard]] PLAT_API AudioResult ParseWav(std::span<const std::uint8_t> bytes, WaveData& out);
// Reads and parses a WAV file; a missing file gives kAudioFileNotFound.
[[nodiscard]] PLAT_API AudioResult ReadWavFile(const std::string& path, WaveData& out);

}  // namespace plat
