// Rasterizer benchmark: the platform's software device against SDL2's software renderer and pixman, on
// the same work in one run, single-threaded:
//   blit32, blit64  tinted alpha blits of 32x32 and 64x64 sprites at whole pixels onto 1024x768 (Mpix/s)
//   rotscale        64x64 sprites rotated and scaled 1.5x with bilinear filtering onto 1024x768 (Mpix/s of
//                   the 96x96 scaled image)
//   bunnymark       the most 26x37 tinted sprites that still draw at 60 frames per second at 800x450, each
//                   frame cleared, moved and drawn (sprites)
//   quad            a full-screen translucent quad (two triangles; a solid OVER composite for pixman) (Mpix/s)
//   quadtex         a full-screen quad of a 256x256 texture, bilinear and alpha-blended (Mpix/s)
//   puffs/ours/S    sprite_bench's particle frame replayed on ours alone: 10,800 16x16 soft puffs, turned,
//                   bilinear, tinted and fading, scaled 0.33..1 times S/100 (ms a frame; the counters give the
//                   rows and pixels the puffs cover, for a fit of the cost per row and per pixel)
// Run with --summary for one line per workload: "WORKLOAD ours=... sdl=... pixman=...", and with --path P
// (reference, sse2, avx2 or avx512) to draw ours with one set of kernels; PYL_RASTER_PATH is the default.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "pylplatform/gfx/direct3d.h"
#include "pylplatform/gfx/sprite_batch.h"
#include "pylplatform/system/random.h"

namespace {

namespace gfx = plat::gfx;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kBunnyWidth = 800;
constexpr int kBunnyHeight = 450;
constexpr std::uint32_t kTint = 0xC0FF8040U;  // alpha 192, red 255, green 128, blue 64
// Many draws per iteration make the cost of the benchmark loop itself negligible.
constexpr int kDrawsPerIteration = 1000;
constexpr float kScale = 1.5F;
// Neighbouring entries differ, so in the bunnymark the tint changes from one sprite to the next
// and a renderer cannot keep one tint for the whole frame.
constexpr std::uint32_t kBunnyTints[8] = {0xFFFFFFFFU, 0xFFFF8080U, 0xFF80FF80U, 0xFF8080FFU,
                                          0xE0FFFF80U, 0xE0FF80FFU, 0xC080FFFFU, 0xC0FFFFFFU};

// A soft-edged ellipse with a colour gradient, straight (not premultiplied) ARGB.
std::vector<std::uint32_t> MakeSprite(int width, int height) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Distances are taken from pixel centres and scaled by the half size, so d is 1 on the
            // ellipse's edge whatever the proportions, 26x37 included.
            const double dx = (x + 0.5 - width / 2.0) / (width / 2.0);
            const double dy = (y + 0.5 - height / 2.0) / (height / 2.0);
            const double d = std::sqrt(dx * dx + dy * dy);
            // Opaque up to 0.8 of the radius, then a linear fall to 0 at the edge, so that sprites
            // hold opaque, partly transparent and clear pixels.
            const double coverage = d < 0.8 ? 1.0 : (d < 1.0 ? (1.0 - d) / 0.2 : 0.0);
            const auto alpha = static_cast<std::uint32_t>(std::lround(coverage * 255.0));
            const auto red = static_cast<std::uint32_t>(64 + x * 191 / width);
            const auto green = static_cast<std::uint32_t>(64 + y * 191 / height);
            pixels[static_cast<std::size_t>(y * width + x)] = (alpha << 24) | (red << 16) | (green << 8) | 200U;
        }
    }
    return pixels;
}

// One drawing library behind the workloads' operations.
class Renderer {
public:
    // Renderers are deleted through a pointer to this class, so the destructors that release the
    // SDL and pixman objects depend on this being virtual.
    virtual ~Renderer() = default;
    // Takes width * height straight-alpha pixels, row by row, and returns the index by which the
    // other calls name the texture. `transformed` announces that it will be drawn turned or scaled
    // and so needs bilinear filtering.
    virtual int AddTexture(const std::vector<std::uint32_t>& argb, int width, int height, bool transformed) = 0;
    virtual void Clear(std::uint32_t argb) = 0;
    // Whole-pixel, tinted, alpha-blended copy with its top-left corner at (x, y).
    virtual void Blit(int texture, int x, int y, std::uint32_t tint) = 0;
    // Bilinear, alpha-blended, turned by `angle` radians and scaled by kScale about the centre (cx, cy).
    virtual void BlitRotated(int texture, float cx, float cy, float angle) = 0;
    // A quad over the whole target in one translucent colour, blended over what is there.
    virtual void FillQuad(std::uint32_t argb) = 0;
    // The texture stretched over the whole target, bilinear, alpha-blended.
    virtual void TexturedQuad(int texture) = 0;
    // Everything drawn so far has reached the target's memory.
    virtual void Finish() = 0;
};

// Draws sprites through a SpriteBatch and full-screen quads straight on the device. Both share the
// device's blend and filter states, set once by MakeDrawingDevice.
class OursRenderer final : public Renderer {
public:
    OursRenderer(int width, int height, gfx::RasterPath path) : width_(width), height_(height) {
        // Ends the program on failure, so device_ is usable from here on. The target has the same
        // 32-bit ARGB layout as those of the other two renderers.
        device_ = bench::MakeDrawingDevice("raster_bench", width, height, gfx::kFormatA8R8G8B8);
        device_->SetRasterPath(path);
        batch_ = std::make_unique<gfx::SpriteBatch>(device_);
        // Begun once and left open, so that Blit and its relatives pay for a draw and not for
        // opening a batch.
        batch_->Begin();
    }
    // `transformed` is not needed: the device filters bilinearly for all its draws.
    int AddTexture(const std::vector<std::uint32_t>& argb, int width, int height, bool /*transformed*/) override {
        std::shared_ptr<gfx::Texture> texture;
        if (gfx::Failed(
                device_->CreateTexture(width, height, 1, 0, gfx::kFormatA8R8G8B8, gfx::kPoolManaged, texture))) {
            std::fputs("raster_bench: a texture could not be created\n", stderr);
            std::exit(1);
        }
        // Copied as one run, which counts on the rows of the level following each other without
        // padding.
        std::copy(argb.begin(), argb.end(), texture->Level0().Data());
        textures_.push_back(texture);
        return static_cast<int>(textures_.size()) - 1;
    }
    void Clear(std::uint32_t argb) override { device_->Clear(gfx::kClearTarget, argb, 1.0F, 0); }
    void Blit(int texture, int x, int y, std::uint32_t tint) override {
        batch_->Draw(textures_[static_cast<std::size_t>(texture)].get(), nullptr, {1.0F, 1.0F}, {0.0F, 0.0F}, 0.0F,
                     {static_cast<float>(x), static_cast<float>(y)}, tint);
    }
    // The batch takes the top-left corner and a rotation centre measured from it in scaled pixels.
    // For a 64-pixel sprite the half size is 64 * 1.5 / 2 = 48, so a centre of (100, 100) becomes
    // position (52, 52) and turns about (48, 48).
    void BlitRotated(int texture, float cx, float cy, float angle) override {
        const gfx::Texture& t = *textures_[static_cast<std::size_t>(texture)];
        const float halfWidth = static_cast<float>(t.Width()) * kScale / 2;
        const float halfHeight = static_cast<float>(t.Height()) * kScale / 2;
        batch_->Draw(&t, nullptr, {kScale, kScale}, {halfWidth, halfHeight}, angle, {cx - halfWidth, cy - halfHeight},
                     0xFFFFFFFFU);
    }
    // Bilinear, alpha-blended, turned by `angle` and scaled by `scale` about the centre (cx, cy), tinted.
    void BlitTurned(int texture, float cx, float cy, float angle, float scale, std::uint32_t tint) {
        // Same placement as BlitRotated, but with the scale and tint of the caller. It is not part
        // of Renderer, so it can be reached through the concrete type alone.
        const gfx::Texture& t = *textures_[static_cast<std::size_t>(texture)];
        const float halfWidth = static_cast<float>(t.Width()) * scale / 2;
        const float halfHeight = static_cast<float>(t.Height()) * scale / 2;
        batch_->Draw(&t, nullptr, {scale, scale}, {halfWidth, halfHeight}, angle, {cx - halfWidth, cy - halfHeight},
                     tint);
    }
    void FillQuad(std::uint32_t argb) override {
        // A texture bound by an earlier draw would otherwise be applied to the plain quad.
        device_->SetTexture(0, nullptr);
        DrawQuad(argb);
    }
    void TexturedQuad(int texture) override {
        device_->SetTexture(0, textures_[static_cast<std::size_t>(texture)]);
        DrawQuad(0xFFFFFFFFU);
    }
    // Nothing to do: this renderer counts a draw as done when its call returns.
    void Finish() override {}

private:
    // A triangle strip over the whole target. The texture coordinates run from 0 to 1, so a bound
    // texture is stretched once across it.
    void DrawQuad(std::uint32_t argb) {
        const auto w = static_cast<float>(width_);
        const auto h = static_cast<float>(height_);
        const gfx::TlVertex quad[4] = {
            {0, 0, 0, 1, argb, 0, 0}, {w, 0, 0, 1, argb, 1, 0}, {0, h, 0, 1, argb, 0, 1}, {w, h, 0, 1, argb, 1, 1}};
        device_->DrawPrimitiveUp(gfx::kPrimTriangleStrip, 2, quad);
    }

    int width_;
    int height_;
    std::shared_ptr<gfx::Device> device_;
    std::unique_ptr<gfx::SpriteBatch> batch_;
    std::vector<std::shared_ptr<gfx::Texture>> textures_;
};

// SDL's software renderer drawing into a surface in memory, without a window. Tints are state of
// an SDL texture and not arguments of a draw, so Tinted has to run before each copy.
class SdlRenderer final : public Renderer {
public:
    SdlRenderer(int width, int height) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
    }
    ~SdlRenderer() override {
        // The order matters: destroying an SDL renderer frees its textures, so they go first, and
        // the surface goes last because the renderer draws into it.
        for (SDL_Texture* texture : textures_) SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    int AddTexture(const std::vector<std::uint32_t>& argb, int width, int height, bool transformed) override {
        SDL_Texture* texture =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
        // The pitch is in bytes, four per pixel.
        SDL_UpdateTexture(texture, nullptr, argb.data(), width * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        // Nearest sampling suffices for whole-pixel copies and spares SDL the cost of filtering.
        SDL_SetTextureScaleMode(texture, transformed ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        textures_.push_back(texture);
        // White is the modulation a new SDL texture starts with, so the recorded tint matches the
        // texture's real state.
        tints_.push_back(0xFFFFFFFFU);
        return static_cast<int>(textures_.size()) - 1;
    }
    void Clear(std::uint32_t argb) override {
        // The conversions to Uint8 keep the low byte, so shifting by 16, 8, 0 and 24 picks red,
        // green, blue and alpha. The draw colour is shared with FillQuad, so both set it anew.
        SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8),
                               static_cast<Uint8>(argb), static_cast<Uint8>(argb >> 24));
        SDL_RenderClear(renderer_);
    }
    void Blit(int texture, int x, int y, std::uint32_t tint) override {
        SDL_Texture* t = Tinted(texture, tint);
        int width = 0;
        int height = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &width, &height);
        const SDL_Rect destination{x, y, width, height};
        SDL_RenderCopy(renderer_, t, nullptr, &destination);
    }
    void BlitRotated(int texture, float cx, float cy, float angle) override {
        SDL_Texture* t = Tinted(texture, 0xFFFFFFFFU);
        int width = 0;
        int height = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &width, &height);
        // SDL takes a whole-pixel rectangle here, so the centre is cut to whole pixels, while the
        // other sizes work out exactly: 64 * 1.5 = 96.
        const int w = static_cast<int>(static_cast<float>(width) * kScale);
        const int h = static_cast<int>(static_cast<float>(height) * kScale);
        const SDL_Rect destination{static_cast<int>(cx) - w / 2, static_cast<int>(cy) - h / 2, w, h};
        // SDL wants degrees and turns clockwise for positive angles, hence the factor and the
        // minus sign. The null centre means the middle of the destination rectangle.
        SDL_RenderCopyEx(renderer_, t, nullptr, &destination, -angle * 180.0 / M_PI, nullptr, SDL_FLIP_NONE);
    }
    void FillQuad(std::uint32_t argb) override {
        // SDL's draw blend mode is off by default; without this the quad would overwrite the
        // target and its alpha would have no effect.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8),
                               static_cast<Uint8>(argb), static_cast<Uint8>(argb >> 24));
        SDL_RenderFillRect(renderer_, nullptr);
    }
    void TexturedQuad(int texture) override {
        SDL_RenderCopy(renderer_, Tinted(texture, 0xFFFFFFFFU), nullptr, nullptr);
    }
    // SDL queues draw commands. Without the flush, work would still be waiting when the timed part
    // ends.
    void Finish() override { SDL_RenderFlush(renderer_); }

private:
    // Sets a texture's colour and alpha modulation just when the tint differs from the last one.
    // RunBlits uses one tint and pays for this once; the bunnymark changes it from sprite to
    // sprite.
    SDL_Texture* Tinted(int index, std::uint32_t tint) {
        SDL_Texture* texture = textures_[static_cast<std::size_t>(index)];
        if (tints_[static_cast<std::size_t>(index)] != tint) {
            tints_[static_cast<std::size_t>(index)] = tint;
            SDL_SetTextureColorMod(texture, static_cast<Uint8>(tint >> 16), static_cast<Uint8>(tint >> 8),
                                   static_cast<Uint8>(tint));
            SDL_SetTextureAlphaMod(texture, static_cast<Uint8>(tint >> 24));
        }
        return texture;
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::vector<SDL_Texture*> textures_;
    // The tint last set on the texture at the same index in textures_; the two vectors must grow
    // together.
    std::vector<std::uint32_t> tints_;
};

// Composites with pixman's OVER operator into a pixel array of its own. That operator expects
// premultiplied colour, so textures, tints and fill colours are converted on the way in.
class PixmanRenderer final : public Renderer {
public:
    PixmanRenderer(int width, int height)
        : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        // The image refers to the memory of pixels_ without copying it, so that vector must not be
        // resized while target_ exists.
        target_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, pixels_.data(), width * 4);
    }
    ~PixmanRenderer() override {
        // The images are released here, before the members that hold the pixels they refer to are
        // destroyed.
        for (auto& entry : masks_) pixman_image_unref(entry.second);
        for (const Texture& texture : textures_) pixman_image_unref(texture.image);
        pixman_image_unref(target_);
    }
    int AddTexture(const std::vector<std::uint32_t>& argb, int width, int height, bool transformed) override {
        Texture texture;
        texture.width = width;
        texture.height = height;
        // Pixman keeps a pointer to these pixels, so they are stored next to the image and live as
        // long as the renderer.
        texture.pixels = std::make_unique<std::vector<std::uint32_t>>(argb.size());
        for (std::size_t i = 0; i < argb.size(); ++i) {  // pixman works on premultiplied colour
            const std::uint32_t a = argb[i] >> 24;
            std::uint32_t out = a << 24;
            // Multiplies each colour channel by alpha, with 127 added to round to the nearest:
            // channel 200 at alpha 128 gives (25600 + 127) / 255 = 100.
            for (int shift = 0; shift < 24; shift += 8) out |= (((argb[i] >> shift) & 255U) * a + 127U) / 255U << shift;
            (*texture.pixels)[i] = out;
        }
        texture.image = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, texture.pixels->data(), width * 4);
        pixman_image_set_filter(texture.image, transformed ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr,
                                0);
        textures_.push_back(std::move(texture));
        return static_cast<int>(textures_.size()) - 1;
    }
    // pixman_fill takes its stride in 32-bit units, so it is the width here and not width * 4 as
    // for the image. The colour is stored as given, which equals its premultiplied form when it is
    // opaque.
    void Clear(std::uint32_t argb) override { pixman_fill(pixels_.data(), width_, 32, 0, 0, width_, height_, argb); }
    void Blit(int texture, int x, int y, std::uint32_t tint) override {
        const Texture& t = textures_[static_cast<std::size_t>(texture)];
        // White would multiply by one, so the mask is left out and pixman can take a simpler
        // routine.
        pixman_image_composite32(PIXMAN_OP_OVER, t.image, tint == 0xFFFFFFFFU ? nullptr : Mask(tint), target_, 0, 0, 0,
                                 0, x, y, t.width, t.height);
    }
    void BlitRotated(int texture, float cx, float cy, float angle) override {
        const Texture& t = textures_[static_cast<std::size_t>(texture)];
        // The box that holds the turned image; pixman maps each of its pixels back into the source.
        const double c = std::cos(angle);
        const double s = std::sin(angle);
        const double halfW = t.width * kScale / 2.0;
        const double halfH = t.height * kScale / 2.0;
        // The half size of the upright box around the turned image, rounded up so that no edge is
        // cut off. At 45 degrees a 96-pixel square gives 0.7071 * 96 = 67.9, so 68, and a box 136
        // pixels wide.
        const int boxHalfW = static_cast<int>(std::ceil(std::abs(c) * halfW + std::abs(s) * halfH));
        const int boxHalfH = static_cast<int>(std::ceil(std::abs(s) * halfW + std::abs(c) * halfH));
        const int boxX = static_cast<int>(cx) - boxHalfW;
        const int boxY = static_cast<int>(cy) - boxHalfH;
        // Pixman transforms run from destination to source, so this is the inverse of what is
        // seen: it turns back and divides by kScale.
        pixman_f_transform inverse{};
        inverse.m[0][0] = c / kScale;
        inverse.m[0][1] = -s / kScale;
        inverse.m[1][0] = s / kScale;
        inverse.m[1][1] = c / kScale;
        // The offsets send the centre of the box to the centre of the texture. Box pixels that
        // land outside the texture read as transparent and leave the target unchanged.
        inverse.m[0][2] = t.width / 2.0 - inverse.m[0][0] * boxHalfW - inverse.m[0][1] * boxHalfH;
        inverse.m[1][2] = t.height / 2.0 - inverse.m[1][0] * boxHalfW - inverse.m[1][1] * boxHalfH;
        inverse.m[2][2] = 1.0;
        pixman_transform fixed;
        pixman_transform_from_pixman_f_transform(&fixed, &inverse);
        // The transform stays on the image until it is replaced. A texture drawn here and then
        // with Blit would still be turned; the workloads draw a texture in one way only.
        pixman_image_set_transform(t.image, &fixed);
        pixman_image_composite32(PIXMAN_OP_OVER, t.image, nullptr, target_, 0, 0, 0, 0, boxX, boxY, 2 * boxHalfW,
                                 2 * boxHalfH);
    }
    void FillQuad(std::uint32_t argb) override {
        const auto channel = [&](int shift) {
            // Premultiplies, then widens 8 bits to the 16 pixman's colours use; 257 maps 255 to
            // 65535. For 0x80406080 red is 64 * 128 / 255 = 32, widened to 8224.
            return static_cast<std::uint16_t>(((argb >> shift) & 255U) * (argb >> 24) / 255U * 257U);
        };
        const pixman_color_t color{channel(16), channel(8), channel(0),
                                   static_cast<std::uint16_t>((argb >> 24) * 257U)};
        // Made and released in each call, so its small cost is part of the measured time.
        pixman_image_t* solid = pixman_image_create_solid_fill(&color);
        pixman_image_composite32(PIXMAN_OP_OVER, solid, nullptr, target_, 0, 0, 0, 0, 0, 0, width_, height_);
        pixman_image_unref(solid);
    }
    void TexturedQuad(int texture) override {
        const Texture& t = textures_[static_cast<std::size_t>(texture)];
        pixman_f_transform inverse{};
        // Source steps per target pixel: a 256x256 texture on 1024x768 advances 0.25 across and
        // one third down.
        inverse.m[0][0] = static_cast<double>(t.width) / width_;
        inverse.m[1][1] = static_cast<double>(t.height) / height_;
        inverse.m[2][2] = 1.0;
        pixman_transform fixed;
        pixman_transform_from_pixman_f_transform(&fixed, &inverse);
        pixman_image_set_transform(t.image, &fixed);
        pixman_image_composite32(PIXMAN_OP_OVER, t.image, nullptr, target_, 0, 0, 0, 0, 0, 0, width_, height_);
    }
    void Finish() override {}

private:
    struct Texture {
        int width = 0;
        int height = 0;
        // The premultiplied copy that `image` reads from.
        std::unique_ptr<std::vector<std::uint32_t>> pixels;
        pixman_image_t* image = nullptr;
    };

    // A solid mask with component alpha multiplies each channel of the premultiplied source: red, green and
    // blue by tint colour x tint alpha, alpha by tint alpha.
    pixman_image_t* Mask(std::uint32_t tint) {
        // Masks are kept by tint for the life of the renderer and released in its destructor, so a
        // tint costs a creation the first time and a lookup afterwards.
        auto found = masks_.find(tint);
        if (found != masks_.end()) return found->second;
        const auto channel = [](std::uint32_t value) { return static_cast<std::uint16_t>(value * 257U); };
        const std::uint32_t a = tint >> 24;
        // For kTint, alpha 192 with red 255, green 128 and blue 64 gives 192, 96, 48 and alpha
        // 192.
        const pixman_color_t color{channel(((tint >> 16) & 255U) * a / 255U), channel(((tint >> 8) & 255U) * a / 255U),
                                   channel((tint & 255U) * a / 255U), channel(a)};
        pixman_image_t* mask = pixman_image_create_solid_fill(&color);
        // Without component alpha pixman would use the mask's alpha alone and the tint's colour
        // would be lost.
        pixman_image_set_component_alpha(mask, 1);
        masks_[tint] = mask;
        return mask;
    }

    int width_;
    int height_;
    std::vector<std::uint32_t> pixels_;
    pixman_image_t* target_ = nullptr;
    std::vector<Texture> textures_;
    // Owns one reference to each mask; Mask hands out the pointers without adding another.
    std::map<std::uint32_t, pixman_image_t*> masks_;
};

// The kernels our renderer draws with, from --path or PYL_RASTER_PATH.
struct Options {
    gfx::RasterPath path = gfx::DefaultRasterPath();
};

// Any name other than "sdl" and "pixman" gives our own renderer, the one that uses the chosen
// path.
std::unique_ptr<Renderer> MakeRenderer(const std::string& library, int width, int height, const Options& options) {
    if (library == "sdl") return std::make_unique<SdlRenderer>(width, height);
    if (library == "pixman") return std::make_unique<PixmanRenderer>(width, height);
    return std::make_unique<OursRenderer>(width, height, options.path);
}

// ---- Workloads -----------------------------------------------------------------------------------------

void RunBlits(benchmark::State& state, const std::string& library, const Options& options, int size) {
    const auto renderer = MakeRenderer(library, kWidth, kHeight, options);
    const int texture = renderer->AddTexture(MakeSprite(size, size), size, size, false);
    // A constant seed gives the libraries the same places in the same order.
    plat::Random random(1);
    // Drawn up beforehand so that random numbers are not timed. `next` runs on across iterations
    // and wraps at 4096.
    std::vector<std::pair<int, int>> places(4096);
    // The limits keep the sprite inside the target, so no blit is clipped and size * size is the
    // number of pixels covered.
    for (auto& place : places) place = {random.Range(0, kWidth - size), random.Range(0, kHeight - size)};
    std::size_t next = 0;
    std::int64_t pixels = 0;
    for (auto _ : state) {
        for (int i = 0; i < kDrawsPerIteration; ++i, ++next) {
            const auto& place = places[next % places.size()];
            renderer->Blit(texture, place.first, place.second, kTint);
        }
        // Inside the loop, so that a library which queues its work is charged for it.
        renderer->Finish();
        pixels += static_cast<std::int64_t>(kDrawsPerIteration) * size * size;
    }
    // The counter holds the total in millions; kIsRate makes the benchmark library divide it by
    // the measured time.
    state.counters["Mpix/s"] = benchmark::Counter(static_cast<double>(pixels) / 1e6, benchmark::Counter::kIsRate);
}

void RunRotated(benchmark::State& state, const std::string& library, const Options& options) {
    constexpr int kSize = 64;
    const auto renderer = MakeRenderer(library, kWidth, kHeight, options);
    const int texture = renderer->AddTexture(MakeSprite(kSize, kSize), kSize, kSize, true);
    plat::Random random(2);
    struct Place {
        float x;
        float y;
        float angle;
    };
    std::vector<Place> places(4096);
    const int margin = 70;  // half the diagonal of the scaled image
    for (auto& place : places) {
        // The offset of 0.1 keeps away from an angle of 0, which would be plain scaling.
        place = {static_cast<float>(random.Range(margin, kWidth - margin)),
                 static_cast<float>(random.Range(margin, kHeight - margin)), 0.1F + 6.0F * random.UnitFloat()};
    }
    std::size_t next = 0;
    std::int64_t pixels = 0;
    // 96 * 96 = 9216 pixels, the area of the scaled image. The transparent corners of the turned
    // box are not counted, though pixman has to walk them.
    const std::int64_t scaledArea =
        static_cast<std::int64_t>(kSize * kScale) * static_cast<std::int64_t>(kSize * kScale);
    for (auto _ : state) {
        // 250 draws per iteration, since a turned sprite costs much more than a straight copy. The
        // pixel count below must use the same number.
        for (int i = 0; i < kDrawsPerIteration / 4; ++i, ++next) {
            const Place& place = places[next % places.size()];
            renderer->BlitRotated(texture, place.x, place.y, place.angle);
        }
        renderer->Finish();
        pixels += kDrawsPerIteration / 4 * scaledArea;
    }
    state.counters["Mpix/s"] = benchmark::Counter(static_cast<double>(pixels) / 1e6, benchmark::Counter::kIsRate);
}

// Bunnies fall, bounce off the floor and the walls, and are drawn with one of eight tints.
class Bunnymark {
public:
    Bunnymark(const std::string& library, const Options& options)
        : renderer_(MakeRenderer(library, kBunnyWidth, kBunnyHeight, options)) {
        // The size 26x37 is repeated in Frame, where it sets the walls and the floor.
        texture_ = renderer_->AddTexture(MakeSprite(26, 37), 26, 37, false);
    }

    // Median time of a few frames with `count` bunnies, in seconds.
    double FrameSeconds(std::size_t count) {
        // Bunnies are added but not removed. A smaller count simply uses the first ones, which
        // carry on from wherever earlier frames left them.
        while (bunnies_.size() < count) {
            bunnies_.push_back({0.0F, 0.0F, random_.UnitFloat() * 8.0F, random_.UnitFloat() * 5.0F - 2.5F});
        }
        std::vector<double> times;
        for (int frame = 0; frame < 7; ++frame) {
            const auto start = std::chrono::steady_clock::now();
            Frame(count);
            times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        // Sorts entries 2 to 6, so index 4 is the median of the five counted frames.
        std::sort(times.begin() + 2, times.end());  // the first two warm up
        return times[4];
    }

    // The most bunnies whose frame still fits 1/60 s, to within about 1%.
    std::size_t MostAt60() {
        // Doubles the count until a frame takes too long, then halves the gap. If 1024 fits and
        // 2048 does not, 1536 is tried next. This assumes that more bunnies take longer.
        const double budget = 1.0 / 60.0;
        std::size_t good = 0;
        std::size_t bad = 512;
        // The upper limit ends the doubling even if a renderer stays within the budget.
        while (FrameSeconds(bad) <= budget && bad < (1U << 24)) {
            good = bad;
            bad *= 2;
        }
        // Stops at a gap of 1% of the good count, or 16 when that is larger, so small counts do
        // not cause needless extra measurements.
        while (bad - good > std::max<std::size_t>(good / 100, 16)) {
            const std::size_t middle = (good + bad) / 2;
            (FrameSeconds(middle) <= budget ? good : bad) = middle;
        }
        // The largest count that was measured within the budget; 0 when none was.
        return good;
    }

private:
    // Moving the bunnies is timed along with drawing them. That share is the same code for each
    // library, so it narrows the differences between them a little.
    void Frame(std::size_t count) {
        renderer_->Clear(0xFF203040U);
        // The greatest top-left position that keeps a sprite on the target: 774 across and 413
        // down. StepBunny holds positions between 0 and these limits.
        const float maxX = kBunnyWidth - 26.0F;
        const float maxY = kBunnyHeight - 37.0F;
        for (std::size_t i = 0; i < count; ++i) {
            bench::Bunny& b = bunnies_[i];
            bench::StepBunny(b, maxX, maxY, random_);
            renderer_->Blit(texture_, static_cast<int>(b.x), static_cast<int>(b.y), kBunnyTints[i % 8]);
        }
        renderer_->Finish();
    }

    std::unique_ptr<Renderer> renderer_;
    int texture_ = 0;
    std::vector<bench::Bunny> bunnies_;
    plat::Random random_{3};
};

// One iteration is a complete search, so the result is the sprite counter; the reported time
// merely tells how long the search took.
void RunBunnymark(benchmark::State& state, const std::string& library, const Options& options) {
    std::size_t sprites = 0;
    for (auto _ : state) {
        Bunnymark bunnymark(library, options);
        sprites = bunnymark.MostAt60();
    }
    state.counters["sprites"] = static_cast<double>(sprites);
}

// sprite_bench's particle frame on ours: small soft puffs, each turned, scaled and faded on its own.
void RunPuffs(benchmark::State& state, const Options& options) {
    constexpr int kSide = 16;
    constexpr int kPuffs = 10800;
    // The benchmark argument is a percentage: 33 scales the puffs by 0.33.
    const float factor = static_cast<float>(state.range(0)) / 100.0F;
    // The concrete type, because BlitTurned is not in the Renderer interface.
    OursRenderer renderer(kWidth, kHeight, options.path);
    std::vector<std::uint32_t> puff(kSide * kSide);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const int dx = x - kSide / 2;
            const int dy = y - kSide / 2;
            // Alpha is 255 at the middle and falls with the square of the distance: 4 pixels away
            // it is 255 - 16 * 4 = 191, and from 8 pixels on the clamp makes it 0.
            const auto alpha = static_cast<std::uint32_t>(std::max(0, 255 - (dx * dx + dy * dy) * 4));
            puff[static_cast<std::size_t>(y * kSide + x)] = alpha << 24U | 0x00FFC080U;
        }
    }
    const int texture = renderer.AddTexture(puff, kSide, kSide, true);
    plat::Random random(4);
    struct Puff {
        float x;
        float y;
        float angle;
        float scale;
        std::uint32_t tint;
    };
    std::vector<Puff> puffs(kPuffs);
    double rows = 0;
    double pixels = 0;
    // Drawn emitter by emitter, as the particle frame is: each emitter's puffs trail up within 60 pixels of it.
    for (std::size_t i = 0; i < puffs.size(); ++i) {
        // 100 puffs per emitter make 108 emitters, laid out ten to a row.
        const int emitter = static_cast<int>(i / 100);
        const float x = static_cast<float>(60 + emitter % 10 * 95) + 16.0F * random.UnitFloat() - 8.0F;
        const float y = static_cast<float>(70 + emitter / 10 * 62) - 60.0F * random.UnitFloat();
        Puff& p = puffs[i];
        // The initialisers in braces run left to right, so the sequence of random numbers is the
        // same in each run. The tint is white with a random alpha of 16 or more: it fades a puff
        // without colouring it.
        p = {x, y, 6.3F * random.UnitFloat(), factor * (0.33F + 0.67F * random.UnitFloat()),
             static_cast<std::uint32_t>(random.Range(16, 255)) << 24U | 0x00FFFFFFU};
        const double side = kSide * static_cast<double>(p.scale);
        // The height of the upright box around the turned square, which is about the number of
        // rows it touches: a side of 16 at 45 degrees gives 22.6. Turning does not change the
        // area, so the pixel count needs no angle.
        rows += side * (std::abs(std::cos(p.angle)) + std::abs(std::sin(p.angle)));
        pixels += side * side;
    }
    // Cleared once, before timing; later iterations blend over the earlier ones, so the time is
    // that of the puffs alone.
    renderer.Clear(0xFF203040U);
    for (auto _ : state) {
        for (const Puff& p : puffs) renderer.BlitTurned(texture, p.x, p.y, p.angle, p.scale, p.tint);
        renderer.Finish();
    }
    // Plain values for one frame of puffs, not rates, so they do not depend on the number of
    // iterations.
    state.counters["rows"] = rows;
    state.counters["pixels"] = pixels;
}

// Full-screen quads: one translucent colour, or a texture stretched over the screen.
void RunQuads(benchmark::State& state, const std::string& library, const Options& options, bool textured) {
    const auto renderer = MakeRenderer(library, kWidth, kHeight, options);
    // Created for the plain quad as well, before the timed loop, where it has no effect on the
    // result.
    const int texture = renderer->AddTexture(MakeSprite(256, 256), 256, 256, true);
    renderer->Clear(0xFF203040U);
    std::int64_t pixels = 0;
    for (auto _ : state) {
        if (textured) {
            renderer->TexturedQuad(texture);
        } else {
            // Alpha 128, so the target has to be read and blended and cannot just be overwritten.
            renderer->FillQuad(0x80406080U);
        }
        renderer->Finish();
        pixels += static_cast<std::int64_t>(kWidth) * kHeight;
    }
    state.counters["Mpix/s"] = benchmark::Counter(static_cast<double>(pixels) / 1e6, benchmark::Counter::kIsRate);
}

// Keeps the counters of every run, by benchmark name, and passes the runs on to another reporter.
class CollectingReporter final : public benchmark::BenchmarkReporter {
public:
    // A null `echo` keeps the values and prints nothing. The other reporter is not owned and must
    // outlive this one.
    explicit CollectingReporter(benchmark::BenchmarkReporter* echo) : echo_(echo) {}
    // Returning false would tell the library not to run the benchmarks, so without an echo the
    // answer is true.
    bool ReportContext(const Context& context) override { return echo_ == nullptr || echo_->ReportContext(context); }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Keyed by the registered name, without suffixes for arguments or iterations, so
            // "bunnymark/ours" is found although it is registered with a set iteration count. Runs
            // that share a name, such as the sizes of puffs, overwrite each other and the last one
            // stays.
            for (const auto& [name, counter] : run.counters) values_[run.run_name.function_name][name] = counter.value;
        }
        if (echo_ != nullptr) echo_->ReportRuns(runs);
    }
    void Finalize() override {
        if (echo_ != nullptr) echo_->Finalize();
    }
    // Gives 0 for a benchmark or counter that was not recorded, so a workload left out by a filter
    // shows as 0 in the summary.
    double Value(const std::string& benchmark, const std::string& counter) const {
        const auto found = values_.find(benchmark);
        if (found == values_.end()) return 0.0;
        const auto value = found->second.find(counter);
        return value == found->second.end() ? 0.0 : value->second;
    }

private:
    benchmark::BenchmarkReporter* echo_;
    std::map<std::string, std::map<std::string, double>> values_;
};

// These strings are both the argument of MakeRenderer and the second half of the benchmark names
// that the summary looks up.
const char* const kLibraries[] = {"ours", "sdl", "pixman"};

}  // namespace

int main(int argc, char** argv) {
    bool summary = false;
    Options options;
    std::vector<char*> args;
    // Starts at 0 because Google Benchmark expects the program name first. The options handled
    // here are taken out; the others are passed on.
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--summary") {
            summary = true;
        } else if (arg == "--path" && i + 1 < argc) {
            // The increment consumes the path's name. A `--path` with nothing after it lands in
            // the last branch and is left for Google Benchmark to reject.
            if (!gfx::ParseRasterPath(argv[++i], options.path)) {
                std::fprintf(stderr, "raster_bench: unknown path '%s' (reference, sse2, avx2 or avx512)\n", argv[i]);
                return 1;
            }
        } else if (arg == "--help" || arg == "-h") {
            std::printf(
                "raster_bench [--summary] [--path P] [Google Benchmark options]\n"
                "  --summary  one line per workload: WORKLOAD ours=... sdl=... pixman=...\n"
                "  --path P   draw ours with the kernels P: reference, sse2, avx2 or avx512\n"
                "             (default: PYL_RASTER_PATH, else the widest this processor runs)\n"
                "Workloads: blit32 blit64 rotscale quad quadtex puffs bunnymark\n\n");
            // Passed on so that Google Benchmark prints its own help after this text.
            args.push_back(argv[i]);
        } else {
            args.push_back(argv[i]);
        }
    }
    // A warning only: the run goes on.
    if (!gfx::RasterPathRuns(options.path)) {
        std::fprintf(stderr, "raster_bench: the %s kernels cannot run on this processor; a narrower width runs\n",
                     gfx::RasterPathName(options.path));
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    // Catches misspelt options before any benchmark starts.
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;

    // The library name and the options are copied into each registered benchmark, so `options`
    // must have its final value by now.
    for (const std::string library : kLibraries) {
        benchmark::RegisterBenchmark(("blit32/" + library).c_str(), RunBlits, library, options, 32)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("blit64/" + library).c_str(), RunBlits, library, options, 64)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("rotscale/" + library).c_str(), RunRotated, library, options)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("quad/" + library).c_str(), RunQuads, library, options, false)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("quadtex/" + library).c_str(), RunQuads, library, options, true)
            ->Unit(benchmark::kMillisecond);
    }
    // Has no library loop, since RunPuffs draws with our renderer alone. The arguments are scales
    // in percent.
    benchmark::RegisterBenchmark("puffs/ours", RunPuffs, options)
        ->Arg(33)
        ->Arg(50)
        ->Arg(100)
        ->Arg(200)
        ->Arg(300)
        ->Unit(benchmark::kMillisecond);
    // One iteration, because RunBunnymark does its own repeated timing; more would just repeat the
    // whole search.
    for (const std::string library : kLibraries) {
        benchmark::RegisterBenchmark(("bunnymark/" + library).c_str(), RunBunnymark, library, options)
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
    }

    benchmark::ConsoleReporter console;
    // With --summary the console reporter is left out, so the lines below are the only results
    // printed.
    CollectingReporter collector(summary ? nullptr : &console);
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();

    if (summary) {
        std::printf("path %s\n", gfx::RasterPathName(options.path));
        // The bunnymark is left out of this loop because its result is a sprite count under
        // another counter name.
        for (const std::string workload : {"blit32", "blit64", "rotscale", "quad", "quadtex"}) {
            std::printf("%s ours=%.0f sdl=%.0f pixman=%.0f\n", workload.c_str(),
                        collector.Value(workload + "/ours", "Mpix/s"), collector.Value(workload + "/sdl", "Mpix/s"),
                        collector.Value(workload + "/pixman", "Mpix/s"));
        }
        std::printf("bunnymark ours=%.0f sdl=%.0f pixman=%.0f\n", collector.Value("bunnymark/ours", "sprites"),
                    collector.Value("bunnymark/sdl", "sprites"), collector.Value("bunnymark/pixman", "sprites"));
    }
    return 0;
}
