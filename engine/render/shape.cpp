// Shape: see pylengine/shape.h.
#include "pylengine/shape.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

#include "pylengine/numeric.h"
#include "render/draw_state.h"
#include "render/graphics_objects.h"
#include "render/render_context.h"
#include "render/texture_table.h"

namespace pyl {

namespace gfx = plat::gfx;

namespace {

// The angle step in whole degrees of circle qualities 1 to 22; every step divides 360.
constexpr std::array<std::int32_t, 22> kCircleSteps = {1,  2,  3,  4,  5,  6,  8,  9,  10, 12, 15,
                                                       18, 20, 24, 30, 36, 40, 45, 60, 72, 90, 120};
// Kept as a float; RenderCircle multiplies it by whole degrees and widens the product for the sine
// and cosine.
constexpr float kRadiansPerDegree = static_cast<float>(std::numbers::pi / 180.0);

// A colour from four fractions 0 to 1 (component / 255), each kept to 0 to 1 and rounded to 8 bits.
std::uint32_t ColorMake(float alpha, float red, float green, float blue) {
    // Components come in as 0 to 255. The negated test sends not-a-number to 0 along with zero and
    // negative values, and 255 or more gives 255, so the cast only sees values in range: 127.6
    // becomes 128.
    const auto channel = [](float component) {
        const float fraction = component / 255.0F;
        if (!(fraction > 0.0F)) return 0U;
        if (fraction >= 1.0F) return 255U;
        return static_cast<std::uint32_t>(fraction * 255.0F + 0.5F);
    };
    return (channel(alpha) << 24U) | (channel(red) << 16U) | (channel(green) << 8U) | channel(blue);
}

// Depth 0 and a reciprocal w of 1 mark a point already in screen coordinates, so x and y are
// pixels.
gfx::TlVertex Vertex(float x, float y, std::uint32_t color, float u, float v) {
    return {x, y, 0.0F, 1.0F, color, u, v};
}

float Floor(float value) {
    return static_cast<float>(Int(value));
}

// `count` is the number of primitives, not vertices: 1 for a line list of 2 points, 2 for a
// triangle strip of 4, 4 for a line strip of 5. The texture must have been set by PrepareTexture
// before.
void Draw(const GraphicsObjects& graphics, gfx::PrimitiveType type, int count,
          std::span<const gfx::TlVertex> vertices) {
    gfx::Device& device = RequireDevice(graphics);
    CheckGraphics(device.SetVertexShader(gfx::kFvfTlVertex), "Device.SetVertexShader");
    CheckGraphics(device.DrawPrimitiveUp(type, count, vertices), "Device.DrawPrimitiveUP");
}

}  // namespace

Shape::Shape() : circleSteps_(kCircleSteps) {}

// Sets the device's texture and fills corners_, so it has to run before vertices that read
// corners_ are built. False means that the slot has no usable texture, and the callers then draw
// nothing. Without a texture the corners stay 0 and the result is true.
bool Shape::PrepareTexture(const RenderContext& context, bool useTexture) {
    gfx::Device& device = RequireDevice(context.Graphics);
    corners_ = {};
    if (!useTexture) {
        CheckGraphics(device.SetTexture(0, nullptr), "Device.SetTexture");
        return true;
    }
    const TextureSlot* slot = context.Textures.Find(texture_.TextureIndex);
    if (slot == nullptr || !slot->Texture || slot->Texture->Width() < 1 || slot->Texture->Height() < 1) return false;
    const double width = slot->Texture->Width();
    const double height = slot->Texture->Height();
    // Turns the pixel rectangle into fractions of the texture: SrcX 64 and Width 128 in a texture
    // 256 wide give 0.25 and 0.75. The sums are made in double, so large values cannot overflow
    // the integer type.
    corners_.left = ToSingle(texture_.SrcX / width);
    corners_.top = ToSingle(texture_.SrcY / height);
    corners_.right = ToSingle((static_cast<double>(texture_.SrcX) + texture_.Width) / width);
    corners_.bottom = ToSingle((static_cast<double>(texture_.SrcY) + texture_.Height) / height);
    CheckGraphics(device.SetTexture(0, slot->Texture), "Device.SetTexture");
    return true;
}

void Shape::DrawLine(const RenderContext& context, float x1, float y1, float x2, float y2, float width,
                     std::uint32_t color, bool useTexture) {
    const GraphicsObjects& graphics = context.Graphics;
    const float ax = Floor(x1);
    const float ay = Floor(y1);
    const float bx = Floor(x2);
    const float by = Floor(y2);
    // A width of exactly 1 uses the device's own line; any other width is built as a rectangle
    // around the line.
    if (width == 1.0F) {
        if (!PrepareTexture(context, useTexture)) return;
        lineVertices_[0] = Vertex(ax, ay, color, 0.0F, 0.0F);
        lineVertices_[1] = Vertex(bx, by, color, 1.0F, 1.0F);
        Draw(graphics, gfx::kPrimLineList, 1, lineVertices_);
        return;
    }
    const double dx = static_cast<double>(bx) - ax;
    const double dy = static_cast<double>(by) - ay;
    const double length = std::sqrt(dx * dx + dy * dy);
    // Guards the divisions by the length below. Equal end points after rounding, a width of 0 or
    // less and not-a-number all draw nothing.
    if (!(length > 0.0) || !(width > 0.0F)) return;
    if (!PrepareTexture(context, useTexture)) return;
    // Half the width at right angles to the line. From (0, 0) to (10, 0) with width 4 this gives
    // (0, -2), so the rectangle reaches from y = -2 to y = 2.
    const auto ox = static_cast<float>(dy / length * (width / 2.0));
    const auto oy = static_cast<float>(-dx / length * (width / 2.0));
    // The points alternate between the two sides, as a triangle strip needs; going round the
    // rectangle instead would leave a gap and an overlap.
    quadVertices_[0] = Vertex(ax + ox, ay + oy, color, corners_.left, corners_.top);
    quadVertices_[1] = Vertex(bx + ox, by + oy, color, corners_.right, corners_.top);
    quadVertices_[2] = Vertex(ax - ox, ay - oy, color, corners_.left, corners_.bottom);
    quadVertices_[3] = Vertex(bx - ox, by - oy, color, corners_.right, corners_.bottom);
    Draw(graphics, gfx::kPrimTriangleStrip, 2, quadVertices_);
}

// Takes the colour as packed ARGB and passes it on unchanged, while RenderLine builds it from four
// components with ColorMake.
void Shape::RenderLineC(float x1, float y1, float x2, float y2, float width, std::int32_t argbColor, bool useTexture) {
    DrawLine(RenderContext::Current(), x1, y1, x2, y2, width, static_cast<std::uint32_t>(argbColor), useTexture);
}

void Shape::RenderLine(float x1, float y1, float x2, float y2, float width, float alpha, float r, float g, float b,
                       bool useTexture) {
    DrawLine(RenderContext::Current(), x1, y1, x2, y2, width, ColorMake(alpha, r, g, b), useTexture);
}

void Shape::RenderRectangle(float x1, float y1, float x2, float y2, float alpha, float r, float g, float b, bool filled,
                            bool useTexture) {
    const float left = Floor(x1);
    const float top = Floor(y1);
    const float right = Floor(x2);
    const float bottom = Floor(y2);
    const std::uint32_t color = ColorMake(alpha, r, g, b);
    const RenderContext& context = RenderContext::Current();
    const GraphicsObjects& graphics = context.Graphics;
    if (!filled) {
        // An outline is drawn without a texture whatever useTexture says. PrepareTexture returns
        // true on this path, so its result can be dropped.
        static_cast<void>(PrepareTexture(context, false));
        outlineVertices_[0] = Vertex(left, top, color, 0.0F, 0.0F);
        outlineVertices_[1] = Vertex(right, top, color, 0.0F, 0.0F);
        outlineVertices_[2] = Vertex(right, bottom, color, 0.0F, 0.0F);
        outlineVertices_[3] = Vertex(left, bottom, color, 0.0F, 0.0F);
        // The fifth point repeats the first, so that the strip's fourth line closes the outline.
        outlineVertices_[4] = outlineVertices_[0];
        Draw(graphics, gfx::kPrimLineStrip, 4, outlineVertices_);
        return;
    }
    if (!PrepareTexture(context, useTexture)) return;
    quadVertices_[0] = Vertex(left, top, color, corners_.left, corners_.top);
    quadVertices_[1] = Vertex(right, top, color, corners_.right, corners_.top);
    quadVertices_[2] = Vertex(left, bottom, color, corners_.left, corners_.bottom);
    quadVertices_[3] = Vertex(right, bottom, color, corners_.right, corners_.bottom);
    Draw(graphics, gfx::kPrimTriangleStrip, 2, quadVertices_);
}

// Only stores the values. The slot is looked up at each draw, so a texture loaded into it later is
// used, and an empty slot is not noticed here.
void Shape::SetTexture(std::int32_t textureIndex, std::int32_t srcX, std::int32_t srcY, std::int32_t width,
                       std::int32_t height) {
    texture_ = {textureIndex, srcX, srcY, width, height};
}

// Clamping keeps the table index in RenderCircle valid: 0 becomes 1 and 50 becomes 22. Higher
// values mean fewer segments and a coarser circle.
void Shape::CircleQuality(std::int32_t value) {
    circleQuality_ = std::clamp(value, 1, static_cast<std::int32_t>(kCircleSteps.size()));
}

// Shapes go straight to the device, so the sprite batch is closed before any state changes.
// Modulate multiplies texture alpha by the vertex alpha, which lets the alpha argument fade a
// textured shape. Each call needs a matching ShapeEnd.
void Shape::ShapeStart(std::int32_t sourceMode, std::int32_t destinationMode) {
    RenderContext& context = RenderContext::Current();
    CheckGraphics(RequireSpriteBatch(context.Graphics).End(), "Sprite.End");
    SetBlendStates(context, sourceMode, destinationMode);
    CheckGraphics(RequireDevice(context.Graphics).SetTextureStageState(0, gfx::kTssAlphaOp, gfx::kTopModulate),
                  "Device.SetTextureStageState");
}

// The alpha operation is set back to the first argument alone before the batch opens again; the
// cache reset comes last because the batch start may alter blend states.
void Shape::ShapeEnd() {
    RenderContext& context = RenderContext::Current();
    CheckGraphics(RequireDevice(context.Graphics).SetTextureStageState(0, gfx::kTssAlphaOp, gfx::kTopSelectArg1),
                  "Device.SetTextureStageState");
    CheckGraphics(RequireSpriteBatch(context.Graphics).Begin(), "Sprite.Begin");
    ResetBlendStateCache(context.BlendCache);
}

void Shape::RenderCircle(float x1, float y1, float radius, float alpha, const float& r, float g, float b, bool filled,
                         bool useTexture) {
    const float cx = Floor(x1);
    const float cy = Floor(y1);
    // Quality 1 gives a step of 1 degree and 360 segments, quality 7 a step of 8 and 45 segments,
    // and quality 22 a step of 120, which is a triangle. Steps must divide 360, or the last point
    // would miss the first.
    const std::int32_t step = circleSteps_[static_cast<std::size_t>(circleQuality_ - 1)];
    const std::int32_t segments = 360 / step;
    const std::uint32_t color = ColorMake(alpha, r, g, b);
    const RenderContext& context = RenderContext::Current();
    const GraphicsObjects& graphics = context.Graphics;
    // 0 degrees lies to the right of the centre. Screen y grows downwards, so growing angles run
    // clockwise.
    const auto rimPoint = [&](std::int32_t degrees, float u, float v) {
        const double angle = static_cast<float>(degrees) * kRadiansPerDegree;
        return Vertex(static_cast<float>(cx + radius * std::cos(angle)),
                      static_cast<float>(cy + radius * std::sin(angle)), color, u, v);
    };
    if (!filled) {
        static_cast<void>(PrepareTexture(context, false));
        // The extra pass with i == segments lands on 360 degrees and closes the ring.
        for (std::int32_t i = 0; i <= segments; ++i) {
            circleVertices_[static_cast<std::size_t>(i)] = rimPoint(i * step, 0.0F, 0.0F);
        }
        Draw(graphics, gfx::kPrimLineStrip, segments,
             std::span(circleVertices_).first(static_cast<std::size_t>(segments) + 1));
        return;
    }
    if (!PrepareTexture(context, useTexture)) return;
    const float uSpan = corners_.right - corners_.left;
    const float vSpan = corners_.bottom - corners_.top;
    // The centre is the fan's shared first point and takes the middle of the texture rectangle.
    circleVertices_[0] =
        Vertex(cx, cy, color, (corners_.left + corners_.right) / 2.0F, (corners_.top + corners_.bottom) / 2.0F);
    for (std::int32_t i = 0; i <= segments; ++i) {
        // The rim runs from 1 to 361 degrees, so its last point meets its first and the fan
        // closes.
        const std::int32_t degrees = 1 + i * step;
        const double angle = static_cast<float>(degrees) * kRadiansPerDegree;
        // Maps cosine and sine from -1..1 to 0..1 across the rectangle, so the circle shows the
        // round part cut from it: cosine 1 gives the right edge, -1 the left and 0 the middle.
        circleVertices_[static_cast<std::size_t>(i) + 1] =
            rimPoint(degrees, static_cast<float>(corners_.left + uSpan * (std::cos(angle) * 0.5 + 0.5)),
                     static_cast<float>(corners_.top + vSpan * (std::sin(angle) * 0.5 + 0.5)));
    }
    // The centre plus segments + 1 rim points make segments + 2 vertices, up to 362 at quality 1;
    // circleVertices_ must have room for that many.
    Draw(graphics, gfx::kPrimTriangleFan, segments,
         std::span(circleVertices_).first(static_cast<std::size_t>(segments) + 2));
}

}  // namespace pyl
