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
using audio_test::Put32;
using audio_test::PutId;

// Byte offsets in a canonical file from MakeWav.
constexpr std::size_t kRiffSize = 4;
constexpr std::size_t kFmtSize = 16;
constexpr std::size_t kFormatTag = 20;
constexpr std::size_t kChannels = 22;
constexpr std::size_t kRate = 24;
constexpr std::size_t kBlockAlign = 32;
constexpr std::size_t kBits = 34;
constexpr std::size_t kDataSize = 40;

void Poke16(std::vector<std::uint8_t>& bytes, std::size_t at, unsigned value) {
    bytes[at] = static_cast<std::uint8_t>(value & 0xFFU);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8U);
}
void Poke32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    Poke16(bytes, at, value & 0xFFFFU);
    Poke16(bytes, at + 2, value >> 16U);
}

TEST(WavReader, ReadsEveryPcmLayout) {
    struct Case {
        int channels;
        int bits;
    };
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
        EXPECT_EQ(wave.format.avgBytesPerSec, 22050U * wave.format.blockAlign);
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
    Put32(body, 3);
    body.insert(body.end(), {'a', 'b', 'c', 0});
    const std::vector<std::uint8_t> canonical = MakeWav(1, 16, 8000, {0.0F});
    body.insert(body.end(), canonical.begin() + 12, canonical.begin() + 36);  // the "fmt " chunk
    PutId(body, "fact");
    Put32(body, 4);
    Put32(body, 3);
    PutId(body, "data");
    Put32(body, static_cast<std::uint32_t>(pcm.size() + 1));
    body.insert(body.end(), pcm.begin(), pcm.end());
    body.push_back(0x7F);  // half of a 16-bit frame
    body.push_back(0);     // pad byte
    std::vector<std::uint8_t> file;
    PutId(file, "RIFF");
    Put32(file, static_cast<std::uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    file.insert(file.end(), {'j', 'u', 'n', 'k'});

    plat::WaveData wave;
    const plat::AudioResult result = plat::ParseWav(file, wave);
    ASSERT_TRUE(result.Ok()) << result.description;
    EXPECT_EQ(wave.format.samplesPerSec, 8000U);
    EXPECT_EQ(wave.samples, pcm);
}

TEST(WavReader, RefusesDamagedAndUnsupportedFiles) {
    using Damage = std::function<void(std::vector<std::uint8_t>&)>;
    const std::vector<std::pair<std::string, Damage>> cases = {
        {"empty", [](auto& b) { b.clear(); }},
        {"header only", [](auto& b) { b.resize(12); }},
        {"not RIFF", [](auto& b) { b[0] = 'X'; }},
        {"not WAVE", [](auto& b) { b[8] = 'X'; }},
        {"cut short", [](auto& b) { b.resize(b.size() - 10); }},
        {"RIFF size past the end", [](auto& b) { Poke32(b, kRiffSize, 0xFFFFFFFFU); }},
        {"format chunk too short", [](auto& b) { Poke32(b, kFmtSize, 14); }},
        {"format chunk past the end", [](auto& b) { Poke32(b, kFmtSize, 0xFFFFFFF0U); }},
        {"compressed", [](auto& b) { Poke16(b, kFormatTag, 2); }},
        {"extensible", [](auto& b) { Poke16(b, kFormatTag, 0xFFFE); }},
        {"no channels", [](auto& b) { Poke16(b, kChannels, 0); }},
        {"three channels", [](auto& b) { Poke16(b, kChannels, 3); }},
        {"24-bit", [](auto& b) { Poke16(b, kBits, 24); }},
        {"wrong block alignment", [](auto& b) { Poke16(b, kBlockAlign, 3); }},
        {"rate 0", [](auto& b) { Poke32(b, kRate, 0); }},
        {"rate too high", [](auto& b) { Poke32(b, kRate, 400000); }},
        {"data past the end", [](auto& b) { Poke32(b, kDataSize, 0x7FFFFFFFU); }},
        {"no samples", [](auto& b) { Poke32(b, kDataSize, 0); }},
        {"less than a frame", [](auto& b) { Poke32(b, kDataSize, 3); }},
        {"no data chunk", [](auto& b) { b[36] = 'x'; }},
        {"no format chunk", [](auto& b) { b[12] = 'x'; }},
        {"data before format",
         [](auto& b) {
             std::vector<std::uint8_t> moved(b.begin(), b.begin() + 12);
             moved.insert(moved.end(), b.begin() + 36, b.end());
             moved.insert(moved.end(), b.begin() + 12, b.begin() + 36);
             b = moved;
         }},
    };
    for (const auto& [name, damage] : cases) {
        SCOPED_TRACE(name);
        std::vector<std::uint8_t> bytes = MakeWav(2, 16, 44100, audio_test::Constant(0.1F, 4, 2));
        damage(bytes);
        plat::WaveData wave;
        const plat::AudioResult result = plat::ParseWav(bytes, wave);
        EXPECT_EQ(result.number, plat::kAudioBadFormat);
        EXPECT_FALSE(result.description.empty());
        EXPECT_TRUE(wave.samples.empty());
    }
}

TEST(WavReader, ReadsFilesAndReportsMissingOnes) {
    testing_support::TempDir dir;
    const std::vector<std::uint8_t> bytes = MakeWav(1, 8, 11025, {0.5F, -0.5F});
    testing_support::WriteBytes(dir / "tone.wav", bytes);
    plat::WaveData wave;
    ASSERT_TRUE(plat::ReadWavFile(dir / "tone.wav", wave).Ok());
    EXPECT_EQ(wave.samples.size(), 2U);

    EXPECT_EQ(plat::ReadWavFile(dir / "missing.wav", wave).number, plat::kAudioFileNotFound);
    EXPECT_EQ(plat::ReadWavFile(dir.Path().string(), wave).number, plat::kAudioFileNotFound);
    testing_support::WriteBytes(dir / "text.wav", {'h', 'e', 'l', 'l', 'o'});
    EXPECT_EQ(plat::ReadWavFile(dir / "text.wav", wave).number, plat::kAudioBadFormat);
}

}  // namespace
