// The title splash on a manual clock: it fades a picture in and out over about five seconds of frames, and
// a quit request (SIGTERM through the desktop's event queue) ends it with the frame it came in.
#include "shell/engine_startup.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "own_thread.h"
#include "pylengine/device.h"
#include "pylengine/pylarn_engine.h"
#include "pylplatform/gfx/image_save.h"
#include "pylplatform/gfx/presenter.h"
#include "pylplatform/system/clock.h"
#include "pylplatform/window/window.h"
#include "sigterm_presenter.h"
#include "temp_dir.h"

namespace {

namespace gfx = plat::gfx;

// The title splash of an engine on a display shown through a SigtermPresenter, with SIGTERM raised
// at frame `raiseAt` of the splash (never when 0). Prints the frames the splash took; exits with 0 when the
// splash gave `goesOn` and took `minFrames` to `maxFrames` frames.
[[noreturn]] void ShowSplashAndRaiseSigterm(int raiseAt, int minFrames, int maxFrames, bool goesOn) {
    testing_support::StartScreenlessEventQueue();
    bool ok = false;
    testing_support::RunOnOwnThread([&] {
        testing_support::TempDir dir;
        plat::ManualClock clock{1000};
        gfx::Image picture{400, 500, std::vector<std::uint32_t>(400U * 500U, 0xFF808080U)};
        if (gfx::SaveImageToFile(dir / "title.bmp", gfx::ImageFileType::kBmp, picture) != gfx::kOk) return;

        vostrel::GameState state;
        state.AppPath = dir.Path().string() + "/";
        vostrel::InitEngineObject(state);
        constexpr std::int32_t kWindow = 4244;
        const auto presenter = std::make_shared<testing_support::SigtermPresenter>(clock);
        gfx::RegisterWindowPresenter(kWindow, presenter);
        pyl::Device& device = state.Engine->Device();
        device.ScreenWidth(1024);
        device.ScreenHeight(768);
        device.ColorBitDepth(16);
        device.ShowLogo(false);
        device.FormhWnd(kWindow);
        device.TargethWnd(kWindow);
        state.ScreenWidth = 1024;
        state.ScreenHeight = 768;
        if (state.Engine->InitDevice()) {
            presenter->Frames = 0;
            presenter->RaiseAt = raiseAt;
            const bool goOn = vostrel::ShowTitleSplash(state, dir / "title.bmp");
            std::fprintf(stderr, "frames: %d, go on: %d\n", presenter->Frames, goOn ? 1 : 0);
            ok = goOn == goesOn && presenter->Frames >= minFrames && presenter->Frames <= maxFrames;
        }
        vostrel::ShutDownEngine(state);
        gfx::RegisterWindowPresenter(kWindow, nullptr);
    });
    std::exit(ok ? 0 : 1);
}

TEST(TitleSplashDeathTest, RunsAboutFiveSecondsOfFramesUnlessAQuitRequestEndsIt) {
    const struct {
        const char* name;
        int raiseAt;
        int minFrames;
        int maxFrames;
        bool goesOn;
    } cases[] = {
        // 2 s in, 1 s held, 2 s out, at 16 ms a frame (the engine's time step smooths the first frames).
        {"no quit", 0, 280, 320, true},
        {"quit in the first frame", 1, 1, 1, false},
        {"quit while held", 150, 150, 150, false},
        {"quit fading out", 250, 250, 250, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(ShowSplashAndRaiseSigterm(c.raiseAt, c.minFrames, c.maxFrames, c.goesOn),
                    testing::ExitedWithCode(0), "");
    }
}

}  // namespace
