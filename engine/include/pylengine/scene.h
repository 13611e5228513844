// Scene: the frame cycle. Begin opens a frame (input poll, interval timers, background flash, clear, the
// device's scene and the one sprite batch); Render closes it (batch and scene, overlay, gamma fade,
// present, frame-rate limit, frames per second, the music check once a second, and Delta, the frame step
// every motion multiplies by). Also clear flags, background colour and flash, gamma, the clip area, the
// render-state reset, drawing into a texture, handing the device to the program, and screenshots.
//
// A program runs each frame as Begin, its own drawing, Render. Scene objects keep no state: every member
// acts on the SceneState and FrameTiming of the calling thread's engine context.
//
// Failures: Begin ignores every failure of its steps. Render, SetClipArea, ResetRenderStates,
// SetGammaFading, RenderToTextureStart/End and HookStart/End catch nothing: a failing device call raises
// EngineError to the caller. A present that finds the device lost is not a failure; the next device-loss
// check of the frame deals with it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "pylengine/export.h"

namespace plat::gfx {
class Device;
class Direct3D;
class Surface;
}  // namespace plat::gfx

namespace pyl {

enum class PylClearFlags : std::int32_t {
    TargetNotCleared = 0,
    Target = 1,
    TargetAndZBuffer = 3,
    TargetAndStencil = 5,
    TargetAndZbufferAndStencil = 7,
};

class PYL_API Scene {
public:
    // The default render states again (unless the engine's BypassRenderStateReset is set).
    void ResetRenderStates();
    // The flags Begin clears with; TargetNotCleared keeps the last frame's picture.
    void SetClearFlags(PylClearFlags flag);
    // A linear gamma ramp of slope `gammaFactor` (1.0 leaves colours unchanged). False, changing nothing,
    // when the device cannot set a full-screen gamma ramp.
    [[nodiscard]] bool SetGammaCorrection(float gammaFactor = 1.0F);
    // From the next Begin the background shows this colour, each component falling by `speed` x Delta a
    // frame until all are 0; the background then stays black.
    void SetBackgroundFlash(float r, float g, float b, float speed);
    // The engine's graphics device and root, shared; a program may draw with them between HookStart and
    // HookEnd.
    [[nodiscard]] std::shared_ptr<plat::gfx::Device> GetDirect3DDevice8() const;
    [[nodiscard]] std::shared_ptr<plat::gfx::Direct3D> GetDirect3D8() const;
    // Ends the frame: see the file comment. Holds the frame-rate limit and stretches a frame shorter than
    // the average of the last ten to that average, sleeping for most of a wait and spinning only its
    // last millisecond.
    void Render();
    // The frame-rate pair. Assigning sets the limit: `rate` frames per second (1 and up), or, below 1, no
    // further limit after the frame already due; either way the frame-time history starts over from the
    // new period (20 ms without a limit). Reading gives the frames counted in the last complete window of
    // a second (0 until one has passed).
    void FrameRate(std::int32_t rate);
    [[nodiscard]] std::int32_t FrameRate() const;
    // Fades the gamma factor from `gammaStart` to `gammaEnd` by `speed` per millisecond of Delta, one step
    // per Render.
    void SetGammaFading(float gammaStart, float gammaEnd, float speed = 0.001F);
    [[nodiscard]] bool IsGammaFading() const;
    // The information overlay (frames per second, active sprites, mouse, map camera and tile).
    [[nodiscard]] bool SceneInfo() const;
    void SceneInfo(bool value);
    // The clear colour, opaque, from components 0 to 255.
    void SetBackgroundColor(std::int16_t r, std::int16_t g, std::int16_t b);
    // Opens the frame: see the file comment.
    void Begin();
    // Draws are clipped to this rectangle from now on.
    void SetClipArea(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);

    // Between Begin and Render: every draw lands in the render-target texture of slot `textureIndex`
    // until RenderToTextureEnd, which brings back the render target (and depth buffer) in use before.
    void RenderToTextureStart(std::int32_t textureIndex, PylClearFlags clearFlags = PylClearFlags::Target,
                              std::int32_t backGroundColor = -16777216);
    void RenderToTextureEnd();
    // Closes the sprite batch and sets the default blend pair on the device, so the program can draw with
    // the device itself; HookEnd reopens the batch and makes the next engine draw send its blend states.
    void HookStart();
    void HookEnd();
    // Saves the back buffer (the screen size of the device settings) as a bitmap: to `fullFilePath`
    // unchanged, or by default to "screen" + a counter + ".bmp" in the engine's path. The counter counts
    // every call. Logs a failure and answers false.
    [[nodiscard]] bool SaveScreenShot(std::string_view fullFilePath = "");

    // Called first in every frame: pumps the window events and, when the display device is lost, halts
    // music and sounds, waits (sleeping 250 ms between questions) until the device can be reset, restores
    // it with every texture and resumes the sound. True only when a restore failed. Every loss sets the
    // flag IsDeviceReset reads.
    [[nodiscard]] bool Lost();
    // The same without the flag: 0 the device was usable, 1 lost and the restore failed, 2 lost and restored.
    [[nodiscard]] std::int32_t DeviceLost();
    // True once after a loss (Lost): the program redraws what lives only in render targets.
    [[nodiscard]] bool IsDeviceReset();
};

}  // namespace pyl
