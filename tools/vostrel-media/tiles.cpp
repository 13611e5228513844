// The tile set (walls in sixteen joins, the three pads, the cracked walls) and the backdrop: the floor of
// every sector, a dark blue grid of one 20-pixel square per 40-pixel map cell that the game draws doubled,
// with the light rail at its foot that the bottom line of the screen is written on.
#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "media.h"

namespace vostrel_media {

namespace {

const Rgb kSteelTop = Rgb8(58, 72, 96);
const Rgb kSteelBottom = Rgb8(30, 38, 54);
const Rgb kRim = Rgb8(90, 210, 255);
const Rgb kFloor = Rgb8(9, 14, 26);
const Rgb kGrid = Rgb8(34, 86, 120);

// One wall tile at (x, y): a plate whose open sides carry a bevel and a glowing rim; joined sides run
// to the edge so that neighbouring walls read as one block.
void DrawWall(Canvas& canvas, int x, int y, int joins, Dice& dice) {
    cairo_t* cr = canvas.Cr();
    const double s = kTileSize;
    const bool n = (joins & kWallNorth) != 0;
    const bool e = (joins & kWallEast) != 0;
    const bool so = (joins & kWallSouth) != 0;
    const bool w = (joins & kWallWest) != 0;
    const double inset = 2.0;
    const double l = x + (w ? 0.0 : inset);
    const double t = y + (n ? 0.0 : inset);
    const double r = x + s - (e ? 0.0 : inset);
    const double b = y + s - (so ? 0.0 : inset);

    const PatternPtr plate(cairo_pattern_create_linear(x, y, x + s * 0.4, y + s));
    cairo_pattern_add_color_stop_rgb(plate.get(), 0, kSteelTop.r, kSteelTop.g, kSteelTop.b);
    cairo_pattern_add_color_stop_rgb(plate.get(), 1, kSteelBottom.r, kSteelBottom.g, kSteelBottom.b);
    cairo_rectangle(cr, l, t, r - l, b - t);
    cairo_set_source(cr, plate.get());
    cairo_fill(cr);

    // Panel seams and rivets.
    cairo_set_line_width(cr, 1.0);
    SetColour(cr, Rgb8(14, 18, 28), 0.8);
    cairo_rectangle(cr, x + 8.5, y + 8.5, s - 17, s - 17);
    cairo_stroke(cr);
    SetColour(cr, Rgb8(110, 130, 160), 0.35);
    cairo_move_to(cr, x + 9.5, y + s - 8.5);
    cairo_line_to(cr, x + 9.5, y + 9.5);
    cairo_line_to(cr, x + s - 8.5, y + 9.5);
    cairo_stroke(cr);
    for (const auto& [rx, ry] : {std::pair{5.5, 5.5}, {s - 5.5, 5.5}, {5.5, s - 5.5}, {s - 5.5, s - 5.5}}) {
        SetColour(cr, Rgb8(12, 16, 24), 0.9);
        cairo_arc(cr, x + rx, y + ry, 1.4, 0, 2 * M_PI);
        cairo_fill(cr);
        SetColour(cr, Rgb8(150, 170, 200), 0.6);
        cairo_arc(cr, x + rx - 0.4, y + ry - 0.4, 0.6, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    // A few vents of varying length, so that a long wall is not one repeated picture.
    const int vents = dice.Int(2, 4);
    for (int i = 0; i < vents; ++i) {
        SetColour(cr, Rgb8(10, 14, 22), 0.7);
        const double vy = y + 13.5 + i * 4;
        cairo_move_to(cr, x + 13, vy);
        cairo_line_to(cr, x + 13 + dice.Range(6, 14), vy);
        cairo_stroke(cr);
    }
    // A small status light in the middle panel.
    SetColour(cr, kRim, 0.9);
    cairo_rectangle(cr, x + s - 14, y + s - 14, 3, 2);
    cairo_fill(cr);

    // Bevel and rim on the open sides.
    const auto side = [&](bool open, double x0, double y0, double x1, double y1, const Rgb& bevel, double a) {
        if (!open) return;
        cairo_set_line_width(cr, 2.0);
        SetColour(cr, bevel, a);
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
        cairo_stroke(cr);
    };
    side(!n, l, t + 1, r, t + 1, Rgb8(150, 175, 210), 0.8);
    side(!w, l + 1, t, l + 1, b, Rgb8(120, 145, 180), 0.7);
    side(!so, l, b - 1, r, b - 1, Rgb8(6, 8, 14), 0.9);
    side(!e, r - 1, t, r - 1, b, Rgb8(10, 12, 20), 0.9);
    const auto rim = [&](cairo_t* c) {
        if (!n) {
            cairo_move_to(c, l, t + 0.5);
            cairo_line_to(c, r, t + 0.5);
        }
        if (!so) {
            cairo_move_to(c, l, b - 0.5);
            cairo_line_to(c, r, b - 0.5);
        }
        if (!w) {
            cairo_move_to(c, l + 0.5, t);
            cairo_line_to(c, l + 0.5, b);
        }
        if (!e) {
            cairo_move_to(c, r - 0.5, t);
            cairo_line_to(c, r - 0.5, b);
        }
    };
    GlowPath(canvas, rim, kRim, 3, 0.9, 2.0);
    cairo_set_line_width(cr, 1.0);
    SetColour(cr, kRim, 0.95);
    rim(cr);
    cairo_stroke(cr);
}

// Cracks over a wall tile: dark splits with a hot edge and chipped corners.
void DrawCracks(Canvas& canvas, int x, int y, Dice& dice) {
    cairo_t* cr = canvas.Cr();
    const double cx = x + dice.Range(15, 25);
    const double cy = y + dice.Range(15, 25);
    const int arms = dice.Int(4, 6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (int a = 0; a < arms; ++a) {
        double angle = 2 * M_PI * (a + dice.Range(-0.3, 0.3)) / arms;
        double px = cx;
        double py = cy;
        cairo_move_to(cr, px, py);
        const int steps = dice.Int(3, 5);
        for (int i = 0; i < steps; ++i) {
            angle += dice.Range(-0.6, 0.6);
            const double len = dice.Range(3.5, 6.5);
            px = std::clamp(px + std::cos(angle) * len, x + 1.0, x + 39.0);
            py = std::clamp(py + std::sin(angle) * len, y + 1.0, y + 39.0);
            cairo_line_to(cr, px, py);
        }
    }
    cairo_set_line_width(cr, 2.2);
    SetColour(cr, Rgb8(255, 130, 50), 0.4);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 1.3);
    SetColour(cr, Rgb8(4, 4, 8), 0.95);
    cairo_stroke(cr);
    RadialLight(cr, cx, cy, 6, Rgb8(255, 150, 60), 0.35);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
}

// A glass window through a wall whose south side is open, in the rows the bottom line takes on the bottom
// wall row: there it shows the backdrop's light rail under the text, elsewhere the dark floor. It runs to
// the edge on joined sides, so that a row of walls has one long window.
void CutWindow(Canvas& canvas, int joins) {
    cairo_t* cr = canvas.Cr();
    const double l = (joins & kWallWest) != 0 ? 0.0 : 4.0;
    const double r = (joins & kWallEast) != 0 ? kTileSize : kTileSize - 4.0;
    const double t = kWallWindowTop;
    const double b = kWallWindowBottom;
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(cr, l, t, r - l, b - t);
    cairo_fill(cr);
    cairo_restore(cr);
    SetColour(cr, Rgb8(120, 200, 255), 0.08);
    cairo_rectangle(cr, l, t, r - l, b - t);
    cairo_fill(cr);
    // A shadowed lip above and a lit rim below, each one pixel inside the window.
    cairo_set_line_width(cr, 1.0);
    SetColour(cr, Rgb8(6, 8, 14), 0.9);
    cairo_move_to(cr, l, t + 0.5);
    cairo_line_to(cr, r, t + 0.5);
    cairo_stroke(cr);
    SetColour(cr, kRim, 0.8);
    cairo_move_to(cr, l, b - 0.5);
    cairo_line_to(cr, r, b - 0.5);
    cairo_stroke(cr);
}

// The pads are sockets let into the floor; the switch, port and gem-site sprites sit over them.
void DrawPad(Canvas& canvas, int x, int y, const Rgb& light, int sides) {
    cairo_t* cr = canvas.Cr();
    const double cx = x + 20;
    const double cy = y + 20;
    RoundedRect(cr, x + 1.5, y + 1.5, 37, 37, 4);
    const PatternPtr base(cairo_pattern_create_linear(x, y, x, y + 40));
    cairo_pattern_add_color_stop_rgb(base.get(), 0, 0.16, 0.19, 0.25);
    cairo_pattern_add_color_stop_rgb(base.get(), 1, 0.07, 0.09, 0.13);
    cairo_set_source(cr, base.get());
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.0);
    SetColour(cr, Mix(light, Rgb8(0, 0, 0), 0.4), 0.9);
    cairo_stroke(cr);
    // Corner brackets.
    SetColour(cr, light, 0.85);
    cairo_set_line_width(cr, 1.5);
    for (const auto& [dx, dy] : {std::pair{1, 1}, {-1, 1}, {1, -1}, {-1, -1}}) {
        const double bx = cx + dx * 15.5;
        const double by = cy + dy * 15.5;
        cairo_move_to(cr, bx, by - dy * 5);
        cairo_line_to(cr, bx, by);
        cairo_line_to(cr, bx - dx * 5, by);
        cairo_stroke(cr);
    }
    RegularPolygon(cr, cx, cy, 11, sides, sides == 8 ? M_PI / 8 : 0);
    SetColour(cr, Rgb8(4, 6, 10), 0.9);
    cairo_fill_preserve(cr);
    SetColour(cr, light, 0.9);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    RadialLight(cr, cx, cy, 10, light, 0.35);
}

}  // namespace

void DrawBottomRail(Canvas& canvas, double x, double y, double w, double h, double scale, bool fadeEnds) {
    Canvas rail(canvas.Width(), canvas.Height());
    cairo_t* cr = rail.Cr();
    const auto shape = [&](cairo_t* g) { RoundedRect(g, x, y, w, h, 4 * scale); };
    GlowPath(rail, shape, Rgb8(40, 170, 255), static_cast<int>(std::lround(6 * scale)), 0.8, 2 * scale);
    // Pale steel, lit from above, light enough for black and dark blue text.
    shape(cr);
    const PatternPtr plate(cairo_pattern_create_linear(0, y, 0, y + h));
    cairo_pattern_add_color_stop_rgb(plate.get(), 0.0, 0.93, 0.96, 0.99);
    cairo_pattern_add_color_stop_rgb(plate.get(), 0.5, 0.86, 0.90, 0.95);
    cairo_pattern_add_color_stop_rgb(plate.get(), 1.0, 0.78, 0.83, 0.90);
    cairo_set_source(cr, plate.get());
    cairo_fill(cr);
    // Fine brushed lines, and the lit rim along the top edge and a shadow along the bottom edge.
    cairo_set_line_width(cr, scale);
    SetColour(cr, Rgb8(255, 255, 255), 0.25);
    for (double ly = y + 4 * scale; ly < y + h - 3 * scale; ly += 3 * scale) {
        cairo_move_to(cr, x + 4 * scale, ly);
        cairo_line_to(cr, x + w - 4 * scale, ly);
    }
    cairo_stroke(cr);
    cairo_set_line_width(cr, 2 * scale);
    SetColour(cr, kRim, 0.95);
    cairo_move_to(cr, x + 2 * scale, y + scale);
    cairo_line_to(cr, x + w - 2 * scale, y + scale);
    cairo_stroke(cr);
    SetColour(cr, Rgb8(40, 60, 90), 0.8);
    cairo_move_to(cr, x + 2 * scale, y + h - scale);
    cairo_line_to(cr, x + w - 2 * scale, y + h - scale);
    cairo_stroke(cr);
    if (!fadeEnds) {
        canvas.Paint(rail, 0, 0);
        return;
    }
    // Ends that fade out over the picture's outer six pixels, so that overlapping panels join seamlessly.
    const double fade = 6.0 / w;
    const PatternPtr mask(cairo_pattern_create_linear(x, 0, x + w, 0));
    cairo_pattern_add_color_stop_rgba(mask.get(), 0.0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(mask.get(), fade, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(mask.get(), 1 - fade, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(mask.get(), 1.0, 0, 0, 0, 0);
    cairo_set_source_surface(canvas.Cr(), rail.Surface(), 0, 0);
    cairo_mask(canvas.Cr(), mask.get());
}

Canvas DrawTileSet(std::uint64_t seed) {
    Canvas canvas(kPictures[0].width, kPictures[0].height);
    Dice dice(seed, 1);
    // Each tile is drawn on its own canvas, so that no glow reaches the gutter or a neighbour.
    const auto place = [&](int tile, const std::function<void(Canvas&)>& draw) {
        Canvas one(kTileSize, kTileSize);
        draw(one);
        canvas.Paint(one, TileX(tile), TileY(tile));
    };
    const auto window = [](Canvas& one, int joins) {
        if ((joins & kWallSouth) == 0) CutWindow(one, joins);
    };
    for (int v = 1; v <= kWallVariants; ++v) {
        place(v, [&](Canvas& one) {
            DrawWall(one, 0, 0, v - 1, dice);
            window(one, v - 1);
        });
    }
    place(kTileSwitch, [](Canvas& one) { DrawPad(one, 0, 0, Rgb8(120, 255, 140), 4); });
    place(kTileStart, [](Canvas& one) { DrawPad(one, 0, 0, Rgb8(90, 210, 255), 6); });
    place(kTileGemSite, [](Canvas& one) { DrawPad(one, 0, 0, Rgb8(210, 120, 255), 8); });
    for (int v = 1; v <= kWallVariants; ++v) {
        place(kTileFirstCracked + v - 1, [&](Canvas& one) {
            DrawWall(one, 0, 0, v - 1, dice);
            DrawCracks(one, 0, 0, dice);
            window(one, v - 1);
        });
    }
    return canvas;
}

Canvas DrawBackdrop(std::uint64_t seed) {
    const PictureSpec& spec = kPictures[1];
    Canvas canvas(spec.width, spec.height);
    cairo_t* cr = canvas.Cr();
    Dice dice(seed, 2);
    SetColour(cr, kFloor);
    cairo_paint(cr);
    const int cols = spec.width / kBackdropCell;
    const int rows = spec.height / kBackdropCell;
    // Floor plates of slightly different shades, some with a faint inner panel.
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const double shade = dice.Range(-0.012, 0.02);
            SetColour(cr, {kFloor.r + shade, kFloor.g + shade * 1.2, kFloor.b + shade * 1.6});
            cairo_rectangle(cr, c * kBackdropCell, r * kBackdropCell, kBackdropCell, kBackdropCell);
            cairo_fill(cr);
            if (dice.Int(0, 6) == 0) {
                SetColour(cr, kGrid, 0.18);
                cairo_set_line_width(cr, 1.0);
                cairo_rectangle(cr, c * kBackdropCell + 4.5, r * kBackdropCell + 4.5, 11, 11);
                cairo_stroke(cr);
            }
        }
    }
    // Two broad soft lights so that the floor is not flat.
    RadialLight(cr, spec.width * 0.3, spec.height * 0.35, 260, Rgb8(30, 80, 130), 0.28, 1.6);
    RadialLight(cr, spec.width * 0.78, spec.height * 0.72, 220, Rgb8(70, 40, 120), 0.22, 1.6);
    // The grid on the cell borders, with a glow and brighter nodes at the crossings.
    const auto grid = [&](cairo_t* c) {
        for (int i = 0; i <= cols; ++i) {
            cairo_move_to(c, i * kBackdropCell, 0);
            cairo_line_to(c, i * kBackdropCell, spec.height);
        }
        for (int i = 0; i <= rows; ++i) {
            cairo_move_to(c, 0, i * kBackdropCell);
            cairo_line_to(c, spec.width, i * kBackdropCell);
        }
    };
    GlowPath(canvas, grid, Rgb8(40, 140, 200), 4, 0.45, 2.0);
    grid(cr);
    cairo_set_line_width(cr, 1.0);
    SetColour(cr, kGrid, 0.85);
    cairo_stroke(cr);
    for (int r = 0; r <= rows; ++r) {
        for (int c = 0; c <= cols; ++c) {
            const double bright = dice.Int(0, 9) == 0 ? 0.9 : 0.45;
            RadialLight(cr, c * kBackdropCell, r * kBackdropCell, 3.5, Rgb8(110, 210, 255), bright);
        }
    }
    // Fine noise, then a vignette towards the edges.
    std::uint32_t* pixels = canvas.Pixels();
    const int stride = canvas.StrideWords();
    for (int y = 0; y < spec.height; ++y) {
        for (int x = 0; x < spec.width; ++x) {
            std::uint32_t& p = pixels[static_cast<std::size_t>(y) * stride + x];
            const int n = dice.Int(-3, 3);
            std::uint32_t out = 0xFF000000U;
            for (int ch = 0; ch < 3; ++ch) {
                const int v = std::clamp(static_cast<int>((p >> (8 * ch)) & 0xFFU) + n, 0, 255);
                out |= static_cast<std::uint32_t>(v) << (8 * ch);
            }
            p = out;
        }
    }
    canvas.MarkDirty();
    const PatternPtr vignette(cairo_pattern_create_radial(spec.width / 2.0, spec.height / 2.0, spec.height * 0.45,
                                                          spec.width / 2.0, spec.height / 2.0, spec.width * 0.62));
    cairo_pattern_add_color_stop_rgba(vignette.get(), 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(vignette.get(), 1, 0, 0, 0, 0.55);
    cairo_set_source(cr, vignette.get());
    cairo_paint(cr);
    // The rail at the foot, over the vignette so that its ends are as light as its middle; the backdrop
    // is drawn doubled, so it is drawn at half size.
    const double railTop = (kBottomRailTop - kBackdropTop) / 2.0;
    DrawBottomRail(canvas, 1, railTop, spec.width - 2, (kBottomRailBottom - kBottomRailTop) / 2.0, 0.5, false);
    return canvas;
}

}  // namespace vostrel_media
