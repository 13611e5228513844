// The media list field reader and the placeholder test.
#include "session/media_list.h"

#include <charconv>
#include <system_error>

namespace pyl {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// Only A to Z are folded, whatever the locale; other bytes, accented letters included, must match
// exactly.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

void MediaListReader::SkipSeparator() {
    while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
    // Just one comma is taken, so "a,,b" still yields an empty field between a and b.
    if (pos_ < text_.size() && text_[pos_] == ',') {
        ++pos_;
        while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
    }
    // CR is tested before LF so that a CR LF pair counts as one line end; a blank line after it
    // reads as an empty field.
    if (pos_ < text_.size() && text_[pos_] == '\r') ++pos_;
    if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
}

bool MediaListReader::ReadField(std::string& field) {
    field.clear();
    while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
    if (pos_ >= text_.size()) return false;
    if (text_[pos_] == '"') {
        const std::size_t close = text_.find('"', pos_ + 1);
        // Moving to the end makes every later read fail too, instead of resuming inside the broken
        // name.
        if (close == std::string_view::npos) {
            pos_ = text_.size();
            return false;
        }
        field.assign(text_.substr(pos_ + 1, close - pos_ - 1));
        // Anything between the closing quote and the separator is not part of the name.
        pos_ = close + 1;
        while (pos_ < text_.size() && text_[pos_] != ',' && !IsLineEnd(text_[pos_])) ++pos_;
        SkipSeparator();
        return true;
    }
    const std::size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] != ',' && !IsLineEnd(text_[pos_])) ++pos_;
    // Trailing blanks are trimmed but inner ones stay: "a b ," gives "a b".
    std::size_t end = pos_;
    while (end > start && IsBlank(text_[end - 1])) --end;
    field.assign(text_.substr(start, end - start));
    SkipSeparator();
    return true;
}

bool MediaListReader::ReadWhole(std::string& field, std::int32_t& value) {
    if (!ReadField(field)) return false;
    std::string_view digits = field;
    // from_chars rejects a leading plus, so it is removed here; the second test keeps "+-5" from
    // passing as -5.
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
        if (!digits.empty() && digits.front() == '-') return false;
    }
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // "12x" fails because text is left over, though value is already 12; an empty or out-of-range
    // field fails with value unchanged. The field is consumed either way.
    return error == std::errc() && end == digits.data() + digits.size();
}

bool IsPlaceholder(std::string_view field, std::string_view word) {
    // Equal lengths keep word[i] in range below.
    if (field.size() != word.size()) return false;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (Lower(field[i]) != Lower(word[i])) return false;
    }
    return true;
}

}  // namespace pyl
