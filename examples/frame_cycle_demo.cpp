// A look at the frame cycle: opens a 1024 x 768 game window (headless without a display), runs frames that
// clear to a slowly changing colour with the information overlay on and the engine's cursor following the
// mouse, and prints the overlay's text once a second. Ends on Esc, when the window is closed, or after the
// given number of frames.
//
//     frame_cycle_demo [--windowed] [--frames N] [--log]
//
// Without --frames it runs until Esc is pressed (headless: 300 frames). --log writes the session log
// "data.log" into the current folder.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "pylengine/core/engine_context.h"
#include "pylengine/core/engine_error.h"
#include "pylengine/pylengine.h"
#include "pylplatform/gfx/image_save.h"
#include "pylplatform/gfx/surface.h"
#include "pylplatform/input/key_codes.h"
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

// Loads a 16 x 16 arrow into texture slot 1 (through a scratch bitmap file; magenta is the colour key) and
// makes it the engine's cursor, with a shadow.
void ShowArrowCursor(pyl::PylarnEngine& engine) {
    namespace gfx = plat::gfx;
    const auto arrow = gfx::Surface::Create(16, 16, gfx::kFormatA8R8G8B8, 0, gfx::kPoolManaged);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const bool inside = x <= y && x + y / 2 < 14;
            const bool edge = inside && (x == 0 || x == y || x + y / 2 == 13 || y == 15);
            arrow->SetPixel(x, y, !inside ? 0xFFFF00FFU : (edge ? 0xFF000000U : 0xFFFFFFFFU));
        }
    }
    const std::string file = (std::filesystem::temp_directory_path() / "frame_cycle_demo_cursor.bmp").string();
    if (gfx::SaveSurfaceToFile(file, gfx::kImageFileBmp, *arrow) == gfx::kOk &&
        engine.Texture().Load(1, file, -1, true)) {
        engine.Mouse().Activate(1, 0.0F, 0.0F, 16.0F, 16.0F, 1.0F, 255.0F, true);
    }
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
}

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

    ShowArrowCursor(engine);
    engine.Mouse().X(512.0F);
    engine.Mouse().Y(384.0F);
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
            // The keys of the last frame's poll (Scene::Begin reads the keyboard and moves the mouse).
            if (plat::QuitRequested() || engine.Key().Pressed(plat::kKeyEscape)) break;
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
