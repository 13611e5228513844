// PlayTrack over the engine's Music service.
#include "shell/music_tracks.h"

#include "pylengine/music.h"

namespace vostrel {

// Refuses a track number outside the table before touching the music service, then sets the
// volume, loads, plays and records the track.
void PlayTrack(pyl::Music& music, MusicTracks& tracks, std::int32_t musicVolLevel, std::int32_t track, bool repeat) {
    if (track < 1 || track > kTrackCount) return;
    switch (musicVolLevel) {
        case 0:
            music.Mute(true);
            break;
        case 1:
            music.Mute(false);
            music.Volume(70.0F);
            break;
        case 2:
            music.Mute(false);
            music.Volume(100.0F);
            break;
        default:
            break;
    }
    static_cast<void>(music.Load(tracks.Paths[static_cast<std::size_t>(track - 1)], true));
    static_cast<void>(music.Play(repeat, 0.0F));
    // The old current track moves over before it is overwritten; starting track 3 twice leaves
    // both fields at 3.
    tracks.PrevTrack = tracks.CurTrack;
    tracks.CurTrack = track;
}

}  // namespace vostrel
