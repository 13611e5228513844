// A look at the frame cycle: opens a 1024 x 768 game window (headless without a display), runs frames that
// clear to a slowly changing colour with the information overlay on, and prints the overlay's text once a
// second. Ends on any key, when the window is closed, or after the given number of frames.
//
//     frame_cycle_demo [--windowed] [--frames N] [--log]
//
// Without --frames it runs until a key is pressed (headless: 300 frames). --log writes the session log
// "data.log" into the current folder.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "pylengine/core/engine_context.h"
#include "pylengine/core/engine_error.h"
#include "pylengine/pylengine.h"
#include "pylplatform/input/input.h"
#include "pylplatform/system/window.h"

namespace {

struct Options {
    bool windowed = false;
    bool log = false;
    long frames = 0;  // 0: until a key
};

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--windowed") == 0) {
            options.windowed = true;
        } else if (std::strcmp(argv[i], "--log") == 0) {
            options.log = true;
        } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            options.frames = std::strtol(argv[++i], nullptr, 10);
        } else {
            std::fprintf(stderr, "usage: %s [--windowed] [--frames N] [--log]\n", argv[0]);
            return false;
        }
    }
    return true;
}

// The program's own keyboard, read straight from the platform: true once any key is down.
class AnyKey {
public:
    explicit AnyKey(std::uint32_t window) {
        if (plat::InputFailed(plat::InputSystem::Create(system_))) return;
        if (plat::InputFailed(system_->CreateKeyboard(keyboard_))) return;
        keyboard_->SetCooperativeLevel(window, plat::kCoopNonExclusive | plat::kCoopForeground);
    }
    bool Pressed() {
        if (!keyboard_) return false;
        plat::KeyboardState keys{};
        if (plat::InputFailed(keyboard_->GetState(keys))) {
            keyboard_->Acquire();
            return false;
        }
        for (const std::uint8_t key : keys) {
            if ((key & 0x80U) != 0) return true;
        }
        return false;
    }

private:
    std::unique_ptr<plat::InputSystem> system_;
    std::unique_ptr<plat::KeyboardDevice> keyboard_;
};

std::int16_t Wave(double seconds, double phase) {
    return static_cast<std::int16_t>(127.5 + 127.5 * std::sin(seconds * 0.8 + phase));
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) return 2;

    const std::unique_ptr<plat::GameWindow> window = plat::GameWindow::Open("Pylarn frame cycle", 1024, 768);
    if (window->IsHeadless() && options.frames == 0) options.frames = 300;
    const auto windowId = static_cast<std::int32_t>(window->Id());

    pyl::PylarnEngine engine;
    engine.Initialize();
    engine.LogState(options.log);
    engine.Path("./");
    pyl::Device& device = engine.Device();
    device.ScreenWidth(1024);
    device.ScreenHeight(768);
    device.ColorBitDepth(16);
    device.Windowed(options.windowed);
    device.ShowLogo(false);
    device.FormhWnd(windowId);
    device.TargethWnd(windowId);
    if (!engine.InitDevice()) {
        std::fprintf(stderr, "The display could not be opened.\n");
        engine.Terminate();
        return 1;
    }

    AnyKey anyKey(window->Id());
    pyl::Scene& scene = engine.Scene();
    scene.SceneInfo(true);
    scene.FrameRate(60);
    const std::int32_t start = engine.Tick();
    std::int32_t lastPrint = start;
    long frame = 0;
    int status = 0;
    try {
        while (options.frames == 0 || frame < options.frames) {
            plat::PumpWindowEvents();
            if (plat::QuitRequested() || anyKey.Pressed()) break;
            const double seconds = (engine.Tick() - start) / 1000.0;
            scene.SetBackgroundColor(Wave(seconds, 0.0), Wave(seconds, 2.1), Wave(seconds, 4.2));
            scene.Begin();
            scene.Render();
            ++frame;
            if (engine.Tick() - lastPrint >= 1000) {
                lastPrint = engine.Tick();
                std::printf("%s Delta=%.2f\n", pyl::EngineContext::Current().Scene.OverlayText.c_str(),
                            static_cast<double>(engine.Delta()));
                std::fflush(stdout);
            }
        }
    } catch (const pyl::EngineError& error) {
        std::fprintf(stderr, "Frame failed: %s (%d) %s\n", error.Source().c_str(), error.Number(), error.what());
        status = 1;
    }
    std::printf("%ld frames, %s\n", frame, window->IsHeadless() ? "headless" : "on the desktop");
    engine.Terminate();
    return status;
}
