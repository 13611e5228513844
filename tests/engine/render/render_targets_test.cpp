// Drawing into a texture, handing the device to the program, and screenshots of the back buffer.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine_display.h"
#include "engine_support.h"
#include "engine_thread.h"
#include "pylengine/scene.h"
#include "temp_dir.h"

namespace {

namespace gfx = plat::gfx;
using engine_test::Dated;
using engine_test::HeadlessEngine;
using engine_test::LogLines;
using testing::ElementsAre;

// One mip level with render target usage in the default pool, where Direct3D 9 requires render
// targets to live. The helpers use EXPECT because ASSERT only works in functions that return void.
std::shared_ptr<gfx::Texture> RenderTargetTexture(gfx::Device& device, int width, int height) {
    std::shared_ptr<gfx::Texture> texture;
    EXPECT_EQ(device.CreateTexture(width, height, 1, gfx::kUsageRenderTarget, gfx::kFormatA8R8G8B8, gfx::kPoolDefault,
                                   texture),
              gfx::kOk);
    return texture;
}

std::shared_ptr<gfx::Surface> CurrentTarget(gfx::Device& device) {
    std::shared_ptr<gfx::Surface> target;
    EXPECT_EQ(device.GetRenderTarget(target), gfx::kOk);
    return target;
}

ENGINE_TEST(RenderTargets, DrawingIntoATextureAndBack) {
    HeadlessEngine display;
    // Asked for before Open, so that the device comes up with the depth buffer this test saves and
    // restores.
    display.engine.Device().EnableDepthStencil(true);
    ASSERT_TRUE(display.Open());
    gfx::Device& device = display.GraphicsDevice();
    pyl::EngineContext& context = display.Context();
    std::shared_ptr<gfx::Surface> depth;
    ASSERT_EQ(device.GetDepthStencilSurface(depth), gfx::kOk);
    const std::shared_ptr<gfx::Texture> texture = RenderTargetTexture(device, 64, 32);

    display.engine.Scene().Begin();
    // Known values that the switch must not disturb; they are compared again after the start and
    // after the end.
    context.BlendCache = {5, 6};
    // Flag 1 clears the new target to the given colour, here opaque green. The call also stores
    // the old target and depth buffer in the context, which is where the end of the pass finds
    // them, and leaves the sprite batch open for drawing.
    pyl::StartRenderToSurface(context, texture->Level0Shared(), 1, static_cast<std::int32_t>(0xFF00FF00U));
    EXPECT_EQ(CurrentTarget(device), texture->Level0Shared());
    EXPECT_EQ(context.Graphics.SavedRenderTarget.get(), &display.BackBuffer());
    EXPECT_EQ(context.Graphics.SavedDepthStencil, depth);
    std::shared_ptr<gfx::Surface> none;
    EXPECT_NE(device.GetDepthStencilSurface(none), gfx::kOk);  // no depth buffer while drawing into the texture
    // The last pixel of the 64 x 32 texture, so the clear must have covered its full size and not
    // just a corner.
    EXPECT_EQ(texture->Level0().Pixel(63, 31), 0xFF00FF00U);
    EXPECT_TRUE(context.Graphics.SpriteBatch->IsOpen());
    EXPECT_EQ(context.BlendCache.SrcBlend, 5);  // the cache is left alone
    EXPECT_EQ(context.BlendCache.DestBlend, 6);

    // Puts back both saved surfaces and leaves the batch open again, so the frame can go on
    // drawing to the back buffer.
    display.engine.Scene().RenderToTextureEnd();
    EXPECT_EQ(CurrentTarget(device).get(), &display.BackBuffer());
    std::shared_ptr<gfx::Surface> restored;
    ASSERT_EQ(device.GetDepthStencilSurface(restored), gfx::kOk);
    EXPECT_EQ(restored, depth);
    EXPECT_TRUE(context.Graphics.SpriteBatch->IsOpen());
    EXPECT_EQ(context.BlendCache.SrcBlend, 5);

    // Without clear flags the texture keeps its picture.
    pyl::StartRenderToSurface(context, texture->Level0Shared(), 0, 0);
    // The second pass was given clear colour 0, so a clear would have left 0 here; the green comes
    // from the first pass.
    EXPECT_EQ(texture->Level0().Pixel(0, 0), 0xFF00FF00U);
    display.engine.Scene().RenderToTextureEnd();
    display.engine.Scene().Render();
}

ENGINE_TEST(RenderTargets, HooksHandTheDeviceOverAndResetTheBlendCache) {
    HeadlessEngine display;
    ASSERT_TRUE(display.Open());
    gfx::Device& device = display.GraphicsDevice();
    pyl::EngineContext& context = display.Context();
    pyl::Scene& scene = display.engine.Scene();
    scene.Begin();
    // Device and cache start out agreeing on 2 and 1, which differ from what HookStart sets. That
    // makes its change visible on the device and shows that the cache did not follow.
    ASSERT_EQ(device.SetRenderState(gfx::kRsSrcBlend, 2), gfx::kOk);
    ASSERT_EQ(device.SetRenderState(gfx::kRsDestBlend, 1), gfx::kOk);
    context.BlendCache = {2, 1};
    // Closes the batch so the program can draw with the device itself, and sets the blend states
    // to 5 and 6 past the cache. Until HookEnd the cache therefore no longer describes the device.
    scene.HookStart();
    EXPECT_FALSE(context.Graphics.SpriteBatch->IsOpen());
    std::uint32_t src = 0;
    std::uint32_t dest = 0;
    device.GetRenderState(gfx::kRsSrcBlend, src);
    device.GetRenderState(gfx::kRsDestBlend, dest);
    EXPECT_EQ(src, 5U);
    EXPECT_EQ(dest, 6U);
    EXPECT_EQ(context.BlendCache.SrcBlend, 2);  // set on the device directly
    scene.HookEnd();
    EXPECT_TRUE(context.Graphics.SpriteBatch->IsOpen());
    // The program may have changed the blend states meanwhile, so the cache is marked unknown: -1
    // equals none of the blend values used here.
    EXPECT_EQ(context.BlendCache.SrcBlend, -1);
    EXPECT_EQ(context.BlendCache.DestBlend, -1);
    scene.Render();
}

// The pixels of a 24-bit bottom-up bitmap file, as 0xRRGGBB, rows top first.
std::vector<std::uint32_t> BitmapPixels(const std::string& path, int& width, int& height) {
    const std::vector<unsigned char> bytes = testing_support::ReadBytes(path);
    EXPECT_GE(bytes.size(), 54U);
    // Numbers in a bitmap header are little-endian, lowest byte first. The header holds the pixel
    // offset at byte 10, the width at 18 and the height at 22.
    const auto u32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
                                          (bytes[at + 3] << 24));
    };
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(bytes[28], 24);  // bits per pixel
    width = static_cast<int>(u32(18));
    height = static_cast<int>(u32(22));
    const std::size_t offset = u32(10);
    // Rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16. At
    // 1024 the 3072 bytes need no padding.
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
    EXPECT_EQ(bytes.size(), offset + rowBytes * static_cast<std::size_t>(height));
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < height; ++y) {
        // The file stores the bottom row first, so the top row y = 0 is the last one in the data.
        const std::size_t row = offset + rowBytes * static_cast<std::size_t>(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const std::size_t at = row + static_cast<std::size_t>(x) * 3;
            // A pixel is stored as blue, green, red; putting the first byte lowest gives 0xRRGGBB.
            pixels.push_back(bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16));
        }
    }
    return pixels;
}

ENGINE_TEST(RenderTargets, ScreenshotHoldsTheBackBuffer) {
    HeadlessEngine display;
    ASSERT_TRUE(display.Open());
    pyl::Scene& scene = display.engine.Scene();
    scene.SetBackgroundColor(12, 34, 56);
    scene.Begin();
    gfx::Surface& back = display.BackBuffer();
    // A different colour in three corners and one pixel inside show up a picture that is flipped
    // or has its channels swapped, which the plain background could not.
    back.SetPixel(0, 0, 0xFFFF0000U);
    back.SetPixel(1023, 0, 0xFF00FF00U);
    back.SetPixel(0, 767, 0xFF0000FFU);
    back.SetPixel(511, 300, 0xFF123456U);
    // Taken between Begin and Render, while the pixels set above are still in the back buffer.
    ASSERT_TRUE(scene.SaveScreenShot());  // what the frame holds so far

    int width = 0;
    int height = 0;
    const std::vector<std::uint32_t> pixels = BitmapPixels(display.dir / "screen1.bmp", width, height);
    ASSERT_EQ(width, 1024);
    ASSERT_EQ(height, 768);
    // Counted instead of checked one by one, so a broken picture gives one failure and not up to
    // 786432.
    int mismatches = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The 24-bit file has no alpha, so the top byte of the back buffer's pixel is masked
            // off.
            mismatches += pixels[static_cast<std::size_t>(y * width + x)] != (back.Pixel(x, y) & 0xFFFFFFU) ? 1 : 0;
        }
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(pixels[0], 0xFF0000U);
    EXPECT_EQ(pixels[767 * 1024], 0x0000FFU);
    EXPECT_EQ(pixels[300 * 1024 + 511], 0x123456U);
    scene.Render();
}

ENGINE_TEST(RenderTargets, ScreenshotNamesCountEveryCall) {
    HeadlessEngine display;
    ASSERT_TRUE(display.Open());
    pyl::Scene& scene = display.engine.Scene();
    const testing_support::TempDir other;
    const std::string named = other / "mine.bmp";
    EXPECT_TRUE(scene.SaveScreenShot());
    EXPECT_TRUE(scene.SaveScreenShot());
    // A call with its own file name still takes number 3. The next unnamed one is therefore
    // screen4.bmp, and screen3.bmp must not exist.
    EXPECT_TRUE(scene.SaveScreenShot(named));
    EXPECT_TRUE(scene.SaveScreenShot());
    for (const char* name : {"screen1.bmp", "screen2.bmp", "screen4.bmp"}) {
        EXPECT_TRUE(std::filesystem::exists(display.dir.Path() / name)) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(display.dir.Path() / "screen3.bmp"));
    EXPECT_TRUE(std::filesystem::exists(named));
}

ENGINE_TEST(RenderTargets, AFailedScreenshotIsLoggedAndStillCounted) {
    HeadlessEngine display;
    ASSERT_TRUE(display.Open());
    // Changes the setting while the back buffer stays 1024 wide. The screenshot goes by the
    // setting, so it asks for more than there is and fails.
    display.engine.Device().ScreenWidth(2000);  // wider than the back buffer
    pyl::Scene& scene = display.engine.Scene();
    EXPECT_FALSE(scene.SaveScreenShot());
    const std::string file = display.dir / "screen1.bmp";
    EXPECT_FALSE(std::filesystem::exists(file));
    std::vector<std::string> lines = LogLines(display.LogPath());
    ASSERT_GE(lines.size(), 6U);
    // Opening the display may have logged lines too; only the six of this error are compared. The
    // size check above keeps end() - 6 inside the vector.
    lines.erase(lines.begin(), lines.end() - 6);
    EXPECT_THAT(lines, ElementsAre("--------------------------------------", Dated("Error: \\(ModSaveScreenShot\\)"),
                                   Dated("File: " + file), Dated("Source: SaveSurfaceToFile"),
                                   Dated("Number: -2005530516"), Dated("Description: Invalid call\\.")));

    // With the width right again, the missing folder is the only reason left for the next call to
    // fail.
    display.engine.Device().ScreenWidth(1024);
    EXPECT_FALSE(scene.SaveScreenShot(display.dir / "no-such-folder/shot.bmp"));
    // Both failed calls used up a number, so the first one that succeeds writes screen3.bmp.
    EXPECT_EQ(display.Context().Scene.ScreenShotCounter, 2);
    EXPECT_TRUE(scene.SaveScreenShot());
    EXPECT_TRUE(std::filesystem::exists(display.dir / "screen3.bmp"));
}

}  // namespace
