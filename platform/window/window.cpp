// Game windows on the desktop (SDL2) or headless, the choice between the two, and the event pump.
#include "pylplatform/window/window.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "input/internal/sdl_event_feed.h"
#include "pylplatform/gfx/presenter.h"
#include "pylplatform/input/input_script.h"
#include "pylplatform/system/cursor.h"
#include "sdl_window.h"

namespace plat {

namespace {

// Headless windows take ids far above the ones SDL hands out (SDL counts from 1).
std::atomic<std::uint32_t> nextHeadlessId{0x40000001U};
std::atomic<bool> quitRequested{false};
// The cursor visibility last given to SDL: -1 before the first pump.
std::atomic<int> shownCursor{-1};

// Makes the rest of the platform (input, audio) follow the display into a headless run.
void SwitchProcessToHeadless() {
    setenv("PYL_HEADLESS", "1", 1);
}

// SDL's drivers that draw to no screen: it falls back to them when no display is reachable (or is told to
// use them), and a window opened through them is never seen, so a run on them is headless.
bool DrawsToNoScreen(std::string_view videoDriver) {
    return videoDriver == "offscreen" || videoDriver == "dummy";
}

// An SDL window, or null when the window system cannot start, has no screen or cannot open a window.
std::shared_ptr<detail::SdlWindow> OpenSdlWindow(std::string_view title, int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || DrawsToNoScreen(driver)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    const std::string titleText(title);
    SDL_Window* window = SDL_CreateWindow(titleText.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                          height, SDL_WINDOW_SHOWN);
    if (window == nullptr) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    return std::make_shared<detail::SdlWindow>(window, width, height);
}

}  // namespace

bool HeadlessRequested() {
    const char* value = std::getenv("PYL_HEADLESS");
    return value != nullptr && value[0] != '\0' && std::string_view(value) != "0";
}

std::unique_ptr<GameWindow> GameWindow::Open(std::string_view title, int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (!HeadlessRequested()) {
        if (std::shared_ptr<detail::SdlWindow> sdlWindow = OpenSdlWindow(title, width, height)) {
            const std::uint32_t id = sdlWindow->Id();
            return std::make_unique<GameWindow>(PrivateTag{}, id, std::move(sdlWindow), nullptr);
        }
        SwitchProcessToHeadless();
    }
    return std::make_unique<GameWindow>(PrivateTag{}, nextHeadlessId++, nullptr,
                                        std::make_shared<gfx::HeadlessPresenter>(width, height));
}

GameWindow::GameWindow(PrivateTag, std::uint32_t id, std::shared_ptr<detail::SdlWindow> sdlWindow,
                       std::shared_ptr<gfx::HeadlessPresenter> headless)
    : id_(id), sdlWindow_(std::move(sdlWindow)), headless_(std::move(headless)) {
    if (sdlWindow_) {
        gfx::RegisterWindowPresenter(id_, sdlWindow_);
    } else {
        gfx::RegisterWindowPresenter(id_, headless_);
    }
}

GameWindow::~GameWindow() {
    gfx::RegisterWindowPresenter(id_, nullptr);
    if (sdlWindow_) {
        sdlWindow_->Close();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void GameWindow::Minimize() {
    ++minimizeRequests_;
    if (!sdlWindow_) return;
    if (SDL_Window* window = SDL_GetWindowFromID(sdlWindow_->Id())) SDL_MinimizeWindow(window);
}

namespace {

void PollSdlEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        FeedSdlInputEvent(event);
        if (event.type == SDL_QUIT || (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
            quitRequested = true;
        }
    }
    const int visible = SystemCursorVisible() ? SDL_ENABLE : SDL_DISABLE;
    if (shownCursor.exchange(visible) != visible) SDL_ShowCursor(visible);
}

}  // namespace

void PumpWindowEvents() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        InputScript().NextFrame();
        return;
    }
    PollSdlEvents();
}

void PumpWindowSystemEvents() {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) PollSdlEvents();
}

bool QuitRequested() {
    return quitRequested.load();
}

}  // namespace plat

namespace plat {

void ShowMessageBox(std::string_view title, std::string_view text) {
    const std::string titleText(title);
    const std::string bodyText(text);
    // A box nobody can see would hold a headless run forever: the message goes to the error stream instead.
    if (HeadlessRequested() ||
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, titleText.c_str(), bodyText.c_str(), nullptr) != 0) {
        std::fprintf(stderr, "%s: %s\n", titleText.c_str(), bodyText.c_str());
    }
}

}  // namespace plat
