// Bitmap fonts without a device: the description reader (both forms, offsets, damaged files), Font::Init
// with its log lines, measuring, character rectangles and the font index checks.
#include "pylengine/font.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "core/engine_error.h"
#include "engine_support.h"
#include "engine_thread.h"
#include "render/font_table.h"
#include "session/engine_context.h"
#include "temp_dir.h"

namespace {

using engine_test::Dated;
using engine_test::LogLines;
using testing::ElementsAre;
using testing_support::TempDir;
using testing_support::WriteText;

// Gives direct access to an entry of the current engine context's font table, so the tests can
// check what Font::Init stored or prepare a font without a file. The index is not checked here: a
// negative one would turn into a huge unsigned value, so pass only table indexes.
pyl::FontRecord& Record(int index) {
    return pyl::EngineContext::Current().Fonts.Fonts[static_cast<std::size_t>(index)];
}

// One glyph's place in the atlas as a single value. The defaulted comparison lets one EXPECT_EQ
// check position and width together.
struct Glyph {
    int x;
    int y;
    int width;
    bool operator==(const Glyph&) const = default;
};

Glyph GlyphAt(const pyl::FontRecord& record, int glyph) {
    const auto g = static_cast<std::size_t>(glyph);
    return {record.SrcX[g], record.SrcY[g], record.Width[g]};
}

// Feeds the reader from memory. The record belongs to the caller and is not cleared first, so a
// second call on the same record reads over the earlier result.
void Read(const std::string& text, pyl::FontRecord& record, float xOffset = 0.0F, float yOffset = 0.0F) {
    std::istringstream in(text);
    pyl::ReadFontDescription(in, record, xOffset, yOffset);
}

// An engine path in a scratch folder with the session log on.
struct MediaFolder {
    TempDir dir;
    MediaFolder() {
        pyl::EngineContext& context = pyl::EngineContext::Current();
        // The trailing slash matters: the tests expect the log to show this path with it, apart
        // from the file name.
        context.Settings.Path = dir.Path().string() + "/";
        context.Log.LogState = true;
    }
    std::string Log() const { return dir / "data.log"; }
    void Write(const std::string& name, const std::string& text) const { WriteText(dir / name, text); }
};

TEST(FontDescription, ReadsRowsIntoTheGlyphTable) {
    pyl::FontRecord record;
    // Height 16, then two rows. The first holds 3 glyphs as x and width pairs (0,8), (9,6),
    // (16,10), the second holds 2. Row tops are multiples of the height, so the second row lies at
    // y 16. Glyph numbers start at 1 and run on across rows.
    Read("16,2,3,0,8,9,6,16,10,2,0,12,13,12", record);
    EXPECT_EQ(record.Height, 16);
    EXPECT_EQ(GlyphAt(record, 0), (Glyph{0, 0, 0}));
    EXPECT_EQ(GlyphAt(record, 1), (Glyph{0, 0, 8}));
    EXPECT_EQ(GlyphAt(record, 2), (Glyph{9, 0, 6}));
    EXPECT_EQ(GlyphAt(record, 3), (Glyph{16, 0, 10}));
    EXPECT_EQ(GlyphAt(record, 4), (Glyph{0, 16, 12}));
    EXPECT_EQ(GlyphAt(record, 5), (Glyph{13, 16, 12}));
    EXPECT_EQ(GlyphAt(record, 6), (Glyph{0, 0, 0}));
    EXPECT_EQ(record.TextureIndex, 0);  // the reader leaves the slot to Init
}

TEST(FontDescription, PerRowFormTakesEachRowsTop) {
    pyl::FontRecord record;
    // A leading 0 selects this form: height 16, one row, 2 glyphs, row top 40, then the pairs.
    // Line ends separate values just as commas do, and the empty value after "8," is skipped
    // rather than read as 0.
    Read("0\r\n16\r\n1\r\n2, 40\r\n0,8,\r\n\t9 ,6\r\n", record);  // spread over lines, blanks, an empty value
    EXPECT_EQ(record.Height, 16);
    EXPECT_EQ(GlyphAt(record, 1), (Glyph{0, 40, 8}));
    EXPECT_EQ(GlyphAt(record, 2), (Glyph{9, 40, 6}));
}

TEST(FontDescription, OffsetsAreAddedAndRoundedHalfToEven) {
    pyl::FontRecord record;
    // Exact halves tell the rounding rules apart: rounding halves up would give 3 for 2.5. The
    // second row's top is 10 + 1.5 = 11.5, so the offset is added before rounding. Widths take no
    // offset.
    Read("10,2,2,2,5,3,5,1,0,5", record, 0.5F, 1.5F);
    EXPECT_EQ(GlyphAt(record, 1), (Glyph{2, 2, 5}));   // 2.5 -> 2, 1.5 -> 2
    EXPECT_EQ(GlyphAt(record, 2), (Glyph{4, 2, 5}));   // 3.5 -> 4
    EXPECT_EQ(GlyphAt(record, 3), (Glyph{0, 12, 5}));  // 0.5 -> 0, 11.5 -> 12
    Read("0,10,1,1,7,8,4", record, -0.5F, -0.5F);
    EXPECT_EQ(GlyphAt(record, 1), (Glyph{8, 6, 4}));  // 7.5 -> 8, 6.5 -> 6
}

TEST(FontDescription, RefusesDamagedDescriptions) {
    // Each pair starts with its comma, so the result can follow a glyph count directly.
    const auto pairs = [](int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += ",0,4";
        return text;
    };
    // 200 + 55 glyphs fill the table exactly to glyph 255, its last entry. This is the accepted
    // neighbour of the 256-glyph cases below.
    const std::string glyphs255 = "8,2,200" + pairs(200) + ",55" + pairs(55);
    {
        pyl::FontRecord record;
        EXPECT_NO_THROW(Read(glyphs255, record));
        EXPECT_EQ(GlyphAt(record, 255), (Glyph{0, 8, 4}));
    }
    struct Case {
        const char* name;
        std::string text;
        int number;
    };
    // The expected number depends on the kind of damage: 62 when the text runs out, 13 when a
    // value is not a whole number, 6 when it does not fit 32 bits, 321 when it is a valid number
    // the table cannot accept. The 256-glyph texts are complete, so only their count can be the
    // reason for refusal.
    const Case cases[] = {
        {"empty", "", 62},
        {"only separators", ",\r\n, \n", 62},
        {"ends in a row", "16,2,3,0,8,9", 62},
        {"ends before the rows", "16", 62},
        {"letters", "16,2,x", 13},
        {"fraction", "16,1,1,2.5,3", 13},
        {"two numbers in one value", "16,1,1 2,3", 13},
        {"lone sign", "16,-", 13},
        {"too large", "16,1,1,2147483648,3", 6},
        {"far too large", "16,1,1,-99999999999999999999999999999999999999999,3", 6},
        {"negative height", "-16,1,1,0,3", 321},
        {"negative row count", "16,-1", 321},
        {"negative glyph count", "16,1,-2", 321},
        {"negative width", "16,1,1,0,-3", 321},
        {"negative row top", "0,16,1,1,-4,0,3", 321},
        {"256 glyphs in one row", "8,1,256" + pairs(256), 321},
        {"256 glyphs over two rows", "8,2,200" + pairs(200) + ",56" + pairs(56), 321},
    };
    for (const Case& c : cases) {
        pyl::FontRecord record;
        // A plain try block, because the error's number has to be checked as well as its type. The
        // failure line is reached only if Read returns normally.
        try {
            Read(c.text, record);
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const pyl::EngineError& error) {
            EXPECT_EQ(error.Number(), c.number) << c.name;
        }
    }
    // The largest 32-bit value is still a number.
    pyl::FontRecord record;
    EXPECT_NO_THROW(Read("16,1,1,2147483647,3", record));
    // Single precision cannot hold this value and would round it to 2147483648, so the exact
    // result also guards the way the offset is added.
    EXPECT_EQ(record.SrcX[1], 2147483647);
}

ENGINE_TEST(FontInit, ReadsTheFileIntoTheFontRecord) {
    const MediaFolder media;
    media.Write("font.txt", "16,2,3,0,8,9,6,16,10,2,0,12,13,12\r\n");
    pyl::Font font;
    EXPECT_TRUE(font.Init(3, "font.txt", 7, 1.0F, 2.0F));
    EXPECT_EQ(Record(3).TextureIndex, 7);
    EXPECT_EQ(Record(3).Height, 16);
    // The fifth glyph is at (13, 16) in the file; the offsets 1 and 2 move it to (14, 18).
    EXPECT_EQ(GlyphAt(Record(3), 5), (Glyph{14, 18, 12}));
    // A successful Init writes nothing, even with logging on.
    EXPECT_FALSE(std::filesystem::exists(media.Log()));
}

ENGINE_TEST(FontInit, BadIndexAndMissingFilesLeaveTheTableAlone) {
    const MediaFolder media;
    media.Write("font.txt", "16,1,1,0,8");
    media.Write("tiny.txt", "8");
    pyl::Font font;
    EXPECT_FALSE(font.Init(0, "font.txt", 1));
    EXPECT_FALSE(font.Init(17, "font.txt", 1));
    EXPECT_FALSE(font.Init(1, "missing.txt", 1));
    EXPECT_FALSE(font.Init(1, "tiny.txt", 1));  // a file under 2 bytes counts as missing
    // Two entries for four failures: only the bad indexes are logged, while a missing or too short
    // file is reported by the return value alone.
    EXPECT_THAT(LogLines(media.Log()), ElementsAre(Dated("Index passed to Font\\.Init not between 1-16\\."),
                                                   Dated("Index passed to Font\\.Init not between 1-16\\.")));
    // Goes over the whole table, so a write to a wrong entry would show too.
    for (const pyl::FontRecord& record : pyl::EngineContext::Current().Fonts.Fonts) {
        EXPECT_EQ(record.TextureIndex, 0);
        EXPECT_EQ(record.Height, 0);
        EXPECT_EQ(record.Width[1], 0);
    }
}

ENGINE_TEST(FontInit, DamagedFileLogsItsBlockAndKeepsWhatWasRead) {
    const MediaFolder media;
    media.Write("cut.txt", "12,1,3,0,5,6,7,14");  // the third glyph's width is missing
    pyl::Font font;
    EXPECT_FALSE(font.Init(2, "cut.txt", 4));
    // The texture slot is set although reading failed, so a false result does not mean an
    // unchanged record.
    EXPECT_EQ(Record(2).TextureIndex, 4);
    EXPECT_EQ(Record(2).Height, 12);
    EXPECT_EQ(GlyphAt(Record(2), 2), (Glyph{6, 0, 7}));
    // The x value 14 was read, but a glyph is stored only once its width has been read too.
    EXPECT_EQ(GlyphAt(Record(2), 3), (Glyph{0, 0, 0}));
    const std::string path = media.dir.Path().string() + "/";
    EXPECT_THAT(
        LogLines(media.Log()),
        ElementsAre("--------------------------------------", Dated("Error: \\(Font\\.Init\\)"),
                    Dated("File not found or file error\\."), Dated("Path=" + path), Dated("Filename=cut\\.txt"),
                    Dated("Source: pylengine"), Dated("Number: 62"), Dated("Description: Input past end of file")));
}

ENGINE_TEST(FontInit, ASecondShorterFileKeepsTheGlyphsBeyondIt) {
    const MediaFolder media;
    media.Write("long.txt", "10,1,3,0,4,5,6,12,7");
    media.Write("short.txt", "0,20,1,1,30,50,9");
    pyl::Font font;
    ASSERT_TRUE(font.Init(1, "long.txt", 2));
    ASSERT_TRUE(font.Init(1, "short.txt", 3));
    EXPECT_EQ(Record(1).TextureIndex, 3);
    EXPECT_EQ(Record(1).Height, 20);
    EXPECT_EQ(GlyphAt(Record(1), 1), (Glyph{50, 30, 9}));
    // Init does not clear the record. The second file defines one glyph, so glyphs 2 and 3 keep
    // the first file's positions, now under the new height and texture slot.
    EXPECT_EQ(GlyphAt(Record(1), 2), (Glyph{5, 0, 6}));
    EXPECT_EQ(GlyphAt(Record(1), 3), (Glyph{12, 0, 7}));
}

// Font 1: height 16, "A" (glyph 34) 10 wide and "B" (glyph 35) 12 wide, the blank 5 wide.
void SetUpMeasuringFont() {
    pyl::FontRecord& record = Record(1);
    record.TextureIndex = 1;
    record.Height = 16;
    record.Width[1] = 5;
    // A glyph number is the character code minus 31: the blank, code 32, is glyph 1 and "A", code
    // 65, is glyph 34.
    record.Width['A' - 31] = 10;
    record.SrcX['A' - 31] = 40;
    record.SrcY['A' - 31] = 16;
    record.Width['B' - 31] = 12;
}

ENGINE_TEST(FontMeasure, WidthCountsTheSpacingAfterEveryCharacter) {
    SetUpMeasuringFont();
    const pyl::Font font;
    struct Case {
        const char* text;
        float spacing;
        float scaled;
        float xScaled;
        float width;
    };
    // Spacing is scaled along with the glyphs: (10 + 2 + 12 + 2) x 1.5 x 2 = 78. Skipped
    // characters add no spacing, but a 0-wide glyph does: 10 + 2 + 0 + 2 = 14. The
    // control-character text is split into two literals because "A" would otherwise be taken as
    // part of the hex escape.
    const Case cases[] = {
        {"AB", 2.0F, 1.0F, 1.0F, 26.0F},
        {"", 2.0F, 1.0F, 1.0F, 0.0F},
        {"A B", 0.0F, 1.0F, 1.0F, 27.0F},
        {"AB", 2.0F, 1.5F, 2.0F, 78.0F},
        {"AB", -1.0F, 0.5F, 1.0F, 10.0F},
        {"\x01"
         "A\tB\x1F",
         2.0F, 1.0F, 1.0F, 26.0F},           // characters below 32 are skipped
        {"A\x7F", 2.0F, 1.0F, 1.0F, 14.0F},  // glyphs the file never filled are 0 wide
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(font.GetStringWidth(1, c.text, c.spacing, c.scaled, c.xScaled), c.width) << c.text;
    // The running sum is single precision: 0.1 added ten times is not 1.
    float expected = 0.0F;
    for (int i = 0; i < 10; ++i) expected += 0.1F;
    // Compared exactly, so the additions must happen one by one in float. Code 128 has an unfilled
    // glyph, leaving only the spacing; read as a negative char it would be skipped and the width
    // would be 0.
    EXPECT_EQ(font.GetStringWidth(1, std::string(10, '\x80'), 0.1F), expected);

    EXPECT_FLOAT_EQ(font.GetHeight(1), 16.0F);
    EXPECT_FLOAT_EQ(font.GetHeight(1, 1.5F, 0.5F), 12.0F);
    const pyl::PylFontStringSize size = font.GetStringSize(1, "", 2.0F, 2.0F, 1.0F, 3.0F);
    EXPECT_FLOAT_EQ(size.Width, 0.0F);
    // 16 x 2 x 3 = 96. The height comes from the font and the scales alone, so even an empty text
    // has it.
    EXPECT_FLOAT_EQ(size.Height, 96.0F);
}

ENGINE_TEST(FontMeasure, CharRectsAndIndexesOutsideTheTable) {
    SetUpMeasuringFont();
    const pyl::Font font;
    const pyl::PylFontCharRect a = font.GetCharRect(1, 'A');
    EXPECT_EQ(a.Texture, 1);
    EXPECT_EQ(a.SrcX, 40);
    EXPECT_EQ(a.SrcY, 16);
    EXPECT_EQ(a.Width, 10);
    EXPECT_EQ(a.Height, 16);
    for (const int code : {31, 0, -500}) {  // glyph 0: the font's slot and height, nothing else
        const pyl::PylFontCharRect low = font.GetCharRect(1, code);
        EXPECT_EQ(low.Texture, 1);
        EXPECT_EQ(low.SrcX + low.SrcY + low.Width, 0);
        EXPECT_EQ(low.Height, 16);
    }
    EXPECT_EQ(font.GetCharRect(1, 286).Width, 0);  // glyph 255, the last of the table

    // Outside the tables: zeros, never memory beyond them.
    const auto isZero = [](const pyl::PylFontCharRect& rect) {
        return rect.Texture == 0 && rect.SrcX == 0 && rect.SrcY == 0 && rect.Width == 0 && rect.Height == 0;
    };
    // 287 - 31 = 256 is one past the last glyph. Unlike codes that are too low, this clears the
    // texture slot and height as well.
    EXPECT_TRUE(isZero(font.GetCharRect(1, 287)));
    // Valid font indexes are 1 to 16, so these are the neighbours on both sides plus a negative
    // one, and each query answers zero instead of throwing.
    for (const int index : {0, -1, 17}) {
        EXPECT_TRUE(isZero(font.GetCharRect(index, 'A')));
        EXPECT_EQ(font.GetStringWidth(index, "A"), 0.0F);
        EXPECT_EQ(font.GetHeight(index), 0.0F);
        EXPECT_EQ(font.GetStringSize(index, "A").Height, 0.0F);
    }
}

}  // namespace
