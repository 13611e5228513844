// FreeType faces and word masks of vostrel-media.
#include "lettering.h"

#include FT_OUTLINE_H

#include <algorithm>
#include <array>
#include <filesystem>
#include <stdexcept>

namespace vostrel_media {

namespace {

// Where Debian and most distributions keep the DejaVu faces.
constexpr std::array<std::string_view, 4> kFontFolders = {
    "/usr/share/fonts/truetype/dejavu",
    "/usr/share/fonts/dejavu",
    "/usr/share/fonts/TTF",
    "/usr/local/share/fonts",
};

// The first folder that has the file wins, so the order of the list matters. A missing folder
// counts as no match, and an empty string means the face was found nowhere.
std::string FindFace(std::string_view file) {
    for (const std::string_view folder : kFontFolders) {
        std::filesystem::path path = std::filesystem::path(folder) / file;
        if (std::filesystem::is_regular_file(path)) return path.string();
    }
    return {};
}

}  // namespace

// Looks for the exact face first and falls back to an upright one with a transform. Throws if
// neither exists or FreeType refuses it.
Face::Face(std::string_view faceFile, int pixelSize) {
    path_ = FindFace(faceFile);
    // Where only the core DejaVu faces are installed, the condensed and oblique ones are made from the
    // upright faces by the transforms that relate them: 90 % width, an 11-degree slant.
    FT_Matrix transform = {0x10000, 0, 0, 0x10000};
    if (path_.empty()) {
        std::string base(faceFile);
        if (const auto at = base.find("Condensed"); at != std::string::npos) {
            base.erase(at, 9);
            // The matrix is in 16.16 fixed point: 0xE666 / 0x10000 is 0.9.
            transform.xx = 0xE666;
        }
        if (const auto at = base.find("Oblique"); at != std::string::npos) {
            base.erase(at, 7);
            // Drops the hyphen left behind: "DejaVuSans-Oblique.ttf" becomes "DejaVuSans-.ttf",
            // then "DejaVuSans.ttf". "DejaVuSans-BoldOblique.ttf" needs no such step.
            if (base.ends_with("-.ttf")) base.replace(base.size() - 5, 5, ".ttf");
            // Moves each point right by 0x3800 / 0x10000, about 0.22, of its height above the
            // baseline.
            transform.xy = 0x3800;
        }
        path_ = FindFace(base);
        transformed_ = true;
    }
    if (path_.empty()) throw std::runtime_error("font face not found: " + std::string(faceFile));
    if (FT_Init_FreeType(&library_) != 0) throw std::runtime_error("FreeType did not start");
    if (FT_New_Face(library_, path_.c_str(), 0, &face_) != 0 ||
        FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        // The destructor does not run when a constructor throws, so the library is released here.
        // That also frees a face which opened but refused the size.
        FT_Done_FreeType(library_);
        throw std::runtime_error("cannot open font face " + path_);
    }
    // FreeType applies this at each glyph load, to the outline and the advance. The size metrics
    // behind Ascender and Descender stay those of the upright face.
    if (transformed_) FT_Set_Transform(face_, &transform, nullptr);
}

Face::~Face() {
    // The face must go first, since closing the library destroys its faces too.
    FT_Done_Face(face_);
    FT_Done_FreeType(library_);
}

int Face::Ascender() const {
    // Metrics are in 1/64 pixel, and adding 63 rounds up: 14.25 pixels is 912, which gives 15.
    return static_cast<int>((face_->size->metrics.ascender + 63) >> 6);
}

int Face::Descender() const {
    // FreeType gives the descender as negative below the baseline. The sign is turned so that
    // callers can add it to the ascender for a line height.
    return static_cast<int>((-face_->size->metrics.descender + 63) >> 6);
}

Glyph Face::Render(char c) const {
    // The cast keeps bytes above 127 from turning negative. A character the face lacks gets index
    // 0, its missing-glyph shape.
    const FT_UInt index = FT_Get_Char_Index(face_, static_cast<unsigned char>(c));
    if (FT_Load_Glyph(face_, index, FT_LOAD_DEFAULT) != 0 ||
        FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_NORMAL) != 0) {
        throw std::runtime_error(std::string("cannot render glyph ") + c);
    }
    // The slot belongs to the face and is overwritten by the next load, so the pixels are copied
    // out.
    const FT_GlyphSlot slot = face_->glyph;
    Glyph glyph;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = static_cast<int>(slot->bitmap.width);
    glyph.rows = static_cast<int>(slot->bitmap.rows);
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * glyph.rows);
    for (int y = 0; y < glyph.rows; ++y) {
        // Source rows are pitch bytes apart, which may be more than the width. The copy is packed
        // without gaps.
        const unsigned char* row = slot->bitmap.buffer + static_cast<std::ptrdiff_t>(y) * slot->bitmap.pitch;
        std::copy_n(row, glyph.width, glyph.coverage.begin() + static_cast<std::ptrdiff_t>(y) * glyph.width);
    }
    return glyph;
}

// Measures all glyphs first, then draws them, because the canvas size depends on the ink of the
// whole text.
TextMask::TextMask(const Face& face, std::string_view text, int tracking, int pad) {
    std::vector<Glyph> glyphs;
    int pen = 0;
    int minX = 0;
    // Starting at 1 keeps the canvas at least a pixel wide for empty text.
    int maxX = 1;
    std::vector<int> pens;
    for (const char c : text) {
        glyphs.push_back(face.Render(c));
        const Glyph& g = glyphs.back();
        pens.push_back(pen);
        minX = std::min(minX, pen + g.left);
        maxX = std::max(maxX, pen + g.left + g.width);
        pen += g.advance + tracking;
    }
    const int ascender = face.Ascender();
    baseline_ = ascender + pad;
    canvas_ = std::make_unique<Canvas>(maxX - minX + 2 * pad, ascender + face.Descender() + 2 * pad);
    std::uint32_t* pixels = canvas_->Pixels();
    const int stride = canvas_->StrideWords();
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& g = glyphs[i];
        // Subtracting minX shifts the word right when its ink starts left of the pen: a first
        // glyph with left -2 begins at pad.
        const int ox = pens[i] + g.left - minX + pad;
        const int oy = baseline_ - g.top;
        for (int y = 0; y < g.rows; ++y) {
            for (int x = 0; x < g.width; ++x) {
                const int px = ox + x;
                const int py = oy + y;
                if (px < 0 || py < 0 || px >= canvas_->Width() || py >= canvas_->Height()) continue;
                const std::uint32_t a = g.coverage[static_cast<std::size_t>(y) * g.width + x];
                std::uint32_t& out = pixels[static_cast<std::size_t>(py) * stride + px];
                // Where neighbouring glyphs overlap, the stronger coverage wins, so the sum cannot
                // overflow a byte. All four channels get the same value, which is white in
                // premultiplied form.
                const std::uint32_t merged = std::max(out >> 24, a);
                out = merged << 24 | merged << 16 | merged << 8 | merged;
            }
        }
    }
    canvas_->MarkDirty();
}

}  // namespace vostrel_media
