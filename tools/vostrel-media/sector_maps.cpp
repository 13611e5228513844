// Sector maps from their text form to the engine's map files. The files carry what the engine's map writer
// puts in them for the game's map (25 x 19 cells of 40 pixels, one texture of 6 x 6 tiles, one buffer and
// one layer), so that the game's map reader takes them as its own.
#include "sector_maps.h"

#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "media_table.h"
#include "pack_table.h"
#include "pylengine/map_file.h"
#include "pylplatform/system/files.h"
#include "source_file.h"

namespace vostrel_media {

namespace {

using vostrel::kSectorColumns;
using vostrel::kSectorRows;
using vostrel::SectorGrid;

// The header values of every sector map file.
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr int kBuffers = 1;
constexpr int kLayers = 1;
constexpr int kMapTextures = 1;
// The fixed texts are the engine's own.
using pyl::map_file::kEditorEngineTitle;
using pyl::map_file::kEditorTitle;
using pyl::map_file::kFormatNumber;
using pyl::map_file::kLineEnd;
using pyl::map_file::kMakerAddress;
using pyl::map_file::kMapEngineTitle;
using pyl::map_file::kMapTitle;
using pyl::map_file::kReservedLine;
using pyl::map_file::kReservedLineCount;

void Line(std::string& out, std::string_view text) {
    out += text;
    out += kLineEnd;
}

// " 1024 ", "-5 ": a sign position, the digits and a blank.
std::string NumberField(int value) {
    return (value < 0 ? "-" : " ") + std::to_string(value < 0 ? -value : value) + " ";
}

// The engine's version (PYL_ENGINE_VERSION, "major.minor.revision") as the version line writes it.
std::string VersionLine() {
    std::string line;
    std::istringstream parts(PYL_ENGINE_VERSION);
    std::string part;
    while (std::getline(parts, part, '.')) line += NumberField(std::stoi(part));
    return line;
}

void Rows(std::string& out, const SectorGrid& grid) {
    for (int y = 0; y < kSectorRows; ++y) {
        std::string row;
        for (int x = 0; x < kSectorColumns; ++x) {
            if (x > 0) row += ',';
            row += std::to_string(grid.At(x, y));
        }
        Line(out, row);
    }
}

bool WriteFile(const std::string& path, const std::string& text) {
    plat::PendingFile file(path);
    if (!file.IsOpen() || !file.Out().WriteAt(0, text.data(), text.size()) || !file.Commit()) {
        std::cerr << "vostrel-media: cannot write " << path << '\n';
        return false;
    }
    return true;
}

std::string SourcePath(const std::string& folder, std::string_view id) {
    return folder + "/map" + std::string(id) + ".txt";
}

}  // namespace

std::string SectorMapFile(const SectorGrid& grid) {
    std::string out;
    Line(out, kMapTitle);
    Line(out, kMapEngineTitle);
    Line(out, kMakerAddress);
    Line(out, VersionLine());
    Line(out, kFormatNumber);
    for (const int value :
         {kScreenWidth, kScreenHeight, kBuffers, kLayers, kTileSize, kTileSize, kSectorColumns, kSectorRows,
          kPictures[0].width, kPictures[0].height, kTilesAcross, kTilesDown, kMapTextures}) {
        Line(out, NumberField(value));
    }
    Line(out, kPictures[0].name);
    for (int i = 0; i < kReservedLineCount; ++i) Line(out, kReservedLine);
    Rows(out, grid);  // buffer 1
    Rows(out, grid);  // layer 1
    for (int i = 0; i < kReservedLineCount; ++i) Line(out, kReservedLine);
    return out;
}

std::string SectorEditorFile(const SectorGrid& grid) {
    std::string out;
    Line(out, kEditorTitle);
    Line(out, kEditorEngineTitle);
    Line(out, kMakerAddress);
    Line(out, VersionLine());
    for (const int value : {kScreenWidth, kScreenHeight, kBuffers, kTileSize, kTileSize, kSectorColumns, kSectorRows,
                            kPictures[0].width, kPictures[0].height, kTilesAcross, kTilesDown, kMapTextures}) {
        Line(out, NumberField(value));
    }
    // The editor form names its texture by path; the tile set's file name is the path inside the media.
    Line(out, std::string(kPictures[0].name) + ".png");
    Rows(out, grid);  // buffer 1
    return out;
}

SectorGrid ReadSectorMap(const std::string& sourceFolder, std::string_view id) {
    const std::string path = SourcePath(sourceFolder, id);
    return ParseSectorText(ReadSourceFile(path), path);
}

bool WriteSectorMaps(const std::string& sourceFolder, const std::string& outputFolder) {
    if (!plat::MakeFolder(outputFolder)) {
        std::cerr << "vostrel-media: cannot make folder " << outputFolder << '\n';
        return false;
    }
    bool ok = true;
    std::map<std::string, std::string> seen;  // map file text, map id
    for (const std::string_view id : kMapIds) {
        SectorGrid grid;
        try {
            grid = ReadSectorMap(sourceFolder, id);
        } catch (const std::exception& error) {
            std::cerr << "vostrel-media: " << error.what() << '\n';
            ok = false;
            continue;
        }
        const std::vector<vostrel::MapProblem> problems = vostrel::ValidateSectorMap(grid);
        for (const vostrel::MapProblem& problem : problems) {
            std::cerr << "vostrel-media: " << SourcePath(sourceFolder, id) << ": "
                      << vostrel::DescribeMapProblem(problem) << '\n';
        }
        const std::string mapFile = SectorMapFile(grid);
        if (const auto [at, added] = seen.emplace(mapFile, std::string(id)); !added) {
            std::cerr << "vostrel-media: " << SourcePath(sourceFolder, id) << ": the same sector as map" << at->second
                      << '\n';
            ok = false;
        }
        if (!problems.empty()) {
            ok = false;
            continue;
        }
        const std::string base = outputFolder + "/map" + std::string(id);
        ok = WriteFile(base + ".map", mapFile) && ok;
        ok = WriteFile(base + ".pym", SectorEditorFile(grid)) && ok;
    }
    return ok;
}

}  // namespace vostrel_media
