// Scenery state in the engine context: the starfield, the tilers, the texture effects and the backdrops,
// with the checked lookups every scenery member goes through, and the colour packing they share.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/value_effect.h"

namespace pyl {

// Tilers, texture effects and backdrops are numbered 1 to 64.
inline constexpr std::int32_t kSceneryTableSize = 64;

inline constexpr std::int32_t kScenerySourceAlpha = 5;
inline constexpr std::int32_t kSceneryInverseSourceAlpha = 6;

struct StarRecord {
    float X = 0.0F;
    float Y = 0.0F;
    float Speed = 0.0F;
    std::int32_t Frame = 0;
    std::int32_t Alpha = 0;
    float Scaled = 0.0F;
    float Rotation = 0.0F;     // compass degrees, kept to 0 to 359 while turning
    float RotationDir = 0.0F;  // degrees per millisecond; 0 does not turn
    std::int32_t Color = 0;    // Alpha and the tint, packed ARGB
};

struct StarfieldState {
    std::int32_t Texture = 0;
    std::int32_t SrcX = 0;
    std::int32_t SrcY = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::int32_t HowManyFrames = 0;  // frames side by side, one texel apart
    std::int32_t XMin = 0;
    std::int32_t YMin = 0;
    std::int32_t XMax = 0;
    std::int32_t YMax = 0;
    bool RandomRGB = false;
    bool RandomRotate = false;
    std::int32_t SourceMode = 0;
    std::int32_t DestinationMode = 0;
    std::vector<StarRecord> Stars;  // star i at index i - 1

    std::int32_t Total() const { return static_cast<std::int32_t>(Stars.size()); }
    // Star 1 to Total, or null.
    StarRecord* Find(std::int32_t index);
};

struct TilerRecord {
    std::int32_t Texture = 0;
    std::int32_t SrcX = 0;
    std::int32_t SrcY = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    float ScrollX = 0.0F;
    float ScrollY = 0.0F;
    float AnchorX = 0.0F;  // the scroll stays within AnchorX - Width to AnchorX
    float AnchorY = 0.0F;
    std::int32_t DestWidth = 0;
    std::int32_t DestHeight = 0;
    std::int32_t AreaLeft = 0;  // the clip rectangle
    std::int32_t AreaTop = 0;
    std::int32_t AreaRight = 0;
    std::int32_t AreaBottom = 0;
    float Alpha = 0.0F;
    bool Fading = false;
    float FadeSpeed = 0.0F;  // alpha units per millisecond
    float FadeTarget = 0.0F;
    std::int32_t FadeMode = 0;  // 1 in (up), 2 out (down)
    float Red = 0.0F;
    float Green = 0.0F;
    float Blue = 0.0F;
    std::int32_t Color = 0;
    std::int32_t SourceMode = 0;
    std::int32_t DestinationMode = 0;
};

struct TextureFxRecord {
    std::int32_t SourceMode = 0;
    std::int32_t DestinationMode = 0;
    bool Enabled = false;
    float X = 0.0F;
    float Y = 0.0F;
    std::int32_t Texture = 0;
    bool OriginTopLeft = false;
    std::int32_t SrcX = 0;
    std::int32_t SrcY = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    bool ShadowEnabled = false;
    float ShadowAlpha = 0.0F;
    std::int32_t ShadowXOffset = 0;
    std::int32_t ShadowYOffset = 0;
    float XScale = 0.0F;
    float YScale = 0.0F;
    float Scaled = 0.0F;
    ValueEffect ScaleEffect{};
    float Alpha = 0.0F;
    ValueEffect AlphaEffect{};
    float Rotate = 0.0F;
    ValueEffect RotateEffect{};
};

struct BackDropRecord {
    float X = 0.0F;
    float Y = 0.0F;
    float XSkew = 0.0F;  // screen pixels of horizontal shift per texel row
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::int32_t TileWidth = 0;  // of the first slot's texture when configured
    std::int32_t TileHeight = 0;
    std::int32_t LastColumn = 0;
    std::int32_t LastRow = 0;
    std::int32_t Texture = 0;
    float Alpha = 0.0F;
    float Red = 0.0F;
    float Green = 0.0F;
    float Blue = 0.0F;
    bool OriginTopLeft = false;
    float XScaled = 0.0F;
    float YScaled = 0.0F;
    std::int32_t Color = 0;
    std::int32_t AddAmount = 0;  // slot step from one tile to the next
    std::int32_t SourceMode = 0;
    std::int32_t DestinationMode = 0;
};

// One quad of a polygon sprite. Corners 1 to 4 are kept at indexes 0 to 3; the drawn positions are the
// corners rounded down, kept beside the exact ones.
struct PolyQuadRecord {
    std::int32_t Texture = 0;
    std::int32_t SrcX = 0;
    std::int32_t SrcY = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    float Alpha = 255.0F;
    float Red = 255.0F;
    float Green = 255.0F;
    float Blue = 255.0F;
    std::uint32_t Color = 0xFFFFFFFFU;
    std::int32_t PolyQuality = 0;  // cells per side; 0 or less draws nothing
    bool Enabled = false;
    std::array<float, 4> X{};
    std::array<float, 4> Y{};
    std::array<float, 4> PixelX{};
    std::array<float, 4> PixelY{};
    std::array<float, 10> Data{};  // free values 1 to 10 at indexes 0 to 9
    std::int32_t SourceMode = kScenerySourceAlpha;
    std::int32_t DestinationMode = kSceneryInverseSourceAlpha;
};

// A table numbered 1 to 64 whose lookup gives null outside.
template <class Record>
struct SceneryTable {
    std::array<Record, kSceneryTableSize> Records{};

    Record* Find(std::int32_t index) {
        if (index < 1 || index > kSceneryTableSize) return nullptr;
        return &Records[static_cast<std::size_t>(index - 1)];
    }
};

struct SceneryState {
    StarfieldState Starfield;
    SceneryTable<TilerRecord> Tilers;
    SceneryTable<TextureFxRecord> TextureEffects;
    SceneryTable<BackDropRecord> BackDrops;
};

// The scenery part of the engine context.
struct SceneryContext {
    // The calling thread's part.
    static SceneryContext& Current();

    SceneryState Scenery;
};

// A colour component kept to 0 to 255 (not a number gives 0).
float ClampComponent(float value);

// ARGB of Int(alpha), Int(red), Int(green), Int(blue), each kept to 0 to 255 so that a component out of
// range never spills into its neighbour.
std::int32_t PackFloorColor(float alpha, float red, float green, float blue);

}  // namespace pyl
