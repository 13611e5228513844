// The root object: its service properties, the session-wide values, the start of a session (Initialize,
// InitDevice and its start-up frames) and its end (Terminate).
#include "pylengine/pylarn_engine.h"

#include <string>
#include <utility>

#include "core/engine_error.h"
#include "core/helpers.h"
#include "core/math_tables.h"
#include "core/session_log.h"
#include "core/unpacked_file_list.h"
#include "core/version.h"
#include "input/input_devices.h"
#include "pylengine/pylengine.h"
#include "pylplatform/input/input_script_file.h"
#include "pylplatform/system/clock.h"
#include "pylplatform/system/random.h"
#include "render/device_startup.h"
#include "render/font_table.h"
#include "render/graphics_objects.h"
#include "session/engine_context.h"
#include "session/startup_frames.h"

namespace pyl {

namespace {

template <class Service>
Service& Obtain(std::shared_ptr<Service>& slot) {
    if (!slot) slot = std::make_shared<Service>();
    return *slot;
}

// Runs one shut-down step; a failure of the step is dropped so that the next one still runs.
template <class Step>
void RunIgnoringFailure(Step&& step) {
    try {
        step();
    } catch (...) {
    }
}

}  // namespace

PylarnEngine::PylarnEngine() {
    EngineContext& context = EngineContext::Current();
    context.Log.LogState = true;
    context.Device.Adapter = 0;
}

PylarnEngine::~PylarnEngine() = default;

#define PYL_SERVICE_PROPERTY(Name, member)                         \
    ::pyl::Name& PylarnEngine::Name() {                            \
        return Obtain(member);                                     \
    }                                                              \
    void PylarnEngine::Name(std::shared_ptr<::pyl::Name> object) { \
        member = std::move(object);                                \
    }

PYL_SERVICES(PYL_SERVICE_PROPERTY)

#undef PYL_SERVICE_PROPERTY

void PylarnEngine::Log(std::string_view txt, bool resetLog) {
    SessionLog(EngineContext::Current()).Write(txt, resetLog);
}

float PylarnEngine::Delta() const {
    return EngineContext::Current().Timing.Delta;
}
void PylarnEngine::Delta(float value) {
    EngineContext::Current().Timing.Delta = value;
}

bool PylarnEngine::LogState() const {
    return EngineContext::Current().Log.LogState;
}
void PylarnEngine::LogState(bool value) {
    EngineContext::Current().Log.LogState = value;
}

const std::string& PylarnEngine::Path() const {
    return EngineContext::Current().Settings.Path;
}
void PylarnEngine::Path(std::string_view value) {
    // An empty text leaves the path unset rather than making it the root folder, where the log and
    // Lib::FileDelete would otherwise reach.
    std::string path(value);
    if (!path.empty() && path.back() != '/') path += '/';
    EngineContext::Current().Settings.Path = std::move(path);
}

const std::string& PylarnEngine::LogPath() const {
    return EngineContext::Current().Log.Folder;
}
void PylarnEngine::LogPath(std::string_view value) {
    std::string folder(value);
    if (!folder.empty() && folder.back() != '/') folder += '/';
    EngineContext::Current().Log.Folder = std::move(folder);
}

std::int32_t PylarnEngine::Tick() const {
    return GetTickMs();
}

std::int32_t PylarnEngine::PylVersionVal() const {
    // Characters 1, 3 and 5 of the version text, read as one decimal number.
    const std::string version = PylVersion();
    std::string digits;
    for (std::size_t i = 0; i < version.size() && i <= 4; i += 2) digits += version[i];
    return std::stoi(digits);
}

float PylarnEngine::Rx() const {
    return EngineContext::Current().Direction.Rx;
}
float PylarnEngine::Ry() const {
    return EngineContext::Current().Direction.Ry;
}

std::string PylarnEngine::PylVersion() const {
    return std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor) + "." + std::to_string(kVersionRevision);
}

bool PylarnEngine::BypassRenderStateReset() const {
    return EngineContext::Current().Settings.BypassRenderStateReset;
}
void PylarnEngine::BypassRenderStateReset(bool value) {
    EngineContext::Current().Settings.BypassRenderStateReset = value;
}

bool PylarnEngine::Initialize() {
    // Every session begins afresh from the run settings as the environment holds them now, not as they were
    // at the process's first session: a fixed seed (with the order of its sources started over), an input
    // script and a frame clock (at 0 again). Before the services are made, since they may take random sources.
    plat::ReadRandomSeedSetting();
    plat::ReadInputScriptSetting();
    plat::ReadFrameClockSetting();

#define PYL_CREATE_SERVICE(Name, member) member = std::make_shared<::pyl::Name>();
    PYL_SERVICES(PYL_CREATE_SERVICE)
#undef PYL_CREATE_SERVICE

    // The display defaults; every setting a program made before is overwritten except the adapter.
    DeviceSettings& device = EngineContext::Current().Device;
    device.ColorBitDepth = 16;
    device.DepthStencilFormat = 80;
    device.EnableDepthStencil = false;
    device.FormhWnd = 0;
    device.FullScreenMouseModeExclusive = false;
    device.PresentImmediately = false;
    device.RefreshRate = 0;
    device.MaxTextures = 32;
    device.ScreenHeight = 480;
    device.ScreenWidth = 640;
    device.ShowLogo = true;
    device.TargethWnd = 0;
    device.TripleBufferedGraphics = false;
    device.Windowed = false;

    const SessionLog log(EngineContext::Current());
    log.Write(kLogSeparator);
    log.Write("Pylarn Engine V" + PylVersion());
    log.Write("Session: Start");
    return true;
}

bool PylarnEngine::InitDevice() {
    EngineContext& context = EngineContext::Current();
    const SessionLog log(context);
    try {
        CreateTextureTable(context.Textures, context.Device.MaxTextures);
        context.Skew = SkewMatrix{};
        context.Skew.M[3][3] = 1.0F;
        MouseState& mouse = context.Input.Mouse;
        mouse.XMin = 0.0F;
        mouse.XMax = static_cast<float>(context.Device.ScreenWidth - 1);
        mouse.YMin = 0.0F;
        mouse.YMax = static_cast<float>(context.Device.ScreenHeight - 1);
        context.Math.Pi = kSinglePi;
        context.Math.TwoPi = kSingleTwoPi;
        context.OpaqueWhite = -1;  // alpha, red, green and blue all 255
        Scene().FrameRate(0);
        context.Timing.Delta = 1.0F;
        InitFrameTimeHistory(context.Timing, 50);
        BuildAngleTables(context.Math);
        BuildDirectionTables(context.Math);
        // The platform clock already counts whole milliseconds: no timer resolution to ask for.
        context.Scene.SceneInfo = false;
        Timer().Init(0);
        log.Write("Adapter #" + std::to_string(context.Device.Adapter + 1) + " : " + Device().GetAdapterDescription());
        if (!InitDirect3DDevice(context, context.Settings, log)) {
            log.Write("Device Init Failed");
            log.WriteErrorBlock(ErrorHeading("InitDevice"), {}, {});
            return false;
        }
        // Without sound the engine runs on silently: these results are not looked at.
        InitDirectSound(context, log);
        InitMusicDefaults(context.Music, log);
        if (!InitDirectInput(context.Input, context.Device, log)) {
            log.Write("Direct Input Init Failed");
            log.WriteErrorBlock(ErrorHeading("InitDevice"), {}, {});
            return false;
        }
        CheckGraphics(RequireDevice(context.Graphics).GetRenderTarget(context.Graphics.SavedBackBuffer),
                      "Device.GetRenderTarget");
        FlushStartupFrames(context.Scene);
        if (context.Device.ShowLogo) PylShowLogo();
        context.Sprites.SortCursor = 1;
        return true;
    } catch (...) {
        log.WriteErrorBlock(ErrorHeading("InitDevice"), {}, CurrentErrorDetails());
        return false;
    }
}

void FlushStartupFrames(SceneState& scene) {
    const bool overlay = scene.SceneInfo;
    scene.SceneInfo = false;
    for (int frame = 0; frame < 25; ++frame) {
        Scene().Begin();
        Scene().Render();
        WaitMilliseconds(25);
    }
    scene.SceneInfo = overlay;
}

void PylarnEngine::Terminate() {
    EngineContext& context = EngineContext::Current();
    const SessionLog log(context);
    RunIgnoringFailure([&] { log.Write("Terminating Pylarn Engine Session"); });
    RunIgnoringFailure([&] { ReleaseFontCopySurfaces(context.Fonts); });
    RunIgnoringFailure([&] { ReleaseAllTextures(context); });
    RunIgnoringFailure([&] { EndDirectInput(context.Input); });
    RunIgnoringFailure([&] { ReleaseSoundBuffers(context.Sound); });
    RunIgnoringFailure([&] { ReleaseMusicGraph(context.Music); });
    RunIgnoringFailure([&] { ReleaseDirect3D(context.Graphics); });
    RunIgnoringFailure([&] { DeleteUnpackedFiles(context.UnpackedFiles); });
#define PYL_RELEASE_SERVICE(Name, member) member.reset();
    PYL_SERVICES(PYL_RELEASE_SERVICE)
#undef PYL_RELEASE_SERVICE
    RunIgnoringFailure([&] { log.Write("Session: End"); });
}

}  // namespace pyl
