// Text in the fonts installed on the system, drawn onto device surfaces: the stand-in for the classic
// "font object plus draw-text" pair. A font is asked for by face name, size in points, bold and italic;
// fontconfig picks the file ("Arial" and the other classic names reach their metric-compatible free fonts,
// and DejaVu Sans stands in for any name it cannot place) and FreeType renders anti-aliased glyphs.
//
// Texts are byte strings in the Windows-1252 code page, decoded to Unicode before their glyphs are looked
// up. The format flags keep the values of the classic draw-text call:
// - horizontal: kTextLeft (0), kTextCenter (1) or kTextRight (2), applied to each line;
// - vertical: kTextTop (0), kTextVCenter (4) or kTextBottom (8), which take effect only together with
//   kTextSingleLine (0x20), as on the platform the engine was written for. Without kTextSingleLine the
//   text is laid out from the top of the rectangle and CR, LF and CR LF break lines, so "centre plus
//   vertical centre" centres horizontally and aligns to the top. With kTextSingleLine line breaks are
//   not drawn and the one line is placed vertically as asked.
// Drawing is clipped to the rectangle (and to the surface). Fonts and their glyphs are cached for the life
// of the process; every member may be called from any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "pylplatform/export.h"
#include "pylplatform/gfx/gfx_types.h"
#include "pylplatform/gfx/surface.h"

namespace plat::gfx {

constexpr std::uint32_t kTextLeft = 0x00;
constexpr std::uint32_t kTextTop = 0x00;
constexpr std::uint32_t kTextCenter = 0x01;
constexpr std::uint32_t kTextRight = 0x02;
constexpr std::uint32_t kTextVCenter = 0x04;
constexpr std::uint32_t kTextBottom = 0x08;
constexpr std::uint32_t kTextSingleLine = 0x20;

struct PLAT_API SystemFontDesc {
    std::string faceName = "Arial";
    int pointSize = 8;  // points at 96 pixels per inch; sizes below 1 count as 1
    bool bold = false;
    bool italic = false;
};

struct PLAT_API TextExtent {
    int width = 0;   // widest line, from the sum of its glyph advances
    int height = 0;  // lines x line height
};

// The Unicode code point of each byte of a Windows-1252 text. The five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the same value, as the platform does.
PLAT_API char32_t DecodeWindows1252(unsigned char byte);
PLAT_API std::u32string DecodeWindows1252(std::string_view text);

class PLAT_API SystemFont {
    struct Impl;
    struct CreateKey {
        explicit CreateKey() = default;
    };

public:
    // The shared font for a description, matched and loaded on first use and cached afterwards; null only
    // when no font at all can be loaded (not even the fallback). Sizes are kept to 1 to 400 points.
    [[nodiscard]] static std::shared_ptr<SystemFont> Get(const SystemFontDesc& desc);

    SystemFont(CreateKey key, std::unique_ptr<Impl> impl);
    ~SystemFont();
    SystemFont(const SystemFont&) = delete;
    SystemFont& operator=(const SystemFont&) = delete;

    const std::string& FamilyName() const;  // family of the loaded file
    const std::string& FilePath() const;
    int PixelSize() const;   // em size in whole pixels: points x 96 / 72, rounded
    int Ascent() const;      // baseline below the top of a line
    int LineHeight() const;  // ascent plus descent

    TextExtent Measure(std::string_view text, std::uint32_t format) const;

    // Draws `text` into `rect` of `target` in `color` (ARGB), each glyph pixel blended over the surface as
    // the sprite batch's source-alpha / inverse-source-alpha blend does with a white texel whose alpha is
    // the glyph's coverage. Targets without alpha read and stay opaque.
    void Draw(Surface& target, std::string_view text, const Rect& rect, std::uint32_t format,
              std::uint32_t color) const;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace plat::gfx
