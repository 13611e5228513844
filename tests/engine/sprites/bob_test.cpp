// Bob: its frame, placement, mirroring and rotation checked in pixels on a headless display (degrees turn
// clockwise, radians counter-clockwise), its blend pair, its moves and its data slots.
#include "pylengine/bob.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <numbers>
#include <vector>

#include "engine_display.h"
#include "engine_thread.h"
#include "pylengine/texture.h"
#include "pylplatform/gfx/image_save.h"

namespace {

namespace gfx = plat::gfx;

constexpr int kTextureSide = 128;
constexpr std::uint32_t kBlank = 0x00000000U;

// An opaque texel whose red byte tells its column and green byte its row within a 32 x 32 block.
std::uint32_t Texel(int x, int y) {
    return 0xFF000000U | (static_cast<std::uint32_t>(x % 32) * 8U << 16U) |
           (static_cast<std::uint32_t>(y % 32) * 8U << 8U) | 0x80U;
}

// The texture column a drawn pixel came from (within its 32 x 32 block).
int TexelColumn(std::uint32_t pixel) {
    return static_cast<int>((pixel >> 16U) & 0xFFU) / 8;
}

// A headless display with a texture of Texel in slot 1.
class BobScene {
public:
    BobScene() {
        EXPECT_TRUE(display.Open());
        display.engine.Scene().SetClearFlags(pyl::PylClearFlags::Target);
        const auto surface =
            gfx::Surface::Create(kTextureSide, kTextureSide, gfx::kFormatA8R8G8B8, 0, gfx::kPoolManaged);
        for (int y = 0; y < kTextureSide; ++y) {
            for (int x = 0; x < kTextureSide; ++x) surface->SetPixel(x, y, Texel(x, y));
        }
        EXPECT_EQ(gfx::SaveSurfaceToFile(display.dir / "bob.bmp", gfx::kImageFileBmp, *surface), gfx::kOk);
        EXPECT_TRUE(display.engine.Texture().Load(1, "bob.bmp", 0));
    }

    std::vector<std::uint32_t> Draw(pyl::Bob& bob) {
        return display.FramePixels([&] { bob.Render(); });
    }

    static std::uint32_t At(const std::vector<std::uint32_t>& pixels, int x, int y) {
        return pixels[static_cast<std::size_t>(y) * 1024U + static_cast<std::size_t>(x)];
    }

    engine_test::HeadlessEngine display;
};

ENGINE_TEST(Bob, DegreesTurnClockwiseAndRadiansCounterClockwise) {
    BobScene scene;
    pyl::Bob bob;
    bob.Texture(1);
    bob.TextureRect(0, 0, 16, 8);  // turns about (8, 4): on screen (108, 104)
    bob.X(100.0F);
    bob.Y(100.0F);
    bob.RotateAsDegree(true);
    bob.Rotate(90.0F);
    const std::vector<std::uint32_t> degrees = scene.Draw(bob);
    bob.RotateAsDegree(false);
    bob.Rotate(std::numbers::pi_v<float> / 2.0F);
    const std::vector<std::uint32_t> radians = scene.Draw(bob);
    // Turned clockwise the frame's right end hangs below the centre; turned counter-clockwise it stands
    // above it.
    EXPECT_GE(TexelColumn(BobScene::At(degrees, 107, 111)), 14);
    EXPECT_LE(TexelColumn(BobScene::At(degrees, 108, 96)), 1);
    EXPECT_LE(TexelColumn(BobScene::At(radians, 107, 111)), 1);
    EXPECT_GE(TexelColumn(BobScene::At(radians, 108, 96)), 14);
    for (const auto* pixels : {&degrees, &radians}) {
        EXPECT_EQ(BobScene::At(*pixels, 100, 100), kBlank) << "the upright frame's corner is left bare";
        EXPECT_NE(BobScene::At(*pixels, 108, 104), kBlank);
    }
    // Degrees are taken down to a whole degree; switching the mode reads the stored value again.
    bob.RotateAsDegree(true);
    bob.Rotate(90.9F);
    EXPECT_EQ(scene.Draw(bob), degrees);
    EXPECT_EQ(bob.Rotate(), 90.9F);
    bob.RotateAsDegree(false);
    EXPECT_NE(scene.Draw(bob), degrees);
    bob.Rotate(3.0F * std::numbers::pi_v<float> / 2.0F);  // three quarter turns counter-clockwise
    const std::vector<std::uint32_t> threeQuarters = scene.Draw(bob);
    EXPECT_GE(TexelColumn(BobScene::At(threeQuarters, 107, 111)), 14);
    EXPECT_LE(TexelColumn(BobScene::At(threeQuarters, 108, 96)), 1);
}

ENGINE_TEST(Bob, TheFrameAndPlacementFollowTheGridAndTheOrigin) {
    BobScene scene;
    pyl::Bob bob;
    bob.Texture(1);
    EXPECT_EQ(scene.Draw(bob), std::vector<std::uint32_t>(1024U * 768U, kBlank))
        << "nothing computed its scale yet: nothing visible";
    // Frame 2 of 32 x 32 frames with a gutter: columns 66 to 97.
    bob.TextureRect(0, 0, 32, 32);
    bob.XFrame(2);
    bob.X(10.6F);
    bob.Y(20.2F);
    std::vector<std::uint32_t> pixels = scene.Draw(bob);
    EXPECT_EQ(BobScene::At(pixels, 10, 20), Texel(66, 0));
    EXPECT_EQ(BobScene::At(pixels, 41, 51), Texel(97, 31));
    EXPECT_EQ(BobScene::At(pixels, 42, 20), kBlank);
    EXPECT_EQ(BobScene::At(pixels, 9, 20), kBlank);
    // Centre origin, 33 wide: the left edge at floor(100.7 - 16) = 84.
    bob.TextureRect(0, 0, 33, 8);
    bob.XFrame(0);
    bob.OriginTopLeft(false);
    bob.X(100.7F);
    bob.Y(50.0F);
    pixels = scene.Draw(bob);
    EXPECT_EQ(BobScene::At(pixels, 84, 46), Texel(0, 0));
    EXPECT_EQ(BobScene::At(pixels, 83, 46), kBlank);
    EXPECT_EQ(BobScene::At(pixels, 116, 53), Texel(32, 7));
    EXPECT_EQ(BobScene::At(pixels, 117, 53), kBlank);
    // Scaled 2 doubles the image about the same centre: from 100.7 - 33 = 67.7 on.
    bob.Scaled(2.0F);
    pixels = scene.Draw(bob);
    EXPECT_EQ(BobScene::At(pixels, 67, 42), Texel(0, 0));
    EXPECT_EQ(BobScene::At(pixels, 66, 42), kBlank);
}

ENGINE_TEST(Bob, AMirrorOrFlipReversesTheImageInPlace) {
    BobScene scene;
    pyl::Bob bob;
    bob.Texture(1);
    bob.TextureRect(0, 0, 8, 4);
    bob.X(30.0F);
    bob.Y(40.0F);
    const std::vector<std::uint32_t> plain = scene.Draw(bob);
    bob.Mirror(true);
    EXPECT_TRUE(bob.Mirror());
    const std::vector<std::uint32_t> mirrored = scene.Draw(bob);
    bob.Mirror(false);
    EXPECT_FALSE(bob.Mirror());
    bob.Flip(true);
    const std::vector<std::uint32_t> flipped = scene.Draw(bob);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(BobScene::At(plain, 30 + x, 40 + y), Texel(x, y));
            EXPECT_EQ(BobScene::At(mirrored, 30 + x, 40 + y), Texel(7 - x, y));
            EXPECT_EQ(BobScene::At(flipped, 30 + x, 40 + y), Texel(x, 3 - y));
        }
    }
    for (const auto* pixels : {&mirrored, &flipped}) {
        EXPECT_EQ(BobScene::At(*pixels, 29, 40), kBlank);
        EXPECT_EQ(BobScene::At(*pixels, 38, 40), kBlank);
        EXPECT_EQ(BobScene::At(*pixels, 30, 44), kBlank);
    }
}

// A half turn about the frame's centre keeps a 16 x 8 frame on its own pixels, mirrored or not: the mirror
// moves the turning point with the image, so the mirrored half turn is the plain frame upside down.
ENGINE_TEST(Bob, AMirroredFrameTurnsAboutItsOwnCentre) {
    BobScene scene;
    pyl::Bob bob;
    bob.Texture(1);
    bob.TextureRect(0, 0, 16, 8);
    bob.X(100.0F);
    bob.Y(100.0F);
    bob.RotateAsDegree(true);
    bob.Rotate(180.0F);
    const std::vector<std::uint32_t> turned = scene.Draw(bob);
    bob.Mirror(true);
    const std::vector<std::uint32_t> mirrored = scene.Draw(bob);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            EXPECT_EQ(BobScene::At(turned, 100 + x, 100 + y), Texel(15 - x, 7 - y)) << x << ", " << y;
            EXPECT_EQ(BobScene::At(mirrored, 100 + x, 100 + y), Texel(x, 7 - y)) << x << ", " << y;
        }
    }
    for (const auto* pixels : {&turned, &mirrored}) {
        EXPECT_EQ(BobScene::At(*pixels, 99, 104), kBlank);
        EXPECT_EQ(BobScene::At(*pixels, 116, 104), kBlank);
        EXPECT_EQ(BobScene::At(*pixels, 108, 99), kBlank);
        EXPECT_EQ(BobScene::At(*pixels, 108, 108), kBlank);
    }
}

ENGINE_TEST(Bob, TheBlendPairGoesThroughTheCacheOnlyWhenEnabled) {
    BobScene scene;
    gfx::Device& device = scene.display.GraphicsDevice();
    const auto state = [&](gfx::RenderState which) {
        std::uint32_t value = 0;
        EXPECT_EQ(device.GetRenderState(which, value), gfx::kOk);
        return value;
    };
    pyl::Bob bob;
    bob.Texture(1);
    bob.TextureRect(0, 0, 8, 8);
    bob.SetRenderState(5, 2);
    bob.Red(0.0F);
    scene.display.FramePixels([&] {
        bob.Enabled(false);
        bob.Render();
        EXPECT_NE(state(gfx::kRsDestBlend), 2U);
        bob.Enabled(true);
        bob.Render();
        EXPECT_EQ(state(gfx::kRsSrcBlend), 5U);
        EXPECT_EQ(state(gfx::kRsDestBlend), 2U);
    });
    // The tint multiplies the texel: no red left.
    const std::vector<std::uint32_t> pixels = scene.Draw(bob);
    EXPECT_EQ(BobScene::At(pixels, 7, 0) & 0x00FF0000U, 0U);
    EXPECT_NE(BobScene::At(pixels, 7, 7) & 0x0000FF00U, 0U);
}

ENGINE_TEST(Bob, MovesLimitAndWrapAndDataSlotsStayInside) {
    pyl::Bob bob;
    bob.X(98.0F);
    bob.AddToPosWrap(5.0F, 0.0F, 0.0F, 0.0F, 100.0F, 100.0F);
    EXPECT_EQ(bob.X(), 0.0F) << "the overshoot is dropped";
    bob.X(98.0F);
    bob.AddToPosLimit(5.0F, 0.0F, 0.0F, 0.0F, 100.0F, 100.0F);
    EXPECT_EQ(bob.X(), 100.0F);
    bob.AddToPosLimit(0.0F, -3.0F, 0.0F, 0.0F, 100.0F, 100.0F);
    EXPECT_EQ(bob.Y(), 0.0F);
    pyl::EngineContext::Current().Timing.Delta = 4.0F;
    bob.AddToPos(1.0F, 2.0F, true);
    EXPECT_EQ(bob.X(), 104.0F);
    EXPECT_EQ(bob.Y(), 8.0F);
    bob.XAdd(0, 0.5F);
    bob.YAdd(99, -1.0F);
    EXPECT_EQ(bob.X(), 106.0F);
    EXPECT_EQ(bob.Y(), 4.0F);
    // Slots 1 to 10; any other index is ignored and reads empty.
    bob.Data(10, 2.5F);
    bob.Data(11, 7.0F);
    bob.Data(0, 7.0F);
    bob.DataString(1, "gem");
    bob.DataString(-1, "lost");
    EXPECT_EQ(bob.Data(10), 2.5F);
    EXPECT_EQ(bob.Data(11), 0.0F);
    EXPECT_EQ(bob.Data(0), 0.0F);
    EXPECT_EQ(bob.DataString(1), "gem");
    EXPECT_EQ(bob.DataString(-1), "");
    EXPECT_EQ(bob.DataString(11), "");
}

}  // namespace
