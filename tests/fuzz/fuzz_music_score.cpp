// Fuzz target of vostrel-media's music score reader. Any bytes are read without an exception; a refused
// score names a fault on a line of the text and carries nothing of what was read, and an accepted one keeps
// every limit the renderer relies on: a title, a tempo of 30 to 300, voice gains and pans in range, a song
// of known patterns no longer than 65536 steps, and every note inside its pattern with a known voice,
// pitches for a pitched voice only, each a MIDI note number.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "score.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const vostrel_media::ScoreReadResult read = vostrel_media::ReadScore(text);
    const vostrel_media::Score& score = read.score;
    if (!read.ok) {
        const auto lines = static_cast<std::ptrdiff_t>(std::count(text.begin(), text.end(), '\n')) + 1;
        if (read.error.empty() || read.line < 1 || read.line > lines) std::abort();
        if (!score.title.empty() || !score.voices.empty() || !score.patterns.empty() || !score.song.empty()) {
            std::abort();
        }
        return 0;
    }
    if (!read.error.empty() || score.title.empty() || !(score.tempo >= 30.0 && score.tempo <= 300.0)) std::abort();
    for (const vostrel_media::Voice& voice : score.voices) {
        if (!(voice.gain >= 0.0f && voice.gain <= 2.0f && voice.pan >= -1.0f && voice.pan <= 1.0f)) std::abort();
    }
    if (score.song.empty()) std::abort();
    long total = 0;
    for (const int index : score.song) {
        if (index < 0 || static_cast<std::size_t>(index) >= score.patterns.size()) std::abort();
        total += score.patterns[static_cast<std::size_t>(index)].steps;
    }
    if (total > 65536 || total != score.TotalSteps() || !std::isfinite(score.Seconds())) std::abort();
    for (const vostrel_media::Pattern& pattern : score.patterns) {
        if (pattern.steps < 1) std::abort();
        for (const vostrel_media::ScoreNote& note : pattern.notes) {
            if (note.voice < 0 || static_cast<std::size_t>(note.voice) >= score.voices.size()) std::abort();
            if (note.step < 0 || note.length < 1 || note.step + note.length > pattern.steps) std::abort();
            const bool drum = vostrel_media::IsDrum(score.voices[static_cast<std::size_t>(note.voice)].instrument);
            if (drum != note.pitches.empty()) std::abort();
            for (const int pitch : note.pitches) {
                if (pitch < 0 || pitch > 127) std::abort();
            }
        }
    }
    return 0;
}
