// The SDL window presenter without a screen: where frames land (the letterbox arithmetic), full screen
// covering the display's bounds, and SDL's screenless video drivers counting as headless. The presenter
// tests use SDL's dummy driver, or the driver SDL_VIDEODRIVER names (a run under a virtual X server
// checks a real window system the same way), and skip where this SDL build cannot open such a window.
#include "window/sdl_window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "pylplatform/window/window.h"
#include "scoped_env.h"
#include "window/letterbox.h"

namespace {

using plat::detail::FrameRect;
using plat::detail::LetterboxRect;
namespace gfx = plat::gfx;

using testing_support::ScopedEnv;

bool SdlHasVideoDriver(const std::string& name) {
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        if (name == SDL_GetVideoDriver(i)) return true;
    }
    return false;
}

TEST(Letterbox, FitsTheFrameCentredInTheOutput) {
    struct Case {
        int frameWidth, frameHeight, outputWidth, outputHeight;
        FrameRect expected;
    };
    const Case cases[] = {
        // A 4:3 frame on a 1366 x 768 display: bars of 171 columns on both sides, nothing cut off.
        {1024, 768, 1366, 768, {171, 0, 1024, 768, 1.0}},
        {640, 480, 1366, 768, {171, 0, 1024, 768, 1.6}},
        {640, 480, 1920, 1080, {240, 0, 1440, 1080, 2.25}},
        {320, 240, 1280, 1024, {0, 32, 1280, 960, 4.0}},  // bars above and below
        {300, 600, 800, 600, {250, 0, 300, 600, 1.0}},
        {800, 600, 800, 600, {0, 0, 800, 600, 1.0}},
        {1366, 768, 1024, 768, {0, 96, 1024, 576, 1024.0 / 1366.0}},  // shrunk to fit
        {0, 480, 1024, 768, {}},                                      // nothing to show
        {640, 480, 0, 768, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frameWidth << "x" << c.frameHeight << " in " << c.outputWidth << "x"
                                        << c.outputHeight);
        EXPECT_EQ(LetterboxRect(c.frameWidth, c.frameHeight, c.outputWidth, c.outputHeight), c.expected);
    }
}

TEST(GameWindow, ScreenlessVideoDriversMeanHeadless) {
    for (const char* driver : {"offscreen", "dummy"}) {
        SCOPED_TRACE(driver);
        if (!SdlHasVideoDriver(driver)) {
            ADD_FAILURE() << "this SDL build has no " << driver << " video driver";
            continue;
        }
        const ScopedEnv videoDriver("SDL_VIDEODRIVER", driver);
        const ScopedEnv headless("PYL_HEADLESS", nullptr);
        ASSERT_FALSE(plat::HeadlessRequested());
        const std::unique_ptr<plat::GameWindow> window = plat::GameWindow::Open("no screen", 64, 48);
        EXPECT_TRUE(window->IsHeadless());
        EXPECT_NE(window->HeadlessFrames(), nullptr);
        EXPECT_TRUE(plat::HeadlessRequested());  // input and audio follow into the headless run
        EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0U);
    }
}

class SdlPresenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* chosen = std::getenv("SDL_VIDEODRIVER");
        driver_.emplace("SDL_VIDEODRIVER", chosen != nullptr && chosen[0] != '\0' ? chosen : "dummy");
        // The software renderer: the hardware ones load graphics drivers that keep memory to the end of the
        // process, which the leak checker of the sanitizer build would report.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no SDL video driver: " << SDL_GetError();
        SDL_Window* window = SDL_CreateWindow("presenter test", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640,
                                              480, SDL_WINDOW_SHOWN);
        if (window == nullptr) GTEST_SKIP() << "no SDL window: " << SDL_GetError();
        presenter_.emplace(window, 640, 480);
        window_ = window;
    }
    void TearDown() override {
        presenter_.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    gfx::Result PresentFrame(int width, int height) {
        const std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                                                0xFF336699U);
        return presenter_->Present({width, height, width, pixels.data()});
    }
    // The window's place and size once the window system has answered.
    SDL_Rect WindowBounds() {
        SDL_Rect bounds{};
        for (int round = 0; round < 10; ++round) {
            SDL_PumpEvents();
            SDL_GetWindowPosition(window_, &bounds.x, &bounds.y);
            SDL_GetWindowSize(window_, &bounds.w, &bounds.h);
            SDL_Delay(round == 0 ? 0 : 20);
        }
        return bounds;
    }

    std::optional<ScopedEnv> driver_;
    std::optional<plat::detail::SdlWindow> presenter_;
    SDL_Window* window_ = nullptr;
};

TEST_F(SdlPresenterTest, FullScreenCoversTheDisplayAndLetterboxesInTheWindow) {
    SDL_Rect display{};
    ASSERT_EQ(SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &display), 0) << SDL_GetError();

    gfx::PresentParameters fullScreen;
    fullScreen.windowed = 0;
    fullScreen.backBufferWidth = 640;
    fullScreen.backBufferHeight = 480;
    presenter_->Attach(fullScreen);
    const SDL_Rect covered = WindowBounds();
    EXPECT_EQ(covered.x, display.x);
    EXPECT_EQ(covered.y, display.y);
    EXPECT_EQ(covered.w, display.w);
    EXPECT_EQ(covered.h, display.h);
    ASSERT_EQ(PresentFrame(640, 480), gfx::kOk);
    EXPECT_EQ(presenter_->LastFrameRect(), LetterboxRect(640, 480, display.w, display.h));

    // Back to a window: the back buffer's size, the frame filling it.
    gfx::PresentParameters windowed;
    windowed.windowed = 1;
    windowed.backBufferWidth = 320;
    windowed.backBufferHeight = 240;
    presenter_->Attach(windowed);
    const SDL_Rect window = WindowBounds();
    EXPECT_EQ(window.w, 320);
    EXPECT_EQ(window.h, 240);
    ASSERT_EQ(PresentFrame(320, 240), gfx::kOk);
    EXPECT_EQ(presenter_->LastFrameRect(), (FrameRect{0, 0, 320, 240, 1.0}));
}

}  // namespace
