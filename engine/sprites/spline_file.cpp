// The spline file reader: a run of numbers separated by commas or line breaks, the segment count and then
// eight coordinates per segment. The file is distrusted: the count is checked against what the rest of the
// file can hold before anything is allocated, and the table changes only when every segment was read.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "sprites/spline.h"

namespace pyl {

namespace {

constexpr std::int64_t kValuesPerSegment = 8;

class NumberReader {
public:
    explicit NumberReader(std::string_view text) : text_(text) {}

    std::size_t Remaining() const { return text_.size() - pos_; }

    // The next number: blanks and line breaks before it are passed over; after its optional sign, digits,
    // fraction and exponent come blanks and then a comma, a line break or the end of the text. `whole` is
    // set when it had no fraction and no exponent.
    bool Read(double& value, bool& whole) {
        while (pos_ < text_.size() && (IsBlank(text_[pos_]) || IsLineEnd(text_[pos_]))) ++pos_;
        std::size_t start = pos_;
        if (pos_ < text_.size() && text_[pos_] == '+') start = ++pos_;
        if (pos_ < text_.size() && text_[pos_] == '-') ++pos_;
        const std::size_t digits = SkipDigits();
        std::size_t fraction = 0;
        bool hasPoint = false;
        if (pos_ < text_.size() && text_[pos_] == '.') {
            hasPoint = true;
            ++pos_;
            fraction = SkipDigits();
        }
        if (digits + fraction == 0) return false;
        bool hasExponent = false;
        if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
            hasExponent = true;
            ++pos_;
            if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
            if (SkipDigits() == 0) return false;
        }
        const auto [end, error] = std::from_chars(text_.data() + start, text_.data() + pos_, value);
        if (error != std::errc() || end != text_.data() + pos_) return false;
        while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
        if (pos_ < text_.size()) {
            if (text_[pos_] == ',') {
                ++pos_;
            } else if (!IsLineEnd(text_[pos_])) {
                return false;
            }
        }
        whole = !hasPoint && !hasExponent;
        return true;
    }

    // The next coordinate as the floor of its single-precision value; false for anything a float cannot
    // hold.
    bool ReadCoordinate(float& value) {
        double number = 0.0;
        bool whole = false;
        if (!Read(number, whole)) return false;
        const auto single = static_cast<float>(number);
        if (!std::isfinite(single)) return false;
        value = std::floor(single);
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

bool ReadSegment(NumberReader& reader, SplineSegment& segment) {
    for (float* value : {&segment.StartX, &segment.StartY, &segment.Bend1X, &segment.Bend1Y, &segment.StopX,
                         &segment.StopY, &segment.Bend2X, &segment.Bend2Y}) {
        if (!reader.ReadCoordinate(*value)) return false;
    }
    return true;
}

}  // namespace

SplineFileResult ReadSplineFile(std::string_view text, std::vector<SplineSegment>& table) {
    NumberReader reader(text);
    double count = 0.0;
    bool whole = false;
    if (!reader.Read(count, whole)) return SplineFileResult::Malformed;
    if (!whole || count < 0.0 || count > INT32_MAX) return SplineFileResult::BadCount;
    const auto segments = static_cast<std::int64_t>(count);
    // Each value takes a character and, but for the last, a separator: a count the rest of the file cannot
    // hold is refused before the table is sized for it.
    if (segments > 0 && static_cast<std::int64_t>(reader.Remaining()) < 2 * kValuesPerSegment * segments - 1) {
        return SplineFileResult::CountBeyondFile;
    }
    std::vector<SplineSegment> loaded(static_cast<std::size_t>(segments) + 1);
    for (std::size_t i = 1; i < loaded.size(); ++i) {
        if (!ReadSegment(reader, loaded[i])) return SplineFileResult::Malformed;
    }
    table = std::move(loaded);
    return SplineFileResult::Loaded;
}

}  // namespace pyl
