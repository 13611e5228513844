// PlayTrack: the volume of each music level, level 0 muted, and the current and previous track.
#include "shell/music_tracks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "pylengine/music.h"
#include "temp_dir.h"

namespace {

using testing_support::TempDir;

// A short silent 16-bit mono WAV file.
void WriteSilentWav(const std::string& path) {
    // 4410 samples of two bytes make 8820 bytes, a tenth of a second at 44100 samples a second.
    const std::uint32_t dataBytes = 4410 * 2;
    std::string bytes;
    // Writes the low `count` bytes of the value, lowest first, which is the byte order of WAV
    // fields: 44100 (0xAC44) in four bytes gives 44 AC 00 00.
    const auto put = [&bytes](std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFFU);
    };
    bytes += "RIFF";
    // The RIFF size counts what follows this field: 4 bytes for WAVE, 24 for the fmt chunk, 8 for
    // the data chunk's header and then the samples, so 36 + 8820 = 8856.
    put(36 + dataBytes, 4);
    bytes += "WAVEfmt ";
    put(16, 4);
    put(1, 2);          // PCM
    put(1, 2);          // mono
    put(44100, 4);      // rate
    put(44100 * 2, 4);  // bytes a second
    put(2, 2);          // block
    put(16, 2);         // bits
    bytes += "data";
    put(dataBytes, 4);
    bytes.append(dataBytes, '\0');
    testing_support::WriteText(path, bytes);
}

TEST(PlayTrack, EachLevelSetsItsVolumeAndLevelZeroIsSilent) {
    TempDir dir;
    vostrel::MusicTracks tracks;
    for (int i = 0; i < vostrel::kTrackCount; ++i) {
        tracks.Paths[static_cast<std::size_t>(i)] = dir / ("track" + std::to_string(i + 1) + ".wav");
        WriteSilentWav(tracks.Paths[static_cast<std::size_t>(i)]);
    }
    pyl::Music music;
    const struct {
        std::int32_t level;
        float volume;  // what the music's volume is afterwards
        bool muted;
    } cases[] = {{2, 100.0F, false}, {1, 70.0F, false}, {0, 70.0F, true}, {7, 70.0F, true}, {2, 100.0F, false}};
    // The rows share one Music object and depend on their order: levels 0 and 7 mute without
    // touching the volume, so they still show the 70 that level 1 set. The last row proves that a
    // valid level lifts the mute again.
    for (const auto& c : cases) {
        vostrel::PlayTrack(music, tracks, c.level, 2, true);
        EXPECT_EQ(music.Volume(), c.volume) << c.level;
        EXPECT_EQ(music.Mute(), c.muted) << c.level;
        EXPECT_EQ(music.IsPlaying(), !c.muted) << c.level;
    }
    music.StopMusic();
    music.Mute(false);
}

TEST(PlayTrack, KeepsTheCurrentAndPreviousTrackEvenWhenLoadingFails) {
    vostrel::MusicTracks tracks;  // no files: every load fails
    pyl::Music music;
    vostrel::PlayTrack(music, tracks, 2, 1, true);
    EXPECT_EQ(tracks.CurTrack, 1);
    EXPECT_EQ(tracks.PrevTrack, 0);
    vostrel::PlayTrack(music, tracks, 2, 3, false);
    EXPECT_EQ(tracks.CurTrack, 3);
    EXPECT_EQ(tracks.PrevTrack, 1);
    EXPECT_FALSE(music.IsPlaying());
    // A track number outside the list is refused before the bookkeeping, so 3 and 1 stay as the
    // last valid call left them.
    for (const std::int32_t outside : {0, 6, -1}) {
        vostrel::PlayTrack(music, tracks, 2, outside, false);
        EXPECT_EQ(tracks.CurTrack, 3);
        EXPECT_EQ(tracks.PrevTrack, 1);
    }
}

}  // namespace
