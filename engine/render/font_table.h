// The bitmap-font table of the engine context: fonts 1 to 16 with the place and width of each glyph in
// the font's texture, the two surfaces of the last Font::CopyToTexture, and the reader of the font
// description files that fill a font record.
//
// The glyph of a character is its code (a byte of the Windows-1252 code page) minus 31: glyph 1 is the
// blank, code 32. Glyph 0 is never filled.
#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <memory>

#include "pylplatform/gfx/surface.h"

namespace pyl {

inline constexpr std::int32_t kMaxFonts = 16;
inline constexpr std::int32_t kFontGlyphs = 256;     // glyphs 0 to 255 of a record
inline constexpr std::int32_t kFirstGlyphCode = 32;  // characters below it are not drawn or measured

struct FontRecord {
    std::array<std::int32_t, kFontGlyphs> SrcX{};   // left edge in the texture, XOffset added
    std::array<std::int32_t, kFontGlyphs> SrcY{};   // top edge in the texture, YOffset added
    std::array<std::int32_t, kFontGlyphs> Width{};  // glyph width in pixels
    std::int32_t TextureIndex = 0;                  // texture slot holding the glyph images
    std::int32_t Height = 0;                        // height of every glyph
};

struct FontTable {
    std::array<FontRecord, kMaxFonts + 1> Fonts{};  // 1 to 16 are used; record 0 is never written
    // Level 0 of the font texture and of the destination texture of the last Font::CopyToTexture.
    std::shared_ptr<plat::gfx::Surface> CopySource;
    std::shared_ptr<plat::gfx::Surface> CopyDest;
};

// Reads a font description into `record`: whole numbers separated by commas or line ends (blanks and tabs
// around a value are allowed, empty values are skipped). In order: the glyph height H, or 0 followed by H
// for the per-row form; the number of rows N; then per row the glyph count C, in per-row form the row's
// top edge Y, and C pairs of left edge X and width W. Without per-row form row r (from 1) lies at
// (r - 1) x H. Each glyph gets SrcX = Round(X + xOffset) and SrcY = Round(top + yOffset), halves to even.
// Values after the last row are not read.
//
// Raises EngineError when the text ends early, when a value is not a whole number or does not fit 32
// bits, when a value is negative, or when the rows list more than 255 glyphs. The record is not cleared
// first: what was stored before a failure (height, glyphs read so far) stays.
void ReadFontDescription(std::istream& in, FontRecord& record, float xOffset, float yOffset);

// Drops the two surfaces kept by the last Font::CopyToTexture (engine shut-down and device loss).
void ReleaseFontCopySurfaces(FontTable& fonts);

// Font `index` of the table, or null outside 1 to 16.
const FontRecord* FindFont(const FontTable& fonts, std::int32_t index);

// The glyph drawn for a character: its code minus 31, or 0 for the characters below 32, which drawing and
// measuring skip.
std::size_t GlyphOf(char c);

// The running x of drawn and measured text after a glyph: x + (width + spacing) x scale, kept in single
// precision.
float AdvanceGlyph(float x, std::int32_t width, float spacing, float scale);

// The tint of drawn text: ARGB of Int of each component, clamped to 0 to 255.
std::uint32_t TextColor(float alpha, float red, float green, float blue);

}  // namespace pyl
