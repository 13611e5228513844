// The SDL2 window presenter: frames are copied into a streaming texture and drawn over the whole window
// with the renderer's logical size set to the frame, which scales them to fit and letterboxes them.
#include "sdl_window.h"

#include <algorithm>
#include <cmath>

namespace plat::detail {

SdlWindow::SdlWindow(SDL_Window* window, int width, int height)
    : window_(window), clientWidth_(width), clientHeight_(height) {}

SdlWindow::~SdlWindow() {
    Close();
}

void SdlWindow::Close() {
    texture_.reset();
    renderer_.reset();
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    window_ = nullptr;
}

void SdlWindow::ClientSize(int& width, int& height) const {
    width = clientWidth_;
    height = clientHeight_;
}

void SdlWindow::Attach(const gfx::PresentParameters& params) {
    if (window_ == nullptr) return;
    const bool windowed = params.windowed != 0;
    if (windowed) {
        SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, params.backBufferWidth, params.backBufferHeight);
        clientWidth_ = params.backBufferWidth;
        clientHeight_ = params.backBufferHeight;
    } else {
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    vsync_ = !windowed && params.fullScreenPresentationInterval == gfx::kPresentIntervalOne;
    if (renderer_) {
        SDL_RenderSetVSync(renderer_.get(), vsync_ ? 1 : 0);
    } else {
        renderer_.reset(SDL_CreateRenderer(window_, -1, vsync_ ? SDL_RENDERER_PRESENTVSYNC : 0));
    }
    texture_.reset();  // made again for the next frame's size
}

bool SdlWindow::PrepareTexture(int width, int height) {
    if (texture_ && width == textureWidth_ && height == textureHeight_) return true;
    texture_.reset(
        SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height));
    if (!texture_) return false;
    // The alpha byte of a back buffer without alpha means nothing: the frame is copied, never blended.
    SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_NONE);
    SDL_RenderSetLogicalSize(renderer_.get(), width, height);
    textureWidth_ = width;
    textureHeight_ = height;
    scaleMode_ = SDL_ScaleModeNearest;
    SDL_SetTextureScaleMode(texture_.get(), scaleMode_);
    return true;
}

gfx::Result SdlWindow::Present(const gfx::FrameView& frame) {
    if (window_ == nullptr || frame.width < 1 || frame.height < 1) return gfx::kOk;
    if (!renderer_) {
        renderer_.reset(SDL_CreateRenderer(window_, -1, vsync_ ? SDL_RENDERER_PRESENTVSYNC : 0));
        if (!renderer_) return gfx::kErrNotAvailable;
    }
    if (!PrepareTexture(frame.width, frame.height)) return gfx::kErrNotAvailable;
    if (SDL_UpdateTexture(texture_.get(), nullptr, frame.pixels, frame.pitch * 4) != 0) return gfx::kErrNotAvailable;

    // Whole-number scales keep sharp pixels; any other scale is smoothed.
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &outputWidth, &outputHeight);
    const double scale =
        std::min(static_cast<double>(outputWidth) / frame.width, static_cast<double>(outputHeight) / frame.height);
    const SDL_ScaleMode wanted = scale == std::floor(scale) ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
    if (wanted != scaleMode_) {
        scaleMode_ = wanted;
        SDL_SetTextureScaleMode(texture_.get(), scaleMode_);
    }

    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer_.get());
    SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, nullptr);
    SDL_RenderPresent(renderer_.get());
    return gfx::kOk;
}

}  // namespace plat::detail
