// Device: display settings, adapter and mode queries; the start-up and release of the graphics device
// and the default render states.
#include "pylengine/device.h"

#include <string>
#include <vector>

#include "core/engine_error.h"
#include "core/session_log.h"
#include "pylplatform/gfx/presenter.h"
#include "render/device_startup.h"
#include "render/graphics_objects.h"
#include "render/render_context.h"

namespace pyl {

namespace gfx = plat::gfx;

namespace {

// The text without its leading and trailing blanks and NULs; the argument is replaced by the result.
std::string TrimSpacesAndNulls(std::string& text) {
    // Only the blank and NUL count as padding; tabs and line breaks stay. Padding inside the text
    // stays too, because both scans stop at the first character that is neither.
    const auto isPad = [](char c) { return c == ' ' || c == '\0'; };
    std::size_t first = 0;
    while (first < text.size() && isPad(text[first])) ++first;
    // last is one past the final kept character and never drops below first, so a text of nothing
    // but padding ends with first equal to last and gives an empty string. Two blanks, "AB" and
    // one NUL give first 2 and last 4, hence "AB".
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

// The inverse of FormatOfDepth. The 0 for any other format is what BuildDisplayModeList uses to
// leave a mode out.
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

// The modes of `adapter` in the three listed formats, in the adapter's order. Each call asks a graphics root
// of its own.
std::vector<PylDisplayMode> BuildDisplayModeList(std::int32_t adapter) {
    const gfx::Direct3D root;
    std::vector<PylDisplayMode> list;
    const int count = root.GetAdapterModeCount(adapter);
    // A mode that cannot be read throws, so a caller gets the whole list or an error, never a
    // shortened list.
    for (int i = 0; i < count; ++i) {
        gfx::DisplayMode mode;
        CheckGraphics(root.EnumAdapterModes(adapter, i, mode), "Direct3D.EnumAdapterModes");
        const std::int32_t depth = DepthOfFormat(mode.format);
        // Skipped modes leave no gap, so a position in this list is not the adapter's own mode
        // number: if adapter modes 0 and 2 have a listed format and mode 1 has not, mode 2 lands
        // at position 1.
        if (depth != 0) list.push_back({mode.width, mode.height, depth, mode.refreshRate});
    }
    return list;
}

std::string GraphicsResultText(gfx::Result result) {
    // The result and the labels are cast to the same unsigned type, so codes are compared by their
    // 32 bits whatever their sign.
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
    // A successful result passes silently. A failure becomes an EngineError that carries the name
    // of the call, the raw code and its text, and unwinds to the nearest handler, which in
    // InitDirect3DDevice turns it into a log block and false.
    if (gfx::Failed(result)) throw EngineError(std::string(operation), result, GraphicsResultText(result));
}

bool IsDeviceLostResult(gfx::Result result) {
    // True for both stages of a loss: the device still away, and the device ready to be reset.
    return result == gfx::kErrDeviceLost || result == gfx::kErrDeviceNotReset;
}

// The reference does not own the device. Don't keep it across ReleaseDirect3D, which drops the
// pointer it came from.
gfx::Device& RequireDevice(const GraphicsObjects& graphics) {
    if (!graphics.Direct3DDevice8) throw EngineError("pylengine", kErrObjectNotSet, "The graphics device is not open.");
    return *graphics.Direct3DDevice8;
}

gfx::SpriteBatch& RequireSpriteBatch(const GraphicsObjects& graphics) {
    if (!graphics.SpriteBatch) throw EngineError("pylengine", kErrObjectNotSet, "The sprite batch is not open.");
    return *graphics.SpriteBatch;
}

void ResetBlendStateCache(BlendStateCache& cache) {
    // -1 marks both factors as not known. It is needed whenever the device's blend states may have
    // changed without the cache being told, as in ApplyDefaultRenderStates.
    cache.SrcBlend = -1;
    cache.DestBlend = -1;
}

// ---- Device properties -------------------------------------------------------------------------------------

std::int32_t Device::ScreenWidth() const {
    // The properties hold nothing in the Device object; they read and write the settings of the
    // current RenderContext. Setting one does not touch an open device: the display settings are
    // read when InitDirect3DDevice runs, which also happens during a restore after a device loss.
    return RenderContext::Current().Device.ScreenWidth;
}
void Device::ScreenWidth(std::int32_t value) {
    RenderContext::Current().Device.ScreenWidth = value;
}
std::int32_t Device::ScreenHeight() const {
    return RenderContext::Current().Device.ScreenHeight;
}
void Device::ScreenHeight(std::int32_t value) {
    RenderContext::Current().Device.ScreenHeight = value;
}
std::int32_t Device::RefreshRate() const {
    return RenderContext::Current().Device.RefreshRate;
}
// Used in full-screen mode only; a windowed start passes 0 instead.
void Device::RefreshRate(std::int32_t value) {
    RenderContext::Current().Device.RefreshRate = value;
}
std::int32_t Device::FormhWnd() const {
    return RenderContext::Current().Device.FormhWnd;
}
void Device::FormhWnd(std::int32_t value) {
    RenderContext::Current().Device.FormhWnd = value;
}
std::int32_t Device::TargethWnd() const {
    return RenderContext::Current().Device.TargethWnd;
}
// 0 means no separate target window: InitDirect3DDevice then looks for a presenter on FormhWnd.
void Device::TargethWnd(std::int32_t value) {
    RenderContext::Current().Device.TargethWnd = value;
}
std::int32_t Device::DepthStencilFormat() const {
    return RenderContext::Current().Device.DepthStencilFormat;
}
// Takes effect only while EnableDepthStencil is set.
void Device::DepthStencilFormat(std::int32_t value) {
    RenderContext::Current().Device.DepthStencilFormat = value;
}
bool Device::ShowLogo() const {
    return RenderContext::Current().Device.ShowLogo;
}
void Device::ShowLogo(bool value) {
    RenderContext::Current().Device.ShowLogo = value;
}
bool Device::TripleBufferedGraphics() const {
    return RenderContext::Current().Device.TripleBufferedGraphics;
}
// Read in full-screen mode only; a windowed start has one back buffer either way.
void Device::TripleBufferedGraphics(bool value) {
    RenderContext::Current().Device.TripleBufferedGraphics = value;
}
bool Device::EnableDepthStencil() const {
    return RenderContext::Current().Device.EnableDepthStencil;
}
void Device::EnableDepthStencil(bool value) {
    RenderContext::Current().Device.EnableDepthStencil = value;
}
bool Device::Windowed() const {
    return RenderContext::Current().Device.Windowed;
}
void Device::Windowed(bool value) {
    RenderContext::Current().Device.Windowed = value;
}
bool Device::FullScreenMouseModeExclusive() const {
    return RenderContext::Current().Device.FullScreenMouseModeExclusive;
}
void Device::FullScreenMouseModeExclusive(bool value) {
    RenderContext::Current().Device.FullScreenMouseModeExclusive = value;
}

std::int32_t Device::ColorBitDepth() const {
    return RenderContext::Current().Device.ColorBitDepth;
}
void Device::ColorBitDepth(std::int32_t value) {
    // Any depth but 16, 24 or 32 becomes 16, so after a call to this setter FormatOfDepth knows
    // the stored value. Setting 15 reads back as 16.
    RenderContext::Current().Device.ColorBitDepth = value == 16 || value == 24 || value == 32 ? value : 16;
}

std::int32_t Device::MaxTextures() const {
    return RenderContext::Current().Device.MaxTextures;
}
void Device::MaxTextures(std::int32_t value) {
    // Keeps at least one texture slot: 0 and negative values are stored as 1.
    RenderContext::Current().Device.MaxTextures = value < 1 ? 1 : value;
}

std::int32_t Device::Adapter() const {
    // Callers count adapters from 1, while the settings and the graphics root count from 0.
    // Setting 2 stores 1 and reads back as 2.
    return RenderContext::Current().Device.Adapter + 1;
}
void Device::Adapter(std::int32_t value) {
    // Anything below 1 selects the first adapter, so 0 and -5 both store 0 and read back as 1.
    RenderContext::Current().Device.Adapter = value < 1 ? 0 : value - 1;
}

bool Device::FullScreenVsync() const {
    // The setting is stored the other way round, as PresentImmediately, so getter and setter both
    // negate it. InitDirect3DDevice reads it for full-screen mode only.
    return !RenderContext::Current().Device.PresentImmediately;
}
void Device::FullScreenVsync(bool value) {
    RenderContext::Current().Device.PresentImmediately = !value;
}

// ---- Adapter and mode queries ----------------------------------------------------------------------------

std::int32_t Device::GetAdapterCount() const {
    // A root of its own lets this query run before InitDirect3DDevice has opened one in the
    // context.
    const gfx::Direct3D root;
    return root.GetAdapterCount();
}

std::string Device::GetAdapterDescription(std::int32_t adapterId) const {
    const gfx::Direct3D root;
    // An adapterId below 1 means the adapter in the settings. That number already counts from 0
    // and must not be lowered again; an argument of 2 becomes ordinal 1.
    const std::int32_t ordinal = adapterId >= 1 ? adapterId - 1 : RenderContext::Current().Device.Adapter;
    gfx::AdapterIdentifier identifier;
    CheckGraphics(root.GetAdapterIdentifier(ordinal, 0, identifier), "Direct3D.GetAdapterIdentifier");
    // The description is copied over its full range, including any NUL padding, so it has to be
    // trimmed before it is returned.
    std::string description(identifier.description.begin(), identifier.description.end());
    return TrimSpacesAndNulls(description);
}

bool Device::IsDisplayModeAvailable(std::int32_t width, std::int32_t height, std::int32_t depth,
                                    std::int32_t refreshRate) const {
    const gfx::Format format = FormatOfDepth(depth);
    // An unlisted depth is answered without opening a graphics root. An unreadable mode, by
    // contrast, throws through CheckGraphics rather than counting as not available.
    if (format == gfx::kFormatUnknown) return false;
    const gfx::Direct3D root;
    const std::int32_t adapter = RenderContext::Current().Device.Adapter;
    const int count = root.GetAdapterModeCount(adapter);
    for (int i = 0; i < count; ++i) {
        gfx::DisplayMode mode;
        CheckGraphics(root.EnumAdapterModes(adapter, i, mode), "Direct3D.EnumAdapterModes");
        // A refreshRate of -1 accepts any rate; 0 is no wildcard and matches only a mode that
        // reports 0. Width, height and format must match exactly.
        if (mode.width == width && mode.height == height && mode.format == format &&
            (refreshRate == -1 || mode.refreshRate == refreshRate)) {
            return true;
        }
    }
    return false;
}

std::int32_t Device::GetDisplayModeTotal() const {
    const auto total = static_cast<std::int32_t>(BuildDisplayModeList(RenderContext::Current().Device.Adapter).size());
    // An adapter without listed modes gives -1, not 0, so callers must not take the result as a
    // plain size.
    return total == 0 ? -1 : total;
}

PylDisplayMode Device::GetDisplayMode(std::int32_t index) const {
    const std::vector<PylDisplayMode> list = BuildDisplayModeList(RenderContext::Current().Device.Adapter);
    // The index runs from 1 to GetDisplayModeTotal. Outside that range all four fields are -1 and
    // nothing is thrown. The list is built anew on each call, so a loop over all modes enumerates
    // the adapter every time.
    if (index < 1 || index > static_cast<std::int32_t>(list.size())) return {-1, -1, -1, -1};
    return list[static_cast<std::size_t>(index - 1)];
}

// ---- Device start-up and release ---------------------------------------------------------------------------

bool InitDirect3DDevice(RenderContext& context, const EngineSettings& engine, const SessionLog& log) {
    GraphicsObjects& graphics = context.Graphics;
    const DeviceSettings& settings = context.Device;
    try {
        // The root must be in the context before the capability checks below, since HasDeviceCap
        // takes it from there.
        graphics.Direct3D8 = std::make_shared<gfx::Direct3D>();
        context.Scene.BackgroundColor = 0;

        gfx::PresentParameters params;
        const std::string size = std::to_string(settings.ScreenWidth) + "x" + std::to_string(settings.ScreenHeight);
        if (settings.Windowed) {
            log.Write("Initializing Windowed Mode: " + size);
            gfx::DisplayMode desktop;
            // A window shares the desktop, so its back buffer takes the desktop's current format
            // and ColorBitDepth plays no part.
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
            // The 16-bit format stands when the stored depth is not a listed one; in that case no
            // screen line is logged. A depth of 32 replaces it with the X8R8G8B8 format.
            params.backBufferFormat = gfx::kFormatR5G6B5;
            if (FormatOfDepth(settings.ColorBitDepth) != gfx::kFormatUnknown) {
                params.backBufferFormat = FormatOfDepth(settings.ColorBitDepth);
                log.Write("Initializing Screen: " + size + " " + std::to_string(settings.ColorBitDepth) +
                          " bit color depth");
            }
            params.backBufferWidth = settings.ScreenWidth;
            params.backBufferHeight = settings.ScreenHeight;
            // Two back buffers and the front buffer make the three of triple buffering.
            params.backBufferCount = settings.TripleBufferedGraphics ? 2 : 1;
            params.windowed = 0;
            params.fullScreenRefreshRateInHz = settings.RefreshRate;
            params.fullScreenPresentationInterval =
                settings.PresentImmediately ? gfx::kPresentIntervalImmediate : gfx::kPresentIntervalOne;
        }
        params.swapEffect = gfx::kSwapEffectFlip;
        params.deviceWindow = static_cast<std::uint32_t>(settings.TargethWnd);

        // Starts from software vertex processing and moves up only as far as the adapter reports
        // support. The pure device is asked for only inside the hardware branch because Direct3D
        // allows it only with hardware vertex processing.
        std::uint32_t behavior = gfx::kCreateSoftwareVertexProcessing;
        if (HasDeviceCap(context, gfx::kDevCapsHwTransformAndLight)) {
            behavior = gfx::kCreateHardwareVertexProcessing;
            log.Write("D3DCREATE_HARDWARE_VERTEXPROCESSING: Enabled");
            if (HasDeviceCap(context, gfx::kDevCapsPureDevice)) {
                behavior = gfx::kCreateHardwareVertexProcessing | gfx::kCreatePureDevice;
                log.Write("D3DCREATE_PUREDevice: Enabled");
            }
        }

        if (settings.EnableDepthStencil) {
            params.enableAutoDepthStencil = 1;
            params.autoDepthStencilFormat = settings.DepthStencilFormat;
            // The clear flags are chosen together with the depth buffer, so the scene's clearing
            // matches the buffers the device is created with. Change both branches together.
            context.Scene.ClearFlags = 3;
        } else {
            params.enableAutoDepthStencil = 0;
            context.Scene.ClearFlags = 1;
        }
        params.multiSampleType = 0;
        params.flags = 0;
        // Stored before the size substitution below, so a windowed start keeps 0 by 0 here even
        // when the device is created with an explicit size.
        graphics.PresentParams = params;

        // A windowed back buffer takes the client size of its window. Without a window to present into (no
        // program window, as in a run without a display) there is no client area, and the back buffer gets
        // the size the program asked for.
        gfx::PresentParameters created = params;
        const auto window =
            static_cast<std::uint32_t>(settings.TargethWnd != 0 ? settings.TargethWnd : settings.FormhWnd);
        // With settings of 800 by 600, windowed and no presenter found, created gets 800 by 600;
        // with a presenter it keeps 0 by 0. Full-screen parameters already hold the size.
        if (settings.Windowed && (window == 0 || !gfx::FindWindowPresenter(window))) {
            created.backBufferWidth = settings.ScreenWidth;
            created.backBufferHeight = settings.ScreenHeight;
        }
        // The device arrives in a local pointer, so a failed CreateDevice throws before the
        // context's device is replaced.
        std::shared_ptr<gfx::Device> device;
        CheckGraphics(
            graphics.Direct3D8->CreateDevice(settings.Adapter, gfx::kDevTypeHal,
                                             static_cast<std::uint32_t>(settings.FormhWnd), behavior, created, device),
            "Direct3D.CreateDevice");
        graphics.Direct3DDevice8 = device;
        graphics.SpriteBatch = std::make_shared<gfx::SpriteBatch>(device);
        // Runs last because it takes the device from the context. If a state fails, the function
        // answers false although device and sprite batch are already stored.
        ApplyDefaultRenderStates(context, engine);
        return true;
    } catch (...) {
        // No exception leaves this function, so callers must test the result. RestoreLostDevice
        // does so and skips input and textures after a false. Objects opened before the failure
        // stay in the context until ReleaseDirect3D.
        log.WriteErrorBlock(ErrorHeading("init_Device"), {}, CurrentErrorDetails());
        return false;
    }
}

void ApplyDefaultRenderStates(RenderContext& context, const EngineSettings& engine) {
    // With the bypass set, no device is needed and its states stay as they are.
    if (!engine.BypassRenderStateReset) {
        gfx::Device& device = RequireDevice(context.Graphics);
        const auto state = [&](gfx::RenderState which, std::uint32_t value) {
            CheckGraphics(device.SetRenderState(which, value), "Device.SetRenderState");
        };
        const auto stage = [&](gfx::StageState which, std::uint32_t value) {
            CheckGraphics(device.SetTextureStageState(0, which, value), "Device.SetTextureStageState");
        };
        state(gfx::kRsAlphaBlendEnable, 1);
        // Source times its alpha plus destination times the rest: at alpha 0.25 a pixel is a
        // quarter new colour and three quarters of what was there.
        state(gfx::kRsSrcBlend, gfx::kBlendSrcAlpha);
        state(gfx::kRsDestBlend, gfx::kBlendInvSrcAlpha);
        // Without culling a quad is drawn whichever way its corners wind, so mirrored ones do not
        // vanish.
        state(gfx::kRsCullMode, gfx::kCullNone);
        stage(gfx::kTssColorArg1, gfx::kTaTexture);
        stage(gfx::kTssColorArg2, gfx::kTaDiffuse);
        stage(gfx::kTssAlphaArg1, gfx::kTaTexture);
        stage(gfx::kTssAlphaArg2, gfx::kTaDiffuse);
        // Texture colour is multiplied by the vertex colour: a texture value of 0.8 under a vertex
        // value of 0.5 gives 0.4. White vertices leave the texture unchanged.
        stage(gfx::kTssColorOp, gfx::kTopModulate);
        // Alpha is the first argument alone, the texture's, so under these defaults the alpha of
        // the vertex colour has no effect.
        stage(gfx::kTssAlphaOp, gfx::kTopSelectArg1);
        stage(gfx::kTssMagFilter, gfx::kFilterLinear);
        stage(gfx::kTssMinFilter, gfx::kFilterLinear);
    }
    // Done even under the bypass, so the cache never carries blend factors over from an earlier
    // device.
    ResetBlendStateCache(context.BlendCache);
}

// Asks the root, not the device, so it works before the device exists; InitDirect3DDevice relies
// on that to choose the creation flags. Without a root it throws.
bool HasDeviceCap(const RenderContext& context, std::uint32_t cap) {
    const std::shared_ptr<gfx::Direct3D>& root = context.Graphics.Direct3D8;
    if (!root) throw EngineError("pylengine", kErrObjectNotSet, "The graphics root is not open.");
    gfx::Caps caps;
    CheckGraphics(root->GetDeviceCaps(context.Device.Adapter, gfx::kDevTypeHal, caps), "Direct3D.GetDeviceCaps");
    // True as soon as one bit of cap is set, so pass a single capability at a time.
    return (caps.devCaps & cap) != 0;
}

void ReleaseDirect3D(GraphicsObjects& graphics) {
    // Surfaces and sprite batch go before the device they belong to, and the device before its
    // root. Each reset drops only this reference; another holder would keep the device alive,
    // which is why HandleDeviceLoss gives up its own before a restore. Empty pointers are fine, so
    // a second call does nothing.
    graphics.RenderToTextureSurface.reset();
    graphics.SavedRenderTarget.reset();
    graphics.SavedDepthStencil.reset();
    // The font objects of system-font text go here, before the sprite batch, once that text exists.
    graphics.SpriteBatch.reset();
    graphics.Direct3DDevice8.reset();
    graphics.Direct3D8.reset();
}

}  // namespace pyl
