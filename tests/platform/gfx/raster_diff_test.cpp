// The fast rasterizer paths, at every kernel width, against the plain reference path: random seeded lists
// of sprite-batch draws (whole-pixel blits, fractional positions, scaled, rotated, stretched, matrix draws; every blend
// pair; point and linear filters; targets and textures with and without alpha, one with a wide clear margin; viewports;
// source rectangles reaching outside their texture, some many times its size) and of triangles and quads (flat,
// Gouraud, textured, every stage form) must give the same target, pixel for pixel. A width this processor cannot run is
// reported as skipped, and PYL_RASTER_PATH, when it names a fast path, limits the comparison to that one.
#include <cmath>
#include <numbers>

#include "gfx_test_support.h"
#include "pylplatform/system/random.h"

namespace {

using namespace gfxtest;

struct Scene {
    std::shared_ptr<Device> device;
    std::unique_ptr<SpriteBatch> batch;
    std::vector<std::shared_ptr<Texture>> textures;
};

// Builds the same target and textures for one seed on a device that draws with `path`.
Scene MakeScene(std::uint64_t seed, RasterPath path) {
    plat::Random random(seed);
    const Format targetFormats[] = {kFormatA8R8G8B8, kFormatX8R8G8B8, kFormatR5G6B5};
    Scene scene;
    scene.device = MakeDevice(random.Range(40, 140), random.Range(30, 110), targetFormats[random.Range(0, 2)]);
    scene.device->SetRasterPath(path);
    Surface& back = BackBuffer(*scene.device);
    for (int i = 0; i < back.Width() * back.Height(); ++i) back.Data()[i] = random.Next();
    for (int t = 0; t < 4; ++t) {
        const int width = random.Range(1, 48);
        const int height = random.Range(1, 40);
        std::vector<std::uint32_t> texels(static_cast<std::size_t>(width * height));
        for (auto& texel : texels) {
            texel = random.Next();
            const int alphaKind = random.Range(0, 3);  // plenty of fully clear and fully opaque texels
            if (alphaKind == 0) texel &= 0x00FFFFFFU;
            if (alphaKind == 1) texel |= 0xFF000000U;
        }
        // Texture 0: a soft sprite's wide clear margin (colour left in it) around its middle third.
        // Texture 1: a tile's solid middle third.
        for (int y = 0; t < 2 && y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const bool middle = 3 * x >= width && 3 * x < 2 * width && 3 * y >= height && 3 * y < 2 * height;
                auto& texel = texels[static_cast<std::size_t>(y * width + x)];
                if (t == 0 && !middle) texel &= 0x00FFFFFFU;
                if (t == 1 && middle) texel |= 0xFF000000U;
            }
        }
        scene.textures.push_back(MakeTexture(*scene.device, width, height, texels,
                                             random.Range(0, 3) == 0 ? kFormatX8R8G8B8 : kFormatA8R8G8B8));
    }
    scene.batch = std::make_unique<SpriteBatch>(scene.device);
    EXPECT_EQ(scene.batch->Begin(), kOk);
    return scene;
}

void RunDrawList(std::uint64_t seed, Scene& scene) {
    plat::Random random(seed * 7919U + 1U);
    Device& device = *scene.device;
    const Surface& back = BackBuffer(device);
    const float pi = std::numbers::pi_v<float>;
    for (int i = 0; i < 60; ++i) {
        const Texture& texture = *scene.textures[static_cast<std::size_t>(random.Range(0, 3))];
        // Blend state: mostly the fast pairs, sometimes any pair or blending off.
        const int blendKind = random.Range(0, 5);
        std::uint32_t src = kBlendSrcAlpha;
        std::uint32_t dest = blendKind == 1 ? kBlendOne : kBlendInvSrcAlpha;
        if (blendKind == 4) {
            src = static_cast<std::uint32_t>(random.Range(1, 11));
            dest = static_cast<std::uint32_t>(random.Range(1, 11));
        }
        SetBlend(device, blendKind != 3, src, dest);
        ASSERT_EQ(device.SetTextureStageState(0, kTssMagFilter, random.Range(0, 3) == 0 ? kFilterPoint : kFilterLinear),
                  kOk);
        ASSERT_EQ(device.SetTextureStageState(0, kTssMinFilter, random.Range(0, 3) == 0 ? kFilterPoint : kFilterLinear),
                  kOk);
        if (random.Range(0, 9) == 0) {
            const int x = random.Range(0, back.Width() - 1);
            const int y = random.Range(0, back.Height() - 1);
            ASSERT_EQ(device.SetViewport(Viewport{x, y, random.Range(1, back.Width() - x),
                                                  random.Range(1, back.Height() - y), 0.0F, 1.0F}),
                      kOk);
        }

        Rect source{0, 0, texture.Width(), texture.Height()};
        const int sourceKind = random.Range(0, 5);
        if (sourceKind <= 1) {
            source.left = random.Range(-3, texture.Width() - 1);
            source.top = random.Range(-3, texture.Height() - 1);
            source.right = source.left + random.Range(1, texture.Width() + 3);
            source.bottom = source.top + random.Range(1, texture.Height() + 3);
        } else if (sourceKind == 2) {
            // Many times the texture's size (a small pattern spread over a wide area): most samples clamp,
            // sometimes tens of thousands of texels past the edges.
            if (random.Range(0, 1) == 0) {
                source.left = -random.Range(0, 12) * texture.Width();
                source.top = -random.Range(0, 12) * texture.Height();
                source.right = random.Range(1, 12) * texture.Width();
                source.bottom = random.Range(1, 12) * texture.Height();
            } else {
                source.left = -random.Range(20000, 60000);
                source.top = -random.Range(0, 20000);
                source.right = source.left + random.Range(20000, 65000);
                source.bottom = source.top + random.Range(20000, 65000);
            }
        }
        const int colorKind = random.Range(0, 3);  // white, a tint at full alpha, any colour
        const std::uint32_t color = colorKind == 0 ? 0xFFFFFFFFU : random.Next() | (colorKind == 1 ? 0xFF000000U : 0U);
        const float x = static_cast<float>(random.Range(-30, back.Width() + 10));
        const float y = static_cast<float>(random.Range(-30, back.Height() + 10));
        Result result = kOk;
        if (sourceKind == 2 && random.Range(0, 1) == 0) {
            // The whole rectangle over one to three times the target's width, turned: steps of many texels.
            const float fit = static_cast<float>(back.Width()) / static_cast<float>(source.right - source.left);
            const float scale = fit * (1.0F + 2.0F * random.UnitFloat());
            result =
                scene.batch->Draw(&texture, &source, {scale, scale}, {0, 0}, pi * random.UnitFloat(), {x, y}, color);
            ASSERT_EQ(result, kOk);
            continue;
        }
        switch (random.Range(0, 5)) {
            case 0:  // whole-pixel, unscaled
                result = scene.batch->Draw(&texture, &source, {1, 1}, {0, 0}, 0.0F, {x, y}, color);
                break;
            case 1:  // fractional position
                result = scene.batch->Draw(&texture, &source, {1, 1}, {0, 0}, 0.0F,
                                           {x + random.UnitFloat(), y + random.UnitFloat()}, color);
                break;
            case 2: {  // scaled and rotated about the scaled centre
                const Vec2 scale{0.25F + 3.0F * random.UnitFloat(), 0.25F + 3.0F * random.UnitFloat()};
                const Vec2 center{static_cast<float>(source.right - source.left) * scale.x / 2,
                                  static_cast<float>(source.bottom - source.top) * scale.y / 2};
                result = scene.batch->Draw(&texture, &source, scale, center, 2.0F * pi * random.UnitFloat() - pi,
                                           {x, y}, color);
                break;
            }
            case 3: {  // quarter turns and mirrors keep whole-pixel steps
                const float angle = pi / 2 * static_cast<float>(random.Range(0, 3));
                const Vec2 scale{random.Range(0, 1) == 0 ? 1.0F : -1.0F, random.Range(0, 1) == 0 ? 1.0F : 2.0F};
                result = scene.batch->Draw(&texture, &source, scale, {0, 0}, angle, {x, y}, color);
                break;
            }
            case 4: {  // stretched without turning, wider than the source (one pass across per source row)
                // Some barely wider: sixteen pixels then span fifteen texels, too many for one vector's pairs.
                const float across = 1.0F + (random.Range(0, 2) == 0 ? 0.07F : 3.0F) * random.UnitFloat();
                const float down = 0.25F + 3.0F * random.UnitFloat();
                const Vec2 scale{random.Range(0, 1) == 0 ? across : -across, random.Range(0, 3) == 0 ? -down : down};
                result = scene.batch->Draw(&texture, &source, scale, {0, 0}, 0.0F,
                                           {x + random.UnitFloat(), y + random.UnitFloat()}, color);
                break;
            }
            default: {  // a free matrix with skew
                Matrix4 matrix = Matrix4::Identity();
                matrix.m[0][0] = 2.0F * random.UnitFloat() - 0.5F;
                matrix.m[0][1] = random.UnitFloat() - 0.5F;
                matrix.m[1][0] = random.UnitFloat() - 0.5F;
                matrix.m[1][1] = 2.0F * random.UnitFloat() - 0.5F;
                matrix.m[3][0] = x;
                matrix.m[3][1] = y;
                result = scene.batch->DrawTransform(&texture, &source, matrix, color);
                break;
            }
        }
        ASSERT_EQ(result, kOk);
    }
}

// Small turned sprites, where each row's span is followed from the row above: every angle (some a hair off
// a quarter turn), scales from a fraction of a pixel to several, sub-pixel positions, source rectangles down
// to one texel, and slivers far longer than wide. A span end one pixel off shows as a pixel drawn or missed.
void RunTurnedEdgeList(std::uint64_t seed, Scene& scene) {
    plat::Random random(seed * 104729U + 3U);
    Device& device = *scene.device;
    const Surface& back = BackBuffer(device);
    const float pi = std::numbers::pi_v<float>;
    for (int i = 0; i < 80; ++i) {
        const Texture& texture = *scene.textures[static_cast<std::size_t>(random.Range(0, 3))];
        const bool fastBlend = random.Range(0, 3) != 0;
        SetBlend(device, true, kBlendSrcAlpha, fastBlend ? kBlendInvSrcAlpha : kBlendDestColor);
        SetFilter(device, random.Range(0, 3) == 0 ? kFilterPoint : kFilterLinear);
        Rect source{0, 0, texture.Width(), texture.Height()};
        if (random.Range(0, 2) == 0) {  // down to a single texel
            source.left = random.Range(0, texture.Width() - 1);
            source.top = random.Range(0, texture.Height() - 1);
            source.right = source.left + random.Range(1, std::min(3, texture.Width() - source.left));
            source.bottom = source.top + random.Range(1, std::min(3, texture.Height() - source.top));
        }
        Vec2 scale{0.1F + 2.0F * random.UnitFloat(), 0.1F + 2.0F * random.UnitFloat()};
        switch (random.Range(0, 3)) {
            case 0:  // a sliver: one axis far thinner than a pixel or far longer than the other
                scale.x = 0.02F + 0.3F * random.UnitFloat();
                scale.y = 1.0F + 6.0F * random.UnitFloat();
                break;
            case 1:  // the sizes of puffs and sparks
                scale.x = scale.y = 0.2F + 1.2F * random.UnitFloat();
                break;
            default:
                break;
        }
        float angle = 2.0F * pi * random.UnitFloat() - pi;
        if (random.Range(0, 3) == 0) {
            angle = pi / 2 * static_cast<float>(random.Range(-2, 2)) + (random.UnitFloat() - 0.5F) * 2e-3F;
        }
        const Vec2 center{static_cast<float>(source.right - source.left) * scale.x * random.UnitFloat(),
                          static_cast<float>(source.bottom - source.top) * scale.y * random.UnitFloat()};
        const Vec2 at{static_cast<float>(random.Range(-8, back.Width() + 2)) + random.UnitFloat(),
                      static_cast<float>(random.Range(-8, back.Height() + 2)) + random.UnitFloat()};
        const std::uint32_t color = random.Range(0, 1) == 0 ? 0xFFFFFFFFU : random.Next();
        ASSERT_EQ(scene.batch->Draw(&texture, &source, scale, center, angle, at, color), kOk);
    }
}

// Turned and skewed matrices of small binary fractions whose inverse is exact too, placed on quarter pixels and
// some a 2^-16 pixel beside them: texel positions fall exactly on 16.16 values and on the halves between them
// (where rounding to 16.16 leaves no fraction below), so the followed span ends meet the source edges exactly,
// where a bound kept one step off or a remainder compared the wrong way shows.
void RunExactTurnList(std::uint64_t seed, Scene& scene) {
    plat::Random random(seed * 15485863U + 5U);
    Device& device = *scene.device;
    const Surface& back = BackBuffer(device);
    const float entries[] = {-2.0F, -1.0F, -0.75F, -0.5F, -0.25F, 0.25F, 0.5F, 0.75F, 1.0F, 1.5F, 2.0F, 3.0F};
    const auto entry = [&] { return entries[random.Range(0, static_cast<int>(std::size(entries)) - 1)]; };
    for (int i = 0; i < 60;) {
        Matrix4 matrix = Matrix4::Identity();
        matrix.m[0][0] = entry();
        matrix.m[1][0] = entry();
        matrix.m[0][1] = entry();
        matrix.m[1][1] = entry();
        // A power of two as the determinant keeps the inverse's entries binary fractions as short.
        int exponent = 0;
        const double det =
            static_cast<double>(matrix.m[0][0]) * matrix.m[1][1] - static_cast<double>(matrix.m[1][0]) * matrix.m[0][1];
        if (det == 0.0 || std::abs(std::frexp(det, &exponent)) != 0.5) continue;
        ++i;
        const auto place = [&](int high) {
            return static_cast<float>(random.Range(-6, high)) + 0.25F * static_cast<float>(random.Range(0, 3)) +
                   0x1p-16F * static_cast<float>(random.Range(0, 1));
        };
        matrix.m[3][0] = place(back.Width() + 2);
        matrix.m[3][1] = place(back.Height() + 2);
        const Texture& texture = *scene.textures[static_cast<std::size_t>(random.Range(0, 3))];
        SetBlend(device, true, kBlendSrcAlpha, random.Range(0, 3) != 0 ? kBlendInvSrcAlpha : kBlendDestColor);
        SetFilter(device, random.Range(0, 3) == 0 ? kFilterPoint : kFilterLinear);
        Rect source{0, 0, texture.Width(), texture.Height()};
        if (random.Range(0, 1) == 0) {
            source.left = random.Range(0, texture.Width() - 1);
            source.top = random.Range(0, texture.Height() - 1);
            source.right = source.left + random.Range(1, texture.Width() - source.left);
            source.bottom = source.top + random.Range(1, texture.Height() - source.top);
        }
        const std::uint32_t color = random.Range(0, 1) == 0 ? 0xFFFFFFFFU : random.Next();
        ASSERT_EQ(scene.batch->DrawTransform(&texture, &source, matrix, color), kOk);
    }
}

// Turned sprites magnified three and a half to eight times (steps of a quarter texel and less, the large
// sprites of the game's explosions), whole or cut from their texture's edges, placed so that they run over
// the target's edges too.
void RunMagnifiedList(std::uint64_t seed, Scene& scene) {
    plat::Random random(seed * 7919U + 11U);
    Device& device = *scene.device;
    const Surface& back = BackBuffer(device);
    const float pi = std::numbers::pi_v<float>;
    for (int i = 0; i < 12; ++i) {
        const Texture& texture = *scene.textures[static_cast<std::size_t>(random.Range(0, 3))];
        SetBlend(device, true, kBlendSrcAlpha, random.Range(0, 2) == 0 ? kBlendOne : kBlendInvSrcAlpha);
        SetFilter(device, kFilterLinear);
        Rect source{0, 0, texture.Width(), texture.Height()};
        if (random.Range(0, 1) == 0) {  // a corner of the texture: rows clamp at two of its edges
            const int w = random.Range(1, texture.Width());
            const int h = random.Range(1, texture.Height());
            source.left = random.Range(0, 1) == 0 ? 0 : texture.Width() - w;
            source.top = random.Range(0, 1) == 0 ? 0 : texture.Height() - h;
            source.right = source.left + w;
            source.bottom = source.top + h;
        }
        const float scale = 3.5F + 4.5F * random.UnitFloat();
        const Vec2 squash{scale, scale * (0.8F + 0.4F * random.UnitFloat())};
        const Vec2 center{static_cast<float>(source.right - source.left) * squash.x / 2,
                          static_cast<float>(source.bottom - source.top) * squash.y / 2};
        const Vec2 at{static_cast<float>(random.Range(-20, back.Width() + 20)) + random.UnitFloat(),
                      static_cast<float>(random.Range(-20, back.Height() + 20)) + random.UnitFloat()};
        const std::uint32_t color = random.Range(0, 1) == 0 ? 0xFFFFFFFFU : random.Next();
        ASSERT_EQ(scene.batch->Draw(&texture, &source, squash, center, 2.0F * pi * random.UnitFloat() - pi, at, color),
                  kOk);
    }
}

// Texture coordinates span `repeats` times the texture, centred on it: 2 runs a little past its edges, larger
// counts spread a pattern over the shape with rows running far past every edge.
TlVertex RandomVertex(plat::Random& random, const Surface& back, std::uint32_t color, float repeats) {
    const float from = (1.0F - repeats) / 2;
    return TlVertex{static_cast<float>(random.Range(-20, back.Width() + 20)) + random.UnitFloat(),
                    static_cast<float>(random.Range(-20, back.Height() + 20)) + random.UnitFloat(),
                    0.0F,
                    1.0F,
                    color,
                    from + repeats * random.UnitFloat(),
                    from + repeats * random.UnitFloat()};
}

void RunPrimitiveList(std::uint64_t seed, Scene& scene) {
    plat::Random random(seed * 104729U + 7U);
    Device& device = *scene.device;
    const Surface& back = BackBuffer(device);
    ASSERT_EQ(device.SetVertexShader(kFvfTlVertex), kOk);
    ASSERT_EQ(device.SetRenderState(kRsCullMode, kCullNone), kOk);
    const std::uint32_t ops[] = {kTopDisable, kTopSelectArg1, kTopSelectArg2, kTopModulate};
    const std::uint32_t args[] = {kTaDiffuse, kTaCurrent, kTaTexture};
    for (int i = 0; i < 40; ++i) {
        const int blendKind = random.Range(0, 5);
        std::uint32_t src = kBlendSrcAlpha;
        std::uint32_t dest = blendKind == 1 ? kBlendOne : kBlendInvSrcAlpha;
        if (blendKind == 4) {
            src = static_cast<std::uint32_t>(random.Range(1, 11));
            dest = static_cast<std::uint32_t>(random.Range(1, 11));
        }
        SetBlend(device, blendKind != 3, src, dest);
        ASSERT_EQ(device.SetTextureStageState(0, kTssMagFilter, random.Range(0, 2) == 0 ? kFilterPoint : kFilterLinear),
                  kOk);
        ASSERT_EQ(device.SetTextureStageState(0, kTssMinFilter, random.Range(0, 2) == 0 ? kFilterPoint : kFilterLinear),
                  kOk);
        const std::shared_ptr<Texture> texture =
            random.Range(0, 3) == 0 ? nullptr : scene.textures[static_cast<std::size_t>(random.Range(0, 3))];
        ASSERT_EQ(device.SetTexture(0, texture), kOk);
        const float repeats = random.Range(0, 3) == 0 ? 24.0F : 2.0F;
        // Stage 0: mostly the engine's texel x diffuse, sometimes the defaults, sometimes the texel's colour
        // with the diffuse alpha (a clear texel is then drawn), sometimes any form.
        const int stageKind = random.Range(0, 4);
        std::uint32_t stage[6] = {kTopModulate, kTaTexture, kTaDiffuse, kTopModulate, kTaTexture, kTaDiffuse};
        if (stageKind == 1) stage[3] = kTopSelectArg1;
        if (stageKind == 3) {
            stage[3] = kTopSelectArg1;
            stage[4] = kTaDiffuse;
        }
        if (stageKind == 2) {
            for (int k = 0; k < 6; ++k) {
                stage[k] = k % 3 == 0 ? ops[random.Range(0, 3)] : args[random.Range(0, 2)];
            }
        }
        const StageState names[6] = {kTssColorOp, kTssColorArg1, kTssColorArg2,
                                     kTssAlphaOp, kTssAlphaArg1, kTssAlphaArg2};
        for (int k = 0; k < 6; ++k) ASSERT_EQ(device.SetTextureStageState(0, names[k], stage[k]), kOk);
        if (random.Range(0, 9) == 0) {
            const int x = random.Range(0, back.Width() - 1);
            const int y = random.Range(0, back.Height() - 1);
            ASSERT_EQ(device.SetViewport(Viewport{x, y, random.Range(1, back.Width() - x),
                                                  random.Range(1, back.Height() - y), 0.0F, 1.0F}),
                      kOk);
        }

        const bool flat = random.Range(0, 1) == 0;
        const std::uint32_t flatColor = random.Range(0, 3) == 0 ? 0xFFFFFFFFU : random.Next();
        const auto color = [&] { return flat ? flatColor : random.Next(); };
        std::vector<TlVertex> vertices;
        PrimitiveType type = kPrimTriangleList;
        int count = 0;
        switch (random.Range(0, 3)) {
            case 0:  // a list of free triangles
                count = random.Range(1, 3);
                for (int k = 0; k < 3 * count; ++k) vertices.push_back(RandomVertex(random, back, color(), repeats));
                break;
            case 1: {  // an upright rectangle as two triangles: a strip, or a list split along either diagonal
                const float x0 = static_cast<float>(random.Range(-10, back.Width())) +
                                 (random.Range(0, 1) == 0 ? 0.5F : static_cast<float>(random.Range(0, 255)) / 256);
                const float y0 = static_cast<float>(random.Range(-10, back.Height())) +
                                 (random.Range(0, 1) == 0 ? 0.5F : static_cast<float>(random.Range(0, 255)) / 256);
                float x1 = x0 + static_cast<float>(random.Range(1, back.Width()));
                float y1 = y0 + static_cast<float>(random.Range(1, back.Height()));
                float u0 = 0.0F;
                float v0 = 0.0F;
                float u1 = 1.0F;
                float v1 = 1.0F;
                if (texture && random.Range(0, 1) == 0) {  // a cell at one texel a pixel (text), or twice as tall
                    const int width = texture->Width();
                    const int height = texture->Height();
                    const int cellWidth = random.Range(1, width);
                    const int cellHeight = random.Range(1, height);
                    const int cellX = random.Range(0, width - cellWidth);
                    const int cellY = random.Range(0, height - cellHeight);
                    x1 = x0 + static_cast<float>(cellWidth);
                    y1 = y0 + static_cast<float>(cellHeight * random.Range(1, 2));
                    u0 = static_cast<float>(cellX) / static_cast<float>(width);
                    v0 = static_cast<float>(cellY) / static_cast<float>(height);
                    u1 = static_cast<float>(cellX + cellWidth) / static_cast<float>(width);
                    v1 = static_cast<float>(cellY + cellHeight) / static_cast<float>(height);
                }
                TlVertex corner[4] = {{x0, y0, 0, 1, color(), u0, v0},
                                      {x1, y0, 0, 1, color(), u1, v0},
                                      {x0, y1, 0, 1, color(), u0, v1},
                                      {x1, y1, 0, 1, color(), u1, v1}};
                // Sometimes a corner off the plane of the others: the halves are then shaded apart.
                if (random.Range(0, 3) == 0) corner[3].u += 0.25F * random.UnitFloat();
                switch (random.Range(0, 2)) {
                    case 0:
                        vertices = {corner[0], corner[1], corner[2], corner[3]};
                        type = kPrimTriangleStrip;
                        break;
                    case 1:
                        vertices = {corner[0], corner[1], corner[2], corner[3], corner[2], corner[1]};
                        break;
                    default:
                        vertices = {corner[3], corner[0], corner[1], corner[0], corner[3], corner[2]};
                        break;
                }
                count = 2;
                break;
            }
            case 2: {  // a turned and scaled quad as a fan
                const float cx = static_cast<float>(random.Range(0, back.Width()));
                const float cy = static_cast<float>(random.Range(0, back.Height()));
                const float angle = 2.0F * std::numbers::pi_v<float> * random.UnitFloat();
                const float rx = 2.0F + 40.0F * random.UnitFloat();
                const float ry = 2.0F + 40.0F * random.UnitFloat();
                const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
                for (const auto& corner : corners) {
                    const float x = corner[0] * rx;
                    const float y = corner[1] * ry;
                    vertices.push_back(TlVertex{cx + x * std::cos(angle) - y * std::sin(angle),
                                                cy + x * std::sin(angle) + y * std::cos(angle), 0, 1, color(),
                                                (corner[0] + 1) / 2, (corner[1] + 1) / 2});
                }
                type = kPrimTriangleFan;
                count = 2;
                break;
            }
            default:  // a strip of free vertices
                count = random.Range(1, 4);
                for (int k = 0; k < count + 2; ++k) vertices.push_back(RandomVertex(random, back, color(), repeats));
                type = kPrimTriangleStrip;
                break;
        }
        ASSERT_EQ(device.DrawPrimitiveUp(type, count, vertices), kOk);
    }
}

// The fast paths a run compares: every width, or the one PYL_RASTER_PATH names.
class RasterPathTest : public ::testing::TestWithParam<RasterPath> {
protected:
    void SetUp() override {
        const RasterPath chosen = DefaultRasterPath();
        if (chosen != RasterPath::kFast && chosen != RasterPath::kReference && chosen != GetParam()) {
            GTEST_SKIP() << "PYL_RASTER_PATH=" << RasterPathName(chosen) << " limits the comparison to that path";
        }
        if (!RasterPathRuns(GetParam())) {
            GTEST_SKIP() << "the " << RasterPathName(GetParam())
                         << " kernels cannot run on this processor; that width is not checked";
        }
    }

    // Runs `list` for each seed on the reference path and on the path under test and compares the targets.
    template <typename List>
    void CompareWithReference(List list) {
        for (std::uint64_t seed = 1; seed <= 40; ++seed) {
            SCOPED_TRACE(seed);
            Scene reference = MakeScene(seed, RasterPath::kReference);
            list(seed, reference);
            Scene fast = MakeScene(seed, GetParam());
            list(seed, fast);
            const Surface& expected = BackBuffer(*reference.device);
            const Surface& actual = BackBuffer(*fast.device);
            ASSERT_EQ(actual.Width(), expected.Width());
            int mismatches = 0;
            for (int y = 0; y < expected.Height(); ++y) {
                for (int x = 0; x < expected.Width(); ++x) {
                    if (actual.Row(y)[x] != expected.Row(y)[x] && ++mismatches <= 3) {
                        ADD_FAILURE() << RasterPathName(GetParam()) << " differs at " << x << "," << y << ": "
                                      << std::hex << actual.Row(y)[x] << " vs " << expected.Row(y)[x];
                    }
                }
            }
            ASSERT_EQ(mismatches, 0);
        }
    }
};

TEST_P(RasterPathTest, SpriteDrawsMatchTheReferencePixelForPixel) {
    CompareWithReference([](std::uint64_t seed, Scene& scene) { RunDrawList(seed, scene); });
}

TEST_P(RasterPathTest, SmallTurnedSpritesMatchTheReferencePixelForPixel) {
    CompareWithReference([](std::uint64_t seed, Scene& scene) { RunTurnedEdgeList(seed, scene); });
}

TEST_P(RasterPathTest, TurnedDrawsOnExactStepsMatchTheReferencePixelForPixel) {
    CompareWithReference([](std::uint64_t seed, Scene& scene) { RunExactTurnList(seed, scene); });
}

TEST_P(RasterPathTest, MagnifiedTurnedSpritesMatchTheReferencePixelForPixel) {
    CompareWithReference([](std::uint64_t seed, Scene& scene) { RunMagnifiedList(seed, scene); });
}

TEST_P(RasterPathTest, TrianglesAndQuadsMatchTheReferencePixelForPixel) {
    CompareWithReference([](std::uint64_t seed, Scene& scene) { RunPrimitiveList(seed, scene); });
}

// Bilinear sampling at three times the size stays within one level of the exact interpolation at the
// true sample position, on every channel of every pixel.
TEST_P(RasterPathTest, ScaledBilinearIsWithinOneLevelOfExact) {
    constexpr int kSize = 6;
    constexpr int kScale = 3;
    const auto device = MakeDevice(kSize * kScale, kSize * kScale);
    device->SetRasterPath(GetParam());
    SetBlend(*device, false, kBlendOne, kBlendZero);
    SetFilter(*device, kFilterLinear);
    plat::Random random(5);
    std::vector<std::uint32_t> texels(kSize * kSize);
    for (auto& texel : texels) texel = random.Next();
    const auto texture = MakeTexture(*device, kSize, kSize, texels);
    SpriteBatch batch(device);
    ASSERT_EQ(batch.Begin(), kOk);
    ASSERT_EQ(DrawAt(batch, *texture, 0, 0, 0xFFFFFFFFU, {kScale, kScale}), kOk);
    const Surface& back = BackBuffer(*device);
    const auto clampIndex = [](int i) { return std::clamp(i, 0, kSize - 1); };
    for (int y = 0; y < kSize * kScale; ++y) {
        for (int x = 0; x < kSize * kScale; ++x) {
            const double px = (x + 0.5) / kScale - 0.5;
            const double py = (y + 0.5) / kScale - 0.5;
            const int x0 = static_cast<int>(std::floor(px));
            const int y0 = static_cast<int>(std::floor(py));
            const double fx = px - x0;
            const double fy = py - y0;
            for (int shift = 0; shift < 32; shift += 8) {
                const auto at = [&](int tx, int ty) {
                    return static_cast<double>(
                        (texels[static_cast<std::size_t>(clampIndex(ty) * kSize + clampIndex(tx))] >> shift) & 255U);
                };
                const double exact = (1 - fx) * (1 - fy) * at(x0, y0) + fx * (1 - fy) * at(x0 + 1, y0) +
                                     (1 - fx) * fy * at(x0, y0 + 1) + fx * fy * at(x0 + 1, y0 + 1);
                const double actual = static_cast<double>((back.Row(y)[x] >> shift) & 255U);
                ASSERT_LE(std::abs(actual - exact), 1.0) << x << "," << y << " channel " << shift / 8;
            }
        }
    }
}

// The draw lists above must really reach the fast paths' special cases: a whole-pixel blit of a texture
// with random texels over a random target gives the same pixels as the blend formula worked by hand.
TEST_P(RasterPathTest, FastBlitMatchesTheBlendFormula) {
    {
        const RasterPath path = GetParam();
        const auto device = MakeDevice(37, 3);
        device->SetRasterPath(path);
        SpriteBatch batch(device);
        ASSERT_EQ(batch.Begin(), kOk);
        plat::Random random(99);
        std::vector<std::uint32_t> texels(37 * 3);
        for (auto& texel : texels) texel = random.Next();
        const auto texture = MakeTexture(*device, 37, 3, texels);
        Surface& back = BackBuffer(*device);
        std::vector<std::uint32_t> before(texels.size());
        for (auto& pixel : before) pixel = random.Next();
        std::copy(before.begin(), before.end(), back.Data());
        SetBlend(*device, true, kBlendSrcAlpha, kBlendInvSrcAlpha);
        ASSERT_EQ(batch.Draw(texture.get(), nullptr, {1, 1}, {0, 0}, 0, {0, 0}, 0xC080FF40U), kOk);
        for (std::size_t i = 0; i < texels.size(); ++i) {
            std::uint32_t expected = 0;
            const auto channel = [](std::uint32_t c, int shift) { return (c >> shift) & 255U; };
            const auto weight = [](std::uint32_t f) { return f + (f >> 7); };
            std::uint32_t modulated = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                modulated |= ((channel(texels[i], shift) * weight(channel(0xC080FF40U, shift)) + 128) >> 8) << shift;
            }
            const std::uint32_t w = weight(channel(modulated, 24));
            for (int shift = 0; shift < 32; shift += 8) {
                expected |= ((channel(modulated, shift) * w + channel(before[i], shift) * (256 - w) + 128) >> 8)
                            << shift;
            }
            ASSERT_EQ(back.Data()[i], expected) << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryWidth, RasterPathTest,
                         ::testing::Values(RasterPath::kFast512, RasterPath::kFast256, RasterPath::kFastBaseline),
                         [](const ::testing::TestParamInfo<RasterPath>& info) {
                             return std::string(RasterPathName(info.param));
                         });

}  // namespace
