// The SDL2 window presenter: frames are copied into a streaming texture and drawn into the letterbox
// rectangle of the window's actual size, black bars around.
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
    vsync_ = !windowed && params.fullScreenPresentationInterval == gfx::kPresentIntervalOne;
    // The renderer comes first: making one may make the window system's window anew at its first place,
    // which would undo a move made before.
    if (renderer_) {
        SDL_RenderSetVSync(renderer_.get(), vsync_ ? 1 : 0);
    } else {
        renderer_.reset(SDL_CreateRenderer(window_, -1, vsync_ ? SDL_RENDERER_PRESENTVSYNC : 0));
    }
    texture_.reset();  // made again for the next frame's size

    const int display = std::max(SDL_GetWindowDisplayIndex(window_), 0);
    if (windowed) {
        SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, params.backBufferWidth, params.backBufferHeight);
        // Full screen moved the window to the display's corner; a window back from it is centred again.
        if (fullScreen_) {
            SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                                  SDL_WINDOWPOS_CENTERED_DISPLAY(display));
        }
        clientWidth_ = params.backBufferWidth;
        clientHeight_ = params.backBufferHeight;
    } else {
        // Without a window manager (or with one that ignores the request) nothing resizes a window made full
        // screen, and SDL would draw for the display's size into a window of the old size: the window is put
        // over the display's bounds first.
        SDL_Rect bounds{};
        if (!fullScreen_ && SDL_GetDisplayBounds(display, &bounds) == 0) {
            SDL_SetWindowPosition(window_, bounds.x, bounds.y);
            SDL_SetWindowSize(window_, bounds.w, bounds.h);
        }
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    fullScreen_ = !windowed;
}

bool SdlWindow::PrepareTexture(int width, int height) {
    if (texture_ && width == textureWidth_ && height == textureHeight_) return true;
    texture_.reset(
        SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height));
    if (!texture_) return false;
    // The alpha byte of a back buffer without alpha means nothing: the frame is copied, never blended.
    SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_NONE);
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

    // The frame is letterboxed in the window's actual size (in screen coordinates), then mapped to the
    // renderer's pixels, which are more than the window's on a high-density display.
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    int outputWidth = 0;
    int outputHeight = 0;
    if (SDL_GetRendererOutputSize(renderer_.get(), &outputWidth, &outputHeight) != 0 || windowWidth < 1 ||
        windowHeight < 1) {
        windowWidth = outputWidth = frame.width;
        windowHeight = outputHeight = frame.height;
    }
    lastFrameRect_ = LetterboxRect(frame.width, frame.height, windowWidth, windowHeight);
    const double densityX = static_cast<double>(outputWidth) / windowWidth;
    const double densityY = static_cast<double>(outputHeight) / windowHeight;
    const SDL_Rect target{static_cast<int>(std::lround(lastFrameRect_.x * densityX)),
                          static_cast<int>(std::lround(lastFrameRect_.y * densityY)),
                          static_cast<int>(std::lround(lastFrameRect_.width * densityX)),
                          static_cast<int>(std::lround(lastFrameRect_.height * densityY))};

    // Whole-number scales keep sharp pixels; any other scale is smoothed.
    const double scale = lastFrameRect_.scale * densityX;
    const SDL_ScaleMode wanted = scale == std::floor(scale) ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
    if (wanted != scaleMode_) {
        scaleMode_ = wanted;
        SDL_SetTextureScaleMode(texture_.get(), scaleMode_);
    }

    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer_.get());
    SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, &target);
    SDL_RenderPresent(renderer_.get());
    return gfx::kOk;
}

}  // namespace plat::detail
