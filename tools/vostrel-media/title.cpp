// The front-end pictures: the panel square behind the menus and the sector information, the title
// graphic that drops in over the title screen, and the title splash shown on black at start-up. The two
// wide pictures are drawn whole and cut into halves stacked one above the other, as the game draws them.
#include <cmath>
#include <utility>

#include "lettering.h"
#include "media.h"

namespace vostrel_media {

namespace {

constexpr std::string_view kName = "VOSTREL";
constexpr std::string_view kTagline = "THE MUTANT GEM SECTORS";

// A rhombus gem with a glow, for the title's ornaments.
void OrnamentGem(Canvas& c, double cx, double cy, double r, const Rgb& colour) {
    const auto shape = [&](cairo_t* g) {
        cairo_move_to(g, cx, cy - r);
        cairo_line_to(g, cx + r * 0.7, cy);
        cairo_line_to(g, cx, cy + r);
        cairo_line_to(g, cx - r * 0.7, cy);
        cairo_close_path(g);
    };
    GlowPath(c, shape, colour, static_cast<int>(r), 1.0);
    cairo_t* cr = c.Cr();
    shape(cr);
    const PatternPtr fill(cairo_pattern_create_linear(cx - r, cy - r, cx + r, cy + r));
    const Rgb light = Mix(colour, Rgb8(255, 255, 255), 0.6);
    cairo_pattern_add_color_stop_rgb(fill.get(), 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(fill.get(), 1, colour.r * 0.5, colour.g * 0.5, colour.b * 0.5);
    cairo_set_source(cr, fill.get());
    cairo_fill(cr);
}

// The game's name in chrome letters with a cyan glow, centred on `cx` with its baseline at `baseline`,
// the tagline under it between two lit rules with gems at their ends.
void DrawLogo(Canvas& c, double cx, double baseline, int letterSize, int tagSize) {
    cairo_t* cr = c.Cr();
    const Face face("DejaVuSans-Bold.ttf", letterSize);
    const int pad = letterSize / 6;
    const TextMask name(face, kName, letterSize / 12, pad);
    const double x = std::round(cx - name.Width() / 2.0);
    const double y = std::round(baseline - name.Baseline());

    // Glow: the letters' coverage blurred, twice for a wide soft halo and a tight bright one.
    for (const auto& [radius, alpha] : {std::pair{letterSize / 6, 0.9}, {letterSize / 20, 0.8}}) {
        Canvas glow(c.Width(), c.Height());
        SetColour(glow.Cr(), Rgb8(40, 170, 255));
        cairo_mask_surface(glow.Cr(), name.Mask().Surface(), x, y);
        Blur(glow, radius);
        c.Paint(glow, 0, 0, alpha);
    }
    // Dark outline, then the chrome fill: light sky above the middle line, dark ground and a warm edge below.
    SetColour(cr, Rgb8(2, 8, 20));
    const int outline = std::max(2, letterSize / 40);
    for (int dy = -outline; dy <= outline; ++dy) {
        for (int dx = -outline; dx <= outline; ++dx) {
            if (dx * dx + dy * dy <= outline * outline) cairo_mask_surface(cr, name.Mask().Surface(), x + dx, y + dy);
        }
    }
    const double top = baseline - letterSize * 0.73;
    const double bottom = baseline;
    const PatternPtr chrome(cairo_pattern_create_linear(0, top, 0, bottom));
    cairo_pattern_add_color_stop_rgb(chrome.get(), 0.00, 0.96, 0.99, 1.00);
    cairo_pattern_add_color_stop_rgb(chrome.get(), 0.45, 0.55, 0.80, 0.98);
    cairo_pattern_add_color_stop_rgb(chrome.get(), 0.50, 0.10, 0.22, 0.45);
    cairo_pattern_add_color_stop_rgb(chrome.get(), 0.80, 0.25, 0.55, 0.85);
    cairo_pattern_add_color_stop_rgb(chrome.get(), 1.00, 0.85, 0.95, 1.00);
    cairo_set_source(cr, chrome.get());
    cairo_mask_surface(cr, name.Mask().Surface(), x, y);

    // Tagline between rules.
    const Face tagFace("DejaVuSans-Bold.ttf", tagSize);
    const TextMask tag(tagFace, kTagline, tagSize / 3, 0);
    const double tagY = baseline + letterSize * 0.12;
    const double tagX = std::round(cx - tag.Width() / 2.0);
    SetColour(cr, Rgb8(170, 225, 255));
    cairo_mask_surface(cr, tag.Mask().Surface(), tagX, std::round(tagY));
    const double ruleY = std::round(tagY + tag.Baseline() - tagSize * 0.36) + 0.5;
    const double ruleLength = letterSize * 1.6;
    const auto rules = [&](cairo_t* g) {
        cairo_move_to(g, tagX - 14 - ruleLength, ruleY);
        cairo_line_to(g, tagX - 14, ruleY);
        cairo_move_to(g, tagX + tag.Width() + 14, ruleY);
        cairo_line_to(g, tagX + tag.Width() + 14 + ruleLength, ruleY);
    };
    GlowPath(c, rules, Rgb8(40, 170, 255), 4, 1.0, 3.0);
    rules(cr);
    SetColour(cr, Rgb8(200, 240, 255));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    const double gem = tagSize * 0.55;
    OrnamentGem(c, tagX - 14 - ruleLength - gem, ruleY, gem, Rgb8(255, 60, 60));
    OrnamentGem(c, tagX - 14 - gem * 0.2, ruleY, gem * 0.6, Rgb8(255, 220, 30));
    OrnamentGem(c, tagX + tag.Width() + 14 + gem * 0.2, ruleY, gem * 0.6, Rgb8(40, 220, 80));
    OrnamentGem(c, tagX + tag.Width() + 14 + ruleLength + gem, ruleY, gem, Rgb8(180, 70, 255));
}

// Stacks the left and right parts of a wide picture: columns [0, half) on top, [secondLeft,
// secondLeft + half) below.
Canvas StackHalves(const Canvas& wide, int half, int secondLeft) {
    Canvas stacked(half, wide.Height() * 2);
    cairo_t* cr = stacked.Cr();
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, half, wide.Height());
    cairo_clip(cr);
    cairo_set_source_surface(cr, wide.Surface(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_rectangle(cr, 0, wide.Height(), half, wide.Height());
    cairo_clip(cr);
    cairo_set_source_surface(cr, wide.Surface(), -secondLeft, wide.Height());
    cairo_paint(cr);
    cairo_restore(cr);
    return stacked;
}

}  // namespace

Canvas DrawPanel(std::uint64_t seed) {
    const PictureSpec& spec = kPictures[4];
    Canvas c(spec.width, spec.height);
    cairo_t* cr = c.Cr();
    Dice dice(seed, 5);
    const double w = spec.width;
    const double h = spec.height;
    GlowPath(
        c, [&](cairo_t* g) { RoundedRect(g, 6, 6, w - 12, h - 12, 18); }, Rgb8(40, 170, 255), 6, 0.9, 3.0);
    // A slate plate, light enough for the dark menu colours and dark enough for white text.
    RoundedRect(cr, 6, 6, w - 12, h - 12, 18);
    const PatternPtr plate(cairo_pattern_create_linear(0, 0, w * 0.3, h));
    cairo_pattern_add_color_stop_rgba(plate.get(), 0, 0.50, 0.56, 0.63, 0.96);
    cairo_pattern_add_color_stop_rgba(plate.get(), 1, 0.42, 0.47, 0.55, 0.96);
    cairo_set_source(cr, plate.get());
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    // A faint grid and brushed streaks.
    SetColour(cr, Rgb8(200, 230, 255), 0.05);
    cairo_set_line_width(cr, 1.0);
    for (int i = 1; i < 25; ++i) {
        cairo_move_to(cr, i * 20 + 0.5, 0);
        cairo_line_to(cr, i * 20 + 0.5, h);
        cairo_move_to(cr, 0, i * 20 + 0.5);
        cairo_line_to(cr, w, i * 20 + 0.5);
    }
    cairo_stroke(cr);
    for (int i = 0; i < 160; ++i) {
        const double y = dice.Range(8, h - 8);
        const double x = dice.Range(0, w);
        SetColour(cr, Rgb8(255, 255, 255), dice.Range(0.015, 0.04));
        cairo_move_to(cr, x, y + 0.5);
        cairo_line_to(cr, x + dice.Range(30, 140), y + 0.5);
        cairo_stroke(cr);
    }
    // A sheen across the top.
    const PatternPtr sheen(cairo_pattern_create_linear(0, 0, 0, h * 0.35));
    cairo_pattern_add_color_stop_rgba(sheen.get(), 0, 1, 1, 1, 0.10);
    cairo_pattern_add_color_stop_rgba(sheen.get(), 1, 1, 1, 1, 0.0);
    cairo_set_source(cr, sheen.get());
    cairo_paint(cr);
    cairo_restore(cr);
    // Bevel and rim.
    RoundedRect(cr, 8.5, 8.5, w - 17, h - 17, 16);
    SetColour(cr, Rgb8(10, 16, 26), 0.8);
    cairo_set_line_width(cr, 2.0);
    cairo_stroke(cr);
    RoundedRect(cr, 6.5, 6.5, w - 13, h - 13, 18);
    SetColour(cr, Rgb8(150, 225, 255));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Corner brackets at the top; the foot is a light rail across the whole picture, in the rows the bottom
    // line of the title screen takes, whose panels stand side by side on it.
    SetColour(cr, Rgb8(120, 220, 255));
    cairo_set_line_width(cr, 3.0);
    for (const int sx : {1, -1}) {
        const double x = sx > 0 ? 16.0 : w - 16.0;
        cairo_move_to(cr, x, 16.0 + 28);
        cairo_line_to(cr, x, 16.0);
        cairo_line_to(cr, x + sx * 28, 16.0);
    }
    cairo_stroke(cr);
    DrawBottomRail(c, 0, kBottomRailTop - kTitlePanelTop, w, kBottomRailBottom - kBottomRailTop, 1.0, true);
    return c;
}

Canvas DrawTitle(std::uint64_t /*seed*/) {
    Canvas wide(kTitleWidth, kTitleRects[0].h);
    DrawLogo(wide, kTitleWidth / 2.0, 168, 150, 20);
    return StackHalves(wide, kTitleRects[0].w, kTitleHalfStep);
}

Canvas DrawSplash(std::uint64_t seed) {
    const int width = kSplashRects[0].w * 2;
    const int height = kSplashRects[0].h;
    Canvas wide(width, height);
    cairo_t* cr = wide.Cr();
    Dice dice(seed, 7);
    SetColour(cr, Rgb8(0, 0, 0));
    cairo_paint(cr);
    // A grid fading out from the middle, and a scatter of stars.
    SetColour(cr, Rgb8(30, 90, 140), 0.6);
    cairo_set_line_width(cr, 1.0);
    for (int x = 0; x <= width; x += 25) {
        cairo_move_to(cr, x + 0.5, 0);
        cairo_line_to(cr, x + 0.5, height);
    }
    for (int y = 0; y <= height; y += 25) {
        cairo_move_to(cr, 0, y + 0.5);
        cairo_line_to(cr, width, y + 0.5);
    }
    cairo_stroke(cr);
    const PatternPtr fade(
        cairo_pattern_create_radial(width / 2.0, height / 2.0, 40, width / 2.0, height / 2.0, width * 0.5));
    cairo_pattern_add_color_stop_rgba(fade.get(), 0, 0, 0, 0, 0.2);
    cairo_pattern_add_color_stop_rgba(fade.get(), 1, 0, 0, 0, 1.0);
    cairo_set_source(cr, fade.get());
    cairo_paint(cr);
    for (int i = 0; i < 90; ++i) {
        RadialLight(cr, dice.Range(0, width), dice.Range(0, height), dice.Range(0.8, 2.2), Rgb8(200, 230, 255),
                    dice.Range(0.3, 1.0), 1.0);
    }
    DrawLogo(wide, width / 2.0, 150, 120, 17);
    return StackHalves(wide, kSplashRects[0].w, kSplashRects[0].w);
}

std::vector<NamedPicture> DrawAllPictures(std::uint64_t seed) {
    std::vector<NamedPicture> pictures;
    pictures.push_back({std::string(kPictures[0].name), DrawTileSet(seed)});
    pictures.push_back({std::string(kPictures[1].name), DrawBackdrop(seed)});
    pictures.push_back({std::string(kPictures[2].name), DrawSpriteSheet(seed)});
    pictures.push_back({std::string(kPictures[3].name), DrawEffects(seed)});
    pictures.push_back({std::string(kPictures[4].name), DrawPanel(seed)});
    pictures.push_back({std::string(kPictures[5].name), DrawTitle(seed)});
    pictures.push_back({std::string(kPictures[6].name), DrawSplash(seed)});
    return pictures;
}

}  // namespace vostrel_media
