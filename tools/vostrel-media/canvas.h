// Drawing helpers shared by every picture of vostrel-media: a Cairo image surface with its context, soft
// glows made by blurring a shape's coverage, seeded random numbers, and the PNG writer (the platform's image
// encoder, so the files read back exactly through the engine's loader).
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "media_table.h"
#include "pylplatform/gfx/image_load.h"
#include "pylplatform/system/random.h"

namespace vostrel_media {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
struct PatternDeleter {
    void operator()(cairo_pattern_t* pattern) const { cairo_pattern_destroy(pattern); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using ContextPtr = std::unique_ptr<cairo_t, ContextDeleter>;
using PatternPtr = std::unique_ptr<cairo_pattern_t, PatternDeleter>;

struct Rgb {
    double r = 1.0;
    double g = 1.0;
    double b = 1.0;
};

// From 0-255 components.
constexpr Rgb Rgb8(int r, int g, int b) {
    return {r / 255.0, g / 255.0, b / 255.0};
}
Rgb Mix(const Rgb& a, const Rgb& b, double t);

// A transparent ARGB32 picture and its drawing context.
class Canvas {
public:
    Canvas(int width, int height);

    cairo_t* Cr() const { return cr_.get(); }
    cairo_surface_t* Surface() const { return surface_.get(); }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Premultiplied pixels, as Cairo keeps them (rows of Stride() bytes); flushed before and marked dirty
    // after the caller's changes.
    std::uint32_t* Pixels();
    int StrideWords() const;
    void MarkDirty();

    // Draws `other` with its top-left corner at (x, y), blended over.
    void Paint(const Canvas& other, double x, double y, double alpha = 1.0);
    // Clears everything outside the rectangle to transparent (keeps art out of the gutters).
    void ClipTo(const Rect& rect);

    // The pixels as straight (not premultiplied) 0xAARRGGBB. Opaque magenta, the engine's default colour
    // key, is nudged so that no pixel disappears on loading.
    plat::gfx::Image ToImage() const;

private:
    int width_;
    int height_;
    SurfacePtr surface_;
    ContextPtr cr_;
};

// Blurs the canvas in place (three box passes, a close match of a Gaussian of about `radius` pixels).
void Blur(Canvas& canvas, int radius);

// Draws a glow of the current path of `shape`: the path filled (or stroked with `lineWidth` > 0) on a
// scratch canvas, blurred, tinted and added over `target` at `alpha`. The path of `target` is untouched.
void GlowPath(Canvas& target, const std::function<void(cairo_t*)>& shape, const Rgb& colour, int radius, double alpha,
              double lineWidth = 0.0);

// A radial light: `colour` at `alpha` in the centre falling to nothing at `radius`.
void RadialLight(cairo_t* cr, double cx, double cy, double radius, const Rgb& colour, double alpha,
                 double falloff = 2.0);

void SetColour(cairo_t* cr, const Rgb& colour, double alpha = 1.0);
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
void RegularPolygon(cairo_t* cr, double cx, double cy, double radius, int sides, double rotation);

// Uniform numbers from one seeded source; every picture draws from its own stream so that a change in
// one picture leaves the others byte for byte as they were.
class Dice {
public:
    Dice(std::uint64_t seed, std::uint64_t stream) : random_(seed * 0x9E3779B97F4A7C15ULL + stream) {}
    double Unit() { return random_.UnitFloat(); }
    double Range(double low, double high) { return low + (high - low) * Unit(); }
    int Int(int low, int high) { return random_.Range(low, high); }

private:
    plat::Random random_;
};

// Writes the canvas as `folder`/`name`.png; false (after a message on stderr) on failure.
bool WritePng(const Canvas& canvas, const std::string& folder, std::string_view name);

}  // namespace vostrel_media
