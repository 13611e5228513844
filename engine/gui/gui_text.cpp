// GUI text layout: measuring texts in the bitmap fonts, the line height, and the word wrap.
#include <string>

#include "gui/gui_state.h"
#include "render/font_table.h"

namespace pyl {

float MeasureGuiText(const FontTable& fonts, std::int32_t fontIndex, std::string_view text, float spacing, float scaleA,
                     float scaleB) {
    const FontRecord* font = FindFont(fonts, fontIndex);
    if (font == nullptr) return 0.0F;
    const float scale = scaleA * scaleB;
    float width = 0.0F;
    for (const char c : text) {
        const std::size_t g = GlyphOf(c);
        if (g == 0) continue;
        width += (static_cast<float>(font->Width[g]) + spacing) * scale;
    }
    return width;
}

float GetGuiFontHeight(const FontTable& fonts, std::int32_t fontIndex, float scaleA, float scaleB) {
    const FontRecord* font = FindFont(fonts, fontIndex);
    return font == nullptr ? 0.0F : static_cast<float>(font->Height) * (scaleA * scaleB);
}

std::string WrapGuiText(const FontTable& fonts, std::int32_t fontIndex, std::string_view text, float spacing,
                        float scale, float wrapWidth) {
    const FontRecord* font = FindFont(fonts, fontIndex);
    return WrapGuiText(text, wrapWidth, [&](char c) {
        const std::size_t g = font != nullptr ? GlyphOf(c) : 0;
        return g == 0 ? 0.0F : (static_cast<float>(font->Width[g]) + spacing) * scale;
    });
}

std::string WrapGuiText(std::string_view text, float wrapWidth, const std::function<float(char)>& advance) {
    // The line's width is kept as a running sum, added to in the order MeasureGuiText adds, so it is the
    // very value measuring the line afresh would give, and each character is measured once.
    std::string out;
    out.reserve(text.size() + 1);
    float lineWidth = 0.0F;
    std::size_t pos = 0;
    while (pos <= text.size() && !text.empty()) {
        const std::size_t blank = std::min(text.find(' ', pos), text.size());
        const std::string_view word = text.substr(pos, blank - pos);
        // Where the word begins in `out`; the character before it is the blank or break that precedes it.
        const std::size_t wordStart = out.size();
        float wordWidth = 0.0F;  // of the word so far, for the line it starts when it moves
        bool moved = false;
        for (const char c : word) {
            const float w = advance(c);
            lineWidth += w;
            wordWidth += w;
            out += c;
            // A first word has no break before it to move to: it stays whole on the first line. A word that
            // moved already starts its line, which moving again would not change.
            if (!moved && wordStart != 0 && !(lineWidth < wrapWidth)) {
                out[wordStart - 1] = kGuiLineBreak;
                lineWidth = wordWidth;
                moved = true;
            }
        }
        const float withBlank = lineWidth + advance(' ');
        if (withBlank > wrapWidth) {
            out += kGuiLineBreak;
            lineWidth = 0.0F;
        } else {
            out += ' ';
            lineWidth = withBlank;
        }
        pos = blank + 1;
    }
    return out;
}

}  // namespace pyl
