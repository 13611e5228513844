// Shared pieces of the display tests: an engine opened headless on a manual clock, the graphics adapter
// profile swapped for one test, and a look at the back buffer.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pylengine/pylengine.h"
#include "pylplatform/gfx/direct3d.h"
#include "pylplatform/system/clock.h"
#include "session/engine_context.h"
#include "temp_dir.h"

namespace engine_test {

// The adapter profile every graphics root reports while the object lives; the default comes back after.
class AdapterProfileScope {
public:
    explicit AdapterProfileScope(const plat::gfx::AdapterProfile& profile) { plat::gfx::SetAdapterProfile(profile); }
    ~AdapterProfileScope() { plat::gfx::ResetAdapterProfile(); }
    AdapterProfileScope(const AdapterProfileScope&) = delete;
    AdapterProfileScope& operator=(const AdapterProfileScope&) = delete;
};

// A root object of a fresh context with its log and media folder in a temporary folder, the display set
// to 1024 x 768 full screen in 16-bit colour without the logo, on a manual clock. Open() runs InitDevice;
// the session is terminated at the end.
class HeadlessEngine {
public:
    HeadlessEngine() {
        engine.Path(dir.Path().string());
        engine.Initialize();
        pyl::Device& device = engine.Device();
        device.ScreenWidth(1024);
        device.ScreenHeight(768);
        device.ColorBitDepth(16);
        device.ShowLogo(false);
    }

    ~HeadlessEngine() { engine.Terminate(); }
    HeadlessEngine(const HeadlessEngine&) = delete;
    HeadlessEngine& operator=(const HeadlessEngine&) = delete;

    bool Open() { return engine.InitDevice(); }

    pyl::EngineContext& Context() const { return pyl::EngineContext::Current(); }
    plat::gfx::Device& GraphicsDevice() const { return *Context().Graphics.Direct3DDevice8; }
    plat::gfx::Surface& BackBuffer() const {
        std::shared_ptr<plat::gfx::Surface> back;
        EXPECT_EQ(GraphicsDevice().GetBackBuffer(0, back), plat::gfx::kOk);
        return *back;
    }
    std::string LogPath() const { return dir / "data.log"; }
    // The back buffer after `draw` inside one frame.
    std::vector<std::uint32_t> FramePixels(const std::function<void()>& draw) {
        engine.Scene().Begin();
        draw();
        const plat::gfx::Surface& back = BackBuffer();
        std::vector<std::uint32_t> pixels(back.Data(),
                                          back.Data() + static_cast<std::size_t>(back.Width()) * back.Height());
        engine.Scene().Render();
        return pixels;
    }
    // A frame of `ms` milliseconds of the program's own work.
    void Frame(std::int32_t ms) {
        clock.Advance(ms);
        engine.Scene().Begin();
        engine.Scene().Render();
    }

    plat::ManualClock clock{1000};
    testing_support::TempDir dir;
    pyl::PylarnEngine engine;
};

}  // namespace engine_test
