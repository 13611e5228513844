// The pictures and fonts vostrel-media makes, one call each: every call draws one file of the media table
// (media_table.h) and returns it as a canvas, so that the writer and the contact sheet share the drawing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "canvas.h"
#include "media_table.h"

namespace vostrel_media {

Canvas DrawTileSet(std::uint64_t seed);      // tiles.cpp
Canvas DrawBackdrop(std::uint64_t seed);     // tiles.cpp
Canvas DrawSpriteSheet(std::uint64_t seed);  // sprites.cpp
Canvas DrawEffects(std::uint64_t seed);      // effects.cpp
Canvas DrawPanel(std::uint64_t seed);        // title.cpp
Canvas DrawTitle(std::uint64_t seed);        // title.cpp, the 998 x 250 picture cut into two halves
Canvas DrawSplash(std::uint64_t seed);       // title.cpp, the 800 x 250 picture cut into two halves

// The light rail the bottom line of the screen is written on: a pale steel bar with a lit top rim, at (x, y)
// and w x h in the canvas's pixels, its rims and glow scaled by `scale` (0.5 in the backdrop the game draws
// doubled). With `fadeEnds` its ends fade out over the outer six pixels (tiles.cpp).
void DrawBottomRail(Canvas& canvas, double x, double y, double w, double h, double scale, bool fadeEnds);

// A bitmap font: its glyph picture and the text of its description file.
struct BitmapFont {
    Canvas texture;
    std::string description;
    int height = 0;
    std::vector<Rect> glyphs;  // characters 32 to 126: place and width in the texture
};
BitmapFont MakeBitmapFont(const FontSpec& spec);  // fonts.cpp

// Every picture of the table in table order, with its name.
struct NamedPicture {
    std::string name;
    Canvas canvas;
};
std::vector<NamedPicture> DrawAllPictures(std::uint64_t seed);

// The contact sheet: every picture on a checked ground, labelled, and a line of each font (preview.cpp).
Canvas DrawContactSheet(const std::vector<NamedPicture>& pictures, const std::vector<BitmapFont>& fonts);

}  // namespace vostrel_media
