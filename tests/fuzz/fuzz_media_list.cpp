// Fuzz target of the media list reader: any bytes are walked as a media list is (a count, that many names,
// a count, that many names, five entries, four font numbers), and then field by field to the end. Every
// field lies within the text, whole numbers agree with their field, and the reader always comes to an end:
// a huge count runs out of fields instead of looping or allocating for it.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "session/media_list.h"

namespace {

// Reads `count` names; false when the list ends first. Never more names than the text has characters.
bool ReadNames(pyl::MediaListReader& reader, std::int32_t count, std::size_t size) {
    std::string field;
    for (std::int32_t i = 1; i <= count; ++i) {
        if (!reader.ReadField(field)) return false;
        if (field.size() > size || static_cast<std::size_t>(i) > size + 1) std::abort();
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    pyl::MediaListReader reader(text);
    std::string field;
    std::int32_t count = 0;
    bool read = reader.ReadWhole(field, count) && ReadNames(reader, count, size);
    if (read) read = reader.ReadWhole(field, count) && ReadNames(reader, count, size);
    for (int entry = 0; read && entry < 5; ++entry) read = reader.ReadField(field);
    if (read && !pyl::IsPlaceholder(field, "FONTFILE")) {
        for (int number = 0; read && number < 4; ++number) {
            std::int32_t value = 0;
            read = reader.ReadWhole(field, value);
            // A whole number is its field read as a decimal.
            if (read) {
                const std::string_view digits =
                    !field.empty() && field[0] == '+' ? std::string_view(field).substr(1) : std::string_view(field);
                std::int32_t again = 0;
                const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), again);
                if (error != std::errc() || end != digits.data() + digits.size() || again != value) std::abort();
            }
        }
    }
    std::size_t fields = 0;
    while (reader.ReadField(field)) {
        if (field.size() > size || ++fields > size + 1) std::abort();
    }
    if (!reader.AtEnd()) std::abort();
    return 0;
}
