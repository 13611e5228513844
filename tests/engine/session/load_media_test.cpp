// PylarnEngine::LoadMedia: lists of every shape loaded through the loaders on a headless display with
// media files the test writes, the per-entry log lines of failing entries, the "Error: (LoadMedia)" block
// of lists that cannot be read to their end, and lists counting more entries than the tables hold. The
// field reader on its own: separators, blanks, quotes and whole numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "../../platform/audio/audio_fixtures.h"
#include "engine_display.h"
#include "engine_support.h"
#include "engine_thread.h"
#include "pylplatform/gfx/image_save.h"
#include "session/media_list.h"

namespace {

namespace gfx = plat::gfx;
using engine_test::HeadlessEngine;
using testing_support::WriteBytes;
using testing_support::WriteText;

// A headless engine whose media folder holds two images, a sound, a music track, a map, an animation file,
// a spline file and a font description, and whose session log is emptied before the list is loaded.
class Media {
public:
    // The files are written whether or not the display is opened, so a row without a device still
    // finds its map and text files. EXPECT is used because the ASSERT macros cannot return from a
    // constructor.
    explicit Media(bool open) {
        if (open) {
            EXPECT_TRUE(display.Open());
        }
        WriteImage("a.bmp");
        WriteImage("b.bmp");
        WriteImage("my, ship.bmp");
        // One set of bytes serves both as the sound and as the music track; the list decides by
        // position which loader gets a file.
        const std::vector<std::uint8_t> tone = audio_test::MakeWav(1, 16, 22050, audio_test::Constant(0.25F, 2205));
        WriteBytes(display.dir / "s.wav", tone);
        WriteBytes(display.dir / "theme.wav", tone);
        // The map is written by the engine's own SaveMap, so the file matches what the map loader
        // reads without a copy of the format here.
        pyl::Map map;
        map.Init(40, 40, 3, 2, 256, 128, 4, 3, 0);
        EXPECT_TRUE(map.SaveMap(display.dir / "room.map"));
        // Both files begin with the number of records, here 1, followed by one line of eight
        // numbers.
        WriteText(display.dir / "anim.txt", "1\n0,0,8,8,1,0,0,1\n");
        WriteText(display.dir / "path.txt", "1\n1,2,3,4,5,6,7,8\n");
        WriteText(display.dir / "font.txt", "16,1,1,0,8");
    }

    // With no list given, list.txt is not written and LoadMedia meets a missing file. The log is
    // removed last before the call, so Log() returns only what the load itself wrote and not the
    // lines of Open.
    bool Load(const std::optional<std::string>& list) {
        if (list) WriteText(display.dir / "list.txt", *list);
        std::remove(display.LogPath().c_str());
        return display.engine.LoadMedia("list.txt");
    }
    std::vector<std::string> Log() const { return engine_test::UndatedLogLines(display.LogPath()); }

    bool TextureLoaded(std::int32_t slot) { return display.engine.Texture().IsLoaded(slot); }
    bool SoundLoaded(std::int32_t slot) const {
        // Slots count from 1 and the table from 0, so slot 64 is element 63. Slot 0 must not be
        // passed: the subtraction would turn into a huge index.
        return display.Context().Sound.SoundSlotTable[static_cast<std::size_t>(slot - 1)].Loaded;
    }

    HeadlessEngine display;

private:
    // Two by two pixels are enough, since the tests only ask whether a texture was loaded and
    // never look at its content.
    void WriteImage(const std::string& name) const {
        const auto surface = gfx::Surface::Create(2, 2, gfx::kFormatA8R8G8B8, 0, gfx::kPoolManaged);
        EXPECT_EQ(gfx::SaveSurfaceToFile(display.dir / name, gfx::kImageFileBmp, *surface), gfx::kOk);
    }
};

std::string Repeated(const std::string& line, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += line;
    return text;
}

// No textures and 65 sounds for 64 slots: the first 64 load and the last one is logged. The five
// placeholders after them show that reading goes on to the end of the list.
const std::string kTooManySounds =
    "0\n65\n" + Repeated("s.wav\n", 65) + "MAPFILE\nMUSICFILE\nANIMATIONFILE\nSPLINEFILE\nFONTFILE\n";
// One texture more than the 32 slots, so exactly one entry fails. The 0 after the names is the
// sound count.
const std::string kTooManyTextures =
    "33\n" + Repeated("a.bmp\n", 33) + "0,MAPFILE,MUSICFILE,ANIMATIONFILE,SPLINEFILE,FONTFILE\n";

ENGINE_TEST(LoadMedia, ListsLoadTheirEntriesAndLogWhatFails) {
    using namespace std::string_literals;
    // A row expects two kinds of report. A single entry that fails gets its own line and loading
    // continues, while a list that cannot be read to its end gets the block. Either one makes the
    // result false.
    struct Case {
        const char* what;
        bool open;                        // the display opened first (texture and sound loading need it)
        std::optional<std::string> list;  // none: no list file
        bool result;
        std::vector<std::string> entryErrors;
        // The block names the last file name read: "s.wav" when the list stops after the sounds,
        // and an empty text when it breaks before any name, as with the count 1.5. An empty text
        // therefore still expects a block, unlike nullptr.
        const char* blockFilename;  // the last line of the "Error: (LoadMedia)" block; nullptr: no block
        // May be empty when the log says all there is to check; the loop tests it before calling.
        std::function<void(Media&)> check;
    };
    // Rows that load textures or sounds open the display, the others do without it. In the NUL row
    // the s suffix matters: a plain literal would be cut at the NUL byte, and the list would end
    // right after "a.bmp".
    const Case cases[] = {
        {"counts 0 and five placeholders load nothing and do not flush (no device to flush)",
         false,
         "0\n0\nMAPFILE\nMUSICFILE\nANIMATIONFILE\nSPLINEFILE\nFONTFILE\n",
         true,
         {},
         nullptr,
         [](Media& m) { EXPECT_TRUE(m.Log().empty()); }},
        {"placeholders in any letter case",
         false,
         "0,0,mapfile,MusicFile,animationFILE,splinefile,FontFile",
         true,
         {},
         nullptr,
         [](Media& m) { EXPECT_TRUE(m.Log().empty()); }},
        {"a missing second texture is logged and everything else loads",
         true,
         "3\na.bmp\nmissing.bmp\nb.bmp\n1\ns.wav\nroom.map\ntheme.wav\nanim.txt\npath.txt\nfont.txt\n2, 1, 0, 0\n",
         false,
         {"Error: LoadMedia --> Texture=missing.bmp"},
         nullptr,
         [](Media& m) {
             EXPECT_TRUE(m.TextureLoaded(1));
             // The failed entry keeps its slot empty and b.bmp goes into slot 3, so a slot follows
             // from the position in the list and not from the number of files loaded so far.
             EXPECT_FALSE(m.TextureLoaded(2));
             EXPECT_TRUE(m.TextureLoaded(3));
             EXPECT_TRUE(m.SoundLoaded(1));
             // One record in the file gives a size of 2, as does the one spline record below.
             EXPECT_EQ(m.display.Context().Sprites.AnimationDefinitions.size(), 2U);
             EXPECT_EQ(m.display.Context().SplineSegments.size(), 2U);
             // The list ends with "2, 1, 0, 0": the first number picks font 2 and the second is
             // its texture index, 1.
             EXPECT_EQ(m.display.Context().Fonts.Fonts[2].TextureIndex, 1);
         }},
        {"a list ending after the sounds keeps what it loaded",
         true,
         "2\na.bmp\nb.bmp\n2\ns.wav\n s.wav \n",
         false,
         {},
         "s.wav",
         [](Media& m) {
             EXPECT_TRUE(m.TextureLoaded(1));
             EXPECT_TRUE(m.TextureLoaded(2));
             EXPECT_TRUE(m.SoundLoaded(1));
             // The second sound is written with blanks round it, " s.wav ", and loads just like
             // the first.
             EXPECT_TRUE(m.SoundLoaded(2));
         }},
        {"a quoted name holds its comma",
         true,
         "1,\"my, ship.bmp\",0,MAPFILE,MUSICFILE,ANIMATIONFILE,SPLINEFILE,FONTFILE",
         true,
         {},
         nullptr,
         [](Media& m) { EXPECT_TRUE(m.TextureLoaded(1)); }},
        {"FONTFILE is the last field read",
         false,
         "0,0,MAPFILE,MUSICFILE,ANIMATIONFILE,SPLINEFILE,FONTFILE\nx, y",
         true,
         {},
         nullptr,
         [](Media& m) { EXPECT_TRUE(m.Log().empty()); }},
        {"each failing loader is logged under its kind",
         false,
         "0,0,missing.map,missing.ogg,missing-anim.txt,missing-path.txt,missing-font.txt,1,1,0,0",
         false,
         {"Error: LoadMedia --> Map=missing.map", "Error: LoadMedia --> Music=missing.ogg",
          "Error: LoadMedia --> Sprite Animation File=missing-anim.txt",
          "Error: LoadMedia --> SpriteEngine Spline File=missing-path.txt",
          "Error: LoadMedia --> Font File=missing-font.txt"},
         nullptr,
         nullptr},
        {"a sound count beyond the 64 slots loads 64 and logs the rest",
         true,
         kTooManySounds,
         false,
         {"Error: LoadMedia --> Sound=s.wav"},
         nullptr,
         [](Media& m) { EXPECT_TRUE(m.SoundLoaded(64)); }},
        {"a texture count beyond the slots loads what fits and logs the rest",
         true,
         kTooManyTextures,
         false,
         {"Error: LoadMedia --> Texture=a.bmp"},
         nullptr,
         [](Media& m) { EXPECT_TRUE(m.TextureLoaded(32)); }},
        {"a texture count with a fraction",
         true,
         "1.5\na.bmp\n0\n",
         false,
         {},
         "",
         [](Media& m) { EXPECT_FALSE(m.TextureLoaded(1)); }},
        {"a texture count beyond 32 bits", false, "99999999999\na.bmp\n", false, {}, "", nullptr},
        {"a quote never closed", true, "1\n\"a.bmp\n0\nMAPFILE\n", false, {}, "", nullptr},
        {"font numbers missing",
         false,
         "0,0,MAPFILE,MUSICFILE,ANIMATIONFILE,SPLINEFILE,font.txt,1,1",
         false,
         {},
         "font.txt",
         nullptr},
        {"an empty list", false, "", false, {}, "", nullptr},
        {"a name holding a NUL byte is no name",
         true,
         "1\na.bmp\0x\n0\nMAPFILE\nMUSICFILE\nANIMATIONFILE\nSPLINEFILE\nFONTFILE\n"s,
         false,
         {},
         "a.bmp",
         [](Media& m) { EXPECT_FALSE(m.TextureLoaded(1)); }},
        {"no list", false, std::nullopt, false, {}, "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::RunOnFreshContext([&] {
            // Built anew for each row, so slots filled by one list cannot make a later row pass.
            Media media(c.open);
            EXPECT_EQ(media.Load(c.list), c.result);
            // The log is read before the row's own check runs, so both comparisons below see only
            // the lines of the load.
            const std::vector<std::string> log = media.Log();
            std::vector<std::string> entryErrors;
            for (const std::string& line : log) {
                // Collects the entry lines in log order. The comparison is exact, so an error too
                // many fails the row just as a missing one does.
                if (line.starts_with("Error: LoadMedia -->")) entryErrors.push_back(line);
            }
            EXPECT_EQ(entryErrors, c.entryErrors);
            if (c.blockFilename != nullptr) {
                const std::vector<std::string> block{"--------------------------------------", "Error: (LoadMedia)",
                                                     "Path=" + media.display.engine.Path(), "MediaFile=list.txt",
                                                     "Filename=" + std::string(c.blockFilename)};
                // Guards the subtraction below, which would step before the start of a log shorter
                // than the five lines of the block.
                ASSERT_GE(log.size(), block.size());
                // The block must close the log: any lines about single entries come before it, and
                // nothing may follow.
                EXPECT_EQ(std::vector<std::string>(log.end() - static_cast<std::ptrdiff_t>(block.size()), log.end()),
                          block);
            } else {
                // Searches the whole log and not just its end, since a row without a block may
                // still have entry lines.
                EXPECT_EQ(std::count(log.begin(), log.end(), "Error: (LoadMedia)"), 0);
            }
            // Calling an empty std::function would throw, so rows without a check are skipped
            // here.
            if (c.check) c.check(media);
        });
    }
}

TEST(MediaListReader, FieldsEndAtCommasAndLineEndsWithBlanksDroppedAndQuotesRemoved) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> fields;  // every field read until the reader reports none
    };
    // A comma directly before a line end counts as one separator with it, so "a,\r\nb" has two
    // fields, whereas two commas or two line ends enclose an empty one. A line end after the last
    // field adds nothing: "a\n\nb\n" gives "a", "" and "b".
    const Case cases[] = {
        {"commas and line ends alike", "a,b\nc\r\nd", {"a", "b", "c", "d"}},
        {"blanks round a field dropped, inside kept", "  my ship.png \t,\tx ", {"my ship.png", "x"}},
        {"a comma at a line end makes no empty field", "a,\r\nb,\nc", {"a", "b", "c"}},
        {"two commas make an empty field", "a,,b", {"a", "", "b"}},
        {"a blank line is an empty field", "a\n\nb\n", {"a", "", "b"}},
        {"a quoted field keeps commas and blanks", "\" a, b \",c", {" a, b ", "c"}},
        {"text after a closing quote is dropped", "\"a\"bc,d", {"a", "d"}},
        {"a quoted field may span lines", "\"a\nb\",c", {"a\nb", "c"}},
        {"a quote never closed ends the read", "a,\"b,c", {"a"}},
        {"nothing but blanks", "  \t ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pyl::MediaListReader reader(c.text);
        std::vector<std::string> fields;
        std::string field;
        while (reader.ReadField(field)) fields.push_back(field);
        EXPECT_EQ(fields, c.fields);
        // Holds for the unclosed quote as well: the field is refused, yet the rest of the text
        // counts as read, so a caller cannot go on from its middle.
        EXPECT_TRUE(reader.AtEnd());
    }
}

TEST(MediaListReader, WholeNumbersAreSignedDecimalsWithin32Bits) {
    struct Case {
        const char* text;
        bool whole;
        std::int32_t value;
    };
    // 2147483647 is the largest value accepted and one more is refused instead of wrapping round.
    // At most one sign may lead, and nothing may follow the digits. Blanks and quotes are gone
    // before the number is read, so " 12 " and "5" in quotes both count.
    const Case cases[] = {
        {" 12 ", true, 12},       {"-3", true, -3},  {"+7", true, 7},   {"2147483647", true, 2147483647},
        {"2147483648", false, 0}, {"1.5", false, 0}, {"1e3", false, 0}, {"12ab", false, 0},
        {"", false, 0},           {"+-1", false, 0}, {"--1", false, 0}, {"\"5\"", true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        pyl::MediaListReader reader(c.text);
        std::string field;
        std::int32_t value = 0;
        EXPECT_EQ(reader.ReadWhole(field, value), c.whole);
        // The value is compared only after a successful read; what it holds after a refused one is
        // not laid down here.
        if (c.whole) {
            EXPECT_EQ(value, c.value);
        }
    }
}

}  // namespace
