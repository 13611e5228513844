// Tests of the FFmpeg video source on clips written at test time: pictures in order with their times and
// colours, the sound track, rewinding, reading from memory, damaged files, and the test opener hook.
#include "pylplatform/audio/video_source.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "audio_fixtures.h"
#include "temp_dir.h"
#include "video_clip.h"

#if defined(__SANITIZE_ADDRESS__)
// One compiler family announces the sanitizer with a predefined macro and another through
// `__has_feature`. Both paths set this one name, so the memory-limit test below has a single
// condition for skipping itself.
#define PYL_TEST_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PYL_TEST_ADDRESS_SANITIZER 1
#endif
#endif

namespace {

// Any two of these colours differ by 255 in at least one channel, far beyond the tolerance of
// CloseTo, so a picture delivered out of order can't pass for its neighbour.
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kWhite = 0xFFFFFF;

// True when every channel of `argb` is within `tolerance` of `rgb` and alpha is 255.
bool CloseTo(std::uint32_t argb, std::uint32_t rgb, int tolerance = 24) {
    // Alpha has to match exactly. The tolerance is for the colour channels, which drift through
    // the conversion to 8-bit YUV and the lossy MPEG-4 coding.
    if ((argb >> 24) != 0xFF) return false;
    // Shifts 0, 8 and 16 pick blue, green and red. For 0xFFF01008 against 0xFF0000 the differences
    // are 8, 16 and 15, so the default tolerance of 24 accepts it.
    for (int shift = 0; shift <= 16; shift += 8) {
        const int got = static_cast<int>((argb >> shift) & 0xFF);
        const int want = static_cast<int>((rgb >> shift) & 0xFF);
        if (std::abs(got - want) > tolerance) return false;
    }
    return true;
}

class VideoSourceTest : public ::testing::Test {
protected:
    // Writes four pictures at the default 25 a second, 0.04 s each and 0.16 s in all. A rate of 0
    // leaves the sound track out. Each call in a test writes to the same path. The check is an
    // EXPECT because an ASSERT can't be used in a function that returns a value.
    std::string WriteFourColours(int soundRate) {
        video_test::ClipSpec spec;
        spec.colors = {kRed, kGreen, kBlue, kWhite};
        spec.soundRate = soundRate;
        const std::string path = dir / "clip.avi";
        EXPECT_TRUE(video_test::WriteClip(path, spec));
        return path;
    }

    testing_support::TempDir dir;
};

TEST_F(VideoSourceTest, DecodesEveryPictureInOrderScaledWithItsTime) {
    std::unique_ptr<plat::VideoSource> source;
    ASSERT_TRUE(plat::OpenVideoFile(WriteFourColours(0), source).Ok());
    EXPECT_EQ(source->Width(), 64);
    EXPECT_EQ(source->Height(), 48);
    EXPECT_TRUE(source->Sound().samples.empty());
    const std::vector<std::uint32_t> colours = {kRed, kGreen, kBlue, kWhite};
    plat::VideoFrame frame;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        SCOPED_TRACE(i);
        // The requested size is independent of the 64 by 48 clip and of its proportions: 20 by 10
        // gives 200 pixels.
        const plat::AudioResult result = source->NextFrame(20, 10, frame);
        ASSERT_EQ(result.number, plat::kAudioOk) << result.description;
        EXPECT_EQ(frame.width, 20);
        EXPECT_EQ(frame.height, 10);
        ASSERT_EQ(frame.pixels.size(), 200U);
        EXPECT_NEAR(frame.time, 0.04 * static_cast<double>(i), 1e-6);
        EXPECT_NEAR(frame.duration, 0.04, 1e-6);
        EXPECT_TRUE(CloseTo(frame.pixels[0], colours[i])) << std::hex << frame.pixels[0];
        // Index 199 is 9 * 20 + 19, the bottom right corner. Together with pixel 0 it shows that
        // the scaled picture reaches both ends of the buffer.
        EXPECT_TRUE(CloseTo(frame.pixels[199], colours[i])) << std::hex << frame.pixels[199];
    }
    EXPECT_EQ(source->NextFrame(20, 10, frame).number, plat::kVideoEnd);
    // Asking again after the end must report the end again, not an error or an old picture.
    EXPECT_EQ(source->NextFrame(20, 10, frame).number, plat::kVideoEnd);

    // Rewinding is tried from the end state, the case a looping player meets. The next call also
    // asks for another size, since the size belongs to each call and not to the source.
    ASSERT_TRUE(source->Rewind().Ok());
    ASSERT_EQ(source->NextFrame(8, 8, frame).number, plat::kAudioOk);
    EXPECT_EQ(frame.time, 0.0);
    EXPECT_TRUE(CloseTo(frame.pixels[0], kRed));
}

TEST_F(VideoSourceTest, DecodesTheWholeSoundTrackAsPcm) {
    std::unique_ptr<plat::VideoSource> source;
    ASSERT_TRUE(plat::OpenVideoFile(WriteFourColours(22050), source).Ok());
    const plat::WaveData& sound = source->Sound();
    EXPECT_EQ(sound.format.formatTag, 1);
    EXPECT_EQ(sound.format.channels, 1);
    EXPECT_EQ(sound.format.samplesPerSec, 22050U);
    EXPECT_EQ(sound.format.bitsPerSample, 16);
    EXPECT_EQ(sound.format.blockAlign, 2);
    // Four pictures at 25 a second: 0.16 s of sound.
    ASSERT_EQ(sound.samples.size(), 2U * 22050 * 4 / 25);
    // Samples are little-endian byte pairs. 0.25 * 32767 is 8191.75, cut to 8191, or 0x1FFF, so
    // the first bytes are 0xFF and 0x1F. WriteClip uses the same cast and PCM loses nothing, so
    // the comparison can be exact.
    const auto first = static_cast<std::int16_t>(sound.samples[0] | (sound.samples[1] << 8));
    EXPECT_EQ(first, static_cast<std::int16_t>(0.25F * 32767.0F));
}

TEST_F(VideoSourceTest, SoundOfARateOrChannelCountNoRealFileUsesIsRefusedWhileThePicturesPlay) {
    struct Case {
        const char* name;
        std::uint32_t rate;  // written at 22050 Hz, then declared at this rate
        int channels;
        bool sound;
    };
    // The accepted limits are tried from both sides: 7999 against 8000, 384000 against 384001, and
    // eight channels against nine. The channel cases declare the rate they were written with, so
    // only the channel count can decide them.
    const Case cases[] = {
        {"absurd rate", 1082146304U, 1, false}, {"below 8 kHz", 7999, 1, false},     {"8 kHz", 8000, 1, true},
        {"384 kHz", 384000, 1, true},           {"above 384 kHz", 384001, 1, false}, {"eight channels", 22050, 8, true},
        {"nine channels", 22050, 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        video_test::ClipSpec spec;
        spec.colors = {kRed, kGreen, kBlue, kWhite};
        spec.soundRate = 22050;
        spec.soundChannels = c.channels;
        ASSERT_TRUE(video_test::WriteClip(dir / "clip.avi", spec));
        std::vector<unsigned char> bytes = testing_support::ReadBytes(dir / "clip.avi");
        // Only the declared rates in the header change; the stored samples stay as they were
        // written.
        ASSERT_TRUE(video_test::PatchSoundRate(bytes, c.rate));
        std::unique_ptr<plat::VideoSource> source;
        const plat::AudioResult opened = plat::OpenVideoBytes(bytes, source);
        // Refused sound must not fail the whole clip: opening succeeds and the sound is merely
        // empty.
        ASSERT_TRUE(opened.Ok()) << opened.description;
        EXPECT_EQ(source->Sound().samples.empty(), !c.sound);
        plat::VideoFrame frame;
        int pictures = 0;
        while (source->NextFrame(4, 4, frame).number == plat::kAudioOk) ++pictures;
        // The loop stops at the first result that isn't a picture, so a count of four also rules
        // out an error partway through.
        EXPECT_EQ(pictures, 4);
    }
}

// Opens `bytes` with the address space held to what the process has now and 256 MB more; exits with 0 when
// the pictures open and no sound comes out.
void OpenWithLittleMemory(const std::vector<unsigned char>& bytes) {
    // The first field of statm is the total virtual size in pages, the same quantity that
    // RLIMIT_AS bounds.
    long pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    // With 10000 pages of 4096 bytes the limit is 40960000 + 268435456 = 309395456 bytes.
    const auto limit = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (rlim_t{256} << 20);
    const rlimit bound{limit, limit};
    // Code 2 marks a failed preparation, apart from code 1 for a wrong result. The lowered limit
    // holds for the rest of the process, so this function must run in a child process.
    if (pages <= 0 || ::setrlimit(RLIMIT_AS, &bound) != 0) std::_Exit(2);
    std::unique_ptr<plat::VideoSource> source;
    const bool opened = plat::OpenVideoBytes(bytes, source).Ok();
    // `_Exit` ends the process at once, without destructors or exit handlers, so nothing more runs
    // under the tight limit.
    std::_Exit(opened && source->Sound().samples.empty() ? 0 : 1);
}

// A resampler set up for the sound of an absurd rate alone would take over half a gigabyte.
TEST_F(VideoSourceTest, AnAbsurdSoundRateIsRefusedBeforeItCostsMemory) {
#ifdef PYL_TEST_ADDRESS_SANITIZER
    GTEST_SKIP() << "the address sanitizer reserves more address space than the limit";
#endif
    std::vector<unsigned char> bytes = testing_support::ReadBytes(WriteFourColours(22050));
    // The clip is mono 16-bit, so the byte rate becomes 1082146304 * 2 = 2164292608, which still
    // fits the 32-bit field.
    ASSERT_TRUE(video_test::PatchSoundRate(bytes, 1082146304U));
    // In this style the child starts the test program afresh and runs this test from its
    // beginning, so the lines above are executed there too and the child writes its own clip.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(OpenWithLittleMemory(bytes), testing::ExitedWithCode(0), "");
}

TEST_F(VideoSourceTest, ReadsTheSameClipFromMemory) {
    const std::vector<unsigned char> bytes = testing_support::ReadBytes(WriteFourColours(22050));
    std::unique_ptr<plat::VideoSource> source;
    ASSERT_TRUE(plat::OpenVideoBytes(bytes, source).Ok());
    // The size is 7056 bytes, the same as when the clip is opened from a file.
    EXPECT_EQ(source->Sound().samples.size(), 2U * 22050 * 4 / 25);
    plat::VideoFrame frame;
    int pictures = 0;
    while (source->NextFrame(4, 4, frame).number == plat::kAudioOk) ++pictures;
    EXPECT_EQ(pictures, 4);
}

TEST_F(VideoSourceTest, TheFileIsNotInheritedByStartedProgramsAndClosesWithTheSource) {
    const std::string path = WriteFourColours(22050);
    std::unique_ptr<plat::VideoSource> source;
    ASSERT_TRUE(plat::OpenVideoFile(path, source).Ok());
    EXPECT_EQ(audio_test::DescriptorsOn(path), std::vector<bool>{true});
    // Destroying the source is the only step that closes the file; there is no separate close call
    // here.
    source.reset();
    EXPECT_TRUE(audio_test::DescriptorsOn(path).empty());
}

TEST_F(VideoSourceTest, RefusesASizeOutsideTheRange) {
    std::unique_ptr<plat::VideoSource> source;
    ASSERT_TRUE(plat::OpenVideoFile(WriteFourColours(0), source).Ok());
    plat::VideoFrame frame;
    EXPECT_EQ(source->NextFrame(0, 10, frame).number, plat::kAudioInvalidParam);
    // One more than the largest side is the smallest height that is too big.
    EXPECT_EQ(source->NextFrame(10, plat::kVideoMaxSide + 1, frame).number, plat::kAudioInvalidParam);
    // The refused calls took no picture.
    ASSERT_EQ(source->NextFrame(2, 2, frame).number, plat::kAudioOk);
    EXPECT_TRUE(CloseTo(frame.pixels[0], kRed));
}

TEST_F(VideoSourceTest, DamagedFilesFailToOpen) {
    const std::vector<unsigned char> clip = testing_support::ReadBytes(WriteFourColours(22050));
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    // "header only" keeps the genuine first 200 bytes, so it gets past a check of the leading tags
    // and has to fail later. The other cases don't begin like an AVI file.
    const std::vector<Case> cases = {
        {"empty", {}},
        {"text", {'n', 'o', 't', ' ', 'a', ' ', 'v', 'i', 'd', 'e', 'o', '\n'}},
        {"header only", std::vector<unsigned char>(clip.begin(), clip.begin() + 200)},
        {"zeros", std::vector<unsigned char>(4096, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir / "damaged.avi";
        testing_support::WriteBytes(path, c.bytes);
        std::unique_ptr<plat::VideoSource> source;
        const plat::AudioResult fromFile = plat::OpenVideoFile(path, source);
        EXPECT_FALSE(fromFile.Ok());
        EXPECT_FALSE(fromFile.description.empty());
        // A failed open must leave the pointer null, so callers can't pick up a half-opened
        // source.
        EXPECT_EQ(source, nullptr);
        EXPECT_FALSE(plat::OpenVideoBytes(c.bytes, source).Ok());
    }
    std::unique_ptr<plat::VideoSource> source;
    // A missing file has its own result number, which lets callers tell it from a damaged one.
    EXPECT_EQ(plat::OpenVideoFile(dir / "missing.avi", source).number, plat::kAudioFileNotFound);
}

TEST_F(VideoSourceTest, OpenVideoGoesThroughTheNewestTestOpener) {
    const std::string path = WriteFourColours(0);
    std::unique_ptr<plat::VideoSource> source;
    std::vector<std::string> asked;
    {
        // The hook lasts as long as this object, hence the inner block. The lambda holds `asked`
        // by reference, so `asked` has to be declared outside and outlive it.
        const plat::ScopedVideoOpener opener([&](const std::string& name, std::unique_ptr<plat::VideoSource>&) {
            asked.push_back(name);
            return plat::AudioResult::Failure(plat::kAudioFail, "scripted");
        });
        // The clip at `path` is valid, so a failure here can only come from the scripted opener.
        EXPECT_EQ(plat::OpenVideo(path, source).number, plat::kAudioFail);
    }
    EXPECT_EQ(asked, std::vector<std::string>{path});
    // With the opener gone, the same call reaches the real file again.
    EXPECT_TRUE(plat::OpenVideo(path, source).Ok());
}

}  // namespace
