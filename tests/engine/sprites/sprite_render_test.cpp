// The sprite render pass on a headless display: the frame's source rectangle with its gutter, the placement
// by corner or centre, mirror and flip, the map camera and draw origin, rotation, the draw order, the
// blend-state cache, the shake, the sprites a pass leaves undrawn, and the members that split the pass.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/engine_error.h"
#include "engine_display.h"
#include "engine_thread.h"
#include "maps/map_state.h"
#include "pylengine/sprite.h"
#include "pylengine/sprite_engine.h"
#include "pylengine/texture.h"
#include "pylplatform/gfx/image_save.h"
#include "render/graphics_objects.h"
#include "sprite_test_support.h"

namespace {

namespace gfx = plat::gfx;
using sprite_test::Rec;

constexpr int kTextureSide = 160;
constexpr std::uint32_t kBlank = 0x00000000U;  // the cleared back buffer

// An opaque texel that tells its place within any 32 x 32 block.
std::uint32_t Texel(int x, int y) {
    return 0xFF000000U | (static_cast<std::uint32_t>(x % 32) * 8U << 16U) |
           (static_cast<std::uint32_t>(y % 32) * 8U << 8U) | 0x80U;
}

// A headless display with a 160 x 160 texture of Texel in slot 1 and a store of `sprites` sprites.
class SpriteScene {
public:
    explicit SpriteScene(std::int32_t sprites = 4) {
        EXPECT_TRUE(display.Open());
        display.engine.Scene().SetClearFlags(pyl::PylClearFlags::Target);
        const auto surface =
            gfx::Surface::Create(kTextureSide, kTextureSide, gfx::kFormatA8R8G8B8, 0, gfx::kPoolManaged);
        for (int y = 0; y < kTextureSide; ++y) {
            for (int x = 0; x < kTextureSide; ++x) surface->SetPixel(x, y, Texel(x, y));
        }
        EXPECT_EQ(gfx::SaveSurfaceToFile(display.dir / "sprites.bmp", gfx::kImageFileBmp, *surface), gfx::kOk);
        EXPECT_TRUE(display.engine.Texture().Load(1, "sprites.bmp", 0));
        sprite.Init(sprites);
    }

    pyl::EngineContext& Context() { return display.Context(); }

    // The back buffer of one frame of `delta` ms in which the program does `draw`.
    std::vector<std::uint32_t> Frame(const std::function<void()>& draw, float delta = 10.0F) {
        return display.FramePixels([&] {
            Context().Timing.Delta = delta;
            draw();
        });
    }
    std::vector<std::uint32_t> Render(float delta = 10.0F) {
        return Frame([this] { sprite.Render(); }, delta);
    }

    static std::uint32_t At(const std::vector<std::uint32_t>& pixels, int x, int y) {
        return pixels[static_cast<std::size_t>(y) * 1024U + static_cast<std::size_t>(x)];
    }

    engine_test::HeadlessEngine display;
    pyl::Sprite sprite;
    pyl::SpriteEngine engine;
};

ENGINE_TEST(SpriteRender, TheDrawArgumentsPlaceTheFrameOnTheScreen) {
    struct Case {
        const char* what;
        std::function<void(pyl::SpriteRecord&, pyl::MapState&)> setUp;
        gfx::Rect source;
        gfx::Vec2 scaling, centre, translation;
    };
    const Case cases[] = {
        {"frame (2, 1) of 32 x 32 frames: a 1-pixel gutter between frames",
         [](pyl::SpriteRecord& r, pyl::MapState&) {
             r.SrcY = 64;
             r.XFrame = 2;
             r.YFrame = 1;
         },
         {66, 97, 98, 129},
         {1, 1},
         {16, 16},
         {10, 20}},
        {"centre origin, width 33 at X 100.4",
         [](pyl::SpriteRecord& r, pyl::MapState&) {
             r.OriginTopLeft = false;
             r.Width = 33;
             r.X = 100.4F;
         },
         {0, 0, 33, 32},
         {1, 1},
         {16, 16},
         {84, 4}},
        {"centre origin scaled 2 and XScaled 1.5",
         [](pyl::SpriteRecord& r, pyl::MapState&) {
             r.OriginTopLeft = false;
             r.Scaled = 2;
             r.XScaled = 1.5F;
             r.X = 100;
             r.Y = 100;
         },
         {0, 0, 32, 32},
         {3, 2},
         {48, 32},
         {52, 68}},
        {"centre origin scaled 1.3: the 41.6-pixel size rounds to 42 before it is halved",
         [](pyl::SpriteRecord& r, pyl::MapState&) {
             r.OriginTopLeft = false;
             r.Scaled = 1.3F;
             r.X = 100;
             r.Y = 100;
         },
         {0, 0, 32, 32},
         {1.3F, 1.3F},
         {16 * 1.3F, 16 * 1.3F},
         {79, 79}},
        {"mirrored: turns about its far edge",
         [](pyl::SpriteRecord& r, pyl::MapState&) { r.Mirror = -1; },
         {0, 0, 32, 32},
         {-1, 1},
         {-16, 16},
         {42, 20}},
        {"flipped",
         [](pyl::SpriteRecord& r, pyl::MapState&) { r.Flip = -1; },
         {0, 0, 32, 32},
         {1, -1},
         {16, -16},
         {10, 52}},
        {"camera 100.7, 40.2 and draw origin 8, 3",
         [](pyl::SpriteRecord& r, pyl::MapState& map) {
             r.X = 150.2F;
             r.Y = 60.9F;
             map.CameraX = 100.7F;
             map.CameraY = 40.2F;
             map.ScreenX = 8;
             map.ScreenY = 3;
         },
         {0, 0, 32, 32},
         {1, 1},
         {16, 16},
         {58, 23}},
    };
    for (const Case& c : cases) {
        SpriteScene scene(1);
        scene.sprite.Activate(1, 10.0F, 20.0F, 1, 0, 0, 0, 0, 32, 32);
        c.setUp(Rec(1), scene.Context().Map);
        scene.Render();
        const pyl::SpriteDrawArgs& args = scene.Context().DrawArgs;
        EXPECT_EQ(args.SrcRect.left, c.source.left) << c.what;
        EXPECT_EQ(args.SrcRect.top, c.source.top) << c.what;
        EXPECT_EQ(args.SrcRect.right, c.source.right) << c.what;
        EXPECT_EQ(args.SrcRect.bottom, c.source.bottom) << c.what;
        EXPECT_EQ(args.Scaling.x, c.scaling.x) << c.what;
        EXPECT_EQ(args.Scaling.y, c.scaling.y) << c.what;
        EXPECT_EQ(args.RotationCenter.x, c.centre.x) << c.what;
        EXPECT_EQ(args.RotationCenter.y, c.centre.y) << c.what;
        EXPECT_EQ(args.Translation.x, c.translation.x) << c.what;
        EXPECT_EQ(args.Translation.y, c.translation.y) << c.what;
    }
}

ENGINE_TEST(SpriteRender, TheFrameLandsTexelForTexelAndAMirrorReversesItInPlace) {
    SpriteScene scene(1);
    // Frame (1, 0) of 8 x 8 frames: texels 9 to 16 across, 0 to 7 down; on screen at 58, 23 through the camera.
    scene.sprite.Activate(1, 150.2F, 60.9F, 1, 0, 0, 1, 0, 8, 8);
    pyl::MapState& map = scene.Context().Map;
    map.CameraX = 100.7F;
    map.CameraY = 40.2F;
    map.ScreenX = 8;
    map.ScreenY = 3;
    const std::vector<std::uint32_t> plain = scene.Render();
    Rec(1).Mirror = -1;
    const std::vector<std::uint32_t> mirrored = scene.Render();
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(SpriteScene::At(plain, 58 + x, 23 + y), Texel(9 + x, y)) << x << "," << y;
            EXPECT_EQ(SpriteScene::At(mirrored, 58 + x, 23 + y), Texel(16 - x, y)) << x << "," << y;
        }
    }
    for (const auto* pixels : {&plain, &mirrored}) {
        EXPECT_EQ(SpriteScene::At(*pixels, 57, 23), kBlank);
        EXPECT_EQ(SpriteScene::At(*pixels, 66, 23), kBlank);
        EXPECT_EQ(SpriteScene::At(*pixels, 58, 31), kBlank);
    }
}

ENGINE_TEST(SpriteRender, AnyFiniteRotationIsDrawnAsItsWholeDegreeAndStoredAsGiven) {
    SpriteScene scene(1);
    scene.sprite.Activate(1, 100.0F, 100.0F, 1, 0, 0, 0, 0, 16, 8, false);
    scene.sprite.Rotate(1, 280.0F);
    const std::vector<std::uint32_t> turned = scene.Render();
    scene.sprite.Rotate(1, 0.0F);
    ASSERT_NE(scene.Render(), turned);
    // 1e9 degrees is 280 degrees round the circle; -80.5 is whole degree -81, which is 279.
    scene.sprite.Rotate(1, 1.0e9F);
    EXPECT_EQ(scene.Render(), turned);
    EXPECT_EQ(scene.sprite.Rotate(1), 1.0e9F);
    scene.sprite.Rotate(1, 640.0F);
    EXPECT_EQ(scene.Render(), turned);
    scene.sprite.Rotate(1, -80.5F);
    const std::vector<std::uint32_t> minus = scene.Render();
    scene.sprite.Rotate(1, 279.0F);
    EXPECT_EQ(scene.Render(), minus);
}

ENGINE_TEST(SpriteRender, ATintComponentOutsideZeroTo255DrawsAsItsWholeNumberKeptInRange) {
    struct Tint {
        float alpha, red, green, blue;
    };
    struct Case {
        Tint given, drawnAs;
    };
    const float nan = std::nanf("");
    const Case cases[] = {
        {{300.0F, 255.5F, 1.0e9F, 128.7F}, {255.0F, 255.0F, 255.0F, 128.0F}},
        {{200.0F, -0.5F, nan, 64.99F}, {200.0F, 0.0F, 0.0F, 64.0F}},
        {{-1.0e9F, 10.0F, 20.0F, 30.0F}, {0.0F, 10.0F, 20.0F, 30.0F}},
    };
    SpriteScene scene(1);
    scene.sprite.Activate(1, 8.0F, 8.0F, 1, 0, 0, 0, 0, 32, 32);
    const auto renderWith = [&scene](const Tint& tint) {
        Rec(1).Alpha = tint.alpha;
        Rec(1).Red = tint.red;
        Rec(1).Green = tint.green;
        Rec(1).Blue = tint.blue;
        return scene.Render();
    };
    ASSERT_NE(renderWith(cases[0].drawnAs), renderWith({255.0F, 255.0F, 255.0F, 255.0F})) << "the tint shows";
    for (const Case& c : cases) {
        EXPECT_EQ(renderWith(c.given), renderWith(c.drawnAs)) << c.given.alpha << " " << c.given.red;
    }
}

ENGINE_TEST(SpriteRender, TheDrawOrderPutsTheLastPositionOnTopAndTheShadowUnderItsSprite) {
    SpriteScene scene(2);
    // Sprite 1 (frame at texel 0, 0) and sprite 2 (texel 64, 64) overlap at 20..27, 20..27.
    scene.sprite.Activate(1, 16.0F, 16.0F, 1, 0, 0, 0, 0, 12, 12);
    scene.sprite.Activate(2, 20.0F, 20.0F, 1, 64, 64, 0, 0, 12, 12);
    std::vector<std::uint32_t> pixels = scene.Render();
    EXPECT_EQ(SpriteScene::At(pixels, 22, 22), Texel(6, 6)) << "sprite 1 stands last in the draw order";
    scene.sprite.Zorder(2, 1);
    pixels = scene.Render();
    EXPECT_EQ(SpriteScene::At(pixels, 22, 22), Texel(64 + 2, 64 + 2));

    // An opaque black shadow 2 pixels right and down shows only beside its sprite.
    scene.sprite.SetShadow(2, 255.0F, 2.0F, 2.0F);
    pixels = scene.Render();
    EXPECT_EQ(SpriteScene::At(pixels, 22, 22), Texel(64 + 2, 64 + 2));
    EXPECT_EQ(SpriteScene::At(pixels, 32, 32), 0xFF000000U);
    EXPECT_EQ(SpriteScene::At(pixels, 33, 33), 0xFF000000U);
    EXPECT_EQ(SpriteScene::At(pixels, 34, 34), kBlank);
}

ENGINE_TEST(SpriteRender, ABlendPairGoesToTheDeviceOnlyWhenItDiffersFromTheLastOne) {
    SpriteScene scene(3);
    for (std::int32_t s = 1; s <= 3; ++s) scene.sprite.Activate(s, 10.0F * s, 10.0F, 1, 0, 0, 0, 0, 8, 8);
    scene.sprite.Blend(3, true);  // 5, 2
    gfx::Device& device = scene.display.GraphicsDevice();
    const auto state = [&](gfx::RenderState which) {
        std::uint32_t value = 0;
        EXPECT_EQ(device.GetRenderState(which, value), gfx::kOk);
        return value;
    };
    scene.Frame([&] {
        scene.sprite.RenderSprite(1);
        EXPECT_EQ(state(gfx::kRsSrcBlend), 5U);
        EXPECT_EQ(state(gfx::kRsDestBlend), 6U);
        // Changed behind the cache's back: a sprite with the same pair sends nothing.
        ASSERT_EQ(device.SetRenderState(gfx::kRsSrcBlend, 1U), gfx::kOk);
        ASSERT_EQ(device.SetRenderState(gfx::kRsDestBlend, 1U), gfx::kOk);
        scene.sprite.RenderSprite(2);
        EXPECT_EQ(state(gfx::kRsSrcBlend), 1U);
        EXPECT_EQ(state(gfx::kRsDestBlend), 1U);
        // 5, 2 after 5, 6: only the destination state is sent.
        scene.sprite.RenderSprite(3);
        EXPECT_EQ(state(gfx::kRsSrcBlend), 1U);
        EXPECT_EQ(state(gfx::kRsDestBlend), 2U);
    });
}

ENGINE_TEST(SpriteRender, ASpriteOffOrLeavingItsBoxOrWithoutATextureDrawsNothing) {
    SpriteScene scene(1);
    const std::vector<std::uint32_t> blank = scene.Frame([] {});
    scene.sprite.Activate(1, 50.0F, 50.0F, 1, 0, 0, 0, 0, 8, 8);
    scene.sprite.SetShadow(1, 255.0F, 2.0F, 2.0F);
    // Exactly on XMax after this frame's step: inside, drawn.
    scene.engine.Move(1, 1.0F, 0.0F, 0.0F, 0.0F, 60.0F, 100.0F);
    EXPECT_NE(scene.Render(10.0F), blank);
    EXPECT_EQ(Rec(1).X, 60.0F);
    EXPECT_TRUE(scene.sprite.Enabled(1));
    // A hair beyond: switched off in the step, neither shadow nor image drawn.
    EXPECT_EQ(scene.Render(0.001F), blank);
    EXPECT_FALSE(scene.sprite.Enabled(1));
    EXPECT_EQ(scene.Render(), blank);

    // Empty slots and slots outside the table are skipped without failing the pass.
    for (const std::int32_t slot : {7, 0, -3, 100000}) {
        scene.sprite.Activate(1, 50.0F, 50.0F, slot, 0, 0, 0, 0, 8, 8);
        EXPECT_EQ(scene.Render(), blank) << slot;
    }
}

// A pass needs the sprite batch only for a sprite it draws: without one, a sprite with an empty texture slot
// passes, and one with a texture raises the engine's error.
ENGINE_TEST(SpriteRender, WithoutTheSpriteBatchOnlyASpriteToDrawFails) {
    SpriteScene scene(2);
    const std::shared_ptr<gfx::SpriteBatch> batch = std::move(scene.Context().Graphics.SpriteBatch);
    scene.sprite.Activate(1, 50.0F, 50.0F, 7, 0, 0, 0, 0, 8, 8);
    EXPECT_NO_THROW(scene.sprite.Render());
    scene.sprite.Activate(2, 50.0F, 50.0F, 1, 0, 0, 0, 0, 8, 8);
    try {
        scene.sprite.Render();
        ADD_FAILURE() << "the pass drew without a sprite batch";
    } catch (const pyl::EngineError& error) {
        EXPECT_EQ(error.Number(), pyl::kErrObjectNotSet);
        EXPECT_EQ(error.Description(), "The sprite batch is not open.");
    }
    scene.Context().Graphics.SpriteBatch = batch;
}

// Render switches a delayed sprite on when its Delay runs out and first steps and draws it in the next frame;
// RenderSprites and RenderSprite draw it in that very frame, after the step that switched it on.
ENGINE_TEST(SpriteRender, ADelayedSpriteIsDrawnAfterTheStepThatSwitchesItOn) {
    struct Case {
        const char* member;
        std::function<void(pyl::Sprite&)> render;
        bool drawnWhenOn;  // drawn in the frame its Delay runs out
    };
    const Case cases[] = {
        {"Render", [](pyl::Sprite& sprite) { sprite.Render(); }, false},
        {"RenderSprites", [](pyl::Sprite& sprite) { sprite.RenderSprites(1, 1); }, true},
        {"RenderSprite", [](pyl::Sprite& sprite) { sprite.RenderSprite(1); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        testing_support::RunOnFreshContext([&] {
            SpriteScene scene(1);
            const std::vector<std::uint32_t> blank = scene.Frame([] {});
            scene.sprite.Activate(1, 50.0F, 50.0F, 1, 0, 0, 0, 0, 8, 8);
            scene.engine.Move(1, 0.1F, 0.0F, 0.0F, 0.0F, 1000.0F, 1000.0F);
            scene.engine.Delay(1, 100);
            // 83, 66, 49, 32, 15, then -2: on in the sixth frame, not yet moved.
            for (int frame = 1; frame <= 6; ++frame) {
                const std::vector<std::uint32_t> pixels = scene.Frame([&] { c.render(scene.sprite); }, 16.7F);
                EXPECT_EQ(Rec(1).X, 50.0F) << frame;
                EXPECT_EQ(scene.sprite.Enabled(1), frame == 6) << frame;
                if (frame == 6 && c.drawnWhenOn) {
                    EXPECT_EQ(SpriteScene::At(pixels, 50, 50), Texel(0, 0));
                } else {
                    EXPECT_EQ(pixels, blank) << frame;
                }
            }
            const std::vector<std::uint32_t> pixels = scene.Frame([&] { c.render(scene.sprite); }, 16.7F);
            EXPECT_FLOAT_EQ(Rec(1).X, 51.67F);
            EXPECT_EQ(SpriteScene::At(pixels, 51, 50), Texel(0, 0));
        });
    }
}

// A shake of 20 pixels every 30 ms for 55 ms, drawn 10 ms a frame: the image jumps in the frames in which
// the timer reaches 30 (the third and the sixth) and stands in place in the others; after the sixth frame
// its length has run out.
ENGINE_TEST(SpriteRender, AShakeJumpsOnlyInTheFramesItsTimerFires) {
    SpriteScene scene(1);
    scene.sprite.Activate(1, 100.0F, 100.0F, 1, 0, 0, 0, 0, 32, 32);
    scene.engine.Shake(1, 20.0F, 30.0F, 55.0F);
    const gfx::Vec2& at = scene.Context().DrawArgs.Translation;
    for (int frame = 1; frame <= 9; ++frame) {
        scene.Render();
        const bool jumps = frame == 3 || frame == 6;
        // Every direction moves at least one axis by 14 pixels or more.
        EXPECT_EQ(at.x != 100.0F || at.y != 100.0F, jumps) << "frame " << frame;
        EXPECT_LE(std::abs(at.x - 100.0F), 20.0F) << "frame " << frame;
        EXPECT_LE(std::abs(at.y - 100.0F), 20.0F) << "frame " << frame;
        EXPECT_EQ(Rec(1).ShakeOn, frame < 6) << "frame " << frame;
    }
}

ENGINE_TEST(SpriteRender, TheSplitMembersStepAndDrawTheirShareOnly) {
    SpriteScene scene(4);
    for (std::int32_t s = 1; s <= 4; ++s) {
        scene.sprite.Activate(s, 20.0F * s, 10.0F, 1, 0, 0, 0, 0, 8, 8);
        scene.engine.Move(s, 0.1F, 0.0F, 0.0F, 0.0F, 500.0F, 500.0F);
    }
    const std::vector<std::uint32_t> blank = scene.Frame([] {});

    // RenderFast draws all three where they are and steps nothing.
    std::vector<std::uint32_t> pixels = scene.Frame([&] { scene.sprite.RenderFast(); });
    for (std::int32_t s = 1; s <= 4; ++s) {
        EXPECT_EQ(SpriteScene::At(pixels, 20 * s, 10), Texel(0, 0)) << s;
        EXPECT_EQ(Rec(s).X, 20.0F * s) << s;
    }

    // RenderSprites(2, 3) steps and draws 2 and 3 only: not 1 before the range nor 4 after it.
    pixels = scene.Frame([&] { scene.sprite.RenderSprites(2, 3); }, 10.0F);
    EXPECT_EQ(SpriteScene::At(pixels, 20, 10), kBlank);
    EXPECT_EQ(SpriteScene::At(pixels, 41, 10), Texel(0, 0));
    EXPECT_EQ(SpriteScene::At(pixels, 61, 10), Texel(0, 0));
    EXPECT_EQ(SpriteScene::At(pixels, 80, 10), kBlank);
    EXPECT_EQ(Rec(1).X, 20.0F);
    EXPECT_EQ(Rec(2).X, 41.0F);
    EXPECT_EQ(Rec(4).X, 80.0F);

    // RenderEngine steps in number order and draws nothing.
    EXPECT_EQ(scene.Frame([&] { scene.sprite.RenderEngine(1, 2); }, 10.0F), blank);
    EXPECT_EQ(Rec(1).X, 21.0F);
    EXPECT_EQ(Rec(2).X, 42.0F);
    EXPECT_EQ(Rec(3).X, 61.0F);
    EXPECT_EQ(Rec(4).X, 80.0F);

    // RenderCopyOf draws a sprite that is off, at the given place, and moves nothing.
    scene.sprite.Enabled(3, false);
    pixels = scene.Frame([&] { scene.sprite.RenderCopyOf(3, 200.0F, 100.0F); });
    EXPECT_EQ(SpriteScene::At(pixels, 200, 100), Texel(0, 0));
    EXPECT_EQ(SpriteScene::At(pixels, 61, 10), kBlank);
    EXPECT_EQ(Rec(3).X, 61.0F);

    // Sprite numbers outside the store are ignored.
    EXPECT_EQ(scene.Frame([&] {
        scene.sprite.RenderSprite(0);
        scene.sprite.RenderSprite(9);
        scene.sprite.RenderCopyOf(-1, 0.0F, 0.0F);
        scene.sprite.RenderEngine(-5, 50);
    }),
              blank);
}

}  // namespace
