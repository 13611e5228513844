// The free-format number lists that the spline and animation files are written in: numbers separated by
// commas or line breaks, with blanks around them, read one at a time.
#pragma once

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <system_error>

namespace pyl {

class NumberListReader {
public:
    explicit NumberListReader(std::string_view text) : text_(text) {}

    std::size_t Remaining() const { return text_.size() - pos_; }

    // The next number: blanks and line breaks before it are passed over; after its optional sign, digits,
    // fraction and exponent come blanks and then a comma, a line break or the end of the text.
    bool Read(double& value) {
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
        if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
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
        return true;
    }

    // The result of reading a count: a whole number from 0 to 2^31 - 1, however it is written ("3", "3.0").
    enum class Count { Read, NotANumber, NotACount };

    Count ReadCount(std::int32_t& count) {
        double value = 0.0;
        if (!Read(value)) return Count::NotANumber;
        if (!(value >= 0.0 && value <= INT32_MAX) || value != std::floor(value)) return Count::NotACount;
        count = static_cast<std::int32_t>(value);
        return Count::Read;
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

}  // namespace pyl
