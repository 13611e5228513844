// Scene members that step outside the normal frame: drawing into a texture, handing the device to the
// program (hooks), and screenshots of the back buffer.
#include <string>

#include "core/core_context.h"
#include "core/engine_error.h"
#include "core/session_log.h"
#include "pylengine/scene.h"
#include "pylplatform/gfx/image_save.h"
#include "render/draw_state.h"
#include "render/graphics_objects.h"
#include "render/render_context.h"
#include "render/texture_table.h"

namespace pyl {

namespace gfx = plat::gfx;

namespace {

constexpr std::int32_t kErrSubscriptOutOfRange = 9;

// Level 0 of the render-target texture in slot `index`.
std::shared_ptr<gfx::Surface> SlotRenderSurface(const TextureTable& textures, std::int32_t index) {
    // An empty slot and an ordinary texture raise the same error. The surface is returned as a
    // shared pointer, so the context can hold it while it is the target.
    const gfx::Texture* texture = SlotTextureOrNull(textures, index);
    if (texture == nullptr || !texture->Level0().IsRenderTarget()) {
        throw EngineError("Scene.RenderToTextureStart", kErrSubscriptOutOfRange,
                          "Texture slot " + std::to_string(index) + " holds no render-target texture.");
    }
    return texture->Level0Shared();
}

// The batch draws inside the scene, so it is ended first; OpenFrame goes the other way round. Both
// expect the frame to be in the opposite state when called.
void CloseFrame(const GraphicsObjects& graphics, gfx::Device& device) {
    CheckGraphics(RequireSpriteBatch(graphics).End(), "SpriteBatch.End");
    CheckGraphics(device.EndScene(), "Device.EndScene");
}

void OpenFrame(const GraphicsObjects& graphics, gfx::Device& device) {
    CheckGraphics(device.BeginScene(), "Device.BeginScene");
    CheckGraphics(RequireSpriteBatch(graphics).Begin(), "SpriteBatch.Begin");
}

}  // namespace

// Must be called between Begin and Render, with scene and batch open. There is room for one saved
// target only, so each start needs its RenderToTextureEnd before the next: a second start would
// save the first texture as the target to return to.
void StartRenderToSurface(RenderContext& context, const std::shared_ptr<gfx::Surface>& surface, std::int32_t clearFlags,
                          std::int32_t color) {
    GraphicsObjects& graphics = context.Graphics;
    gfx::Device& device = RequireDevice(graphics);
    graphics.RenderToTextureSurface = surface;
    CheckGraphics(device.GetRenderTarget(graphics.SavedRenderTarget), "Device.GetRenderTarget");
    // RenderToTextureEnd tests the same setting again, so it must not change between the two
    // calls.
    if (context.Device.EnableDepthStencil) {
        CheckGraphics(device.GetDepthStencilSurface(graphics.SavedDepthStencil), "Device.GetDepthStencilSurface");
    }
    CloseFrame(graphics, device);
    CheckGraphics(device.SetRenderTarget(graphics.RenderToTextureSurface, nullptr), "Device.SetRenderTarget");
    // Runs after the switch, so it clears the texture and leaves the picture already drawn on the
    // saved target alone.
    if (clearFlags != 0) {
        CheckGraphics(device.Clear(static_cast<std::uint32_t>(clearFlags), static_cast<std::uint32_t>(color), 1.0F, 0),
                      "Device.Clear");
    }
    OpenFrame(graphics, device);
}

// The slot is checked before StartRenderToSurface runs, so a bad index raises with the frame still
// open and the target unchanged.
void Scene::RenderToTextureStart(std::int32_t textureIndex, PylClearFlags clearFlags, std::int32_t backGroundColor) {
    RenderContext& context = RenderContext::Current();
    StartRenderToSurface(context, SlotRenderSurface(context.Textures, textureIndex),
                         static_cast<std::int32_t>(clearFlags), backGroundColor);
}

// Closing the frame first completes the drawing into the texture before the old target returns.
// Nothing is cleared, so the normal frame goes on over what it had already drawn.
void Scene::RenderToTextureEnd() {
    RenderContext& context = RenderContext::Current();
    GraphicsObjects& graphics = context.Graphics;
    gfx::Device& device = RequireDevice(graphics);
    CloseFrame(graphics, device);
    CheckGraphics(device.SetRenderTarget(graphics.SavedRenderTarget,
                                         context.Device.EnableDepthStencil ? graphics.SavedDepthStencil : nullptr),
                  "Device.SetRenderTarget");
    OpenFrame(graphics, device);
}

// Ends the batch but leaves the scene open, so the program can draw with the device directly until
// HookEnd. The two blend states give it usual alpha blending: source times alpha plus destination
// times one minus alpha.
void Scene::HookStart() {
    const GraphicsObjects& graphics = RenderContext::Current().Graphics;
    CheckGraphics(RequireSpriteBatch(graphics).End(), "SpriteBatch.End");
    gfx::Device& device = RequireDevice(graphics);
    // Straight to the device: the blend-state cache is left as it is, and HookEnd resets it.
    CheckGraphics(device.SetRenderState(gfx::kRsSrcBlend, gfx::kBlendSrcAlpha), "Device.SetRenderState");
    CheckGraphics(device.SetRenderState(gfx::kRsDestBlend, gfx::kBlendInvSrcAlpha), "Device.SetRenderState");
}

// The program may have changed blend states behind the cache's back, so the cache is reset once
// the batch is open again.
void Scene::HookEnd() {
    RenderContext& context = RenderContext::Current();
    CheckGraphics(RequireSpriteBatch(context.Graphics).Begin(), "SpriteBatch.Begin");
    ResetBlendStateCache(context.BlendCache);
}

bool Scene::SaveScreenShot(std::string_view fullFilePath) {
    const CoreContext& core = CoreContext::Current();
    return SaveBackBufferToFile(RenderContext::Current(), core.Settings, SessionLog(core), fullFilePath);
}

bool SaveBackBufferToFile(RenderContext& context, const EngineSettings& engine, const SessionLog& log,
                          std::string_view fileName) {
    // Every call counts, also one with a name or one that fails. If the first two calls had names,
    // a third without one writes "screen3.bmp". The path is joined without a separator, so
    // engine.Path has to end in one.
    const std::int32_t counter = ++context.Scene.ScreenShotCounter;
    const std::string file =
        fileName.empty() ? engine.Path + "screen" + std::to_string(counter) + ".bmp" : std::string(fileName);
    // The file name is built before the try block so that the log entry can show it. A missing
    // device, a failed back-buffer read and a failed save all end in the log and a false result
    // instead of an exception.
    try {
        std::shared_ptr<gfx::Surface> backBuffer;
        CheckGraphics(RequireDevice(context.Graphics).GetBackBuffer(0, backBuffer), "Device.GetBackBuffer");
        const gfx::Rect screen{0, 0, context.Device.ScreenWidth, context.Device.ScreenHeight};
        CheckGraphics(gfx::SaveSurfaceToFile(file, gfx::kImageFileBmp, *backBuffer, &screen), "SaveSurfaceToFile");
        return true;
    } catch (...) {
        log.WriteErrorBlock(ErrorHeading("ModSaveScreenShot"), {"File: " + file}, CurrentErrorDetails());
        return false;
    }
}

}  // namespace pyl
