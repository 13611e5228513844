// WAV reader: walks the RIFF chunks of a WAVE file, takes the first "fmt " and the "data" chunk after it,
// and refuses anything it cannot play exactly (compressed formats, odd sample sizes). Lengths are read
// as real files hold them: a RIFF length past the end of the file (as streaming writers leave it) ends
// at the file's end, and a data chunk cut short gives the whole frames that are there.
#include "pylplatform/audio/wav_reader.h"

#include <algorithm>
#include <cstring>

#include "pylplatform/system/files.h"

namespace plat {

namespace {

std::uint16_t Le16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8U));
}

std::uint32_t Le32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | (static_cast<std::uint32_t>(bytes[at + 1]) << 8U) |
           (static_cast<std::uint32_t>(bytes[at + 2]) << 16U) | (static_cast<std::uint32_t>(bytes[at + 3]) << 24U);
}

bool IdIs(std::span<const std::uint8_t> bytes, std::size_t at, const char* id) {
    return std::memcmp(bytes.data() + at, id, 4) == 0;
}

AudioResult Bad(const std::string& why) {
    return AudioResult::Failure(kAudioBadFormat, "Invalid WAV file: " + why);
}

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// The sub-format of an extensible format chunk that means PCM: the PCM tag followed by the fixed tail
// shared by every sub-format identifier of this kind.
constexpr std::uint8_t kPcmSubFormat[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                            0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

AudioResult ParseFormat(std::span<const std::uint8_t> chunk, WaveFormat& format) {
    if (chunk.size() < 16) return Bad("the format chunk is too short.");
    format.formatTag = Le16(chunk, 0);
    if (format.formatTag == kFormatExtensible) {
        // cbSize (22), valid bits, channel mask, sub-format. Valid bits below the container size leave
        // the unused low bits zero, so the samples play as their container's size.
        if (chunk.size() < 40 || Le16(chunk, 16) < 22) return Bad("the extensible format chunk is too short.");
        if (std::memcmp(chunk.data() + 24, kPcmSubFormat, sizeof kPcmSubFormat) != 0) {
            return Bad("only uncompressed PCM is supported.");
        }
        if (Le16(chunk, 18) > Le16(chunk, 14)) return Bad("the valid bits exceed the sample size.");
        format.formatTag = kFormatPcm;  // the buffer holds plain PCM
    }
    format.channels = Le16(chunk, 2);
    format.samplesPerSec = Le32(chunk, 4);
    format.avgBytesPerSec = Le32(chunk, 8);
    format.blockAlign = Le16(chunk, 12);
    format.bitsPerSample = Le16(chunk, 14);
    if (format.formatTag != kFormatPcm) return Bad("only uncompressed PCM is supported.");
    if (format.channels != 1 && format.channels != 2) return Bad("only mono and stereo are supported.");
    if (format.bitsPerSample != 8 && format.bitsPerSample != 16)
        return Bad("only 8- and 16-bit samples are supported.");
    if (format.blockAlign != format.channels * format.bitsPerSample / 8) return Bad("the block alignment is wrong.");
    if (format.samplesPerSec < kWaveMinRate || format.samplesPerSec > kWaveMaxRate) {
        return Bad("the sample rate is out of range.");
    }
    format.avgBytesPerSec = format.samplesPerSec * format.blockAlign;
    return AudioResult::Success();
}

}  // namespace

AudioResult ParseWav(std::span<const std::uint8_t> bytes, WaveData& out) {
    if (bytes.size() < 12 || !IdIs(bytes, 0, "RIFF") || !IdIs(bytes, 8, "WAVE")) return Bad("no RIFF/WAVE header.");
    const std::uint64_t riffEnd = std::min<std::uint64_t>(8ULL + Le32(bytes, 4), bytes.size());

    WaveFormat format;
    bool haveFormat = false;
    std::uint64_t at = 12;
    while (at + 8 <= riffEnd) {
        const std::uint64_t body = at + 8;
        const std::uint64_t declared = Le32(bytes, at + 4);
        const std::uint64_t size = std::min(declared, riffEnd - body);  // a chunk cut short keeps what is there
        const auto chunk = bytes.subspan(body, size);
        if (IdIs(bytes, at, "fmt ") && !haveFormat) {
            if (AudioResult result = ParseFormat(chunk, format); !result.Ok()) return result;
            haveFormat = true;
        } else if (IdIs(bytes, at, "data")) {
            if (!haveFormat) return Bad("the data chunk comes before the format chunk.");
            const std::size_t whole = size - size % format.blockAlign;
            if (whole == 0) return Bad("there are no samples.");
            out.format = format;
            out.samples.assign(chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(whole));
            return AudioResult::Success();
        }
        if (size < declared) break;      // nothing can follow a chunk that runs past the end
        at = body + size + (size & 1U);  // chunks are padded to an even length
    }
    return Bad(haveFormat ? "there is no data chunk." : "there is no format chunk.");
}

AudioResult ReadWavFile(const std::string& path, WaveData& out) {
    if (!IsRegularFile(path)) return AudioResult::Failure(kAudioFileNotFound, "The file was not found.");
    const File file = File::OpenRead(path);
    if (!file.IsOpen()) return AudioResult::Failure(kAudioFail, "The file could not be opened.");
    const std::int64_t length = file.Length();
    if (length < 0) return AudioResult::Failure(kAudioFail, "The file could not be read.");
    if (length > kWaveMaxFileBytes) return Bad("the file is too large.");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
    if (!file.ReadExactlyAt(0, bytes.data(), bytes.size())) {
        return AudioResult::Failure(kAudioFail, "The file could not be read.");
    }
    return ParseWav(bytes, out);
}

}  // namespace plat
