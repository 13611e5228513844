// System-font text: font matching and fallback, Windows-1252 decoding, measuring, line layout and the
// alignment flags (with the single-line rule for vertical placement), clipping to the rectangle, blending
// of glyph coverage, and cached glyphs giving the same pixels as fresh ones.
#include "pylplatform/gfx/system_font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace plat::gfx;

constexpr std::uint32_t kBlack = 0xFF000000U;
constexpr std::uint32_t kWhite = 0xFFFFFFFFU;

std::shared_ptr<SystemFont> GetFont(const std::string& name, int points, bool bold = false, bool italic = false) {
    SystemFontDesc desc;
    desc.faceName = name;
    desc.pointSize = points;
    desc.bold = bold;
    desc.italic = italic;
    auto font = SystemFont::Get(desc);
    EXPECT_NE(font, nullptr) << name;
    return font;
}

std::shared_ptr<Surface> Canvas(int width, int height, std::uint32_t fill = kBlack, Format format = kFormatA8R8G8B8) {
    auto surface = Surface::Create(width, height, format, 0, kPoolManaged);
    surface->Fill(fill);
    return surface;
}

std::vector<std::uint32_t> Pixels(const Surface& surface) {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < surface.Height(); ++y) {
        for (int x = 0; x < surface.Width(); ++x) pixels.push_back(surface.Pixel(x, y));
    }
    return pixels;
}

std::vector<std::uint32_t> Drawn(const SystemFont& font, const std::string& text, Rect rect, std::uint32_t format,
                                 int width = 160, int height = 80) {
    auto surface = Canvas(width, height);
    font.Draw(*surface, text, rect, format, kWhite);
    return Pixels(*surface);
}

struct Box {
    int left = 1 << 30;
    int top = 1 << 30;
    int right = -1;  // outside
    int bottom = -1;
    bool Empty() const { return right < 0; }
};

Box InkBox(const Surface& surface, std::uint32_t background = kBlack) {
    Box box;
    for (int y = 0; y < surface.Height(); ++y) {
        for (int x = 0; x < surface.Width(); ++x) {
            if (surface.Pixel(x, y) == background) continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x + 1);
            box.bottom = std::max(box.bottom, y + 1);
        }
    }
    return box;
}

TEST(SystemFontTest, DecodesWindows1252) {
    struct Case {
        unsigned char byte;
        char32_t expected;
    };
    const Case cases[] = {
        {'A', U'A'},    {0x00, 0x0000}, {0x7F, 0x007F}, {0x80, 0x20AC}, {0x81, 0x0081}, {0x8A, 0x0160}, {0x8D, 0x008D},
        {0x92, 0x2019}, {0x99, 0x2122}, {0x9D, 0x009D}, {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0xFF, 0x00FF},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeWindows1252(c.byte), c.expected) << int{c.byte};
    EXPECT_EQ(DecodeWindows1252(std::string_view("\x80"
                                                 "5 \x93ok\x94")),
              U"\u20AC5 \u201Cok\u201D");
}

TEST(SystemFontTest, MatchesNamesThroughFontconfigWithMetricTwinsAndFallback) {
    EXPECT_EQ(GetFont("Arial", 8)->FamilyName(), "Liberation Sans");
    EXPECT_EQ(GetFont("arial", 8)->FamilyName(), "Liberation Sans");
    EXPECT_EQ(GetFont("No Such Face 3141", 8)->FamilyName(), "DejaVu Sans");
    EXPECT_EQ(GetFont("", 8)->FamilyName(), "DejaVu Sans");
    EXPECT_EQ(GetFont("DejaVu Sans", 8)->FamilyName(), "DejaVu Sans");
    // Bold and italic pick the styled files where the family has them.
    EXPECT_NE(GetFont("Arial", 8, true)->FilePath().find("Bold"), std::string::npos);
    EXPECT_NE(GetFont("Arial", 8, false, true)->FilePath().find("Italic"), std::string::npos);
    // The same description gives the same cached font.
    EXPECT_EQ(GetFont("Arial", 8), GetFont("Arial", 8));
    EXPECT_NE(GetFont("Arial", 8), GetFont("Arial", 9));
}

TEST(SystemFontTest, PointsBecomePixelsAt96Dpi) {
    struct Case {
        int points;
        int pixels;
    };
    const Case cases[] = {{8, 11}, {9, 12}, {12, 16}, {24, 32}, {0, 1}, {-5, 1}, {100000, 533}};
    for (const Case& c : cases) EXPECT_EQ(GetFont("Arial", c.points)->PixelSize(), c.pixels) << c.points;
    const auto font = GetFont("Arial", 12);
    EXPECT_GE(font->LineHeight(), font->PixelSize());
    EXPECT_GT(font->Ascent(), font->LineHeight() / 2);
}

TEST(SystemFontTest, MeasuresAdvancesAndLines) {
    const auto font = GetFont("Arial", 12);
    const int a = font->Measure("ab", kTextLeft).width;
    const int c = font->Measure("cde", kTextLeft).width;
    EXPECT_GT(a, 0);
    EXPECT_EQ(font->Measure("abcde", kTextLeft).width, a + c);  // advances add up, no kerning
    EXPECT_LT(font->Measure("iii", kTextLeft).width, font->Measure("WWW", kTextLeft).width);
    EXPECT_GT(GetFont("Arial", 12, true)->Measure("abcde", kTextLeft).width, a + c);

    const int line = font->LineHeight();
    struct Case {
        const char* text;
        std::uint32_t format;
        int width;
        int height;
    };
    const Case cases[] = {
        {"", kTextLeft, 0, 0},
        {"ab", kTextLeft, a, line},
        {"ab\ncde", kTextLeft, c, 2 * line},
        {"ab\r\ncde", kTextLeft, c, 2 * line},
        {"ab\rcde\n", kTextLeft, c, 3 * line},
        {"ab\ncde", kTextSingleLine, a + c, line},  // line breaks are neither drawn nor measured
    };
    for (const Case& k : cases) {
        const TextExtent extent = font->Measure(k.text, k.format);
        EXPECT_EQ(extent.width, k.width) << k.text;
        EXPECT_EQ(extent.height, k.height) << k.text;
    }
}

TEST(SystemFontTest, HorizontalAlignmentShiftsTheLine) {
    const auto font = GetFont("Arial", 12);
    const std::string text = "Align";
    const int width = font->Measure(text, kTextLeft).width;
    const Rect rect{10, 5, 150, 60};
    const auto left = Drawn(*font, text, rect, kTextLeft);
    EXPECT_NE(left, Drawn(*font, text, rect, kTextRight));
    EXPECT_EQ(Drawn(*font, text, rect, kTextRight), Drawn(*font, text, {150 - width, 5, 150, 60}, kTextLeft));
    const int centreLeft = 10 + (140 - width) / 2;
    EXPECT_EQ(Drawn(*font, text, rect, kTextCenter), Drawn(*font, text, {centreLeft, 5, 150, 60}, kTextLeft));
    // Any other bit pattern of the horizontal flags is left alignment.
    EXPECT_EQ(Drawn(*font, text, rect, 0x10), left);

    // Left-aligned ink starts at the rectangle's left edge (give or take the glyph's side bearing).
    auto surface = Canvas(160, 80);
    font->Draw(*surface, text, rect, kTextLeft, kWhite);
    const Box box = InkBox(*surface);
    ASSERT_FALSE(box.Empty());
    EXPECT_GE(box.left, 10);
    EXPECT_LE(box.left, 12);
    EXPECT_GE(box.top, 5);
    EXPECT_LE(box.bottom, 5 + font->LineHeight());
}

TEST(SystemFontTest, VerticalFlagsTakeEffectOnlyForSingleLineText) {
    const auto font = GetFont("Arial", 12);
    const int line = font->LineHeight();
    const Rect rect{0, 10, 160, 70};
    const auto top = Drawn(*font, "Mid", rect, kTextCenter);
    // The flags the engine passes for centred text (centre + vertical centre): centred, top-aligned.
    EXPECT_EQ(Drawn(*font, "Mid", rect, kTextCenter | kTextVCenter), top);
    EXPECT_EQ(Drawn(*font, "Mid", rect, kTextCenter | kTextBottom), top);
    EXPECT_EQ(Drawn(*font, "Mid", rect, kTextCenter | kTextSingleLine), top);
    const int middle = 10 + (60 - line) / 2;
    EXPECT_EQ(Drawn(*font, "Mid", rect, kTextCenter | kTextVCenter | kTextSingleLine),
              Drawn(*font, "Mid", {0, middle, 160, 70}, kTextCenter));
    EXPECT_EQ(Drawn(*font, "Mid", rect, kTextCenter | kTextBottom | kTextSingleLine),
              Drawn(*font, "Mid", {0, 70 - line, 160, 70}, kTextCenter));
}

TEST(SystemFontTest, LinesStackByLineHeightAndAlignOneByOne) {
    const auto font = GetFont("Arial", 10);
    const int line = font->LineHeight();
    for (const std::uint32_t format : {kTextLeft, kTextCenter, kTextRight}) {
        auto expected = Canvas(160, 80);
        font->Draw(*expected, "one", {4, 2, 150, 78}, format, kWhite);
        font->Draw(*expected, "three", {4, 2 + line, 150, 78}, format, kWhite);
        EXPECT_EQ(Drawn(*font, "one\nthree", {4, 2, 150, 78}, format), Pixels(*expected)) << format;
        EXPECT_EQ(Drawn(*font, "one\r\nthree", {4, 2, 150, 78}, format), Pixels(*expected)) << format;
    }
    // With the single-line flag a line break is skipped, not drawn.
    EXPECT_EQ(Drawn(*font, "on\ne", {4, 2, 150, 78}, kTextSingleLine), Drawn(*font, "one", {4, 2, 150, 78}, kTextLeft));
}

TEST(SystemFontTest, ClipsToTheRectangleAndTheSurface) {
    const auto font = GetFont("Arial", 16);
    const std::string text = "Clipped text";
    auto full = Canvas(160, 80);
    font->Draw(*full, text, {5, 5, 400, 400}, kTextLeft, kWhite);

    const Rect clip{20, 12, 70, 22};
    auto clipped = Canvas(160, 80);
    font->Draw(*clipped, text, clip, kTextLeft, kWhite);  // the same origin, a smaller rectangle
    bool anyInk = false;
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 160; ++x) {
            const bool inside = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
            if (!inside) {
                ASSERT_EQ(clipped->Pixel(x, y), kBlack) << x << "," << y;
            }
        }
    }
    // Inside the clip the pixels are those of the unclipped text drawn from the clip's corner.
    auto shifted = Canvas(160, 80);
    font->Draw(*shifted, text, {20, 12, 400, 400}, kTextLeft, kWhite);
    for (int y = clip.top; y < clip.bottom; ++y) {
        for (int x = clip.left; x < clip.right; ++x) {
            EXPECT_EQ(clipped->Pixel(x, y), shifted->Pixel(x, y));
            anyInk = anyInk || clipped->Pixel(x, y) != kBlack;
        }
    }
    EXPECT_TRUE(anyInk);

    // Rectangles hanging over the surface's edges, empty, inverted or far away draw only what lands on it.
    auto edge = Canvas(160, 80);
    font->Draw(*edge, text, {-30, -8, 60, 20}, kTextLeft, kWhite);
    EXPECT_FALSE(InkBox(*edge).Empty());
    for (const Rect rect : {Rect{50, 50, 50, 60}, Rect{90, 10, 10, 40}, Rect{-2000000000, 0, 2000000000, 80},
                            Rect{2000000000, 2000000000, 2147483647, 2147483647}}) {
        auto surface = Canvas(160, 80);
        font->Draw(*surface, text, rect, kTextCenter, kWhite);
        const Box box = InkBox(*surface);
        if (!box.Empty()) {
            EXPECT_GE(box.left, std::max(rect.left, 0));
            EXPECT_LE(box.right, std::min(rect.right, 160));
        }
    }
}

TEST(SystemFontTest, BlendsCoverageLikeTheSpriteBatch) {
    const auto font = GetFont("Arial", 36);
    // Half-transparent red over opaque blue on a target without alpha: fully covered pixels get the
    // source-alpha blend (w(128) = 129), the alpha byte stays opaque.
    auto surface = Canvas(160, 80, 0xFF0000FFU, kFormatX8R8G8B8);
    font->Draw(*surface, "IIl", {0, 0, 160, 80}, kTextLeft, 0x80FF0000U);
    const std::uint32_t full = 0xFF80007FU;
    int fullCount = 0;
    for (const std::uint32_t pixel : Pixels(*surface)) {
        fullCount += pixel == full ? 1 : 0;
        const std::uint32_t red = (pixel >> 16) & 0xFFU;
        const std::uint32_t blue = pixel & 0xFFU;
        EXPECT_EQ(pixel >> 24, 0xFFU);
        EXPECT_LE(red, 0x80U);
        EXPECT_GE(blue, 0x7FU);
    }
    EXPECT_GT(fullCount, 50);

    // Opaque colour: full coverage stores the colour itself; a transparent colour draws nothing.
    auto opaque = Canvas(160, 80);
    font->Draw(*opaque, "IIl", {0, 0, 160, 80}, kTextLeft, 0xFF10C020U);
    const auto pixels = Pixels(*opaque);
    EXPECT_GT(std::count(pixels.begin(), pixels.end(), 0xFF10C020U), 50);
    auto clear = Canvas(160, 80);
    font->Draw(*clear, "IIl", {0, 0, 160, 80}, kTextLeft, 0x00FFFFFFU);
    EXPECT_TRUE(InkBox(*clear).Empty());
}

TEST(SystemFontTest, CodePageBytesReachTheirGlyphs) {
    const auto font = GetFont("DejaVu Sans", 14);
    const Rect rect{2, 2, 60, 40};
    const auto euro = Drawn(*font, "\x80", rect, kTextLeft, 64, 40);
    const auto undefinedA = Drawn(*font, "\x81", rect, kTextLeft, 64, 40);
    const auto undefinedB = Drawn(*font, "\x8D", rect, kTextLeft, 64, 40);
    EXPECT_NE(euro, undefinedA);
    EXPECT_EQ(undefinedA, undefinedB);  // both fall to the font's missing-glyph image
    EXPECT_NE(Drawn(*font, "\xE9", rect, kTextLeft, 64, 40), Drawn(*font, "e", rect, kTextLeft, 64, 40));
}

TEST(SystemFontTest, CachedGlyphsDrawLikeFreshOnes) {
    // Each style gets a size no other test uses, so its first draw renders every glyph afresh.
    for (const bool bold : {false, true}) {
        for (const bool italic : {false, true}) {
            const auto font = GetFont("Arial", 21, bold, italic);
            const auto first = Drawn(*font, "Cache \x80\xE9 test", {3, 4, 160, 80}, kTextLeft);
            EXPECT_EQ(Drawn(*font, "Cache \x80\xE9 test", {3, 4, 160, 80}, kTextLeft), first);
            // Glyphs rendered for other texts in between change nothing either.
            Drawn(*font, "qwertyuiopasdfghjklzxcvbnm", {0, 0, 160, 80}, kTextLeft);
            EXPECT_EQ(Drawn(*font, "Cache \x80\xE9 test", {3, 4, 160, 80}, kTextLeft), first);
        }
    }
}

}  // namespace
