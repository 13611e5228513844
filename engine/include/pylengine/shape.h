// Lines, rectangles and circles drawn as vertex primitives straight on the device, coloured per vertex
// and optionally textured with a rectangle of a texture slot. They are drawn between ShapeStart, which
// ends the sprite batch and sets the blend pair, and ShapeEnd, which begins the batch again, inside a frame.
// Each object keeps its circle quality, texture settings and vertex lists; no member allocates while it
// draws. Its members use the device of the calling thread's engine context.
//
// End points and centres are rounded down (Int); widths and radii are used as given. Colours given as
// components are made from the fractions component / 255 (each kept to 0 to 1, then scaled to 0 to 255
// and rounded). A shape that asks for its texture while the slot of SetTexture holds none (SetTexture never
// called, a slot outside the table or an empty slot) draws nothing. A thick line whose end points coincide
// after rounding down, or whose width is 0, below 0 or not a number, draws nothing either.
#pragma once

#include <array>
#include <cstdint>

#include "pylengine/export.h"
#include "pylplatform/gfx/gfx_types.h"

namespace pyl {

struct RenderContext;

class PYL_API Shape {
public:
    Shape();

    // Width exactly 1: a one-pixel line list from p1 (texture coordinates 0, 0) to p2 (1, 1), sampling the
    // whole texture when textured. Otherwise a quad of that width centred on the line, textured with the
    // texture rectangle.
    void RenderLineC(float x1, float y1, float x2, float y2, float width, std::int32_t argbColor,
                     bool useTexture = false);
    void RenderLine(float x1, float y1, float x2, float y2, float width = 1.0F, float alpha = 255.0F, float r = 255.0F,
                    float g = 255.0F, float b = 255.0F, bool useTexture = false);
    // Outline (never textured): a line strip around the four corners. Filled: a quad of the two corners
    // as given (not sorted), textured with the texture rectangle when asked.
    void RenderRectangle(float x1, float y1, float x2, float y2, float alpha = 255.0F, float r = 255.0F,
                         float g = 255.0F, float b = 255.0F, bool filled = false, bool useTexture = false);
    void SetTexture(std::int32_t textureIndex, std::int32_t srcX, std::int32_t srcY, std::int32_t width,
                    std::int32_t height);
    [[nodiscard]] std::int32_t CircleQuality() const { return circleQuality_; }
    void CircleQuality(std::int32_t value);  // kept to 1 to 22
    void ShapeStart(std::int32_t sourceMode = 5, std::int32_t destinationMode = 6);
    void ShapeEnd();
    // Rim points every step degrees of the quality's table entry, angle 0 to the right of the centre and
    // growing clockwise on the screen. Outline (never textured): a line strip from 0 to 360 degrees.
    // Filled: a triangle fan about the centre from 1 to 361 degrees, the texture rectangle mapped onto the
    // circle's bounding square when textured.
    void RenderCircle(float x1, float y1, float radius, float alpha = 255.0F, const float& r = 255.0F, float g = 255.0F,
                      float b = 255.0F, bool filled = false, bool useTexture = false);

private:
    struct TextureSettings {
        std::int32_t TextureIndex = 0;
        std::int32_t SrcX = 0;
        std::int32_t SrcY = 0;
        std::int32_t Width = 0;
        std::int32_t Height = 0;
    };
    // Texture coordinates of a rectangle's corners.
    struct TexCorners {
        float left = 0.0F;
        float top = 0.0F;
        float right = 1.0F;
        float bottom = 1.0F;
    };

    // Binds the texture when `useTexture` and sets the corners of the texture rectangle (the unit square
    // otherwise); false when the texture is asked for and missing.
    [[nodiscard]] bool PrepareTexture(const RenderContext& context, bool useTexture);
    void DrawLine(const RenderContext& context, float x1, float y1, float x2, float y2, float width,
                  std::uint32_t color, bool useTexture);

    std::int32_t circleQuality_ = 5;
    std::array<std::int32_t, 22> circleSteps_{};
    TextureSettings texture_;
    TexCorners corners_;
    std::array<plat::gfx::TlVertex, 2> lineVertices_{};
    std::array<plat::gfx::TlVertex, 4> quadVertices_{};
    std::array<plat::gfx::TlVertex, 5> outlineVertices_{};
    std::array<plat::gfx::TlVertex, 362> circleVertices_{};
};

}  // namespace pyl
