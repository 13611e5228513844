// Fuzzes the bitmap-font description reader: the first byte picks the glyph offsets, the rest is the
// description text. Whether it is accepted or refused, glyph 0 stays empty, no stored width or height is
// negative, and an accepted description read again gives the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "core/engine_error.h"
#include "render/font_table.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

bool Read(const std::string& text, pyl::FontRecord& record, float xOffset, float yOffset) {
    std::istringstream in(text);
    try {
        pyl::ReadFontDescription(in, record, xOffset, yOffset);
        return true;
    } catch (const pyl::EngineError&) {
        return false;
    }
}

bool SameRecord(const pyl::FontRecord& a, const pyl::FontRecord& b) {
    return a.SrcX == b.SrcX && a.SrcY == b.SrcY && a.Width == b.Width && a.Height == b.Height &&
           a.TextureIndex == b.TextureIndex;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const float xOffset = static_cast<float>(static_cast<std::int8_t>(data[0])) / 4.0F;
    const float yOffset = -xOffset;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    pyl::FontRecord record;
    const bool accepted = Read(text, record, xOffset, yOffset);
    Check(record.SrcX[0] == 0 && record.SrcY[0] == 0 && record.Width[0] == 0);
    Check(record.Height >= 0);
    for (const std::int32_t width : record.Width) Check(width >= 0);
    if (accepted) {
        pyl::FontRecord again;
        Check(Read(text, again, xOffset, yOffset));
        Check(SameRecord(record, again));
    }
    return 0;
}
