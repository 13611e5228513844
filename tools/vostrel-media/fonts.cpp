// The three bitmap fonts: glyphs 32 to 126 of a DejaVu face rendered with FreeType, white on transparent,
// with a dark shadow, in rows with a one-pixel gutter, and the description file that tells the engine where each glyph
// lies.
//
// The description uses the per-row form (first value 0): the height, the row count, then per row its
// glyph count, its top edge and a left edge and width per glyph. A glyph's width is its advance less the
// two pixels of spacing the game draws text with, widened where the ink reaches past it, so that text
// drawn at spacing 2 keeps the face's own letter spacing.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

#include "lettering.h"
#include "media.h"

namespace vostrel_media {

namespace {

constexpr int kSpacing = 2;  // the spacing every text of the game is drawn with
constexpr int kShadow = 1;   // offset of the dark shadow under each glyph, right and down
constexpr double kShadowAlpha = 0.75;

struct Cell {
    Glyph glyph;
    int width = 0;    // the width the description gives
    int inkLeft = 0;  // where the ink starts inside the cell
};

}  // namespace

BitmapFont MakeBitmapFont(const FontSpec& spec) {
    const Face face(spec.faceFile, spec.pixelSize);
    const int height = face.Ascender() + face.Descender();
    if (height > spec.maxHeight) {
        throw std::runtime_error(std::string(spec.texture) + ": glyphs are " + std::to_string(height) +
                                 " pixels high, the layouts allow " + std::to_string(spec.maxHeight));
    }
    std::vector<Cell> cells;
    for (int c = kFirstChar; c <= kLastChar; ++c) {
        Cell cell;
        cell.glyph = face.Render(static_cast<char>(c));
        const Glyph& g = cell.glyph;
        const int left = std::min(g.left, 0);
        const int right = std::max(g.advance - kSpacing, g.left + g.width);
        cell.width = std::max(1, right - left);
        cell.inkLeft = g.left - left;
        cells.push_back(std::move(cell));
    }

    // Rows of glyphs, each glyph followed by a one-pixel gutter, each row by one blank line.
    std::vector<std::vector<int>> rows(1);
    std::vector<int> lefts(cells.size());
    int x = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (x + cells[i].width > spec.textureWidth) {
            rows.emplace_back();
            x = 0;
        }
        lefts[i] = x;
        rows.back().push_back(static_cast<int>(i));
        x += cells[i].width + 1;
    }
    const int pitch = height + 1;
    BitmapFont font{Canvas(spec.textureWidth, static_cast<int>(rows.size()) * pitch), {}, height, {}};
    font.glyphs.resize(cells.size());
    std::uint32_t* pixels = font.texture.Pixels();
    const int stride = font.texture.StrideWords();
    std::ostringstream text;
    text << "0\n" << height << '\n' << rows.size() << '\n';
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const int top = static_cast<int>(r) * pitch;
        text << rows[r].size() << ',' << top;
        for (const int i : rows[r]) {
            const Cell& cell = cells[static_cast<std::size_t>(i)];
            const Glyph& g = cell.glyph;
            text << ',' << lefts[static_cast<std::size_t>(i)] << ',' << cell.width;
            font.glyphs[static_cast<std::size_t>(i)] = {"", lefts[static_cast<std::size_t>(i)], top, cell.width,
                                                        height};
            // The shadow first, then the white letter over it: tinting keeps the shadow dark, so light
            // and dark text colours both stand off the panel.
            const auto coverage = [&](int gx, int gy) -> std::uint32_t {
                if (gx < 0 || gy < 0 || gx >= g.width || gy >= g.rows) return 0;
                return g.coverage[static_cast<std::size_t>(gy) * g.width + gx];
            };
            for (int gy = 0; gy < g.rows + kShadow; ++gy) {
                const int py = top + face.Ascender() - g.top + gy;
                if (py < top || py >= top + height) continue;  // never into the next row
                for (int gx = 0; gx < g.width + kShadow; ++gx) {
                    if (cell.inkLeft + gx >= cell.width) continue;  // a shadow past the cell is cut
                    const int px = lefts[static_cast<std::size_t>(i)] + cell.inkLeft + gx;
                    const double ink = coverage(gx, gy) / 255.0;
                    const double shade = coverage(gx - kShadow, gy - kShadow) / 255.0 * kShadowAlpha;
                    const double alpha = ink + shade * (1.0 - ink);
                    const auto a = static_cast<std::uint32_t>(std::lround(alpha * 255.0));
                    const auto v = static_cast<std::uint32_t>(std::lround(ink * 255.0));  // premultiplied white
                    pixels[static_cast<std::size_t>(py) * stride + px] = a << 24 | v << 16 | v << 8 | v;
                }
            }
        }
        text << '\n';
    }
    font.texture.MarkDirty();
    font.description = text.str();
    return font;
}

}  // namespace vostrel_media
