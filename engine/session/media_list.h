// The field reader of media lists: fields end at a comma or a line end (the two are interchangeable),
// blanks round a field are dropped, and a field that begins with a double quote runs to the next one, the
// quotes removed, so a quoted name may hold commas and blanks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pyl {

class MediaListReader {
public:
    explicit MediaListReader(std::string_view text) : text_(text) {}

    // The next field. False when the text holds no further field or the field runs past its end (a quote
    // that is never closed); the reader then stays at the end.
    bool ReadField(std::string& field);
    // The next field as a whole decimal number (an optional sign and digits, within 32 bits). False when
    // there is no further field or it is not such a number.
    bool ReadWhole(std::string& field, std::int32_t& value);

    bool AtEnd() const { return pos_ >= text_.size(); }

private:
    // Passes over the separator after a field: blanks, at most one comma, blanks, at most one line end
    // (CR, LF or CR LF), so a comma at the end of a line does not make an empty field.
    void SkipSeparator();

    std::string_view text_;
    std::size_t pos_ = 0;
};

// Whether `field` is the placeholder word (MAPFILE, MUSICFILE and so on) in any letter case.
bool IsPlaceholder(std::string_view field, std::string_view word);

}  // namespace pyl
