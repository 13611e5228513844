// The effects image: white and grey pieces on transparent for the engine's explosion and particle presets,
// which tint, turn, scale and fade them. Each piece is drawn on a canvas of its own rectangle (keeping a
// pixel clear where the preset rectangles touch), so that nothing spills into a neighbour.
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "media.h"

namespace vostrel_media {

namespace {

// Fills one sheet with small light and debris pictures, each made of Cairo paths, gradients and
// radial lights. DrawEffects hands a label prefix and a drawing callback to a local helper, which
// runs the callback on a fresh canvas for every matching rectangle and paints the result onto the
// sheet. The shape functions take their centre from the canvas they are given, so one function
// serves rectangles of different sizes. The random shapes draw from one shared Dice, so the order
// of the calls, and of the draws inside each shape, is part of the result for a seed.
const Rgb kWhite = Rgb8(255, 255, 255);

// A soft cloud of overlapping puffs inside w x h.
void Cloud(Canvas& c, Dice& dice, int puffs, double grey) {
    cairo_t* cr = c.Cr();
    const double w = c.Width();
    const double h = c.Height();
    // Puff distances and radii are fractions of this, half the shorter side less one pixel, so the
    // cloud grows with its rectangle.
    const double base = std::min(w, h) / 2.0 - 1.0;
    for (int i = 0; i < puffs; ++i) {
        const double a = dice.Range(0, 2 * M_PI);
        const double d = dice.Range(0, base * 0.45);
        const double r = dice.Range(base * 0.45, base * 0.62);
        // The spread leans towards dark: a grey of 0.8 gives shades from 0.68 to 0.88. A grey much
        // above 0.92 could push a shade past 1.
        const double shade = grey + dice.Range(-0.12, 0.08);
        RadialLight(cr, w / 2 + d * std::cos(a), h / 2 + d * std::sin(a), r, {shade, shade, shade}, 0.55, 1.4);
    }
    // Painted last, so the middle is brighter than the puffs under it.
    RadialLight(cr, w / 2, h / 2, base * 0.7, kWhite, 0.5, 1.5);
}

// Spikes from the centre and a hot core.
void Burst(Canvas& c, Dice& dice, int spikes, double inner, double outer) {
    cairo_t* cr = c.Cr();
    const double cx = c.Width() / 2.0;
    const double cy = c.Height() / 2.0;
    const double limit = std::min(cx, cy) - 1.0;
    // The dice are rolled while the path is laid, so a second call would give a different outline.
    // It is therefore run just once here.
    const auto shape = [&](cairo_t* g) {
        cairo_new_path(g);
        for (int i = 0; i < spikes * 2; ++i) {
            // Tips and valleys alternate at steps of pi / spikes. With 11 spikes that is about
            // 0.29 radians, more than twice the 0.08 jitter, so neighbouring points cannot swap
            // places and cross the outline.
            const double a = i * M_PI / spikes + dice.Range(-0.08, 0.08);
            // Even points are tips, odd ones valleys. An outer of 30 gives tips 22.5 to 30 pixels
            // long, cut to the limit on a small canvas.
            const double r = i % 2 == 0 ? std::min(limit, outer * dice.Range(0.75, 1.0)) : inner;
            cairo_line_to(g, cx + r * std::cos(a), cy + r * std::sin(a));
        }
        cairo_close_path(g);
    };
    shape(cr);
    const PatternPtr fill(cairo_pattern_create_radial(cx, cy, 0, cx, cy, outer));
    cairo_pattern_add_color_stop_rgba(fill.get(), 0, 1, 1, 1, 1.0);
    cairo_pattern_add_color_stop_rgba(fill.get(), 0.5, 0.85, 0.85, 0.85, 0.8);
    // Alpha reaches zero exactly at the outer radius, so a full-length tip melts away while a
    // shorter one ends slightly visible.
    cairo_pattern_add_color_stop_rgba(fill.get(), 1, 0.6, 0.6, 0.6, 0.0);
    cairo_set_source(cr, fill.get());
    cairo_fill(cr);
    // At 1.8 times the inner radius the core covers the valleys: 7 gives 12.6 pixels.
    RadialLight(cr, cx, cy, inner * 1.8, kWhite, 1.0, 1.2);
}

// Lays the same circle twice, first for a soft glow and then for a crisp line half as wide as the
// given width, so a width of 3 gets a 1.5-pixel line.
void Ring(Canvas& c, double radius, double width, double alpha) {
    const double cx = c.Width() / 2.0;
    const double cy = c.Height() / 2.0;
    const auto circle = [&](cairo_t* g) {
        // Without a new sub-path, Cairo would join the arc to whatever current point the context
        // still has with a straight line.
        cairo_new_sub_path(g);
        cairo_arc(g, cx, cy, radius, 0, 2 * M_PI);
    };
    GlowPath(c, circle, kWhite, static_cast<int>(width * 2), alpha, width * 1.5);
    cairo_t* cr = c.Cr();
    circle(cr);
    SetColour(cr, kWhite, alpha);
    cairo_set_line_width(cr, width * 0.5);
    cairo_stroke(cr);
}

// A sparkle: a soft centre with thin rays (four, or eight with the diagonals shorter).
void Sparkle(Canvas& c, int rays, double core) {
    cairo_t* cr = c.Cr();
    const double cx = c.Width() / 2.0;
    const double cy = c.Height() / 2.0;
    const double reach = std::min(cx, cy) - 1.0;
    RadialLight(cr, cx, cy, reach, kWhite, 0.35, 2.0);
    for (int i = 0; i < rays; ++i) {
        const double a = i * 2 * M_PI / rays;
        // With eight rays the odd ones fall on the diagonals and get 55 % of the reach. With four
        // or six, all rays are full length.
        const double len = (rays == 8 && i % 2 == 1) ? reach * 0.55 : reach;
        // Each ray is a sliver whose root corners lie at half the core radius, 0.08 radians either
        // side of its axis. The core light painted at the end covers these roots.
        cairo_move_to(cr, cx + std::cos(a + 0.08) * core * 0.5, cy + std::sin(a + 0.08) * core * 0.5);
        cairo_line_to(cr, cx + std::cos(a) * len, cy + std::sin(a) * len);
        cairo_line_to(cr, cx + std::cos(a - 0.08) * core * 0.5, cy + std::sin(a - 0.08) * core * 0.5);
        cairo_close_path(cr);
    }
    SetColour(cr, kWhite, 0.95);
    cairo_fill(cr);
    RadialLight(cr, cx, cy, core, kWhite, 1.0, 1.0);
}

// A flame pointing up (vertical) or left (sideways), bright at its root.
void Flame(Canvas& c, bool sideways, double fatness) {
    cairo_t* cr = c.Cr();
    const double w = c.Width();
    const double h = c.Height();
    cairo_save(cr);
    if (sideways) {
        // Together these map a drawn point (x, y) to (w - y, x): the faint tip at y = 1 lands by
        // the right edge, and the bright root near y = w by the left one.
        cairo_translate(cr, w, 0);
        cairo_rotate(cr, M_PI / 2);
    }
    // Width and height as the flame sees them, swapped when it is turned, so that the outline
    // below is written once for both cases.
    const double fw = sideways ? h : w;
    const double fh = sideways ? w : h;
    const double cx = fw / 2.0;
    const auto shape = [&](cairo_t* g) {
        cairo_move_to(g, cx, 1);
        // The control points stay within 0.45 of the width from the axis at fatness 1.0, and 0.315
        // at 0.7. A Bezier curve never leaves the hull of its control points, so the sides stay
        // inside the canvas.
        cairo_curve_to(g, cx + fw * fatness * 0.2, fh * 0.35, cx + fw * fatness * 0.45, fh * 0.6, cx, fh - 1.5);
        cairo_curve_to(g, cx - fw * fatness * 0.45, fh * 0.6, cx - fw * fatness * 0.2, fh * 0.35, cx, 1);
        cairo_close_path(g);
    };
    shape(cr);
    const PatternPtr fill(cairo_pattern_create_linear(0, 0, 0, fh));
    cairo_pattern_add_color_stop_rgba(fill.get(), 0, 0.7, 0.7, 0.7, 0.0);
    cairo_pattern_add_color_stop_rgba(fill.get(), 0.6, 0.9, 0.9, 0.9, 0.7);
    cairo_pattern_add_color_stop_rgba(fill.get(), 1, 1, 1, 1, 1.0);
    // Cairo fixes a pattern to the transform in force when it is set, so this must come before the
    // restore for the gradient to turn with the flame.
    cairo_set_source(cr, fill.get());
    cairo_fill(cr);
    RadialLight(cr, cx, fh * 0.78, fw * 0.28, kWhite, 0.9, 1.0);
    cairo_restore(cr);
}

// A chunk of debris: a random polygon in greys with a lit edge.
void Debris(Canvas& c, Dice& dice) {
    cairo_t* cr = c.Cr();
    const double cx = c.Width() / 2.0;
    const double cy = c.Height() / 2.0;
    const int corners = dice.Int(4, 7);
    const double start = dice.Range(0, 2 * M_PI);
    cairo_new_path(cr);
    for (int i = 0; i < corners; ++i) {
        // Even seven corners are about 0.9 radians apart, and two jitters can close that by 0.6 at
        // most, so the corners keep their order.
        const double a = start + i * 2 * M_PI / corners + dice.Range(-0.3, 0.3);
        // Radii are in plain pixels and do not grow with the canvas.
        const double r = dice.Range(3.0, 6.5);
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
    const double grey = dice.Range(0.55, 0.85);
    SetColour(cr, {grey, grey, grey});
    // Keeps the path, which the stroke below needs for the lit edge.
    cairo_fill_preserve(cr);
    SetColour(cr, kWhite, 0.9);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
}

// Shards flying apart: thin triangles around the centre.
void Shards(Canvas& c, Dice& dice) {
    cairo_t* cr = c.Cr();
    const double cx = c.Width() / 2.0;
    const double cy = c.Height() / 2.0;
    for (int i = 0; i < 7; ++i) {
        const double a = i * 2 * M_PI / 7 + dice.Range(-0.25, 0.25);
        const double r0 = dice.Range(4, 8);
        // The range is in order only while the shorter side of the canvas is over 34 pixels.
        const double r1 = dice.Range(15, std::min(cx, cy) - 2);
        cairo_move_to(cr, cx + r0 * std::cos(a - 0.25), cy + r0 * std::sin(a - 0.25));
        cairo_line_to(cr, cx + r1 * std::cos(a), cy + r1 * std::sin(a));
        cairo_line_to(cr, cx + r0 * std::cos(a + 0.25), cy + r0 * std::sin(a + 0.25));
        cairo_close_path(cr);
    }
    SetColour(cr, Rgb8(230, 230, 230), 0.95);
    // All seven shards are filled as one path, so roots that overlap do not add up to a higher
    // opacity.
    cairo_fill(cr);
    RadialLight(cr, cx, cy, 8, kWhite, 0.8);
}

// A wide lens flash: a flat glowing ellipse with a hard horizontal streak.
void WideFlash(Canvas& c, bool ringed) {
    cairo_t* cr = c.Cr();
    const double cx = c.Width() / 2.0;
    const double cy = c.Height() / 2.0;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Squashes a circle of radius cx - 1 to a half height of cy - 1: on a 64 by 32 canvas the
    // factor is 15 / 31. The canvas must be wider than 2 pixels, or this divides by zero.
    cairo_scale(cr, 1.0, (cy - 1) / (cx - 1));
    RadialLight(cr, 0, 0, cx - 1, kWhite, 0.6, 1.8);
    // The scale ends here, so the streak and the ring are drawn unsquashed.
    cairo_restore(cr);
    const PatternPtr streak(cairo_pattern_create_linear(1, 0, c.Width() - 1, 0));
    cairo_pattern_add_color_stop_rgba(streak.get(), 0, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(streak.get(), 0.5, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(streak.get(), 1, 1, 1, 1, 0);
    cairo_rectangle(cr, 1, cy - 1.5, c.Width() - 2, 3);
    cairo_set_source(cr, streak.get());
    cairo_fill(cr);
    if (ringed) {
        // The fill above cleared the path, so the arc starts on its own with no line leading to
        // it.
        cairo_arc(cr, cx, cy, cy * 0.6, 0, 2 * M_PI);
        SetColour(cr, kWhite, 0.5);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    RadialLight(cr, cx, cy, cy * 0.45, kWhite, 1.0, 1.0);
}

// Joins tips and valleys in turn around the centre. The valleys lie at innerRatio of the tip
// radius, so a smaller ratio gives sharper points.
void Star(Canvas& c, int points, double innerRatio) {
    cairo_t* cr = c.Cr();
    const double cx = c.Width() / 2.0;
    const double cy = c.Height() / 2.0;
    const double outer = std::min(cx, cy) - 1.5;
    const auto shape = [&](cairo_t* g) {
        cairo_new_path(g);
        for (int i = 0; i < points * 2; ++i) {
            // The quarter turn back puts the first tip straight up, as y grows downwards. Five
            // points give a corner every 36 degrees.
            const double a = i * M_PI / points - M_PI / 2;
            const double r = i % 2 == 0 ? outer : outer * innerRatio;
            cairo_line_to(g, cx + r * std::cos(a), cy + r * std::sin(a));
        }
        cairo_close_path(g);
    };
    GlowPath(c, shape, kWhite, 3, 0.6);
    shape(cr);
    const PatternPtr fill(cairo_pattern_create_radial(cx, cy, 0, cx, cy, outer));
    cairo_pattern_add_color_stop_rgb(fill.get(), 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(fill.get(), 1, 0.7, 0.7, 0.7);
    cairo_set_source(cr, fill.get());
    cairo_fill(cr);
}

// Works in whole pixel columns and expects a canvas three pixels wide: a bright middle column at x
// = 1 and a dim one on either side, all fading downwards.
void Streak(Canvas& c) {
    cairo_t* cr = c.Cr();
    PatternPtr fill(cairo_pattern_create_linear(0, 0, 0, c.Height()));
    cairo_pattern_add_color_stop_rgba(fill.get(), 0, 1, 1, 1, 1.0);
    cairo_pattern_add_color_stop_rgba(fill.get(), 0.3, 1, 1, 1, 0.9);
    cairo_pattern_add_color_stop_rgba(fill.get(), 1, 1, 1, 1, 0.05);
    cairo_set_source(cr, fill.get());
    cairo_rectangle(cr, 1, 0, 1, c.Height());
    cairo_fill(cr);
    // The old pattern can be dropped here because the context holds its own reference to its
    // source.
    fill.reset(cairo_pattern_create_linear(0, 0, 0, c.Height()));
    cairo_pattern_add_color_stop_rgba(fill.get(), 0, 0.8, 0.8, 0.8, 0.5);
    cairo_pattern_add_color_stop_rgba(fill.get(), 1, 0.8, 0.8, 0.8, 0.0);
    cairo_set_source(cr, fill.get());
    // The side columns start one row down and stop five rows above the bottom, which leaves both
    // ends of the streak one pixel wide.
    cairo_rectangle(cr, 0, 1, 1, c.Height() - 6);
    cairo_rectangle(cr, 2, 1, 1, c.Height() - 6);
    cairo_fill(cr);
}

// The radius runs right to the nearest canvas edge, without the one-pixel margin other shapes
// keep.
void Dot(Canvas& c, double alpha, double falloff) {
    const double cx = c.Width() / 2.0;
    const double cy = c.Height() / 2.0;
    RadialLight(c.Cr(), cx, cy, std::min(cx, cy), kWhite, alpha, falloff);
}

}  // namespace

Canvas DrawEffects(std::uint64_t seed) {
    Canvas sheet(kPictures[3].width, kPictures[3].height);
    Dice dice(seed, 4);
    // Runs the callback once per matching rectangle, so random pieces under one label prefix all
    // differ. A rectangle matched by two prefixes would be painted twice, one picture over the
    // other.
    const auto piece = [&](std::string_view prefix, const std::function<void(Canvas&)>& draw) {
        bool found = false;
        for (const Rect& rect : kEffectRects) {
            // A label shorter than the prefix just fails to match. The prefix must be long enough
            // to be distinct, as in "style 8:", whose colon keeps out a longer number.
            if (rect.label.substr(0, prefix.size()) != prefix) continue;
            Canvas one(rect.w, rect.h);
            draw(one);
            sheet.Paint(one, rect.x, rect.y);
            found = true;
        }
        // Stops the run when a label in the table no longer fits its prefix, instead of leaving a
        // blank area in the sheet.
        if (!found) throw std::runtime_error("no effects rectangle " + std::string(prefix));
    };
    // The dice are captured by reference, so a piece added or moved here changes the random pieces
    // drawn after it.
    piece("styles 1-4", [&](Canvas& c) { Cloud(c, dice, 7, 0.8); });
    piece("styles 5-6", [&](Canvas& c) { Cloud(c, dice, 5, 0.85); });
    piece("style 8:", [&](Canvas& c) { Burst(c, dice, 11, 7, 30); });
    piece("style 9:", [&](Canvas& c) {
        Ring(c, 24, 3, 0.9);
        Dot(c, 0.35, 2.0);
    });
    piece("styles 10-13", [&](Canvas& c) { Shards(c, dice); });
    piece("styles 14-15", [&](Canvas& c) { Cloud(c, dice, 10, 0.75); });
    piece("styles 16-17", [&](Canvas& c) { Cloud(c, dice, 6, 0.8); });
    piece("styles 18-19", [](Canvas& c) { Ring(c, 12, 2, 1.0); });
    piece("styles 20-25", [&](Canvas& c) { Debris(c, dice); });
    piece("styles 26-37", [](Canvas& c) { Dot(c, 1.0, 1.6); });
    piece("styles 38-43", [](Canvas& c) { Sparkle(c, 8, 4); });
    piece("styles 44-45", [](Canvas& c) { Star(c, 6, 0.42); });
    piece("styles 46-48", [](Canvas& c) { WideFlash(c, false); });
    piece("styles 49-51", [](Canvas& c) { WideFlash(c, true); });
    piece("styles 52-71: flash a", [](Canvas& c) { Sparkle(c, 4, 3); });
    piece("styles 52-71: flash b", [](Canvas& c) { Dot(c, 1.0, 1.3); });
    piece("styles 52-71: flash c", [](Canvas& c) { Sparkle(c, 6, 3); });
    piece("styles 52-71: flash d", [&](Canvas& c) { Burst(c, dice, 8, 3, 14); });
    piece("styles 52-71: flash e", [](Canvas& c) { Ring(c, 9, 2, 1.0); });
    piece("style 72", [](Canvas& c) {
        Ring(c, 12, 2.5, 1.0);
        Dot(c, 0.45, 2.5);
    });
    piece("styles 73-84: star a", [](Canvas& c) { Star(c, 5, 0.45); });
    piece("styles 73-84: star b", [](Canvas& c) { Star(c, 4, 0.3); });
    piece("styles 73-84: star c", [](Canvas& c) { Star(c, 8, 0.55); });
    piece("styles 85-90", [](Canvas& c) { Streak(c); });
    piece("styles 91-92", [](Canvas& c) { Dot(c, 1.0, 1.2); });
    piece("styles 93-94", [](Canvas& c) {
        // Paints the whole canvas, edges included, with no falloff.
        SetColour(c.Cr(), kWhite);
        cairo_paint(c.Cr());
    });
    piece("particles 1-4", [&](Canvas& c) { Cloud(c, dice, 5, 0.85); });
    piece("particles 5-8", [](Canvas& c) { Dot(c, 0.9, 1.8); });
    piece("particles 9, 46", [](Canvas& c) { Flame(c, false, 1.0); });
    piece("particle 10", [](Canvas& c) { Flame(c, false, 0.7); });
    piece("particle 11", [](Canvas& c) { Flame(c, true, 1.0); });
    piece("particle 12", [](Canvas& c) { Flame(c, true, 0.7); });
    piece("particle 45", [](Canvas& c) { Ring(c, 7, 1.5, 1.0); });
    return sheet;
}

}  // namespace vostrel_media
