// The engine's logo splash and logo saving: PylarnEngine::PylShowLogo fades the embedded logo in at the
// centre of the screen, sweeps a highlight across it to the right and back and fades it out;
// PylarnEngine::PylSaveLogo writes the image where its caller says.
//
// The splash keeps the window answering: every frame handles the window system's events, and a request to
// close the window or to quit ends the splash after that frame, without the settling frames.
//
// The splash loads the logo through the texture table, which reads files: the image is written to a
// private work folder of its own (never the library's folder) and removed with it afterwards, also when
// the splash fails part-way.
#include "render/logo.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "core/engine_error.h"
#include "pylengine/pylarn_engine.h"
#include "pylengine/pylengine.h"
#include "pylplatform/system/files.h"
#include "pylplatform/window/window.h"
#include "render/render_context.h"
#include "session/startup_frames.h"

namespace pyl {

namespace {

constexpr std::int32_t kErrFileAccess = 75;
constexpr std::int32_t kErrResourceNotFound = 326;
constexpr std::int32_t kLogoSlot = 1;
constexpr char kLogoFileName[] = "pyl.jpg";

// Source rectangles of the logo and of the highlight inside the image.
constexpr std::int32_t kLogoWidth = 256;
constexpr std::int32_t kLogoHeight = 130;
constexpr std::int32_t kHighlightX = 10;
constexpr std::int32_t kHighlightY = 135;
constexpr std::int32_t kHighlightSide = 60;

constexpr std::int32_t kBlendSrcAlpha = 5;
constexpr std::int32_t kBlendInvSrcAlpha = 6;
constexpr std::int32_t kBlendDestAlpha = 7;
constexpr std::int32_t kBlendDestColor = 9;

// Per-millisecond rates of the splash: fade in, sweep, fade out.
constexpr float kFadeInRate = 0.2F;
constexpr float kSweepRate = 0.4F;
constexpr float kFadeOutRate = 0.3F;

bool PathIsTaken(const std::string& path) {
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found;
}

}  // namespace

void WriteResourceToFile(std::int16_t resourceId, const std::string& fileName) {
    if (resourceId != kLogoResourceId) {
        throw EngineError("pylengine", kErrResourceNotFound, "Resource with this identifier not found");
    }
    const std::string path = plat::NativePath(fileName);
    if (PathIsTaken(path)) return;
    const std::span<const std::uint8_t> bytes = LogoImageBytes();
    plat::PendingFile file(path);
    if (!file.IsOpen() || !file.Out().WriteAt(0, bytes.data(), bytes.size()) || !file.Commit()) {
        throw EngineError("pylengine", kErrFileAccess, "Path/File access error");
    }
}

void PylarnEngine::PylShowLogo() {
    RenderContext& context = RenderContext::Current();
    const float cx = static_cast<float>(Lib().GetScreenWidth() / 2);
    const float cy = static_cast<float>(Lib().GetScreenHeight() / 2);

    const plat::WorkFolder work;
    if (!work.IsValid()) throw EngineError("pylengine", kErrFileAccess, "Path/File access error");
    const std::string logoFile = work.Path() + "/" + kLogoFileName;
    WriteResourceToFile(kLogoResourceId, logoFile);
    static_cast<void>(Texture().Load(kLogoSlot, logoFile, -1, true, 0));

    const bool overlay = context.Scene.SceneInfo;
    const bool cursor = Mouse().Enabled();
    context.Scene.SceneInfo = false;
    Mouse().Enabled(false);

    int phase = 1;
    float alpha = 0.0F;
    float highlightX = 0.0F;
    const auto drawHighlight = [&] {
        Texture().Render(kLogoSlot, kHighlightX, kHighlightY, kHighlightSide, kHighlightSide, highlightX, cy, 255.0F,
                         0.0F, 4.0F, 4.0F, false, 0.0F, 2.0F, 2.0F, 1.0F, 1.0F, 0.0F, 255.0F, 255.0F, 255.0F,
                         kBlendDestColor, kBlendDestAlpha);
    };
    bool done = false;
    while (!done) {
        Scene().Begin();
        Texture().Render(kLogoSlot, 0, 0, kLogoWidth, kLogoHeight, cx, cy, alpha, 0.0F, 1.0F, 1.0F, false, 0.0F, 2.0F,
                         2.0F, 1.0F, 1.0F, 0.0F, 255.0F, 255.0F, 255.0F, kBlendSrcAlpha, kBlendInvSrcAlpha);
        const float d = Delta();
        switch (phase) {
            case 1:
                alpha += d * kFadeInRate;
                if (alpha > 255.0F) {
                    alpha = 255.0F;
                    highlightX = cx - 256.0F;
                    phase = 2;
                }
                break;
            case 2:
                drawHighlight();
                highlightX += d * kSweepRate;
                if (highlightX > cx + 256.0F) {
                    highlightX = cx + 256.0F;
                    phase = 3;
                }
                break;
            case 3:
                drawHighlight();
                highlightX -= d * kSweepRate;
                if (highlightX < cx - 256.0F) phase = 4;
                break;
            default:
                alpha -= d * kFadeOutRate;
                if (alpha < 0.0F) {
                    alpha = 0.0F;
                    done = true;
                }
                break;
        }
        Scene().Render();
        plat::PumpWindowSystemEvents();
        if (plat::QuitRequested()) done = true;
    }

    plat::DeleteFile(logoFile);
    if (!plat::QuitRequested()) FlushStartupFrames(context.Scene);
    context.Scene.SceneInfo = overlay;
    Mouse().Enabled(cursor);
}

void PylarnEngine::PylSaveLogo(std::string_view filePath) {
    WriteResourceToFile(kLogoResourceId, std::string(filePath) + kLogoFileName);
}

}  // namespace pyl
