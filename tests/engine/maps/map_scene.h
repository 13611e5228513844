// The drawing fixture of the map tests: an engine open on the headless display in 32-bit colour, one
// source texture of 2 x 2 solid-coloured tiles of 8 x 8 pixels (tile numbers 1 to 4), and a map of 6 x 5
// cells on two layers using it, its draw area filling the screen.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine_display.h"
#include "pylengine/map.h"
#include "pylengine/texture.h"
#include "pylplatform/gfx/image_save.h"

namespace map_test {

inline constexpr std::int32_t kTile = 8;
inline constexpr std::int32_t kScreenWidth = 1024;
inline constexpr std::array<std::uint32_t, 5> kTileColor{0, 0xFFFF0000U, 0xFF00FF00U, 0xFF0000FFU, 0xFFFFFF00U};
inline constexpr std::uint32_t kGutterColor = 0xFF808080U;

class MapScene {
public:
    MapScene() {
        display.engine.Device().ColorBitDepth(32);
        EXPECT_TRUE(display.Open());
        // Tiles at (0, 0), (9, 0), (0, 9) and (9, 9), a one-pixel grey gutter between them.
        const auto surface = plat::gfx::Surface::Create(2 * kTile + 1, 2 * kTile + 1, plat::gfx::kFormatA8R8G8B8, 0,
                                                        plat::gfx::kPoolManaged);
        for (int y = 0; y < surface->Height(); ++y) {
            for (int x = 0; x < surface->Width(); ++x) {
                const bool gutter = x == kTile || y == kTile;
                const int tile = 1 + (x > kTile ? 1 : 0) + (y > kTile ? 2 : 0);
                surface->SetPixel(x, y, gutter ? kGutterColor : kTileColor[static_cast<std::size_t>(tile)]);
            }
        }
        EXPECT_EQ(plat::gfx::SaveSurfaceToFile(display.dir / "tiles.bmp", plat::gfx::kImageFileBmp, *surface),
                  plat::gfx::kOk);
        EXPECT_TRUE(display.engine.Texture().Load(1, "tiles.bmp", 0));
        map.Init(kTile, kTile, 6, 5, 2 * kTile + 1, 2 * kTile + 1, 2, 2, 1, 1, 2);
        background = Frame([] {})[0];
    }

    // The back buffer after `draw` inside one frame whose step is `delta` ms.
    std::vector<std::uint32_t> Frame(const std::function<void()>& draw, float delta = 16.0F) {
        return display.FramePixels([&] {
            display.Context().Timing.Delta = delta;
            draw();
        });
    }

    // Runs `draw` in `frames` frames of `delta` ms each, without reading the screen.
    void Frames(int frames, const std::function<void()>& draw, float delta = 16.0F) {
        for (int i = 0; i < frames; ++i) {
            display.engine.Scene().Begin();
            display.Context().Timing.Delta = delta;
            draw();
            display.engine.Scene().Render();
        }
    }

    static std::uint32_t At(const std::vector<std::uint32_t>& pixels, std::int64_t x, std::int64_t y) {
        if (x < 0 || y < 0 || x >= kScreenWidth) return 0;
        const auto index = static_cast<std::size_t>(y * kScreenWidth + x);
        return index < pixels.size() ? pixels[index] : 0;
    }

    // The smallest box holding every pixel of `color`; Found false when there is none.
    struct Box {
        bool Found = false;
        std::int32_t Left = 0;
        std::int32_t Top = 0;
        std::int32_t Right = 0;  // inclusive
        std::int32_t Bottom = 0;
    };
    static Box BoxOf(const std::vector<std::uint32_t>& pixels, std::uint32_t color) {
        Box box;
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            if (pixels[i] != color) continue;
            const auto x = static_cast<std::int32_t>(i % kScreenWidth);
            const auto y = static_cast<std::int32_t>(i / kScreenWidth);
            if (!box.Found) box = {true, x, y, x, y};
            box.Left = std::min(box.Left, x);
            box.Right = std::max(box.Right, x);
            box.Top = std::min(box.Top, y);
            box.Bottom = std::max(box.Bottom, y);
        }
        return box;
    }

    engine_test::HeadlessEngine display;
    pyl::Map map;
    std::uint32_t background = 0;
};

}  // namespace map_test
