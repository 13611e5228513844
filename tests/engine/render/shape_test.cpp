// Shapes on a headless display: golden pixels of thin and thick lines, filled and outlined circles and
// rectangles in a small corner of the back buffer, textured quads and what is never textured, the filled
// circle's first rim point, the circle quality table, vertex alpha, and the batch and blend state around
// ShapeStart and ShapeEnd.
#include "pylengine/shape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <utility>

#include "engine_display.h"
#include "engine_thread.h"
#include "pylengine/texture.h"
#include "pylplatform/gfx/image_save.h"

namespace {

namespace gfx = plat::gfx;
using engine_test::HeadlessEngine;

constexpr std::uint32_t kBlack = 0xFF000000U;
constexpr int kArea = 48;  // the corner of the back buffer the tests look at

std::uint32_t Texel(int x, int y) {
    return 0xFF000000U | (static_cast<std::uint32_t>(x) * 30U << 16U) | (static_cast<std::uint32_t>(y) * 30U << 8U) |
           0x55U;
}

// A display with an 8 x 8 texture of distinct texels in slot 1.
class ShapeScene {
public:
    ShapeScene() {
        EXPECT_TRUE(display.Open());
        const auto image = gfx::Surface::Create(8, 8, gfx::kFormatA8R8G8B8, 0, gfx::kPoolManaged);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) image->SetPixel(x, y, Texel(x, y));
        }
        EXPECT_EQ(gfx::SaveSurfaceToFile(display.dir / "tex.bmp", gfx::kImageFileBmp, *image), gfx::kOk);
        EXPECT_TRUE(display.engine.Texture().Load(1, "tex.bmp", 0));
    }

    // Draws between ShapeStart and ShapeEnd inside a frame; Pixel then reads that frame.
    void Frame(const std::function<void()>& draw) {
        display.engine.Scene().Begin();
        shape.ShapeStart();
        draw();
        shape.ShapeEnd();
        const gfx::Surface& back = display.BackBuffer();
        for (int y = 0; y < kArea; ++y) {
            for (int x = 0; x < kArea; ++x) pixels[y][x] = back.Pixel(x, y);
        }
        display.engine.Scene().Render();
    }
    std::uint32_t Pixel(int x, int y) const { return pixels[y][x]; }
    bool Blank() const {
        for (const auto& row : pixels) {
            for (const std::uint32_t pixel : row) {
                if (pixel != kBlack) return false;
            }
        }
        return true;
    }

    HeadlessEngine display;
    pyl::Shape shape;
    std::uint32_t pixels[kArea][kArea]{};
};

ENGINE_TEST(Shape, LinesThinAndThick) {
    ShapeScene scene;
    // From (2, 3) to (12, 3) after rounding down, 4 wide: the quad spans y 1 to 5, x 2 to 12.
    scene.Frame([&] { scene.shape.RenderLine(2.9F, 3.2F, 12.7F, 3.9F, 4.0F, 255.0F, 255.0F, 0.0F, 0.0F); });
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            const bool inside = x >= 2 && x < 12 && y >= 1 && y < 5;
            EXPECT_EQ(scene.Pixel(x, y), inside ? 0xFFFF0000U : kBlack) << x << "," << y;
        }
    }
    // Width exactly 1: one pixel per step, the end point left out.
    scene.Frame(
        [&] { scene.shape.RenderLineC(2.0F, 10.0F, 8.0F, 10.0F, 1.0F, static_cast<std::int32_t>(0xFF00FF00U)); });
    for (int x = 0; x < 10; ++x) EXPECT_EQ(scene.Pixel(x, 10), x >= 2 && x < 8 ? 0xFF00FF00U : kBlack) << x;
    EXPECT_EQ(scene.Pixel(4, 9), kBlack);
    EXPECT_EQ(scene.Pixel(4, 11), kBlack);
    // Width 1.0001 is a quad; 0, below 0 and end points that meet after rounding down draw nothing.
    scene.Frame([&] { scene.shape.RenderLine(2.0F, 20.0F, 8.0F, 20.0F, 1.0001F); });
    EXPECT_EQ(scene.Pixel(4, 19), 0xFFFFFFFFU);
    scene.Frame([&] {
        scene.shape.RenderLine(2.0F, 20.0F, 8.0F, 20.0F, 0.0F);
        scene.shape.RenderLine(2.0F, 20.0F, 8.0F, 20.0F, -3.0F);
        scene.shape.RenderLine(5.1F, 20.0F, 5.9F, 20.7F, 6.0F);
    });
    EXPECT_TRUE(scene.Blank());
}

ENGINE_TEST(Shape, FilledCircleFollowsItsQuality) {
    ShapeScene scene;
    // Centre (30, 30) after rounding down, radius 6, quality 1: steps of 1 degree.
    scene.shape.CircleQuality(1);
    scene.Frame([&] { scene.shape.RenderCircle(30.6F, 30.2F, 6.0F, 255.0F, 0.0F, 0.0F, 255.0F, true); });
    for (int y = 20; y < 41; ++y) {
        for (int x = 20; x < 41; ++x) {
            const double distance = std::hypot(x + 0.5 - 30.0, y + 0.5 - 30.0);
            if (distance < 5.6 || distance > 6.1) {
                EXPECT_EQ(scene.Pixel(x, y), distance < 5.6 ? 0xFF0000FFU : kBlack) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(scene.Pixel(25, 30), 0xFF0000FFU);
    // Quality 22 steps by 120 degrees: a triangle with corners at 1, 121 and 241 degrees, which leaves out
    // the left part of the circle.
    scene.shape.CircleQuality(22);
    scene.Frame([&] { scene.shape.RenderCircle(30.6F, 30.2F, 6.0F, 255.0F, 0.0F, 0.0F, 255.0F, true); });
    EXPECT_EQ(scene.Pixel(25, 30), kBlack);
    EXPECT_EQ(scene.Pixel(34, 30), 0xFF0000FFU);

    struct Case {
        int value;
        int stored;
    };
    for (const Case c : {Case{0, 1}, Case{-7, 1}, Case{1, 1}, Case{5, 5}, Case{22, 22}, Case{40, 22}}) {
        scene.shape.CircleQuality(c.value);
        EXPECT_EQ(scene.shape.CircleQuality(), c.stored) << c.value;
    }
    EXPECT_EQ(pyl::Shape().CircleQuality(), 5);
}

// How far (x, y) lies inside the triangle of the rim points at `first`, `first` + 120 and `first` + 240
// degrees of a circle round (cx, cy): the least distance to its edges, negative outside.
double InsideTriangle(double x, double y, double cx, double cy, double radius, int first) {
    const auto corner = [&](int degrees) {
        const double angle = static_cast<float>(degrees) * static_cast<float>(std::numbers::pi / 180.0);
        return std::pair<double, double>{cx + radius * std::cos(angle), cy + radius * std::sin(angle)};
    };
    const std::pair<double, double> corners[] = {corner(first), corner(first + 120), corner(first + 240)};
    double least = 1e9;
    for (int i = 0; i < 3; ++i) {
        const auto [ax, ay] = corners[i];
        const auto [bx, by] = corners[(i + 1) % 3];
        // The corners run clockwise on the screen (y down), so the inside lies to the right of each edge.
        least = std::min(least, ((bx - ax) * (y - ay) - (by - ay) * (x - ax)) / std::hypot(bx - ax, by - ay));
    }
    return least;
}

ENGINE_TEST(Shape, AFilledCircleRimStartsAtOneDegree) {
    ShapeScene scene;
    // Quality 22 steps by 120 degrees: the fan is one triangle with corners at 1, 121 and 241 degrees, which
    // a rim from 0 degrees would turn by one degree. Pixels whose centre lies clear of both triangles' edges
    // are compared; some of them lie inside one triangle and outside the other.
    scene.shape.CircleQuality(22);
    scene.Frame([&] { scene.shape.RenderCircle(24.0F, 24.0F, 20.0F, 255.0F, 0.0F, 255.0F, 0.0F, true); });
    int telling = 0;
    for (int y = 0; y < kArea; ++y) {
        for (int x = 0; x < kArea; ++x) {
            const double fromOne = InsideTriangle(x + 0.5, y + 0.5, 24.0, 24.0, 20.0, 1);
            const double fromZero = InsideTriangle(x + 0.5, y + 0.5, 24.0, 24.0, 20.0, 0);
            if (std::abs(fromOne) < 0.1 || std::abs(fromZero) < 0.1) continue;
            EXPECT_EQ(scene.Pixel(x, y), fromOne > 0 ? 0xFF00FF00U : kBlack) << x << "," << y;
            if ((fromOne > 0) != (fromZero > 0)) ++telling;
        }
    }
    EXPECT_GT(telling, 0);
}

ENGINE_TEST(Shape, OutlinesAreNeverTextured) {
    ShapeScene scene;
    scene.shape.SetTexture(1, 0, 0, 8, 8);
    scene.Frame([&] {
        scene.shape.RenderRectangle(2.0F, 2.0F, 12.0F, 8.0F, 255.0F, 255.0F, 255.0F, 255.0F, false, true);
        scene.shape.RenderCircle(30.0F, 30.0F, 8.0F, 255.0F, 255.0F, 255.0F, 255.0F, false, true);
    });
    for (int x = 2; x < 12; ++x) EXPECT_EQ(scene.Pixel(x, 2), 0xFFFFFFFFU) << x;
    for (int y = 2; y < 8; ++y) EXPECT_EQ(scene.Pixel(12, y), 0xFFFFFFFFU) << y;
    EXPECT_EQ(scene.Pixel(6, 5), kBlack);
    // The circle's rim is plain white too, and only the rim is drawn.
    int rim = 0;
    for (int y = 20; y < 41; ++y) {
        for (int x = 20; x < 41; ++x) {
            if (scene.Pixel(x, y) == kBlack) continue;
            EXPECT_EQ(scene.Pixel(x, y), 0xFFFFFFFFU) << x << "," << y;
            EXPECT_NEAR(std::hypot(x + 0.5 - 30.0, y + 0.5 - 30.0), 8.0, 1.5) << x << "," << y;
            ++rim;
        }
    }
    EXPECT_GT(rim, 40);
}

ENGINE_TEST(Shape, FilledRectanglesShowTheTextureRectangle) {
    ShapeScene scene;
    scene.shape.SetTexture(1, 2, 1, 4, 3);
    scene.Frame([&] {
        scene.shape.RenderRectangle(10.0F, 10.0F, 14.0F, 13.0F, 255.0F, 255.0F, 255.0F, 255.0F, true, true);
        scene.shape.RenderRectangle(24.0F, 10.0F, 20.0F, 13.0F, 255.0F, 255.0F, 255.0F, 255.0F, true, true);
        scene.shape.RenderRectangle(10.0F, 20.0F, 14.0F, 23.0F, 255.0F, 255.0F, 0.0F, 0.0F, true, false);
    });
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(scene.Pixel(10 + x, 10 + y), Texel(2 + x, 1 + y)) << x << "," << y;
            EXPECT_EQ(scene.Pixel(20 + x, 10 + y), Texel(5 - x, 1 + y)) << x << "," << y;  // corners not sorted
            EXPECT_EQ(scene.Pixel(10 + x, 20 + y), 0xFFFF0000U);
        }
    }
    EXPECT_EQ(scene.Pixel(14, 10), kBlack);
    EXPECT_EQ(scene.Pixel(10, 13), kBlack);
}

ENGINE_TEST(Shape, AMissingTextureDrawsNothing) {
    ShapeScene scene;
    scene.Frame([&] {
        scene.shape.RenderRectangle(2.0F, 2.0F, 12.0F, 8.0F, 255.0F, 255.0F, 255.0F, 255.0F, true, true);
        scene.shape.RenderLine(2.0F, 20.0F, 30.0F, 20.0F, 1.0F, 255.0F, 255.0F, 255.0F, 255.0F, true);
        scene.shape.SetTexture(9, 0, 0, 8, 8);  // outside the table
        scene.shape.RenderCircle(30.0F, 30.0F, 8.0F, 255.0F, 255.0F, 255.0F, 255.0F, true, true);
    });
    EXPECT_TRUE(scene.Blank());
}

ENGINE_TEST(Shape, StartAndEndSwitchBetweenBatchAndShapes) {
    ShapeScene scene;
    pyl::EngineContext& context = scene.display.Context();
    gfx::Device& device = scene.display.GraphicsDevice();
    std::uint32_t value = 0;
    scene.display.engine.Scene().Begin();
    scene.shape.ShapeStart(2, 2);
    EXPECT_FALSE(context.Graphics.SpriteBatch->IsOpen());
    EXPECT_EQ(device.GetRenderState(gfx::kRsSrcBlend, value), gfx::kOk);
    EXPECT_EQ(value, 2U);
    EXPECT_EQ(device.GetTextureStageState(0, gfx::kTssAlphaOp, value), gfx::kOk);
    EXPECT_EQ(value, gfx::kTopModulate);
    scene.shape.ShapeEnd();
    EXPECT_TRUE(context.Graphics.SpriteBatch->IsOpen());
    EXPECT_EQ(context.BlendCache.SrcBlend, -1);
    EXPECT_EQ(context.BlendCache.DestBlend, -1);
    EXPECT_EQ(device.GetTextureStageState(0, gfx::kTssAlphaOp, value), gfx::kOk);
    EXPECT_EQ(value, gfx::kTopSelectArg1);
    scene.display.engine.Scene().Render();

    // The vertex alpha takes effect between the two: half-transparent red over black.
    scene.Frame([&] { scene.shape.RenderRectangle(2.0F, 2.0F, 6.0F, 6.0F, 128.0F, 255.0F, 0.0F, 0.0F, true); });
    EXPECT_EQ(scene.Pixel(3, 3) & 0x00FFFFFFU, 0x00800000U);
}

}  // namespace
