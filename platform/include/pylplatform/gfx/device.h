// The software graphics device: render target and back buffer, render and texture-stage states, viewport,
// clear, scenes, pre-transformed vertex primitives, rectangle copies, textures, gamma ramp, presenting
// through a Presenter, and the lost-device states with a test hook. Made by Direct3D::CreateDevice.
//
// Drawing rules, shared by primitives and the sprite batch:
// - Pixel centres lie at half-integers: pixel (x, y) is covered when (x + 0.5, y + 0.5) lies inside the
//   shape (left and top edges inside, right and bottom outside). Draws are clipped to the viewport.
// - A texel coordinate u in 0..1 spans the whole texture; sampling clamps at the texture's edges. Linear
//   filtering is bilinear between texel centres, so a whole-pixel, unscaled draw reproduces its texels.
//   Magnifying draws use the mag filter, shrinking ones the min filter.
// - Colour arithmetic is 8-bit fixed point: a factor f of 0..255 acts as w = f + (f >> 7) out of 256.
//   Modulate: (a * w(b) + 128) >> 8. Blend: out = min(255, (src * wSrc + dst * wDest + 128) >> 8) per
//   channel, alpha included. Bilinear weights are the 8 bits below the texel position.
// - Targets and textures without alpha read as alpha 255; an unbound texture reads as opaque white.
// - Depth and stencil are not tested: every draw passes (the engine draws flat at z = 0).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "pylplatform/export.h"
#include "pylplatform/gfx/gfx_types.h"
#include "pylplatform/gfx/presenter.h"
#include "pylplatform/gfx/surface.h"

namespace plat::gfx {

class Direct3D;
class SpriteBatch;
struct AffineDraw;
struct PrimitiveShading;
struct SampleSpan;

// The parameters a device is made or reset with, defaults filled in: a back-buffer count of 0 means 1;
// windowed, a width or height of 0 takes the presenter's client size and an unknown format the desktop's;
// full screen needs one of `modes` (a refresh rate of 0 takes any). kErrInvalidCall when they cannot be used.
PLAT_API Result EffectivePresentParameters(const PresentParameters& params, std::span<const DisplayMode> modes,
                                           const DisplayMode& desktop, const Presenter& presenter,
                                           PresentParameters& effective);

// Which rasterizer draws triangles and sprite-batch images: the fast paths with the widest vectors the
// processor has, the fast paths with 512-bit (AVX-512), 256-bit (AVX2) or 128-bit (SSE2) row kernels, or
// the plain per-pixel reference path. All give the same pixels; tests and benchmarks compare them. A width
// the processor lacks falls back to the next narrower one (RasterPathRuns tells).
enum class RasterPath { kFast, kFast512, kFast256, kFastBaseline, kReference };

// "reference", "sse2", "avx2" or "avx512"; false for anything else.
PLAT_API bool ParseRasterPath(std::string_view name, RasterPath& path);
// The name ParseRasterPath reads; kFast gives the name of the width it runs with on this processor.
PLAT_API const char* RasterPathName(RasterPath path);
// Whether this processor runs the path with its own kernels (the reference and baseline always do).
PLAT_API bool RasterPathRuns(RasterPath path);
// The path new devices start with: PYL_RASTER_PATH (one of the names above) read once, on first use; kFast
// when it is unset or names no path.
PLAT_API RasterPath DefaultRasterPath();

class PLAT_API Device {
    struct CreateKey {
        explicit CreateKey() = default;
    };

public:
    Device(CreateKey key, const Caps& caps, const PresentParameters& params, std::shared_ptr<Presenter> presenter,
           std::vector<DisplayMode> modes, const DisplayMode& desktop);
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;
    ~Device();

    // ---- Device state ----------------------------------------------------------------------------------
    Caps GetDeviceCaps() const { return caps_; }
    const PresentParameters& GetPresentParameters() const { return params_; }  // effective values
    // 0 when usable, kErrDeviceLost while lost, kErrDeviceNotReset once it may be reset.
    Result TestCooperativeLevel();
    // Rebuilds the back buffer from new parameters (checked as at creation, against the adapter's modes
    // the device was made with) and returns every state to its default. Fails with kErrDeviceLost while
    // the device still reports lost.
    Result Reset(const PresentParameters& params);
    // Test hook: the device is lost from now on. The next `lostAnswers` cooperative-level queries answer
    // kErrDeviceLost, the following ones kErrDeviceNotReset, until Reset. Present fails while lost.
    void SimulateDeviceLoss(int lostAnswers);

    // ---- Resources -------------------------------------------------------------------------------------
    // One level is made whatever `levels` asks; sizes are kept exactly (no power-of-two rounding).
    [[nodiscard]] Result CreateTexture(int width, int height, int levels, std::uint32_t usage, Format format, Pool pool,
                                       std::shared_ptr<Texture>& texture);
    [[nodiscard]] Result GetBackBuffer(int index, std::shared_ptr<Surface>& surface) const;
    [[nodiscard]] Result GetRenderTarget(std::shared_ptr<Surface>& surface) const;
    [[nodiscard]] Result GetDepthStencilSurface(std::shared_ptr<Surface>& surface) const;  // fails when there is none
    // The target must be a render-target surface; a null depth surface leaves none. Resets the viewport to
    // the whole target.
    Result SetRenderTarget(const std::shared_ptr<Surface>& target, const std::shared_ptr<Surface>& depthStencil);
    // Unscaled, unblended copies of rectangles between two surfaces of one format. No rectangles: the whole
    // source. No points: each rectangle lands at its own position. Every rectangle must fit both surfaces.
    Result CopyRects(const Surface& source, std::span<const Rect> rects, Surface& dest, std::span<const Point> points);
    std::uint32_t GetAvailableTextureMem() const;
    Result EvictManagedResources() { return kOk; }

    // ---- States ----------------------------------------------------------------------------------------
    Result SetRenderState(RenderState state, std::uint32_t value);
    Result GetRenderState(RenderState state, std::uint32_t& value) const;
    Result SetTextureStageState(int stage, StageState state, std::uint32_t value);
    Result GetTextureStageState(int stage, StageState state, std::uint32_t& value) const;
    Result SetTexture(int stage, std::shared_ptr<Texture> texture);  // null unbinds
    Result SetVertexShader(std::uint32_t vertexFormat);              // kFvfTlVertex is the only drawable code
    Result SetViewport(const Viewport& viewport);                    // must lie inside the render target
    Result GetViewport(Viewport& viewport) const;

    // ---- Frames ----------------------------------------------------------------------------------------
    // Clears the whole render target (not only the viewport) when `flags` has kClearTarget. Depth and
    // stencil bits are accepted and have nothing to clear.
    Result Clear(std::uint32_t flags, std::uint32_t color, float z, std::uint32_t stencil);
    Result BeginScene();
    Result EndScene();
    // Draws are allowed inside and outside a scene. `vertices` must hold the vertices that
    // `primitiveCount` primitives of `type` need.
    Result DrawPrimitiveUp(PrimitiveType type, int primitiveCount, std::span<const TlVertex> vertices);
    // Hands the back buffer to the presenter, with the gamma ramp applied to the presented copy only.
    Result Present();
    void SetGammaRamp(std::uint32_t flags, const GammaRamp& ramp);
    void GetGammaRamp(GammaRamp& ramp) const { ramp = gamma_; }

    // ---- Presenting ------------------------------------------------------------------------------------
    const std::shared_ptr<Presenter>& GetPresenter() const { return presenter_; }
    void SetPresenter(std::shared_ptr<Presenter> presenter);  // null: a new headless presenter

    // The rasterizer of triangles and sprite-batch images; DefaultRasterPath() at creation.
    void SetRasterPath(RasterPath path) { rasterPath_ = path; }
    RasterPath GetRasterPath() const { return rasterPath_; }

private:
    friend class Direct3D;
    friend class SpriteBatch;

    void ResetStates();
    void Rebuild(const PresentParameters& params);
    // Fills the pixel-pipeline part of a sprite-batch draw from the current states and target.
    void PrepareAffine(AffineDraw& draw, double magnification) const;
    void RunAffine(const AffineDraw& draw);
    // Both take the shading worked out once for the primitive call they belong to.
    void DrawTriangles(const PrimitiveShading& s, PrimitiveType type, std::size_t count,
                       std::span<const TlVertex> vertices);
    void DrawLine(const PrimitiveShading& s, const TlVertex& a, const TlVertex& b);

    Caps caps_;
    PresentParameters params_;
    std::shared_ptr<Presenter> presenter_;
    std::vector<DisplayMode> modes_;  // the adapter's full-screen modes and desktop, for Reset
    DisplayMode desktop_;
    std::shared_ptr<Surface> backBuffer_;
    std::shared_ptr<Surface> depthStencil_;  // the automatic one, when asked for
    std::shared_ptr<Surface> renderTarget_;
    std::shared_ptr<Surface> currentDepth_;
    std::array<std::uint32_t, kRenderStateCount> renderStates_{};
    std::array<std::array<std::uint32_t, kStageStateCount>, kStageCount> stageStates_{};
    std::array<std::shared_ptr<Texture>, kStageCount> textures_{};
    std::uint32_t vertexFormat_ = 0;
    Viewport viewport_{};
    GammaRamp gamma_;
    std::vector<std::uint32_t> gammaFrame_;
    std::vector<std::uint32_t> scratch_;
    std::vector<SampleSpan> spans_;  // a sprite-batch draw's rows for the one-pass kernels
    bool inScene_ = false;
    bool lost_ = false;
    int lostAnswersLeft_ = 0;
    RasterPath rasterPath_ = DefaultRasterPath();
};

}  // namespace plat::gfx
