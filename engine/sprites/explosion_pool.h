// The explosion pool of the sprite store: layers of ring-allocated slots, each an explosion of up to 200
// pieces (nodes) that fly, spin, scale and fade on their own; and the routines shared by its builders.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/math_tables.h"
#include "pylplatform/system/random.h"

namespace pyl {

struct MapState;
struct RenderContext;
struct SpriteStore;

inline constexpr int kExplosionNodes = 200;  // nodes 1 to 200 of a slot

// One piece of an explosion. Kind 0 is an ordinary piece, 1 the one piece of an animated explosion.
struct ExplosionNode {
    std::int32_t Kind = 0;
    float SrcX = 0.0F;  // source rectangle; animated: the animation's origin and frame size
    float SrcY = 0.0F;
    float Width = 0.0F;
    float Height = 0.0F;
    float X = 0.0F;  // centre in map pixels
    float Y = 0.0F;
    float XSpeed = 0.0F;
    float XThrust = 0.0F;
    float YSpeed = 0.0F;
    float YThrust = 0.0F;
    float Scale = 0.0F;
    float ScaleDir = 0.0F;
    float XScale = 0.0F;
    float XScaleDir = 0.0F;
    float YScale = 0.0F;
    float YScaleDir = 0.0F;
    float Rotate = 0.0F;  // compass degrees, kept within 0 to 360
    float RotateDir = 0.0F;
    float Alpha = 0.0F;
    float AlphaDir = 0.0F;
    float Life = 0.0F;        // ms left (ordinary pieces)
    float StartDelay = 0.0F;  // ms before the piece moves and shows
    std::int32_t Red = 0;
    std::int32_t Green = 0;
    std::int32_t Blue = 0;
    float AnimIndex = 0.0F;  // animated piece: definition, frame position (from 1), frames per ms
    float AnimPosition = 0.0F;
    float AnimSpeed = 0.0F;
    std::int32_t FrameCol = 0;
    std::int32_t FrameRow = 0;
    bool Active = false;
};

// One explosion. Nodes 1 to NodeCount are in use; the others keep stale contents and are never read.
struct ExplosionSlot {
    float NodeCount = 0.0F;
    std::array<ExplosionNode, kExplosionNodes + 1> Nodes{};  // element 0 unused
    float StartDelay = 0.0F;                                 // ms before the explosion starts
    bool Active = false;
    float Duration = 0.0F;  // ms left of the whole explosion
    std::int32_t Texture = 0;
    float BorderOffset = 0.0F;  // gap between animation frames in the texture
    std::int32_t SourceMode = 0;
    std::int32_t DestinationMode = 0;
};

struct ExplosionPool {
    std::int32_t EffectsTexture = 0;    // texture slot of the effects image
    std::int32_t ExplosionWrap = 0;     // slots per layer
    std::int32_t ExplosionIndexes = 0;  // layers; 0 until Init
    std::vector<ExplosionSlot> Slots;   // layer-major: layer l, slot k at (l - 1) x ExplosionWrap + k - 1
    std::vector<std::int32_t> Cursor;   // per layer 1 to ExplosionIndexes: the slot filled last (element 0 unused)

    bool IsLayer(std::int32_t layer) const { return layer >= 1 && layer <= ExplosionIndexes; }
    // The slot, or null for a layer or slot outside the pool.
    ExplosionSlot* Slot(std::int32_t layer, std::int32_t slot) {
        if (!IsLayer(layer) || slot < 1 || slot > ExplosionWrap) return nullptr;
        return &Slots[static_cast<std::size_t>(layer - 1) * static_cast<std::size_t>(ExplosionWrap) +
                      static_cast<std::size_t>(slot - 1)];
    }
};

// Advances the layer's ring cursor and gives the slot under it, made active with the start delay, texture
// and blend values; null (nothing changed) for a layer outside the pool.
ExplosionSlot* TakeExplosionSlot(ExplosionPool& pool, std::int32_t layer, float startDelay, std::int32_t texture,
                                 std::int32_t sourceMode, std::int32_t destinationMode);

// Builds preset `style` into the next slot of `layer`, in the pool's effects texture, with the pieces' draws
// from `random` and their launch steps from `math`; false, with nothing changed, for a style without a
// preset or a speed scale of 0 or less.
bool BuildExplosionPreset(ExplosionPool& pool, plat::Random& random, const MathTables& math, std::int32_t style,
                          float xpos, float ypos, float sizeScale, float speedScale, float startDelay,
                          std::int32_t layer, std::int32_t red, std::int32_t green, std::int32_t blue,
                          std::int32_t sourceMode, std::int32_t destinationMode);

// Advances and draws every live explosion of the store's layer by `delta` ms, through the map camera and the
// frame's sprite batch; the animated pieces read the store's animation definitions.
void RenderExplosionLayer(SpriteStore& store, RenderContext& render, const MapState& map, const MathTables& math,
                          std::int32_t layer, float delta);

}  // namespace pyl
