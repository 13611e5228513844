// Font: see pylengine/font.h. Also the font description reader of render/font_table.h.
#include "pylengine/font.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <string>

#include "core/core_context.h"
#include "core/engine_error.h"
#include "core/helpers.h"
#include "core/session_log.h"
#include "pylengine/numeric.h"
#include "pylplatform/system/files.h"
#include "render/draw_state.h"
#include "render/font_internal.h"
#include "render/font_table.h"
#include "render/graphics_objects.h"
#include "render/render_context.h"
#include "render/texture_internal.h"
#include "render/texture_table.h"

namespace pyl {

namespace gfx = plat::gfx;

namespace {

constexpr std::int32_t kErrInvalidCall = 5;
constexpr std::int32_t kErrTypeMismatch = 13;
constexpr std::int32_t kErrFileNotFound = 53;
constexpr std::int32_t kErrInputPastEnd = 62;
constexpr std::int32_t kErrInvalidFormat = 321;

// Carriage return and line feed both separate, so a Windows line end leaves an empty value between
// them, which Next skips. A blank does not separate: "1 2" is one malformed value, not two.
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

    // Consumes the separator that ends the value, so the next call starts at the following one.
    // From "  -12 ,7" the first call skips the blanks, notes the sign, collects 12, passes the
    // trailing blank, stops after the comma and returns -12; the second returns 7.
    std::int32_t Next() {
        constexpr int kEnd = std::char_traits<char>::eof();
        int c = in_.get();
        while (IsSeparator(c) || IsBlank(c)) c = in_.get();  // empty values are skipped
        // Reached only when nothing but separators and blanks was left; a last value ended by the
        // end of the file instead of a separator is still accepted.
        if (c == kEnd) throw EngineError("pylengine", kErrInputPastEnd, "Input past end of file");
        const bool negative = c == '-';
        // A digit must follow the sign directly: in "- 5" the blank sets blankSeen, so the 5
        // counts as malformed.
        if (c == '-' || c == '+') c = in_.get();
        bool digits = false;
        bool malformed = false;
        bool blankSeen = false;
        std::int64_t value = 0;
        for (; c != kEnd && !IsSeparator(c); c = in_.get()) {
            if (IsBlank(c)) {
                blankSeen = true;
            } else if (c < '0' || c > '9' || blankSeen) {
                // Only noted here, not raised, so the bad value is read through to its separator
                // first.
                malformed = true;
            } else {
                digits = true;
                // The cap keeps a long run of digits from overflowing the 64-bit sum. It lies far
                // above the 32-bit range, so a capped value still fails the range check below.
                value = std::min<std::int64_t>(value * 10 + (c - '0'), kTooLarge);
            }
        }
        // Tested before the range, so a value that is both malformed and too long reports a type
        // mismatch. This also catches a lone sign, which has no digits.
        if (malformed || !digits) throw EngineError("pylengine", kErrTypeMismatch, "Type mismatch");
        // Negating in 64 bits lets -2147483648 through, whose positive twin does not fit 32 bits.
        if (negative) value = -value;
        if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
            throw EngineError("pylengine", kErrOverflow, "Overflow");
        }
        return static_cast<std::int32_t>(value);
    }

    // A value that must be 0 or more.
    std::int32_t NextCount() {
        const std::int32_t value = Next();
        // Zero must pass: a leading 0 selects the per-row form, and a width of 0 is a glyph
        // without pixels.
        if (value < 0) throw EngineError("pylengine", kErrInvalidFormat, "Invalid font description");
        return value;
    }

private:
    static constexpr std::int64_t kTooLarge = std::int64_t{1} << 40;  // beyond 32 bits either way

    std::istream& in_;
};

}  // namespace

// Example: "16,1,2,0,8,8,6" gives height 16 and one row of two glyphs. Glyph 1 (the blank) gets
// left edge 0 and width 8, glyph 2 ('!') left edge 8 and width 6, both with top 0 before the
// offsets. Glyphs beyond the last one listed keep what the record held before, so loading a
// shorter description over a longer one leaves the old tail.
void ReadFontDescription(std::istream& in, FontRecord& record, float xOffset, float yOffset) {
    ValueReader reader(in);
    std::int32_t height = reader.NextCount();
    const bool perRow = height == 0;
    if (perRow) height = reader.NextCount();
    record.Height = height;
    const std::int32_t rows = reader.NextCount();
    // Counts on across the rows and is never reset, so the row division affects only the top edge,
    // not which character a glyph belongs to.
    std::int32_t glyph = 1;
    for (std::int32_t row = 1; row <= rows; ++row) {
        const std::int32_t count = reader.NextCount();
        // The product is formed in 64 bits because row and height come from the file and can
        // together exceed 32 bits. In per-row form the top edge must be read here, after the count
        // and before the first pair.
        const std::int64_t top = perRow ? reader.NextCount() : std::int64_t{row - 1} * height;
        const std::int32_t srcY = Round(static_cast<double>(top) + static_cast<double>(yOffset));
        for (std::int32_t i = 0; i < count; ++i, ++glyph) {
            // Tested before the pair is read and stored, because a row may announce far more
            // glyphs than the arrays hold; the 256th raises before anything is written past index
            // 255.
            if (glyph >= kFontGlyphs) {
                throw EngineError("pylengine", kErrInvalidFormat, "Font description lists more than 255 glyphs");
            }
            const std::int32_t x = reader.NextCount();
            const std::int32_t width = reader.NextCount();
            const auto g = static_cast<std::size_t>(glyph);
            record.SrcX[g] = Round(static_cast<double>(x) + static_cast<double>(xOffset));
            record.Width[g] = width;
            record.SrcY[g] = srcY;
        }
    }
}

void ReleaseFontCopySurfaces(FontTable& fonts) {
    fonts.CopySource.reset();
    fonts.CopyDest.reset();
}

// A font within 1 to 16 that was never loaded still answers its record, with height and widths 0;
// null means only that the number is out of range.
const FontRecord* FindFont(const FontTable& fonts, std::int32_t index) {
    if (index < 1 || index > kMaxFonts) return nullptr;
    return &fonts.Fonts[static_cast<std::size_t>(index)];
}

// The cast to unsigned matters where char is signed: codes from 128 up would otherwise be negative
// and be skipped as control characters. 'A' (65) gives 34, code 255 gives 224.
std::size_t GlyphOf(char c) {
    const auto code = static_cast<unsigned char>(c);
    return code < kFirstGlyphCode ? 0 : code - (kFirstGlyphCode - 1);
}

// Drawing and measuring both go through here, so they round alike after each glyph and a measured
// width matches the drawn text. The spacing is scaled with the glyph: x 10, width 8, spacing 1 and
// scale 2 give 28.
float AdvanceGlyph(float x, std::int32_t width, float spacing, float scale) {
    return ToSingle(static_cast<double>(x) +
                    (static_cast<double>(width) + static_cast<double>(spacing)) * static_cast<double>(scale));
}

// Clamping keeps a component from spilling into its neighbour's bits: (255, 300, -5, 128) gives
// 0xFFFF0080.
std::uint32_t TextColor(float alpha, float red, float green, float blue) {
    const auto byte = [](float component) { return static_cast<std::uint32_t>(std::clamp(Int(component), 0, 255)); };
    return (byte(alpha) << 24U) | (byte(red) << 16U) | (byte(green) << 8U) | byte(blue);
}

namespace {

// The texel rectangle of a glyph in the font's texture.
gfx::Rect GlyphRect(const FontRecord& font, std::size_t g) {
    // Right and bottom are added in double and then saturated, since edges read from a file could
    // overflow a 32-bit sum. A glyph at (8, 16), 6 wide in a font of height 16, spans 8 to 14 and
    // 16 to 32.
    return {font.SrcX[g], font.SrcY[g], SaturateToInt32(static_cast<double>(font.SrcX[g]) + font.Width[g]),
            SaturateToInt32(static_cast<double>(font.SrcY[g]) + font.Height)};
}

// The font and its texture for a drawing member; null when either is missing, and the member does nothing.
gfx::Texture* FontTexture(const RenderContext& context, std::int32_t index, const FontRecord*& font) {
    // `font` may be set even though the texture is missing, so callers test the returned texture;
    // when that is not null, the font is not null either.
    font = FindFont(context.Fonts, index);
    return font != nullptr ? SlotTextureOrNull(context.Textures, font->TextureIndex) : nullptr;
}

}  // namespace

void DrawGlyphs(RenderContext& context, const FontRecord& font, const gfx::Texture& texture, std::string_view text,
                float xpos, float ypos, float spacing, gfx::Vec2 scaling, float step, std::uint32_t color,
                std::int32_t sourceMode, std::int32_t destinationMode) {
    // Done once for the whole text. Through the cache, successive texts with the same pair send
    // nothing to the device.
    SetBlendStates(context, sourceMode, destinationMode);
    SpriteDrawArgs& args = context.DrawArgs;
    args.RotationCenter = {0.0F, 0.0F};
    args.Scaling = scaling;
    // The whole text shares one y, so the loop changes only the source rectangle and the x of the
    // shared record.
    args.Translation.y = static_cast<float>(Int(ypos));
    gfx::SpriteBatch& batch = RequireSpriteBatch(context.Graphics);
    float x = xpos;
    for (const char c : text) {
        const std::size_t g = GlyphOf(c);
        // A skipped character does not advance x either; a line feed in the text neither starts a
        // new line nor leaves a gap.
        if (g == 0) continue;
        args.SrcRect = GlyphRect(font, g);
        // Only the drawn position is made whole; x keeps its fraction so that rounding does not
        // pile up. From 10 with advances of 7.5 the glyphs land at 10, 17 and 25.
        args.Translation.x = static_cast<float>(Int(x));
        CheckGraphics(
            batch.Draw(&texture, &args.SrcRect, args.Scaling, args.RotationCenter, 0.0F, args.Translation, color),
            "Sprite.Draw");
        x = AdvanceGlyph(x, font.Width[g], spacing, step);
    }
}

void Font::RenderToTexture(std::int32_t textureIndex, std::int32_t index, std::string_view text, float xpos, float ypos,
                           float spacing, float alpha, float scaled, float xScaled, float yScaled, float r, float g,
                           float b, std::int32_t sourceMode, std::int32_t destinationMode) {
    RenderContext& context = RenderContext::Current();
    const FontRecord* font = nullptr;
    gfx::Texture* dest = SlotTextureOrNull(context.Textures, textureIndex);
    // Both slots and the font are checked before the render target is touched. The font found here
    // serves only this test, as Render looks it up again by its index.
    if (dest == nullptr || FontTexture(context, index, font) == nullptr) return;
    DrawIntoTexture(context, *dest, false, [&] {
        Render(index, text, xpos, ypos, spacing, alpha, scaled, xScaled, yScaled, r, g, b, sourceMode, destinationMode);
    });
}

PylFontCharRect Font::GetCharRect(std::int32_t index, std::int32_t charAscii) const {
    const FontRecord* font = FindFont(RenderContext::Current().Fonts, index);
    // Computed in 64 bits so that the lowest possible code cannot overflow. Codes below 32 fall to
    // glyph 0, which has no width; codes above 286 would pass the end of the arrays and answer an
    // empty record.
    const std::int64_t glyph = std::max<std::int64_t>(std::int64_t{charAscii} - (kFirstGlyphCode - 1), 0);
    if (font == nullptr || glyph >= kFontGlyphs) return {};
    const auto g = static_cast<std::size_t>(glyph);
    return {font->TextureIndex, font->SrcX[g], font->SrcY[g], font->Width[g], font->Height};
}

void Font::Render(std::int32_t index, std::string_view text, float xpos, float ypos, float spacing, float alpha,
                  float scaled, float xScaled, float yScaled, float red, float green, float blue,
                  std::int32_t sourceMode, std::int32_t destinationMode) {
    RenderContext& context = RenderContext::Current();
    const FontRecord* font = nullptr;
    const gfx::Texture* texture = FontTexture(context, index, font);
    if (texture == nullptr) return;
    // The horizontal scale is also the step, so gaps grow with the glyphs: scaled 2 and xScaled
    // 1.5 widen glyph and spacing three times.
    const float scaleX = scaled * xScaled;
    DrawGlyphs(context, *font, *texture, text, xpos, ypos, spacing, {scaleX, scaled * yScaled}, scaleX,
               TextColor(alpha, red, green, blue), sourceMode, destinationMode);
}

// Same path as Render, but at scale 1 and with the context's ready-made white, so no tint is
// computed.
void Font::RenderFast(std::int32_t index, std::string_view text, float xpos, float ypos, float spacing,
                      std::int32_t sourceMode, std::int32_t destinationMode) {
    RenderContext& context = RenderContext::Current();
    const FontRecord* font = nullptr;
    const gfx::Texture* texture = FontTexture(context, index, font);
    if (texture == nullptr) return;
    DrawGlyphs(context, *font, *texture, text, xpos, ypos, spacing, {1.0F, 1.0F}, 1.0F,
               static_cast<std::uint32_t>(context.OpaqueWhite), sourceMode, destinationMode);
}

// Copies the glyph pixels from surface to surface instead of drawing them, so there is no scale,
// tint or blending. Each rectangle in copyRects_ belongs to the point at the same position in
// copyPoints_.
void Font::CopyToTexture(std::int32_t textureIndex, std::int32_t index, std::string_view text, float xpos, float ypos,
                         float spacing) {
    RenderContext& context = RenderContext::Current();
    const FontRecord* font = nullptr;
    gfx::Texture* source = FontTexture(context, index, font);
    gfx::Texture* dest = SlotTextureOrNull(context.Textures, textureIndex);
    if (source == nullptr || dest == nullptr) return;
    FontTable& table = context.Fonts;
    // Both surfaces stay referenced in the table after the call, until the next copy or
    // ReleaseFontCopySurfaces.
    table.CopySource = source->Level0Shared();
    table.CopyDest = dest->Level0Shared();

    // Glyphs without pixels (0 wide, or a font of height 0) have nothing to copy and are left out.
    copyRects_.clear();
    copyPoints_.clear();
    // Positions go through Round here but through Int in DrawGlyphs: a text at 10.6 is copied to
    // 11 and drawn at 10.
    const std::int32_t y = Round(ypos);
    float x = xpos;
    for (const char c : text) {
        const std::size_t g = GlyphOf(c);
        if (g == 0) continue;
        if (font->Width[g] > 0 && font->Height > 0) {
            copyRects_.push_back(GlyphRect(*font, g));
            copyPoints_.push_back({Round(x), y});
        }
        x = AdvanceGlyph(x, font->Width[g], spacing, 1.0F);
    }
    copyCount_ = static_cast<std::int32_t>(copyRects_.size());
    // A text that leaves nothing to copy, such as an empty one, raises, whereas a missing font or
    // texture returned quietly above.
    if (copyCount_ == 0) throw EngineError("pylengine", kErrInvalidCall, "Invalid procedure call or argument");
    CheckGraphics(
        RequireDevice(context.Graphics).CopyRects(*table.CopySource, copyRects_, *table.CopyDest, copyPoints_),
        "Device.CopyRects");
}

// The spacing after the last glyph is included: widths 8 and 6 with spacing 1 and scale 2 give (9
// + 7) x 2 = 32.
float Font::GetStringWidth(std::int32_t index, std::string_view text, float spacing, float scaled,
                           float xScaled) const {
    const FontRecord* font = FindFont(RenderContext::Current().Fonts, index);
    if (font == nullptr) return 0.0F;
    const float scale = scaled * xScaled;
    float width = 0.0F;
    for (const char c : text) {
        const std::size_t g = GlyphOf(c);
        if (g != 0) width = AdvanceGlyph(width, font->Width[g], spacing, scale);
    }
    return width;
}

// Depends only on the font and the scale, since a text is always one line.
float Font::GetHeight(std::int32_t index, float scaled, float yScaled) const {
    const FontRecord* font = FindFont(RenderContext::Current().Fonts, index);
    if (font == nullptr) return 0.0F;
    return ToSingle(static_cast<double>(scaled * yScaled) * static_cast<double>(font->Height));
}
PylFontStringSize Font::GetStringSize(std::int32_t index, std::string_view text, float spacing, float scaled,
                                      float xScaled, float yScaled) const {
    return {GetStringWidth(index, text, spacing, scaled, xScaled), GetHeight(index, scaled, yScaled)};
}

bool Font::Init(std::int32_t index, std::string_view fileNameOnly, std::int32_t textureIndex, float xOffset,
                float yOffset) {
    const CoreContext& core = CoreContext::Current();
    const SessionLog log(core);
    if (index < 1 || index > kMaxFonts) {
        log.Write("Index passed to Font.Init not between 1-16.");
        return false;
    }
    RenderContext& context = RenderContext::Current();
    const std::string& enginePath = core.Settings.Path;
    // Joined without a separator, so the engine path must already end with one.
    const std::string path = enginePath + std::string(fileNameOnly);
    // Answers false without a log entry and before the record is touched, so a font loaded earlier
    // under this index stays usable.
    if (!FileHasData(path)) return false;
    FontRecord& record = context.Fonts.Fonts[static_cast<std::size_t>(index)];
    try {
        // Stored before the description is read, so after a failed read the record already points
        // to the new texture slot.
        record.TextureIndex = textureIndex;
        // Binary mode hands the line ends over unchanged; the reader treats both of their
        // characters as separators.
        std::ifstream in(plat::NativePath(path), std::ios::binary);
        if (!in) throw EngineError("pylengine", kErrFileNotFound, "File not found");
        ReadFontDescription(in, record, xOffset, yOffset);
        return true;
    } catch (...) {
        log.WriteErrorBlock(
            ErrorHeading("Font.Init"),
            {"File not found or file error.", "Path=" + enginePath, "Filename=" + std::string(fileNameOnly)},
            CurrentErrorDetails());
        return false;
    }
}

}  // namespace pyl
