// A look at the frame cycle: opens a 1024 x 768 game window (headless without a display), runs frames that
// clear to a slowly changing colour with the information overlay on and the engine's cursor following the
// mouse, and prints the overlay's text once a second. Ends on Esc, when the window is closed, or after the
// given number of frames.
//
//     frame_cycle_demo [--windowed] [--frames N] [--log]
//
// Without --frames it runs until Esc is pressed (headless: 300 frames). --log writes the session log
// "data.log" into the current folder. It uses the engine's public classes only.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "pylengine/pylengine.h"
#include "pylplatform/gfx/image_save.h"
#include "pylplatform/gfx/surface.h"
#include "pylplatform/input/key_codes.h"
#include "pylplatform/system/clock.h"
#include "pylplatform/window/window.h"

namespace {

struct Options {
    bool windowed = false;
    bool log = false;
    long frames = 0;  // 0: until a key
};

constexpr const char* kUsage =
    "usage: frame_cycle_demo [--windowed] [--frames N] [--log] [--help]\n"
    "\n"
    "Runs the engine's frame cycle in a 1024 x 768 game window (headless without a display), with the\n"
    "information overlay on and the engine's cursor following the mouse. Esc or closing the window ends it.\n"
    "\n"
    "  --windowed   a window of the frame's size instead of full screen\n"
    "  --frames N   stop after N frames (N a whole number from 1); headless runs default to 300\n"
    "  --log        write the session log data.log into the current folder\n"
    "  --help       show this text\n";

// A whole number from 1 up, the whole argument and nothing else; false for anything else.
bool ParseFrameCount(const char* text, long& frames) {
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || errno != 0 || value < 1) return false;
    frames = value;
    return true;
}

// 0: run; 1: stop with success (help shown); 2: a usage error, reported on standard error.
int ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 1;
        }
        if (std::strcmp(argv[i], "--windowed") == 0) {
            options.windowed = true;
        } else if (std::strcmp(argv[i], "--log") == 0) {
            options.log = true;
        } else if (std::strcmp(argv[i], "--frames") == 0) {
            if (i + 1 >= argc || !ParseFrameCount(argv[i + 1], options.frames)) {
                std::fprintf(stderr, "frame_cycle_demo: --frames needs a whole number from 1, not '%s'\n",
                             i + 1 < argc ? argv[i + 1] : "");
                return 2;
            }
            ++i;
        } else {
            std::fprintf(stderr, "frame_cycle_demo: unknown option '%s'\n%s", argv[i], kUsage);
            return 2;
        }
    }
    return 0;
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
    switch (ParseOptions(argc, argv, options)) {
        case 0:
            break;
        case 1:
            return 0;
        default:
            return 2;
    }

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
            const double seconds = plat::TickDiff(engine.Tick(), start) / 1000.0;
            scene.SetBackgroundColor(Wave(seconds, 0.0), Wave(seconds, 2.1), Wave(seconds, 4.2));
            scene.Begin();
            scene.Render();
            ++frame;
            if (plat::TickDiff(engine.Tick(), lastPrint) >= 1000) {
                lastPrint = engine.Tick();
                std::printf("FPS=%d Mouse=%.0f/%.0f Delta=%.2f\n", scene.FrameRate(),
                            static_cast<double>(engine.Mouse().X()), static_cast<double>(engine.Mouse().Y()),
                            static_cast<double>(engine.Delta()));
                std::fflush(stdout);
            }
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "Frame failed: %s\n", error.what());
        status = 1;
    }
    std::printf("%ld frames, %s\n", frame, window->IsHeadless() ? "headless" : "on the desktop");
    engine.Terminate();
    return status;
}
