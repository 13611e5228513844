// The SDL2 side of a game window: the window itself and its presenter, which shows the graphics device's
// frames through an SDL renderer (scaled to the window's actual size, letterboxed, vertical sync as the
// device asks).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>

#include "letterbox.h"
#include "pylplatform/gfx/presenter.h"

namespace plat::detail {

class SdlWindow final : public gfx::Presenter {
public:
    // Takes ownership of `window`, whose client area is `width` x `height`.
    SdlWindow(SDL_Window* window, int width, int height);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // The windowed client size: what a windowed device of 0 x 0 takes for its back buffer.
    void ClientSize(int& width, int& height) const override;
    // Windowed: a bordered window of the back buffer's size. Full screen: the window is first moved and sized
    // to its display's bounds, so it covers the display even where no window manager carries out the
    // full-screen request, then made a borderless full-screen window. Vertical sync only in full screen at
    // the retrace interval.
    void Attach(const gfx::PresentParameters& params) override;
    gfx::Result Present(const gfx::FrameView& frame) override;

    // The SDL window id (0 once closed).
    std::uint32_t Id() const { return window_ != nullptr ? SDL_GetWindowID(window_) : 0; }
    // Destroys the renderer and the window; later presents show nothing and succeed.
    void Close();
    // Where the last frame was drawn, in window coordinates (letterboxed in the window's actual size).
    const FrameRect& LastFrameRect() const { return lastFrameRect_; }

private:
    struct RendererDeleter {
        void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
    };
    struct TextureDeleter {
        void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
    };

    bool PrepareTexture(int width, int height);

    SDL_Window* window_;
    int clientWidth_;
    int clientHeight_;
    bool vsync_ = false;
    bool fullScreen_ = false;
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer_;
    std::unique_ptr<SDL_Texture, TextureDeleter> texture_;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
    SDL_ScaleMode scaleMode_ = SDL_ScaleModeNearest;
    FrameRect lastFrameRect_;
};

}  // namespace plat::detail
