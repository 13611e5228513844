// Presenters: where a device's finished frames go. Device::Present hands the back buffer (with the gamma
// ramp already applied, when one is set) to the presenter of the device's window. A window layer registers
// its presenter under its window id; a device whose window has none gets a headless presenter, which keeps
// the last frame in memory (tests and headless runs read it there).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "pylplatform/export.h"
#include "pylplatform/gfx/gfx_types.h"

namespace plat::gfx {

// A read-only view of one frame: rows of `pitch` ARGB pixels. Valid only during Presenter::Present.
struct PLAT_API FrameView {
    int width = 0;
    int height = 0;
    int pitch = 0;
    const std::uint32_t* pixels = nullptr;
};

class PLAT_API Presenter {
public:
    virtual ~Presenter() = default;

    // Size of the window's client area: the back-buffer size of a windowed device created with 0 x 0.
    virtual void ClientSize(int& width, int& height) const = 0;
    // A device was created or reset for this presenter with these (effective) parameters.
    virtual void Attach(const PresentParameters& params) = 0;
    // Shows one frame. A failure result is passed on as the result of Device::Present.
    virtual Result Present(const FrameView& frame) = 0;
};

// Keeps a copy of the last presented frame and counts the frames.
class PLAT_API HeadlessPresenter final : public Presenter {
public:
    explicit HeadlessPresenter(int clientWidth = 640, int clientHeight = 480);

    void ClientSize(int& width, int& height) const override;
    void Attach(const PresentParameters& params) override;
    Result Present(const FrameView& frame) override;

    int FrameCount() const { return frameCount_; }
    int FrameWidth() const { return frameWidth_; }
    int FrameHeight() const { return frameHeight_; }
    const std::vector<std::uint32_t>& LastFrame() const { return lastFrame_; }  // rows of FrameWidth()
    std::uint32_t FramePixel(int x, int y) const;                               // 0 outside the frame
    const PresentParameters& AttachedParameters() const { return params_; }

private:
    int clientWidth_;
    int clientHeight_;
    int frameCount_ = 0;
    int frameWidth_ = 0;
    int frameHeight_ = 0;
    std::vector<std::uint32_t> lastFrame_;
    PresentParameters params_{};
};

// The presenter registry of the platform, by window id (0 is never a window). Registering a null
// presenter removes the entry. Devices look their window up when they are created or reset.
PLAT_API void RegisterWindowPresenter(std::uint32_t windowId, std::shared_ptr<Presenter> presenter);
PLAT_API std::shared_ptr<Presenter> FindWindowPresenter(std::uint32_t windowId);

}  // namespace plat::gfx
