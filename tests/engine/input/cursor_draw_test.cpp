// The cursor step of Scene::Render on a headless display: the cursor and its shadow drawn last in the
// frame, placed by its corner or its centre, through the blend-state cache; nothing drawn while it is off
// or without a texture.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "engine_display.h"
#include "engine_thread.h"
#include "input/input_devices.h"
#include "pylengine/mouse.h"
#include "pylengine/texture.h"
#include "pylplatform/gfx/image_save.h"

namespace {

namespace gfx = plat::gfx;

// A headless display with a 40 x 8 texture of distinct, half-transparent texels in slot 1.
class CursorScene {
public:
    CursorScene() {
        EXPECT_TRUE(display.Open());
        display.engine.Scene().SetClearFlags(pyl::PylClearFlags::Target);
        const auto surface = gfx::Surface::Create(40, 8, gfx::kFormatA8R8G8B8, 0, gfx::kPoolManaged);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 40; ++x)
                surface->SetPixel(x, y, 0x80000000U | (x * 6U << 16U) | (y * 30U << 8U) | 0x40U);
        }
        EXPECT_EQ(gfx::SaveSurfaceToFile(display.dir / "cursor.bmp", gfx::kImageFileBmp, *surface), gfx::kOk);
        EXPECT_TRUE(display.engine.Texture().Load(1, "cursor.bmp", 0));
    }

    pyl::Mouse& Mouse() { return display.engine.Mouse(); }
    pyl::EngineContext& Context() { return display.Context(); }

    // The back buffer of one frame in which the program does `draw`.
    std::vector<std::uint32_t> Frame(const std::function<void()>& draw) {
        display.engine.Scene().Begin();
        draw();
        display.engine.Scene().Render();
        const gfx::Surface& back = display.BackBuffer();
        return {back.Data(), back.Data() + static_cast<std::size_t>(back.Width()) * back.Height()};
    }

    // The same frame with the cursor off and its draws made on the batch directly after the program's.
    std::vector<std::uint32_t> ExpectedFrame(const std::function<void()>& draw, const gfx::Rect& source,
                                             const std::vector<std::pair<gfx::Vec2, std::uint32_t>>& draws,
                                             std::int32_t sourceMode, std::int32_t destinationMode) {
        const bool enabled = Mouse().Enabled();
        Mouse().Enabled(false);
        const std::vector<std::uint32_t> pixels = Frame([&] {
            draw();
            pyl::SetBlendStates(Context(), sourceMode, destinationMode);
            for (const auto& [translation, color] : draws) {
                EXPECT_EQ(Context().Graphics.SpriteBatch->Draw(display.engine.Texture().GetHandle(1).get(), &source,
                                                               {1.0F, 1.0F}, {0.0F, 0.0F}, 0.0F, translation, color),
                          gfx::kOk);
            }
        });
        Mouse().Enabled(enabled);
        return pixels;
    }

    engine_test::HeadlessEngine display;
};

ENGINE_TEST(CursorDraw, ACentredCursorAndItsShadowAreDrawnOverTheProgramsFrame) {
    CursorScene scene;
    pyl::Mouse& mouse = scene.Mouse();
    mouse.Activate(1, 2.0F, 1.0F, 31.0F, 6.0F, 1.0F, 200.0F, true, 2.5F, 3.0F, 90.0F, 5, 6, false);
    mouse.X(100.7F);
    mouse.Y(50.2F);
    const auto programDraw = [&] { scene.display.engine.Texture().RenderFastest(1, 0, 0, 40, 8, 80.0F, 48.0F); };
    const std::vector<std::uint32_t> drawn = scene.Frame(programDraw);

    // Width 31 centred on X 100.7: the left edge at Int(100.7 - 15) = 85; the shadow at Int(85.7 + 2.5).
    const pyl::SpriteDrawArgs& args = scene.Context().DrawArgs;
    EXPECT_EQ(args.Translation.x, 85.0F);
    EXPECT_EQ(args.Translation.y, 47.0F);
    EXPECT_EQ(args.SrcRect.left, 2);
    EXPECT_EQ(args.SrcRect.top, 1);
    EXPECT_EQ(args.SrcRect.right, 33);
    EXPECT_EQ(args.SrcRect.bottom, 7);
    const std::vector<std::uint32_t> expected = scene.ExpectedFrame(
        programDraw, {2, 1, 33, 7}, {{{88.0F, 50.0F}, 0x5A000000U}, {{85.0F, 47.0F}, 0xC8FFFFFFU}}, 5, 6);
    EXPECT_EQ(drawn, expected);
    mouse.Enabled(false);
    EXPECT_NE(drawn, scene.Frame(programDraw));
}

ENGINE_TEST(CursorDraw, ACornerCursorSitsAtTheWholePositionWithItsOwnBlendPair) {
    CursorScene scene;
    pyl::Mouse& mouse = scene.Mouse();
    mouse.Activate(1, 0.0F, 0.0F, 12.0F, 8.0F, 1.0F, 255.0F, false, 2.0F, 2.0F, 30.0F, 5, 2);
    mouse.X(10.9F);
    mouse.Y(3.5F);
    const std::vector<std::uint32_t> drawn = scene.Frame([] {});
    EXPECT_EQ(scene.Context().DrawArgs.Translation.x, 10.0F);
    EXPECT_EQ(scene.Context().DrawArgs.Translation.y, 3.0F);
    EXPECT_EQ(scene.Context().BlendCache.SrcBlend, 5);
    EXPECT_EQ(scene.Context().BlendCache.DestBlend, 2);
    EXPECT_EQ(drawn, scene.ExpectedFrame([] {}, {0, 0, 12, 8}, {{{10.0F, 3.0F}, 0xFFFFFFFFU}}, 5, 2));
}

ENGINE_TEST(CursorDraw, NothingIsDrawnWhileTheCursorIsOffOrHasNoTexture) {
    CursorScene scene;
    pyl::Mouse& mouse = scene.Mouse();
    mouse.X(20.0F);
    mouse.Y(20.0F);
    const std::vector<std::uint32_t> blank = scene.Frame([] {});
    mouse.Activate(1, 0.0F, 0.0F, 12.0F, 8.0F, 1.0F);
    ASSERT_NE(scene.Frame([] {}), blank);
    mouse.Enabled(false);
    EXPECT_EQ(scene.Frame([] {}), blank);
    // An empty slot and a slot outside the table draw nothing and fail nothing.
    for (const std::int32_t slot : {5, 0, 1000}) {
        mouse.Activate(slot, 0.0F, 0.0F, 12.0F, 8.0F, 1.0F);
        EXPECT_EQ(scene.Frame([] {}), blank) << slot;
    }
}

}  // namespace
