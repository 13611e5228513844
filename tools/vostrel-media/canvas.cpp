// Cairo canvases, blur and glow, and the PNG writer of vostrel-media.
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <vector>

#include "pylplatform/gfx/image_save.h"

namespace vostrel_media {

namespace {

// Draws on Cairo image surfaces and turns the result into PNG files. Shapes go through a Canvas's
// context, while Blur copies the raw pixels out, runs BoxPass over the copy and writes it back.
// GlowPath joins the two: it draws on a scratch canvas, blurs that and paints it over the target.
// Pixels stay premultiplied until ToImage, which WritePng calls, makes them straight. Code that
// changes pixels directly calls Pixels before and MarkDirty after.
constexpr std::uint32_t kOpaqueMagenta = 0xFFFF00FFU;

// One horizontal and one vertical box pass of half-width `r` over premultiplied ARGB words.
void BoxPass(std::vector<std::uint32_t>& pixels, int width, int height, int r, bool horizontal) {
    const int lines = horizontal ? height : width;
    const int length = horizontal ? width : height;
    std::vector<std::uint32_t> line(static_cast<std::size_t>(length));
    for (int l = 0; l < lines; ++l) {
        const auto at = [&](int i) -> std::uint32_t& {
            const int x = horizontal ? i : l;
            const int y = horizontal ? l : i;
            return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
        };
        // The line is copied first because the results overwrite it while the sliding window still
        // has to subtract the old values.
        for (int i = 0; i < length; ++i) line[static_cast<std::size_t>(i)] = at(i);
        std::uint32_t sum[4] = {0, 0, 0, 0};
        const auto add = [&](int i, int sign) {
            // Positions outside the line add nothing, yet the divisor stays the full span, so
            // colour near the border fades as if transparent pixels lay beyond it.
            if (i < 0 || i >= length) return;
            const std::uint32_t p = line[static_cast<std::size_t>(i)];
            for (int c = 0; c < 4; ++c) {
                const std::uint32_t v = (p >> (8 * c)) & 0xFFU;
                sum[c] = sign > 0 ? sum[c] + v : sum[c] - v;
            }
        };
        // Loads the window for pixel 0 except its right end, which the main loop adds before it
        // writes and matches by dropping the left end afterwards.
        for (int i = -r; i < r; ++i) add(i, 1);
        const std::uint32_t span = static_cast<std::uint32_t>(2 * r + 1);
        for (int i = 0; i < length; ++i) {
            add(i + r, 1);
            std::uint32_t out = 0;
            // Adding half the span rounds to nearest. With r = 1, a channel reading 0, 0, 255, 0,
            // 0 becomes 0, 85, 85, 85, 0. The sum is at most 255 times the span, so the result
            // fits its byte.
            for (int c = 0; c < 4; ++c) out |= ((sum[c] + span / 2) / span) << (8 * c);
            at(i) = out;
            add(i - r, -1);
        }
    }
}

}  // namespace

// t = 0 gives a and t = 1 gives b; t is not clamped, so values outside that range extrapolate.
Rgb Mix(const Rgb& a, const Rgb& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_.get())) {
    cairo_set_antialias(cr_.get(), CAIRO_ANTIALIAS_GOOD);
}

std::uint32_t* Canvas::Pixels() {
    cairo_surface_flush(surface_.get());
    return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface_.get()));
}

int Canvas::StrideWords() const {
    // Cairo gives the stride in bytes and an ARGB32 pixel has four. A row may be longer than the
    // width, so rows are stepped by this value.
    return cairo_image_surface_get_stride(surface_.get()) / 4;
}

void Canvas::MarkDirty() {
    cairo_surface_mark_dirty(surface_.get());
}

void Canvas::Paint(const Canvas& other, double x, double y, double alpha) {
    cairo_save(cr_.get());
    cairo_set_source_surface(cr_.get(), other.Surface(), x, y);
    cairo_paint_with_alpha(cr_.get(), alpha);
    cairo_restore(cr_.get());
}

void Canvas::ClipTo(const Rect& rect) {
    cairo_t* cr = cr_.get();
    cairo_save(cr);
    // Under the even-odd rule the area inside both rectangles is crossed twice and left unfilled,
    // so the clearing fill hits just the surroundings. No clip stays set, and later drawing can
    // reach outside again.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_rectangle(cr, 0, 0, width_, height_);
    cairo_rectangle(cr, rect.x, rect.y, rect.w, rect.h);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    cairo_restore(cr);
}

plat::gfx::Image Canvas::ToImage() const {
    cairo_surface_flush(surface_.get());
    const auto* data = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface_.get()));
    const int stride = StrideWords();
    plat::gfx::Image image;
    image.width = width_;
    image.height = height_;
    image.pixels.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const std::uint32_t p = data[static_cast<std::size_t>(y) * stride + x];
            const std::uint32_t a = p >> 24;
            std::uint32_t out = 0;
            // Fully transparent pixels become 0, which also avoids dividing by a zero alpha.
            if (a != 0) {
                const auto straight = [a](std::uint32_t c) {
                    // Undoes the premultiplication with rounding: alpha 128 and channel 64 give
                    // (16320 + 64) / 128 = 128. The limit of 255 keeps a channel larger than its
                    // alpha from spilling into the next one.
                    return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a);
                };
                out = (a << 24) | (straight((p >> 16) & 0xFFU) << 16) | (straight((p >> 8) & 0xFFU) << 8) |
                      straight(p & 0xFFU);
            }
            // Red drops from 255 to 254; magenta with any lower alpha is left alone.
            if (out == kOpaqueMagenta) out = 0xFFFE00FFU;
            image.pixels[static_cast<std::size_t>(y) * width_ + x] = out;
        }
    }
    return image;
}

void Blur(Canvas& canvas, int radius) {
    if (radius < 1) return;
    const int width = canvas.Width();
    const int height = canvas.Height();
    std::uint32_t* data = canvas.Pixels();
    const int stride = canvas.StrideWords();
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        std::copy_n(data + static_cast<std::size_t>(y) * stride, width, &pixels[y * width]);
    // Half the radius, but at least 1, is the half-width of each box: radius 6 gives 3, a window
    // of 7 pixels, while radius 1 still blurs.
    const int r = std::max(1, radius / 2);
    for (int pass = 0; pass < 3; ++pass) {
        BoxPass(pixels, width, height, r, true);
        BoxPass(pixels, width, height, r, false);
    }
    for (int y = 0; y < height; ++y)
        std::copy_n(&pixels[y * width], width, data + static_cast<std::size_t>(y) * stride);
    canvas.MarkDirty();
}

void GlowPath(Canvas& target, const std::function<void(cairo_t*)>& shape, const Rgb& colour, int radius, double alpha,
              double lineWidth) {
    Canvas scratch(target.Width(), target.Height());
    cairo_t* cr = scratch.Cr();
    // The callback should just build a path: colour and line width are set after it, and the
    // stroke or fill below uses the path up. It runs on the scratch context, so a transform set on
    // the target is not in force here.
    shape(cr);
    SetColour(cr, colour);
    if (lineWidth > 0.0) {
        cairo_set_line_width(cr, lineWidth);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
    Blur(scratch, radius);
    cairo_t* out = target.Cr();
    cairo_save(out);
    cairo_set_operator(out, CAIRO_OPERATOR_OVER);
    cairo_set_source_surface(out, scratch.Surface(), 0, 0);
    cairo_paint_with_alpha(out, alpha);
    cairo_restore(out);
}

void RadialLight(cairo_t* cr, double cx, double cy, double radius, const Rgb& colour, double alpha, double falloff) {
    const PatternPtr pattern(cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius));
    // Cairo blends linearly between stops, so nine of them approximate the power curve. With
    // falloff 2 the light halfway out has a quarter of alpha; any positive falloff reaches zero at
    // the rim.
    constexpr int kStops = 8;
    for (int i = 0; i <= kStops; ++i) {
        const double t = static_cast<double>(i) / kStops;
        cairo_pattern_add_color_stop_rgba(pattern.get(), t, colour.r, colour.g, colour.b,
                                          alpha * std::pow(1.0 - t, falloff));
    }
    cairo_save(cr);
    cairo_set_source(cr, pattern.get());
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_restore(cr);
}

void SetColour(cairo_t* cr, const Rgb& colour, double alpha) {
    cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, alpha);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
    // Starting a new sub-path keeps Cairo from drawing a line from an earlier point to the first
    // corner. Cairo joins the arcs with the straight sides; the radius should not exceed half of
    // the shorter side.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - radius, y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, x + radius, y + h - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void RegularPolygon(cairo_t* cr, double cx, double cy, double radius, int sides, double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < sides; ++i) {
        // Subtracting a quarter turn puts the first corner at the top, as y grows downwards. Four
        // sides without rotation give top, right, bottom, left.
        const double a = rotation + 2 * M_PI * i / sides - M_PI / 2;
        cairo_line_to(cr, cx + radius * std::cos(a), cy + radius * std::sin(a));
    }
    cairo_close_path(cr);
}

bool WritePng(const Canvas& canvas, const std::string& folder, std::string_view name) {
    const std::string path = folder + "/" + std::string(name) + ".png";
    const plat::gfx::Image image = canvas.ToImage();
    if (plat::gfx::Failed(plat::gfx::SaveImageToFile(path, plat::gfx::ImageFileType::kPng, image))) {
        std::cerr << "vostrel-media: cannot write " << path << '\n';
        return false;
    }
    return true;
}

}  // namespace vostrel_media
