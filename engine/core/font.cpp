// Font: see pylengine/core/font.h. Also the font description reader of pylengine/core/font_table.h.
#include "pylengine/core/font.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <string>

#include "pylengine/core/engine_context.h"
#include "pylengine/core/engine_error.h"
#include "pylengine/core/font_table.h"
#include "pylengine/core/helpers.h"
#include "pylengine/core/numeric.h"
#include "pylengine/core/session_log.h"
#include "pylplatform/system/files.h"

namespace pyl {

namespace {

constexpr std::int32_t kErrSubscriptOutOfRange = 9;
constexpr std::int32_t kErrTypeMismatch = 13;
constexpr std::int32_t kErrFileNotFound = 53;
constexpr std::int32_t kErrInputPastEnd = 62;
constexpr std::int32_t kErrInvalidFormat = 321;

// Takes the int that get() returns, so the end-of-stream value matches neither this test nor
// IsBlank and must be checked separately.
bool IsSeparator(int c) {
    return c == ',' || c == '\r' || c == '\n';
}

bool IsBlank(int c) {
    return c == ' ' || c == '\t';
}

// Reads the whole numbers of a font description one at a time, without holding more than one character.
class ValueReader {
public:
    explicit ValueReader(std::istream& in) : in_(in) {}

    // Skips separators and blanks, takes an optional sign, then consumes everything up to and
    // including the next separator. Blanks may follow a number but not split it: "12 ," gives 12,
    // while "1 2," is a type mismatch, as is a sign with no digits.
    std::int32_t Next() {
        constexpr int kEnd = std::char_traits<char>::eof();
        int c = in_.get();
        while (IsSeparator(c) || IsBlank(c)) c = in_.get();  // empty values are skipped
        if (c == kEnd) throw EngineError("pylengine", kErrInputPastEnd, "Input past end of file");
        const bool negative = c == '-';
        if (c == '-' || c == '+') c = in_.get();
        bool digits = false;
        bool malformed = false;
        bool blankSeen = false;
        std::int64_t value = 0;
        for (; c != kEnd && !IsSeparator(c); c = in_.get()) {
            if (IsBlank(c)) {
                blankSeen = true;
            } else if (c < '0' || c > '9' || blankSeen) {
                // Reading goes on to the separator even after a bad character; the error is raised
                // once the whole value has been consumed.
                malformed = true;
            } else {
                digits = true;
                // The cap keeps a long run of digits from overflowing 64 bits. A capped value
                // stays at 2^40 however many digits follow, so the range check below still reports
                // it as overflow.
                value = std::min<std::int64_t>(value * 10 + (c - '0'), kTooLarge);
            }
        }
        if (malformed || !digits) throw EngineError("pylengine", kErrTypeMismatch, "Type mismatch");
        // The sign is applied before the range check, which lets -2147483648 through although its
        // positive counterpart does not fit.
        if (negative) value = -value;
        if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
            throw EngineError("pylengine", kErrOverflow, "Overflow");
        }
        return static_cast<std::int32_t>(value);
    }

    // A value that must be 0 or more.
    std::int32_t NextCount() {
        const std::int32_t value = Next();
        if (value < 0) throw EngineError("pylengine", kErrInvalidFormat, "Invalid font description");
        return value;
    }

private:
    static constexpr std::int64_t kTooLarge = std::int64_t{1} << 40;  // beyond 32 bits either way

    std::istream& in_;
};

}  // namespace

// The values come as height, row count, then for each row its glyph count and that many x and
// width pairs. "16,2,1,0,8,1,4,6" gives glyph 1 at x 0, y 0, width 8 and glyph 2 at x 4, y 16,
// width 6, before offsets. The record is filled while reading, so a throw leaves the values stored
// so far, and glyphs that are not listed keep their old entries.
void ReadFontDescription(std::istream& in, FontRecord& record, float xOffset, float yOffset) {
    ValueReader reader(in);
    std::int32_t height = reader.NextCount();
    // A leading 0 selects the other layout: the real height follows, and each row states its own
    // top right after its glyph count.
    const bool perRow = height == 0;
    if (perRow) height = reader.NextCount();
    record.Height = height;
    const std::int32_t rows = reader.NextCount();
    // Numbering starts at 1 and runs on across rows. Entry 0 is not written here, because GlyphOf
    // uses 0 for skipped characters.
    std::int32_t glyph = 1;
    for (std::int32_t row = 1; row <= rows; ++row) {
        const std::int32_t count = reader.NextCount();
        // The product is formed in 64 bits, since two large 32-bit values from the file could
        // overflow 32.
        const std::int64_t top = perRow ? reader.NextCount() : std::int64_t{row - 1} * height;
        const std::int32_t srcY = Round(static_cast<double>(top) + static_cast<double>(yOffset));
        for (std::int32_t i = 0; i < count; ++i, ++glyph) {
            // Checked before each array write, so an oversized count in the file cannot index past
            // the record.
            if (glyph >= kFontGlyphs) {
                throw EngineError("pylengine", kErrInvalidFormat, "Font description lists more than 255 glyphs");
            }
            // Separate statements fix the reading order: x comes before width in the file.
            const std::int32_t x = reader.NextCount();
            const std::int32_t width = reader.NextCount();
            const auto g = static_cast<std::size_t>(glyph);
            record.SrcX[g] = Round(static_cast<double>(x) + static_cast<double>(xOffset));
            record.Width[g] = width;
            record.SrcY[g] = srcY;
        }
    }
}

// Resets only the two copy surfaces of the calling thread's font table; the font records stay.
void ReleaseFontCopySurfaces() {
    FontTable& table = EngineContext::Current().Fonts;
    table.CopySource.reset();
    table.CopyDest.reset();
}

namespace {

// Font numbers start at 1, so 0 is refused. The reference points into the calling thread's
// context.
const FontRecord& CheckedFont(std::int32_t index) {
    if (index < 1 || index > kMaxFonts) {
        throw EngineError("pylengine", kErrSubscriptOutOfRange,
                          "Subscript out of range: font " + std::to_string(index));
    }
    return EngineContext::Current().Fonts.Fonts[static_cast<std::size_t>(index)];
}

// The glyph of a character that is drawn and measured; 0 for the characters below 32, which are skipped.
std::size_t GlyphOf(char c) {
    // Going through unsigned char keeps bytes above 127 positive: 233 becomes glyph 202, and "A"
    // (65) becomes 34.
    const auto code = static_cast<unsigned char>(c);
    return code < kFirstGlyphCode ? 0 : code - (kFirstGlyphCode - 1);
}

// x + (width + spacing) x scale, kept in single precision.
float Advance(float x, std::int32_t width, float spacing, float scale) {
    // Spacing is scaled together with the width: from x 10, width 8, spacing 1 and scale 2 lead to
    // 28.
    return ToSingle(static_cast<double>(x) +
                    (static_cast<double>(width) + static_cast<double>(spacing)) * static_cast<double>(scale));
}

}  // namespace

PylFontCharRect Font::GetCharRect(std::int32_t index, std::int32_t charAscii) const {
    const FontRecord& font = CheckedFont(index);
    // Widened first so that the lowest 32-bit code cannot overflow in the subtraction. Codes below
    // 32 end at entry 0 instead of being refused.
    const std::int64_t glyph = std::max<std::int64_t>(std::int64_t{charAscii} - (kFirstGlyphCode - 1), 0);
    if (glyph >= kFontGlyphs) {
        throw EngineError("pylengine", kErrSubscriptOutOfRange,
                          "Subscript out of range: character " + std::to_string(charAscii));
    }
    const auto g = static_cast<std::size_t>(glyph);
    return {font.TextureIndex, font.SrcX[g], font.SrcY[g], font.Width[g], font.Height};
}

// Adds up one advance per byte, spacing after the last glyph included. Widths 8 and 6 with spacing
// 1 and a total scale of 2 give 18 + 14 = 32. Characters below 32, line breaks among them, add
// neither width nor spacing, and empty text gives 0.
float Font::GetStringWidth(std::int32_t index, std::string_view text, float spacing, float scaled,
                           float xScaled) const {
    const FontRecord& font = CheckedFont(index);
    const float scale = scaled * xScaled;
    float width = 0.0F;
    for (const char c : text) {
        const std::size_t g = GlyphOf(c);
        if (g != 0) width = Advance(width, font.Width[g], spacing, scale);
    }
    return width;
}

float Font::GetHeight(std::int32_t index, float scaled, float yScaled) const {
    const FontRecord& font = CheckedFont(index);
    return ToSingle(static_cast<double>(scaled * yScaled) * static_cast<double>(font.Height));
}

PylFontStringSize Font::GetStringSize(std::int32_t index, std::string_view text, float spacing, float scaled,
                                      float xScaled, float yScaled) const {
    return {GetStringWidth(index, text, spacing, scaled, xScaled), GetHeight(index, scaled, yScaled)};
}

// A bad index is logged and an absent or tiny file returns false without a log entry; later
// failures write an error block. No exception from reading the description reaches the caller.
bool Font::Init(std::int32_t index, std::string_view fileNameOnly, std::int32_t textureIndex, float xOffset,
                float yOffset) {
    if (index < 1 || index > kMaxFonts) {
        WriteLog("Index passed to Font.Init not between 1-16.");
        return false;
    }
    EngineContext& context = EngineContext::Current();
    const std::string path = context.Settings.Path + std::string(fileNameOnly);
    if (!FileHasData(path)) return false;
    FontRecord& record = context.Fonts.Fonts[static_cast<std::size_t>(index)];
    try {
        // Stored before the file is opened, so the new texture index remains even when reading
        // then fails.
        record.TextureIndex = textureIndex;
        // Binary mode delivers line ends unchanged; the reader treats both characters as
        // separators and skips the empty value between them.
        std::ifstream in(plat::NativePath(path), std::ios::binary);
        if (!in) throw EngineError("pylengine", kErrFileNotFound, "File not found");
        ReadFontDescription(in, record, xOffset, yOffset);
        return true;
    } catch (...) {
        WriteErrorBlock(
            ErrorHeading("Font.Init"),
            {"File not found or file error.", "Path=" + context.Settings.Path, "Filename=" + std::string(fileNameOnly)},
            CurrentErrorDetails());
        return false;
    }
}

}  // namespace pyl
