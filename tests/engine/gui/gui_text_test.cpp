// Tests of the GUI's text layout: measuring, the glyph draws of text widgets by alignment, and word wrap,
// including control characters, an over-wide word and a wrap width of 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine_thread.h"
#include "gui/gui_state.h"
#include "gui_rig.h"
#include "render/render_context.h"

namespace {

using gui_test::Rig;

const pyl::FontTable& Fonts() {
    return pyl::RenderContext::Current().Fonts;
}

ENGINE_TEST(GuiText, MeasuresGlyphWidthsWithSpacingAndScaleAndSkipsControlCharacters) {
    gui_test::InstallFont();
    struct Case {
        std::int32_t font;
        std::string text;
        float spacing, scaleA, scaleB;
        float width;
    };
    const std::vector<Case> cases = {
        {1, "AB", 2.0F, 1.0F, 1.0F, 26.0F},       {1, "AB", 2.0F, 2.0F, 1.0F, 52.0F},
        {1, "AB", 2.0F, 2.0F, 0.5F, 26.0F},       {1, "", 2.0F, 1.0F, 1.0F, 0.0F},
        {1, "A\tB\r\n", 2.0F, 1.0F, 1.0F, 26.0F}, {1, std::string("A\0B", 3), 0.0F, 1.0F, 1.0F, 22.0F},
        {1, "\xE9", 0.0F, 1.0F, 1.0F, 10.0F},     {0, "AB", 2.0F, 1.0F, 1.0F, 0.0F},
        {17, "AB", 2.0F, 1.0F, 1.0F, 0.0F},       {2, "AB", 2.0F, 1.0F, 1.0F, 4.0F},  // a font never loaded
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pyl::MeasureGuiText(Fonts(), c.font, c.text, c.spacing, c.scaleA, c.scaleB), c.width) << c.text;
    }
    EXPECT_EQ(pyl::GetGuiFontHeight(Fonts(), 1, 2.0F, 1.5F), 48.0F);
    EXPECT_EQ(pyl::GetGuiFontHeight(Fonts(), 40, 1.0F, 1.0F), 0.0F);
}

ENGINE_TEST(GuiText, WrapsWholeWordsAndKeepsOverWideWordsUnbroken) {
    gui_test::InstallFont();
    struct Case {
        std::string text;
        float width;
        std::string wrapped;
    };
    // Every glyph 10 wide, 'W' 30, no spacing.
    const std::vector<Case> cases = {
        {"one two three", 80.0F, "one two\rthree "},
        {"aa bbbbbbbbbb cc", 45.0F, "aa\rbbbbbbbbbb\rcc "},
        {"ab cd", 60.0F, "ab cd "},   // a blank ending exactly at the width fits
        {"a bcd", 50.0F, "a\rbcd "},  // a character ending exactly at it does not
        {"WWW a", 50.0F, "WWW\ra "},  // a first word wider than the width stays whole
        {"Wb", 20.0F, "Wb\r"},        // a first glyph wider than the width
        {"ab cd", 0.0F, "ab\rcd\r"},
        {"ab cd", -5.0F, "ab\rcd\r"},
        {"a  b", 100.0F, "a  b "},                // two blanks give an empty word
        {"a\x01\x02 b", 100.0F, "a\x01\x02 b "},  // control characters have no width
        {"ab\rcd ef", 100.0F, "ab\rcd ef "},      // a line end in the text stays in its word
        {"", 100.0F, ""},
        {" ", 100.0F, "  "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pyl::WrapGuiText(Fonts(), 1, c.text, 0.0F, 1.0F, c.width), c.wrapped) << c.text << " / " << c.width;
    }
    // Nothing is lost whatever the width: without the breaks and blanks the characters are the same.
    const std::string text = "WWWW WW a bb WWWWW c";
    for (float width = -10.0F; width < 200.0F; width += 5.0F) {
        std::string kept;
        for (const char ch : pyl::WrapGuiText(Fonts(), 1, text, 1.0F, 1.0F, width)) {
            if (ch != ' ' && ch != '\r') kept += ch;
        }
        EXPECT_EQ(kept, "WWWWWWabbWWWWWc") << width;
    }
}

// The wrap rule spelled out the slow way: after every character the line so far is measured afresh; a
// word that reaches the width moves whole to a new line (the first word never does), and after each word
// a blank follows unless the line with it would measure more than the width, which ends the line instead.
std::string WrapByMeasuringEveryLine(std::string_view text, float width, const std::function<float(char)>& advance) {
    const auto measure = [&](std::string_view s) {
        float sum = 0.0F;
        for (const char c : s) sum += advance(c);
        return sum;
    };
    std::string out;
    std::string line;
    for (std::size_t pos = 0; pos <= text.size() && !text.empty();) {
        const std::size_t blank = std::min(text.find(' ', pos), text.size());
        const std::string_view word = text.substr(pos, blank - pos);
        const std::size_t wordStart = out.size();
        for (std::size_t j = 1; j <= word.size(); ++j) {
            line += word[j - 1];
            if (measure(line) < width || wordStart == 0) {
                out += word[j - 1];
                continue;
            }
            out.resize(wordStart - 1);
            out += '\r';
            out += word.substr(0, j);
            line = std::string(word.substr(0, j));
        }
        if (measure(line + ' ') > width) {
            out += '\r';
            line.clear();
        } else {
            out += ' ';
            line += ' ';
        }
        pos = blank + 1;
    }
    return out;
}

TEST(GuiTextWrap, BreaksEveryTextWhereMeasuringEveryLineAfreshBreaksIt) {
    // Advances with fractions that do not add up exactly, and a set with negative ones.
    const auto fractions = [](char c) {
        switch (c) {
            case 'a':
                return 0.1F;
            case 'b':
                return 0.7F;
            case 'W':
                return 3.0F;
            case ' ':
                return 0.3F;
            default:
                return 0.0F;
        }
    };
    const auto negatives = [](char c) { return c == 'a' ? -0.5F : c == ' ' ? 0.0F : 1.0F; };
    const std::string letters = "aaabW \x01\r";
    const float widths[] = {-1.0F, 0.0F, 0.3F, 0.7F, 1.0F, 1.5F, 3.0F, 4.2F, 7.0F, 100.0F, std::nanf("")};
    std::uint32_t seed = 12345;
    for (int n = 0; n < 3000; ++n) {
        std::string text;
        const std::size_t length = n % 24;
        for (std::size_t i = 0; i < length; ++i) {
            seed = seed * 1664525U + 1013904223U;
            text += letters[(seed >> 16) % letters.size()];
        }
        for (const float width : widths) {
            for (const auto& advance : {std::function<float(char)>(fractions), std::function<float(char)>(negatives)}) {
                ASSERT_EQ(pyl::WrapGuiText(text, width, advance), WrapByMeasuringEveryLine(text, width, advance))
                    << "'" << text << "' / " << width;
            }
        }
    }
}

TEST(GuiTextWrap, MeasuresEachCharacterOfALongWordOrLineAFewTimesAtMost) {
    const std::string word(4000, 'a');
    std::string shortWords;
    for (int i = 0; i < 2000; ++i) shortWords += "a ";
    const struct {
        std::string text;
        float width;
    } cases[] = {
        {word, 10.0F},               // a first word far wider than the width
        {"x " + word, 10.0F},        // a wide word moved to a line of its own
        {word + " " + word, 1e9F},   // long words on one line
        {shortWords, 1e9F},          // a long line of short words
        {shortWords + word, 50.0F},  // many lines, then a wide word
    };
    for (const auto& c : cases) {
        std::size_t measured = 0;
        const std::string wrapped = pyl::WrapGuiText(c.text, c.width, [&](char) {
            ++measured;
            return 1.0F;
        });
        EXPECT_EQ(wrapped.size(), c.text.size() + 1);
        EXPECT_LE(measured, 2 * c.text.size() + 2) << c.text.substr(0, 10) << " / " << c.width;
    }
}

ENGINE_TEST(GuiText, DrawsTextWidgetsByAlignmentWithWholePixelPens) {
    struct Case {
        pyl::PylGuiTextAlign alignment;
        std::vector<float> xs;
        std::vector<float> ys;
    };
    // "AB" at (10.7, 5.5), spacing 2: measured 26 wide.
    const std::vector<Case> cases = {
        {pyl::PylGuiTextAlign::tLeft, {10.0F, 22.0F}, {5.5F, 5.5F}},
        {pyl::PylGuiTextAlign::tCenter, {-3.0F, 9.0F}, {5.5F, 5.5F}},   // pen -2.3, 9.7
        {pyl::PylGuiTextAlign::tRight, {-16.0F, -4.0F}, {5.5F, 5.5F}},  // pen -15.3, -3.3
        {static_cast<pyl::PylGuiTextAlign>(7), {}, {}},
    };
    for (const Case& c : cases) {
        testing_support::RunOnFreshContext([&] {
            Rig rig;
            rig.gui.AddText(1,
                            "A\x01"
                            "B",
                            10.7F, 5.5F, 1.0F, 1.0F, 2.0F, 3.0F, 2.0F, c.alignment);
            rig.Frame(0.0F, 0.0F, false);
            ASSERT_EQ(rig.draws.size(), c.xs.size());
            for (std::size_t i = 0; i < c.xs.size(); ++i) {
                EXPECT_EQ(rig.draws[i].X, c.xs[i]) << i;
                EXPECT_EQ(rig.draws[i].Y, c.ys[i]) << i;
                EXPECT_EQ(rig.draws[i].Color, 0xFF010203U);
            }
            if (!c.xs.empty()) {
                EXPECT_EQ(rig.draws[1].SrcLeft, 40 * pyl::GlyphOf('B'));
                EXPECT_EQ(rig.draws[1].SrcRight - rig.draws[1].SrcLeft, 12);
                EXPECT_EQ(rig.draws[1].SrcBottom - rig.draws[1].SrcTop, 16);
            }
        });
    }
}

ENGINE_TEST(GuiText, WrappedTextWidgetsStepTheirLinesByLineSpacingAndScaledHeight) {
    Rig rig;
    // At scale 2 each glyph is 20 wide: "aa bb" breaks before "bb" under a width of 100.
    rig.gui.AddText(1, "aa bb", 50.0F, 60.0F, 2.0F, 255.0F, 255.0F, 255.0F, 0.0F, pyl::PylGuiTextAlign::tLeftWordWrap,
                    100.0F, 1);
    rig.Frame(0.0F, 0.0F, false);
    ASSERT_EQ(rig.draws.size(), 5U);  // "aa" then "bb" and its blank
    EXPECT_EQ(rig.draws[0].Y, 60.0F);
    EXPECT_EQ(rig.draws[2].X, 50.0F);
    EXPECT_EQ(rig.draws[2].Y, 93.0F);  // 1 + 16 x 2
    EXPECT_EQ(rig.draws[0].ScaleY, 2.0F);
}

}  // namespace
