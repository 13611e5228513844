// The WAV reader: the four PCM layouts it takes, the chunk layouts it tolerates, and the damaged or
// unsupported files it refuses.
#include "pylplatform/audio/wav_reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "audio_fixtures.h"
#include "temp_dir.h"

namespace {

using audio_test::MakeWav;
using audio_test::PcmBytes;
using audio_test::Put16;
using audio_test::Put32;
using audio_test::PutId;

// Byte offsets in a canonical file from MakeWav.
constexpr std::size_t kRiffSize = 4;
// These offsets hold for a format chunk of 16 bytes: its tag is at 12, its size at 16 and its
// fields from 20 to 35. The "data" tag follows at 36 and its size at 40, so the first sample is at
// 44.
constexpr std::size_t kFmtSize = 16;
constexpr std::size_t kFormatTag = 20;
constexpr std::size_t kChannels = 22;
constexpr std::size_t kWavRate = 24;
constexpr std::size_t kBlockAlign = 32;
constexpr std::size_t kBits = 34;
constexpr std::size_t kDataSize = 40;

// Offsets in a file from MakeExtensibleWav.
constexpr std::size_t kExtCbSize = 36;
// The first 16 bytes of the format chunk lie where they do in the canonical file, so kFormatTag or
// kBits would fit here too. The extension starts at 36, where the canonical file has its "data"
// tag.
constexpr std::size_t kExtValidBits = 38;

// A WAV file with an extensible format chunk (40 bytes) whose sub-format carries `subFormat` as its tag.
std::vector<std::uint8_t> MakeExtensibleWav(int channels, int bits, int validBits, unsigned subFormat,
                                            const std::vector<std::uint8_t>& pcm) {
    // Bytes in one frame over all channels: 2 channels of 16 bits give 4.
    const unsigned blockAlign = static_cast<unsigned>(channels * bits / 8);
    std::vector<std::uint8_t> out;
    PutId(out, "RIFF");
    // The RIFF length leaves out its own 8-byte header. It counts "WAVE" (4), the format chunk
    // with its header (8 + 40), the data header (8) and the samples. With 16 bytes of samples that
    // is 76, in a file of 84 bytes.
    Put32(out, static_cast<std::uint32_t>(4 + 8 + 40 + 8 + pcm.size()));
    PutId(out, "WAVE");
    PutId(out, "fmt ");
    Put32(out, 40);
    Put16(out, 0xFFFE);
    Put16(out, static_cast<unsigned>(channels));
    Put32(out, 48000);
    Put32(out, 48000 * blockAlign);
    Put16(out, blockAlign);
    Put16(out, static_cast<unsigned>(bits));
    // The extension is 22 bytes: valid bits (2), speaker mask (4) and sub-format (16). With the 16
    // basic bytes and this 2-byte size field, that makes the 40 declared above.
    Put16(out, 22);
    Put16(out, static_cast<unsigned>(validBits));
    Put32(out, channels == 2 ? 3 : 4);  // front left and right, or front centre
    // The sub-format takes 16 bytes. The tag fills the first two and the fourteen below complete
    // it.
    Put16(out, subFormat);
    for (const unsigned byte :
         {0x00U, 0x00U, 0x00U, 0x00U, 0x10U, 0x00U, 0x80U, 0x00U, 0x00U, 0xAAU, 0x00U, 0x38U, 0x9BU, 0x71U}) {
        out.push_back(static_cast<std::uint8_t>(byte));
    }
    PutId(out, "data");
    // No pad byte follows the samples, so `pcm` should have an even length, as 16-bit samples do.
    Put32(out, static_cast<std::uint32_t>(pcm.size()));
    out.insert(out.end(), pcm.begin(), pcm.end());
    return out;
}

// Overwrites two bytes in place, low byte first: 0xFFFE is stored as FE FF. There is no bounds
// check, so a case must poke before it shortens the file below the offset.
void Poke16(std::vector<std::uint8_t>& bytes, std::size_t at, unsigned value) {
    bytes[at] = static_cast<std::uint8_t>(value & 0xFFU);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8U);
}
void Poke32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    // The low half goes first, which keeps the whole value little-endian: 0x7FFFFFF0 is stored as
    // F0 FF FF 7F.
    Poke16(bytes, at, value & 0xFFFFU);
    Poke16(bytes, at + 2, value >> 16U);
}

TEST(WavReader, ReadsEveryPcmLayout) {
    struct Case {
        int channels;
        int bits;
    };
    // Six values divide evenly into six mono or three stereo frames, and they include both ends of
    // the range.
    const std::vector<float> samples = {0.0F, 0.5F, -0.5F, 1.0F, -1.0F, 0.25F};
    for (const Case c : {Case{1, 8}, Case{2, 8}, Case{1, 16}, Case{2, 16}}) {
        SCOPED_TRACE(std::to_string(c.channels) + " channels, " + std::to_string(c.bits) + " bits");
        plat::WaveData wave;
        ASSERT_TRUE(plat::ParseWav(MakeWav(c.channels, c.bits, 22050, samples), wave).Ok());
        EXPECT_EQ(wave.format.formatTag, 1);
        EXPECT_EQ(wave.format.channels, c.channels);
        EXPECT_EQ(wave.format.bitsPerSample, c.bits);
        EXPECT_EQ(wave.format.samplesPerSec, 22050U);
        EXPECT_EQ(wave.format.blockAlign, c.channels * c.bits / 8);
        // For 16-bit stereo this is 22050 * 4 = 88200.
        EXPECT_EQ(wave.format.avgBytesPerSec, 22050U * wave.format.blockAlign);
        // The reader hands the sample bytes on in the depth of the file, with no conversion
        // between 8 and 16 bits.
        EXPECT_EQ(wave.samples, PcmBytes(samples, c.bits));
    }
}

TEST(WavReader, SkipsOtherChunksPaddingAndTrailingBytes) {
    // A LIST chunk of odd length (with its pad byte) before "fmt ", a "fact" chunk between "fmt " and
    // "data", a half frame at the end of the data and bytes after the RIFF end.
    const std::vector<std::uint8_t> pcm = PcmBytes({0.5F, -0.5F, 0.25F}, 16);
    std::vector<std::uint8_t> body;
    PutId(body, "WAVE");
    PutId(body, "LIST");
    // The declared size is 3 although 4 bytes follow, because a chunk's size leaves out its pad
    // byte. A reader that moved on by only 3 would look for the next tag one byte too early and
    // miss "fmt ".
    Put32(body, 3);
    body.insert(body.end(), {'a', 'b', 'c', 0});
    const std::vector<std::uint8_t> canonical = MakeWav(1, 16, 8000, {0.0F});
    // Bytes 12 to 35 are the 8-byte chunk header and its 16 bytes of format.
    body.insert(body.end(), canonical.begin() + 12, canonical.begin() + 36);  // the "fmt " chunk
    PutId(body, "fact");
    Put32(body, 4);
    Put32(body, 3);
    PutId(body, "data");
    // Three 2-byte frames and one stray byte make 7, an odd size that needs a pad byte of its own.
    Put32(body, static_cast<std::uint32_t>(pcm.size() + 1));
    body.insert(body.end(), pcm.begin(), pcm.end());
    body.push_back(0x7F);  // half of a 16-bit frame
    body.push_back(0);     // pad byte
    std::vector<std::uint8_t> file;
    PutId(file, "RIFF");
    // The length is taken before the junk is appended, which puts those four bytes outside the
    // RIFF chunk.
    Put32(file, static_cast<std::uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    file.insert(file.end(), {'j', 'u', 'n', 'k'});

    plat::WaveData wave;
    const plat::AudioResult result = plat::ParseWav(file, wave);
    ASSERT_TRUE(result.Ok()) << result.description;
    EXPECT_EQ(wave.format.samplesPerSec, 8000U);
    // Only the 6 bytes of whole frames remain; the stray seventh is dropped.
    EXPECT_EQ(wave.samples, pcm);
}

// What real files hold besides the canonical layout: the extensible format chunk with a PCM sub-format,
// a RIFF length that overstates the file (streaming writers leave 0x7FFFFFF0 or all ones there), and a
// data chunk that runs past the end of the file, whose whole frames are played.
TEST(WavReader, ReadsExtensibleStreamedAndCutFiles) {
    const std::vector<float> samples = {0.5F, -0.5F, 0.25F, -0.25F, 0.125F, -0.125F, 1.0F, -1.0F};  // 4 frames
    const std::vector<std::uint8_t> pcm = PcmBytes(samples, 16);
    struct Case {
        std::string name;
        std::vector<std::uint8_t> bytes;
        std::size_t frames;
        std::uint32_t rate;
    };
    // Each call builds a fresh file, so changing one case leaves the others intact.
    const auto canonical = [&] { return MakeWav(2, 16, 22050, samples); };
    std::vector<Case> cases = {
        {"extensible PCM", MakeExtensibleWav(2, 16, 16, 1, pcm), 4, 48000},
        {"extensible PCM, 12 valid bits", MakeExtensibleWav(2, 16, 12, 1, pcm), 4, 48000},
        {"RIFF length 0x7FFFFFF0", canonical(), 4, 22050},
        {"RIFF length all ones", canonical(), 4, 22050},
        {"data length 0x7FFFFFF0", canonical(), 4, 22050},
        {"cut inside the third frame", canonical(), 2, 22050},
        {"streamed and cut", canonical(), 3, 22050},
    };
    // The changes below address the cases by position, so a case inserted or moved above needs
    // these indices adjusted.
    Poke32(cases[2].bytes, kRiffSize, 0x7FFFFFF0U);
    Poke32(cases[3].bytes, kRiffSize, 0xFFFFFFFFU);
    Poke32(cases[4].bytes, kDataSize, 0x7FFFFFF0U);
    // 40 + 4 + 8 + 3 = 55 bytes: the header, two whole frames of 4 bytes and three bytes of the
    // third. The data size still declares all 16 bytes.
    cases[5].bytes.resize(kDataSize + 4 + 2 * 4 + 3);
    Poke32(cases[6].bytes, kRiffSize, 0x7FFFFFF0U);
    Poke32(cases[6].bytes, kDataSize, 0x7FFFFFF0U);
    // 40 + 4 + 12 + 1 = 57 bytes, so three whole frames are left. Both length fields overstate the
    // file here, and only its real end can tell where the samples stop.
    cases[6].bytes.resize(kDataSize + 4 + 3 * 4 + 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plat::WaveData wave;
        const plat::AudioResult result = plat::ParseWav(c.bytes, wave);
        ASSERT_TRUE(result.Ok()) << result.description;
        // Extensible files are reported with the PCM tag of their sub-format, not with 0xFFFE, so
        // users of the data need to know just one tag.
        EXPECT_EQ(wave.format.formatTag, 1);
        EXPECT_EQ(wave.format.channels, 2);
        // With 12 valid bits the result is still 16, the size each sample occupies in the file.
        EXPECT_EQ(wave.format.bitsPerSample, 16);
        EXPECT_EQ(wave.format.samplesPerSec, c.rate);
        EXPECT_EQ(wave.samples, std::vector<std::uint8_t>(pcm.begin(), pcm.begin() + 4 * c.frames));
    }
}

TEST(WavReader, RefusesDamagedAndUnsupportedFiles) {
    using Damage = std::function<void(std::vector<std::uint8_t>&)>;
    // Each entry spoils one thing in an otherwise valid file. The size 0xFFFFFFF0 probes overflow:
    // added to the chunk's start at 20 it wraps to 4 in 32 bits, which would seem to lie inside
    // the file. A data size of 3 is one byte short of a stereo 16-bit frame.
    const std::vector<std::pair<std::string, Damage>> cases = {
        {"empty", [](auto& b) { b.clear(); }},
        {"header only", [](auto& b) { b.resize(12); }},
        {"not RIFF", [](auto& b) { b[0] = 'X'; }},
        {"not WAVE", [](auto& b) { b[8] = 'X'; }},
        {"cut inside the first frame", [](auto& b) { b.resize(kDataSize + 4 + 3); }},
        {"cut before the data chunk", [](auto& b) { b.resize(kDataSize - 4); }},
        {"format chunk too short", [](auto& b) { Poke32(b, kFmtSize, 14); }},
        {"format chunk past the end", [](auto& b) { Poke32(b, kFmtSize, 0xFFFFFFF0U); }},
        {"compressed", [](auto& b) { Poke16(b, kFormatTag, 2); }},
        {"extensible without its extension", [](auto& b) { Poke16(b, kFormatTag, 0xFFFE); }},
        {"extensible float",
         [](auto& b) {
             // This case replaces the whole file instead of editing it, so the file it is handed
             // doesn't matter. Sub-format 3 is floating point, in a chunk that is otherwise well
             // formed.
             b = MakeExtensibleWav(2, 16, 16, 3, PcmBytes({0.1F, 0.1F}, 16));
         }},
        {"extensible, cbSize short", [](auto& b) { Poke16(b, kExtCbSize, 20); }},
        {"extensible, valid bits above the size", [](auto& b) { Poke16(b, kExtValidBits, 17); }},
        {"no channels", [](auto& b) { Poke16(b, kChannels, 0); }},
        {"three channels", [](auto& b) { Poke16(b, kChannels, 3); }},
        {"24-bit", [](auto& b) { Poke16(b, kBits, 24); }},
        {"wrong block alignment", [](auto& b) { Poke16(b, kBlockAlign, 3); }},
        {"rate 0", [](auto& b) { Poke32(b, kWavRate, 0); }},
        {"rate too high", [](auto& b) { Poke32(b, kWavRate, 400000); }},
        {"no samples", [](auto& b) { Poke32(b, kDataSize, 0); }},
        {"less than a frame", [](auto& b) { Poke32(b, kDataSize, 3); }},
        {"no data chunk", [](auto& b) { b[36] = 'x'; }},
        {"no format chunk", [](auto& b) { b[12] = 'x'; }},
        {"data before format",
         [](auto& b) {
             // Keeps the 12-byte RIFF header, then puts the data chunk (from 36 on) ahead of the
             // format chunk (12 to 35). Both chunks stay whole, so their order is the only fault.
             std::vector<std::uint8_t> moved(b.begin(), b.begin() + 12);
             moved.insert(moved.end(), b.begin() + 36, b.end());
             moved.insert(moved.end(), b.begin() + 12, b.begin() + 36);
             b = moved;
         }},
    };
    for (const auto& [name, damage] : cases) {
        SCOPED_TRACE(name);
        // The case name picks the starting file, and the comma counts: "extensible, cbSize short"
        // starts from an extensible file, while "extensible without its extension" starts from the
        // canonical one. Renaming a case can therefore change what it tests.
        std::vector<std::uint8_t> bytes = name.starts_with("extensible,")
                                              ? MakeExtensibleWav(2, 16, 16, 1, PcmBytes({0.1F, 0.1F}, 16))
                                              : MakeWav(2, 16, 44100, audio_test::Constant(0.1F, 4, 2));
        damage(bytes);
        plat::WaveData wave;
        const plat::AudioResult result = plat::ParseWav(bytes, wave);
        // Every kind of damage gives the same result number; the description carries the detail.
        EXPECT_EQ(result.number, plat::kAudioBadFormat);
        EXPECT_FALSE(result.description.empty());
        // A refused file must leave no samples behind, not even the part that could have been
        // read.
        EXPECT_TRUE(wave.samples.empty());
    }
}

TEST(WavReader, ReadsFilesAndReportsMissingOnes) {
    testing_support::TempDir dir;
    const std::vector<std::uint8_t> bytes = MakeWav(1, 8, 11025, {0.5F, -0.5F});
    testing_support::WriteBytes(dir / "tone.wav", bytes);
    plat::WaveData wave;
    ASSERT_TRUE(plat::ReadWavFile(dir / "tone.wav", wave).Ok());
    // Two mono samples of 8 bits take one byte each.
    EXPECT_EQ(wave.samples.size(), 2U);

    EXPECT_EQ(plat::ReadWavFile(dir / "missing.wav", wave).number, plat::kAudioFileNotFound);
    // A directory exists but can't be read as a file, and it is reported like a missing file, not
    // as a bad format.
    EXPECT_EQ(plat::ReadWavFile(dir.Path().string(), wave).number, plat::kAudioFileNotFound);
    testing_support::WriteBytes(dir / "text.wav", {'h', 'e', 'l', 'l', 'o'});
    // This file can be read, so the fault lies in its content and the number differs from the two
    // above.
    EXPECT_EQ(plat::ReadWavFile(dir / "text.wav", wave).number, plat::kAudioBadFormat);
}

}  // namespace
