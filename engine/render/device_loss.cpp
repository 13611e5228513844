// Device loss and recovery: Scene::Lost, Scene::DeviceLost and Scene::IsDeviceReset, and the full restore
// behind them. Every loaded texture is saved to a work file while its pixels are still at hand, the whole
// graphics side and the input devices are closed and opened again, and the textures come back from the
// work files. Music and sounds halt while the device is away and go on after a successful restore.
#include "render/device_loss.h"

#include <algorithm>
#include <memory>
#include <string>

#include "core/core_context.h"
#include "core/engine_error.h"
#include "core/helpers.h"
#include "core/session_log.h"
#include "pylengine/scene.h"
#include "pylplatform/gfx/image_load.h"
#include "pylplatform/system/clock.h"
#include "pylplatform/system/files.h"
#include "pylplatform/window/window.h"
#include "render/device_startup.h"
#include "render/font_table.h"
#include "render/graphics_objects.h"
#include "render/render_context.h"
#include "render/texture_internal.h"
#include "render/texture_table.h"

namespace pyl {

namespace gfx = plat::gfx;

namespace {

constexpr std::int32_t kLostPollMs = 250;  // sleep between questions while the device is lost
constexpr std::int32_t kSettleMs = 250;    // busy wait after a restore before the sound goes on
constexpr std::int32_t kErrInvalidProcedureCall = 5;

enum class LossOutcome { Usable, Restored, Failed };

// Restores a render-target slot: an empty render target of the slot's size in the format of the slot
// below (the slot's own recorded format in slot 1, 32-bit ARGB when that is unknown); its picture comes
// back from the work file when one was saved.
void RestoreRenderTarget(const RenderContext& context, const EngineSettings& engine, std::int32_t index,
                         TextureSlot& slot) {
    const TextureTable& table = context.Textures;
    gfx::Format format = gfx::kFormatA8R8G8B8;
    if (index == 1) {
        if (slot.Format != gfx::kFormatUnknown) format = slot.Format;
    } else {
        const gfx::Texture* below = table.Find(index - 1)->Texture.get();
        if (below == nullptr) throw EngineError("pylengine", kErrObjectNotSet, "The slot below holds no texture.");
        format = below->GetFormat();
    }
    std::shared_ptr<gfx::Texture> made;
    CheckGraphics(
        RequireDevice(context.Graphics)
            .CreateTexture(slot.Width, slot.Height, 1, gfx::kUsageRenderTarget, format, gfx::kPoolDefault, made),
        "D3DXCreateTexture");
    const std::string path = TextureWorkFilePath(engine, index);
    if (plat::IsRegularFile(path)) {
        gfx::Image image;
        CheckImageResult(gfx::LoadImageFile(path, image));
        if (image.width != slot.Width || image.height != slot.Height) {
            throw EngineError("pylengine", kErrInvalidProcedureCall, "The work file does not fit its render target.");
        }
        std::copy(image.pixels.begin(), image.pixels.end(), made->Level0().Data());
        plat::DeleteFile(path);
    }
    slot.Texture = made;
}

// Waits for the device to come back and restores it. The wait ends on every answer of the device.
LossOutcome HandleDeviceLoss(RenderContext& context, const EngineSettings& engine, const SessionLog& log) {
    plat::PumpWindowEvents();
    std::shared_ptr<gfx::Device> device = context.Graphics.Direct3DDevice8;
    if (device == nullptr) return LossOutcome::Usable;
    gfx::Result answer = device->TestCooperativeLevel();
    if (answer == gfx::kOk) return LossOutcome::Usable;

    const FrameServices& services = context.Services;
    if (services.HaltMedia != nullptr) services.HaltMedia();
    for (;;) {
        plat::PumpWindowEvents();
        answer = device->TestCooperativeLevel();
        if (answer != gfx::kErrDeviceLost) break;
        plat::SleepMs(kLostPollMs);
    }
    device.reset();  // the restore closes the device: hold no reference to it

    LossOutcome outcome = LossOutcome::Failed;
    if (answer == gfx::kOk) {
        outcome = LossOutcome::Usable;  // back without a reset: nothing to rebuild
    } else if (answer == gfx::kErrDeviceNotReset) {
        outcome = RestoreLostDevice(context, engine, log) ? LossOutcome::Restored : LossOutcome::Failed;
    } else {
        log.WriteErrorBlock(
            ErrorHeading("private_init_restore"), {},
            {"Device.TestCooperativeLevel", answer, "The device gave an answer other than lost or reset."});
    }
    if (outcome != LossOutcome::Failed) {
        WaitMilliseconds(kSettleMs);
        if (services.ResumeMedia != nullptr) services.ResumeMedia();
    }
    return outcome;
}

}  // namespace

std::string TextureWorkFilePath(const EngineSettings& engine, std::int32_t index) {
    return engine.Path + "pylrestore" + std::to_string(index) + ".dds";
}

bool BackupTexturesToDisk(const TextureTable& textures, const EngineSettings& engine, const SessionLog& log) {
    bool result = true;
    try {
        const std::int32_t count = textures.MaxTextures();
        for (std::int32_t i = 1; i <= count; ++i) {
            const TextureSlot& slot = *textures.Find(i);
            if (!slot.Loaded) continue;
            // A work file left from an earlier loss must never stand in for a save that fails now.
            const std::string path = TextureWorkFilePath(engine, i);
            plat::DeleteFile(path);
            if (!SaveTextureToFile(textures, engine, log, i, path, true, PylTextureSaveFormat::DDS)) result = false;
        }
    } catch (...) {
        return false;
    }
    return result;
}

bool RestoreTexturesFromDisk(RenderContext& context, const EngineSettings& engine, const SessionLog& log) {
    try {
        TextureTable& table = context.Textures;
        for (std::int32_t i = 1; i <= table.MaxTextures(); ++i) {
            TextureSlot& slot = *table.Find(i);
            if (!slot.Loaded) continue;
            if (slot.IsRenderTarget) {
                RestoreRenderTarget(context, engine, i, slot);
                continue;
            }
            // The colour key was applied when the texture was first made; a created texture may hold the
            // key colour on purpose. The work file is taken as it stands.
            const std::string path = TextureWorkFilePath(engine, i);
            std::shared_ptr<gfx::Texture> texture;
            CheckImageResult(gfx::CreateTextureFromFile(RequireDevice(context.Graphics), path, gfx::kImageSizeFromFile,
                                                        gfx::kImageSizeFromFile, gfx::kPoolManaged, 0, texture));
            slot.Texture = texture;
            plat::DeleteFile(path);
        }
        return true;
    } catch (...) {
        log.WriteErrorBlock(ErrorHeading("init_texturesbackup"), {}, CurrentErrorDetails());
        return false;
    }
}

bool RestoreLostDevice(RenderContext& context, const EngineSettings& engine, const SessionLog& log) {
    try {
        log.Write("Device lost. Attempting full restore.");
        ReleaseFontCopySurfaces(context.Fonts);
        BackupTexturesToDisk(context.Textures, engine, log);
        ReleaseAllTextures(context);
        const FrameServices& services = context.Services;
        if (services.ReleaseInput != nullptr) services.ReleaseInput();
        ReleaseDirect3D(context.Graphics);
        const auto inputBack = [&] { return services.RestartInput == nullptr || services.RestartInput(); };
        if (InitDirect3DDevice(context, engine, log) && inputBack() && RestoreTexturesFromDisk(context, engine, log)) {
            CheckGraphics(RequireDevice(context.Graphics).GetRenderTarget(context.Graphics.SavedBackBuffer),
                          "Device.GetRenderTarget");
            log.Write("Device restored ok.");
            return true;
        }
        log.WriteErrorBlock(ErrorHeading("private_init_restore"), {}, {});
    } catch (...) {
        log.WriteErrorBlock(ErrorHeading("private_init_restore"), {}, CurrentErrorDetails());
    }
    return false;
}

bool Scene::Lost() {
    RenderContext& context = RenderContext::Current();
    const CoreContext& core = CoreContext::Current();
    const LossOutcome outcome = HandleDeviceLoss(context, core.Settings, SessionLog(core));
    if (outcome != LossOutcome::Usable) context.Scene.DeviceWasReset = true;
    return outcome == LossOutcome::Failed;
}

std::int32_t Scene::DeviceLost() {
    const CoreContext& core = CoreContext::Current();
    switch (HandleDeviceLoss(RenderContext::Current(), core.Settings, SessionLog(core))) {
        case LossOutcome::Usable:
            return 0;
        case LossOutcome::Failed:
            return 1;
        case LossOutcome::Restored:
            break;
    }
    return 2;
}

bool Scene::IsDeviceReset() {
    bool& flag = RenderContext::Current().Scene.DeviceWasReset;
    const bool wasReset = flag;
    flag = false;
    return wasReset;
}

}  // namespace pyl
