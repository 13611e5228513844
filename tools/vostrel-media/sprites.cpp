// The sprite sheet: the craft, the pads, the eight gems, the pointers, the shots and pick-ups (drawn
// pointing up, as the game turns them by compass heading) and the floating bonus texts. Every image is
// drawn on a canvas of its own rectangle, so its glow stops at the one-pixel gutter.
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "lettering.h"
#include "media.h"
#include "shell/sprite_sheet.h"

namespace vostrel_media {

namespace {

// The label is matched exactly, by a linear search in which the first match wins. A label missing
// from the table throws instead of yielding some default, so a name constant that disagrees with
// kSpriteRects stops the drawing of the whole sheet. The result refers to the table entry itself.
const Rect& SheetRect(std::string_view label) {
    for (const Rect& rect : kSpriteRects) {
        if (rect.label == label) return rect;
    }
    throw std::runtime_error("no sprite rectangle " + std::string(label));
}

// Gives the drawing function a fresh canvas of the rectangle's size and the centre of it in local
// coordinates, then paints the result at the rectangle's place in the sheet. Drawing code
// therefore knows nothing of sheet positions, and a rectangle can be moved without touching it.
// The centre may fall between pixels: a width of 41 gives 20.5.
void Place(Canvas& sheet, std::string_view label, const std::function<void(Canvas&, double, double)>& draw) {
    const Rect& rect = SheetRect(label);
    Canvas one(rect.w, rect.h);
    draw(one, rect.w / 2.0, rect.h / 2.0);
    sheet.Paint(one, rect.x, rect.y);
}

// Appends a full circle to the current path. The new sub-path matters because cairo_arc otherwise
// joins the current point to the start of the arc with a straight line. Nothing is painted here,
// and earlier path content is kept, so the caller must fill or stroke.
void Circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
}

// The circle is built on the context that GlowPath passes to the callback, not on one fetched from
// the canvas. Path callbacks elsewhere in these drawings must keep to the same habit.
void Glow(Canvas& c, double cx, double cy, double r, const Rgb& colour, int blur, double alpha) {
    GlowPath(
        c, [&](cairo_t* cr) { Circle(cr, cx, cy, r); }, colour, blur, alpha);
}

// A brilliant-cut gem seen from above: an octagon of facets lit from the top left, a bright table and a
// glow of its own colour.
void DrawGem(Canvas& c, const Rgb& colour, const Rgb& glow, double darkness) {
    cairo_t* cr = c.Cr();
    // The gem is laid out about a fixed (20, 20), the middle of a 40 by 40 canvas. A rectangle of
    // another size would leave it off centre, as the centre computed by Place is not used.
    const double cx = 20;
    const double cy = 20;
    const double outer = 15.5;
    const double inner = 8.0;
    Glow(c, cx, cy, 14, glow, 7, 0.95);
    // Corners start at 22.5 degrees and step by 45, so the octagon has flat sides at the top,
    // bottom, left and right. Index 8 comes round to corner 0 again, which lets the facet loop ask
    // for i + 1 without wrapping.
    const auto vertex = [&](double radius, int i) {
        const double a = M_PI / 8 + i * M_PI / 4;
        return std::pair{cx + radius * std::cos(a), cy + radius * std::sin(a)};
    };
    const Rgb deep = Mix(colour, Rgb8(0, 0, 0), darkness);
    const Rgb light = Mix(colour, Rgb8(255, 255, 255), 0.55);
    // Minus 135 degrees. Cairo's y axis grows downwards, so the negative sine points up and the
    // light comes from the top left.
    const double lightAngle = -3 * M_PI / 4;
    for (int i = 0; i < 8; ++i) {
        const auto [ox0, oy0] = vertex(outer, i);
        const auto [ox1, oy1] = vertex(outer, i + 1);
        const auto [ix0, iy0] = vertex(inner, i);
        const auto [ix1, iy1] = vertex(inner, i + 1);
        // The direction of the middle of the facet, halfway between its two corners. Facet 0 faces
        // 45 degrees, directly away from the light, and gets brightness 0; facet 2 at 135 degrees
        // gets 0.5; facet 4 at 225 degrees faces the light and gets 1.
        const double facing = M_PI / 8 + (i + 0.5) * M_PI / 4;
        const double bright = 0.5 + 0.5 * std::cos(facing - lightAngle);
        // The corners go along the outer edge and back along the inner one. Exchanging the two
        // inner corners would cross the sides and fill a bow tie instead of a facet.
        cairo_move_to(cr, ox0, oy0);
        cairo_line_to(cr, ox1, oy1);
        cairo_line_to(cr, ix1, iy1);
        cairo_line_to(cr, ix0, iy0);
        cairo_close_path(cr);
        // Brightness is split at 0.5 into two ramps, each stretched to a weight from 0 to 1: deep
        // to colour below, colour to light above. At 0.5 the lower ramp has reached weight 1 and
        // the upper one would start at 0, so the shades meet at the plain colour.
        SetColour(cr, bright > 0.5 ? Mix(colour, light, (bright - 0.5) * 2) : Mix(deep, colour, bright * 2));
        cairo_fill(cr);
    }
    // The table.
    cairo_new_path(cr);
    // With an empty path the first cairo_line_to acts as a move, so the loop needs no special case
    // for corner 0. A current point left over from earlier would instead add a stray side.
    for (int i = 0; i < 8; ++i) {
        const auto [x, y] = vertex(inner, i);
        cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    const PatternPtr table(cairo_pattern_create_linear(cx - inner, cy - inner, cx + inner, cy + inner));
    cairo_pattern_add_color_stop_rgb(table.get(), 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(table.get(), 1, colour.r, colour.g, colour.b);
    cairo_set_source(cr, table.get());
    cairo_fill(cr);
    // Facet edges and the outline.
    cairo_set_line_width(cr, 0.7);
    SetColour(cr, light, 0.55);
    // Every spoke starts with its own move, so the eight lines stay separate while sharing one
    // stroke.
    for (int i = 0; i < 8; ++i) {
        const auto [ox, oy] = vertex(outer, i);
        const auto [ix, iy] = vertex(inner, i);
        cairo_move_to(cr, ox, oy);
        cairo_line_to(cr, ix, iy);
    }
    cairo_stroke(cr);
    // This loop again starts from an empty path, which the cairo_stroke above leaves behind. The
    // outline is drawn after facets and spokes and so covers their outer ends.
    for (int i = 0; i < 8; ++i) {
        const auto [x, y] = vertex(outer, i);
        cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    cairo_set_line_width(cr, 1.0);
    SetColour(cr, Mix(glow, Rgb8(255, 255, 255), 0.3), 0.9);
    cairo_stroke(cr);
    // A sparkle on the upper left of the table.
    RadialLight(cr, cx - 4, cy - 4, 4.5, Rgb8(255, 255, 255), 0.95, 1.2);
    cairo_set_line_width(cr, 0.8);
    SetColour(cr, Rgb8(255, 255, 255), 0.85);
    // Two arms of length 10 cross at (16, 16), the centre of the sparkle. Both belong to one
    // stroke, so the translucent white is laid once where they cross and leaves no brighter dot of
    // its own.
    cairo_move_to(cr, cx - 4, cy - 9);
    cairo_line_to(cr, cx - 4, cy + 1);
    cairo_move_to(cr, cx - 9, cy - 4);
    cairo_line_to(cr, cx + 1, cy - 4);
    cairo_stroke(cr);
}

// Painted from back to front: glow, pods, then the hull over the inner parts of the pods. A pod
// covers distances 7.5 to 17.5 from the centre while the hull is drawn with radius 14, so drawing
// the hull first would put whole discs on top of it.
void DrawCraftBase(Canvas& c, double cx, double cy) {
    cairo_t* cr = c.Cr();
    Glow(c, cx, cy, 15, Rgb8(60, 170, 255), 5, 0.6);
    // Four engine pods on the diagonals.
    for (int i = 0; i < 4; ++i) {
        const double a = M_PI / 4 + i * M_PI / 2;
        const double px = cx + 12.5 * std::cos(a);
        const double py = cy + 12.5 * std::sin(a);
        Circle(cr, px, py, 5);
        SetColour(cr, Rgb8(40, 50, 66));
        // Filling with preserve keeps the circle for the stroke that follows. A plain cairo_fill
        // would empty the path and the rim would not appear.
        cairo_fill_preserve(cr);
        SetColour(cr, Rgb8(140, 170, 210), 0.9);
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
        RadialLight(cr, px, py, 3.2, Rgb8(120, 230, 255), 1.0, 1.0);
    }
    // The hull.
    RegularPolygon(cr, cx, cy, 14, 8, M_PI / 8);
    const PatternPtr hull(cairo_pattern_create_linear(cx - 12, cy - 12, cx + 12, cy + 12));
    cairo_pattern_add_color_stop_rgb(hull.get(), 0, 0.62, 0.70, 0.80);
    cairo_pattern_add_color_stop_rgb(hull.get(), 1, 0.20, 0.25, 0.34);
    cairo_set_source(cr, hull.get());
    cairo_fill_preserve(cr);
    SetColour(cr, Rgb8(20, 26, 36));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    Circle(cr, cx, cy, 10.5);
    SetColour(cr, Rgb8(90, 210, 255), 0.9);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
}

// The barrel is measured from the top edge of the canvas and the dome from the centre. The barrel
// must come first, since it runs down to cy and the dome of radius 8.5 then hides its lower end. A
// canvas with cy of 3 or less would leave the barrel no length.
void DrawTurret(Canvas& c, double cx, double cy) {
    cairo_t* cr = c.Cr();
    // Barrel to the top edge (the turret points up).
    GlowPath(
        c, [&](cairo_t* g) { cairo_rectangle(g, cx - 2, 2, 4, cy - 2); }, Rgb8(90, 210, 255), 3, 0.8);
    cairo_rectangle(cr, cx - 2.5, 3, 5, cy - 3);
    // Both ends of the gradient have the same y, so the shade changes across the barrel and is
    // constant along it, which makes it look round.
    const PatternPtr barrel(cairo_pattern_create_linear(cx - 2.5, 0, cx + 2.5, 0));
    cairo_pattern_add_color_stop_rgb(barrel.get(), 0, 0.75, 0.82, 0.90);
    cairo_pattern_add_color_stop_rgb(barrel.get(), 1, 0.25, 0.30, 0.40);
    cairo_set_source(cr, barrel.get());
    cairo_fill(cr);
    SetColour(cr, Rgb8(180, 240, 255));
    cairo_rectangle(cr, cx - 2.5, 3, 5, 2);
    cairo_fill(cr);
    // The dome.
    Circle(cr, cx, cy, 8.5);
    // The small inner circle is shifted by 3 up and to the left of the outer one, which puts the
    // highlight on the same side as that of the hull and gems.
    const PatternPtr dome(cairo_pattern_create_radial(cx - 3, cy - 3, 1, cx, cy, 8.5));
    cairo_pattern_add_color_stop_rgb(dome.get(), 0, 0.85, 0.92, 1.0);
    cairo_pattern_add_color_stop_rgb(dome.get(), 1, 0.22, 0.30, 0.42);
    cairo_set_source(cr, dome.get());
    cairo_fill_preserve(cr);
    SetColour(cr, Rgb8(16, 22, 32));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    RadialLight(cr, cx, cy + 1, 3, Rgb8(120, 230, 255), 1.0, 1.0);
}

// The ring has radius 16.5, outside the hull drawn with radius 14 in DrawCraftBase. The inside
// gets no solid fill, just a weak light, so that a picture beneath it can show through.
void DrawShield(Canvas& c, double cx, double cy) {
    cairo_t* cr = c.Cr();
    GlowPath(
        c, [&](cairo_t* g) { Circle(g, cx, cy, 16.5); }, Rgb8(80, 200, 255), 4, 1.0, 2.5);
    RadialLight(cr, cx, cy, 17, Rgb8(60, 160, 255), 0.18, 0.5);
    Circle(cr, cx, cy, 16.5);
    SetColour(cr, Rgb8(190, 240, 255), 0.9);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

// Both states share the same geometry and differ in colour, in the glow and in the contrast of the
// lens, so exchanging one picture for the other shifts nothing on screen.
void DrawSwitch(Canvas& c, double cx, double cy, bool on) {
    cairo_t* cr = c.Cr();
    const Rgb light = on ? Rgb8(90, 255, 120) : Rgb8(255, 70, 60);
    if (on) Glow(c, cx, cy, 13, light, 7, 1.0);
    Circle(cr, cx, cy, 12);
    SetColour(cr, Rgb8(30, 36, 46));
    cairo_fill_preserve(cr);
    SetColour(cr, Rgb8(150, 170, 200), 0.9);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    Circle(cr, cx, cy, 8);
    const PatternPtr lens(cairo_pattern_create_radial(cx - 2, cy - 2, 0.5, cx, cy, 8));
    // When on, the centre goes 0.6 towards white and the rim just 0.2 towards black; when off, the
    // two weights are exchanged, which makes the lens look unlit without a separate drawing.
    const Rgb hot = Mix(light, Rgb8(255, 255, 255), on ? 0.6 : 0.2);
    const Rgb dim = Mix(light, Rgb8(0, 0, 0), on ? 0.2 : 0.6);
    cairo_pattern_add_color_stop_rgb(lens.get(), 0, hot.r, hot.g, hot.b);
    cairo_pattern_add_color_stop_rgb(lens.get(), 1, dim.r, dim.g, dim.b);
    cairo_set_source(cr, lens.get());
    cairo_fill(cr);
    // Four clamps.
    SetColour(cr, light, on ? 1.0 : 0.7);
    // Cairo transforms points as they are added to the path, and the path is not part of the state
    // that cairo_restore brings back. So each rectangle keeps its rotation after the restore, and
    // one fill after the loop paints all four. They start 13 from the centre, just outside the
    // casing, whose stroke ends at 12.75.
    for (int i = 0; i < 4; ++i) {
        const double a = i * M_PI / 2;
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, a);
        cairo_rectangle(cr, -2, -17, 4, 4);
        cairo_restore(cr);
    }
    cairo_fill(cr);
}

void DrawPort(Canvas& c, double cx, double cy) {
    cairo_t* cr = c.Cr();
    Glow(c, cx, cy, 14, Rgb8(80, 160, 255), 6, 0.9);
    // The rings have radii 15, 10.5 and 6 and go 0, 0.35 and 0.7 of the way to white, so the port
    // brightens inwards.
    for (int i = 0; i < 3; ++i) {
        Circle(cr, cx, cy, 15 - i * 4.5);
        SetColour(cr, Mix(Rgb8(90, 210, 255), Rgb8(255, 255, 255), i * 0.35), 0.9);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
    }
    // Spiral vanes.
    cairo_set_line_width(cr, 1.2);
    SetColour(cr, Rgb8(200, 240, 255), 0.8);
    // Along a vane the radius grows from 4 through 10 and 14 to 16 while the angle advances by 1.4
    // radians, about 80 degrees; that joint growth bends the curve into a spiral. The light drawn
    // afterwards, with radius 6, covers the inner ends.
    for (int i = 0; i < 6; ++i) {
        const double a = i * M_PI / 3;
        cairo_move_to(cr, cx + 4 * std::cos(a), cy + 4 * std::sin(a));
        cairo_curve_to(cr, cx + 10 * std::cos(a + 0.6), cy + 10 * std::sin(a + 0.6), cx + 14 * std::cos(a + 0.9),
                       cy + 14 * std::sin(a + 0.9), cx + 16 * std::cos(a + 1.4), cy + 16 * std::sin(a + 1.4));
    }
    cairo_stroke(cr);
    RadialLight(cr, cx, cy, 6, Rgb8(255, 255, 255), 1.0, 1.2);
}

void DrawGemSite(Canvas& c, double cx, double cy) {
    cairo_t* cr = c.Cr();
    Glow(c, cx, cy, 15, Rgb8(190, 110, 255), 5, 0.5);
    // The turn of M_PI / 8 is the one DrawGem uses for its corners, so the sides of the site run
    // parallel to those of a gem laid on it. Radius 17 against the gem's 15.5 leaves a border
    // visible.
    RegularPolygon(cr, cx, cy, 17, 8, M_PI / 8);
    SetColour(cr, Rgb8(26, 20, 40), 0.9);
    cairo_fill_preserve(cr);
    SetColour(cr, Rgb8(200, 140, 255), 0.9);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    RegularPolygon(cr, cx, cy, 10, 8, M_PI / 8);
    SetColour(cr, Rgb8(200, 140, 255), 0.5);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    RadialLight(cr, cx, cy, 9, Rgb8(220, 170, 255), 0.4);
}

void DrawCrossHairs(Canvas& c, double cx, double cy) {
    cairo_t* cr = c.Cr();
    // One function builds the path for both the glow and the sharp line, so the two cannot drift
    // apart. The arms run from 7 to 18, crossing the circle of radius 12 and leaving the middle
    // open for the dot.
    const auto shape = [&](cairo_t* g) {
        Circle(g, cx, cy, 12);
        for (int i = 0; i < 4; ++i) {
            const double a = i * M_PI / 2;
            cairo_move_to(g, cx + 7 * std::cos(a), cy + 7 * std::sin(a));
            cairo_line_to(g, cx + 18 * std::cos(a), cy + 18 * std::sin(a));
        }
    };
    GlowPath(c, shape, Rgb8(80, 255, 140), 3, 1.0, 2.5);
    shape(cr);
    SetColour(cr, Rgb8(200, 255, 210));
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    // The dot takes the colour still set from the stroke above.
    Circle(cr, cx, cy, 1.5);
    cairo_fill(cr);
}

void DrawPointer(Canvas& c) {
    cairo_t* cr = c.Cr();
    // Hot spot at the top-left corner (the pointer is placed by its corner).
    const auto arrow = [](cairo_t* g) {
        // The coordinates are absolute, so the tip stays at (1, 1) whatever the canvas size.
        // Centring this shape would move the tip away from the point the pointer marks. The arrow
        // reaches x 20 and y 28, which the rectangle must hold along with the outline.
        cairo_move_to(g, 1, 1);
        cairo_line_to(g, 1, 24);
        cairo_line_to(g, 7.5, 18);
        cairo_line_to(g, 12, 28);
        cairo_line_to(g, 16, 26);
        cairo_line_to(g, 11.5, 16.5);
        cairo_line_to(g, 20, 16.5);
        cairo_close_path(g);
    };
    GlowPath(c, arrow, Rgb8(80, 200, 255), 4, 0.9);
    arrow(cr);
    const PatternPtr fill(cairo_pattern_create_linear(0, 0, 14, 28));
    cairo_pattern_add_color_stop_rgb(fill.get(), 0, 1.0, 1.0, 1.0);
    cairo_pattern_add_color_stop_rgb(fill.get(), 1, 0.55, 0.80, 1.0);
    cairo_set_source(cr, fill.get());
    cairo_fill_preserve(cr);
    SetColour(cr, Rgb8(10, 30, 60));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
}

// Made of light alone: the white core is laid over the blue glow and has no outline.
void DrawPellet(Canvas& c, double cx, double cy) {
    Glow(c, cx, cy, 4, Rgb8(120, 230, 255), 4, 1.0);
    RadialLight(c.Cr(), cx, cy, 4, Rgb8(255, 255, 255), 1.0, 0.6);
}

// A FlatLiner missile pointing up.
void DrawMissile(Canvas& c, double cx, const Rgb& colour) {
    cairo_t* cr = c.Cr();
    // Runs down the right side and back up the left with mirrored control points, so a change to
    // one side has to be repeated on the other. Heights are absolute, from 1.5 to 18.5, and just
    // the horizontal centre is passed in.
    const auto body = [&](cairo_t* g) {
        cairo_move_to(g, cx, 1.5);
        cairo_curve_to(g, cx + 3, 4, cx + 3, 8, cx + 3, 14);
        cairo_line_to(g, cx + 6, 18.5);
        cairo_line_to(g, cx - 6, 18.5);
        cairo_line_to(g, cx - 3, 14);
        cairo_curve_to(g, cx - 3, 8, cx - 3, 4, cx, 1.5);
        cairo_close_path(g);
    };
    GlowPath(c, body, colour, 3, 0.9);
    body(cr);
    // Light on the left and half the colour on the right. The gradient spans the body from cx - 3
    // to cx + 3; the fins beyond it take the nearest end colour only if the pattern's extend mode
    // pads, which is cairo's default for gradients.
    const PatternPtr fill(cairo_pattern_create_linear(cx - 3, 0, cx + 3, 0));
    const Rgb light = Mix(colour, Rgb8(255, 255, 255), 0.6);
    cairo_pattern_add_color_stop_rgb(fill.get(), 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(fill.get(), 1, colour.r * 0.5, colour.g * 0.5, colour.b * 0.5);
    cairo_set_source(cr, fill.get());
    cairo_fill(cr);
    SetColour(cr, Rgb8(255, 255, 255));
    cairo_rectangle(cr, cx - 1, 6, 2, 3);
    cairo_fill(cr);
}

void DrawGrenade(Canvas& c, double cx, double cy, const Rgb& colour) {
    cairo_t* cr = c.Cr();
    Glow(c, cx, cy, 6, colour, 4, 0.9);
    Circle(cr, cx, cy, 5.5);
    const PatternPtr ball(cairo_pattern_create_radial(cx - 2, cy - 2, 0.5, cx, cy, 5.5));
    const Rgb light = Mix(colour, Rgb8(255, 255, 255), 0.6);
    cairo_pattern_add_color_stop_rgb(ball.get(), 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(ball.get(), 1, colour.r * 0.45, colour.g * 0.45, colour.b * 0.45);
    cairo_set_source(cr, ball.get());
    cairo_fill(cr);
    SetColour(cr, Rgb8(20, 20, 28), 0.8);
    cairo_set_line_width(cr, 1.2);
    // The seam ends at 5.5 to either side, exactly on the edge of the ball. The white cap below
    // fills cy - 8 to cy - 5.5 and so sits on top of the ball, making the picture taller above the
    // centre than beneath it.
    cairo_move_to(cr, cx - 5.5, cy);
    cairo_line_to(cr, cx + 5.5, cy);
    cairo_stroke(cr);
    SetColour(cr, Rgb8(255, 255, 255));
    cairo_rectangle(cr, cx - 1, cy - 8, 2, 2.5);
    cairo_fill(cr);
}

// Both kinds share the badge and differ in the white sign on it: a shield with a plus when the
// flag is set, otherwise a missile. The signs stay inside the rim; the farthest missile corner is
// about 6.8 from the centre, and the stroke begins at 7.9.
void DrawPickUp(Canvas& c, double cx, double cy, const Rgb& colour, bool shield) {
    cairo_t* cr = c.Cr();
    Glow(c, cx, cy, 8, colour, 3, 1.0);
    Circle(cr, cx, cy, 8.5);
    SetColour(cr, Mix(colour, Rgb8(0, 0, 0), 0.65));
    cairo_fill_preserve(cr);
    SetColour(cr, Mix(colour, Rgb8(255, 255, 255), 0.4));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    SetColour(cr, Rgb8(255, 255, 255));
    if (shield) {
        cairo_move_to(cr, cx, cy - 5.5);
        cairo_line_to(cr, cx + 4.5, cy - 3.5);
        cairo_curve_to(cr, cx + 4.5, cy + 1, cx + 2, cy + 4, cx, cy + 5.5);
        cairo_curve_to(cr, cx - 2, cy + 4, cx - 4.5, cy + 1, cx - 4.5, cy - 3.5);
        cairo_close_path(cr);
        cairo_fill(cr);
        SetColour(cr, Mix(colour, Rgb8(0, 0, 0), 0.3));
        // The two bars form a plus centred on cy - 0.5. They overlap in one path, and since both
        // rectangles run the same way round, cairo's default winding rule keeps the crossing
        // filled.
        cairo_rectangle(cr, cx - 0.75, cy - 3.5, 1.5, 6);
        cairo_rectangle(cr, cx - 3, cy - 1.25, 6, 1.5);
        cairo_fill(cr);
    } else {
        cairo_move_to(cr, cx, cy - 6);
        cairo_line_to(cr, cx + 2, cy - 2.5);
        cairo_line_to(cr, cx + 2, cy + 2.5);
        cairo_line_to(cr, cx + 4, cy + 5.5);
        cairo_line_to(cr, cx - 4, cy + 5.5);
        cairo_line_to(cr, cx - 2, cy + 2.5);
        cairo_line_to(cr, cx - 2, cy - 2.5);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
}

// A slider mine: a spiked disc.
void DrawMine(Canvas& c, double cx, double cy, const Rgb& colour) {
    cairo_t* cr = c.Cr();
    Glow(c, cx, cy, 7, colour, 3, 0.9);
    cairo_new_path(cr);
    // Sixteen corners, 22.5 degrees apart, alternate between radius 8.5 and 5.5, giving eight
    // spikes. The count must stay even, or two outer corners would meet where the path closes.
    for (int i = 0; i < 16; ++i) {
        const double a = i * M_PI / 8;
        const double r = i % 2 == 0 ? 8.5 : 5.5;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
    SetColour(cr, Mix(colour, Rgb8(0, 0, 0), 0.35));
    cairo_fill(cr);
    Circle(cr, cx, cy, 4.5);
    SetColour(cr, Rgb8(30, 30, 36));
    cairo_fill(cr);
    RadialLight(cr, cx, cy, 3, Mix(colour, Rgb8(255, 255, 255), 0.5), 1.0, 0.8);
}

// A stalker: a small dart pointing up.
void DrawStalker(Canvas& c, double cx, double cy) {
    cairo_t* cr = c.Cr();
    const Rgb colour = Rgb8(200, 90, 255);
    // The tail point at cy + 3 lies above the two wing tips at cy + 6, which cuts the notch that
    // makes the direction of flight readable.
    const auto dart = [&](cairo_t* g) {
        cairo_move_to(g, cx, cy - 7);
        cairo_line_to(g, cx + 6, cy + 6);
        cairo_line_to(g, cx, cy + 3);
        cairo_line_to(g, cx - 6, cy + 6);
        cairo_close_path(g);
    };
    GlowPath(c, dart, colour, 3, 1.0);
    dart(cr);
    SetColour(cr, Mix(colour, Rgb8(255, 255, 255), 0.35));
    cairo_fill_preserve(cr);
    SetColour(cr, Rgb8(40, 10, 60));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
}

// A seeker: a dark arrowhead with a red eye, pointing up.
void DrawSeeker(Canvas& c, double cx, double cy) {
    cairo_t* cr = c.Cr();
    const auto hull = [&](cairo_t* g) {
        cairo_move_to(g, cx, cy - 8.5);
        cairo_line_to(g, cx + 7.5, cy + 7.5);
        cairo_line_to(g, cx, cy + 4);
        cairo_line_to(g, cx - 7.5, cy + 7.5);
        cairo_close_path(g);
    };
    GlowPath(c, hull, Rgb8(255, 60, 40), 3, 0.8);
    hull(cr);
    SetColour(cr, Rgb8(36, 36, 44));
    cairo_fill_preserve(cr);
    SetColour(cr, Rgb8(160, 160, 180));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    // The eye of radius 2.8 fits inside the hull, whose sides pass about 3.6 from the centre. It
    // is drawn last, as the dark fill would cover it.
    RadialLight(cr, cx, cy, 2.8, Rgb8(255, 80, 60), 1.0, 0.7);
}

// A floating bonus: a word with a dark outline and a glow of its colour.
void DrawBonus(Canvas& c, std::string_view text, const Rgb& colour) {
    const Face face("DejaVuSans-Bold.ttf", 12);
    const TextMask mask(face, text, 0, 0);
    // Rounding down keeps the mask on whole pixels, so the letters are not blurred by resampling:
    // a canvas of 41 and a mask of 30 give 5, not 5.5. A word wider than the canvas gets a
    // negative offset and is cut on both sides.
    const double x = std::floor((c.Width() - mask.Width()) / 2.0);
    const double y = std::floor((c.Height() - mask.Height()) / 2.0);
    cairo_t* cr = c.Cr();
    SetColour(cr, Rgb8(0, 0, 0), 0.9);
    for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {1, 1}}) {
        // The outline is the same mask painted in black one pixel off in the four main directions
        // and once to the lower right, which makes that side slightly heavier. The coloured word
        // must follow, or the black copies would cover it.
        cairo_mask_surface(cr, mask.Mask().Surface(), x + dx, y + dy);
    }
    // The gradient spans the height of the mask, not of the canvas, so the letters show its full
    // range wherever they are placed.
    const PatternPtr fill(cairo_pattern_create_linear(0, y, 0, y + mask.Height()));
    const Rgb light = Mix(colour, Rgb8(255, 255, 255), 0.55);
    cairo_pattern_add_color_stop_rgb(fill.get(), 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(fill.get(), 1, colour.r, colour.g, colour.b);
    cairo_set_source(cr, fill.get());
    cairo_mask_surface(cr, mask.Mask().Surface(), x, y);
}

// The HUD panel: dark glass with a lit rim, a readout window for the sector bonus (centred on x 95, its
// text from y 15) and two plates along the bottom for the pellet and missile levels (text from y 40).
void DrawHud(Canvas& c) {
    cairo_t* cr = c.Cr();
    // The width moves the rim and the right-hand chevrons, whereas the window, plates and divider
    // have fixed positions. The window runs from 35.5 to 154.5, centred on 95, so the parts line
    // up for a width of 190; another width needs new numbers below.
    const double w = c.Width();
    const double h = c.Height();
    GlowPath(
        c, [&](cairo_t* g) { RoundedRect(g, 2, 2, w - 4, h - 3, 8); }, Rgb8(60, 180, 255), 3, 0.7, 2.0);
    // The half-pixel offsets make a line of width 1 fill whole pixels: a stroke centred on 1.5
    // covers 1 to 2. On whole coordinates it would spread over two pixels at half strength.
    RoundedRect(cr, 1.5, 1.5, w - 3, h - 2, 8);
    const PatternPtr glass(cairo_pattern_create_linear(0, 0, 0, h));
    cairo_pattern_add_color_stop_rgba(glass.get(), 0, 0.08, 0.13, 0.22, 0.92);
    cairo_pattern_add_color_stop_rgba(glass.get(), 1, 0.03, 0.05, 0.10, 0.92);
    cairo_set_source(cr, glass.get());
    cairo_fill_preserve(cr);
    SetColour(cr, Rgb8(110, 210, 255), 0.95);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    // Readout window.
    RoundedRect(cr, 35.5, 10.5, 119, 28, 4);
    SetColour(cr, Rgb8(0, 4, 10), 0.85);
    cairo_fill_preserve(cr);
    SetColour(cr, Rgb8(60, 140, 190), 0.9);
    cairo_stroke(cr);
    // The sheen fades to alpha 0 at y 24, where its rectangle also ends, so no lower edge shows
    // across the window.
    const PatternPtr sheen(cairo_pattern_create_linear(0, 11, 0, 24));
    cairo_pattern_add_color_stop_rgba(sheen.get(), 0, 0.5, 0.8, 1.0, 0.16);
    cairo_pattern_add_color_stop_rgba(sheen.get(), 1, 0.5, 0.8, 1.0, 0.0);
    RoundedRect(cr, 37, 12, 116, 12, 3);
    cairo_set_source(cr, sheen.get());
    cairo_fill(cr);
    // Chevrons beside the readout.
    SetColour(cr, Rgb8(90, 210, 255), 0.9);
    for (const double side : {1.0, -1.0}) {
        // The sign mirrors the drawing. On the left the chevrons stand at 27 and 32 and point
        // right; on the right they stand at w - 27 and w - 32 and point left, so both pairs point
        // at the readout.
        const double x0 = side > 0 ? 27.0 : w - 27.0;
        for (int i = 0; i < 2; ++i) {
            const double x = x0 + side * i * 5;
            cairo_move_to(cr, x - side * 2, 19);
            cairo_line_to(cr, x + side * 2, 24);
            cairo_line_to(cr, x - side * 2, 29);
        }
    }
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // The two level plates and a divider between them.
    for (const auto& [x, width] : {std::pair{13.5, 38.0}, {145.5, 30.0}}) {
        RoundedRect(cr, x, 38.5, width, 16, 3);
        SetColour(cr, Rgb8(0, 4, 10), 0.7);
        cairo_fill_preserve(cr);
        SetColour(cr, Rgb8(60, 140, 190), 0.7);
        // The width has to be set again here, because the chevrons left it at 1.5.
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
    }
    SetColour(cr, Rgb8(60, 140, 190), 0.6);
    cairo_move_to(cr, 56, 46.5);
    cairo_line_to(cr, 140, 46.5);
    cairo_stroke(cr);
    for (int i = 0; i < 9; ++i) {
        // Nine lights sit 9.5 apart from 60 to 136, within the divider's 56 to 140. Numbers 0, 4
        // and 8 are brighter, marking both ends and the middle.
        RadialLight(cr, 60 + i * 9.5, 46.5, 1.8, Rgb8(110, 210, 255), i % 4 == 0 ? 1.0 : 0.5);
    }
}

}  // namespace

// Each sprite is drawn on its own and painted into its rectangle, so the order of the calls does
// not matter while the rectangles stay apart. The seed has no effect, as the shapes rest on fixed
// numbers. A label without a rectangle throws out of Place, and no partly drawn sheet is returned.
Canvas DrawSpriteSheet(std::uint64_t /*seed*/) {
    // The size comes from the entry at index 2, so reordering kPictures would give the sheet the
    // dimensions of another picture.
    Canvas sheet(kPictures[2].width, kPictures[2].height);
    Place(sheet, vostrel::kSheetKorvanBase, [](Canvas& c, double x, double y) { DrawCraftBase(c, x, y); });
    Place(sheet, vostrel::kSheetKorvanTop, [](Canvas& c, double x, double y) { DrawTurret(c, x, y); });
    Place(sheet, vostrel::kSheetKorvanShield, [](Canvas& c, double x, double y) { DrawShield(c, x, y); });
    Place(sheet, vostrel::kSheetSwitchOff, [](Canvas& c, double x, double y) { DrawSwitch(c, x, y, false); });
    Place(sheet, vostrel::kSheetSwitchOn, [](Canvas& c, double x, double y) { DrawSwitch(c, x, y, true); });
    Place(sheet, vostrel::kSheetPort, [](Canvas& c, double x, double y) { DrawPort(c, x, y); });
    Place(sheet, vostrel::kSheetGemSite, [](Canvas& c, double x, double y) { DrawGemSite(c, x, y); });
    struct GemLook {
        std::string_view name;
        Rgb colour;
        Rgb glow;
        double darkness;
    };
    // The last number is the weight towards black for facets turned from the light. White takes
    // less at 0.45 and black more at 0.8, while the black gem's glow is much lighter than its
    // body, which lifts it off a dark background.
    const GemLook gems[] = {
        {vostrel::kSheetGemOrange, Rgb8(255, 140, 20), Rgb8(255, 120, 0), 0.6},
        {vostrel::kSheetGemAqua, Rgb8(40, 230, 230), Rgb8(0, 220, 255), 0.6},
        {vostrel::kSheetGemYellow, Rgb8(255, 225, 30), Rgb8(255, 230, 0), 0.6},
        {vostrel::kSheetGemRed, Rgb8(235, 30, 45), Rgb8(255, 30, 30), 0.6},
        {vostrel::kSheetGemGreen, Rgb8(40, 220, 70), Rgb8(30, 255, 80), 0.6},
        {vostrel::kSheetGemPurple, Rgb8(170, 60, 240), Rgb8(180, 70, 255), 0.6},
        {vostrel::kSheetGemWhite, Rgb8(235, 240, 255), Rgb8(200, 230, 255), 0.45},
        {vostrel::kSheetGemBlack, Rgb8(62, 60, 76), Rgb8(150, 140, 190), 0.8},
    };
    for (const GemLook& gem : gems) {
        // Capturing the loop variable by reference is sound because Place calls the function
        // before it returns. The centre is ignored, as DrawGem has its own.
        Place(sheet, gem.name, [&](Canvas& c, double, double) { DrawGem(c, gem.colour, gem.glow, gem.darkness); });
    }
    Place(sheet, vostrel::kSheetCrossHairs, [](Canvas& c, double x, double y) { DrawCrossHairs(c, x, y); });
    Place(sheet, vostrel::kSheetMousePointer, [](Canvas& c, double, double) { DrawPointer(c); });
    Place(sheet, vostrel::kSheetPellet, [](Canvas& c, double x, double y) { DrawPellet(c, x, y); });
    Place(sheet, vostrel::kSheetFlatLinerBlue,
          [](Canvas& c, double x, double) { DrawMissile(c, x, Rgb8(60, 150, 255)); });
    Place(sheet, vostrel::kSheetFlatLinerRed,
          [](Canvas& c, double x, double) { DrawMissile(c, x, Rgb8(255, 60, 50)); });
    Place(sheet, vostrel::kSheetGrenadeBlue,
          [](Canvas& c, double x, double y) { DrawGrenade(c, x, y, Rgb8(60, 150, 255)); });
    Place(sheet, vostrel::kSheetGrenadeOrange,
          [](Canvas& c, double x, double y) { DrawGrenade(c, x, y, Rgb8(255, 140, 20)); });
    Place(sheet, vostrel::kSheetPickUpShield,
          [](Canvas& c, double x, double y) { DrawPickUp(c, x, y, Rgb8(60, 230, 90), true); });
    Place(sheet, vostrel::kSheetPickUpFlatLiner,
          [](Canvas& c, double x, double y) { DrawPickUp(c, x, y, Rgb8(255, 150, 30), false); });
    Place(sheet, vostrel::kSheetSliderYellow,
          [](Canvas& c, double x, double y) { DrawMine(c, x, y, Rgb8(255, 225, 30)); });
    Place(sheet, vostrel::kSheetSliderAqua,
          [](Canvas& c, double x, double y) { DrawMine(c, x, y, Rgb8(40, 230, 230)); });
    Place(sheet, vostrel::kSheetStalker, [](Canvas& c, double x, double y) { DrawStalker(c, x, y); });
    Place(sheet, vostrel::kSheetSeeker, [](Canvas& c, double x, double y) { DrawSeeker(c, x, y); });
    Place(sheet, vostrel::kSheetHud, [](Canvas& c, double, double) { DrawHud(c); });
    // DrawBonus centres the word from its measured size, so the centre offered by Place is not
    // needed here.
    Place(sheet, vostrel::kSheet100Green, [](Canvas& c, double, double) { DrawBonus(c, "+100", Rgb8(60, 255, 90)); });
    Place(sheet, vostrel::kSheet50Red, [](Canvas& c, double, double) { DrawBonus(c, "-50", Rgb8(255, 60, 50)); });
    return sheet;
}

}  // namespace vostrel_media
