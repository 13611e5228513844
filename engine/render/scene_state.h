// Scene settings in the engine context: clear flags, background colour and flash, overlay, gamma,
// viewport, screenshot counter, device-reset flag. All zero, false or empty until set.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/engine_settings.h"
#include "pylplatform/gfx/gfx_types.h"
#include "pylplatform/gfx/surface.h"

namespace pyl {

struct SceneState {
    std::int32_t ClearFlags = 0;       // clear flags of Scene::Begin (PylClearFlags); 0 skips the clear
    std::int32_t BackgroundColor = 0;  // ARGB clear colour
    bool SceneInfo = false;            // the information overlay is drawn
    std::string OverlayText;           // the overlay's last text
    bool BackgroundFlashOn = false;
    float BackgroundFlashSpeed = 0.0F;  // fall of each component per millisecond
    float BackgroundFlashRed = 0.0F;    // current flash components, 0 to 255
    float BackgroundFlashGreen = 0.0F;
    float BackgroundFlashBlue = 0.0F;
    bool GammaFading = false;
    float GammaSpeed = 0.0F;  // signed change of the gamma factor per millisecond
    float GammaTarget = 0.0F;
    float GammaCurrent = 0.0F;
    plat::gfx::GammaRamp GammaRamp{};                      // the ramp last given to the device
    plat::gfx::Viewport Viewport{0, 0, 0, 0, 0.0F, 0.0F};  // the viewport last set by SetClipArea
    std::int32_t ScreenShotCounter = 0;
    bool DeviceWasReset = false;
};

// Engine-internal procedures of the frame cycle.

struct FrameTiming;
struct RenderContext;
class SessionLog;

// Every slot of the frame-time history = 1000 / framesPerSecond (at least 1), rounded halves to even.
void InitFrameTimeHistory(FrameTiming& timing, std::int32_t framesPerSecond);
// Steps 2 to 7 of drawing into a texture: `surface` becomes the context's render target (without depth
// buffer), cleared with `clearFlags` and `color` unless they are 0, and the scene and batch are opened on it.
void StartRenderToSurface(RenderContext& context, const std::shared_ptr<plat::gfx::Surface>& surface,
                          std::int32_t clearFlags, std::int32_t color);
// The worker of SaveScreenShot: an empty name saves to "screen<n>.bmp" in the engine's path.
bool SaveBackBufferToFile(RenderContext& context, const EngineSettings& engine, const SessionLog& log,
                          std::string_view fileName);
// The overlay's text for the state of the context.
std::string BuildOverlayText(const RenderContext& context);

}  // namespace pyl
