// Music state in the engine context: the current music stream and the auto-play series of numbered
// tracks. Zero, false and empty until set, except the defaults InitMusicDefaults gives.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "pylplatform/audio/sound_device.h"

namespace pyl {

struct MusicState {
    std::unique_ptr<plat::MusicStream> Graph;   // the loaded music; none before a successful load
    std::shared_ptr<plat::SoundDevice> Device;  // the device the stream plays on
    float Length = 0.0F;                        // seconds: the file's duration minus 0.1
    float StartPosition = 0.0F;                 // seconds: where the last play started
    bool IsPlaying = false;
    bool Repeat = false;
    bool Mute = false;
    float Volume = 0.0F;  // 0 to 100, default 80
    float Pan = 0.0F;     // 0 to 100, default 50
    float Tempo = 0.0F;   // playback rate, default 1.0
    bool AutoPlay = false;
    std::int32_t CurrentTrack = 0;
    std::int32_t FirstTrack = 0;
    std::int32_t LastTrack = 0;
    std::string Ext;          // the series' file extension, without the point
    std::string CurrentFile;  // "music" + CurrentTrack + "." + Ext
};

}  // namespace pyl
