// Music on the platform's sound device: the stream of the loaded file, the value mappings (volume 0..100
// to -40..0 dB, pan 0..100 to a balance of -5000..5000), the end-of-track rule and auto-play.
#include "pylengine/music.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/audio_context.h"
#include "core/core_context.h"
#include "core/session_log.h"
#include "pylengine/numeric.h"
#include "pylengine/sound.h"
#include "pylplatform/audio/sound_device.h"

namespace pyl {

namespace {

// Writes three separate log entries: heading, number, description.
void LogFailure(const SessionLog& log, const char* heading, std::int32_t number, const std::string& description) {
    log.Write(heading);
    log.Write(std::to_string(number));
    log.Write(description);
}

// Track 3 with the extension "mp3" gives "music3.mp3"; the dot is added here, so ext comes without
// one.
std::string TrackFile(std::int32_t track, const std::string& ext) {
    return "music" + std::to_string(track) + "." + ext;
}

}  // namespace

// Sets the stored values only and touches no stream; LoadMusicFile applies them to each stream it
// opens. Volume 80 becomes -800 there and pan 50 a balance of 0.
void InitMusicDefaults(MusicState& state, const SessionLog& log) {
    log.Write("Initializing Direct Music");
    state.Tempo = 1.0F;
    state.Volume = 80.0F;
    state.Pan = 50.0F;
}

// Replaces the current stream with one for the given file, stopped at its beginning; PlayMusicFile
// has to start it. AutoPlay and Repeat are left alone, so the auto-play functions can load track
// after track.
bool LoadMusicFile(AudioContext& audio, const EngineSettings& settings, const SessionLog& log,
                   std::string_view fileNameOnly, bool useFullPath) {
    MusicState& state = audio.Music;
    // The music plays on the sound device; before start-up on a device of its own, kept from load to load.
    std::shared_ptr<plat::SoundDevice> device = audio.Sound.Device ? audio.Sound.Device : state.Device;
    // The local device pointer has to be taken before this call, which clears state.Device; the
    // copy keeps the device alive for reuse.
    ReleaseMusicGraph(state);
    // Whatever happens below, the music that played is gone: a failed load leaves the music stopped.
    state.IsPlaying = false;
    if (!device) device = OpenEngineSoundDevice();
    // Path and name are joined with no separator between them, so settings.Path has to end with
    // one.
    const std::string path = useFullPath ? std::string(fileNameOnly) : settings.Path + std::string(fileNameOnly);
    std::unique_ptr<plat::MusicStream> stream;
    const plat::AudioResult result = device->OpenMusic(path, stream);
    if (!result.Ok()) {
        LogFailure(log, "ERROR: Music.Load()", result.number, result.description);
        log.Write("Filename=" + std::string(fileNameOnly));
        return false;
    }
    stream->SetVolume(0);
    stream->SetBalance(0);
    stream->SetRate(1.0);
    stream->SetCurrentPosition(0.0);
    // The end mark lies 0.1 before the real end, so CheckMusicEnd can see the position pass it
    // while the stream still runs. A duration of 180.0 gives 179.9.
    state.Length = ToSingle(stream->GetDuration() - 0.1);
    state.Graph = std::move(stream);
    state.Device = std::move(device);
    // A new stream knows nothing of the stored settings, so all three are applied again and carry
    // over from one track to the next.
    ApplyMusicVolume(state, state.Volume);
    ApplyMusicPan(state, state.Pan);
    ApplyMusicTempo(state, state.Tempo);
    return true;
}

bool PlayMusicFile(MusicState& state, const SessionLog& log, bool repeat, float startPosition) {
    state.Repeat = repeat;
    // While muted, the call reports success without starting the stream; Repeat has been stored by
    // then, but not the start position.
    if (state.Mute) return true;
    state.StartPosition = startPosition;
    if (!state.Graph) {
        LogFailure(log, "ERROR: Music.Play()", plat::kAudioFail, "No music is loaded.");
        return false;
    }
    // The stream is moved before it runs, so nothing is heard from the old position. If the move
    // is refused, neither Run nor IsPlaying is reached.
    const std::int32_t moved = state.Graph->SetCurrentPosition(startPosition);
    if (moved != plat::kAudioOk) {
        LogFailure(log, "ERROR: Music.Play()", moved, "The start position is not in the music.");
        return false;
    }
    state.Graph->Run();
    state.IsPlaying = true;
    return true;
}

// Ends auto-play as well, so a caller that wants it has to set AutoPlay after this call, as
// Music::AutoPlay does.
void StopMusicFile(MusicState& state) {
    if (state.Graph) state.Graph->Stop();
    state.AutoPlay = false;
    state.IsPlaying = false;
}

void ApplyMusicVolume(MusicState& state, float volume) {
    // NaN, which no comparison catches, counts as below the range: silence.
    state.Volume = std::isnan(volume) ? 0.0F : std::clamp(volume, 0.0F, 100.0F);
    // The volume is rounded to a whole step before scaling, in hundredths of a decibel: 100 gives
    // 0, 80 gives -800, and 0 gives -4000.
    if (state.Graph) state.Graph->SetVolume((Round(state.Volume) - 100) * 40);
}

void ApplyMusicPan(MusicState& state, float pan) {
    // NaN, which no comparison catches, takes the centre.
    state.Pan = std::isnan(pan) ? 50.0F : std::clamp(pan, 0.0F, 100.0F);
    // The centre, 50, maps to 0, and each whole step moves the balance by 100: 75 gives 2500, 0
    // gives -5000.
    if (state.Graph) state.Graph->SetBalance((Round(state.Pan) - 50) * 100);
}

void ApplyMusicTempo(MusicState& state, float tempo) {
    state.Tempo = tempo;
    // A rate the stream cannot take (0, negative) is stored but leaves the stream at its rate.
    if (state.Graph) state.Graph->SetRate(tempo);
}

// The stream goes before the reference to the device it plays on. IsPlaying is not changed here;
// LoadMusicFile clears it itself.
void ReleaseMusicGraph(MusicState& state) {
    if (state.Graph) state.Graph->Pause();
    state.Graph.reset();
    state.Device.reset();
}

// Finds the end of a track by comparing positions, so it has to be called again and again while
// music plays. Auto-play is looked at first and moves to another track; otherwise the music stops
// or, with Repeat, starts over from StartPosition.
void CheckMusicEnd(AudioContext& audio, const EngineSettings& settings, const SessionLog& log) {
    MusicState& state = audio.Music;
    if (!state.IsPlaying || !state.Graph) return;
    // Written as a negated "greater than", so a position that is NaN counts as not yet at the end.
    if (!(state.Graph->GetCurrentPosition() > static_cast<double>(state.Length))) return;
    if (state.AutoPlay) {
        PlayNextAutoTrack(audio, settings, log);
        return;
    }
    state.IsPlaying = false;
    if (state.Repeat) {
        state.Graph->SetCurrentPosition(state.StartPosition);
        state.Graph->Run();
        state.IsPlaying = true;
    }
}

void PlayNextAutoTrack(AudioContext& audio, const EngineSettings& settings, const SessionLog& log) {
    MusicState& state = audio.Music;
    // Wraps around after the last track: with tracks 2 to 5, 4 is followed by 5 and 5 by 2. A
    // current track beyond the last also goes back to the first.
    state.CurrentTrack = state.CurrentTrack >= state.LastTrack ? state.FirstTrack : state.CurrentTrack + 1;
    state.CurrentFile = TrackFile(state.CurrentTrack, state.Ext);
    if (LoadMusicFile(audio, settings, log, state.CurrentFile, false)) {
        PlayMusicFile(state, log, false, 0.0F);
    } else {
        // Clears AutoPlay too, so a missing file ends the sequence instead of being tried again at
        // each check.
        StopMusicFile(state);
    }
}

// IsPlaying stays set while the stream is paused; it is how ResumeMusicAfterDeviceLoss knows that
// there is music to run again.
void HaltMusicForDeviceLoss(const MusicState& state) {
    if (state.IsPlaying && state.Graph) state.Graph->Pause();
}

void ResumeMusicAfterDeviceLoss(const MusicState& state) {
    if (state.IsPlaying && state.Graph) state.Graph->Run();
}

void Music::AutoPlay(std::int32_t minimumTrack, std::int32_t maximumTrack, std::string_view ext,
                     std::int32_t startingTrack) {
    AudioContext& audio = AudioContext::Current();
    MusicState& state = audio.Music;
    // Comes first because it clears AutoPlay, which is set again below.
    StopMusicFile(state);
    // A negative starting track means the first of the range; other values are taken as they are,
    // even outside it.
    state.CurrentTrack = startingTrack < 0 ? minimumTrack : startingTrack;
    state.FirstTrack = minimumTrack;
    state.LastTrack = maximumTrack;
    state.AutoPlay = true;
    state.Ext = std::string(ext);
    state.CurrentFile = TrackFile(state.CurrentTrack, state.Ext);
    const CoreContext& core = CoreContext::Current();
    const SessionLog log(core);
    if (LoadMusicFile(audio, core.Settings, log, state.CurrentFile, false)) {
        PlayMusicFile(state, log, false, 0.0F);
    } else {
        // The failed load has already stopped the music, so only the auto-play flag is left to
        // clear.
        state.AutoPlay = false;
    }
}

float Music::GetLength() const {
    return AudioContext::Current().Music.Length;
}

float Music::GetPosition() const {
    const MusicState& state = AudioContext::Current().Music;
    return state.Graph ? ToSingle(state.Graph->GetCurrentPosition()) : 0.0F;
}

// Stays true while the music is paused, since Pause does not clear the flag.
bool Music::IsPlaying() const {
    const MusicState& state = AudioContext::Current().Music;
    return state.IsPlaying && state.Graph;
}

bool Music::Mute() const {
    return AudioContext::Current().Music.Mute;
}

void Music::Mute(bool value) {
    // Sets the flag only: a running stream goes on, while PlayMusicFile and UnPause look at the
    // flag before they start one.
    AudioContext::Current().Music.Mute = value;
}

bool Music::Load(std::string_view fileNameOnly, bool useFullPath) {
    const CoreContext& core = CoreContext::Current();
    return LoadMusicFile(AudioContext::Current(), core.Settings, SessionLog(core), fileNameOnly, useFullPath);
}

void Music::Pan(float value) {
    ApplyMusicPan(AudioContext::Current().Music, value);
}

float Music::Pan() const {
    return AudioContext::Current().Music.Pan;
}

bool Music::Play(bool repeat, float startPosition) {
    return PlayMusicFile(AudioContext::Current().Music, SessionLog(CoreContext::Current()), repeat, startPosition);
}

void Music::UnPause() {
    const MusicState& state = AudioContext::Current().Music;
    if (!state.Mute && state.IsPlaying && state.Graph) state.Graph->Run();
}

void Music::Volume(float value) {
    ApplyMusicVolume(AudioContext::Current().Music, value);
}

float Music::Volume() const {
    return AudioContext::Current().Music.Volume;
}

// Pauses the stream but keeps IsPlaying, which UnPause needs to run it again from where it stands.
void Music::Pause() {
    const MusicState& state = AudioContext::Current().Music;
    if (state.IsPlaying && state.Graph) state.Graph->Pause();
}

void Music::StopMusic() {
    StopMusicFile(AudioContext::Current().Music);
}

void Music::Tempo(float value) {
    ApplyMusicTempo(AudioContext::Current().Music, value);
}

float Music::Tempo() const {
    return AudioContext::Current().Music.Tempo;
}

}  // namespace pyl
