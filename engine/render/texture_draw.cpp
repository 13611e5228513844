// Texture: the drawing members, and the blend-state cache every drawing path of the engine sets its blend
// pair through. Each draw fills the context's SpriteDrawArgs (and SkewMatrix) and hands them to the one
// sprite batch.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>

#include "core/core_context.h"
#include "core/engine_error.h"
#include "pylengine/numeric.h"
#include "pylengine/texture.h"
#include "render/draw_state.h"
#include "render/graphics_objects.h"
#include "render/render_context.h"
#include "render/texture_internal.h"

namespace pyl {

namespace gfx = plat::gfx;

// Sends a blend mode to the device only when it differs from the cached one, each half on its own.
// The cache has to match the device: a mode set there by another route would make a later request
// look already done and be skipped.
void SetBlendStates(RenderContext& context, std::int32_t sourceMode, std::int32_t destinationMode) {
    BlendStateCache& cache = context.BlendCache;
    if (sourceMode != cache.SrcBlend) {
        CheckGraphics(
            RequireDevice(context.Graphics).SetRenderState(gfx::kRsSrcBlend, static_cast<std::uint32_t>(sourceMode)),
            "Device.SetRenderState");
        // Noted only after the device has accepted the mode. If the call throws, the old value
        // stays and the next request tries again.
        cache.SrcBlend = sourceMode;
    }
    if (destinationMode != cache.DestBlend) {
        CheckGraphics(RequireDevice(context.Graphics)
                          .SetRenderState(gfx::kRsDestBlend, static_cast<std::uint32_t>(destinationMode)),
                      "Device.SetRenderState");
        cache.DestBlend = destinationMode;
    }
}

namespace {

constexpr std::int32_t kSrcAlpha = 5;
constexpr std::int32_t kInvSrcAlpha = 6;

// The common start of a draw: the slot's texture (null: nothing to draw), the blend pair and SrcRect.
gfx::Texture* StartDraw(RenderContext& context, std::int32_t index, std::int32_t srcX, std::int32_t srcY,
                        std::int32_t width, std::int32_t height, std::int32_t sourceMode,
                        std::int32_t destinationMode) {
    // Tested first, so a draw from an empty slot changes neither the blend pair nor the shared
    // arguments.
    gfx::Texture* texture = SlotTextureOrNull(context.Textures, index);
    if (texture == nullptr) return nullptr;
    SetBlendStates(context, sourceMode, destinationMode);
    // The sum is formed as a double and then limited, because srcX + width could overflow a 32-bit
    // integer when either is very large.
    context.DrawArgs.SrcRect = {srcX, srcY, SaturateToInt32(static_cast<double>(srcX) + width),
                                SaturateToInt32(static_cast<double>(srcY) + height)};
    return texture;
}

// The device rotation of Int(degrees) compass degrees; angles outside the table wrap into 0 to 359.
float Rotation(const MathTables& math, float degrees) {
    std::int32_t d = Int(degrees);
    // The inner remainder can be negative, so 360 is added and the remainder taken again: -90
    // gives 270, and 725, if beyond the table, gives 5. Angles within the table are looked up
    // directly.
    if (d < 0 || d > kAngleTableTop) d = ((d % 360) + 360) % 360;
    return math.Radian(d);
}

// Out-of-range components stop at the ends and don't spill into the neighbouring byte: 300 gives
// 255 and -5 gives 0.
std::uint32_t ColorByte(float component) {
    return static_cast<std::uint32_t>(std::clamp(Int(component), 0, 255));
}

// ARGB(Int(a), Int(r), Int(g), Int(b)), each component clamped to 0 to 255.
std::uint32_t DrawColor(float a, float r, float g, float b) {
    // Alpha is the top byte: 128, 255, 0, 0 gives 0x80FF0000.
    return (ColorByte(a) << 24U) | (ColorByte(r) << 16U) | (ColorByte(g) << 8U) | ColorByte(b);
}

float IntF(float value) {
    return static_cast<float>(Int(value));
}

// Half the scaled side, as the centred placement takes it: (side x scale) rounded, then halved toward zero.
std::int32_t ScaledHalf(std::int32_t side, float scale) {
    // A side of 64 at scale 0.5 gives 32 and then 16; a side of 33 at scale 1 gives 16, the odd
    // pixel being dropped.
    return Round(ToSingle(side * static_cast<double>(scale))) / 2;
}

// The translation of RenderFast and of Render's image pass.
gfx::Vec2 PlaceImage(float x, float y, std::int32_t width, std::int32_t height, float sx, float sy,
                     bool originTopLeft) {
    // With originTopLeft the point is the image's top left corner, otherwise its centre. For x =
    // 100, width 64 and scale 0.5, the centred image starts at 100 - 16 = 84.
    if (originTopLeft) return {IntF(x), IntF(y)};
    return {IntF(ToSingle(x - static_cast<double>(ScaledHalf(width, sx)))),
            IntF(ToSingle(y - static_cast<double>(ScaledHalf(height, sy))))};
}

// Draws with the context's SpriteDrawArgs.
void DrawArgs(const RenderContext& context, const gfx::Texture& texture, float rotation, std::uint32_t color) {
    const SpriteDrawArgs& args = context.DrawArgs;
    CheckGraphics(
        RequireSpriteBatch(context.Graphics)
            .Draw(&texture, &args.SrcRect, args.Scaling, args.RotationCenter, rotation, args.Translation, color),
        "SpriteBatch.Draw");
}

// The matrix takes the place of scaling, rotation and translation here; of the shared arguments
// only SrcRect is used.
void DrawTransformed(const RenderContext& context, const gfx::Texture& texture, const gfx::Matrix4& matrix,
                     std::uint32_t color) {
    CheckGraphics(
        RequireSpriteBatch(context.Graphics).DrawTransform(&texture, &context.DrawArgs.SrcRect, matrix, color),
        "SpriteBatch.DrawTransform");
}

}  // namespace

void Texture::RenderFastest(std::int32_t index, std::int32_t srcX, std::int32_t srcY, std::int32_t width,
                            std::int32_t height, float destX, float destY) {
    RenderContext& context = RenderContext::Current();
    const gfx::Texture* texture = StartDraw(context, index, srcX, srcY, width, height, kSrcAlpha, kInvSrcAlpha);
    if (texture == nullptr) return;
    SpriteDrawArgs& args = context.DrawArgs;
    // Written even though they are neutral, since an earlier draw may have left another scale or
    // centre behind.
    args.Scaling = {1.0F, 1.0F};
    args.RotationCenter = {0.0F, 0.0F};
    args.Translation = {IntF(destX), IntF(destY)};
    // The context's opaque white is the tint, so there is no alpha or colour to work out for this
    // draw.
    DrawArgs(context, *texture, 0.0F, static_cast<std::uint32_t>(context.OpaqueWhite));
}

void Texture::RenderFaster(std::int32_t index, std::int32_t srcX, std::int32_t srcY, std::int32_t width,
                           std::int32_t height, float destX, float destY, float alpha, float rotate) {
    RenderContext& context = RenderContext::Current();
    const gfx::Texture* texture = StartDraw(context, index, srcX, srcY, width, height, kSrcAlpha, kInvSrcAlpha);
    if (texture == nullptr) return;
    SpriteDrawArgs& args = context.DrawArgs;
    args.Scaling = {1.0F, 1.0F};
    // The image turns about its own middle. Converting before the division keeps the half pixel: a
    // width of 33 gives 16.5.
    args.RotationCenter = {static_cast<float>(width) / 2.0F, static_cast<float>(height) / 2.0F};
    // The destination is the top left corner of the unrotated image; this method has no centred
    // placement.
    args.Translation = {IntF(destX), IntF(destY)};
    DrawArgs(context, *texture, Rotation(CoreContext::Current().Math, rotate),
             DrawColor(alpha, 255.0F, 255.0F, 255.0F));
}

void Texture::RenderFast(std::int32_t index, std::int32_t srcX, std::int32_t srcY, std::int32_t width,
                         std::int32_t height, float destX, float destY, float alpha, float rotate, float scaled,
                         bool originTopLeft, bool rotateAsRad, std::int32_t sourceMode, std::int32_t destinationMode) {
    RenderContext& context = RenderContext::Current();
    const gfx::Texture* texture = StartDraw(context, index, srcX, srcY, width, height, sourceMode, destinationMode);
    if (texture == nullptr) return;
    SpriteDrawArgs& args = context.DrawArgs;
    args.Scaling = {scaled, scaled};
    // The centre is measured in scaled pixels, so it shrinks or grows with the image: width 64 at
    // scale 0.5 gives 16.
    args.RotationCenter = {static_cast<float>(width) / 2.0F * scaled, static_cast<float>(height) / 2.0F * scaled};
    args.Translation = PlaceImage(destX, destY, width, height, scaled, scaled, originTopLeft);
    // With rotateAsRad the angle goes to the batch as given, fractions included. Otherwise it is
    // cut to whole degrees and looked up in the table.
    DrawArgs(context, *texture, rotateAsRad ? rotate : Rotation(CoreContext::Current().Math, rotate),
             DrawColor(alpha, 255.0F, 255.0F, 255.0F));
}

// Draws up to two passes from the same source rectangle: an optional black shadow, then the image
// over it. Each pass sets its own scaling and translation in the shared arguments just before
// drawing.
void Texture::Render(std::int32_t index, std::int32_t srcX, std::int32_t srcY, std::int32_t width, std::int32_t height,
                     float dstX, float dstY, float alpha, float rotate, float xScale, float yScale, bool originTopLeft,
                     float shadowAlpha, float shadowXOffset, float shadowYOffset, float shadowXScale,
                     float shadowYScale, float shadowRotate, float r, float g, float b, std::int32_t sourceMode,
                     std::int32_t destinationMode) {
    RenderContext& context = RenderContext::Current();
    const gfx::Texture* texture = StartDraw(context, index, srcX, srcY, width, height, sourceMode, destinationMode);
    if (texture == nullptr) return;
    SpriteDrawArgs& args = context.DrawArgs;
    const MathTables& math = CoreContext::Current().Math;
    // Set once from the image's scale and used by both passes.
    args.RotationCenter = {static_cast<float>(width) / 2.0F * xScale, static_cast<float>(height) / 2.0F * yScale};
    // An alpha of 0 or less skips the shadow pass, and the other shadow arguments then have no
    // effect.
    if (shadowAlpha > 0.0F) {
        args.Scaling = {shadowXScale, shadowYScale};
        if (originTopLeft) {
            // The offset is added after the position has been made whole, so a fractional offset
            // is kept here. In the centred branch the whole sum goes through IntF.
            args.Translation = {IntF(dstX) + shadowXOffset, IntF(dstY) + shadowYOffset};
        } else {
            args.Translation = {
                IntF(ToSingle(dstX - static_cast<double>(ScaledHalf(width, shadowXScale)) + shadowXOffset)),
                IntF(ToSingle(dstY - static_cast<double>(ScaledHalf(height, shadowYScale)) + shadowYOffset))};
        }
        // Zero red, green and blue turn the picture into a black silhouette, while its rotation is
        // separate from the image's.
        DrawArgs(context, *texture, Rotation(math, shadowRotate), DrawColor(shadowAlpha, 0.0F, 0.0F, 0.0F));
    }
    args.Scaling = {xScale, yScale};
    args.Translation = PlaceImage(dstX, dstY, width, height, xScale, yScale, originTopLeft);
    DrawArgs(context, *texture, Rotation(math, rotate), DrawColor(alpha, r, g, b));
}

void Texture::RenderSkew(std::int32_t index, std::int32_t srcX, std::int32_t srcY, std::int32_t width,
                         std::int32_t height, float dstX, float dstY, float xScale, float yScale, float xSkew,
                         float ySkew, float alpha, bool originTopLeft, float r, float g, float b,
                         std::int32_t sourceMode, std::int32_t destinationMode) {
    RenderContext& context = RenderContext::Current();
    const gfx::Texture* texture = StartDraw(context, index, srcX, srcY, width, height, sourceMode, destinationMode);
    if (texture == nullptr) return;
    // A reference into the context's own matrix. Only the cells assigned below change, and the
    // rest keep what they held, so they must already fit a plain 2D transform.
    auto& m = context.Skew.M;
    m[0][0] = xScale;
    // Points are multiplied as rows, so x' = x * xScale + y * xSkew and y' = x * ySkew + y *
    // yScale. With both scales 1, xSkew 0.5 and ySkew 0, the point (10, 20) moves to (20, 20)
    // before translation.
    m[0][1] = ySkew;
    m[1][0] = xSkew;
    m[1][1] = yScale;
    if (originTopLeft) {
        // Row 3 holds the translation, the same place that RenderTransform's callers have to use
        // in their matrices.
        m[3][0] = IntF(dstX);
        m[3][1] = IntF(dstY);
    } else {
        const float w = static_cast<float>(width);
        const float h = static_cast<float>(height);
        m[3][0] = IntF(dstX - w * xScale / 2.0F - w * xSkew / 2.0F);
        m[3][1] = IntF(dstY - h * yScale / 2.0F - h * ySkew / 2.0F);
    }
    gfx::Matrix4 matrix;
    matrix.m = m;
    DrawTransformed(context, *texture, matrix, DrawColor(alpha, r, g, b));
}

void Texture::RenderTransform(std::int32_t index, std::int32_t srcX, std::int32_t srcY, std::int32_t width,
                              std::int32_t height, const gfx::Matrix4& matrix, float alpha, float r, float g, float b,
                              std::int32_t sourceMode, std::int32_t destinationMode) {
    RenderContext& context = RenderContext::Current();
    const gfx::Texture* texture = StartDraw(context, index, srcX, srcY, width, height, sourceMode, destinationMode);
    if (texture == nullptr) return;
    // The caller's matrix is used unchanged: nothing is made whole or centred, and the context's
    // skew matrix isn't touched.
    DrawTransformed(context, *texture, matrix, DrawColor(alpha, r, g, b));
}

// Runs draw with a texture as the target, whether or not that texture was made as a render target.
// It has to be called inside an open scene with the sprite batch begun, and it leaves both open
// again on a normal return. The draw callback gets the same state and must keep it.
void DrawIntoTexture(RenderContext& context, gfx::Texture& dest, bool setSceneViewport,
                     const std::function<void()>& draw) {
    gfx::Device& device = RequireDevice(context.Graphics);
    gfx::SpriteBatch& batch = RequireSpriteBatch(context.Graphics);
    const bool depth = context.Device.EnableDepthStencil;
    const int width = dest.Width();
    const int height = dest.Height();

    // A scratch render target holding the slot's picture takes the draw, then goes back into the slot.
    std::shared_ptr<gfx::Texture> scratch;
    // Created before any device state changes, so a failure at this point leaves the scene and the
    // batch as they were. Size and format match dest, as the whole-surface copies in both
    // directions need.
    CheckGraphics(
        device.CreateTexture(width, height, 1, gfx::kUsageRenderTarget, dest.GetFormat(), gfx::kPoolDefault, scratch),
        "D3DXCreateTexture");
    std::shared_ptr<gfx::Surface> savedTarget;
    std::shared_ptr<gfx::Surface> savedDepth;
    gfx::Viewport savedViewport;
    // Target, depth surface and viewport are noted while the old target is still set; the switch
    // back below depends on them.
    CheckGraphics(device.GetRenderTarget(savedTarget), "Device.GetRenderTarget");
    if (depth) CheckGraphics(device.GetDepthStencilSurface(savedDepth), "Device.GetDepthStencilSurface");
    CheckGraphics(device.GetViewport(savedViewport), "Device.GetViewport");

    // The batch ends before the scene, and both before the target changes, so that sprites already
    // queued go to the old target and not into the scratch texture.
    CheckGraphics(batch.End(), "SpriteBatch.End");
    CheckGraphics(device.EndScene(), "Device.EndScene");
    // No depth surface is attached, so the callback draws without a depth buffer even when the
    // engine uses one.
    CheckGraphics(device.SetRenderTarget(scratch->Level0Shared(), nullptr), "Device.SetRenderTarget");
    const gfx::Viewport whole{0, 0, width, height, 0.0F, 1.0F};
    // Lets code that reads the scene's viewport see the size of the texture during the draw.
    if (setSceneViewport) context.Scene.Viewport = whole;
    // Set after the target, because in Direct3D changing the render target resets the viewport to
    // cover the new one.
    CheckGraphics(device.SetViewport(whole), "Device.SetViewport");
    CheckGraphics(device.BeginScene(), "Device.BeginScene");
    // Brings the present picture over first, so the draw adds to it and doesn't start from
    // undefined pixels.
    CheckGraphics(device.CopyRects(dest.Level0(), {}, scratch->Level0(), {}), "Device.CopyRects");
    CheckGraphics(batch.Begin(), "SpriteBatch.Begin");
    // Values cached before the switch can't be relied on after a new Begin. Without the reset, a
    // draw asking for the same pair as before could be skipped by SetBlendStates.
    ResetBlendStateCache(context.BlendCache);

    draw();

    CheckGraphics(batch.End(), "SpriteBatch.End");
    CheckGraphics(device.EndScene(), "Device.EndScene");
    // The depth surface goes back together with the target, or null when depth is off and none was
    // fetched.
    CheckGraphics(device.SetRenderTarget(savedTarget, depth ? savedDepth : nullptr), "Device.SetRenderTarget");
    CheckGraphics(device.SetViewport(savedViewport), "Device.SetViewport");
    CheckGraphics(device.BeginScene(), "Device.BeginScene");
    CheckGraphics(batch.Begin(), "SpriteBatch.Begin");
    // The result is copied back once the scratch texture is no longer the target and the batch has
    // finished writing to it.
    CheckGraphics(device.CopyRects(scratch->Level0(), {}, dest.Level0(), {}), "Device.CopyRects");
}

void Texture::RenderToTexture(std::int32_t srcIndex, float srcX, float srcY, float srcWidth, float srcHeight,
                              std::int32_t dstIndex, float dstX, float dstY, float alpha, float rotate, float scaled,
                              bool originTopLeft, float r, float g, float b, std::int32_t sourceMode,
                              std::int32_t destinationMode) {
    RenderContext& context = RenderContext::Current();
    gfx::Texture* dest = SlotTextureOrNull(context.Textures, dstIndex);
    // Both slots are checked before the target is switched, so an empty one costs no device work.
    if (dest == nullptr || SlotTextureOrNull(context.Textures, srcIndex) == nullptr) return;
    // The lambda may capture by reference because it runs before DrawIntoTexture returns.
    DrawIntoTexture(context, *dest, true, [&] {
        // The shadow alpha of 0 turns the shadow pass off, which makes the offsets and scales
        // after it mere fillers. The single scale serves both axes, and dstX and dstY count from
        // the top left corner of the destination texture.
        Render(srcIndex, Round(srcX), Round(srcY), Round(srcWidth), Round(srcHeight), dstX, dstY, alpha, rotate, scaled,
               scaled, originTopLeft, 0.0F, 2.0F, 2.0F, 1.0F, 1.0F, 0.0F, r, g, b, sourceMode, destinationMode);
    });
}

}  // namespace pyl
