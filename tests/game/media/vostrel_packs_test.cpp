// The five packs as the game meets them: each registers under the game's key letters and every member of
// the pack table is found and extracts as the file it was made from; the ten sector maps of the level pack
// load through the engine's map reader in both forms and pass the game's map validator; the text form of
// the maps is read strictly; two runs of the media build give the same files and the same members; and a
// link planted where a file is written is replaced, never written through.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "actors/game_names.h"
#include "engine_display.h"
#include "maps/map_validator.h"
#include "pack_table.h"
#include "pylengine/map.h"
#include "pylplatform/gfx/image_load.h"
#include "sector_maps.h"
#include "strellkit/strell_pack.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace vostrel_media;

const std::string kPacksMediaDir = VOSTREL_MEDIA_DIR;
const std::string kPackDir = VOSTREL_PACK_DIR;
const std::string kGameSource = VOSTREL_GAME_SOURCE;
constexpr std::string_view kKeys = VOSTREL_KEY_LETTERS;

std::string Trimmed(const std::string& name) {
    return name.substr(0, name.find_last_not_of(' ') + 1);
}

// Registers a pack under the game's key letters; the id, or -1.
std::int32_t Register(strell::StrellPack& pack, const std::string& path, const testing_support::TempDir& temp) {
    return pack.RegisterPackFile(path, temp.Path().string(), kKeys.substr(0, 1), kKeys.substr(1, 1));
}

// The members of a pack by reference name, extracted.
std::vector<std::pair<std::string, std::vector<unsigned char>>> Members(const std::string& path) {
    testing_support::TempDir temp;
    strell::StrellPack pack;
    const std::int32_t id = Register(pack, path, temp);
    EXPECT_GT(id, 0) << path;
    std::vector<std::pair<std::string, std::vector<unsigned char>>> members;
    if (id < 1) return members;
    for (const strell::PackTableEntry& entry : pack.GetPackEntries(id)) {
        const std::string file = pack.GetFilePath(id, entry.ReferenceName);
        EXPECT_FALSE(file.empty()) << entry.ReferenceName;
        members.emplace_back(Trimmed(entry.ReferenceName),
                             file.empty() ? std::vector<unsigned char>() : testing_support::ReadBytes(file));
    }
    return members;
}

TEST(VostrelPacks, EveryPackRegistersAndEveryMemberIsFoundAndExtractsAsMade) {
    for (const PackSpec& spec : PackTable()) {
        SCOPED_TRACE(std::string(spec.file));
        const std::string path = kPackDir + "/" + std::string(spec.file);
        std::vector<const PackMember*> expected;
        for (const PackMember& member : spec.members) expected.push_back(&member);

        testing_support::TempDir temp;
        strell::StrellPack pack;
        const std::int32_t id = Register(pack, path, temp);
        ASSERT_GT(id, 0) << pack.GetLastOpDesc();
        // Exactly the members of the table, in its order.
        const std::vector<strell::PackTableEntry> entries = pack.GetPackEntries(id);
        ASSERT_EQ(entries.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const PackMember& member = *expected[i];
            SCOPED_TRACE(member.reference);
            EXPECT_EQ(Trimmed(entries[i].ReferenceName), member.reference);
            EXPECT_EQ(entries[i].Encryption, kPackMemberEncryption);
            const std::string extracted = pack.GetFilePath(id, member.reference);
            ASSERT_FALSE(extracted.empty()) << pack.GetLastOpDesc();
            EXPECT_EQ(testing_support::ReadBytes(extracted),
                      testing_support::ReadBytes(kPacksMediaDir + "/" + member.file));
        }
    }
}

TEST(VostrelPacks, APackDoesNotOpenUnderOtherKeyLetters) {
    const std::string path = kPackDir + "/l.dat";
    testing_support::TempDir temp;
    strell::StrellPack pack;
    const std::string other1(1, kKeys[0] == 'A' ? 'B' : 'A');
    const std::string other2(1, kKeys[1] == 'A' ? 'B' : 'A');
    const std::int32_t id = pack.RegisterPackFile(path, temp.Path().string(), other1, other2);
    if (id > 0) {
        // A table that happens to pass its check still gives no member under the right name.
        EXPECT_TRUE(pack.GetFilePath(id, "map1_map").empty());
    }
}

// The tile codes of layer 1 and of buffer 1 of the engine's map.
struct LoadedSector {
    vostrel::SectorGrid layer;
    vostrel::SectorGrid buffer;
};

LoadedSector ReadEngineMap(pyl::Map& map) {
    LoadedSector sector;
    for (std::int32_t y = 0; y < vostrel::kSectorRows; ++y) {
        for (std::int32_t x = 0; x < vostrel::kSectorColumns; ++x) {
            const auto fx = static_cast<float>(x);
            const auto fy = static_cast<float>(y);
            sector.layer.Set(x, y, static_cast<std::int32_t>(map.Value(fx, fy, vostrel::kSectorLayer)));
            sector.buffer.Set(x, y, static_cast<std::int32_t>(map.GetBuffer(vostrel::kSectorBuffer, fx, fy)));
        }
    }
    return sector;
}

TEST(VostrelPacks, EveryShippedSectorMapLoadsInBothFormsAndPassesTheValidator) {
    testing_support::TempDir temp;
    strell::StrellPack pack;
    const std::int32_t id = Register(pack, kPackDir + "/l.dat", temp);
    ASSERT_GT(id, 0);
    engine_test::HeadlessEngine display;
    ASSERT_TRUE(display.Open());
    pyl::Map& map = display.engine.Map();
    std::set<std::vector<std::int32_t>> distinct;
    for (const std::string_view mapId : kMapIds) {
        const std::string name = "map" + std::string(mapId);
        SCOPED_TRACE(name);
        // As the game makes them available: "_pym" first, then "_map", each under its fixed file name.
        pack.MakeFileAvailable(id, name + "_pym", temp / (name + ".pym"));
        pack.MakeFileAvailable(id, name + "_map", temp / (name + ".map"));

        ASSERT_TRUE(map.LoadMap(temp / (name + ".map")));
        EXPECT_EQ(map.GetWidth(), vostrel::kSectorColumns);
        EXPECT_EQ(map.GetTileRect(35.0F).Texture, 1);  // every tile, cracked walls included, on texture 1
        const LoadedSector sector = ReadEngineMap(map);
        const std::vector<vostrel::MapProblem> problems = vostrel::ValidateSectorMap(sector.layer);
        for (const vostrel::MapProblem& problem : problems) ADD_FAILURE() << vostrel::DescribeMapProblem(problem);
        EXPECT_EQ(sector.buffer.Cells, sector.layer.Cells);
        // The text it was written from.
        EXPECT_EQ(sector.layer.Cells, ReadSectorMap(kGameSource + "/maps", mapId).Cells);
        distinct.emplace(sector.layer.Cells.begin(), sector.layer.Cells.end());

        ASSERT_TRUE(map.LoadMap(temp / (name + ".pym")));
        EXPECT_EQ(ReadEngineMap(map).buffer.Cells, sector.layer.Cells);
    }
    EXPECT_EQ(distinct.size(), kMapIds.size());  // the ten maps differ
}

// A sector text of 19 rows of 25 cells: walls round a floor, start, switches and gem sites in rows 2 and 3,
// and a few walls in row 4.
std::string SectorText() {
    std::string text = "; a comment line\n";
    for (int y = 0; y < vostrel::kSectorRows; ++y) {
        std::string row(vostrel::kSectorColumns, '.');
        if (y == 0 || y == vostrel::kSectorRows - 1) row.assign(vostrel::kSectorColumns, '#');
        row.front() = '#';
        row.back() = '#';
        if (y == 2) row = "#@SSSSGGGGGGGGGGGGGGGGGG#";
        if (y == 3) row = "#GG.....................#";
        if (y == 4) row = "##..#.........##........#";
        text += row + "\r\n";
    }
    return text;
}

TEST(SectorText, BecomesTileCodesWithWallsJoinedToTheirNeighbours) {
    const vostrel::SectorGrid grid = ParseSectorText(SectorText(), "test");
    for (const vostrel::MapProblem& problem : vostrel::ValidateSectorMap(grid)) {
        ADD_FAILURE() << vostrel::DescribeMapProblem(problem);
    }
    EXPECT_EQ(grid.At(1, 2), vostrel::kTileStart);
    EXPECT_EQ(grid.At(2, 2), vostrel::kTileSwitch);
    EXPECT_EQ(grid.At(6, 2), vostrel::kTileGemSite);
    EXPECT_EQ(grid.At(1, 1), vostrel::kTileFloor);
    EXPECT_EQ(grid.At(4, 4), 1);                                        // a wall alone
    EXPECT_EQ(grid.At(14, 4), 1 + kWallEast);                           // the left of a pair
    EXPECT_EQ(grid.At(15, 4), 1 + kWallWest);                           // the right of a pair
    EXPECT_EQ(grid.At(0, 0), 1 + kWallEast + kWallSouth);               // a corner of the ring
    EXPECT_EQ(grid.At(0, 4), 1 + kWallNorth + kWallEast + kWallSouth);  // the ring beside a wall
    EXPECT_EQ(grid.At(12, 18), 1 + kWallEast + kWallWest);              // the bottom of the ring
    EXPECT_EQ(grid.At(24, 9), 1 + kWallNorth + kWallSouth);             // the right of the ring
}

TEST(SectorText, RefusesAnythingButNineteenRowsOfTwentyFiveKnownCells) {
    const std::string good = SectorText();
    const std::string firstRow = std::string(25, '#') + "\r\n";
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"a row too short",
         [&] {
             std::string t = good;
             t.erase(t.find("#GG"), 1);
             return t;
         }()},
        {"an unknown cell",
         [&] {
             std::string t = good;
             t[t.find("#GG") + 1] = 'x';
             return t;
         }()},
        {"a missing row", good.substr(0, good.rfind(firstRow))},
        {"a row too many", good + firstRow},
        {"a blank line inside",
         [&] {
             std::string t = good;
             t.insert(t.find("#GG"), "\r\n");
             return t;
         }()},
    };
    for (const Case& c : cases) {
        EXPECT_THROW(ParseSectorText(c.text, "test"), std::runtime_error) << c.name;
    }
    EXPECT_NO_THROW(ParseSectorText(good + "\n\n", "test"));  // blank lines at the end
}

// The value of `attribute`="..." in the tag text, or "".
std::string Attribute(const std::string& tag, const std::string& attribute) {
    const std::string key = " " + attribute + "=\"";
    const auto at = tag.find(key);
    if (at == std::string::npos) return {};
    const auto start = at + key.size();
    return tag.substr(start, tag.find('"', start) - start);
}

TEST(VostrelHelpPage, StandsBesideThePacksWithEveryPictureItShowsAtItsSize) {
    const std::string folder = kPackDir + "/help";
    const std::string page = testing_support::ReadText(folder + "/help.htm");
    int pictures = 0;
    for (auto at = page.find("<img "); at != std::string::npos; at = page.find("<img ", at + 1)) {
        const std::string tag = page.substr(at, page.find('>', at) - at);
        const std::string source = Attribute(tag, "src");
        SCOPED_TRACE(source);
        plat::gfx::Image image;
        ASSERT_FALSE(plat::gfx::Failed(plat::gfx::LoadImageFile(folder + "/" + source, image)));
        EXPECT_EQ(std::to_string(image.width), Attribute(tag, "width"));
        EXPECT_EQ(std::to_string(image.height), Attribute(tag, "height"));
        ++pictures;
    }
    EXPECT_EQ(pictures, 4);  // the sector, the craft and its items, the gems, the shots
}

// Runs vostrel-media with the arguments; its exit code.
int RunPacksMedia(const std::vector<std::string>& args) {
    std::vector<std::string> all = {VOSTREL_MEDIA_PATH};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& arg : all) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, VOSTREL_MEDIA_PATH, nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Every file below `folder`, by its path relative to it.
std::vector<std::string> FilesBelow(const fs::path& folder) {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), folder).string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

TEST(VostrelPacks, TwoRunsGiveTheSameMediaAndPacksOfTheSameMembers) {
    // The build's own run is the first; this is the second, from the same sources.
    testing_support::TempDir dir;
    ASSERT_EQ(RunPacksMedia({"--game-source", kGameSource, "--packs", dir / "game", dir / "media"}), 0);
    // The media and the help page byte for byte. The packs' ciphers draw random filler, so their bytes
    // differ from run to run; the members they hold do not.
    const std::pair<fs::path, fs::path> folders[] = {{dir.Path() / "media", kPacksMediaDir},
                                                     {dir.Path() / "game/help", fs::path(kPackDir) / "help"}};
    for (const auto& [ours, build] : folders) {
        const std::vector<std::string> files = FilesBelow(ours);
        EXPECT_FALSE(files.empty());
        for (const std::string& file : files) {
            EXPECT_EQ(testing_support::ReadBytes((ours / file).string()),
                      testing_support::ReadBytes((build / file).string()))
                << file;
        }
    }
    EXPECT_TRUE(fs::exists(dir.Path() / "game/help/help.htm"));
    for (const PackSpec& spec : PackTable()) {
        SCOPED_TRACE(std::string(spec.file));
        const auto members = Members(dir / ("game/" + std::string(spec.file)));
        EXPECT_FALSE(members.empty());
        EXPECT_EQ(members, Members(kPackDir + "/" + std::string(spec.file)));
    }
}

TEST(VostrelPacks, ALinkAtADestinationIsReplacedAndWhatItLeadsToIsLeftAlone) {
    // A link at every file a run writes (each pack and every member made for it, the help page and its
    // pictures), each leading to a file of its own that must keep its text.
    testing_support::TempDir dir;
    std::vector<std::string> destinations;
    for (const PackSpec& spec : PackTable()) {
        destinations.push_back("game/" + std::string(spec.file));
        for (const PackMember& member : spec.members) destinations.push_back("media/" + member.file);
    }
    for (const std::string& file : FilesBelow(fs::path(kPackDir) / "help")) destinations.push_back("game/help/" + file);
    fs::create_directory(dir.Path() / "kept");
    const auto kept = [&](std::size_t i) { return dir / ("kept/" + std::to_string(i)); };
    for (std::size_t i = 0; i < destinations.size(); ++i) {
        fs::create_directories((dir.Path() / destinations[i]).parent_path());
        testing_support::WriteText(kept(i), "kept");
        fs::create_symlink(kept(i), dir.Path() / destinations[i]);
    }
    ASSERT_EQ(RunPacksMedia({"--game-source", kGameSource, "--packs", dir / "game", dir / "media"}), 0);
    for (std::size_t i = 0; i < destinations.size(); ++i) {
        SCOPED_TRACE(destinations[i]);
        EXPECT_EQ(testing_support::ReadText(kept(i)), "kept");
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.Path() / destinations[i])));
    }
}

TEST(VostrelPacks, RefusesPacksWithoutTheGameSource) {
    testing_support::TempDir dir;
    EXPECT_EQ(RunPacksMedia({"--packs", dir / "game", dir / "media"}), 2);
    EXPECT_EQ(RunPacksMedia({"--game-source", kGameSource}), 2);
    // A source folder without the maps fails the run.
    EXPECT_EQ(RunPacksMedia({"--game-source", dir / "nowhere", dir / "media"}), 1);
}

}  // namespace
