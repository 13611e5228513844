// Animation definitions appended under a name and found again by it.
// Its members act on the animation table of the calling thread's engine context.
#pragma once

#include <cstdint>
#include <string>

#include "pylengine/export.h"

namespace pyl {

class PYL_API SpriteAnimateDefine {
public:
    // Appends a definition of animLength frames (1 to 64) on the frame grid at (srcX, srcY) of
    // frameWidth x frameHeight cells with a 1-pixel gutter. frameParameters holds a column and a row per
    // frame, textureParameters a texture slot per frame, comma-separated; each element counts by its leading
    // number, rounded. With `reverse` the frames play last to first. A count that does not match the texts,
    // or lies outside 1 to 64, logs an error block and answers false with the table unchanged.
    [[nodiscard]] bool Add(const std::string& name, std::int32_t srcX, std::int32_t srcY, std::int32_t frameWidth,
                           std::int32_t frameHeight, std::int32_t animLength, const std::string& frameParameters,
                           const std::string& textureParameters, bool reverse = false);
    // The first definition whose name equals `name` without regard to letter case; 0 when none does.
    [[nodiscard]] std::int32_t GetIndex(const std::string& name) const;
};

}  // namespace pyl
