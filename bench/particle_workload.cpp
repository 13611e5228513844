// The particle workload of sprite_bench: 100 sprites, each with an emitter whose ring of 100 particles is
// full and live, plus 20 live explosions of the presets a game uses (the ring of a 20-slot layer renewed
// by one explosion a frame), drawn on the headless display at 1024x768, one core. Prints
// "particles frame_ms=N", the median time of Sprite::Render and RenderExplosions in a frame; the clear and
// the present are not counted.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "pylengine/device.h"
#include "pylengine/pylarn_engine.h"
#include "pylengine/scene.h"
#include "pylengine/sprite.h"
#include "pylengine/sprite_pfx.h"
#include "pylengine/texture.h"
#include "pylplatform/gfx/image_save.h"
#include "pylplatform/gfx/surface.h"
#include "session/engine_context.h"

namespace {

namespace gfx = plat::gfx;

constexpr int kTextureSide = 256;
constexpr int kEmitters = 100;
constexpr int kParticles = 100;
constexpr int kExplosions = 20;
constexpr float kFrameMs = 1000.0F / 60.0F;
constexpr int kWarmFrames = 130;  // more than a ring's worth of emissions, one a frame
constexpr int kTimedFrames = 300;
constexpr std::int32_t kStyles[] = {87, 72, 22, 93, 5, 12, 38, 25};

// A soft round blob tiled over the effects texture, so every rectangle of the presets shows something.
bool WriteEffects(const std::filesystem::path& folder) {
    const auto surface = gfx::Surface::Create(kTextureSide, kTextureSide, gfx::kFormatA8R8G8B8, 0, gfx::kPoolManaged);
    for (int y = 0; y < kTextureSide; ++y) {
        for (int x = 0; x < kTextureSide; ++x) {
            const int dx = x % 16 - 8;
            const int dy = y % 16 - 8;
            const auto alpha = static_cast<std::uint32_t>(std::max(0, 255 - (dx * dx + dy * dy) * 4));
            surface->SetPixel(x, y, alpha << 24U | 0x00FFC080U);
        }
    }
    return gfx::SaveSurfaceToFile(folder / "effects.png", gfx::kImageFilePng, *surface) == gfx::kOk;
}

}  // namespace

int RunParticleWorkload() {
    std::error_code error;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path(error) / ("particle_workload_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder, error);
    if (error || !WriteEffects(folder)) {
        std::fprintf(stderr, "sprite_bench: cannot write the effects texture in %s\n", folder.c_str());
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
        if (!engine.InitDevice() || !engine.Texture().Load(1, "effects.png", 0)) {
            std::fprintf(stderr, "sprite_bench: the engine did not start (see %s)\n", folder.c_str());
            status = 1;
        } else {
            pyl::Sprite sprite;
            pyl::SpritePFX pfx;
            pfx.Init(1, kExplosions, 1);
            sprite.Init(kEmitters);
            for (int s = 1; s <= kEmitters; ++s) {
                const auto x = static_cast<float>(60 + (s - 1) % 10 * 95);
                const auto y = static_cast<float>(60 + (s - 1) / 10 * 70);
                sprite.Activate(s, x, y, 1, 0, 0, 0, 0, 16, 16, false);
                // One particle a frame drifting up and sideways, slowly fading and turning, so the whole
                // ring stays live.
                pfx.ParticleOnCustom(s, pyl::PylCustomParticleDef::TrailsConstant, 0.0F, 0.0F, s % 2 == 0, 1.0F,
                                     static_cast<float>(kParticles), 0.0F, 1, 16, 16, 16, 16, 255.0F, -0.05F, -0.0002F,
                                     1.0F, 1.0F, true, 1.0F, 0.01F * static_cast<float>(s % 5 - 2), 0.0F, -0.02F, 0.0F,
                                     s % 3 == 0, true, 0.1F, true);
            }
            pyl::EngineContext& context = pyl::EngineContext::Current();
            std::vector<double> times;
            for (int frame = 0; frame < kWarmFrames + kTimedFrames; ++frame) {
                engine.Scene().Begin();
                context.Timing.Delta = kFrameMs;
                const auto start = std::chrono::steady_clock::now();
                const std::int32_t style = kStyles[static_cast<std::size_t>(frame) % std::size(kStyles)];
                pfx.Explosion(style, static_cast<float>(100 + frame * 37 % 800),
                              static_cast<float>(100 + frame * 53 % 550), 1.0F, 1.0F, 0.0F, 1, -1, -1, -1, 5,
                              frame % 2 == 0 ? 2 : 6);
                sprite.Render();
                pfx.RenderExplosions(1);
                const auto end = std::chrono::steady_clock::now();
                engine.Scene().Render();
                if (frame >= kWarmFrames)
                    times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
            }
            std::sort(times.begin(), times.end());
            std::printf("particles frame_ms=%.3f\n", times[times.size() / 2]);
        }
        engine.Terminate();
    }
    std::filesystem::remove_all(folder, error);
    return status;
}
