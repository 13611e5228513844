// The animation file reader: a run of numbers separated by commas or line breaks, the count of animations,
// then for each its frame grid, frame count, frame cells and texture slots. The file is distrusted: counts
// are checked before anything is allocated or written for them.
#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "pylengine/numeric.h"
#include "sprites/sprite_animation.h"

namespace pyl {

namespace {

// The fewest values one animation takes: its five header values and one frame (a cell and a texture).
constexpr std::int64_t kLeastValuesPerAnimation = 8;

class ValueReader {
public:
    explicit ValueReader(std::string_view text) : text_(text) {}

    std::size_t Remaining() const { return text_.size() - pos_; }

    // The next number, rounded to a whole one: blanks and line breaks before it are passed over; after its
    // optional sign, digits and fraction come blanks and then a comma, a line break or the end of the text.
    bool ReadWhole(std::int32_t& value) {
        while (pos_ < text_.size() && (IsBlank(text_[pos_]) || IsLineEnd(text_[pos_]))) ++pos_;
        std::size_t start = pos_;
        if (pos_ < text_.size() && text_[pos_] == '+') start = ++pos_;
        if (pos_ < text_.size() && text_[pos_] == '-') ++pos_;
        const std::size_t digits = SkipDigits();
        std::size_t fraction = 0;
        if (pos_ < text_.size() && text_[pos_] == '.') {
            ++pos_;
            fraction = SkipDigits();
        }
        if (digits + fraction == 0) return false;
        double number = 0.0;
        const auto [end, error] = std::from_chars(text_.data() + start, text_.data() + pos_, number);
        if (error != std::errc() || end != text_.data() + pos_) return false;
        while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
        if (pos_ < text_.size()) {
            if (text_[pos_] == ',') {
                ++pos_;
            } else if (!IsLineEnd(text_[pos_])) {
                return false;
            }
        }
        value = Round(number);
        return true;
    }

private:
    static bool IsBlank(char c) { return c == ' ' || c == '\t'; }
    static bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

    std::size_t SkipDigits() {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
        return pos_ - start;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

AnimationFileResult ReadEntry(ValueReader& reader, float textureOffset, AnimationDefinition& entry) {
    std::int32_t frameCount = 0;
    if (!reader.ReadWhole(entry.SrcX) || !reader.ReadWhole(entry.SrcY) || !reader.ReadWhole(entry.FrameWidth) ||
        !reader.ReadWhole(entry.FrameHeight) || !reader.ReadWhole(frameCount)) {
        return AnimationFileResult::Malformed;
    }
    if (frameCount < 1 || frameCount > kAnimationFrameSlots) return AnimationFileResult::BadFrameCount;
    entry.FrameCount = frameCount;
    for (std::int32_t f = 1; f <= frameCount; ++f) {
        const auto i = static_cast<std::size_t>(f);
        if (!reader.ReadWhole(entry.XFrame[i]) || !reader.ReadWhole(entry.YFrame[i])) {
            return AnimationFileResult::Malformed;
        }
    }
    for (std::int32_t f = 1; f <= frameCount; ++f) {
        std::int32_t texture = 0;
        if (!reader.ReadWhole(texture)) return AnimationFileResult::Malformed;
        entry.Texture[static_cast<std::size_t>(f)] = Round(static_cast<double>(texture) + textureOffset);
    }
    return AnimationFileResult::Loaded;
}

}  // namespace

AnimationFileResult ReadAnimationFile(std::string_view text, float textureOffset,
                                      std::vector<AnimationDefinition>& table) {
    ValueReader reader(text);
    std::int32_t count = 0;
    if (!reader.ReadWhole(count)) return AnimationFileResult::Malformed;
    if (count < 1) return AnimationFileResult::BadCount;
    // Each value takes a character and, but for the last, a separator: a count the rest of the file cannot
    // hold is refused before the table grows for it.
    const std::int64_t leastBytes = 2 * kLeastValuesPerAnimation * count - 1;
    if (static_cast<std::int64_t>(reader.Remaining()) < leastBytes) return AnimationFileResult::CountBeyondFile;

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
