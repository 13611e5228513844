// Help page pictures: parts of the sprite sheet laid out in rows, and a sector drawn as the game shows it
// (backdrop, tiles, the craft on its start cell, switches and gems on their cells) at half size.
#include "help_page.h"

#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "pylplatform/system/files.h"
#include "sector_maps.h"
#include "shell/sprite_sheet.h"
#include "source_file.h"

namespace vostrel_media {

namespace {

// A help source copied to `to` through a temporary file renamed over it, so that whatever stands at `to` (a
// link included) is replaced, never written through.
bool CopySource(const std::string& from, const std::string& to) {
    std::string bytes;
    try {
        bytes = ReadSourceFile(from);
    } catch (const std::runtime_error& error) {
        std::cerr << "vostrel-media: " << error.what() << '\n';
        return false;
    }
    plat::PendingFile file(to);
    return file.IsOpen() && file.Out().WriteAt(0, bytes.data(), bytes.size()) && file.Commit();
}

const Canvas& Picture(const std::vector<NamedPicture>& pictures, std::string_view name) {
    for (const NamedPicture& picture : pictures) {
        if (picture.name == name) return picture.canvas;
    }
    throw std::runtime_error("no picture " + std::string(name));
}

const Rect& SpriteRect(std::string_view label) {
    for (const Rect& rect : kSpriteRects) {
        if (rect.label == label) return rect;
    }
    throw std::runtime_error("no sprite " + std::string(label));
}

// Draws the `part` of `source` with its top-left corner at (x, y), scaled by `scale`.
void DrawPart(Canvas& target, const Canvas& source, const Rect& part, double x, double y, double scale = 1.0) {
    cairo_t* cr = target.Cr();
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    cairo_rectangle(cr, 0, 0, part.w, part.h);
    cairo_clip(cr);
    cairo_set_source_surface(cr, source.Surface(), -part.x, -part.y);
    cairo_paint(cr);
    cairo_restore(cr);
}

// A row of sprites, each centred in a 48-pixel square on a dark plate.
Canvas SpriteRow(const Canvas& sheet, std::initializer_list<std::string_view> labels) {
    constexpr int kCell = 48;
    Canvas row(static_cast<int>(labels.size()) * kCell, kCell);
    SetColour(row.Cr(), Rgb8(9, 14, 26));
    RoundedRect(row.Cr(), 0, 0, row.Width(), row.Height(), 6);
    cairo_fill(row.Cr());
    int i = 0;
    for (const std::string_view label : labels) {
        const Rect& rect = SpriteRect(label);
        DrawPart(row, sheet, rect, i * kCell + (kCell - rect.w) / 2.0, (kCell - rect.h) / 2.0);
        ++i;
    }
    return row;
}

// The sector of `grid` at half size: backdrop doubled as the game draws it, the tiles, and on their cells
// the craft (base and turret), the switches and a gem of each colour by turns on the gem sites.
Canvas SectorPicture(const vostrel::SectorGrid& grid, const std::vector<NamedPicture>& pictures) {
    constexpr double kScale = 0.5;
    const Canvas& tiles = Picture(pictures, "mapblocks");
    const Canvas& backdrop = Picture(pictures, "background");
    const Canvas& sheet = Picture(pictures, "gfx");
    Canvas sector(static_cast<int>(vostrel::kSectorColumns * kTileSize * kScale),
                  static_cast<int>(vostrel::kSectorRows * kTileSize * kScale));
    DrawPart(sector, backdrop, kBackdropRects[0], 0, 0, 2.0 * kScale);
    constexpr std::string_view kGems[] = {vostrel::kSheetGemYellow, vostrel::kSheetGemGreen,  vostrel::kSheetGemRed,
                                          vostrel::kSheetGemPurple, vostrel::kSheetGemOrange, vostrel::kSheetGemBlack};
    int gem = 0;
    for (int y = 0; y < vostrel::kSectorRows; ++y) {
        for (int x = 0; x < vostrel::kSectorColumns; ++x) {
            const int code = grid.At(x, y);
            const double px = x * kTileSize * kScale;
            const double py = y * kTileSize * kScale;
            if (code >= 1) DrawPart(sector, tiles, kTileRects[code - 1], px, py, kScale);
            if (code == vostrel::kTileSwitch)
                DrawPart(sector, sheet, SpriteRect(vostrel::kSheetSwitchOff), px, py, kScale);
            if (code == vostrel::kTileStart) {
                DrawPart(sector, sheet, SpriteRect(vostrel::kSheetKorvanBase), px, py, kScale);
                DrawPart(sector, sheet, SpriteRect(vostrel::kSheetKorvanTop), px, py, kScale);
            }
            if (code == vostrel::kTileGemSite) {
                DrawPart(sector, sheet, SpriteRect(kGems[gem % 6]), px, py, kScale);
                ++gem;
            }
        }
    }
    return sector;
}

}  // namespace

bool WriteHelpPage(const std::string& gameSource, const std::string& outputFolder,
                   const std::vector<NamedPicture>& pictures) {
    namespace fs = std::filesystem;
    if (!plat::MakeFolder(outputFolder)) {
        std::cerr << "vostrel-media: cannot make folder " << outputFolder << '\n';
        return false;
    }
    std::error_code error;
    const std::string source = gameSource + "/media/help";
    for (const fs::directory_entry& entry : fs::directory_iterator(source, error)) {
        if (!entry.is_regular_file()) continue;
        const std::string dest = outputFolder + "/" + entry.path().filename().string();
        if (!CopySource(entry.path().string(), dest)) {
            std::cerr << "vostrel-media: cannot copy " << entry.path().string() << " to " << dest << '\n';
            return false;
        }
    }
    if (error) {
        std::cerr << "vostrel-media: cannot read " << source << ": " << error.message() << '\n';
        return false;
    }
    const Canvas& sheet = Picture(pictures, "gfx");
    return WritePng(SectorPicture(ReadSectorMap(gameSource + "/maps", "1"), pictures), outputFolder, kHelpSector) &&
           WritePng(SpriteRow(sheet, {vostrel::kSheetKorvanBase, vostrel::kSheetKorvanTop, vostrel::kSheetKorvanShield,
                                      vostrel::kSheetCrossHairs, vostrel::kSheetSwitchOff, vostrel::kSheetSwitchOn,
                                      vostrel::kSheetPickUpShield, vostrel::kSheetPickUpFlatLiner}),
                    outputFolder, kHelpCraft) &&
           WritePng(SpriteRow(sheet, {vostrel::kSheetGemYellow, vostrel::kSheetGemGreen, vostrel::kSheetGemRed,
                                      vostrel::kSheetGemPurple, vostrel::kSheetGemOrange, vostrel::kSheetGemBlack,
                                      vostrel::kSheetGemWhite}),
                    outputFolder, kHelpGems) &&
           WritePng(SpriteRow(sheet, {vostrel::kSheetSliderYellow, vostrel::kSheetPellet, vostrel::kSheetFlatLinerRed,
                                      vostrel::kSheetStalker, vostrel::kSheetSeeker, vostrel::kSheetFlatLinerBlue,
                                      vostrel::kSheetGrenadeBlue}),
                    outputFolder, kHelpShots);
}

}  // namespace vostrel_media
