// The display the scenery tests draw on: a headless engine with textures made to order, a frame with a
// chosen Delta, and the pixel and colour-channel reads the tests compare.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine_display.h"
#include "pylplatform/gfx/image_save.h"
#include "scenery/scenery_state.h"

namespace scenery_test {

namespace gfx = plat::gfx;

constexpr std::uint32_t kBlack = 0U;
constexpr std::uint32_t kWhite = 0xFFFFFFU;
constexpr std::int32_t kBlendOne = 2;  // additive pairs (one, one) show a pixel drawn twice

inline std::uint32_t Red(std::uint32_t pixel) {
    return (pixel >> 16U) & 0xFFU;
}
inline std::uint32_t Green(std::uint32_t pixel) {
    return (pixel >> 8U) & 0xFFU;
}
inline std::uint32_t Blue(std::uint32_t pixel) {
    return pixel & 0xFFU;
}

class SceneryScene {
public:
    SceneryScene() { EXPECT_TRUE(display.Open()); }

    // Loads a width x height texture into `slot` whose texel (x, y) is texel(x, y).
    void MakeTexture(std::int32_t slot, int width, int height, const std::function<std::uint32_t(int, int)>& texel) {
        const auto image = gfx::Surface::Create(width, height, gfx::kFormatA8R8G8B8, 0, gfx::kPoolManaged);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) image->SetPixel(x, y, texel(x, y));
        }
        const std::string name = "tex" + std::to_string(slot) + ".bmp";
        ASSERT_EQ(gfx::SaveSurfaceToFile(display.dir / name, gfx::kImageFileBmp, *image), gfx::kOk);
        ASSERT_TRUE(display.engine.Texture().Load(slot, name, 0));
    }
    void SolidTexture(std::int32_t slot, int width, int height, std::uint32_t color) {
        MakeTexture(slot, width, height, [color](int, int) { return color; });
    }

    // The back buffer after `draw` in a frame whose Delta is `delta`.
    void Frame(const std::function<void()>& draw, float delta = 1.0F) {
        pixels = display.FramePixels([&] {
            display.Context().Timing.Delta = delta;
            draw();
        });
        width = display.BackBuffer().Width();
    }
    // The colour of a pixel, without its alpha.
    std::uint32_t Pixel(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x] & 0xFFFFFFU; }
    bool Blank() const {
        for (const std::uint32_t pixel : pixels) {
            if ((pixel & 0xFFFFFFU) != 0U) return false;
        }
        return true;
    }

    pyl::EngineContext& Context() const { return display.Context(); }
    pyl::SceneryState& Scenery() const { return display.Context().Scenery; }

    engine_test::HeadlessEngine display;
    std::vector<std::uint32_t> pixels;
    int width = 0;
};

}  // namespace scenery_test
