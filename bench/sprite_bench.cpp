// Sprite pass benchmark: the most 26x37 tinted sprites that still draw at 60 frames per second at 800x450,
// single-threaded, each frame cleared, moved and drawn, found twice in one program: through the engine, the
// sprites moved by their Pong and Move behaviours and drawn by Sprite::Render on a headless display, and
// straight on the platform device and its sprite batch, the same sprites moved the same way by the bench's
// own loop, so both sides draw the same frames. Prints "spritepass engine=N device=M", the best of three
// rounds each; then the tile map workload of map_workload.cpp prints "map frame_ms=N" and the particle
// workload of particle_workload.cpp "particles frame_ms=N".
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench_support.h"
#include "pylengine/pylengine.h"
#include "pylplatform/gfx/direct3d.h"
#include "pylplatform/gfx/image_save.h"
#include "pylplatform/gfx/sprite_batch.h"
#include "pylplatform/system/random.h"
#include "session/engine_context.h"

namespace {

namespace gfx = plat::gfx;

constexpr int kWidth = 800;
constexpr int kHeight = 450;
constexpr int kBunnyWidth = 26;
constexpr int kBunnyHeight = 37;
constexpr float kMaxX = kWidth - static_cast<float>(kBunnyWidth);
constexpr float kMaxY = kHeight - static_cast<float>(kBunnyHeight);
constexpr float kFrameMs = 1000.0F / 60.0F;
constexpr std::uint32_t kClear = 0xFF203040U;
constexpr std::uint32_t kBunnyTints[8] = {0xFFFFFFFFU, 0xFFFF8080U, 0xFF80FF80U, 0xFF8080FFU,
                                          0xE0FFFF80U, 0xE0FF80FFU, 0xC080FFFFU, 0xC0FFFFFFU};

// raster_bench's bunny: a soft-edged ellipse with a colour gradient, straight ARGB.
std::shared_ptr<gfx::Surface> MakeBunny() {
    auto surface = gfx::Surface::Create(kBunnyWidth, kBunnyHeight, gfx::kFormatA8R8G8B8, 0, gfx::kPoolManaged);
    for (int y = 0; y < kBunnyHeight; ++y) {
        for (int x = 0; x < kBunnyWidth; ++x) {
            const double dx = (x + 0.5 - kBunnyWidth / 2.0) / (kBunnyWidth / 2.0);
            const double dy = (y + 0.5 - kBunnyHeight / 2.0) / (kBunnyHeight / 2.0);
            const double d = std::sqrt(dx * dx + dy * dy);
            const double coverage = d < 0.8 ? 1.0 : (d < 1.0 ? (1.0 - d) / 0.2 : 0.0);
            const auto alpha = static_cast<std::uint32_t>(std::lround(coverage * 255.0));
            const auto red = static_cast<std::uint32_t>(64 + x * 191 / kBunnyWidth);
            const auto green = static_cast<std::uint32_t>(64 + y * 191 / kBunnyHeight);
            surface->SetPixel(x, y, (alpha << 24U) | (red << 16U) | (green << 8U) | 200U);
        }
    }
    return surface;
}

// The median time of frames 3 to 7 of seven, in seconds.
template <class Frame>
double MedianFrameSeconds(Frame frame) {
    std::vector<double> times;
    for (int i = 0; i < 7; ++i) {
        const auto start = std::chrono::steady_clock::now();
        frame();
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin() + 2, times.end());
    return times[4];
}

// The most sprites whose frame still fits 1/60 s, to within about 1% (raster_bench's search).
template <class FrameSeconds>
std::size_t MostAt60(FrameSeconds frameSeconds) {
    const double budget = 1.0 / 60.0;
    std::size_t good = 0;
    std::size_t bad = 512;
    while (frameSeconds(bad) <= budget && bad < (1U << 24)) {
        good = bad;
        bad *= 2;
    }
    while (bad - good > std::max<std::size_t>(good / 100, 16)) {
        const std::size_t middle = (good + bad) / 2;
        (frameSeconds(middle) <= budget ? good : bad) = middle;
    }
    return good;
}

// One bunny of the sprite pass: where it starts, how fast it goes, and whether it bounces inside the screen
// (three in four) or flies straight on (the fourth).
struct PassBunny {
    float x;
    float y;
    float xDir;  // pixels per millisecond
    float yDir;
    bool bounces;
    std::uint32_t tint;
};

// The bunnies both sides draw, made from one seed: the engine's sprites and the device's draws start at the
// same places with the same speeds and tints, so the two sides draw the same frames.
std::vector<PassBunny> MakeBunnies(std::size_t count) {
    std::vector<PassBunny> bunnies;
    bunnies.reserve(count);
    plat::Random random(3);
    for (std::size_t s = 1; s <= count; ++s) {
        PassBunny bunny{};
        bunny.x = random.UnitFloat() * kMaxX;
        bunny.y = random.UnitFloat() * kMaxY;
        bunny.xDir = (random.UnitFloat() * 8.0F) / kFrameMs;
        bunny.yDir = (random.UnitFloat() * 5.0F - 2.5F) / kFrameMs;
        bunny.bounces = s % 4 != 0;
        bunny.tint = kBunnyTints[s % 8];
        bunnies.push_back(bunny);
    }
    return bunnies;
}

// The sprite pass's bunnies on the bare device: moved by the bench's own loop the way the engine's Pong and
// Move behaviours move them, one batch draw per bunny.
class DeviceBunnymark {
public:
    DeviceBunnymark() {
        device_ = bench::MakeDrawingDevice("sprite_bench", kWidth, kHeight, gfx::kFormatA8R8G8B8);
        if (gfx::Failed(device_->CreateTexture(kBunnyWidth, kBunnyHeight, 1, 0, gfx::kFormatA8R8G8B8, gfx::kPoolManaged,
                                               texture_))) {
            std::fprintf(stderr, "sprite_bench: the bunny texture could not be made\n");
            std::exit(1);
        }
        const auto bunny = MakeBunny();
        std::copy(bunny->Data(), bunny->Data() + kBunnyWidth * kBunnyHeight, texture_->Level0().Data());
        batch_ = std::make_unique<gfx::SpriteBatch>(device_);
        batch_->Begin();
    }

    double FrameSeconds(std::size_t count) {
        bunnies_ = MakeBunnies(count);
        return MedianFrameSeconds([&] { Frame(); });
    }

private:
    void Frame() {
        device_->Clear(gfx::kClearTarget, kClear, 1.0F, 0);
        for (PassBunny& b : bunnies_) {
            b.x += b.xDir * kFrameMs;
            b.y += b.yDir * kFrameMs;
            if (b.bounces) {
                // Outside on an axis: the velocity turns and the bunny takes one step back along it.
                if (b.x < 0.0F || b.x > kMaxX) {
                    b.xDir = -b.xDir;
                    b.x += b.xDir * kFrameMs;
                }
                if (b.y < 0.0F || b.y > kMaxY) {
                    b.yDir = -b.yDir;
                    b.y += b.yDir * kFrameMs;
                }
            }
            batch_->Draw(texture_.get(), nullptr, {1.0F, 1.0F}, {0.0F, 0.0F}, 0.0F, {std::floor(b.x), std::floor(b.y)},
                         b.tint);
        }
    }

    std::shared_ptr<gfx::Device> device_;
    std::shared_ptr<gfx::Texture> texture_;
    std::unique_ptr<gfx::SpriteBatch> batch_;
    std::vector<PassBunny> bunnies_;
};

// The same bunnies through the engine: three in four bounce with Pong inside the screen, the fourth
// moves straight with Move; all are tinted and drawn by Sprite::Render within one open scene.
class EngineBunnymark {
public:
    explicit EngineBunnymark(const std::filesystem::path& folder) {
        engine_.Path(folder.string() + "/");
        engine_.Initialize();
        pyl::Device& device = engine_.Device();
        device.ScreenWidth(kWidth);
        device.ScreenHeight(kHeight);
        device.ColorBitDepth(32);
        device.Windowed(true);
        device.ShowLogo(false);
        if (!engine_.InitDevice()) {
            std::fprintf(stderr, "sprite_bench: the engine's display did not start\n");
            std::exit(1);
        }
        // Both sides draw the same pixels only on a back buffer of one size.
        const gfx::PresentParameters& drawn =
            pyl::EngineContext::Current().Graphics.Direct3DDevice8->GetPresentParameters();
        if (drawn.backBufferWidth != kWidth || drawn.backBufferHeight != kHeight) {
            std::fprintf(stderr, "sprite_bench: the engine draws at %dx%d instead of %dx%d\n", drawn.backBufferWidth,
                         drawn.backBufferHeight, kWidth, kHeight);
            std::exit(1);
        }
        if (gfx::Failed(gfx::SaveSurfaceToFile(folder / "bunny.png", gfx::kImageFilePng, *MakeBunny())) ||
            !engine_.Texture().Load(1, "bunny.png", 0)) {
            std::fprintf(stderr, "sprite_bench: the bunny texture did not load\n");
            std::exit(1);
        }
        engine_.Scene().Begin();
    }
    ~EngineBunnymark() {
        engine_.Scene().Render();
        engine_.Terminate();
    }
    EngineBunnymark(const EngineBunnymark&) = delete;
    EngineBunnymark& operator=(const EngineBunnymark&) = delete;

    double FrameSeconds(std::size_t count) {
        Start(static_cast<std::int32_t>(count));
        pyl::EngineContext& context = pyl::EngineContext::Current();
        gfx::Device& device = *context.Graphics.Direct3DDevice8;
        return MedianFrameSeconds([&] {
            context.Timing.Delta = kFrameMs;
            device.Clear(gfx::kClearTarget, kClear, 1.0F, 0);
            sprite_.Render();
        });
    }

private:
    void Start(std::int32_t count) {
        sprite_.Init(count);
        const std::vector<PassBunny> bunnies = MakeBunnies(static_cast<std::size_t>(count));
        for (std::int32_t s = 1; s <= count; ++s) {
            const PassBunny& b = bunnies[static_cast<std::size_t>(s - 1)];
            sprite_.Activate(s, b.x, b.y, 1, 0, 0, 0, 0, kBunnyWidth, kBunnyHeight);
            sprite_.SetRGB(s, static_cast<float>((b.tint >> 16U) & 0xFFU), static_cast<float>((b.tint >> 8U) & 0xFFU),
                           static_cast<float>(b.tint & 0xFFU));
            sprite_.Alpha(s, static_cast<float>(b.tint >> 24U));
            if (b.bounces) {
                mover_.Pong(s, b.xDir, b.yDir, 0.0F, 0.0F, kMaxX, kMaxY);
            } else {
                // A box wide enough that a straight mover stays on for the measured frames.
                mover_.Move(s, b.xDir, b.yDir, -1.0e6F, -1.0e6F, 1.0e6F, 1.0e6F);
            }
        }
    }

    pyl::PylarnEngine engine_;
    pyl::Sprite sprite_;
    pyl::SpriteEngine mover_;
};

}  // namespace

// Draws the tile map workload and prints "map frame_ms=N" (map_workload.cpp).
int RunMapWorkload();
// Draws the emitters and explosions and prints "particles frame_ms=N" (particle_workload.cpp).
int RunParticleWorkload();

int main() {
    // The engine's display is the headless one, so the run measures drawing, not a window.
    setenv("PYL_HEADLESS", "1", 0);
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("sprite_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    // Three rounds, the two sides taking turns, and the best of each: a shared machine's load then weighs
    // on both alike.
    std::size_t engineSprites = 0;
    std::size_t deviceSprites = 0;
    {
        EngineBunnymark engine(folder);
        for (int round = 0; round < 3; ++round) {
            engineSprites =
                std::max(engineSprites, MostAt60([&](std::size_t count) { return engine.FrameSeconds(count); }));
            DeviceBunnymark device;
            deviceSprites =
                std::max(deviceSprites, MostAt60([&](std::size_t count) { return device.FrameSeconds(count); }));
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::printf("spritepass engine=%zu device=%zu\n", engineSprites, deviceSprites);
    std::fflush(stdout);
    // The map and particle workloads run on threads of their own, so each starts from an untouched engine
    // context.
    int mapStatus = 0;
    std::thread([&mapStatus] { mapStatus = RunMapWorkload(); }).join();
    std::fflush(stdout);
    int particleStatus = 0;
    std::thread([&particleStatus] { particleStatus = RunParticleWorkload(); }).join();
    return mapStatus != 0 ? mapStatus : particleStatus;
}
