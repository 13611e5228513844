// The animation file reader: a run of numbers separated by commas or line breaks, the count of animations,
// then for each its frame grid, frame count, frame cells and texture slots. The file is distrusted: counts
// are checked before anything is allocated or written for them.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "pylengine/numeric.h"
#include "sprites/number_list.h"
#include "sprites/sprite_animation.h"

namespace pyl {

namespace {

// The fewest values one animation takes: its five header values and one frame (a cell and a texture).
constexpr std::int64_t kLeastValuesPerAnimation = 8;

// The next value rounded to a whole number, halves to even.
bool ReadWhole(NumberListReader& reader, std::int32_t& value) {
    double number = 0.0;
    if (!reader.Read(number) || !std::isfinite(number)) return false;
    value = Round(number);
    return true;
}

AnimationFileResult ReadEntry(NumberListReader& reader, float textureOffset, AnimationDefinition& entry) {
    std::int32_t frameCount = 0;
    if (!ReadWhole(reader, entry.SrcX) || !ReadWhole(reader, entry.SrcY) || !ReadWhole(reader, entry.FrameWidth) ||
        !ReadWhole(reader, entry.FrameHeight) || !ReadWhole(reader, frameCount)) {
        return AnimationFileResult::Malformed;
    }
    if (frameCount < 1 || frameCount > kAnimationFrameSlots) return AnimationFileResult::BadFrameCount;
    entry.FrameCount = frameCount;
    for (std::int32_t f = 1; f <= frameCount; ++f) {
        const auto i = static_cast<std::size_t>(f);
        if (!ReadWhole(reader, entry.XFrame[i]) || !ReadWhole(reader, entry.YFrame[i])) {
            return AnimationFileResult::Malformed;
        }
    }
    for (std::int32_t f = 1; f <= frameCount; ++f) {
        std::int32_t texture = 0;
        if (!ReadWhole(reader, texture)) return AnimationFileResult::Malformed;
        entry.Texture[static_cast<std::size_t>(f)] = Round(static_cast<double>(texture) + textureOffset);
    }
    return AnimationFileResult::Loaded;
}

}  // namespace

AnimationFileResult ReadAnimationFile(std::string_view text, float textureOffset,
                                      std::vector<AnimationDefinition>& table) {
    NumberListReader reader(text);
    std::int32_t count = 0;
    switch (reader.ReadCount(count)) {
        case NumberListReader::Count::NotANumber:
            return AnimationFileResult::Malformed;
        case NumberListReader::Count::NotACount:
            return AnimationFileResult::BadCount;
        case NumberListReader::Count::Read:
            break;
    }
    // Each value takes a character and, but for the last, a separator: a count the rest of the file cannot
    // hold is refused before the table grows for it.
    const std::int64_t leastBytes = 2 * kLeastValuesPerAnimation * count - 1;
    if (count > 0 && static_cast<std::int64_t>(reader.Remaining()) < leastBytes) {
        return AnimationFileResult::CountBeyondFile;
    }

    std::vector<AnimationDefinition> loaded(static_cast<std::size_t>(count) + 1);
    const std::size_t kept = std::min(loaded.size(), table.size());
    for (std::size_t i = 1; i < kept; ++i) loaded[i].Name = table[i].Name;
    for (std::size_t i = 1; i < loaded.size(); ++i) {
        const AnimationFileResult result = ReadEntry(reader, textureOffset, loaded[i]);
        if (result != AnimationFileResult::Loaded) return result;
    }
    table = std::move(loaded);
    return AnimationFileResult::Loaded;
}

}  // namespace pyl
