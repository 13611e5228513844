// Frame benchmark: one realistic 1024x768 frame on the platform's software device, drawn on one core with
// each kernel path, printing "frame path=P ms=N" (the median of the timed frames) per path. The frame: a
// full-screen background of 40x40 tiles, 200 tinted 40x40 sprites (a quarter of them rotated, bilinear),
// 300 additive particles of 8x8 to 18x18, a full-screen translucent quad, and 30 lines of text drawn as
// glyph quads from a font texture. --path P (reference, sse2, avx2 or avx512) or PYL_RASTER_PATH draws
// with one path only.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "pylplatform/gfx/direct3d.h"
#include "pylplatform/gfx/sprite_batch.h"
#include "pylplatform/system/random.h"

namespace {

namespace gfx = plat::gfx;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
// The font texture is therefore 16 x 8 = 128 texels wide and 16 x 12 = 192 high; FontTexel and the
// glyph coordinates in Frame must agree on this layout.
constexpr int kGlyph = 8;  // glyph cells of the font texture, 16 x 16 of them
constexpr int kGlyphHeight = 12;
constexpr int kLineGlyphs = 100;

// Builds a one-level texture by calling `texel` with the pixel position and the texture size for
// each pixel. A failure ends the program, so callers use the result without checking it.
std::shared_ptr<gfx::Texture> MakeTexture(gfx::Device& device, int width, int height,
                                          std::uint32_t (*texel)(int x, int y, int w, int h)) {
    std::shared_ptr<gfx::Texture> texture;
    if (gfx::Failed(device.CreateTexture(width, height, 1, 0, gfx::kFormatA8R8G8B8, gfx::kPoolManaged, texture))) {
        std::fputs("frame_bench: a texture could not be created\n", stderr);
        std::exit(1);
    }
    gfx::Surface& level = texture->Level0();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) level.Row(y)[x] = texel(x, y, width, height);
    }
    return texture;
}

// A checkerboard of 5-pixel squares: the parity of x / 5 + y / 5 picks the shade. Pixel (0, 0)
// gives 0xFF304050 and pixel (5, 0) gives 0xFF485868. Alpha is full because the background is
// drawn with blending off.
std::uint32_t TileTexel(int x, int y, int /*w*/, int /*h*/) {
    const std::uint32_t shade = ((x / 5 + y / 5) % 2 == 0) ? 0x30U : 0x48U;
    return 0xFF000000U | (shade << 16) | ((shade + 0x10U) << 8) | (shade + 0x20U);
}

// A disc with a soft rim. The 0.5 samples at pixel centres, which keeps the shape symmetric; d is
// the distance from the centre with 1 at the edge. Up to 0.8 the disc is opaque, then alpha falls
// linearly to 0 at 1.
std::uint32_t SpriteTexel(int x, int y, int w, int h) {
    const double dx = (x + 0.5 - w / 2.0) / (w / 2.0);
    const double dy = (y + 0.5 - h / 2.0) / (h / 2.0);
    const double d = std::sqrt(dx * dx + dy * dy);
    const double coverage = d < 0.8 ? 1.0 : (d < 1.0 ? (1.0 - d) / 0.2 : 0.0);
    const auto alpha = static_cast<std::uint32_t>(std::lround(coverage * 255.0));
    // x is below w, so 64 + x * 191 / w stays at or under 254 and cannot spill into the next
    // channel: x = 39 of 40 gives 64 + 186 = 250.
    return (alpha << 24) | (static_cast<std::uint32_t>(64 + x * 191 / w) << 16) |
           (static_cast<std::uint32_t>(64 + y * 191 / h) << 8) | 200U;
}

std::uint32_t ParticleTexel(int x, int y, int w, int h) {
    const double dx = (x + 0.5 - w / 2.0) / (w / 2.0);
    const double dy = (y + 0.5 - h / 2.0) / (h / 2.0);
    // The glow falls linearly from the centre. In the corners the distance exceeds 1, and without
    // the clamp a negative value would reach the unsigned conversion. The colour is constant;
    // alpha alone carries the shape.
    const double glow = std::max(0.0, 1.0 - std::sqrt(dx * dx + dy * dy));
    return (static_cast<std::uint32_t>(std::lround(glow * 255.0)) << 24) | 0xFFC080U;
}

// A bitmap font of 256 cells: blocky shapes of white with alpha, a few pixels lit per row.
std::uint32_t FontTexel(int x, int y, int /*w*/, int /*h*/) {
    // Cells are numbered row by row, 16 to a row, the same numbering the text in Frame uses to
    // find a glyph.
    const int cell = (y / kGlyphHeight) * 16 + x / kGlyph;
    const int cx = x % kGlyph;
    const int cy = y % kGlyphHeight;
    // Columns 1 to 6 and rows 2 to 9 of a cell may be lit, so a glyph does not touch its
    // neighbours. The remainder by 5 varies the pattern with the cell and lights about two texels
    // in five.
    const bool lit = cx > 0 && cx < kGlyph - 1 && cy > 1 && cy < kGlyphHeight - 2 && ((cell * 7 + cx * 3 + cy) % 5) < 2;
    return lit ? 0xFFFFFFFFU : 0x00FFFFFFU;
}

// Holds the device, the textures and the precomputed positions, colours and vertices of one scene.
// Everything random or costly to set up happens in the constructor, so that timing Draw measures
// drawing alone.
class Frame {
public:
    explicit Frame(gfx::RasterPath path) {
        const gfx::Direct3D root;
        gfx::PresentParameters params;
        params.backBufferWidth = kWidth;
        params.backBufferHeight = kHeight;
        params.backBufferFormat = gfx::kFormatX8R8G8B8;
        params.windowed = 1;
        if (gfx::Failed(
                root.CreateDevice(0, gfx::kDevTypeHal, 0, gfx::kCreateSoftwareVertexProcessing, params, device_))) {
            std::fputs("frame_bench: the software device could not be created\n", stderr);
            std::exit(1);
        }
        // Chosen before anything is drawn, so the whole frame goes through the kernels being
        // timed.
        device_->SetRasterPath(path);
        device_->SetVertexShader(gfx::kFvfTlVertex);
        device_->SetRenderState(gfx::kRsCullMode, gfx::kCullNone);
        // Alpha becomes texture alpha times vertex alpha. The fading of sprites and particles
        // through their tint depends on it.
        device_->SetTextureStageState(0, gfx::kTssAlphaOp, gfx::kTopModulate);
        device_->SetTextureStageState(0, gfx::kTssAlphaArg2, gfx::kTaDiffuse);
        tile_ = MakeTexture(*device_, 40, 40, TileTexel);
        sprite_ = MakeTexture(*device_, 40, 40, SpriteTexel);
        particle_ = MakeTexture(*device_, 16, 16, ParticleTexel);
        font_ = MakeTexture(*device_, 16 * kGlyph, 16 * kGlyphHeight, FontTexel);
        batch_ = std::make_unique<gfx::SpriteBatch>(device_);

        // The constant seed gives each kernel path the same scene, which makes their times
        // comparable. Adding or reordering calls to `random` changes everything placed after them.
        plat::Random random(21);
        for (int i = 0; i < 200; ++i) {
            // Positions start at -20, half a sprite outside the screen, so some sprites are
            // clipped at the edges. Setting the top bit of the colour keeps the tint's alpha at
            // 128 or more, so that no sprite is nearly invisible.
            sprites_.push_back({static_cast<float>(random.Range(-20, kWidth - 20)),
                                static_cast<float>(random.Range(-20, kHeight - 20)),
                                i % 4 == 0 ? 6.28F * random.UnitFloat() : 0.0F, random.Next() | 0x80000000U, 1.0F});
        }
        for (int i = 0; i < 300; ++i) {
            // The added fraction puts particles off whole pixels, which gives the bilinear filter
            // real work. The scale is relative to the 16-texel texture: 8 / 16 = 0.5 draws 8
            // pixels, 18 / 16 = 1.125 draws 18. Alpha is at least 64.
            particles_.push_back({static_cast<float>(random.Range(0, kWidth - 18)) + random.UnitFloat(),
                                  static_cast<float>(random.Range(0, kHeight - 18)) + random.UnitFloat(), 0.0F,
                                  random.Next() | 0x40000000U, static_cast<float>(random.Range(8, 18)) / 16.0F});
        }
        // 30 lines of 100 glyphs with 6 vertices each make 18,000 vertices. Lines are 24 pixels
        // apart, so the last one starts at 12 + 29 * 24 = 708 and still fits the screen.
        for (int line = 0; line < 30; ++line) {
            for (int k = 0; k < kLineGlyphs; ++k) {
                const int cell = random.Range(33, 126);
                const float x = 12.0F + static_cast<float>(k * kGlyph);
                const float y = 12.0F + static_cast<float>(line * (kGlyphHeight + 12));
                // The cell's column and row become texture coordinates. Cell 65 is column 1, row
                // 4: u0 = 8 / 128 = 0.0625 and v0 = 48 / 192 = 0.25.
                const float u0 = static_cast<float>(cell % 16 * kGlyph) / (16 * kGlyph);
                const float v0 = static_cast<float>(cell / 16 * kGlyphHeight) / (16 * kGlyphHeight);
                const float u1 = u0 + 1.0F / 16;
                const float v1 = v0 + 1.0F / 16;
                const std::uint32_t color = 0xFFFFF0C0U;
                // The quad has the size of the cell in texels, so glyphs are drawn unscaled.
                const float x1 = x + kGlyph;
                const float y1 = y + kGlyphHeight;
                // Two triangles that share the diagonal from top right to bottom left, listed in
                // full because the text is drawn as a triangle list.
                const gfx::TlVertex quad[6] = {{x, y, 0, 1, color, u0, v0},   {x1, y, 0, 1, color, u1, v0},
                                               {x, y1, 0, 1, color, u0, v1},  {x1, y, 0, 1, color, u1, v0},
                                               {x1, y1, 0, 1, color, u1, v1}, {x, y1, 0, 1, color, u0, v1}};
                text_.insert(text_.end(), std::begin(quad), std::end(quad));
            }
        }
    }

    // Draws back to front, since each blended layer depends on the pixels beneath it. Blend and
    // filter states are changed while the batch is open, so this relies on a batch draw using the
    // states in force when it is called.
    void Draw() {
        gfx::Device& d = *device_;
        d.BeginScene();
        batch_->Begin();
        // Background: opaque tiles, unblended.
        d.SetRenderState(gfx::kRsAlphaBlendEnable, 0);
        SetFilter(gfx::kFilterPoint);
        // 26 columns by 20 rows, 520 tiles. The last column starts at 1000 and the last row at
        // 760, so both reach past the screen and are clipped.
        for (int y = 0; y < kHeight; y += 40) {
            for (int x = 0; x < kWidth; x += 40) {
                batch_->Draw(tile_.get(), nullptr, {1, 1}, {0, 0}, 0, {static_cast<float>(x), static_cast<float>(y)},
                             0xFFFFFFFFU);
            }
        }
        // Tinted sprites, a quarter of them rotated about their centres.
        SetBlend(gfx::kBlendInvSrcAlpha);
        // Stays in force for the particles too.
        SetFilter(gfx::kFilterLinear);
        for (const Item& s : sprites_) {
            batch_->Draw(sprite_.get(), nullptr, {1, 1}, {20, 20}, s.angle, {s.x, s.y}, s.color);
        }
        // Additive particles.
        SetBlend(gfx::kBlendOne);
        for (const Item& p : particles_) {
            batch_->Draw(particle_.get(), nullptr, {p.scale, p.scale}, {0, 0}, 0, {p.x, p.y}, p.color);
        }
        // The veil and the text go straight to the device, so the batch is closed first.
        batch_->End();
        // A translucent veil over the screen.
        SetBlend(gfx::kBlendInvSrcAlpha);
        // Unbound so that no sprite texture left from the batch is stretched over the veil.
        d.SetTexture(0, nullptr);
        const gfx::TlVertex veil[4] = {{0, 0, 0, 1, 0x40FFFFFFU, 0, 0},
                                       {kWidth, 0, 0, 1, 0x40FFFFFFU, 1, 0},
                                       {0, kHeight, 0, 1, 0x40FFFFFFU, 0, 1},
                                       {kWidth, kHeight, 0, 1, 0x40FFFFFFU, 1, 1}};
        d.DrawPrimitiveUp(gfx::kPrimTriangleStrip, 2, veil);
        // Text: glyph quads from the font texture, unfiltered.
        SetFilter(gfx::kFilterPoint);
        d.SetTexture(0, font_);
        // One call per text line: 600 vertices, 200 triangles. The size of text_ must stay a
        // multiple of this, or the last span would run past its end.
        const std::size_t perLine = static_cast<std::size_t>(kLineGlyphs) * 6;
        for (std::size_t first = 0; first < text_.size(); first += perLine) {
            d.DrawPrimitiveUp(gfx::kPrimTriangleList, kLineGlyphs * 2,
                              std::span<const gfx::TlVertex>(text_.data() + first, perLine));
        }
        d.EndScene();
    }

private:
    // Angles are in radians. Draw ignores the scale for sprites and the angle for particles.
    struct Item {
        float x;
        float y;
        float angle;
        std::uint32_t color;
        float scale;
    };

    // Also switches blending on, because the background pass leaves it off. kBlendInvSrcAlpha
    // gives ordinary transparency; kBlendOne adds the source to what is there.
    void SetBlend(std::uint32_t dest) {
        device_->SetRenderState(gfx::kRsAlphaBlendEnable, 1);
        device_->SetRenderState(gfx::kRsSrcBlend, gfx::kBlendSrcAlpha);
        device_->SetRenderState(gfx::kRsDestBlend, dest);
    }
    // Sets both filters, since particles are drawn both smaller and larger than their texture.
    void SetFilter(std::uint32_t filter) {
        device_->SetTextureStageState(0, gfx::kTssMagFilter, filter);
        device_->SetTextureStageState(0, gfx::kTssMinFilter, filter);
    }

    // Members are destroyed in reverse order, so this reference to the device outlasts the batch
    // and the textures made from it.
    std::shared_ptr<gfx::Device> device_;
    std::unique_ptr<gfx::SpriteBatch> batch_;
    std::shared_ptr<gfx::Texture> tile_;
    std::shared_ptr<gfx::Texture> sprite_;
    std::shared_ptr<gfx::Texture> particle_;
    std::shared_ptr<gfx::Texture> font_;
    std::vector<Item> sprites_;
    std::vector<Item> particles_;
    std::vector<gfx::TlVertex> text_;
};

// Builds a new scene for the path, then draws it repeatedly and takes the median, which a few
// disturbed frames barely move.
double MedianFrameMs(gfx::RasterPath path) {
    Frame frame(path);
    // Fewer frames for the reference path keep its run short.
    const int frames = path == gfx::RasterPath::kReference ? 5 : 60;
    std::vector<double> times;
    for (int i = 0; i < frames + 3; ++i) {
        const auto start = std::chrono::steady_clock::now();
        frame.Draw();
        const auto end = std::chrono::steady_clock::now();
        // The first three frames warm up caches and are not counted.
        if (i >= 3) times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::sort(times.begin(), times.end());
    // With 5 times this is the middle one; with 60 it is the upper of the two middle ones.
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<gfx::RasterPath> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        gfx::RasterPath path{};
        // `--path` may be repeated, and the paths are then timed in the order given. A missing or
        // unknown name falls through to the usage text and exit code 1.
        if (arg == "--path" && i + 1 < argc && gfx::ParseRasterPath(argv[i + 1], path)) {
            paths.push_back(path);
            ++i;
        } else {
            std::printf(
                "frame_bench [--path P]\n"
                "  --path P  time the frame with the kernels P only: reference, sse2, avx2 or avx512\n"
                "            (default: PYL_RASTER_PATH when set, else every path this processor runs)\n");
            return arg == "--help" || arg == "-h" ? 0 : 1;
        }
    }
    if (paths.empty()) {
        const gfx::RasterPath chosen = gfx::DefaultRasterPath();
        // kFast names no particular kernel width, so it is taken to mean that nothing specific was
        // asked for, and the four concrete paths are timed.
        if (chosen != gfx::RasterPath::kFast) {
            paths.push_back(chosen);
        } else {
            paths = {gfx::RasterPath::kReference, gfx::RasterPath::kFastBaseline, gfx::RasterPath::kFast256,
                     gfx::RasterPath::kFast512};
        }
    }
    for (const gfx::RasterPath path : paths) {
        // Tested before a Frame is built, so unsupported kernels are not entered. A skipped path
        // does not change the exit code.
        if (!gfx::RasterPathRuns(path)) {
            std::printf("frame path=%s skipped: this processor cannot run it\n", gfx::RasterPathName(path));
            continue;
        }
        std::printf("frame path=%s ms=%.2f\n", gfx::RasterPathName(path), MedianFrameMs(path));
        // Shows each result as soon as it is measured, even when the output is piped.
        std::fflush(stdout);
    }
    return 0;
}
