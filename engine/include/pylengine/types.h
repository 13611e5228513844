// Records and enumerations shared by the engine's public classes.
#pragma once

#include <cstdint>

namespace pyl {

// A point or a direction.
struct PylXY {
    float X = 0.0F;
    float Y = 0.0F;
};

// A colour as three components, each 0 to 255.
struct PylRGB {
    float Red = 0.0F;
    float Green = 0.0F;
    float Blue = 0.0F;
};

// Four edges, in this order.
struct PylRect {
    float Top = 0.0F;
    float Right = 0.0F;
    float Bottom = 0.0F;
    float Left = 0.0F;
};

// An offset and a size.
struct PylArea {
    float XOffset = 0.0F;
    float YOffset = 0.0F;
    float Width = 0.0F;
    float Height = 0.0F;
};

// Text alignment of Text::Render.
enum class PylTextFormat : std::int32_t { AlignLeft = 0, AlignRight = 1, AlignCenter = 2 };

// The image-file formats of Texture::Save, numbered as the image-file interface numbers them.
enum class PylTextureSaveFormat : std::int32_t { BMP = 0, DDS = 4 };

// The size of the sprite store until Sprite::Init is called.
inline constexpr std::int32_t kDefaultSpriteTotal = 100;

}  // namespace pyl
