// Polygon sprites: a rectangle of a texture stretched onto any four-cornered shape.
// Its members act on the engine context of the calling thread.
//
// Every object keeps its own table of quads 1 to Total (sized by Init). Corners are numbered by the texel
// corner they carry: 1 top-left, 2 top-right, 3 bottom-left, 4 bottom-right (so the outline runs 1, 2, 4,
// 3). A quad is drawn as PolyQuality x PolyQuality cells, each corner of a cell interpolated bilinearly in
// position and texture coordinates, each cell a strip of two triangles; corners are drawn at their
// positions rounded down. The draws close the sprite batch, draw vertex primitives with the vertex alpha
// modulating the texture's, and reopen the batch with the blend cache reset, even when an error is raised.
// A quad, corner or data number outside its range is ignored by setters and reads 0 in getters; a quad on
// a slot without a texture draws nothing. Colour components set through Alpha and SetRGB are kept to 0 to 255.
#pragma once

#include <cstdint>
#include <memory>

#include "pylengine/export.h"

namespace pyl {

class PYL_API PolySprite {
public:
    PolySprite();
    ~PolySprite();
    PolySprite(PolySprite&&) noexcept;
    PolySprite& operator=(PolySprite&&) noexcept;
    PolySprite(const PolySprite&) = delete;
    PolySprite& operator=(const PolySprite&) = delete;

    // Moves every corner by (xDir, yDir), times Delta with `withDelta`.
    void AddToPos(std::int32_t index, float xDir, float yDir, bool withDelta = false);
    [[nodiscard]] float Data(std::int32_t index, std::int32_t id) const;  // id 1 to 10
    void Data(std::int32_t index, std::int32_t id, float value);
    // Draws one quad from the arguments alone (works before Init).
    void RenderQuad(std::int32_t textureIndex, std::int32_t textureSrcX, std::int32_t textureSrcY,
                    std::int32_t textureWidth, std::int32_t textureHeight, float x1, float y1, float x2, float y2,
                    float x3, float y3, float x4, float y4, float alpha = 255.0F, float r = 255.0F, float g = 255.0F,
                    float b = 255.0F, std::int32_t polyQuality = 10, std::int32_t sourceMode = 5,
                    std::int32_t destinationMode = 6);
    // A table of `total` quads (below 1 makes one), each disabled, opaque white, PolyQuality 0, blend 5, 6.
    void Init(std::int32_t total);
    void Alpha(std::int32_t index, float value);
    [[nodiscard]] float Alpha(std::int32_t index) const;
    [[nodiscard]] std::int32_t PolyQuality(std::int32_t index) const;
    void PolyQuality(std::int32_t index, std::int32_t value);
    [[nodiscard]] bool Enabled(std::int32_t index) const;
    void Enabled(std::int32_t index, bool value);
    void SetRenderState(std::int32_t index, std::int32_t srcMode, std::int32_t dstMode);
    void SetRGB(std::int32_t index, float red, float green, float blue);
    [[nodiscard]] float X(std::int32_t index, std::int32_t quad) const;
    void X(std::int32_t index, std::int32_t quad, float value);
    void SetXY(std::int32_t index, std::int32_t quad, float xPos, float yPos);
    [[nodiscard]] float Y(std::int32_t index, std::int32_t quad) const;
    void Y(std::int32_t index, std::int32_t quad, float value);
    // Texture slot, source rectangle, cells per side and the enabled flag; corners and colour stay.
    void SetTexture(std::int32_t index, std::int32_t srcTexture, std::int32_t srcX, std::int32_t srcY,
                    std::int32_t width, std::int32_t height, std::int32_t polyQuality = 10, bool enabled = true);
    // Every enabled quad inside one close and reopen of the sprite batch.
    void RenderAll();
    // The quad when it is enabled.
    void Render(std::int32_t index);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace pyl
