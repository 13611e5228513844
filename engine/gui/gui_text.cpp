// GUI text layout: measuring texts in the bitmap fonts, the line height, and the word wrap.
#include <string>

#include "gui/gui_state.h"
#include "render/font_table.h"

namespace pyl {

float MeasureGuiText(std::int32_t fontIndex, std::string_view text, float spacing, float scaleA, float scaleB) {
    const FontRecord* font = FindFont(fontIndex);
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

float GetGuiFontHeight(std::int32_t fontIndex, float scaleA, float scaleB) {
    const FontRecord* font = FindFont(fontIndex);
    return font == nullptr ? 0.0F : static_cast<float>(font->Height) * (scaleA * scaleB);
}

std::string WrapGuiText(std::int32_t fontIndex, std::string_view text, float spacing, float scale, float wrapWidth) {
    const auto measure = [&](std::string_view s) { return MeasureGuiText(fontIndex, s, spacing, scale, 1.0F); };
    std::string out;
    std::string line;
    std::size_t pos = 0;
    while (pos <= text.size() && !text.empty()) {
        const std::size_t blank = std::min(text.find(' ', pos), text.size());
        const std::string_view word = text.substr(pos, blank - pos);
        // Where the word begins in `out`; the character before it is the blank or break that precedes it.
        const std::size_t wordStart = out.size();
        for (std::size_t j = 1; j <= word.size(); ++j) {
            line += word[j - 1];
            if (measure(line) < wrapWidth || wordStart == 0) {
                // A first word has no break before it to move to: it stays whole on the first line.
                out += word[j - 1];
                continue;
            }
            out.resize(wordStart - 1);
            out += kGuiLineBreak;
            out += word.substr(0, j);
            line = std::string(word.substr(0, j));
        }
        if (measure(line + ' ') > wrapWidth) {
            out += kGuiLineBreak;
            line.clear();
        } else {
            out += ' ';
            line += ' ';
        }
        pos = blank + 1;
    }
    return out;
}

}  // namespace pyl
