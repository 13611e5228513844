// Engine and display start-up, the engine logo, the title splash and the engine shut-down.
#include "shell/engine_startup.h"

#include <cmath>
#include <cstdio>

#include "pylengine/device.h"
#include "pylengine/lib.h"
#include "pylengine/pylarn_engine.h"
#include "pylengine/scene.h"
#include "pylengine/texture.h"
#include "pylplatform/system/files.h"
#include "pylplatform/window/window.h"

namespace vostrel {

bool LogSwitchRequested(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        if (argument.find("~L") != std::string::npos) return true;
    }
    return false;
}

void InitEngineObject(GameState& state) {
    state.Engine = std::make_unique<pyl::PylarnEngine>();
    // The log switch, the log's folder and the program folder first: the engine writes its start lines as it
    // initialises, and without them they would land in whatever folder the program was started from. The
    // log keeps the state folder for the whole run, while the engine's path moves to the media folder and
    // back: not the program folder, which may be read-only, nor the media folder, which the next start
    // empties. Without any state folder known (no XDG_STATE_HOME and no HOME) it stays in the engine's path.
    state.Engine->LogState(state.LogSwitch);
    if (state.LogSwitch && !state.Paths.StateFolder.empty())
        static_cast<void>(plat::MakeFolder(state.Paths.StateFolder));
    state.Engine->LogPath(state.Paths.StateFolder);
    state.Engine->Path(state.AppPath);
    state.Engine->Initialize();
    // From the clock, or from PYL_RANDOM_SEED when a run must repeat.
    state.Engine->Lib().RandomizeSeed();
}

bool InitDisplayDevice(GameState& state, std::int32_t width, std::int32_t height, std::int32_t colorDepth,
                       std::int32_t textureSlots, std::int32_t minTextureSize) {
    state.ScreenWidth = width;
    state.ScreenHeight = height;
    // The window falls back to a headless run when no display is reachable; a run that did not ask for
    // that is told so, since nothing else would show it.
    const bool headlessRequested = plat::HeadlessRequested();
    state.Window = plat::GameWindow::Open(kGameTitle, width, height);
    if (state.Window->IsHeadless() && !headlessRequested) {
        std::fputs("Vostrel: no display could be opened; the game runs headless, without a window.\n", stderr);
    }
    const auto windowId = static_cast<std::int32_t>(state.Window->Id());
    pyl::Device& device = state.Engine->Device();
    device.ScreenWidth(width);
    device.ScreenHeight(height);
    device.ColorBitDepth(colorDepth);
    device.FullScreenMouseModeExclusive(true);
    device.FullScreenVsync(true);
    device.MaxTextures(textureSlots);
    device.RefreshRate(0);
    device.ShowLogo(false);
    device.Windowed(false);
    device.FormhWnd(windowId);
    device.TargethWnd(windowId);
    if (!state.Engine->InitDevice()) {
        if (state.ShowBox) {
            state.ShowBox("Unable to Start Game", "There is a problem launching this game into fullscreen mode (" +
                                                      std::to_string(width) + "x" + std::to_string(height) + "x" +
                                                      std::to_string(colorDepth) + ").");
        }
        return false;
    }
    if (minTextureSize != 0) {
        const pyl::Texture& texture = state.Engine->Texture();
        if (texture.GetMaxTextureHeight() < minTextureSize || texture.GetMaxTextureWidth() < minTextureSize) {
            if (state.ShowBox) {
                const std::string size = std::to_string(minTextureSize);
                state.ShowBox("Unable to Load Graphics",
                              "This computer's graphics card indicates that it is not able\r\nto work with textures "
                              "of the size needed by the game (" +
                                  size + "x" + size + ").");
            }
            return false;
        }
    }
    return true;
}

bool ShowEngineLogo(GameState& state) {
    state.Engine->PylShowLogo();
    return !plat::QuitRequested();
}

bool ShowTitleSplash(GameState& state, const std::string& titlePath) {
    pyl::PylarnEngine& engine = *state.Engine;
    if (!engine.Texture().Load(kTextureSplash, titlePath, -1, true, 0)) return !plat::QuitRequested();
    const float left = static_cast<float>(state.ScreenWidth / 2 - 400);
    const float right = static_cast<float>(state.ScreenWidth / 2);
    const float top = static_cast<float>(state.ScreenHeight / 2 - 125);
    float splashTime = 0.0F;
    // One frame; false once the player asked to quit, which ends the splash.
    const auto frame = [&](float alpha, auto&& clockStep) {
        engine.Scene().Begin();
        engine.Scene().SetBackgroundColor(0, 0, 0);
        engine.Texture().RenderFaster(kTextureSplash, 0, 0, 400, 250, left, top, alpha, 0.0F);
        engine.Texture().RenderFaster(kTextureSplash, 0, 250, 400, 250, right, top, alpha, 0.0F);
        clockStep();
        engine.Scene().Render();
        plat::PumpWindowSystemEvents();
        return !plat::QuitRequested();
    };
    while (splashTime < 2000.0F) {
        if (!frame(splashTime / 2000.0F * 255.0F, [&] { splashTime += engine.Delta(); })) return false;
    }
    while (splashTime < 3000.0F) {
        if (!frame(255.0F, [&] { splashTime += engine.Delta(); })) return false;
    }
    splashTime = 2000.0F;
    while (splashTime != 0.0F) {
        if (!frame(splashTime / 2000.0F * 255.0F, [&] {
                splashTime -= engine.Delta();
                if (splashTime < 0.0F) splashTime = 0.0F;
            })) {
            return false;
        }
    }
    return true;
}

void ShutDownEngine(GameState& state) {
    if (state.Engine) state.Engine->Terminate();
    plat::PumpWindowEvents();
    state.Window.reset();
}

}  // namespace vostrel
