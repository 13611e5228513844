// Tilers: one piece of a texture repeated to fill a screen rectangle, scrolled, tinted and faded.
// Its members act on the engine context of the calling thread.
//
// Tilers are numbered 1 to 64; a number outside is ignored by setters and Render and reads 0 in getters.
// Colour components set through Alpha and SetRGB are kept to 0 to 255; every colour is packed from the
// components rounded down. Render raises EngineError 11 (division by zero) for a tile of width or height
// 0, such as a tiler never configured, after its fade and scroll steps and before drawing (the blend pair
// of such a tiler is not sent).
#pragma once

#include <cstdint>

#include "pylengine/export.h"
#include "pylengine/types.h"

namespace pyl {

class PYL_API Tiler {
public:
    // The alpha; a running fade goes on from it.
    void Alpha(std::int32_t index, float value);
    [[nodiscard]] float Alpha(std::int32_t index) const;
    // Advances a running fade (always by Delta), scrolls by (xDir, yDir) pixels per ms (per call without
    // `withDelta`) within one tile of the anchor, and draws the tiles clipped to the area.
    void Render(std::int32_t index, float xDir, float yDir, bool withDelta = true);
    // Alpha from 0 up to `target` at `speed` units per ms.
    void FadeIn(std::int32_t index, float speed, float target = 255.0F);
    // From the current alpha down to `target`.
    void FadeOut(std::int32_t index, float speed, float target = 0.0F);
    void SetRGB(std::int32_t index, float redValue = 255.0F, float greenValue = 255.0F, float blueValue = 255.0F);
    [[nodiscard]] PylRGB GetRGB(std::int32_t index) const;
    // Tile, area (whose clip rectangle is rounded to whole pixels), scroll position and anchor at the
    // area's corner, colour and the default blend pair; a running fade goes on.
    void Configure(std::int32_t index, std::int32_t texture, std::int32_t srcX, std::int32_t srcY, std::int32_t width,
                   std::int32_t height, float destX, float destY, std::int32_t destWidth, std::int32_t destHeight,
                   float alphaValue = 255.0F, float redValue = 255.0F, float greenValue = 255.0F,
                   float blueValue = 255.0F);
    // The blend pair until the next Configure.
    void SetRenderState(std::int32_t index, std::int32_t sourceMode, std::int32_t destinationMode);
    // Moves and resizes the area and the scroll position; the anchor moves too only with `resetCurrentXY`,
    // so without it the next Render brings the scroll back within one tile of the old anchor.
    void SetXY(std::int32_t index, float destX, float destY, std::int32_t destWidth, std::int32_t destHeight,
               bool resetCurrentXY = false);
};

}  // namespace pyl
