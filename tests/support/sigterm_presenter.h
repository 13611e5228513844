// For tests of loops that must answer a quit request: a screen output that counts the frames presented,
// raises SIGTERM as frame `RaiseAt` is presented and moves a manual clock on by 16 ms a frame, and the start
// of the desktop's event queue that turns the signal into a quit request.
#pragma once

#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "pylplatform/gfx/presenter.h"
#include "pylplatform/system/clock.h"

namespace testing_support {

class SigtermPresenter final : public plat::gfx::Presenter {
public:
    explicit SigtermPresenter(plat::ManualClock& clock) : clock_(clock) {}

    void ClientSize(int& width, int& height) const override {
        width = 1024;
        height = 768;
    }
    void Attach(const plat::gfx::PresentParameters& /*params*/) override {}
    plat::gfx::Result Present(const plat::gfx::FrameView& /*frame*/) override {
        if (++Frames == RaiseAt) std::raise(SIGTERM);
        clock_.Advance(16);
        return plat::gfx::kOk;
    }

    int Frames = 0;
    int RaiseAt = 0;

private:
    plat::ManualClock& clock_;
};

// Starts the event queue of SDL's screenless video driver, which turns SIGTERM into a quit request; ends
// the process with status 2 when it cannot. For a forked copy of a test program.
inline void StartScreenlessEventQueue() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "no event queue: %s\n", SDL_GetError());
        std::exit(2);
    }
}

}  // namespace testing_support
