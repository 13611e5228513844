// The headless presenter and the platform's registry of presenters by window id.
#include "pylplatform/gfx/presenter.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>

namespace plat::gfx {

namespace {

// The mutex guards the map, and both functions below hold it for their whole access.
struct Registry {
    std::mutex mutex;
    std::map<std::uint32_t, std::shared_ptr<Presenter>> presenters;
};

// Built on first use, so a call made during another file's static initialization still finds a
// constructed registry.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

HeadlessPresenter::HeadlessPresenter(int clientWidth, int clientHeight)
    : clientWidth_(clientWidth), clientHeight_(clientHeight) {}

void HeadlessPresenter::ClientSize(int& width, int& height) const {
    width = clientWidth_;
    height = clientHeight_;
}

void HeadlessPresenter::Attach(const PresentParameters& params) {
    params_ = params;
}

Result HeadlessPresenter::Present(const FrameView& frame) {
    // Null pixels are accepted only for a frame of zero area. A refused frame leaves the last
    // picture and the count unchanged.
    if (frame.width < 0 || frame.height < 0 || (frame.pixels == nullptr && frame.width * frame.height > 0)) {
        return kErrInvalidCall;
    }
    frameWidth_ = frame.width;
    frameHeight_ = frame.height;
    lastFrame_.resize(static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height));
    for (int y = 0; y < frame.height; ++y) {
        // The pitch counts pixels, not bytes, and the copy drops it: with width 10 and pitch 16,
        // row 2 is read from 32 and stored at 20.
        const std::uint32_t* row = frame.pixels + static_cast<std::ptrdiff_t>(y) * frame.pitch;
        std::copy(row, row + frame.width, lastFrame_.begin() + static_cast<std::ptrdiff_t>(y) * frame.width);
    }
    ++frameCount_;
    return kOk;
}

std::uint32_t HeadlessPresenter::FramePixel(int x, int y) const {
    // Outside the frame the answer is 0, which a caller cannot tell from a stored pixel of 0.
    if (x < 0 || y < 0 || x >= frameWidth_ || y >= frameHeight_) return 0;
    return lastFrame_[static_cast<std::size_t>(y) * static_cast<std::size_t>(frameWidth_) +
                      static_cast<std::size_t>(x)];
}

void RegisterWindowPresenter(std::uint32_t windowId, std::shared_ptr<Presenter> presenter) {
    Registry& registry = TheRegistry();
    const std::lock_guard lock(registry.mutex);
    // A null presenter removes the entry; a repeated id replaces the earlier one.
    if (presenter) {
        registry.presenters[windowId] = std::move(presenter);
    } else {
        registry.presenters.erase(windowId);
    }
}

std::shared_ptr<Presenter> FindWindowPresenter(std::uint32_t windowId) {
    Registry& registry = TheRegistry();
    const std::lock_guard lock(registry.mutex);
    const auto found = registry.presenters.find(windowId);
    // The shared pointer is copied under the lock, so the caller's presenter stays alive even if
    // it is unregistered afterwards.
    return found == registry.presenters.end() ? nullptr : found->second;
}

}  // namespace plat::gfx
