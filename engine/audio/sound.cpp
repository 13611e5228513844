// Sound effects on the platform's sound device: the slot table, the duplicate pool, the value mappings
// (volume and pan 0..100 to hundredths of a decibel) and the error blocks of the loaders.
#include "pylengine/sound.h"

#include <algorithm>
#include <string>

#include "audio/audio_context.h"
#include "core/core_context.h"
#include "core/engine_error.h"
#include "core/session_log.h"
#include "pylengine/numeric.h"
#include "pylplatform/audio/sound_device.h"
#include "pylplatform/system/clock.h"
#include "render/render_context.h"
#include "sprites/sprite_store.h"

namespace pyl {

namespace {

// Failures of the platform's sound calls are reported under this source.
constexpr const char* kPlatformSource = "pylplatform";
// A pool larger than this is taken as this many entries: enough for any overlap, and a wild count
// cannot exhaust memory.
constexpr std::int32_t kMaxPoolSize = 1024;

// Both tests count: ReleaseSoundBuffers drops the device but leaves SoundAvailable set, so after
// shut-down it is the device test that turns calls away.
bool Available(const SoundState& state) {
    return state.SoundAvailable && state.Device != nullptr;
}

// Callers count slots from 1: index 1 gives element 0, index 64 gives element 63, and 0 or 65
// gives null. The pointer refers into the state's own table, so the caller must not free it.
SoundSlot* SlotAt(SoundState& state, std::int32_t index) {
    if (index < 1 || index > kSoundSlotCount) return nullptr;
    return &state.SoundSlotTable[static_cast<std::size_t>(index - 1)];
}

// Null stands for both a bad index and an empty slot, so callers need one test. The slot keeps
// ownership; the pointer dies when the slot is reloaded or released.
plat::SoundBuffer* BufferAt(SoundState& state, std::int32_t index) {
    SoundSlot* slot = SlotAt(state, index);
    return slot != nullptr ? slot->Buffer.get() : nullptr;
}

// Entries also count from 1, but the bound is the pool's present size. MSI_Init rebuilds the
// vector, so an entry pointer must not be kept across it.
PoolEntry* EntryAt(SoundState& state, std::int32_t entry) {
    if (entry < 1 || entry > static_cast<std::int32_t>(state.DuplicateSoundPool.size())) return nullptr;
    return &state.DuplicateSoundPool[static_cast<std::size_t>(entry - 1)];
}

// Stops a buffer, moves it to `position` and starts it. A position the buffer refuses leaves it stopped.
bool Restart(plat::SoundBuffer& buffer, bool looping, std::int32_t position) {
    buffer.Stop();
    // The sign is tested before the cast, because -1 would turn into 4294967295 as an unsigned
    // position.
    if (position < 0 || buffer.SetCurrentPosition(static_cast<std::uint32_t>(position)) != plat::kAudioOk) {
        return false;
    }
    buffer.Play(looping ? plat::kPlayLooping : 0U);
    return true;
}

// Accepting null lets the stop functions pass on whatever the lookup found, including nothing.
void Rewind(plat::SoundBuffer* buffer) {
    if (buffer == nullptr) return;
    buffer->Stop();
    buffer->SetCurrentPosition(0);
}

// No buffer reads as 0, the same as a sound at its start; ResumeAllSounds restarts neither.
std::int32_t PositionOf(const plat::SoundBuffer* buffer) {
    return buffer != nullptr ? static_cast<std::int32_t>(buffer->GetCurrentPosition()) : 0;
}

// The failure lines of the loaders: number, source and description, one line each without labels.
void LogFailure(const SessionLog& log, const plat::AudioResult& result) {
    log.Write(std::to_string(result.number));
    log.Write(kPlatformSource);
    log.Write(result.description);
}

}  // namespace

std::shared_ptr<plat::SoundDevice> OpenEngineSoundDevice() {
    std::shared_ptr<plat::SoundDevice> device = plat::SoundDevice::OpenDefault();
    if (device->Output() == plat::AudioOutput::Null) device->FollowClock(&plat::TickMs);
    return device;
}

// A call with a device already in place keeps it and only sets SoundAvailable. An exception while
// opening is logged and not passed on: the engine runs on without sound, and the loading and
// playing calls return early.
bool InitDirectSound(AudioContext& audio, const SessionLog& log) {
    log.Write("Initializing Direct Sound");
    SoundState& state = audio.Sound;
    try {
        if (!state.Device) {
            // Music loaded before start-up already opened the device; sounds play on the same one.
            const std::shared_ptr<plat::SoundDevice>& musicDevice = audio.Music.Device;
            state.Device = musicDevice ? musicDevice : OpenEngineSoundDevice();
        }
        state.SoundAvailable = true;
    } catch (...) {
        state.SoundAvailable = false;
        log.WriteErrorBlock("Error: (init_ds)", {}, CurrentErrorDetails());
    }
    return state.SoundAvailable;
}

bool Sound::Load(std::int32_t index, std::string_view fileNameOnly) {
    SoundState& state = AudioContext::Current().Sound;
    if (!Available(state)) return false;
    SoundSlot* slot = SlotAt(state, index);
    if (slot == nullptr) return false;
    const CoreContext& core = CoreContext::Current();
    const std::string& path = core.Settings.Path;
    std::unique_ptr<plat::SoundBuffer> buffer;
    // Path and name are joined as they stand, so Path must already end with a separator. The new
    // buffer is made in a local variable and reaches the slot only on success.
    const plat::AudioResult result = state.Device->CreateSoundBuffer(path + std::string(fileNameOnly), buffer);
    if (!result.Ok()) {
        // The slot is emptied: an old buffer left behind would be out of reach of StopAll.
        slot->Buffer.reset();
        slot->Loaded = false;
        const SessionLog log(core);
        log.Write(kLogSeparator);
        log.Write("Error. (Sound.Load)");
        log.Write("Path=" + path);
        log.Write("Filename=" + std::string(fileNameOnly));
        LogFailure(log, result);
        return false;
    }
    // The move destroys the buffer the slot held before, so loading over a sound that is still
    // playing ends it.
    slot->Buffer = std::move(buffer);
    slot->Loaded = true;
    return true;
}

// Fills slots 1 to `total` from s1.wav, s2.wav and so on. A missing file only turns the result to
// false, while another failure ends the batch at once and leaves the later slots as they were.
// With `total` 70, slots 1 to 64 are tried and the result is false; with 0 or less nothing is
// loaded and the result is true.
bool Sound::LoadBatch(std::int32_t total) {
    SoundState& state = AudioContext::Current().Sound;
    if (!Available(state)) return false;
    const CoreContext& core = CoreContext::Current();
    const std::string& path = core.Settings.Path;
    const SessionLog log(core);
    bool allLoaded = true;
    for (std::int32_t i = 1; i <= total; ++i) {
        SoundSlot* slot = SlotAt(state, i);
        if (slot == nullptr) return false;  // there are only 64 slots
        // The old sound goes before the new one is tried, so a failed load cannot leave it playing
        // under this number.
        if (slot->Loaded) {
            slot->Loaded = false;
            slot->Buffer.reset();
        }
        const std::string fileName = path + "s" + std::to_string(i) + ".wav";
        const plat::AudioResult result = state.Device->CreateSoundBuffer(fileName, slot->Buffer);
        if (result.Ok()) {
            slot->Loaded = true;
            continue;
        }
        allLoaded = false;
        log.Write(kLogSeparator);
        log.Write("Error. (Sound.LoadBatch)");
        if (result.number == plat::kAudioFileNotFound) {
            // No file, no buffer: this slot stays empty and the batch goes on.
            log.Write("Path=" + path);
            log.Write("Filename=" + fileName + "  : Not loaded.");
            continue;
        }
        LogFailure(log, result);
        return false;
    }
    return allLoaded;
}

void Sound::MSI_Init(std::int32_t howManyBuffers) {
    SoundState& state = AudioContext::Current().Sound;
    // Clamping comes before the cast to size_t below, where a negative count would become a huge
    // one. PoolSize and the vector's length are set together and must stay equal, since MSI_Play
    // relies on it.
    state.PoolSize = std::clamp(howManyBuffers, 0, kMaxPoolSize);
    state.PoolNext = 0;
    // Clearing first destroys the old duplicates; resize alone would keep those that fit the new
    // size.
    state.DuplicateSoundPool.clear();
    state.DuplicateSoundPool.resize(static_cast<std::size_t>(state.PoolSize));
}

// Plays a copy of the slot's buffer, so the same sound can overlap itself. The pool is used in
// turn: with 3 entries the plays take 1, 2, 3 and then 1 again, and the fourth cuts off the first
// if it still sounds.
void Sound::MSI_Play(std::int32_t index, std::int32_t panFromSpriteIndex) {
    SoundState& state = AudioContext::Current().Sound;
    const plat::SoundBuffer* source = BufferAt(state, index);
    if (state.Mute || source == nullptr || state.PoolSize < 1 || !state.Device) return;
    // Panning the slot's own buffer first gives the duplicate made next that pan.
    if (panFromSpriteIndex > 0) PanFromSprite(index, panFromSpriteIndex);
    // PoolNext starts at 0 and from here on stays within 1 to PoolSize, which is why the lookup
    // below can be dereferenced without a test.
    state.PoolNext = state.PoolNext >= state.PoolSize ? 1 : state.PoolNext + 1;
    PoolEntry& entry = *EntryAt(state, state.PoolNext);
    // Emptied before the copy is made, so a failed duplication leaves no buffer here although
    // Loaded may still be set from an earlier play. Code that walks the pool must therefore allow
    // for a null buffer.
    entry.Buffer.reset();
    if (!state.Device->DuplicateSoundBuffer(*source, entry.Buffer).Ok()) return;
    Restart(*entry.Buffer, false, 0);
    entry.Loaded = true;
}

void Sound::ResumeSound() {
    SoundState& state = AudioContext::Current().Sound;
    ResumeAllSounds(state);
}

void Sound::PauseSound() {
    SoundState& state = AudioContext::Current().Sound;
    PauseAllSounds(state);
}

std::int32_t Sound::Position(std::int32_t index) const {
    SoundState& state = AudioContext::Current().Sound;
    return PositionOf(BufferAt(state, index));
}

void Sound::Position(std::int32_t index, std::int32_t value) {
    SoundState& state = AudioContext::Current().Sound;
    plat::SoundBuffer* buffer = BufferAt(state, index);
    // A negative value is ignored, not raised to 0. Moving the position neither starts nor stops
    // the sound.
    if (buffer != nullptr && value >= 0) buffer->SetCurrentPosition(static_cast<std::uint32_t>(value));
}

void Sound::StopSound(std::int32_t index) {
    SoundState& state = AudioContext::Current().Sound;
    if (Available(state)) StopSoundBuffer(state, index);
}

// Stopping also rewinds, so the stopped sounds stand at position 0 and a following pause and
// resume does not bring them back.
void Sound::StopAll() {
    SoundState& state = AudioContext::Current().Sound;
    for (std::int32_t slot = 1; slot <= kSoundSlotCount; ++slot) {
        if (SlotAt(state, slot)->Loaded) StopSoundBuffer(state, slot);
    }
    for (std::int32_t entry = 1; entry <= state.PoolSize; ++entry) {
        const PoolEntry* poolEntry = EntryAt(state, entry);
        if (poolEntry != nullptr && poolEntry->Loaded) StopPoolBuffer(state, entry);
    }
}

void Sound::Play(std::int32_t index, bool repeat, std::int32_t positionInWav, std::int32_t panFromSpriteIndex) {
    SoundState& state = AudioContext::Current().Sound;
    // PlaySoundBufferAt repeats these tests for its other callers; here they also keep a muted or
    // empty slot from being panned.
    if (!Available(state) || state.Mute || BufferAt(state, index) == nullptr) return;
    // The pan is set once, before the start, and does not follow the sprite while the sound plays.
    if (panFromSpriteIndex >= 1) PanFromSprite(index, panFromSpriteIndex);
    PlaySoundBufferAt(state, index, repeat, positionInWav);
}

void Sound::Volume(std::int32_t index, std::int32_t value) {
    SoundState& state = AudioContext::Current().Sound;
    SoundSlot* slot = SlotAt(state, index);
    if (!Available(state) || slot == nullptr || !slot->Buffer) return;
    const std::int32_t volume = std::clamp(value, 0, 100);
    // 100 gives 0 (full volume), 80 gives -2000 (20 dB quieter) and 0 gives -10000.
    slot->Buffer->SetVolume((volume - 100) * 100);
    slot->Volume = volume;
}

// Returns the clamped value noted by the setter, not one read back from the buffer, so asking
// after setting 150 gives 100.
std::int32_t Sound::Volume(std::int32_t index) const {
    SoundState& state = AudioContext::Current().Sound;
    const SoundSlot* slot = SlotAt(state, index);
    return Available(state) && slot != nullptr && slot->Buffer ? slot->Volume : 0;
}

void Sound::Frequency(std::int32_t index, std::int32_t value) {
    SoundState& state = AudioContext::Current().Sound;
    plat::SoundBuffer* buffer = BufferAt(state, index);
    if (!Available(state) || buffer == nullptr) return;
    // The clamp also keeps the value positive for the unsigned cast: 0 or -5 both become 100.
    buffer->SetFrequency(static_cast<std::uint32_t>(std::clamp(value, 100, 100000)));
}

// Unlike volume and pan, the frequency is not noted in the slot but read from the buffer.
std::int32_t Sound::Frequency(std::int32_t index) const {
    SoundState& state = AudioContext::Current().Sound;
    const plat::SoundBuffer* buffer = BufferAt(state, index);
    return Available(state) && buffer != nullptr ? static_cast<std::int32_t>(buffer->GetFrequency()) : 0;
}

void Sound::FrequencyReset(std::int32_t index) {
    SoundState& state = AudioContext::Current().Sound;
    plat::SoundBuffer* buffer = BufferAt(state, index);
    if (Available(state) && buffer != nullptr) buffer->SetFrequency(plat::kFrequencyOriginal);
}

// A result of 0 can mean fully left, no pan given yet, or no sound in the slot.
std::int32_t Sound::Pan(std::int32_t index) const {
    SoundState& state = AudioContext::Current().Sound;
    const SoundSlot* slot = SlotAt(state, index);
    return Available(state) && slot != nullptr && slot->Buffer ? slot->Pan : 0;
}

bool Sound::Mute() const {
    SoundState& state = AudioContext::Current().Sound;
    return state.Mute;
}

// Muting only blocks new starts, including those of a resume; sounds already playing go on until
// they end or are stopped.
void Sound::Mute(bool value) {
    SoundState& state = AudioContext::Current().Sound;
    state.Mute = value;
}

void Sound::Pan(std::int32_t index, std::int32_t value) {
    SoundState& state = AudioContext::Current().Sound;
    SoundSlot* slot = SlotAt(state, index);
    if (!Available(state) || slot == nullptr || !slot->Buffer) return;
    const std::int32_t pan = std::clamp(value, 0, 100);
    // 0 gives -10000 (left), 50 gives 0 (centre), 75 gives 5000 and 100 gives 10000 (right).
    slot->Buffer->SetPan((pan - 50) * 200);
    slot->Pan = pan;
}

void Sound::PanFromSprite(std::int32_t soundIndex, std::int32_t spriteIndex) {
    SoundState& state = AudioContext::Current().Sound;
    SoundSlot* slot = SlotAt(state, soundIndex);
    const SpriteRecord* sprite = SpriteContext::Current().Sprites.Record(spriteIndex);
    const std::int32_t screenWidth = RenderContext::Current().Device.ScreenWidth;
    // A missing sprite leaves the pan as it was, and the width test guards the division in
    // PanPercentFromX.
    if (!Available(state) || slot == nullptr || !slot->Buffer || sprite == nullptr || screenWidth <= 0) return;
    const std::int32_t pan = PanPercentFromX(sprite->X, screenWidth);
    slot->Buffer->SetPan((pan - 50) * 200);
    slot->Pan = pan;
}

std::int32_t PanPercentFromX(float x, std::int32_t screenWidth) {
    float percent = ToSingle(ToSingle(x / static_cast<float>(screenWidth)) * 100.0F);
    if (percent < 0.0F) percent = 0.0F;
    if (percent > 100.0F) percent = 100.0F;
    return Round(percent);
}

void PauseAllSounds(SoundState& state) {
    for (SoundSlot& slot : state.SoundSlotTable) {
        if (slot.Loaded && slot.Buffer) {
            // The position must be read before the rewind, which sets it to 0. Pair each pause
            // with one resume, since a second pause in a row would note the rewound positions
            // instead.
            slot.PausedPosition = PositionOf(slot.Buffer.get());
            Rewind(slot.Buffer.get());
        } else {
            // Without this an empty slot would keep the position of an earlier pause, and a sound
            // loaded into it later would be started by the next resume.
            slot.PausedPosition = 0;
        }
    }
    for (PoolEntry& entry : state.DuplicateSoundPool) {
        if (!entry.Loaded || !entry.Buffer) continue;
        entry.PausedPosition = PositionOf(entry.Buffer.get());
        Rewind(entry.Buffer.get());
    }
}

// The noted position is the only sign that a sound was under way, so one paused exactly at 0 is
// not started again. Slots resume with their last looping flag, pool entries always once. While
// muted nothing restarts, and the sounds stay rewound.
void ResumeAllSounds(SoundState& state) {
    for (std::int32_t slot = 1; slot <= kSoundSlotCount; ++slot) {
        const SoundSlot& entry = *SlotAt(state, slot);
        if (entry.Loaded && entry.PausedPosition > 0)
            PlaySoundBufferAt(state, slot, entry.IsLooping, entry.PausedPosition);
    }
    for (std::int32_t entry = 1; entry <= static_cast<std::int32_t>(state.DuplicateSoundPool.size()); ++entry) {
        const PoolEntry& poolEntry = *EntryAt(state, entry);
        if (poolEntry.Loaded && poolEntry.PausedPosition > 0)
            PlayPoolBufferAt(state, entry, false, poolEntry.PausedPosition);
    }
}

void StopSoundBuffer(SoundState& state, std::int32_t slot) {
    Rewind(BufferAt(state, slot));
}

void StopPoolBuffer(SoundState& state, std::int32_t entry) {
    const PoolEntry* poolEntry = EntryAt(state, entry);
    if (poolEntry != nullptr) Rewind(poolEntry->Buffer.get());
}

void PlaySoundBufferAt(SoundState& state, std::int32_t slot, bool looping, std::int32_t position) {
    SoundSlot* entry = SlotAt(state, slot);
    if (!Available(state) || state.Mute || entry == nullptr || !entry->Buffer) return;
    // The flag changes only when the start succeeded, as ResumeAllSounds uses it to choose between
    // looping and playing once.
    if (Restart(*entry->Buffer, looping, position)) entry->IsLooping = looping;
}

void PlayPoolBufferAt(SoundState& state, std::int32_t entry, bool /*looping*/, std::int32_t position) {
    PoolEntry* poolEntry = EntryAt(state, entry);
    if (!Available(state) || state.Mute || poolEntry == nullptr || !poolEntry->Buffer) return;
    Restart(*poolEntry->Buffer, false, position);
}

// Without SoundAvailable there is nothing to free, because the loaders refuse to run. Buffers go
// before the device they were made on.
void ReleaseSoundBuffers(SoundState& state) {
    if (!state.SoundAvailable) return;
    for (PoolEntry& entry : state.DuplicateSoundPool) entry.Buffer.reset();
    for (SoundSlot& slot : state.SoundSlotTable) slot.Buffer.reset();
    // Gives up only this state's share; if the music holds the same device, it stays open until
    // the music lets go too.
    state.Device.reset();
}

}  // namespace pyl
