// Starfields: fields of small moving images (stars, snow, drifting particles, streaks) from one texture.
// Its members act on the engine context of the calling thread.
//
// Init fills the field with 20 layers of stars at random places in a rectangle; speeds and scales grow
// from the first star to the last, so the large, fast stars are drawn last. Each render member moves
// every star, wraps a star that leaves the rectangle to the opposite side (with a new random position
// along that side, frame and, as configured, angle and tint) and draws it through the sprite batch.
// Star numbers run from 1 to Total; a number outside is ignored by setters and reads 0 in getters.
#pragma once

#include <cstdint>

#include "pylengine/export.h"

namespace pyl {

class PYL_API Starfield {
public:
    // Moves the stars `velocity` along the compass direction `angle` (0 to 720; also stored as the
    // engine's direction Rx, Ry) and draws them stretched by `stretchScale` along that direction.
    void RenderStretchAngle(float angle, float velocity, float stretchScale, bool withDelta = true);
    // Moves the stars by (xDir, yDir) and draws them stretched, turned to the compass `angle`.
    void RenderStretchDirection(float xDir, float yDir, float angle, float stretchScale, bool withDelta = true);
    [[nodiscard]] std::int32_t Total() const;
    // The star's alpha (rounded, kept to 0 to 255) and colour anew, and its turn in degrees per ms.
    void Configure(std::int32_t index, float alpha, float rotationDir = 0.0F);
    // Moves by (xDir, yDir) x speed (x Delta with `withDelta`), wraps, turns and draws every star.
    void Render(float xDir, float yDir, bool withDelta = true);
    // The blend pair of every star until the next Init.
    void SetRenderState(std::int32_t sourceMode, std::int32_t destinationMode);
    // A new field of 20 x totalPer20 stars (totalPer20 below 1 counts as 1) in the rectangle, whose
    // bounds are rounded to whole pixels. Frame f of the texture starts at srcX + (width + 1) x f. Takes
    // at least a millisecond per star. A field too large to count raises EngineError.
    void Init(std::int32_t texture, std::int32_t srcX, std::int32_t srcY, std::int32_t width, std::int32_t height,
              std::int32_t howManyFrames, std::int32_t totalPer20, float xMin, float yMin, float xMax, float yMax,
              bool randomRGB = false, bool randomRotate = false);

    [[nodiscard]] float X(std::int32_t starIndex) const;
    void X(std::int32_t starIndex, float value);
    [[nodiscard]] float Y(std::int32_t starIndex) const;
    void Y(std::int32_t starIndex, float value);
    [[nodiscard]] float Speed(std::int32_t starIndex) const;
    void Speed(std::int32_t starIndex, float value);
    [[nodiscard]] float Scaled(std::int32_t starIndex) const;
    void Scaled(std::int32_t starIndex, float value);
    [[nodiscard]] float Alpha(std::int32_t starIndex) const;
    // As Configure's alpha; the turning rate stays.
    void Alpha(std::int32_t starIndex, float value);
};

}  // namespace pyl
