// The game's sounds and music as vostrel-media makes them: the 23 sound effects of the sound slots, each a
// synthesised mono buffer, and the five music tracks, each rendered from a score file.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "score.h"
#include "synth.h"

namespace vostrel_media {

// The sound slots 1 to 23 in slot order; a sound is written as sounds/<name>.wav.
inline constexpr std::array<std::string_view, 23> kSoundNames = {
    "pellet_away",   "pellet_explode",  "flatliner_away", "flatliner_explode", "slider_away",  "slider_explode",
    "stalker_away",  "stalker_explode", "grenade_away",   "grenade_explode",   "seeker_away",  "seeker_explode",
    "seeker_flying", "gem_explode",     "level_complete", "pickup_show",       "pickup_taken", "port",
    "switch",        "wall_crack",      "wall_explode",   "emp_away",          "emp_chain",
};
// The one sound the game plays looping (the seekers' hum): its last sample runs on into its first.
inline constexpr std::string_view kLoopingSound = "seeker_flying";

// Synthesises the sound of the given name; empty for a name outside kSoundNames.
Samples MakeSound(std::string_view name);

// The five music tracks in track order: reference name (written as music/<name>.ogg) and score file.
struct TrackSpec {
    std::string_view name;
    std::string_view score;
};
inline constexpr std::array<TrackSpec, 5> kTracks = {{
    {"track1", "track1.score"},
    {"track2", "track2.score"},
    {"track3", "track3.score"},
    {"track4", "track4.score"},
    {"track5", "track5.score"},
}};
inline constexpr int kMusicChannels = 2;
inline constexpr double kMusicQuality = 0.4;  // Ogg Vorbis quality, 0 to 1

// A score rendered and mastered: interleaved stereo samples at kSampleRate. A looping score is rendered as
// if it had just played once, so what rings over its end is heard at its start and the repeat has no seam;
// any other score ends with its last notes' tail, faded out.
Samples RenderScore(const Score& score);
// The same, encoded as Ogg Vorbis block by block.
FileBytes EncodeScore(const Score& score);

// Writes sounds/ and music/ into `folder`, reading the scores from `scoreFolder`; false (with a message
// on standard error) on any failure.
bool WriteAudio(const std::string& folder, const std::string& scoreFolder);

}  // namespace vostrel_media
