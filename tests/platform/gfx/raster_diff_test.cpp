// The fast rasterizer paths against the plain reference path: random seeded lists of sprite-batch draws
// (whole-pixel blits, fractional positions, scaled, rotated, matrix draws; every blend pair; point and
// linear filters; targets and textures with and without alpha; viewports; source rectangles reaching
// outside their texture) must give the same target, pixel for pixel.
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
        if (random.Range(0, 2) == 0) {
            source.left = random.Range(-3, texture.Width() - 1);
            source.top = random.Range(-3, texture.Height() - 1);
            source.right = source.left + random.Range(1, texture.Width() + 3);
            source.bottom = source.top + random.Range(1, texture.Height() + 3);
        }
        const std::uint32_t color = random.Range(0, 2) == 0 ? 0xFFFFFFFFU : random.Next();
        const float x = static_cast<float>(random.Range(-30, back.Width() + 10));
        const float y = static_cast<float>(random.Range(-30, back.Height() + 10));
        Result result = kOk;
        switch (random.Range(0, 4)) {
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

TEST(RasterPaths, FastPathsMatchTheReferencePixelForPixel) {
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        Scene reference = MakeScene(seed, RasterPath::kReference);
        RunDrawList(seed, reference);
        const Surface& expected = BackBuffer(*reference.device);
        for (const RasterPath path : {RasterPath::kFast, RasterPath::kFast256, RasterPath::kFastBaseline}) {
            Scene fast = MakeScene(seed, path);
            RunDrawList(seed, fast);
            const Surface& actual = BackBuffer(*fast.device);
            ASSERT_EQ(actual.Width(), expected.Width());
            int mismatches = 0;
            for (int y = 0; y < expected.Height(); ++y) {
                for (int x = 0; x < expected.Width(); ++x) {
                    if (actual.Row(y)[x] != expected.Row(y)[x] && ++mismatches <= 3) {
                        ADD_FAILURE() << "path " << static_cast<int>(path) << " differs at " << x << "," << y << ": "
                                      << std::hex << actual.Row(y)[x] << " vs " << expected.Row(y)[x];
                    }
                }
            }
            EXPECT_EQ(mismatches, 0);
        }
    }
}

// The draw lists above must really reach the fast paths' special cases: a whole-pixel blit of a texture
// with random texels over a random target gives the same pixels as the blend formula worked by hand.
TEST(RasterPaths, FastBlitMatchesTheBlendFormula) {
    for (const RasterPath path : {RasterPath::kFast, RasterPath::kFast256, RasterPath::kFastBaseline}) {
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

}  // namespace
