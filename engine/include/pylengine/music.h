// Music: one music file at a time (WAV, Ogg Vorbis, FLAC or MP3), played once or repeating from a start
// position, paused, stopped, with volume, pan and tempo, its length and position, and auto-play of a
// numbered series of tracks ("music" + number + "." + extension) that the scene advances.
// Its members act on the MusicState of the calling thread's engine context. With nothing loaded the
// music counts as stopped; nothing here raises.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "pylengine/export.h"

namespace pyl {

class PYL_API Music {
public:
    // Plays tracks `minimumTrack` to `maximumTrack` of the series in turn, each once, from
    // `startingTrack` (from `minimumTrack` when negative); the files are looked for in the engine's path.
    void AutoPlay(std::int32_t minimumTrack, std::int32_t maximumTrack, std::string_view ext = "mp3",
                  std::int32_t startingTrack = -1);
    [[nodiscard]] float GetLength() const;    // the loaded file's duration minus 0.1 seconds
    [[nodiscard]] float GetPosition() const;  // seconds; 0 with nothing loaded
    [[nodiscard]] bool IsPlaying() const;
    // When set, Play and UnPause start nothing; music that plays goes on.
    [[nodiscard]] bool Mute() const;
    void Mute(bool value);
    // Loads `fileNameOnly` from the engine's path (or as given, with `useFullPath`); stops any music.
    [[nodiscard]] bool Load(std::string_view fileNameOnly, bool useFullPath = false);
    // Balance 0 (left) to 100 (right), 50 centred; a value outside is clamped, NaN centres.
    void Pan(float value);
    [[nodiscard]] float Pan() const;
    [[nodiscard]] bool Play(bool repeat = true, float startPosition = 0.0F);
    void UnPause();
    // Volume 0 (quiet, -40 dB) to 100 (full); a value outside is clamped, NaN counts as 0.
    void Volume(float value);
    [[nodiscard]] float Volume() const;
    void Pause();
    void StopMusic();  // also ends an auto-play series
    // Playback rate, 1.0 normal.
    void Tempo(float value);
    [[nodiscard]] float Tempo() const;
};

}  // namespace pyl
