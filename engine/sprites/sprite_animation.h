// Animation definitions inside the sprite layer: the checked lookup of a definition, the frame texts of the
// two Add members, starting a definition on a sprite, and the reader of the animation file.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "sprites/sprite_store.h"

namespace pyl {

// Definition `index` of the store's table, or nullptr for a number outside 1 to AnimationCount.
const AnimationDefinition* FindAnimation(const SpriteStore& store, std::int32_t index);

// The leading numeric part of a text element (blanks, sign, digits, a fraction) rounded halves-to-even; 0
// when the text does not begin with a number.
std::int32_t LeadingWholeNumber(std::string_view text);

// The elements of a comma-separated text; an empty text has none.
std::vector<std::string_view> SplitAtCommas(std::string_view text);

// Why frame texts cannot fill a definition of `animLength` frames; nullptr when they can.
const char* FrameTextFault(std::int32_t animLength, std::string_view frameParameters,
                           std::string_view textureParameters);

// Fills `definition` (all but its name) from frame texts that passed FrameTextFault; with `reverse` the
// frames are stored last to first.
void FillAnimation(AnimationDefinition& definition, std::int32_t srcX, std::int32_t srcY, std::int32_t frameWidth,
                   std::int32_t frameHeight, std::int32_t animLength, std::string_view frameParameters,
                   std::string_view textureParameters, bool reverse);

// Starts definition `index` of the store's table on a sprite in `mode` at `speed` from frame 1, taking the
// frame grid and the first frame from the definition (when it exists).
void StartAnimation(const SpriteStore& store, SpriteRecord& record, std::int32_t index, float speed, std::int32_t mode);

// How reading an animation file ended.
enum class AnimationFileResult {
    Loaded,
    Malformed,        // a value of the wrong kind, or the file ends early
    BadCount,         // an animation count that is negative or not a whole number
    CountBeyondFile,  // more animations announced than the file can hold
    BadFrameCount,    // a frame count outside 1 to 64
};

// Reads the text of an animation file into `table` (elements 0 to N, entries 1 to N; the names of the
// entries that remain are kept, texture slots are moved by `textureOffset`). The table is changed only when
// the whole file is read (Loaded).
AnimationFileResult ReadAnimationFile(std::string_view text, float textureOffset,
                                      std::vector<AnimationDefinition>& table);

}  // namespace pyl
