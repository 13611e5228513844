// The root object: its service properties, the session-wide values, the start of a session (Initialize,
// InitDevice and its start-up frames) and its end (Terminate).
#include "pylengine/pylarn_engine.h"

#include <string>
#include <utility>

#include "render/device_startup.h"
#include "session/engine_context.h"
#include "core/engine_error.h"
#include "render/font_table.h"
#include "render/graphics_objects.h"
#include "core/helpers.h"
#include "core/math_tables.h"
#include "core/session_log.h"
#include "core/unpacked_file_list.h"
#include "core/version.h"
#include "input/input_devices.h"
#include "pylengine/pylengine.h"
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

PYL_SERVICE_PROPERTY(BackDrop, backDrop_)
PYL_SERVICE_PROPERTY(Device, device_)
PYL_SERVICE_PROPERTY(Font, font_)
PYL_SERVICE_PROPERTY(FontFader, fontFader_)
PYL_SERVICE_PROPERTY(GamePad, gamePad_)
PYL_SERVICE_PROPERTY(Gui, gui_)
PYL_SERVICE_PROPERTY(HighScores, highScores_)
PYL_SERVICE_PROPERTY(Key, key_)
PYL_SERVICE_PROPERTY(Lib, lib_)
PYL_SERVICE_PROPERTY(Map, map_)
PYL_SERVICE_PROPERTY(Mouse, mouse_)
PYL_SERVICE_PROPERTY(Music, music_)
PYL_SERVICE_PROPERTY(Pak, pak_)
PYL_SERVICE_PROPERTY(PolySprite, polySprite_)
PYL_SERVICE_PROPERTY(Scene, scene_)
PYL_SERVICE_PROPERTY(Shape, shape_)
PYL_SERVICE_PROPERTY(Sound, sound_)
PYL_SERVICE_PROPERTY(Sprite, sprite_)
PYL_SERVICE_PROPERTY(SpriteAnimate, spriteAnimate_)
PYL_SERVICE_PROPERTY(SpriteAnimateDefine, spriteAnimateDefine_)
PYL_SERVICE_PROPERTY(SpriteCollide, spriteCollide_)
PYL_SERVICE_PROPERTY(SpriteEngine, spriteEngine_)
PYL_SERVICE_PROPERTY(SpriteDefine, spriteDefine_)
PYL_SERVICE_PROPERTY(SpritePFX, spritePFX_)
PYL_SERVICE_PROPERTY(Starfield, starfield_)
PYL_SERVICE_PROPERTY(Text, text_)
PYL_SERVICE_PROPERTY(Texture, texture_)
PYL_SERVICE_PROPERTY(TextureFx, textureFx_)
PYL_SERVICE_PROPERTY(Tiler, tiler_)
PYL_SERVICE_PROPERTY(Timer, timer_)
PYL_SERVICE_PROPERTY(Video, video_)
PYL_SERVICE_PROPERTY(Zone, zone_)

#undef PYL_SERVICE_PROPERTY

void PylarnEngine::Log(std::string_view txt, bool resetLog) {
    WriteLog(txt, resetLog);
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
    std::string path(value);
    if (path.empty() || path.back() != '/') path += '/';
    EngineContext::Current().Settings.Path = std::move(path);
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
    backDrop_ = std::make_shared<::pyl::BackDrop>();
    device_ = std::make_shared<::pyl::Device>();
    font_ = std::make_shared<::pyl::Font>();
    fontFader_ = std::make_shared<::pyl::FontFader>();
    gamePad_ = std::make_shared<::pyl::GamePad>();
    gui_ = std::make_shared<::pyl::Gui>();
    highScores_ = std::make_shared<::pyl::HighScores>();
    key_ = std::make_shared<::pyl::Key>();
    lib_ = std::make_shared<::pyl::Lib>();
    map_ = std::make_shared<::pyl::Map>();
    mouse_ = std::make_shared<::pyl::Mouse>();
    music_ = std::make_shared<::pyl::Music>();
    pak_ = std::make_shared<::pyl::Pak>();
    polySprite_ = std::make_shared<::pyl::PolySprite>();
    scene_ = std::make_shared<::pyl::Scene>();
    shape_ = std::make_shared<::pyl::Shape>();
    sound_ = std::make_shared<::pyl::Sound>();
    sprite_ = std::make_shared<::pyl::Sprite>();
    spriteAnimate_ = std::make_shared<::pyl::SpriteAnimate>();
    spriteAnimateDefine_ = std::make_shared<::pyl::SpriteAnimateDefine>();
    spriteCollide_ = std::make_shared<::pyl::SpriteCollide>();
    spriteEngine_ = std::make_shared<::pyl::SpriteEngine>();
    spriteDefine_ = std::make_shared<::pyl::SpriteDefine>();
    spritePFX_ = std::make_shared<::pyl::SpritePFX>();
    starfield_ = std::make_shared<::pyl::Starfield>();
    text_ = std::make_shared<::pyl::Text>();
    texture_ = std::make_shared<::pyl::Texture>();
    textureFx_ = std::make_shared<::pyl::TextureFx>();
    tiler_ = std::make_shared<::pyl::Tiler>();
    timer_ = std::make_shared<::pyl::Timer>();
    video_ = std::make_shared<::pyl::Video>();
    zone_ = std::make_shared<::pyl::Zone>();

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

    WriteLog(kLogSeparator);
    WriteLog("Pylarn Engine V" + PylVersion());
    WriteLog("Session: Start");
    return true;
}

bool PylarnEngine::InitDevice() {
    EngineContext& context = EngineContext::Current();
    try {
        CreateTextureTable(context.Device.MaxTextures);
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
        InitFrameTimeHistory(50);
        BuildAngleTables();
        BuildDirectionTables();
        // The platform clock already counts whole milliseconds: no timer resolution to ask for.
        context.Scene.SceneInfo = false;
        Timer().Init(0);
        WriteLog("Adapter #" + std::to_string(context.Device.Adapter + 1) + " : " + Device().GetAdapterDescription());
        if (!InitDirect3DDevice()) {
            WriteLog("Device Init Failed");
            WriteErrorBlock(ErrorHeading("InitDevice"), {}, {});
            return false;
        }
        // Without sound the engine runs on silently: these results are not looked at.
        InitDirectSound();
        InitMusicDefaults();
        if (!InitDirectInput()) {
            WriteLog("Direct Input Init Failed");
            WriteErrorBlock(ErrorHeading("InitDevice"), {}, {});
            return false;
        }
        CheckGraphics(RequireDevice().GetRenderTarget(context.Graphics.SavedBackBuffer), "Device.GetRenderTarget");
        FlushStartupFrames();
        if (context.Device.ShowLogo) PylShowLogo();
        context.Sprites.SortCursor = 1;
        return true;
    } catch (...) {
        WriteErrorBlock(ErrorHeading("InitDevice"), {}, CurrentErrorDetails());
        return false;
    }
}

void FlushStartupFrames() {
    SceneState& scene = EngineContext::Current().Scene;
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
    RunIgnoringFailure([] { WriteLog("Terminating Pylarn Engine Session"); });
    RunIgnoringFailure([] { ReleaseFontCopySurfaces(); });
    RunIgnoringFailure([] { ReleaseAllTextures(); });
    RunIgnoringFailure([] { ReleaseDirectInput(); });
    RunIgnoringFailure([] { ReleaseSoundBuffers(); });
    RunIgnoringFailure([] { ReleaseMusicGraph(); });
    RunIgnoringFailure([] { ReleaseDirect3D(); });
    RunIgnoringFailure([] { DeleteUnpackedFiles(); });
    backDrop_.reset();
    device_.reset();
    font_.reset();
    fontFader_.reset();
    gamePad_.reset();
    gui_.reset();
    highScores_.reset();
    key_.reset();
    lib_.reset();
    map_.reset();
    mouse_.reset();
    music_.reset();
    pak_.reset();
    polySprite_.reset();
    scene_.reset();
    shape_.reset();
    sound_.reset();
    sprite_.reset();
    spriteAnimate_.reset();
    spriteAnimateDefine_.reset();
    spriteCollide_.reset();
    spriteEngine_.reset();
    spriteDefine_.reset();
    spritePFX_.reset();
    starfield_.reset();
    text_.reset();
    texture_.reset();
    textureFx_.reset();
    tiler_.reset();
    timer_.reset();
    video_.reset();
    zone_.reset();
    RunIgnoringFailure([] { WriteLog("Session: End"); });
}

}  // namespace pyl
