// The map workload of sprite_bench: the engine's tile map drawn on the headless display, one core, printing
// "map frame_ms=N", the median time of the map's part of a frame: the camera moved by a fractional step
// and two layers drawn with Map::Render into a 1024x768 window of 40x40 tiles (27 x 20 cells a layer, the
// extra column and row shown in part). Layer 1 is opaque ground; layer 2 covers every cell with tiles
// whose texels are partly transparent, blended over it. The clear and the present are not counted.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "pylengine/device.h"
#include "pylengine/map.h"
#include "pylengine/pylarn_engine.h"
#include "pylengine/scene.h"
#include "pylengine/texture.h"
#include "pylplatform/gfx/image_save.h"
#include "pylplatform/gfx/surface.h"

namespace {

namespace gfx = plat::gfx;

constexpr int kTile = 40;
constexpr int kTilesAcross = 6;  // per source texture, 6 x 6 tiles with a 1-pixel gutter
constexpr int kTextureSide = 256;
constexpr int kMapSide = 100;  // cells across and down
constexpr int kWarmFrames = 30;
constexpr int kTimedFrames = 300;

// Source texture `index` (1: ground, 2: overlay) written as a PNG into `folder`.
bool WriteTiles(const std::filesystem::path& folder, int index) {
    const auto surface = gfx::Surface::Create(kTextureSide, kTextureSide, gfx::kFormatA8R8G8B8, 0, gfx::kPoolManaged);
    for (int y = 0; y < kTextureSide; ++y) {
        for (int x = 0; x < kTextureSide; ++x) {
            const auto tile = static_cast<std::uint32_t>((y / (kTile + 1)) * kTilesAcross + x / (kTile + 1));
            const int tx = x % (kTile + 1);
            const int ty = y % (kTile + 1);
            std::uint32_t texel =
                0xFF000000U | ((tile * 37U) & 0xFFU) << 16U | ((tx * 5U) & 0xFFU) << 8U | ((ty * 6U) & 0xFFU);
            if (index == 2) {
                // A frame of opaque wall around a translucent middle and a clear centre.
                const int edge = std::min(std::min(tx, ty), std::min(kTile - 1 - tx, kTile - 1 - ty));
                const std::uint32_t alpha = edge < 6 ? 0xFFU : (edge < 12 ? 0x80U : 0x00U);
                texel = (texel & 0x00FFFFFFU) | alpha << 24U;
            }
            surface->SetPixel(x, y, texel);
        }
    }
    const std::string name = "map" + std::to_string(index) + ".png";
    return gfx::SaveSurfaceToFile(folder / name, gfx::kImageFilePng, *surface) == gfx::kOk;
}

}  // namespace

int RunMapWorkload() {
    std::error_code error;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path(error) / ("map_workload_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder, error);
    if (error || !WriteTiles(folder, 1) || !WriteTiles(folder, 2)) {
        std::fprintf(stderr, "sprite_bench: cannot write the tile textures in %s\n", folder.c_str());
        return 1;
    }

    int status = 0;
    {
        pyl::PylarnEngine engine;
        engine.Path(folder.string());
        engine.Initialize();
        pyl::Device& device = engine.Device();
        device.ScreenWidth(1024);
        device.ScreenHeight(768);
        device.ColorBitDepth(32);
        device.ShowLogo(false);
        if (!engine.InitDevice() || !engine.Texture().Load(1, "map1.png", 0) ||
            !engine.Texture().Load(2, "map2.png", 0)) {
            std::fprintf(stderr, "sprite_bench: the engine did not start (see %s)\n", folder.c_str());
            status = 1;
        } else {
            pyl::Map& map = engine.Map();
            map.Init(kTile, kTile, kMapSide, kMapSide, kTextureSide, kTextureSide, kTilesAcross, kTilesAcross, 2, 1, 2);
            const int tilesPerTexture = kTilesAcross * kTilesAcross;
            for (int y = 0; y < kMapSide; ++y) {
                for (int x = 0; x < kMapSide; ++x) {
                    map.Value(static_cast<float>(x), static_cast<float>(y), 1, 1 + (x * 7 + y * 3) % tilesPerTexture);
                    map.Value(static_cast<float>(x), static_cast<float>(y), 2,
                              1 + tilesPerTexture + (x + y * 5) % tilesPerTexture);
                }
            }
            float stepX = 0.73F;
            float stepY = 0.41F;
            std::vector<double> times;
            for (int frame = 0; frame < kWarmFrames + kTimedFrames; ++frame) {
                engine.Scene().Begin();
                const auto start = std::chrono::steady_clock::now();
                const pyl::PylRect pushed = map.MoveBy(stepX, stepY);
                if (pushed.Left != 0.0F || pushed.Right != 0.0F) stepX = -stepX;
                if (pushed.Top != 0.0F || pushed.Bottom != 0.0F) stepY = -stepY;
                map.Render(1);
                map.Render(2);
                const auto end = std::chrono::steady_clock::now();
                engine.Scene().Render();
                if (frame >= kWarmFrames)
                    times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
            }
            std::sort(times.begin(), times.end());
            std::printf("map frame_ms=%.3f\n", times[times.size() / 2]);
        }
        engine.Terminate();
    }
    std::filesystem::remove_all(folder, error);
    return status;
}
