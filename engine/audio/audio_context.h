// The audio part of the engine context: the sound-effect slots with their duplicate pool, and the music.
#pragma once

#include "audio/music_state.h"
#include "audio/sound_state.h"

namespace pyl {

struct AudioContext {
    // The calling thread's part.
    static AudioContext& Current();

    SoundState Sound;
    MusicState Music;
};

}  // namespace pyl
