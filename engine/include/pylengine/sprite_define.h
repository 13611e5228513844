// Named sprite definitions: templates that give a sprite its texture, frame rectangle, origin and collision
// shape. The table lives in the sprite store of the engine context, only grows, and survives Sprite::Init.
// Its members act on the engine context of the calling thread.
#pragma once

#include <cstdint>
#include <string>

#include "pylengine/export.h"

namespace pyl {

class PYL_API SpriteDefine {
public:
    // Starts `sprite` at (xpos, ypos) from the first definition named `name` (letter case ignored): stores the
    // position, texture, rectangle and origin with frame cell (0, 0), gives the record its activation
    // defaults, then the definition's collision shape; the sprite is left on unless `enabled` is false.
    // False, with nothing changed, when no definition has that name or the sprite is outside the store.
    [[nodiscard]] bool Activate(std::int32_t sprite, const std::string& name, float xpos, float ypos,
                                bool enabled = true);

    // Appends a definition; nothing is checked. A collision width or height of -1 or less takes the frame
    // size, any other value is rounded halves-to-even. A radius of -1 or less takes half the given collision
    // width (half the frame width when none was given), rounded the same way.
    void Add(const std::string& name, std::int32_t texture, std::int32_t srcX, std::int32_t srcY, std::int32_t width,
             std::int32_t height, bool originTopLeft = true, bool collideAsBox = true, float collideXOffset = 0.0F,
             float collideYOffset = 0.0F, float collideWidth = -1.0F, float collideHeight = -1.0F,
             float collideRadius = -1.0F);
};

}  // namespace pyl
