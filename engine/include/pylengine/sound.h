// Sound effects: 64 slots loaded from WAV files, played, looped, stopped, paused and resumed, with
// volume, pan and frequency, and a cyclic pool of duplicate buffers for overlapping plays of one effect.
// Its members act on the SoundState of the calling thread's engine context.
// Slot numbers run 1 to 64, pool entries 1 to the pool size; a member given a number outside its table,
// an empty slot, or no pool does nothing (getters give 0). Nothing here raises.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "pylengine/export.h"

namespace plat {
class SoundDevice;
}

namespace pyl {

class PYL_API Sound {
public:
    // Slots 1 to `total` from the files "s1.wav", "s2.wav", ... in the engine's path; true when all loaded.
    [[nodiscard]] bool LoadBatch(std::int32_t total);
    // Slot `index` from the WAV file `fileNameOnly` in the engine's path, replacing what it held.
    [[nodiscard]] bool Load(std::int32_t index, std::string_view fileNameOnly);
    // Makes an empty pool of `howManyBuffers` duplicate buffers, releasing the earlier pool.
    void MSI_Init(std::int32_t howManyBuffers = 10);
    // Plays a duplicate of slot `index` once from the next pool entry, so plays of one effect overlap.
    void MSI_Play(std::int32_t index, std::int32_t panFromSpriteIndex = 0);
    void ResumeSound();  // every sound paused by PauseSound, from where it stood
    void PauseSound();   // every sound, not one slot
    // The play position in bytes of the slot's wave format.
    [[nodiscard]] std::int32_t Position(std::int32_t index) const;
    void Position(std::int32_t index, std::int32_t value);
    void StopSound(std::int32_t index);  // stops and rewinds
    void StopAll();
    // Restarts slot `index` from byte `positionInWav`, looping when `repeat`.
    void Play(std::int32_t index, bool repeat = false, std::int32_t positionInWav = 0,
              std::int32_t panFromSpriteIndex = 0);
    // Volume 0 (silent) to 100 (full); the getter gives the last value set.
    void Volume(std::int32_t index, std::int32_t value);
    [[nodiscard]] std::int32_t Volume(std::int32_t index) const;
    // Playback rate 100 to 100000 Hz; the getter gives the rate in force.
    void Frequency(std::int32_t index, std::int32_t value);
    [[nodiscard]] std::int32_t Frequency(std::int32_t index) const;
    void FrequencyReset(std::int32_t index);  // back to the file's own rate
    // Pan 0 (left only) to 100 (right only), 50 centred; the getter gives the last value set.
    [[nodiscard]] std::int32_t Pan(std::int32_t index) const;
    // When set, nothing new starts; sounds that play go on.
    [[nodiscard]] bool Mute() const;
    void Mute(bool value);
    void Pan(std::int32_t index, std::int32_t value);
    // Pans slot `soundIndex` by the horizontal screen position of sprite `spriteIndex`.
    void PanFromSprite(std::int32_t soundIndex, std::int32_t spriteIndex);
};

}  // namespace pyl
