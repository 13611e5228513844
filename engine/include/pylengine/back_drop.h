// Backdrops: large backgrounds made of a grid of whole-texture tiles, each drawn with one transform and colour.
// Its members act on the engine context of the calling thread.
//
// Backdrops are numbered 1 to 64: Configure ignores a number outside, the other members ignore it too
// (getters read 0). Tile (c, r) shows slot Texture + (r x across + c) x addAmount, laid out with the size
// of the first slot's texture when Configure ran; a tile whose slot holds no texture (a backdrop never
// configured, or slots past the table) is skipped. Colour components set through Alpha and SetRGB are kept
// to 0 to 255; colours are packed from the components rounded down.
//
// With a horizontal skew, a tile's bottom edge lies skew x tile height to the right of its top edge while
// each row starts skew x tile width further right than the row above: the rows join for square tiles, and
// for tiles that are not square they are offset by skew x (width - height) per row.
#pragma once

#include <cstdint>

#include "pylengine/export.h"
#include "pylengine/types.h"

namespace pyl {

class PYL_API BackDrop {
public:
    // Reads the size of the first slot's texture and fills the record (position kept, blend pair back to
    // the default). Scales are stored as given.
    void Configure(std::int32_t index, std::int32_t texture, std::int32_t across, std::int32_t down,
                   float alpha = 255.0F, float r = 255.0F, float g = 255.0F, float b = 255.0F, float xScale = 1.0F,
                   float yScale = 1.0F, float xSkew = 0.0F, bool originTopLeft = true, std::int32_t addAmount = 1);
    // The blend pair until the next Configure.
    void SetRenderState(std::int32_t index, std::int32_t sourceMode, std::int32_t destinationMode);
    void SetRGB(std::int32_t index, float r, float g, float b);
    [[nodiscard]] PylRGB GetRGB(std::int32_t index) const;
    // Draws every tile through the sprite batch's transformed draw (scale and shear exact, the placement in
    // whole pixels), row by row from the top-left tile.
    void Render(std::int32_t index);
    [[nodiscard]] std::int32_t Height(std::int32_t index) const;  // tile height x down
    [[nodiscard]] std::int32_t Width(std::int32_t index) const;   // tile width x across
    void YScaled(std::int32_t index, float value);                // below 0 stored as 0
    void XScaled(std::int32_t index, float value);                // below 0 stored as 0
    void Alpha(std::int32_t index, float value);
    [[nodiscard]] float Alpha(std::int32_t index) const;
    [[nodiscard]] float Y(std::int32_t index) const;
    [[nodiscard]] float X(std::int32_t index) const;
    void Y(std::int32_t index, float value);
    void X(std::int32_t index, float value);
    void SetXY(std::int32_t index, float xPos, float yPos);
    [[nodiscard]] float XScaled(std::int32_t index) const;
    [[nodiscard]] float XSkew(std::int32_t index) const;
    void XSkew(std::int32_t index, float value);
    [[nodiscard]] float YScaled(std::int32_t index) const;
};

}  // namespace pyl
