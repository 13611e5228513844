// Lettering with FreeType from the installed DejaVu faces: single glyphs for the bitmap fonts and whole
// words as coverage masks that the pictures fill with colours, gradients and glows.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "canvas.h"

namespace vostrel_media {

// One rendered glyph: coverage rows, its place against the pen (left bearing, rise above the baseline) and
// the pen advance, in whole pixels.
struct Glyph {
    int left = 0;
    int top = 0;
    int width = 0;
    int rows = 0;
    int advance = 0;
    std::vector<std::uint8_t> coverage;  // width x rows, 0 to 255
};

class Face {
public:
    // Opens `faceFile` (a DejaVu file name) from the system's font folders at `pixelSize`. A condensed or
    // oblique face that is not installed is made from its upright face. Throws std::runtime_error when no
    // usable face is found.
    Face(std::string_view faceFile, int pixelSize);
    ~Face();
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    Glyph Render(char c) const;
    int Ascender() const;   // pixels above the baseline of the line box
    int Descender() const;  // pixels below it
    const std::string& Path() const { return path_; }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    std::string path_;
    bool transformed_ = false;
};

// A word set in `face` as a white coverage mask, with `tracking` extra pixels between letters; the
// baseline lies at Baseline() from the top and the mask has `pad` blank pixels all round (room for glows).
class TextMask {
public:
    TextMask(const Face& face, std::string_view text, int tracking = 0, int pad = 0);
    const Canvas& Mask() const { return *canvas_; }
    int Width() const { return canvas_->Width(); }
    int Height() const { return canvas_->Height(); }
    int Baseline() const { return baseline_; }

private:
    std::unique_ptr<Canvas> canvas_;
    int baseline_ = 0;
};

}  // namespace vostrel_media
