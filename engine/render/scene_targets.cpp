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
std::shared_ptr<gfx::Surface> SlotRenderSurface(std::int32_t index) {
    const gfx::Texture* texture = SlotTextureOrNull(index);
    if (texture == nullptr || !texture->Level0().IsRenderTarget()) {
        throw EngineError("Scene.RenderToTextureStart", kErrSubscriptOutOfRange,
                          "Texture slot " + std::to_string(index) + " holds no render-target texture.");
    }
    return texture->Level0Shared();
}

void CloseFrame(gfx::Device& device) {
    CheckGraphics(RequireSpriteBatch().End(), "SpriteBatch.End");
    CheckGraphics(device.EndScene(), "Device.EndScene");
}

void OpenFrame(gfx::Device& device) {
    CheckGraphics(device.BeginScene(), "Device.BeginScene");
    CheckGraphics(RequireSpriteBatch().Begin(), "SpriteBatch.Begin");
}

}  // namespace

void StartRenderToSurface(const std::shared_ptr<gfx::Surface>& surface, std::int32_t clearFlags, std::int32_t color) {
    RenderContext& context = RenderContext::Current();
    GraphicsObjects& graphics = context.Graphics;
    gfx::Device& device = RequireDevice();
    graphics.RenderToTextureSurface = surface;
    CheckGraphics(device.GetRenderTarget(graphics.SavedRenderTarget), "Device.GetRenderTarget");
    if (context.Device.EnableDepthStencil) {
        CheckGraphics(device.GetDepthStencilSurface(graphics.SavedDepthStencil), "Device.GetDepthStencilSurface");
    }
    CloseFrame(device);
    CheckGraphics(device.SetRenderTarget(graphics.RenderToTextureSurface, nullptr), "Device.SetRenderTarget");
    if (clearFlags != 0) {
        CheckGraphics(device.Clear(static_cast<std::uint32_t>(clearFlags), static_cast<std::uint32_t>(color), 1.0F, 0),
                      "Device.Clear");
    }
    OpenFrame(device);
}

void Scene::RenderToTextureStart(std::int32_t textureIndex, PylClearFlags clearFlags, std::int32_t backGroundColor) {
    StartRenderToSurface(SlotRenderSurface(textureIndex), static_cast<std::int32_t>(clearFlags), backGroundColor);
}

void Scene::RenderToTextureEnd() {
    RenderContext& context = RenderContext::Current();
    GraphicsObjects& graphics = context.Graphics;
    gfx::Device& device = RequireDevice();
    CloseFrame(device);
    CheckGraphics(device.SetRenderTarget(graphics.SavedRenderTarget,
                                         context.Device.EnableDepthStencil ? graphics.SavedDepthStencil : nullptr),
                  "Device.SetRenderTarget");
    OpenFrame(device);
}

void Scene::HookStart() {
    CheckGraphics(RequireSpriteBatch().End(), "SpriteBatch.End");
    gfx::Device& device = RequireDevice();
    // Straight to the device: the blend-state cache is left as it is, and HookEnd resets it.
    CheckGraphics(device.SetRenderState(gfx::kRsSrcBlend, gfx::kBlendSrcAlpha), "Device.SetRenderState");
    CheckGraphics(device.SetRenderState(gfx::kRsDestBlend, gfx::kBlendInvSrcAlpha), "Device.SetRenderState");
}

void Scene::HookEnd() {
    CheckGraphics(RequireSpriteBatch().Begin(), "SpriteBatch.Begin");
    ResetBlendStateCache();
}

bool Scene::SaveScreenShot(std::string_view fullFilePath) {
    return SaveBackBufferToFile(fullFilePath);
}

bool SaveBackBufferToFile(std::string_view fileName) {
    RenderContext& context = RenderContext::Current();
    const std::int32_t counter = ++context.Scene.ScreenShotCounter;
    const std::string file = fileName.empty()
                                 ? CoreContext::Current().Settings.Path + "screen" + std::to_string(counter) + ".bmp"
                                 : std::string(fileName);
    try {
        std::shared_ptr<gfx::Surface> backBuffer;
        CheckGraphics(RequireDevice().GetBackBuffer(0, backBuffer), "Device.GetBackBuffer");
        const gfx::Rect screen{0, 0, context.Device.ScreenWidth, context.Device.ScreenHeight};
        CheckGraphics(gfx::SaveSurfaceToFile(file, gfx::kImageFileBmp, *backBuffer, &screen), "SaveSurfaceToFile");
        return true;
    } catch (...) {
        WriteErrorBlock(ErrorHeading("ModSaveScreenShot"), {"File: " + file}, CurrentErrorDetails());
        return false;
    }
}

}  // namespace pyl
