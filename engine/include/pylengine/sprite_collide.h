// Collision shapes of sprites and the checks between them.
// Its members act on the engine context of the calling thread. Each sprite carries one shape, a box or a
// circle, in unscaled frame pixels; every check turns it into a world area by the sprite's position, origin
// and scales (see GetArea). A sprite is tested only while it is on and its collision is enabled.
#pragma once

#include <cstdint>
#include <span>

#include "pylengine/export.h"

namespace pyl {

// A collision area in world pixels: a box (Xpos, Ypos top-left, Width, Height; Radius 0) or a circle
// (Xpos, Ypos centre, Radius; Width and Height 0).
struct PylCollideArea {
    float Xpos = 0.0F;
    float Ypos = 0.0F;
    float Width = 0.0F;
    float Height = 0.0F;
    bool IsCircle = false;
    float Radius = 0.0F;
};

// Pair rules: boxes overlap when they share a pixel (touching edges do not); circles overlap when the
// distance of their centres is at most the sum of the radii (touching does); a circle overlaps a box when the
// box point nearest to its centre lies strictly closer than the radius. Rotated boxes turn about their
// centres by whole compass degrees (Rotate taken down to a whole degree), clockwise.
//
// The range checks walk StartSprite to EndSprite upward (an empty range when start > end) and never report
// the sprite itself. They find nothing, and the array variants touch nothing, when the sprite is off,
// outside the store or its collision is disabled. The array variants set the entry of every sprite number of
// the range to 0, then to 1 for each overlapping sprite, and answer whether any was marked; entries outside
// the range, and numbers of the range outside the array, are left alone.
class PYL_API SpriteCollide {
public:
    // Stores a box shape (offset of its top-left corner from that of the frame) and enables collision;
    // the stored radius stays.
    void SetAsBox(std::int32_t sprite, float xOffset, float yOffset, float width, float height);
    // Stores a circle shape (offset of its centre from the sprite's position point) and enables collision;
    // the stored box size stays.
    void SetAsCircle(std::int32_t sprite, float radius, float xOffset = 0.0F, float yOffset = 0.0F);
    [[nodiscard]] bool Enabled(std::int32_t sprite) const;
    void Enabled(std::int32_t sprite, bool value);
    // The sprite's area, whether it and its collision are on or not; all zero outside the store.
    [[nodiscard]] PylCollideArea GetArea(std::int32_t sprite) const;

    // The sprite's shape against a plain box or circle; false while it is off or its collision disabled.
    [[nodiscard]] bool IsOverBox(std::int32_t sprite, float xpos, float ypos, float width, float height) const;
    [[nodiscard]] bool IsOverCircle(std::int32_t sprite, float xpos, float ypos, float radius) const;

    // Each shape as stored: box or circle.
    [[nodiscard]] std::int32_t Check(std::int32_t sprite, std::int32_t startSprite, std::int32_t endSprite) const;
    [[nodiscard]] bool CheckArray(std::int32_t sprite, std::int32_t startSprite, std::int32_t endSprite,
                                  std::span<std::uint8_t> collideArray) const;
    // Every shape taken as its stored box.
    [[nodiscard]] std::int32_t CheckBoxes(std::int32_t sprite, std::int32_t startSprite, std::int32_t endSprite) const;
    [[nodiscard]] bool CheckBoxesArray(std::int32_t sprite, std::int32_t startSprite, std::int32_t endSprite,
                                       std::span<std::uint8_t> collideArray) const;
    // Every shape taken as its stored circle.
    [[nodiscard]] std::int32_t CheckCircles(std::int32_t sprite, std::int32_t startSprite,
                                            std::int32_t endSprite) const;
    [[nodiscard]] bool CheckCirclesArray(std::int32_t sprite, std::int32_t startSprite, std::int32_t endSprite,
                                         std::span<std::uint8_t> collideArray) const;
    // Every shape taken as its stored box turned by the sprite's Rotate. A box of no width and no height
    // hits nothing.
    [[nodiscard]] std::int32_t CheckRotatedBoxes(std::int32_t sprite, std::int32_t startSprite,
                                                 std::int32_t endSprite) const;
    [[nodiscard]] bool CheckRotatedBoxesArray(std::int32_t sprite, std::int32_t startSprite, std::int32_t endSprite,
                                              std::span<std::uint8_t> collideArray) const;
    // Boxes turned by Rotate, circles as circles.
    [[nodiscard]] std::int32_t CheckRotatedBoxesAndCircles(std::int32_t sprite, std::int32_t startSprite,
                                                           std::int32_t endSprite) const;
    [[nodiscard]] bool CheckRotatedBoxesAndCirclesArray(std::int32_t sprite, std::int32_t startSprite,
                                                        std::int32_t endSprite,
                                                        std::span<std::uint8_t> collideArray) const;
};

}  // namespace pyl
