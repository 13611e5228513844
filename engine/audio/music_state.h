// Music state in the engine context: the current music stream and the auto-play series of numbered
// tracks. Zero, false and empty until set, except the defaults InitMusicDefaults gives.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/engine_settings.h"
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

// Engine-internal operations of the music module; each acts on the music state (or the audio part) it is
// handed, loading reads from the engine's path in `settings`, and failures are written to `log`.

struct AudioContext;
class SessionLog;

// Start-up: logs "Initializing Direct Music" and sets the defaults tempo 1.0, volume 80, pan 50.
void InitMusicDefaults(MusicState& state, const SessionLog& log);
// Loads onto the sound device (the music's own before start-up).
bool LoadMusicFile(AudioContext& audio, const EngineSettings& settings, const SessionLog& log,
                   std::string_view fileNameOnly, bool useFullPath);
bool PlayMusicFile(MusicState& state, const SessionLog& log, bool repeat, float startPosition);
void StopMusicFile(MusicState& state);
void ApplyMusicVolume(MusicState& state, float volume);
void ApplyMusicPan(MusicState& state, float pan);
void ApplyMusicTempo(MusicState& state, float tempo);
// Shut-down: stops and releases the music; the flags stay as they are.
void ReleaseMusicGraph(MusicState& state);
// The end-of-track check the scene runs once a second: a track that played past its length ends, and
// then repeats from its start position, or makes way for the next track of an auto-play series.
void CheckMusicEnd(AudioContext& audio, const EngineSettings& settings, const SessionLog& log);
// The next track of the auto-play series; a track that does not load ends the series.
void PlayNextAutoTrack(AudioContext& audio, const EngineSettings& settings, const SessionLog& log);
// Around a display-device loss: halts playing music where it stands (IsPlaying stays set), and runs it
// again afterwards while IsPlaying.
void HaltMusicForDeviceLoss(const MusicState& state);
void ResumeMusicAfterDeviceLoss(const MusicState& state);

}  // namespace pyl
