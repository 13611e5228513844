// A screen output for tests of loops that must answer a quit request: it counts the frames presented,
// raises SIGTERM as frame `RaiseAt` is presented, and moves a manual clock on by 16 ms a frame.
#pragma once

#include <csignal>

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

}  // namespace testing_support
