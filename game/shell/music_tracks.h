// The game's five music tracks: PlayTrack starts one through the engine's music service at the volume of
// the player's music level and keeps the current and previous track.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace pyl {
class Music;
}

namespace vostrel {

inline constexpr std::int32_t kTrackCount = 5;

struct MusicTracks {
    std::array<std::string, kTrackCount> Paths;   // full paths of tracks 1 to 5
    std::array<std::string, kTrackCount> Titles;  // display titles of tracks 1 to 5
    std::int32_t CurTrack = 0;
    std::int32_t PrevTrack = 0;
};

// Level 1 plays at music volume 70 and level 2 at 100; level 0 ("off") mutes the music, so the track is
// loaded but nothing is heard (the quietest volume would still be audible). Any other level leaves volume and
// mute as they are. The track's load or play may fail (the engine logs it); the bookkeeping changes all the
// same. A track outside 1 to 5 changes nothing.
void PlayTrack(pyl::Music& music, MusicTracks& tracks, std::int32_t musicVolLevel, std::int32_t track, bool repeat);

}  // namespace vostrel
