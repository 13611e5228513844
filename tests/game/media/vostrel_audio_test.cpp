// The synthesised sounds and the score-rendered music: the score reader names the first fault of a bad
// score with its line, every sound effect reads back through the platform's WAV reader as 16-bit mono with
// headroom and silent ends, the seekers' hum joins end to start without a click, and the shipped tracks
// have the lengths the title screen and sector play need.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "audio.h"
#include "pylplatform/audio/wav_reader.h"
#include "score.h"
#include "temp_dir.h"

namespace {

using namespace vostrel_media;

// The 16-bit samples of a sound as the engine would read them from its WAV file, scaled to [-1, 1].
std::vector<float> ThroughWav(const Samples& sound) {
    const FileBytes bytes = EncodeWav16(sound);
    plat::WaveData wave;
    const plat::AudioResult result = plat::ParseWav(bytes, wave);
    EXPECT_TRUE(result.Ok()) << result.description;
    EXPECT_EQ(wave.format.channels, 1);
    EXPECT_EQ(wave.format.bitsPerSample, 16);
    EXPECT_EQ(wave.format.samplesPerSec, static_cast<std::uint32_t>(kSampleRate));
    std::vector<float> out(wave.samples.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i) {
        std::int16_t value = 0;
        std::memcpy(&value, wave.samples.data() + 2 * i, 2);
        out[i] = static_cast<float>(value) / 32768.0f;
    }
    return out;
}

float LargestStep(const std::vector<float>& s) {
    float step = 0.0f;
    for (std::size_t i = 1; i < s.size(); ++i) step = std::max(step, std::abs(s[i] - s[i - 1]));
    return step;
}

float Rms(const std::vector<float>& s, std::size_t from, std::size_t count) {
    double sum = 0.0;
    for (std::size_t i = from; i < from + count; ++i) sum += static_cast<double>(s[i]) * s[i];
    return static_cast<float>(std::sqrt(sum / static_cast<double>(count)));
}

TEST(VostrelSounds, EverySoundIsShortMonoWithHeadroomAndSilentEnds) {
    for (const std::string_view name : kSoundNames) {
        SCOPED_TRACE(std::string(name));
        const std::vector<float> s = ThroughWav(MakeSound(name));
        ASSERT_FALSE(s.empty());
        const double seconds = static_cast<double>(s.size()) / kSampleRate;
        EXPECT_GE(seconds, 0.1);
        EXPECT_LE(seconds, 2.0);
        const float peak = PeakOf(s);
        // Loud enough to be heard over the music, never at full scale (no clipped sample).
        EXPECT_GE(peak, 0.3f);
        EXPECT_LE(peak, 0.9f);
        if (name == kLoopingSound) continue;
        // A one-shot starts and stops at silence, so it never clicks when it starts or is cut off.
        EXPECT_LT(std::abs(s.front()), 0.01f);
        EXPECT_LT(std::abs(s.back()), 0.01f);
    }
    EXPECT_TRUE(MakeSound("no_such_sound").empty());
}

TEST(VostrelSounds, TheSeekerHumJoinsItsEndToItsStartWithoutAClick) {
    const std::vector<float> hum = ThroughWav(MakeSound(kLoopingSound));
    ASSERT_GT(hum.size(), 1000U);
    // Played as a loop, the step from the last sample to the first is like any step inside the sound ...
    const float seam = std::abs(hum.front() - hum.back());
    EXPECT_LE(seam, LargestStep(hum));
    // ... and it goes on predictably: the slope across the seam matches the slope on either side of it.
    const float before = hum[hum.size() - 1] - hum[hum.size() - 2];
    const float across = hum[0] - hum[hum.size() - 1];
    const float after = hum[1] - hum[0];
    EXPECT_NEAR(across, 0.5f * (before + after), 0.25f * LargestStep(hum));
    // The hum does not fade at its ends: the first and last 20 ms are not far below its overall level (its
    // tremolo and filter sweep move the level of any short stretch; a fade would take it near silence).
    const std::size_t window = static_cast<std::size_t>(kSampleRate / 50);
    const float overall = Rms(hum, 0, hum.size());
    EXPECT_GT(Rms(hum, 0, window), 0.4f * overall);
    EXPECT_GT(Rms(hum, hum.size() - window, window), 0.4f * overall);
}

// ---- The score reader -----------------------------------------------------------------------------------

constexpr std::string_view kHead = "title T\ntempo 120\nvoice lead lead 1 0\nvoice kick kick 1 0\n";

// A score of the four head lines and `body`.
std::string WithHead(std::string_view body) {
    std::string text(kHead);
    text.append(body);
    return text;
}

TEST(ScoreReader, ReadsNotesChordsTiesRestsDrumsAndRepeats) {
    const std::string text = WithHead(
        "pattern A 8   # a comment after a blank\n"
        "  lead: c4:2 - f#4/a4/c#5:3 .:2\n"
        "  kick: x..X|....\n"
        "pattern B 4\n"
        "  lead: bb3 - - -:1\n"
        "song A*2 B\n");
    const ScoreReadResult read = ReadScore(text);
    ASSERT_TRUE(read.ok) << read.line << ": " << read.error;
    const Score& score = read.score;
    EXPECT_EQ(score.title, "T");
    EXPECT_EQ(score.song, (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(score.TotalSteps(), 20);
    EXPECT_DOUBLE_EQ(score.Seconds(), 20 * 0.125);
    const std::vector<ScoreNote>& a = score.patterns[0].notes;
    ASSERT_EQ(a.size(), 4U);
    // c4 held two steps and tied for a third; the chord after it starts on step 3.
    EXPECT_EQ(a[0].step, 0);
    EXPECT_EQ(a[0].length, 3);
    EXPECT_EQ(a[0].pitches, std::vector<int>{60});
    EXPECT_EQ(a[1].step, 3);
    EXPECT_EQ(a[1].length, 3);
    EXPECT_EQ(a[1].pitches, (std::vector<int>{66, 69, 73}));
    // Drum hits: plain and accented.
    EXPECT_EQ(a[2].step, 0);
    EXPECT_EQ(a[3].step, 3);
    EXPECT_GT(a[3].velocity, a[2].velocity);
    const std::vector<ScoreNote>& b = score.patterns[1].notes;
    ASSERT_EQ(b.size(), 1U);
    EXPECT_EQ(b[0].pitches, std::vector<int>{58});
    EXPECT_EQ(b[0].length, 4);
}

TEST(ScoreReader, NamesTheFirstFaultAndItsLine) {
    struct Case {
        std::string_view name;
        std::string body;  // after the four head lines
        int line;
        std::string_view fragment;
    };
    const std::vector<Case> cases = {
        {"not a note", "pattern A 4\n lead: c4 h4 c4 c4\nsong A\n", 6, "'h4' is not a note"},
        {"octave out of range", "pattern A 4\n lead: c9:4\nsong A\n", 6, "not a note"},
        {"too few steps", "pattern A 16\n lead: c4:4 d4:4\nsong A\n", 6, "fills 8 steps"},
        {"too many drum steps", "pattern A 4\n kick: x...x\nsong A\n", 6, "fills 5 steps"},
        {"bad drum step", "pattern A 4\n kick: x.o.\nsong A\n", 6, "not 'o'"},
        {"tie with nothing before", "pattern A 4\n lead: - c4:3\nsong A\n", 6, "no note before it"},
        {"bad length", "pattern A 4\n lead: c4:0 c4:4\nsong A\n", 6, "a length must be"},
        {"unknown voice", "pattern A 4\n bass: c4:4\nsong A\n", 6, "unknown voice 'bass'"},
        {"voice twice in a pattern", "pattern A 4\n lead: c4:4\n lead: c4:4\nsong A\n", 7, "appears twice"},
        {"voice line before a pattern", " lead: c4:4\n", 5, "must follow a pattern"},
        {"unknown instrument", "voice x kazoo 1 0\n", 5, "unknown instrument 'kazoo'"},
        {"gain out of range", "voice x pad 3 0\n", 5, "gain"},
        {"voice after a pattern", "pattern A 4\nvoice x pad 1 0\n", 6, "before the first pattern"},
        {"pattern twice", "pattern A 4\npattern A 4\n", 6, "defined twice"},
        {"unknown pattern in the song", "pattern A 4\n lead: c4:4\nsong A B\n", 7, "unknown pattern 'B'"},
        {"bad repeat", "pattern A 4\nsong A*0\n", 6, "repeat"},
        {"unknown statement", "tempi 120\n", 5, "unknown statement 'tempi'"},
        {"no song", "pattern A 4\n", 6, "no song line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        const ScoreReadResult read = ReadScore(WithHead(c.body));
        EXPECT_FALSE(read.ok);
        EXPECT_EQ(read.line, c.line);
        EXPECT_NE(read.error.find(c.fragment), std::string::npos) << read.error;
        EXPECT_TRUE(read.score.patterns.empty());
    }
    // The head itself: a tempo outside 30 to 300 and a missing title or tempo.
    EXPECT_EQ(ReadScore("title T\ntempo 301\n").line, 2);
    EXPECT_NE(ReadScore("tempo 120\npattern A 4\nsong A\n").error.find("no title"), std::string::npos);
    EXPECT_NE(ReadScore("title T\npattern A 4\nsong A\n").error.find("no tempo"), std::string::npos);
}

// ---- Rendering and the shipped tracks -----------------------------------------------------------------

Score ReadOrFail(const std::string& text) {
    const ScoreReadResult read = ReadScore(text);
    EXPECT_TRUE(read.ok) << read.line << ": " << read.error;
    return read.score;
}

TEST(ScoreRendering, ALoopLastsExactlyItsSongAndAnEndedTrackKeepsItsTailWithinHeadroom) {
    const std::string body =
        "voice pad pad 1 0\n"
        "pattern A 16\n lead: c4:4 e4:4 g4:8\n pad: c4/e4/g4:16\n kick: x...x...x...x...\n"
        "song A*4\n";
    for (const bool loop : {true, false}) {
        SCOPED_TRACE(loop ? "loop" : "no loop");
        const Score score = ReadOrFail(WithHead((loop ? "loop yes\n" : "loop no\n") + body));
        const Samples mix = RenderScore(score);
        const std::size_t song = static_cast<std::size_t>(SamplesFor(score.Seconds()));
        // Stereo frames: a loop is cut at its song's end (its tail sounds over its start), an ended track
        // lets its last notes ring out for three seconds.
        EXPECT_EQ(mix.size(), 2 * (loop ? song : song + static_cast<std::size_t>(SamplesFor(3.0))));
        EXPECT_LE(PeakOf(mix), 0.85f);
        EXPECT_GE(PeakOf(mix), 0.2f);
        if (!loop) {
            EXPECT_LT(std::abs(mix.back()), 1e-3f);
        }
    }
}

// Frames, channels and rate of an encoded file, read back through libsndfile (as the engine's music
// stream reads it).
struct Decoded {
    sf_count_t frames = -1;
    int channels = 0;
    int rate = 0;
};

Decoded Decode(const FileBytes& bytes) {
    testing_support::TempDir dir;
    const std::string path = dir / "encoded";
    testing_support::WriteBytes(path, std::vector<unsigned char>(bytes.begin(), bytes.end()));
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) return {};
    sf_close(file);
    return {info.frames, info.channels, info.samplerate};
}

TEST(ScoreRendering, EncodesMinutesOfMusicGivenInOneCall) {
    // Long enough that a single write would overrun the Vorbis encoder's analysis buffer.
    const std::size_t frames = static_cast<std::size_t>(SamplesFor(70.0));
    Samples stereo(2 * frames);
    Oscillator tone(Wave::Sine);
    for (std::size_t i = 0; i < frames; ++i) stereo[2 * i] = stereo[2 * i + 1] = 0.3f * tone.Next(440.0);
    const Decoded decoded = Decode(EncodeOggVorbis(stereo, 2, kMusicQuality));
    EXPECT_EQ(decoded.frames, static_cast<sf_count_t>(frames));
    EXPECT_EQ(decoded.channels, 2);
    EXPECT_EQ(decoded.rate, kSampleRate);
}

TEST(ScoreRendering, TheSameScoreEncodesToTheSameOggBytes) {
    const Score score = ReadOrFail(WithHead("pattern A 16\n lead: c4:8 g4:8\nsong A\n"));
    const FileBytes first = EncodeScore(score);
    ASSERT_GT(first.size(), 4U);
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(first.data()), 4), "OggS");
    EXPECT_EQ(EncodeScore(score), first);
    const Decoded decoded = Decode(first);
    EXPECT_EQ(decoded.frames, static_cast<sf_count_t>(SamplesFor(score.Seconds() + 3.0)));
    EXPECT_EQ(decoded.channels, kMusicChannels);
}

TEST(ShippedMusic, TrackOneLoopsAndTheOthersLastAMinuteWithTitles) {
    for (std::size_t i = 0; i < kTracks.size(); ++i) {
        SCOPED_TRACE(std::string(kTracks[i].score));
        const std::string text = testing_support::ReadText(std::filesystem::path(VOSTREL_SCORE_DIR) / kTracks[i].score);
        const Score score = ReadOrFail(text);
        EXPECT_FALSE(score.title.empty());
        if (i == 0) {
            EXPECT_TRUE(score.loop);
            EXPECT_GE(score.Seconds(), 20.0);
        } else {
            EXPECT_FALSE(score.loop);
            EXPECT_GE(score.Seconds(), 60.0);
        }
    }
}

}  // namespace
