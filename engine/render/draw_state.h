// Texture drawing state in the engine context: the last blend values given to the device, the
// arguments of sprite-batch draws and the transform of skewed draws.
#pragma once

#include <array>
#include <cstdint>

#include "pylplatform/gfx/gfx_types.h"

namespace pyl {

// The blend factors last sent to the device; -1 means none was sent since the last reset, so the next
// draw sends its own.
struct BlendStateCache {
    std::int32_t SrcBlend = 0;
    std::int32_t DestBlend = 0;
};

// Sets both cached blend values to -1.
void ResetBlendStateCache(BlendStateCache& cache);

struct RenderContext;

// Sets the device's blend pair through the context's cache, source first: a value that differs from the
// cached one is sent (render state 19 for the source, 20 for the destination) and cached; an equal one is
// not sent. A failing device call raises EngineError.
void SetBlendStates(RenderContext& context, std::int32_t sourceMode, std::int32_t destinationMode);

// The argument record of a sprite-batch draw, kept until the next draw overwrites it.
struct SpriteDrawArgs {
    plat::gfx::Rect SrcRect{};
    plat::gfx::Vec2 Scaling{};
    plat::gfx::Vec2 RotationCenter{};
    plat::gfx::Vec2 Translation{};
};

// A 4 x 4 matrix of row vectors (row 4 holds the translation); M[r][c] is row r + 1, column c + 1.
struct SkewMatrix {
    std::array<std::array<float, 4>, 4> M{};
};

}  // namespace pyl
