// The program's game window and the pump of the window system's events.
//
// A program opens its game window here and hands the window's id to the engine (the device settings'
// focus and target windows). The window registers its presenter under that id, so a graphics device made
// for the window presents into it:
// - On a desktop: an SDL2 window. A windowed device sizes the window to its back buffer; a full-screen
//   device moves and sizes it to the display's bounds and turns it into a borderless full-screen window
//   (so it covers the display even where no window manager acts on the request), with the back buffer
//   scaled to the window's actual size and letterboxed (nearest sampling at whole-number scales, linear
//   otherwise). Vertical sync is on only for a full-screen device that presents at the retrace interval.
// - Headless: a window without a display whose presenter keeps the last frame (HeadlessFrames()). A run is
//   headless when PYL_HEADLESS is set to anything but "" or "0", when the window system cannot be started
//   or cannot open a window, or when the only video driver SDL finds draws to no screen (its "offscreen"
//   and "dummy" drivers); then PYL_HEADLESS is set to "1" for the process, so that input (the script
//   backend) and audio (the null output) run headless as well.
// Headless frames can be stepped one at a time: a test opens a window, hands its id to the engine, runs
// Scene::Begin and Scene::Render on a plat::ManualClock, feeds input through the script (one queued frame
// per PumpWindowEvents) and reads each presented frame from HeadlessFrames().
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "pylplatform/export.h"

namespace plat {

namespace gfx {
class HeadlessPresenter;
}

namespace detail {
class SdlWindow;
}

// True when PYL_HEADLESS asks for a run without a display.
PLAT_API bool HeadlessRequested();

class PLAT_API GameWindow {
    struct PrivateTag {
        explicit PrivateTag() = default;
    };

public:
    // Opens a window whose client area is `width` x `height` pixels (at least 1 x 1), on the desktop or
    // headless (see above).
    [[nodiscard]] static std::unique_ptr<GameWindow> Open(std::string_view title, int width, int height);

    GameWindow(PrivateTag, std::uint32_t id, std::shared_ptr<detail::SdlWindow> sdlWindow,
               std::shared_ptr<gfx::HeadlessPresenter> headless);
    // Withdraws the presenter and closes the window. A device still made for it presents into nothing.
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // The window's id: never 0, and fits the engine's 32-bit window fields.
    std::uint32_t Id() const { return id_; }
    bool IsHeadless() const { return sdlWindow_ == nullptr; }
    // The presenter of a headless window (the last frame and the frame count); null on the desktop.
    const std::shared_ptr<gfx::HeadlessPresenter>& HeadlessFrames() const { return headless_; }

    // Minimises the window, so that a program the game starts (the browser) comes up in front of it rather
    // than behind a full-screen game. Headless there is nothing to minimise: the request is only counted.
    void Minimize();
    // How many times the window was asked to minimise.
    int MinimizeRequests() const { return minimizeRequests_; }

private:
    std::uint32_t id_;
    std::shared_ptr<detail::SdlWindow> sdlWindow_;
    std::shared_ptr<gfx::HeadlessPresenter> headless_;
    int minimizeRequests_ = 0;
};

// Handles the window events waiting for the program, without waiting for more. On the desktop every SDL
// event is passed to the input layer first, so the input devices see every key, button, movement and
// focus change; a request to close a window or to quit is remembered (QuitRequested), and the system
// pointer is shown or hidden by the cursor display count. Headless, one queued frame of the input script
// is applied per call.
PLAT_API void PumpWindowEvents();

// The desktop's waiting events, handled as PumpWindowEvents handles them, for frame loops that read no
// input (the start-up splashes): the window keeps answering and a close or quit request is remembered.
// Headless it does nothing, so the input script's frames are left for the screens that read them.
PLAT_API void PumpWindowSystemEvents();

// True once the user asked to close a game window or the program to quit; stays true.
PLAT_API bool QuitRequested();

// A modal message box with an information icon and an OK button; returns when it is closed. Headless, or
// when no box can be shown, the title and text go to the error stream as one line "title: text".
PLAT_API void ShowMessageBox(std::string_view title, std::string_view text);

}  // namespace plat
