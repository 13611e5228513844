// Map files: the exact layout of both forms, reading them back, layouts the reader accepts, damaged files
// that leave the current map alone, and saves that replace a file only when complete.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine_thread.h"
#include "map_test_support.h"
#include "render/texture_table.h"
#include "temp_dir.h"

namespace {

using map_test::State;
using testing_support::ReadText;
using testing_support::TempDir;
using testing_support::WriteText;

// Ends every line with CR LF, the last one included, because the tests compare the result with
// whole saved files byte for byte.
std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// Undoes Lines. The line end closing the text adds no empty entry, but an empty line in the middle
// is kept: "a\r\n\r\nb\r\n" gives "a", "" and "b". The test with an unnamed texture slot depends
// on that.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        // Without a further line end, end is npos and the length is far too large; substr cuts it
        // to what remains, and the next line then ends the loop.
        lines.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 2;
    }
    return lines;
}

// The ten filler lines that the map form holds twice: before the value rows and again at the end
// of the file.
std::vector<std::string> Reserved() {
    return std::vector<std::string>(10, "Reserved String");
}

// Takes the first list by value and appends the others to that copy from left to right, so shared
// lists such as kSmallMapLines are never changed by a caller.
template <class... More>
std::vector<std::string> Concat(std::vector<std::string> first, const More&... more) {
    (first.insert(first.end(), more.begin(), more.end()), ...);
    return first;
}

// A 3 x 2 map with one buffer and one layer, holding negative numbers and a tile number above the
// highest tile, both of which are kept as they are.
void MakeSmallMap(pyl::Map& map) {
    map_test::SetDisplay(1024, 768);
    // The last argument is the texture count: with 0, no name lines follow the header. The buffer
    // and layer counts are left out and come out as 1 each.
    map.Init(40, 40, 3, 2, 256, 128, 4, 3, 0);
    map.Buffer(1, 0, 0, 1);
    map.Buffer(1, 2, 1, -5);
    map.PutAtXY(1, 0, 12);
    map.PutAtXY(0, 1, 300);
    map.PutAtXY(2, 1, -1);
}

// Other tests edit this list by index, so its order matters: 0 to 4 are titles and format, 5 to 17
// the header numbers (7 buffers, 8 layers, 9 and 10 tile size, 11 and 12 map size, 15 and 16 tile
// grid, 17 textures), 18 to 27 reserved, 28 and 29 the buffer rows, 30 and 31 the layer rows, 32
// to 41 reserved. Adding or removing a line here means adjusting those indices.
const std::vector<std::string> kSmallMapLines =
    Concat(std::vector<std::string>{"Pylarn Engine Map Data", "Pylarn 2D Game Engine", "https://pylarn.example.org/",
                                    " 2  2  9 ", "1", " 1024 ", " 768 ", " 1 ", " 1 ", " 40 ", " 40 ", " 3 ", " 2 ",
                                    " 256 ", " 128 ", " 4 ", " 3 ", " 0 "},
           Reserved(), std::vector<std::string>{"1,0,0", "0,0,-5", "0,12,0", "300,0,-1"}, Reserved());

ENGINE_TEST(MapFile, SaveMapWritesTheMapFormLineByLine) {
    TempDir dir;
    pyl::Map map;
    MakeSmallMap(map);
    ASSERT_TRUE(map.SaveMap(dir / "small.map"));
    EXPECT_EQ(ReadText(dir / "small.map"), Lines(kSmallMapLines));
}

// The editor form has no format line of its own, no layer count, no reserved blocks and no layer
// rows. The second argument picks no buffer: 99 still writes the only one there is, and the
// round-trip test passes 2 and gets all three back.
ENGINE_TEST(MapFile, SaveBufferAsMapFileWritesTheEditorFormLineByLine) {
    TempDir dir;
    pyl::Map map;
    MakeSmallMap(map);
    ASSERT_TRUE(map.SaveBufferAsMapFile(dir / "small.mpe", 99));
    EXPECT_EQ(ReadText(dir / "small.mpe"),
              Lines({"Pylarn Engine Map Editor", "Pylarn 2D+ Game Engine", "https://pylarn.example.org/", " 2  2  9 ",
                     " 1024 ", " 768 ", " 1 ", " 40 ", " 40 ", " 3 ", " 2 ", " 256 ", " 128 ", " 4 ", " 3 ", " 0 ",
                     "1,0,0", "0,0,-5"}));
}

ENGINE_TEST(MapFile, ASectorMapHasOneValueRowPerRow) {
    TempDir dir;
    pyl::Map map;
    map_test::SetDisplay(1024, 768);
    map.Init(40, 40, 25, 19, 256, 128, 4, 3, 0);
    ASSERT_TRUE(map.SaveMap(dir / "sector.map"));
    const std::vector<std::string> lines = SplitLines(ReadText(dir / "sector.map"));
    // Titles and format, header numbers, texture names, reserved lines, buffer rows, layer rows,
    // reserved lines: 76 in all. It is an ASSERT because the loop below indexes into the list.
    ASSERT_EQ(lines.size(), 5U + 13U + 0U + 10U + 19U + 19U + 10U);
    std::string emptyRow = "0";
    for (int column = 1; column < 25; ++column) emptyRow += ",0";
    // The values start at index 28, after 5 + 13 + 10 lines, and run for 19 buffer rows and 19
    // layer rows. The message counts from 1, as an editor shows lines.
    for (std::size_t i = 28; i < 28 + 38; ++i) EXPECT_EQ(lines[i], emptyRow) << "line " << i + 1;
}

// Fills every buffer and layer with distinct numbers.
void FillPlanes(pyl::Map& map) {
    // The sizes come from the current state, so the map must be set up before this is called.
    // Buffers and layers count from 1, columns and rows from 0.
    const pyl::MapState& state = State();
    for (std::int32_t b = 1; b <= state.HowManyBufferIndexes; ++b) {
        for (std::int32_t y = 0; y < state.MapHeight; ++y) {
            // Buffer 2, row 3, column 5 holds 235, so a swapped axis or buffer shows up. The
            // numbers stay distinct only while the map is at most 10 cells wide and 10 high.
            for (std::int32_t x = 0; x < state.MapWidth; ++x) map.Buffer(b, x, y, 100 * b + 10 * y + x);
        }
    }
    for (std::int32_t layer = 1; layer <= state.HowManyLayers; ++layer) {
        for (std::int32_t y = 0; y < state.MapHeight; ++y) {
            // Keeps to 0..24, the tile numbers that two textures of 4 x 3 tiles offer. Numbers can
            // repeat within a layer: in layer 1, both (3, 0) and (0, 1) hold 10.
            for (std::int32_t x = 0; x < state.MapWidth; ++x) map.PutAtXY(x, y, (layer * 7 + y * 3 + x) % 25);
        }
    }
}

// Reads the stored numbers straight from the cells, because Map::Value answers 0 for a vanishing
// tile and would hide what is really saved.
std::vector<std::int32_t> TileNumbers() {
    std::vector<std::int32_t> values;
    for (const pyl::MapTile& cell : State().Cells) values.push_back(cell.Value);
    return values;
}

ENGINE_TEST(MapFile, AMapReadsBackIdenticalWithItsCellsReset) {
    TempDir dir;
    pyl::Map map;
    map_test::SetDisplay(1024, 768);
    map.Init(32, 24, 6, 4, 256, 128, 4, 3, 2, 2, 3);
    FillPlanes(map);
    // A reference to the live state, which is read again after LoadMap. The buffers and tiles
    // below are copies instead, and must be taken before the sector map replaces the contents.
    pyl::MapState& state = State();
    state.Cells[5].RemoveWhenDone = true;  // a vanishing tile is saved with its stored number
    const std::vector<std::int32_t> buffers = state.MapBuffers;
    const std::vector<std::int32_t> tiles = TileNumbers();
    ASSERT_TRUE(map.SaveMap(dir / "round.map"));

    // Puts a map of another size in place, with an altered alpha and camera, so that the checks
    // below can pass only if LoadMap brings in the file's data and resets the rest.
    map_test::InitSectorMap(map);
    map.Alpha(1, 1, 1, 40);
    state.CameraX = 120;
    ASSERT_TRUE(map.LoadMap(dir / "round.map"));
    EXPECT_EQ(map.GetSourceTileWidth(), 32);
    EXPECT_EQ(map.GetSourceTileHeight(), 24);
    EXPECT_EQ(map.GetWidth(), 6);
    EXPECT_EQ(map.GetHeight(), 4);
    EXPECT_EQ(map.GetSourceTextureWidth(), 256);
    EXPECT_EQ(map.GetSourceTextureHeight(), 128);
    EXPECT_EQ(map.GetSourceTilesAcross(), 4);
    EXPECT_EQ(map.GetSourceTilesDown(), 3);
    EXPECT_EQ(map.GetHowManyTextures(), 2);
    EXPECT_EQ(map.GetHowManyIndexes(), 2);
    EXPECT_EQ(map.GetHowManyLayers(), 3);
    EXPECT_EQ(state.MapBuffers, buffers);
    EXPECT_EQ(TileNumbers(), tiles);
    for (const pyl::MapTile& cell : state.Cells) {
        EXPECT_EQ(cell.Alpha, 255.0F);
        EXPECT_EQ(cell.Rotate, 0.0F);
        EXPECT_EQ(cell.Scaled, 1.0F);
        EXPECT_FALSE(cell.RemoveWhenDone || cell.AlphaEffect.On || cell.IsShaking);
        EXPECT_EQ(cell.ID1, 0);
    }
    EXPECT_EQ(state.CameraX, 0.0F);
    EXPECT_EQ(state.CameraSprite, -1);
    EXPECT_TRUE(state.MapInitialised);
}

ENGINE_TEST(MapFile, TheEditorFormReadsBackItsSizesAndBuffers) {
    TempDir dir;
    pyl::Map map;
    map_test::SetDisplay(1024, 768);
    // Three buffers and two layers: the counts differ so that the reader cannot mix them up
    // unnoticed, and the filled layers must be gone after loading.
    map.Init(32, 24, 6, 4, 256, 128, 4, 3, 2, 3, 2);
    FillPlanes(map);
    const std::vector<std::int32_t> buffers = State().MapBuffers;
    ASSERT_TRUE(map.SaveBufferAsMapFile(dir / "round.mpe", 2));

    map_test::InitSectorMap(map);
    ASSERT_TRUE(map.LoadMap(dir / "round.mpe"));
    EXPECT_EQ(map.GetSourceTileWidth(), 32);
    EXPECT_EQ(map.GetWidth(), 6);
    EXPECT_EQ(map.GetHeight(), 4);
    EXPECT_EQ(map.GetHowManyTextures(), 2);
    EXPECT_EQ(map.GetHowManyIndexes(), 3);
    EXPECT_EQ(State().MapBuffers, buffers);
    // The editor form holds no layers: the map gets one empty layer.
    EXPECT_EQ(map.GetHowManyLayers(), 1);
    for (const pyl::MapTile& cell : State().Cells) EXPECT_EQ(cell.Value, 0);
}

ENGINE_TEST(MapFile, LayoutsTheReaderAcceptsLoadTheSame) {
    const std::vector<std::string> values = {"1,0,0", "0,0,-5", "0,12,0", "300,0,-1"};
    // Builds the 18 lines before the reserved block for a map without textures. The caller passes
    // exactly three titles, or all later lines would shift.
    const auto header = [](const std::vector<std::string>& titles) {
        return Concat(titles, std::vector<std::string>{" 2  2  9 ", "1", " 1024 ", " 768 ", " 1 ", " 1 ", " 40 ",
                                                       " 40 ", " 3 ", " 2 ", " 256 ", " 128 ", " 4 ", " 3 ", " 0 "});
    };
    const std::vector<std::string> titles = {"Pylarn Engine Map Data", "Pylarn 2D Game Engine",
                                             "https://pylarn.example.org/"};
    std::string lfOnly = Lines(kSmallMapLines);
    // After the CR is erased, the position holds the LF, so the search can go on from there
    // without skipping a line end.
    for (std::size_t at = lfOnly.find("\r\n"); at != std::string::npos; at = lfOnly.find("\r\n", at)) {
        lfOnly.erase(at, 1);
    }
    struct Case {
        const char* what;
        std::string text;
    };
    // The values are one run of 12 numbers, 3 x 2 for the buffer and then 3 x 2 for the layer.
    // Where the lines break, and whether commas or blanks separate the numbers, makes no
    // difference.
    const std::vector<Case> cases = {
        {"other titles and address",
         Lines(Concat(header({"Some Map", "Some Engine", "http://elsewhere/x"}), Reserved(), values, Reserved()))},
        {"all values on one line", Lines(Concat(header(titles), Reserved(),
                                                std::vector<std::string>{"1,0,0,0,0,-5,0,12,0,300,0,-1"}, Reserved()))},
        {"blank-separated values",
         Lines(Concat(header(titles), Reserved(), std::vector<std::string>{"1 0 0 0 0 -5", "0 12 0 300 0 -1"},
                      Reserved()))},
        {"LF line ends", lfOnly},
        {"no line end after the last line", Lines(kSmallMapLines).substr(0, Lines(kSmallMapLines).size() - 2)},
    };
    for (const Case& c : cases) {
        TempDir dir;
        WriteText(dir / "variant.map", c.text);
        pyl::Map map;
        map_test::InitSectorMap(map);
        ASSERT_TRUE(map.LoadMap(dir / "variant.map")) << c.what;
        EXPECT_EQ(map.GetWidth(), 3) << c.what;
        EXPECT_EQ(map.Buffer(1, 2, 1), -5.0F) << c.what;
        EXPECT_EQ(map.Value(1, 0), 12.0F) << c.what;
        EXPECT_EQ(map.Value(0, 1), 300.0F) << c.what;
        EXPECT_EQ(map.Value(2, 1), -1.0F) << c.what;
    }
}

ENGINE_TEST(MapFile, TheHeaderDisplaySizeHasNoEffect) {
    TempDir dir;
    pyl::Map map;
    map_test::SetDisplay(800, 600);
    map.Init(40, 40, 25, 19, 256, 128, 4, 3, 0);
    ASSERT_TRUE(map.SaveMap(dir / "old.map"));
    map_test::SetDisplay(1024, 768);
    ASSERT_TRUE(map.LoadMap(dir / "old.map"));
    // 1024 / 40 is 25.6 and 768 / 40 is 19.2, so these counts fit the current display. The 800 x
    // 600 stored in the file would span only 20 x 15 tiles.
    EXPECT_EQ(State().TilesAcrossToDraw, 26);
    EXPECT_EQ(State().TilesDownToDraw, 19);
}

ENGINE_TEST(MapFile, AHeaderBufferCountOfZeroReadsOneBufferBlock) {
    TempDir dir;
    std::vector<std::string> lines = kSmallMapLines;
    lines[7] = " 0 ";  // the buffer count
    WriteText(dir / "zero.map", Lines(lines));
    pyl::Map map;
    ASSERT_TRUE(map.LoadMap(dir / "zero.map"));
    EXPECT_EQ(map.GetHowManyIndexes(), 1);
    EXPECT_EQ(map.Buffer(1, 2, 1), -5.0F);
    // Shows that the first value block went to the buffer. Had it been read as the layer, this
    // cell would hold 0 from the row "1,0,0".
    EXPECT_EQ(map.Value(1, 0), 12.0F);
}

ENGINE_TEST(MapFile, TextureNamesAreKeptWithForwardSlashes) {
    TempDir dir;
    std::vector<std::string> lines = kSmallMapLines;
    lines[17] = " 2 ";  // two textures
    // Names belong directly after the texture count at index 17, one line per texture, ahead of
    // the reserved block.
    lines.insert(lines.begin() + 18, {"gfx\\tiles\\walls.png", "floor.png"});
    WriteText(dir / "names.map", Lines(lines));
    pyl::Map map;
    ASSERT_TRUE(map.LoadMap(dir / "names.map"));
    EXPECT_EQ(State().TextureNames, (std::vector<std::string>{"gfx/tiles/walls.png", "floor.png"}));
    // Two textures of 4 x 3 tiles each.
    EXPECT_EQ(State().TotalTiles, 24);
}

ENGINE_TEST(MapFile, TextureLinesComeFromTheTextureTable) {
    TempDir dir;
    pyl::TextureTable& textures = pyl::EngineContext::Current().Textures;
    pyl::CreateTextureTable(textures, 2);
    textures.Find(1)->FileName = "/games/media/walls.png";
    textures.Find(2)->FileName = "floor.png";
    pyl::Map map;
    map_test::SetDisplay(1024, 768);
    map.Init(40, 40, 3, 2, 256, 128, 4, 3, 3);  // slot 3 lies beyond the table: an empty name
    ASSERT_TRUE(map.SaveMap(dir / "named.map"));
    ASSERT_TRUE(map.SaveBufferAsMapFile(dir / "named.mpe", 0));
    const std::vector<std::string> mapLines = SplitLines(ReadText(dir / "named.map"));
    // The names follow 5 + 13 lines here. The map form drops the folder from a name; the editor
    // form below, where they follow 4 + 12 lines, writes the path in full.
    EXPECT_EQ(std::vector<std::string>(mapLines.begin() + 18, mapLines.begin() + 21),
              (std::vector<std::string>{"walls.png", "floor.png", ""}));
    const std::vector<std::string> editorLines = SplitLines(ReadText(dir / "named.mpe"));
    EXPECT_EQ(std::vector<std::string>(editorLines.begin() + 16, editorLines.begin() + 19),
              (std::vector<std::string>{"/games/media/walls.png", "floor.png", ""}));
    ASSERT_TRUE(map.LoadMap(dir / "named.map"));
    EXPECT_EQ(State().TextureNames, (std::vector<std::string>{"walls.png", "floor.png", ""}));
}

ENGINE_TEST(MapFile, DamagedFilesGiveFalseAndLeaveTheMapAlone) {
    const std::string good = Lines(kSmallMapLines);
    const auto withLine = [](std::size_t index, const std::string& line) {
        std::vector<std::string> lines = kSmallMapLines;
        lines[index] = line;
        return Lines(lines);
    };
    const auto withoutLines = [](std::size_t first, std::size_t count) {
        std::vector<std::string> lines = kSmallMapLines;
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(first),
                    lines.begin() + static_cast<std::ptrdiff_t>(first + count));
        return Lines(lines);
    };
    // A header claiming a million cells for the buffer and as many for the layer, with only 12
    // numbers behind it.
    std::vector<std::string> bigHeader = kSmallMapLines;
    bigHeader[11] = " 1000 ";
    bigHeader[12] = " 1000 ";
    struct Case {
        const char* what;
        std::string text;
    };
    // The cuts rely on the first match of each text: " 40 " is the tile width and "0,12,0" the
    // first layer row. Cutting two characters into "300," leaves 30, a readable number, so that
    // file fails for its missing values. Index 29 is the second buffer row. Zero layers are
    // refused, although zero buffers are accepted in the test above.
    const std::vector<Case> cases = {
        {"empty file", ""},
        {"truncated in the header", good.substr(0, good.find(" 40 "))},
        {"truncated in the values", good.substr(0, good.find("0,12,0"))},
        {"truncated inside a number", good.substr(0, good.find("300,") + 2)},
        {"last reserved lines missing", withoutLines(kSmallMapLines.size() - 10, 10)},
        {"zero tile width", withLine(9, " 0 ")},
        {"zero tile height", withLine(10, " 0 ")},
        {"negative map height", withLine(12, "-2 ")},
        {"huge map width", withLine(11, " 100000 ")},
        {"huge layer count", withLine(8, " 1000 ")},
        {"no layer", withLine(8, " 0 ")},
        {"huge buffer count", withLine(7, " 2000000000 ")},
        {"too many textures", withLine(17, " 51 ")},
        {"negative texture count", withLine(17, "-1 ")},
        {"negative tile grid", withLine(15, "-4 ")},
        {"sizes the file is too short for", Lines(bigHeader)},
        {"comma in the title", withLine(0, "Pylarn, Engine Map Data")},
        {"format line missing", withoutLines(4, 1)},
        {"text for a header number", withLine(9, " forty ")},
        {"letter in a value", withLine(29, "0,x,-5")},
        {"fraction in a value", withLine(29, "0,1.5,-5")},
        {"empty value", withLine(29, "0,,-5")},
        {"value beyond 32 bits", withLine(29, "0,99999999999,-5")},
        {"lone minus sign", withLine(29, "0,-,-5")},
    };
    for (const Case& c : cases) {
        TempDir dir;
        WriteText(dir / "bad.map", c.text);
        pyl::Map map;
        // The 25-column map with two buffers, a tile 9 and a buffer value 3 act as witnesses: a
        // reader that changed the current map before it had accepted the whole file would disturb
        // at least one of them.
        map_test::InitSectorMap(map, 2, 1);
        map.PutAtXY(4, 5, 9);
        map.Buffer(2, 1, 1, 3);
        EXPECT_FALSE(map.LoadMap(dir / "bad.map")) << c.what;
        EXPECT_EQ(map.GetWidth(), 25) << c.what;
        EXPECT_EQ(map.GetHowManyIndexes(), 2) << c.what;
        EXPECT_EQ(map.Value(4, 5), 9.0F) << c.what;
        EXPECT_EQ(map.Buffer(2, 1, 1), 3.0F) << c.what;
    }
}

ENGINE_TEST(MapFile, AMissingFileGivesFalseAndLeavesTheMapAlone) {
    TempDir dir;
    pyl::Map map;
    map_test::InitSectorMap(map);
    map.PutAtXY(1, 1, 4);
    EXPECT_FALSE(map.LoadMap(dir / "missing.map"));
    EXPECT_FALSE(map.LoadMap(dir.Path().string()));  // a folder is no map file either
    EXPECT_EQ(map.Value(1, 1), 4.0F);
}

std::vector<std::string> FolderEntries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    // The listing does not go into subfolders and has no set order, so callers compare a single
    // entry or just the count. The path converts to std::string implicitly, which needs a platform
    // with narrow native paths.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    return names;
}

ENGINE_TEST(MapFile, ASaveReplacesTheOldFileOnlyWhenComplete) {
    TempDir dir;
    const std::string path = dir / "level.map";
    WriteText(path, "old contents");
    pyl::Map map;
    // Nothing to save before the first set-up: the old file stays.
    EXPECT_FALSE(map.SaveMap(path));
    EXPECT_FALSE(map.SaveBufferAsMapFile(path, 0));
    EXPECT_EQ(ReadText(path), "old contents");

    MakeSmallMap(map);
    ASSERT_TRUE(map.SaveMap(path));
    EXPECT_EQ(ReadText(path), Lines(kSmallMapLines));
    // The saved file must be the only entry: nothing used while writing may remain next to it.
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"level.map"});

    // A destination that cannot be replaced (a folder) fails and leaves no temporary file behind.
    std::filesystem::create_directory(dir.Path() / "taken");
    EXPECT_FALSE(map.SaveMap(dir / "taken"));
    EXPECT_FALSE(map.SaveBufferAsMapFile(dir / "taken", 0));
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "taken"));
    // Just level.map and the folder "taken".
    EXPECT_EQ(FolderEntries(dir.Path()).size(), 2U);
    // A folder that does not exist.
    EXPECT_FALSE(map.SaveMap(dir / "no/such/folder/level.map"));
}

}  // namespace
