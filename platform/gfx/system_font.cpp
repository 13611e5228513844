// System fonts: matching through fontconfig, glyphs through FreeType, line layout by the classic draw-text
// flags and blending of glyph coverage onto surfaces.
#include "pylplatform/gfx/system_font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <strings.h>

#include <algorithm>
#include <array>
#include <map>
#include <mutex>
#include <tuple>
#include <vector>

#include "pixel_math.h"

namespace plat::gfx {

namespace {

// The limit is in points; at the 96 dots per inch used below, 400 points come to 533 pixels.
constexpr int kMaxPointSize = 400;
// Used twice: as the last name in the first match, and alone in a second match when the first file
// can't be opened.
constexpr const char* kFallbackFamily = "DejaVu Sans";

// Code points of bytes 0x80 to 0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char32_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Three bytes are enough, because no code point of this code page reaches 0x10000. Byte 0x80
// becomes U+20AC and then E2 82 AC; byte 0xE9 stays U+00E9 and becomes C3 A9.
std::string ToUtf8(std::string_view cp1252) {
    std::string out;
    for (const char c : cp1252) {
        const char32_t cp = DecodeWindows1252(static_cast<unsigned char>(c));
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

// The FreeType library, shared by every face made from it; creating and dropping faces must not overlap.
struct FreeTypeLibrary {
    // Held by OpenFace while a face is made and by SystemFont::Impl's destructor while one is
    // dropped.
    std::mutex mutex;
    FT_Library handle = nullptr;

    FreeTypeLibrary() {
        // A null handle marks a failed start; Get and OpenFace test for it before using the
        // library.
        if (FT_Init_FreeType(&handle) != 0) handle = nullptr;
    }
    ~FreeTypeLibrary() {
        if (handle != nullptr) FT_Done_FreeType(handle);
    }
    // A copy would release the same FreeType handle a second time.
    FreeTypeLibrary(const FreeTypeLibrary&) = delete;
    FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;
};

// One rendered glyph: its coverage bitmap, where the bitmap sits against the pen, and the pen advance.
struct Glyph {
    int left = 0;  // bitmap's left edge right of the pen
    int top = 0;   // bitmap's top edge above the baseline
    int width = 0;
    int rows = 0;
    std::int64_t advance = 0;  // 26.6 fixed point
    // One byte a pixel, width * rows of them with no padding between rows. A glyph that could not
    // be rendered keeps this empty and its sizes 0, so drawing it touches nothing.
    std::vector<std::uint8_t> coverage;
};

// A text split into lines: byte ranges into the text, without their line breaks.
std::vector<std::string_view> SplitLines(std::string_view text, std::uint32_t format) {
    std::vector<std::string_view> lines;
    // Empty text has no lines at all, so it measures 0 high, not one line high.
    if (text.empty()) return lines;
    if ((format & kTextSingleLine) != 0) {
        // Line breaks stay inside the single line; LineAdvance and Draw skip them, so the text on
        // both sides runs together.
        lines.push_back(text);
        return lines;
    }
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.push_back(text.substr(start, i - start));
        // A carriage return followed by a line feed is one break; the reverse order counts as two
        // and leaves an empty line between them.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // Text ending in a break gets a last empty line: "a\n" gives "a" and "", and so measures two
    // lines high.
    lines.push_back(text.substr(start));
    return lines;
}

bool IsLineBreak(char c) {
    return c == '\r' || c == '\n';
}

}  // namespace

char32_t DecodeWindows1252(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) return kCp1252High[byte - 0x80U];
    return byte;
}

std::u32string DecodeWindows1252(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    // The cast through unsigned char matters where char is signed: byte 0xE9 would otherwise
    // arrive as a negative number.
    for (const char c : text) out += DecodeWindows1252(static_cast<unsigned char>(c));
    return out;
}

struct SystemFont::Impl {
    // Sharing the library keeps it alive until the last face is gone: the destructor body below
    // drops the face before this member is released.
    std::shared_ptr<FreeTypeLibrary> library;
    FT_Face face = nullptr;
    std::string family;
    std::string file;
    int pixelSize = 0;
    int ascent = 0;
    int lineHeight = 0;
    bool emboldenGlyphs = false;  // bold asked for, the file is not bold
    bool slantGlyphs = false;     // italic asked for, the file is upright

    // GlyphOf and LineAdvance don't take this lock themselves; Measure and Draw hold it around
    // their calls.
    mutable std::mutex mutex;  // glyph cache and face
    // One slot for each byte value, filled on first use and never emptied while the font lives, so
    // references returned by GlyphOf stay valid.
    mutable std::array<std::unique_ptr<Glyph>, 256> glyphs{};

    ~Impl() {
        if (face == nullptr) return;
        const std::lock_guard lock(library->mutex);
        FT_Done_Face(face);
    }

    const Glyph& GlyphOf(unsigned char byte) const;
    std::int64_t LineAdvance(std::string_view line) const;
};

// The slot is filled before anything can fail, so a glyph that can't be loaded or rendered is
// remembered as blank and not tried again.
const Glyph& SystemFont::Impl::GlyphOf(unsigned char byte) const {
    std::unique_ptr<Glyph>& slot = glyphs[byte];
    if (slot) return *slot;
    slot = std::make_unique<Glyph>();
    Glyph& glyph = *slot;
    const FT_UInt index = FT_Get_Char_Index(face, DecodeWindows1252(byte));
    // Glyph 0 is the font's own sign for a missing character. FT_Get_Char_Index already returns 0
    // for an unmapped code point; the second load covers a mapped glyph that fails to load.
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0 && FT_Load_Glyph(face, 0, FT_LOAD_DEFAULT) != 0) return glyph;
    FT_GlyphSlot ftSlot = face->glyph;
    // Slanting and emboldening change the outline, so they come before rendering. The advance is
    // read after them because emboldening widens it, and before rendering so that a glyph that
    // fails to render still moves the pen.
    if (slantGlyphs) FT_GlyphSlot_Oblique(ftSlot);
    if (emboldenGlyphs) FT_GlyphSlot_Embolden(ftSlot);
    glyph.advance = ftSlot->advance.x;
    if (FT_Render_Glyph(ftSlot, FT_RENDER_MODE_NORMAL) != 0) return glyph;
    const FT_Bitmap& bitmap = ftSlot->bitmap;
    glyph.left = ftSlot->bitmap_left;
    glyph.top = ftSlot->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.rows = static_cast<int>(bitmap.rows);
    glyph.coverage.assign(static_cast<std::size_t>(glyph.width) * static_cast<std::size_t>(glyph.rows), 0);
    for (int y = 0; y < glyph.rows; ++y) {
        // FreeType's rows are pitch bytes apart, which can be more than the width; the copy packs
        // them tightly.
        const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        std::uint8_t* out = glyph.coverage.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(glyph.width);
        for (int x = 0; x < glyph.width; ++x) {
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
                // Eight pixels share a byte, the leftmost in the highest bit: x = 10 reads bit 5
                // of byte 1.
                out[x] = ((row[x >> 3] >> (7 - (x & 7))) & 1) != 0 ? 255 : 0;
            } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
                // Scales the bitmap's own grey range to 0 to 255. With 256 greys values stay as
                // they are; with 16 greys a 7 becomes 7 * 255 / 15 = 119. The lower bound of 1
                // prevents a division by zero.
                const int levels = std::max(bitmap.num_grays - 1, 1);
                out[x] = static_cast<std::uint8_t>(row[x] * 255 / levels);
            }
        }
    }
    return glyph;
}

// The sum stays in 26.6 fixed point, so callers round once for the whole line instead of once a
// glyph.
std::int64_t SystemFont::Impl::LineAdvance(std::string_view line) const {
    std::int64_t pen = 0;
    for (const char c : line) {
        if (!IsLineBreak(c)) pen += GlyphOf(static_cast<unsigned char>(c)).advance;
    }
    return pen;
}

namespace {

// Everything the process keeps for system fonts: fontconfig's configuration, the FreeType library and the
// fonts made so far, by description.
struct FontRegistry {
    // Get holds this lock from lookup to insertion, so two threads asking for the same description
    // receive the same font. The library's lock is taken inside it, never the other way round.
    std::mutex mutex;
    FcConfig* config = nullptr;
    std::shared_ptr<FreeTypeLibrary> library = std::make_shared<FreeTypeLibrary>();
    // The key holds the face name as given and the clamped size, so "Arial" and "arial" are
    // separate entries. The map shares ownership, which keeps each font alive until the registry
    // goes.
    std::map<std::tuple<std::string, int, bool, bool>, std::shared_ptr<SystemFont>> fonts;

    FontRegistry() { config = FcInitLoadConfigAndFonts(); }
    ~FontRegistry() {
        fonts.clear();
        // This configuration was loaded for the registry and never made fontconfig's current one,
        // so it has to be destroyed here, before FcFini.
        if (config != nullptr) FcConfigDestroy(config);
        FcFini();
    }
    FontRegistry(const FontRegistry&) = delete;
    FontRegistry& operator=(const FontRegistry&) = delete;
};

FontRegistry& Registry() {
    static FontRegistry registry;
    return registry;
}

struct MatchedFile {
    std::string path;
    // Picks the face inside a file that holds several, such as a font collection.
    int index = 0;
};

// The file fontconfig picks for the families (best first), weight and slant.
MatchedFile MatchFile(FcConfig* config, const std::vector<std::string>& families, bool bold, bool italic) {
    MatchedFile matched;
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) return matched;
    for (const std::string& family : families) {
        // The order in which families are added is their order of preference in the match.
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    }
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // The configuration's rules, aliases among them, and then the defaults must be applied before
    // FcFontMatch is asked.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) return matched;
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
        // The string belongs to the match pattern, so it is copied before that pattern is
        // destroyed.
        matched.path = reinterpret_cast<const char*>(file);
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) matched.index = index;
    }
    FcPatternDestroy(match);
    return matched;
}

// The caller owns the face returned and must drop it under the same library lock, as Impl's
// destructor does.
FT_Face OpenFace(FreeTypeLibrary& library, const MatchedFile& file) {
    if (library.handle == nullptr || file.path.empty()) return nullptr;
    const std::lock_guard lock(library.mutex);
    FT_Face face = nullptr;
    if (FT_New_Face(library.handle, file.path.c_str(), file.index, &face) != 0) return nullptr;
    // Asking fontconfig for a scalable font is only a preference in the match, so the opened face
    // is checked again.
    if (!FT_IS_SCALABLE(face)) {
        FT_Done_Face(face);
        return nullptr;
    }
    return face;
}

}  // namespace

// Returns null when fontconfig or FreeType did not start, or when no usable face can be opened or
// sized. Failures are not stored, so a later call tries again.
std::shared_ptr<SystemFont> SystemFont::Get(const SystemFontDesc& desc) {
    FontRegistry& registry = Registry();
    // Clamping comes before the key is built, so requests for 400 and 1000 points share one font.
    const int points = std::clamp(desc.pointSize, 1, kMaxPointSize);
    const auto key = std::make_tuple(desc.faceName, points, desc.bold, desc.italic);
    const std::lock_guard lock(registry.mutex);
    if (const auto found = registry.fonts.find(key); found != registry.fonts.end()) return found->second;
    if (registry.config == nullptr || registry.library->handle == nullptr) return nullptr;

    // The asked name first; Arial's metric twin next in case the configuration lacks the alias; the fallback last.
    std::vector<std::string> families;
    if (!desc.faceName.empty()) families.push_back(ToUtf8(desc.faceName));
    if (strcasecmp(desc.faceName.c_str(), "Arial") == 0) families.emplace_back("Liberation Sans");
    families.emplace_back(kFallbackFamily);

    auto impl = std::make_unique<Impl>();
    impl->library = registry.library;
    MatchedFile file = MatchFile(registry.config, families, desc.bold, desc.italic);
    impl->face = OpenFace(*registry.library, file);
    if (impl->face == nullptr) {
        // The first match may name a file that FreeType can't open, so the fallback is matched
        // alone this time.
        file = MatchFile(registry.config, {kFallbackFamily}, desc.bold, desc.italic);
        impl->face = OpenFace(*registry.library, file);
    }
    if (impl->face == nullptr) return nullptr;

    FT_Face face = impl->face;
    impl->file = file.path;
    impl->family = face->family_name != nullptr ? face->family_name : "";
    // Points to pixels at 96 dots per inch, with 36 added to round to nearest: 11 points give
    // (1056 + 36) / 72 = 15.
    impl->pixelSize = (points * 96 + 36) / 72;
    // Returning early needs no clean-up, because impl's destructor drops the face.
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(impl->pixelSize)) != 0) return nullptr;
    // Bold and italic are imitated only when the file lacks them; otherwise a font that is already
    // bold would be thickened twice.
    impl->emboldenGlyphs = desc.bold && (face->style_flags & FT_STYLE_FLAG_BOLD) == 0;
    impl->slantGlyphs = desc.italic && (face->style_flags & FT_STYLE_FLAG_ITALIC) == 0;
    // Metrics are in 1/64 pixel and are rounded up so that no part is cut: an ascender of 833
    // gives 14. The descender is negative below the baseline, so -200 gives 4 and the line height
    // is 18.
    impl->ascent = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
    impl->lineHeight = impl->ascent + static_cast<int>((-face->size->metrics.descender + 63) >> 6);

    auto font = std::make_shared<SystemFont>(CreateKey{}, std::move(impl));
    registry.fonts.emplace(key, font);
    return font;
}

SystemFont::SystemFont(CreateKey /*key*/, std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Defaulted here because destroying the unique_ptr needs the full definition of Impl, which exists
// only in this file.
SystemFont::~SystemFont() = default;

const std::string& SystemFont::FamilyName() const {
    return impl_->family;
}
const std::string& SystemFont::FilePath() const {
    return impl_->file;
}
int SystemFont::PixelSize() const {
    return impl_->pixelSize;
}
int SystemFont::Ascent() const {
    return impl_->ascent;
}
int SystemFont::LineHeight() const {
    return impl_->lineHeight;
}

// The width is that of the widest line and the height is the line count times the line height;
// both are capped at INT32_MAX.
TextExtent SystemFont::Measure(std::string_view text, std::uint32_t format) const {
    const std::lock_guard lock(impl_->mutex);
    const std::vector<std::string_view> lines = SplitLines(text, format);
    std::int64_t widest = 0;
    for (const std::string_view line : lines) widest = std::max(widest, impl_->LineAdvance(line));
    TextExtent extent;
    // Adding 32, half a pixel in 26.6, rounds to nearest: an advance of 650 gives 10 pixels.
    extent.width = static_cast<int>(std::min<std::int64_t>((widest + 32) >> 6, INT32_MAX));
    extent.height = static_cast<int>(
        std::min<std::int64_t>(static_cast<std::int64_t>(lines.size()) * impl_->lineHeight, INT32_MAX));
    return extent;
}

void SystemFont::Draw(Surface& target, std::string_view text, const Rect& rect, std::uint32_t format,
                      std::uint32_t color) const {
    // Only the part of the rectangle on the surface is drawn on; positions are kept in 64 bits so far-off
    // rectangles cannot overflow.
    const std::int64_t left = rect.left;
    const std::int64_t top = rect.top;
    const std::int64_t right = rect.right;
    const std::int64_t bottom = rect.bottom;
    const std::int64_t clipLeft = std::max<std::int64_t>(left, 0);
    const std::int64_t clipTop = std::max<std::int64_t>(top, 0);
    const std::int64_t clipRight = std::min<std::int64_t>(right, target.Width());
    const std::int64_t clipBottom = std::min<std::int64_t>(bottom, target.Height());
    // These tests come before the lock and any glyph work. Surfaces that aren't in a colour format
    // have no pixel storage to draw into.
    if (!IsColorFormat(target.GetFormat()) || clipLeft >= clipRight || clipTop >= clipBottom || (color >> 24) == 0) {
        return;
    }

    pixel::PixelPipe pipe;
    pipe.blend = true;
    pipe.srcBlend = kBlendSrcAlpha;
    pipe.destBlend = kBlendInvSrcAlpha;
    pipe.dstAlphaOr = target.HasAlpha() ? 0U : 0xFF000000U;

    const std::lock_guard lock(impl_->mutex);
    const std::vector<std::string_view> lines = SplitLines(text, format);
    const bool singleLine = (format & kTextSingleLine) != 0;
    std::int64_t lineTop = top;
    // Vertical placement applies only to single-line text, and bottom wins over centre. For a
    // rectangle from 100 to 140 and a line height of 18, bottom starts at 122 and centre at 111.
    if (singleLine && (format & kTextBottom) != 0) {
        lineTop = bottom - impl_->lineHeight;
    } else if (singleLine && (format & kTextVCenter) != 0) {
        lineTop = top + (bottom - top - impl_->lineHeight) / 2;
    }

    for (const std::string_view line : lines) {
        // Later lines lie lower still, so the loop can stop; lines above the clip area go on and
        // are cut by the row limits below.
        if (lineTop >= clipBottom) break;
        const std::int64_t lineWidth = (impl_->LineAdvance(line) + 32) >> 6;
        std::int64_t lineLeft = left;
        // Centre wins when both flags are set. A line wider than the rectangle starts left of it
        // and loses both ends to clipping.
        if ((format & kTextCenter) != 0) {
            lineLeft = left + (right - left - lineWidth) / 2;
        } else if ((format & kTextRight) != 0) {
            lineLeft = right - lineWidth;
        }
        const std::int64_t baseline = lineTop + impl_->ascent;
        std::int64_t pen = lineLeft * 64;
        for (const char c : line) {
            if (IsLineBreak(c)) continue;
            const Glyph& glyph = impl_->GlyphOf(static_cast<unsigned char>(c));
            // The pen keeps its fraction and only the drawn position is rounded, so errors don't
            // add up. Advances of 7.5 pixels from 0 put glyphs at 0, 8 and 15.
            const std::int64_t glyphLeft = ((pen + 32) >> 6) + glyph.left;
            // The glyph's top counts upwards from the baseline while surface rows count downwards,
            // hence the subtraction.
            const std::int64_t glyphTop = baseline - glyph.top;
            pen += glyph.advance;
            // The glyph box is cut to the clip area, so the loops below stay within both the
            // surface and the coverage. A blank or fully clipped glyph gives an empty range.
            const std::int64_t x0 = std::max(glyphLeft, clipLeft);
            const std::int64_t x1 = std::min(glyphLeft + glyph.width, clipRight);
            const std::int64_t y0 = std::max(glyphTop, clipTop);
            const std::int64_t y1 = std::min(glyphTop + glyph.rows, clipBottom);
            for (std::int64_t y = y0; y < y1; ++y) {
                const std::uint8_t* coverage = glyph.coverage.data() + static_cast<std::size_t>(y - glyphTop) *
                                                                           static_cast<std::size_t>(glyph.width);
                std::uint32_t* row = target.Row(static_cast<int>(y));
                for (std::int64_t x = x0; x < x1; ++x) {
                    const std::uint32_t cover = coverage[x - glyphLeft];
                    if (cover == 0) continue;
                    // Coverage becomes the alpha of a white pixel, and modulating that by the
                    // colour gives the text's colour with its alpha scaled by the coverage.
                    const std::uint32_t src = pixel::Modulate((cover << 24) | 0x00FFFFFFU, color);
                    row[x] = pixel::Combine(src, row[x], pipe);
                }
            }
        }
        lineTop += impl_->lineHeight;
    }
}

}  // namespace plat::gfx
