// The software graphics device: its surfaces, states, frames, presenting, gamma and lost states. Vertex
// primitives are drawn in primitives.cpp, sprite-batch images in raster.cpp.
#include "pylplatform/gfx/device.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "pylplatform/system/clock.h"
#include "raster.h"

namespace plat::gfx {

namespace {

// Keeps the state of a software graphics device and turns calls into checked changes of it.
// Present parameters are first resolved and validated, then both construction and Reset create the
// surfaces, put the states back to their defaults and attach the presenter, in that order, because
// the defaults point at the new surfaces. Setters store values that take effect later, when an
// affine draw is prepared or a frame is presented. Presenting shows the back buffer, passed
// through the gamma ramp if that ramp changes anything. The raster path helpers at the end choose
// which row kernels run a draw.
constexpr std::uint32_t kTextureMemoryEstimate = 256U * 1024U * 1024U;

// The whole value must equal one of the three; extra bits set beside them are not masked off
// first.
bool ValidStageArgument(std::uint32_t value) {
    return value == kTaDiffuse || value == kTaCurrent || value == kTaTexture;
}

// Rounds a 16-bit ramp entry to the nearest multiple of 255, so 32640 gives 128. The clamp matters
// at the top: 65535 gives 257, which would wrap to 1 in a byte.
std::uint8_t GammaLevel(std::uint16_t entry) {
    return static_cast<std::uint8_t>(std::min((entry + 127) / 255, 255));
}

}  // namespace

// Zero fields are requests for a default. A windowed device takes them from the presenter's client
// area and the desktop format; a full-screen one gets no default for size or format and must name
// a listed mode.
Result EffectivePresentParameters(const PresentParameters& params, std::span<const DisplayMode> modes,
                                  const DisplayMode& desktop, const Presenter& presenter,
                                  PresentParameters& effective) {
    // The output is written before the checks, so after an error it holds half-resolved values.
    // Callers may use it only when the result is kOk.
    effective = params;
    if (effective.backBufferCount == 0) effective.backBufferCount = 1;
    if (effective.backBufferCount < 0 || effective.backBufferCount > 3) return kErrInvalidCall;
    if (effective.windowed != 0) {
        int clientWidth = 0;
        int clientHeight = 0;
        // A presenter that reports an empty client area leaves a defaulted size at zero, and the
        // size check further down then refuses it.
        presenter.ClientSize(clientWidth, clientHeight);
        if (effective.backBufferWidth == 0) effective.backBufferWidth = clientWidth;
        if (effective.backBufferHeight == 0) effective.backBufferHeight = clientHeight;
        if (effective.backBufferFormat == kFormatUnknown) effective.backBufferFormat = desktop.format;
        if (!IsColorFormat(effective.backBufferFormat)) return kErrInvalidCall;
    } else {
        // Size and format must match one mode exactly, while a refresh rate of zero accepts
        // whatever rate that mode has.
        const bool listed = std::any_of(modes.begin(), modes.end(), [&](const DisplayMode& mode) {
            return mode.width == effective.backBufferWidth && mode.height == effective.backBufferHeight &&
                   mode.format == effective.backBufferFormat &&
                   (effective.fullScreenRefreshRateInHz == 0 ||
                    mode.refreshRate == effective.fullScreenRefreshRateInHz);
        });
        if (!listed) return kErrInvalidCall;
    }
    // Applies to both branches, so a size taken from the window is held to 1 through 16384 just
    // like one the caller gave.
    if (effective.backBufferWidth < 1 || effective.backBufferHeight < 1 || effective.backBufferWidth > 16384 ||
        effective.backBufferHeight > 16384) {
        return kErrInvalidCall;
    }
    // The depth format is looked at only when a depth surface is asked for; otherwise its value
    // does not matter.
    if (effective.enableAutoDepthStencil != 0 && !IsDepthFormat(effective.autoDepthStencilFormat)) {
        return kErrInvalidCall;
    }
    return kOk;
}

// Cannot report an error, so the parameters must already have come through
// EffectivePresentParameters, and the presenter must not be null because it is used unchecked.
Device::Device(CreateKey /*key*/, const Caps& caps, const PresentParameters& params,
               std::shared_ptr<Presenter> presenter, std::vector<DisplayMode> modes, const DisplayMode& desktop)
    : caps_(caps), presenter_(std::move(presenter)), modes_(std::move(modes)), desktop_(desktop) {
    Rebuild(params);
    ResetStates();
    presenter_->Attach(params_);
}

Device::~Device() = default;

// Swaps in new surfaces but leaves renderTarget_, currentDepth_ and the viewport as they were, so
// ResetStates has to follow. Callers still holding the old back buffer keep it alive, but it is no
// longer the one presented.
void Device::Rebuild(const PresentParameters& params) {
    params_ = params;
    backBuffer_ = Surface::Create(params.backBufferWidth, params.backBufferHeight, params.backBufferFormat,
                                  kUsageRenderTarget, kPoolDefault);
    // Dropped first so that turning the automatic depth surface off leaves none behind from the
    // previous parameters.
    depthStencil_.reset();
    if (params.enableAutoDepthStencil != 0) {
        depthStencil_ = Surface::Create(params.backBufferWidth, params.backBufferHeight, params.autoDepthStencilFormat,
                                        kUsageDepthStencil, kPoolDefault);
    }
}

void Device::ResetStates() {
    renderStates_.fill(0);
    renderStates_[kRsSrcBlend] = kBlendOne;
    renderStates_[kRsDestBlend] = kBlendZero;
    renderStates_[kRsCullMode] = kCullCounterClockwise;
    renderStates_[kRsAlphaBlendEnable] = 0;
    for (std::size_t stage = 0; stage < stageStates_.size(); ++stage) {
        auto& states = stageStates_[stage];
        states.fill(0);
        // Only stage 0 starts active: its colour is the texture multiplied by the current colour
        // and its alpha comes from the texture alone. Later stages are disabled.
        states[kTssColorOp] = stage == 0 ? kTopModulate : kTopDisable;
        states[kTssColorArg1] = kTaTexture;
        states[kTssColorArg2] = kTaCurrent;
        states[kTssAlphaOp] = stage == 0 ? kTopSelectArg1 : kTopDisable;
        states[kTssAlphaArg1] = kTaTexture;
        states[kTssAlphaArg2] = kTaCurrent;
        states[kTssAddressU] = kAddressClamp;
        states[kTssAddressV] = kAddressClamp;
        states[kTssMagFilter] = kFilterPoint;
        states[kTssMinFilter] = kFilterPoint;
    }
    textures_.fill(nullptr);
    vertexFormat_ = 0;
    // Undoes any SetRenderTarget by going back to the device's own surfaces, which Rebuild must
    // have created by now. The viewport on the next lines is sized from the same back buffer.
    renderTarget_ = backBuffer_;
    currentDepth_ = depthStencil_;
    viewport_ = Viewport{0, 0, backBuffer_->Width(), backBuffer_->Height(), 0.0F, 1.0F};
    // A custom ramp does not survive Reset and has to be set again afterwards.
    gamma_ = GammaRamp::Linear();
    // A reset in the middle of a scene abandons it, so the next call must be BeginScene, not
    // EndScene.
    inScene_ = false;
}

// ---- Device state --------------------------------------------------------------------------------------

Result Device::TestCooperativeLevel() {
    if (!lost_) return kOk;
    // Asking changes the answer: after SimulateDeviceLoss(2) two calls return kErrDeviceLost, and
    // the third and later ones return kErrDeviceNotReset until Reset succeeds.
    if (lostAnswersLeft_ > 0) {
        --lostAnswersLeft_;
        return kErrDeviceLost;
    }
    return kErrDeviceNotReset;
}

Result Device::Reset(const PresentParameters& params) {
    // Reset does not count the answers down itself, so a caller has to poll TestCooperativeLevel
    // until the count is used up. A device that is not lost may be reset at any time.
    if (lost_ && lostAnswersLeft_ > 0) return kErrDeviceLost;
    PresentParameters effective;
    const Result checked = EffectivePresentParameters(params, modes_, desktop_, *presenter_, effective);
    // Nothing has been changed yet, so refused parameters leave the surfaces, the states and a
    // lost condition as they were.
    if (checked != kOk) return checked;
    lost_ = false;
    lostAnswersLeft_ = 0;
    Rebuild(effective);
    ResetStates();
    presenter_->Attach(params_);
    return kOk;
}

// Marks the device lost without touching its surfaces or states. A count of zero or less skips the
// kErrDeviceLost phase, and the device can be reset at once.
void Device::SimulateDeviceLoss(int lostAnswers) {
    lost_ = true;
    lostAnswersLeft_ = std::max(lostAnswers, 0);
}

// ---- Resources -----------------------------------------------------------------------------------------

Result Device::CreateTexture(int width, int height, int /*levels*/, std::uint32_t usage, Format format, Pool pool,
                             std::shared_ptr<Texture>& texture) {
    // Cleared before the checks, so the caller holds null after any failure instead of an earlier
    // texture.
    texture.reset();
    if (width < 1 || height < 1 || width > caps_.maxTextureWidth || height > caps_.maxTextureHeight) {
        return kErrInvalidCall;
    }
    // Render target is the one usage bit accepted; any other bit fails the call.
    if (!IsColorFormat(format) || (usage & ~kUsageRenderTarget) != 0) return kErrInvalidCall;
    if (pool != kPoolDefault && pool != kPoolManaged && pool != kPoolSystemMem) return kErrInvalidCall;
    // Render targets must live in the default pool, so asking for one in the managed or system
    // memory pool is refused.
    if ((usage & kUsageRenderTarget) != 0 && pool != kPoolDefault) return kErrInvalidCall;
    texture = std::make_shared<Texture>(Surface::Create(width, height, format, usage, pool));
    return kOk;
}

Result Device::GetBackBuffer(int index, std::shared_ptr<Surface>& surface) const {
    surface.reset();
    if (index != 0) return kErrInvalidCall;  // one back buffer is kept, whatever the count asked
    surface = backBuffer_;
    return kOk;
}

Result Device::GetRenderTarget(std::shared_ptr<Surface>& surface) const {
    surface = renderTarget_;
    return kOk;
}

Result Device::GetDepthStencilSurface(std::shared_ptr<Surface>& surface) const {
    surface = currentDepth_;
    // With no depth surface bound the output becomes null and the result says so, unlike
    // GetRenderTarget, which reports success.
    return currentDepth_ ? kOk : kErrNotAvailable;
}

// A null target is refused and does not mean the back buffer, whereas a null depth surface is
// allowed and unbinds the current one.
Result Device::SetRenderTarget(const std::shared_ptr<Surface>& target, const std::shared_ptr<Surface>& depthStencil) {
    if (!target || !target->IsRenderTarget() || !IsColorFormat(target->GetFormat())) return kErrInvalidCall;
    // The depth surface may be larger than the target but not smaller in either direction.
    if (depthStencil && (!IsDepthFormat(depthStencil->GetFormat()) || depthStencil->Width() < target->Width() ||
                         depthStencil->Height() < target->Height())) {
        return kErrInvalidCall;
    }
    renderTarget_ = target;
    currentDepth_ = depthStencil;
    // Binding a target discards the previous viewport, so a custom viewport has to be set after
    // the target.
    viewport_ = Viewport{0, 0, target->Width(), target->Height(), 0.0F, 1.0F};
    return kOk;
}

Result Device::CopyRects(const Surface& source, std::span<const Rect> rects, Surface& dest,
                         std::span<const Point> points) {
    if (source.GetFormat() != dest.GetFormat() || !IsColorFormat(source.GetFormat())) return kErrInvalidCall;
    // Points need one rectangle each. Passing points with no rectangles is therefore refused, and
    // a whole-surface copy to another position needs its rectangle spelled out.
    if (!points.empty() && points.size() != rects.size()) return kErrInvalidCall;
    const Rect whole{0, 0, source.Width(), source.Height()};
    // With no rectangles the list is a view of the local whole rectangle, which must stay in scope
    // until the copying is done.
    const std::span<const Rect> list = rects.empty() ? std::span<const Rect>(&whole, 1) : rects;
    const auto destinationOf = [&](std::size_t i) {
        return points.empty() ? Point{list[i].left, list[i].top} : points[i];
    };
    for (std::size_t i = 0; i < list.size(); ++i) {  // check everything before copying anything
        const Rect& r = list[i];
        const Point at = destinationOf(i);
        // The order counts: the rectangle is proved to lie inside the source before its size is
        // subtracted. Comparing against the remaining room also avoids overflow in at.x plus
        // width; a 40-wide rectangle on a 100-wide destination may start at 0 through 60.
        if (r.left < 0 || r.top < 0 || r.right > source.Width() || r.bottom > source.Height() || r.left >= r.right ||
            r.top >= r.bottom || at.x < 0 || at.y < 0 || at.x > dest.Width() - (r.right - r.left) ||
            at.y > dest.Height() - (r.bottom - r.top)) {
            return kErrInvalidCall;
        }
    }
    // Protects one rectangle from its own destination. Rectangles are still copied one after
    // another, so on a single surface a later one reads what earlier ones wrote.
    std::vector<std::uint32_t> overlap;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Rect& r = list[i];
        const Point at = destinationOf(i);
        const int width = r.right - r.left;
        const int height = r.bottom - r.top;
        if (&source == &dest) {  // the same surface: go through a copy so overlapping rectangles stay intact
            overlap.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
            for (int y = 0; y < height; ++y) {
                std::copy_n(source.Row(r.top + y) + r.left, width,
                            overlap.begin() + static_cast<std::ptrdiff_t>(y) * width);
            }
            for (int y = 0; y < height; ++y) {
                std::copy_n(overlap.begin() + static_cast<std::ptrdiff_t>(y) * width, width, dest.Row(at.y + y) + at.x);
            }
        } else {
            for (int y = 0; y < height; ++y)
                std::copy_n(source.Row(r.top + y) + r.left, width, dest.Row(at.y + y) + at.x);
        }
    }
    return kOk;
}

std::uint32_t Device::GetAvailableTextureMem() const {
    // A fixed figure; creating textures does not lower it.
    return kTextureMemoryEstimate;
}

// ---- States ----------------------------------------------------------------------------------------------

Result Device::SetRenderState(RenderState state, std::uint32_t value) {
    if (state < 0 || state >= kRenderStateCount) return kErrInvalidCall;
    // Only blend factors and the cull mode are range-checked. Other states are stored as given,
    // and their readers must cope with any value.
    if ((state == kRsSrcBlend || state == kRsDestBlend) && (value < kBlendZero || value > kBlendSrcAlphaSat)) {
        return kErrInvalidCall;
    }
    if (state == kRsCullMode && (value < kCullNone || value > kCullCounterClockwise)) return kErrInvalidCall;
    renderStates_[static_cast<std::size_t>(state)] = value;
    return kOk;
}

Result Device::GetRenderState(RenderState state, std::uint32_t& value) const {
    if (state < 0 || state >= kRenderStateCount) return kErrInvalidCall;
    value = renderStates_[static_cast<std::size_t>(state)];
    return kOk;
}

Result Device::SetTextureStageState(int stage, StageState state, std::uint32_t value) {
    if (stage < 0 || stage >= kStageCount || state < 0 || state >= kStageStateCount) return kErrInvalidCall;
    switch (state) {
        case kTssColorOp:
        case kTssAlphaOp:
            // One comparison covers all permitted operations because their values lie between
            // kTopDisable and kTopModulate.
            if (value < kTopDisable || value > kTopModulate) return kErrInvalidCall;
            break;
        case kTssColorArg1:
        case kTssColorArg2:
        case kTssAlphaArg1:
        case kTssAlphaArg2:
            if (!ValidStageArgument(value)) return kErrInvalidCall;
            break;
        // Filters, addressing and the remaining states are stored without a check.
        default:
            break;
    }
    stageStates_[static_cast<std::size_t>(stage)][static_cast<std::size_t>(state)] = value;
    return kOk;
}

Result Device::GetTextureStageState(int stage, StageState state, std::uint32_t& value) const {
    if (stage < 0 || stage >= kStageCount || state < 0 || state >= kStageStateCount) return kErrInvalidCall;
    value = stageStates_[static_cast<std::size_t>(stage)][static_cast<std::size_t>(state)];
    return kOk;
}

Result Device::SetTexture(int stage, std::shared_ptr<Texture> texture) {
    if (stage < 0 || stage >= kStageCount) return kErrInvalidCall;
    // The stage shares ownership, so a bound texture stays alive after the caller lets go of it.
    // Null unbinds the stage.
    textures_[static_cast<std::size_t>(stage)] = std::move(texture);
    return kOk;
}

Result Device::SetVertexShader(std::uint32_t vertexFormat) {
    vertexFormat_ = vertexFormat;
    return kOk;
}

Result Device::SetViewport(const Viewport& viewport) {
    // The viewport must fit the current target: on a 640-wide one, a width of 600 allows x from 0
    // to 40. The depth test is written as a negated condition so that NaN, which fails every
    // comparison, is refused too.
    if (viewport.x < 0 || viewport.y < 0 || viewport.width < 1 || viewport.height < 1 ||
        viewport.x > renderTarget_->Width() - viewport.width ||
        viewport.y > renderTarget_->Height() - viewport.height ||
        !(viewport.minZ >= 0.0F && viewport.minZ <= viewport.maxZ && viewport.maxZ <= 1.0F)) {
        return kErrInvalidCall;
    }
    viewport_ = viewport;
    return kOk;
}

Result Device::GetViewport(Viewport& viewport) const {
    viewport = viewport_;
    return kOk;
}

// ---- Frames ----------------------------------------------------------------------------------------------

Result Device::Clear(std::uint32_t flags, std::uint32_t color, float /*z*/, std::uint32_t /*stencil*/) {
    if ((flags & ~(kClearTarget | kClearZBuffer | kClearStencil)) != 0) return kErrInvalidCall;
    // Fills the entire render target, not just the viewport. The depth and stencil flags are
    // accepted but change no surface.
    if ((flags & kClearTarget) != 0) renderTarget_->Fill(color);
    return kOk;
}

Result Device::BeginScene() {
    // Scenes do not nest: a second BeginScene fails until EndScene has run.
    if (inScene_) return kErrInvalidCall;
    inScene_ = true;
    return kOk;
}

Result Device::EndScene() {
    if (!inScene_) return kErrInvalidCall;
    inScene_ = false;
    return kOk;
}

Result Device::Present() {
    AdvanceFrameClock();  // a frame has passed, presented or not
    if (lost_) return kErrDeviceLost;
    // Presents the back buffer even while another render target is bound.
    const Surface& back = *backBuffer_;
    // The view only borrows the pixels, which belong to the back buffer or, with gamma, to
    // gammaFrame_, whose contents the next gamma-corrected frame overwrites.
    FrameView frame{back.Width(), back.Height(), back.Pitch(), back.Data()};
    std::array<std::array<std::uint8_t, 256>, 3> levels{};
    bool linear = true;
    for (std::size_t i = 0; i < 256; ++i) {
        // Tables are ordered blue, green, red, following the channels upward from the low byte of
        // a pixel.
        levels[0][i] = GammaLevel(gamma_.blue[i]);
        levels[1][i] = GammaLevel(gamma_.green[i]);
        levels[2][i] = GammaLevel(gamma_.red[i]);
        // Stays true only if all 256 levels of each channel map to themselves, in which case the
        // per-pixel copy is skipped.
        linear = linear && levels[0][i] == i && levels[1][i] == i && levels[2][i] == i;
    }
    if (!linear) {  // the ramp changes only the presented copy, never the back buffer
        const std::size_t count = static_cast<std::size_t>(back.Width()) * static_cast<std::size_t>(back.Height());
        gammaFrame_.resize(count);
        const std::uint32_t* in = back.Data();
        // Treats the pixels as a single run, which relies on rows following each other without
        // gaps.
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t p = in[i];
            // The top byte passes through unchanged. With tables that halve each level, 0xFF804020
            // becomes 0xFF402010.
            gammaFrame_[i] = (p & 0xFF000000U) | (static_cast<std::uint32_t>(levels[2][(p >> 16) & 255U]) << 16) |
                             (static_cast<std::uint32_t>(levels[1][(p >> 8) & 255U]) << 8) | levels[0][p & 255U];
        }
        frame.pixels = gammaFrame_.data();
    }
    return presenter_->Present(frame);
}

void Device::SetGammaRamp(std::uint32_t /*flags*/, const GammaRamp& ramp) {
    gamma_ = ramp;
}

void Device::SetPresenter(std::shared_ptr<Presenter> presenter) {
    // Null selects a headless presenter, so Present and Reset can use presenter_ without checking
    // it.
    presenter_ = presenter ? std::move(presenter) : std::make_shared<HeadlessPresenter>();
    presenter_->Attach(params_);
}

// ---- Sprite-batch support --------------------------------------------------------------------------------

void Device::PrepareAffine(AffineDraw& draw, double magnification) const {
    // Takes a snapshot: the raw target pointer, clip and blend settings go stale if the target,
    // viewport or states change, so prepare again before the next draw.
    Surface& target = *renderTarget_;
    draw.target = target.Data();
    draw.targetPitch = target.Pitch();
    draw.clipLeft = viewport_.x;
    draw.clipTop = viewport_.y;
    // Right and bottom are one past the viewport's last pixel: x 10 with width 100 gives 110. The
    // minimum keeps them inside the target.
    draw.clipRight = std::min(viewport_.x + viewport_.width, target.Width());
    draw.clipBottom = std::min(viewport_.y + viewport_.height, target.Height());
    const auto& stage = stageStates_[0];
    // Drawing at exactly full size uses the magnification filter, and any filter value from
    // kFilterLinear upward counts as linear.
    draw.linear = (magnification >= 1.0 ? stage[kTssMagFilter] : stage[kTssMinFilter]) >= kFilterLinear;
    draw.pipe.blend = renderStates_[kRsAlphaBlendEnable] != 0;
    draw.pipe.srcBlend = renderStates_[kRsSrcBlend];
    draw.pipe.destBlend = renderStates_[kRsDestBlend];
    // For a target without alpha the mask covers the whole top byte, where alpha sits; for one
    // with alpha it is zero and sets nothing.
    draw.pipe.dstAlphaOr = target.HasAlpha() ? 0U : 0xFF000000U;
}

void Device::RunAffine(const AffineDraw& draw) {
    // The reference path has its own routine, while the others share one that differs only in its
    // kernels. That one works in buffers owned by the device, so fast draws on one device must not
    // overlap in time.
    if (rasterPath_ == RasterPath::kReference) {
        DrawAffineReference(draw);
    } else {
        DrawAffineFast(draw, KernelsFor(rasterPath_), scratch_, spans_);
    }
}

const RowKernels& KernelsFor(RasterPath path) {
    switch (path) {
        case RasterPath::kFastBaseline:
        // Listed so that each path yields a kernel table, although RunAffine never asks for one on
        // the reference path.
        case RasterPath::kReference:
            return BaselineKernels();
        case RasterPath::kFast256:
            return Kernels256();
        // Covers kFast as well as kFast512.
        default:
            return Kernels512();
    }
}

// ---- Kernel choice ---------------------------------------------------------------------------------------

bool ParseRasterPath(std::string_view name, RasterPath& path) {
    // Names must match exactly, including case. On no match path is left untouched, which
    // DefaultRasterPath relies on to keep its own choice.
    static constexpr std::pair<std::string_view, RasterPath> kNames[] = {{"reference", RasterPath::kReference},
                                                                         {"sse2", RasterPath::kFastBaseline},
                                                                         {"avx2", RasterPath::kFast256},
                                                                         {"avx512", RasterPath::kFast512}};
    for (const auto& [text, value] : kNames) {
        if (name == text) {
            path = value;
            return true;
        }
    }
    return false;
}

const char* RasterPathName(RasterPath path) {
    switch (path) {
        case RasterPath::kReference:
            return "reference";
        case RasterPath::kFastBaseline:
            return "sse2";
        case RasterPath::kFast256:
            return "avx2";
        case RasterPath::kFast512:
            return "avx512";
        default:
            // The general fast path has no name of its own, so it reports the widest kernel set
            // available, trying 512 first, then 256, then the baseline.
            return HasKernels512() ? "avx512" : (HasKernels256() ? "avx2" : "sse2");
    }
}

bool RasterPathRuns(RasterPath path) {
    switch (path) {
        case RasterPath::kFast256:
            return HasKernels256();
        case RasterPath::kFast512:
            return HasKernels512();
        // The reference, baseline and general fast paths need no particular kernel set, so they
        // count as runnable everywhere.
        default:
            return true;
    }
}

RasterPath DefaultRasterPath() {
    // Evaluated once, on the first call, so changing the environment variable afterwards has no
    // effect in this process.
    static const RasterPath path = [] {
        RasterPath chosen = RasterPath::kFast;
        const char* const value = std::getenv("PYL_RASTER_PATH");
        // The result can be ignored: an unknown name leaves the general fast path chosen.
        if (value != nullptr) ParseRasterPath(value, chosen);
        return chosen;
    }();
    return path;
}

}  // namespace plat::gfx
