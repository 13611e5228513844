// Sound state in the engine context: the sound device, the 64 sound-effect slots and the pool of
// duplicate buffers for overlapping plays. Slot n lives at SoundSlotTable[n - 1], pool entry n at
// DuplicateSoundPool[n - 1].
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "pylplatform/audio/sound_device.h"

namespace pyl {

inline constexpr std::int32_t kSoundSlotCount = 64;

struct SoundSlot {
    std::unique_ptr<plat::SoundBuffer> Buffer;  // the loaded sound, or none
    std::int32_t PausedPosition = 0;            // bytes, remembered by PauseAllSounds
    bool IsLooping = false;                     // whether the slot was last started looping
    bool Loaded = false;                        // whether Load or LoadBatch made its buffer
    std::int32_t Volume = 0;                    // last volume given, 0 to 100; 0 until one is given
    std::int32_t Pan = 0;                       // last pan given, 0 to 100; 0 until one is given
};

struct PoolEntry {
    std::unique_ptr<plat::SoundBuffer> Buffer;
    std::int32_t PausedPosition = 0;
    bool IsLooping = false;  // never set: pool buffers always play once
    bool Loaded = false;     // set when the entry first receives a duplicate, never cleared
};

struct SoundState {
    // The sound device (mixer and output); shared with the music, which plays on the same device.
    std::shared_ptr<plat::SoundDevice> Device;
    bool SoundAvailable = false;
    bool Mute = false;
    std::array<SoundSlot, kSoundSlotCount> SoundSlotTable;
    std::vector<PoolEntry> DuplicateSoundPool;
    std::int32_t PoolSize = 0;
    std::int32_t PoolNext = 0;  // the pool entry used last
};

// Engine-internal operations of the sound module; each acts on the sound state it is handed.

struct AudioContext;
class SessionLog;

// Opens the sound device: SDL audio, or the null device in headless runs and when SDL audio cannot
// start. The null device keeps pace with the engine clock, so sounds end and music advances headless.
std::shared_ptr<plat::SoundDevice> OpenEngineSoundDevice();
// Start-up: logs "Initializing Direct Sound" to `log`, opens the device (the music's when music opened one) and sets
// SoundAvailable.
bool InitDirectSound(AudioContext& audio, const SessionLog& log);
// Remembers the play position of every loaded slot and pool entry and stops them (device loss).
void PauseAllSounds(SoundState& state);
// Restarts every slot and pool entry paused at a position above 0 from that position.
void ResumeAllSounds(SoundState& state);
void StopSoundBuffer(SoundState& state, std::int32_t slot);
void StopPoolBuffer(SoundState& state, std::int32_t entry);
// Stops slot `slot`, moves it to byte `position` and starts it (looping or once); for the sprite
// button behaviour and the GUI. Does nothing without sound or while muted.
void PlaySoundBufferAt(SoundState& state, std::int32_t slot, bool looping, std::int32_t position);
void PlayPoolBufferAt(SoundState& state, std::int32_t entry, bool looping, std::int32_t position);
// Shut-down: releases the pool buffers, the slot buffers and the device.
void ReleaseSoundBuffers(SoundState& state);
// The pan (0 to 100) of a sound at screen position `x` on a screen `screenWidth` pixels wide
// (screenWidth above 0): x / screenWidth * 100 in single precision, clamped, rounded halves to even.
std::int32_t PanPercentFromX(float x, std::int32_t screenWidth);

}  // namespace pyl
