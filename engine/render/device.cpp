// Device: display settings, adapter and mode queries; the start-up and release of the graphics device
// and the default render states.
#include "pylengine/device.h"

#include <string>
#include <vector>

#include "core/core_context.h"
#include "core/engine_error.h"
#include "core/session_log.h"
#include "pylplatform/gfx/presenter.h"
#include "render/device_startup.h"
#include "render/graphics_objects.h"
#include "render/render_context.h"

namespace pyl {

namespace gfx = plat::gfx;

namespace {

DeviceSettings& Settings() {
    return RenderContext::Current().Device;
}

// The text without its leading and trailing blanks and NULs; the argument is replaced by the result.
std::string TrimSpacesAndNulls(std::string& text) {
    const auto isPad = [](char c) { return c == ' ' || c == '\0'; };
    std::size_t first = 0;
    while (first < text.size() && isPad(text[first])) ++first;
    std::size_t last = text.size();
    while (last > first && isPad(text[last - 1])) --last;
    text = text.substr(first, last - first);
    return text;
}

// The colour format of a bit depth in the mode list, or 0 for any other depth.
gfx::Format FormatOfDepth(std::int32_t depth) {
    switch (depth) {
        case 16:
            return gfx::kFormatR5G6B5;
        case 24:
            return gfx::kFormatR8G8B8;
        case 32:
            return gfx::kFormatX8R8G8B8;
        default:
            return gfx::kFormatUnknown;
    }
}

std::int32_t DepthOfFormat(gfx::Format format) {
    switch (format) {
        case gfx::kFormatR5G6B5:
            return 16;
        case gfx::kFormatR8G8B8:
            return 24;
        case gfx::kFormatX8R8G8B8:
            return 32;
        default:
            return 0;
    }
}

// The modes of the current adapter in the three listed formats, in the adapter's order. Each call asks a
// graphics root of its own.
std::vector<PylDisplayMode> BuildDisplayModeList() {
    const gfx::Direct3D root;
    const std::int32_t adapter = Settings().Adapter;
    std::vector<PylDisplayMode> list;
    const int count = root.GetAdapterModeCount(adapter);
    for (int i = 0; i < count; ++i) {
        gfx::DisplayMode mode;
        CheckGraphics(root.EnumAdapterModes(adapter, i, mode), "Direct3D.EnumAdapterModes");
        const std::int32_t depth = DepthOfFormat(mode.format);
        if (depth != 0) list.push_back({mode.width, mode.height, depth, mode.refreshRate});
    }
    return list;
}

std::string GraphicsResultText(gfx::Result result) {
    switch (static_cast<std::uint32_t>(result)) {
        case static_cast<std::uint32_t>(gfx::kErrDeviceLost):
            return "The device is lost.";
        case static_cast<std::uint32_t>(gfx::kErrDeviceNotReset):
            return "The device is lost and can be reset.";
        case static_cast<std::uint32_t>(gfx::kErrNotAvailable):
            return "The adapter cannot do what was asked.";
        case static_cast<std::uint32_t>(gfx::kErrInvalidCall):
            return "Invalid call.";
        case static_cast<std::uint32_t>(gfx::kErrOutOfMemory):
            return "Out of memory.";
        default:
            return "The graphics call failed.";
    }
}

}  // namespace

// ---- Shared graphics helpers ---------------------------------------------------------------------------

void CheckGraphics(gfx::Result result, std::string_view operation) {
    if (gfx::Failed(result)) throw EngineError(std::string(operation), result, GraphicsResultText(result));
}

bool IsDeviceLostResult(gfx::Result result) {
    return result == gfx::kErrDeviceLost || result == gfx::kErrDeviceNotReset;
}

gfx::Device& RequireDevice() {
    const std::shared_ptr<gfx::Device>& device = RenderContext::Current().Graphics.Direct3DDevice8;
    if (!device) throw EngineError("pylengine", kErrObjectNotSet, "The graphics device is not open.");
    return *device;
}

gfx::SpriteBatch& RequireSpriteBatch() {
    const std::shared_ptr<gfx::SpriteBatch>& batch = RenderContext::Current().Graphics.SpriteBatch;
    if (!batch) throw EngineError("pylengine", kErrObjectNotSet, "The sprite batch is not open.");
    return *batch;
}

void ResetBlendStateCache() {
    BlendStateCache& cache = RenderContext::Current().BlendCache;
    cache.SrcBlend = -1;
    cache.DestBlend = -1;
}

// ---- Device properties -------------------------------------------------------------------------------------

std::int32_t Device::ScreenWidth() const {
    return Settings().ScreenWidth;
}
void Device::ScreenWidth(std::int32_t value) {
    Settings().ScreenWidth = value;
}
std::int32_t Device::ScreenHeight() const {
    return Settings().ScreenHeight;
}
void Device::ScreenHeight(std::int32_t value) {
    Settings().ScreenHeight = value;
}
std::int32_t Device::RefreshRate() const {
    return Settings().RefreshRate;
}
void Device::RefreshRate(std::int32_t value) {
    Settings().RefreshRate = value;
}
std::int32_t Device::FormhWnd() const {
    return Settings().FormhWnd;
}
void Device::FormhWnd(std::int32_t value) {
    Settings().FormhWnd = value;
}
std::int32_t Device::TargethWnd() const {
    return Settings().TargethWnd;
}
void Device::TargethWnd(std::int32_t value) {
    Settings().TargethWnd = value;
}
std::int32_t Device::DepthStencilFormat() const {
    return Settings().DepthStencilFormat;
}
void Device::DepthStencilFormat(std::int32_t value) {
    Settings().DepthStencilFormat = value;
}
bool Device::ShowLogo() const {
    return Settings().ShowLogo;
}
void Device::ShowLogo(bool value) {
    Settings().ShowLogo = value;
}
bool Device::TripleBufferedGraphics() const {
    return Settings().TripleBufferedGraphics;
}
void Device::TripleBufferedGraphics(bool value) {
    Settings().TripleBufferedGraphics = value;
}
bool Device::EnableDepthStencil() const {
    return Settings().EnableDepthStencil;
}
void Device::EnableDepthStencil(bool value) {
    Settings().EnableDepthStencil = value;
}
bool Device::Windowed() const {
    return Settings().Windowed;
}
void Device::Windowed(bool value) {
    Settings().Windowed = value;
}
bool Device::FullScreenMouseModeExclusive() const {
    return Settings().FullScreenMouseModeExclusive;
}
void Device::FullScreenMouseModeExclusive(bool value) {
    Settings().FullScreenMouseModeExclusive = value;
}

std::int32_t Device::ColorBitDepth() const {
    return Settings().ColorBitDepth;
}
void Device::ColorBitDepth(std::int32_t value) {
    Settings().ColorBitDepth = value == 16 || value == 24 || value == 32 ? value : 16;
}

std::int32_t Device::MaxTextures() const {
    return Settings().MaxTextures;
}
void Device::MaxTextures(std::int32_t value) {
    Settings().MaxTextures = value < 1 ? 1 : value;
}

std::int32_t Device::Adapter() const {
    return Settings().Adapter + 1;
}
void Device::Adapter(std::int32_t value) {
    Settings().Adapter = value < 1 ? 0 : value - 1;
}

bool Device::FullScreenVsync() const {
    return !Settings().PresentImmediately;
}
void Device::FullScreenVsync(bool value) {
    Settings().PresentImmediately = !value;
}

// ---- Adapter and mode queries ----------------------------------------------------------------------------

std::int32_t Device::GetAdapterCount() const {
    const gfx::Direct3D root;
    return root.GetAdapterCount();
}

std::string Device::GetAdapterDescription(std::int32_t adapterId) const {
    const gfx::Direct3D root;
    const std::int32_t ordinal = adapterId >= 1 ? adapterId - 1 : Settings().Adapter;
    gfx::AdapterIdentifier identifier;
    CheckGraphics(root.GetAdapterIdentifier(ordinal, 0, identifier), "Direct3D.GetAdapterIdentifier");
    std::string description(identifier.description.begin(), identifier.description.end());
    return TrimSpacesAndNulls(description);
}

bool Device::IsDisplayModeAvailable(std::int32_t width, std::int32_t height, std::int32_t depth,
                                    std::int32_t refreshRate) const {
    const gfx::Format format = FormatOfDepth(depth);
    if (format == gfx::kFormatUnknown) return false;
    const gfx::Direct3D root;
    const std::int32_t adapter = Settings().Adapter;
    const int count = root.GetAdapterModeCount(adapter);
    for (int i = 0; i < count; ++i) {
        gfx::DisplayMode mode;
        CheckGraphics(root.EnumAdapterModes(adapter, i, mode), "Direct3D.EnumAdapterModes");
        if (mode.width == width && mode.height == height && mode.format == format &&
            (refreshRate == -1 || mode.refreshRate == refreshRate)) {
            return true;
        }
    }
    return false;
}

std::int32_t Device::GetDisplayModeTotal() const {
    const auto total = static_cast<std::int32_t>(BuildDisplayModeList().size());
    return total == 0 ? -1 : total;
}

PylDisplayMode Device::GetDisplayMode(std::int32_t index) const {
    const std::vector<PylDisplayMode> list = BuildDisplayModeList();
    if (index < 1 || index > static_cast<std::int32_t>(list.size())) return {-1, -1, -1, -1};
    return list[static_cast<std::size_t>(index - 1)];
}

// ---- Device start-up and release ---------------------------------------------------------------------------

bool InitDirect3DDevice() {
    RenderContext& context = RenderContext::Current();
    GraphicsObjects& graphics = context.Graphics;
    const DeviceSettings& settings = context.Device;
    try {
        graphics.Direct3D8 = std::make_shared<gfx::Direct3D>();
        context.Scene.BackgroundColor = 0;

        gfx::PresentParameters params;
        const std::string size = std::to_string(settings.ScreenWidth) + "x" + std::to_string(settings.ScreenHeight);
        if (settings.Windowed) {
            WriteLog("Initializing Windowed Mode: " + size);
            gfx::DisplayMode desktop;
            CheckGraphics(graphics.Direct3D8->GetAdapterDisplayMode(settings.Adapter, desktop),
                          "Direct3D.GetAdapterDisplayMode");
            params.backBufferFormat = desktop.format;
            params.backBufferWidth = 0;  // the window's client area
            params.backBufferHeight = 0;
            params.backBufferCount = 1;
            params.windowed = 1;
            params.fullScreenRefreshRateInHz = 0;
            params.fullScreenPresentationInterval = 0;
        } else {
            params.backBufferFormat = gfx::kFormatR5G6B5;
            if (FormatOfDepth(settings.ColorBitDepth) != gfx::kFormatUnknown) {
                params.backBufferFormat = FormatOfDepth(settings.ColorBitDepth);
                WriteLog("Initializing Screen: " + size + " " + std::to_string(settings.ColorBitDepth) +
                         " bit color depth");
            }
            params.backBufferWidth = settings.ScreenWidth;
            params.backBufferHeight = settings.ScreenHeight;
            params.backBufferCount = settings.TripleBufferedGraphics ? 2 : 1;
            params.windowed = 0;
            params.fullScreenRefreshRateInHz = settings.RefreshRate;
            params.fullScreenPresentationInterval =
                settings.PresentImmediately ? gfx::kPresentIntervalImmediate : gfx::kPresentIntervalOne;
        }
        params.swapEffect = gfx::kSwapEffectFlip;
        params.deviceWindow = static_cast<std::uint32_t>(settings.TargethWnd);

        std::uint32_t behavior = gfx::kCreateSoftwareVertexProcessing;
        if (HasDeviceCap(gfx::kDevCapsHwTransformAndLight)) {
            behavior = gfx::kCreateHardwareVertexProcessing;
            WriteLog("D3DCREATE_HARDWARE_VERTEXPROCESSING: Enabled");
            if (HasDeviceCap(gfx::kDevCapsPureDevice)) {
                behavior = gfx::kCreateHardwareVertexProcessing | gfx::kCreatePureDevice;
                WriteLog("D3DCREATE_PUREDevice: Enabled");
            }
        }

        if (settings.EnableDepthStencil) {
            params.enableAutoDepthStencil = 1;
            params.autoDepthStencilFormat = settings.DepthStencilFormat;
            context.Scene.ClearFlags = 3;
        } else {
            params.enableAutoDepthStencil = 0;
            context.Scene.ClearFlags = 1;
        }
        params.multiSampleType = 0;
        params.flags = 0;
        graphics.PresentParams = params;

        // A windowed back buffer takes the client size of its window. Without a window to present into (no
        // program window, as in a run without a display) there is no client area, and the back buffer gets
        // the size the program asked for.
        gfx::PresentParameters created = params;
        const auto window =
            static_cast<std::uint32_t>(settings.TargethWnd != 0 ? settings.TargethWnd : settings.FormhWnd);
        if (settings.Windowed && (window == 0 || !gfx::FindWindowPresenter(window))) {
            created.backBufferWidth = settings.ScreenWidth;
            created.backBufferHeight = settings.ScreenHeight;
        }
        std::shared_ptr<gfx::Device> device;
        CheckGraphics(
            graphics.Direct3D8->CreateDevice(settings.Adapter, gfx::kDevTypeHal,
                                             static_cast<std::uint32_t>(settings.FormhWnd), behavior, created, device),
            "Direct3D.CreateDevice");
        graphics.Direct3DDevice8 = device;
        graphics.SpriteBatch = std::make_shared<gfx::SpriteBatch>(device);
        ApplyDefaultRenderStates();
        return true;
    } catch (...) {
        WriteErrorBlock(ErrorHeading("init_Device"), {}, CurrentErrorDetails());
        return false;
    }
}

void ApplyDefaultRenderStates() {
    if (!CoreContext::Current().Settings.BypassRenderStateReset) {
        gfx::Device& device = RequireDevice();
        const auto state = [&](gfx::RenderState which, std::uint32_t value) {
            CheckGraphics(device.SetRenderState(which, value), "Device.SetRenderState");
        };
        const auto stage = [&](gfx::StageState which, std::uint32_t value) {
            CheckGraphics(device.SetTextureStageState(0, which, value), "Device.SetTextureStageState");
        };
        state(gfx::kRsAlphaBlendEnable, 1);
        state(gfx::kRsSrcBlend, gfx::kBlendSrcAlpha);
        state(gfx::kRsDestBlend, gfx::kBlendInvSrcAlpha);
        state(gfx::kRsCullMode, gfx::kCullNone);
        stage(gfx::kTssColorArg1, gfx::kTaTexture);
        stage(gfx::kTssColorArg2, gfx::kTaDiffuse);
        stage(gfx::kTssAlphaArg1, gfx::kTaTexture);
        stage(gfx::kTssAlphaArg2, gfx::kTaDiffuse);
        stage(gfx::kTssColorOp, gfx::kTopModulate);
        stage(gfx::kTssAlphaOp, gfx::kTopSelectArg1);
        stage(gfx::kTssMagFilter, gfx::kFilterLinear);
        stage(gfx::kTssMinFilter, gfx::kFilterLinear);
    }
    ResetBlendStateCache();
}

bool HasDeviceCap(std::uint32_t cap) {
    RenderContext& context = RenderContext::Current();
    const std::shared_ptr<gfx::Direct3D>& root = context.Graphics.Direct3D8;
    if (!root) throw EngineError("pylengine", kErrObjectNotSet, "The graphics root is not open.");
    gfx::Caps caps;
    CheckGraphics(root->GetDeviceCaps(context.Device.Adapter, gfx::kDevTypeHal, caps), "Direct3D.GetDeviceCaps");
    return (caps.devCaps & cap) != 0;
}

void ReleaseDirect3D() {
    GraphicsObjects& graphics = RenderContext::Current().Graphics;
    graphics.RenderToTextureSurface.reset();
    graphics.SavedRenderTarget.reset();
    graphics.SavedDepthStencil.reset();
    // The font objects of system-font text go here, before the sprite batch, once that text exists.
    graphics.SpriteBatch.reset();
    graphics.Direct3DDevice8.reset();
    graphics.Direct3D8.reset();
}

}  // namespace pyl
