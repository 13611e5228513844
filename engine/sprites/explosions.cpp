// The explosion pool: taking a slot under a layer's ring cursor, the custom, uniform, configured and
// animated builders, and the per-frame pass that moves, scales, fades and draws the pieces of a layer
// through the map camera and the frame's sprite batch.
#include <algorithm>
#include <cstdint>

#include "core/core_context.h"
#include "core/helpers.h"
#include "maps/map_state.h"
#include "pylengine/numeric.h"
#include "pylengine/sprite_pfx.h"
#include "render/draw_state.h"
#include "render/graphics_objects.h"
#include "render/render_context.h"
#include "render/texture_table.h"
#include "sprites/explosion_pool.h"
#include "sprites/sprite_routines.h"
#include "sprites/sprite_store.h"

namespace pyl {

namespace {

// The builders fill Nodes[1] to Nodes[count], so this clamp keeps them inside the slot's array. A
// request of 0 or less still gives one piece.
std::int32_t NodeTotal(std::int32_t total) {
    return std::clamp(total, 1, kExplosionNodes);
}

// The left edge of a random frame of a strip of `frames` frames `width` wide with a 1-pixel gutter.
float StripFrameX(plat::Random& random, std::int32_t srcX, std::int32_t width, std::int32_t frames) {
    // Each frame takes its width plus the gutter pixel. With srcX 10, width 32 and frame 2, the
    // left edge is 2 * 33 + 10 = 76.
    const std::int32_t frame = RandomInRange(random, 0, frames - 1);
    return static_cast<float>(static_cast<double>(frame) * (static_cast<double>(width) + 1.0) + srcX);
}

// A centre inside a box of width x height around `centre` (size 0 or less: the centre itself).
float Scatter(plat::Random& random, float centre, float size) {
    // With no box to scatter in, the centre is returned before any random number is drawn, so the
    // generator's sequence does not advance.
    if (size <= 0.0F) return centre;
    // The offset is a whole number of pixels measured from the low edge. Centre 100 and size 40
    // give 80 plus 0 to 40, so results run from 80 to 120.
    return centre - size / 2.0F + static_cast<float>(RandomInRange(random, 0, Round(size)));
}

// The parts the custom and uniform bursts share: image, alpha, placement, stagger, life and tint.
struct BurstShape {
    // xpos and ypos are the centre of the scatter box, not its corner.
    float xpos, ypos;
    std::int32_t srcX, srcY, srcWidth, srcHeight, srcFrames;
    std::int32_t randomPosWidth, randomPosHeight;
    // Both times count in the units of the frame delta. nodeStartDelay is the gap between
    // consecutive pieces, not one delay shared by them.
    std::int32_t nodeStartDelay, nodeDuration;
    // All three at 0 asks for a random tint per piece, see ShapeNode.
    std::int32_t red, green, blue;
};

// Resets the node and fills what does not depend on motion. Callers must set speed, scale,
// rotation and fade after this call, because the reset would wipe anything written earlier. n is
// the zero-based position in the burst.
void ShapeNode(plat::Random& random, ExplosionNode& node, const BurstShape& shape, std::int32_t n, std::int32_t count) {
    // The slot may still hold pieces of an earlier explosion. Starting from defaults keeps old
    // speeds, thrusts and scale rates from leaking into this one.
    node = ExplosionNode{};
    // Bursts of three or more pieces get a varied opacity. One or two pieces start fully opaque.
    node.Alpha = count > 2 ? static_cast<float>(RandomInRange(random, 150, 255)) : 255.0F;
    node.SrcX = StripFrameX(random, shape.srcX, shape.srcWidth, shape.srcFrames);
    node.SrcY = static_cast<float>(shape.srcY);
    node.Width = static_cast<float>(shape.srcWidth);
    node.Height = static_cast<float>(shape.srcHeight);
    node.X = Scatter(random, shape.xpos, static_cast<float>(shape.randomPosWidth));
    node.Y = Scatter(random, shape.ypos, static_cast<float>(shape.randomPosHeight));
    // Pieces appear one after another: with a nodeStartDelay of 50, piece 0 starts at once and
    // piece 3 waits 150.
    node.StartDelay = static_cast<float>(n) * static_cast<float>(shape.nodeStartDelay);
    node.Life = static_cast<float>(shape.nodeDuration);
    // One nonzero component is enough to make the tint fixed for the whole burst. Plain black (0,
    // 0, 0) therefore cannot be requested here, but 1, 0, 0 comes very close.
    if (shape.red != 0 || shape.green != 0 || shape.blue != 0) {
        node.Red = shape.red;
        node.Green = shape.green;
        node.Blue = shape.blue;
    } else {
        // The lower bound of 50 keeps random tints from getting too dark to see.
        node.Red = RandomInRange(random, 50, 255);
        node.Green = RandomInRange(random, 50, 255);
        node.Blue = RandomInRange(random, 50, 255);
    }
    // Kind 0 sends the piece through StepNode, and Kind 1 through StepAnimatedNode.
    node.Kind = 0;
    node.Active = true;
}

// Keeps the angle within 0 to 360 for the angle table lookup in Draw. It snaps to the opposite end
// and drops the overshoot: 365 becomes 0 and -3 becomes 360.
void WrapRotation(float& rotate) {
    if (rotate > 360.0F) {
        rotate = 0.0F;
    } else if (rotate < 0.0F) {
        rotate = 360.0F;
    }
}

// Clamping matters because the result is shifted into a packed colour. An unclamped 300 in the
// green channel would carry into red.
std::uint32_t ColorByte(std::int32_t component) {
    return static_cast<std::uint32_t>(std::clamp(component, 0, 255));
}

// The drawing of a layer's nodes: the texture of the slot being drawn and the map placement.
class NodeDraw {
public:
    // One object serves a whole layer pass. It keeps references, so the contexts must outlive it,
    // and args_ is the render context's shared argument block, overwritten by each Draw.
    NodeDraw(RenderContext& render, const MapState& map, const MathTables& math)
        : render_(render), args_(render.DrawArgs), map_(map), math_(math) {}

    // False when the slot's texture is missing: the slot is stepped but not drawn.
    bool Start(const ExplosionSlot& slot) {
        // Assigned even when the lookup fails, so a slot without a texture cannot be drawn with
        // the previous slot's image.
        texture_ = SlotTextureOrNull(render_.Textures, slot.Texture);
        if (texture_ == nullptr) return false;
        batch_ = &RequireSpriteBatch(render_.Graphics);
        const BlendStateCache& cache = render_.BlendCache;
        // Neighbouring slots often share a blend mode, so the states are set only when they differ
        // from the cached ones.
        if (slot.SourceMode != cache.SrcBlend || slot.DestinationMode != cache.DestBlend) {
            SetBlendStates(render_, slot.SourceMode, slot.DestinationMode);
        }
        return true;
    }

    // Turns a node into one sprite batch call. Start must have run for the same slot first, since
    // it chooses the texture, the batch and the blend modes used here.
    void Draw(const ExplosionSlot& slot, const ExplosionNode& node) {
        if (texture_ == nullptr) return;
        const bool animated = node.Kind == 1;
        // Ordinary pieces multiply the overall scale by a scale per axis, so XScale 2 with Scale
        // 0.5 draws at natural width. Animated pieces use Scale for both axes.
        const float sx = animated ? node.Scale : node.XScale * node.Scale;
        const float sy = animated ? node.Scale : node.YScale * node.Scale;
        std::int32_t left = Round(node.SrcX);
        std::int32_t top = Round(node.SrcY);
        if (animated) {
            // FrameCol and FrameRow count from 0 within the sheet, and BorderOffset is the gap
            // between frames. Width 64, gap 1, column 2 and SrcX 0 give a left edge of 130.
            left = Round((node.Width + slot.BorderOffset) * static_cast<float>(node.FrameCol) + node.SrcX);
            top = Round((node.Height + slot.BorderOffset) * static_cast<float>(node.FrameRow) + node.SrcY);
        }
        const std::int32_t w = Round(node.Width);
        const std::int32_t h = Round(node.Height);
        // The right and bottom edges are measured from the already rounded left and top, so the
        // rectangle keeps its size when SrcX or SrcY has a fraction.
        args_.SrcRect = {left, top, Round(static_cast<double>(left) + node.Width),
                         Round(static_cast<double>(top) + node.Height)};
        args_.Scaling = {sx, sy};
        // The pivot is the middle of the scaled image. w / 2 is an integer division, so a width of
        // 33 pivots at 16 before scaling.
        args_.RotationCenter = {static_cast<float>(w / 2) * sx, static_cast<float>(h / 2) * sy};
        // node.X and node.Y are the piece's centre, while the batch wants a top-left corner. With
        // X 200, width 32, sx 2, camera 100.7 and ScreenX 10, the corner is 200 - 32 = 168 on the
        // map and 168 - 100 + 10 = 78 on screen. Taking whole parts keeps pieces on whole pixels.
        args_.Translation = {static_cast<float>(Int(node.X - static_cast<float>(Round(node.Width * sx) / 2)) -
                                                Int(map_.CameraX) + map_.ScreenX),
                             static_cast<float>(Int(node.Y - static_cast<float>(Round(node.Height * sy) / 2)) -
                                                Int(map_.CameraY) + map_.ScreenY)};
        // Packed as alpha, red, green, blue from the high byte down: 255, 255, 128, 0 becomes
        // 0xFFFF8000. Alpha may have grown past 255 through AlphaDir, and ColorByte caps it.
        const std::uint32_t color = (ColorByte(Int(node.Alpha)) << 24U) | (ColorByte(node.Red) << 16U) |
                                    (ColorByte(node.Green) << 8U) | ColorByte(node.Blue);
        CheckGraphics(batch_->Draw(texture_, &args_.SrcRect, args_.Scaling, args_.RotationCenter,
                                   math_.Radian(AngleTableIndex(Int(node.Rotate))), args_.Translation, color),
                      "SpriteBatch.Draw");
    }

private:
    RenderContext& render_;
    SpriteDrawArgs& args_;
    const MapState& map_;
    const MathTables& math_;
    const plat::gfx::Texture* texture_ = nullptr;
    plat::gfx::SpriteBatch* batch_ = nullptr;
};

// One frame of an ordinary piece: moved, faded, scaled and turned, drawn while alive, then aged.
void StepNode(const ExplosionSlot& slot, ExplosionNode& node, float delta, PylXY drift, NodeDraw& draw) {
    // Position moves by the old speed, and thrust then changes the speed for the next frame. With
    // speed 0.1, thrust 0.001 and delta 16, the piece moves 1.6 and its speed becomes 0.116. Drift
    // shifts the position without building up in the speed.
    node.X += (drift.X + node.XSpeed) * delta;
    node.XSpeed += node.XThrust * delta;
    node.Y += (drift.Y + node.YSpeed) * delta;
    node.YSpeed += node.YThrust * delta;
    node.Alpha += node.AlphaDir * delta;
    // A fully faded piece is retired before drawing. The same holds for one shrunk below zero,
    // which would otherwise be drawn mirrored.
    if (node.Alpha < 0.0F) {
        node.Alpha = 0.0F;
        node.Active = false;
        return;
    }
    node.Scale += node.ScaleDir * delta;
    if (node.Scale < 0.0F) {
        node.Scale = 0.0F;
        node.Active = false;
        return;
    }
    node.XScale += node.XScaleDir * delta;
    node.YScale += node.YScaleDir * delta;
    node.Rotate += node.RotateDir * delta;
    WrapRotation(node.Rotate);
    draw.Draw(slot, node);
    // Life is spent after drawing, so even a piece with Life 0 is shown for one frame. The test is
    // strict: a piece that lands exactly on 0 gets one more frame.
    node.Life -= delta;
    if (node.Life < 0.0F) node.Active = false;
}

// One frame of the piece of an animated explosion; false when the explosion has ended.
bool StepAnimatedNode(const SpriteStore& store, ExplosionSlot& slot, ExplosionNode& node, float delta, PylXY drift,
                      NodeDraw& draw) {
    // Animation definitions are numbered from 1. The index is checked again each frame because the
    // store's definitions are looked up afresh, and an index that no longer fits ends the
    // explosion.
    const std::int32_t index = Round(node.AnimIndex);
    if (index < 1 || index > store.AnimationCount ||
        static_cast<std::size_t>(index) >= store.AnimationDefinitions.size()) {
        return false;
    }
    const AnimationDefinition& definition = store.AnimationDefinitions[static_cast<std::size_t>(index)];
    // Only the layer drift moves an animated piece. Its speed and thrust fields are not used.
    node.X += drift.X * delta;
    node.Y += drift.Y * delta;
    // Drawn before advancing, so the frame column and row still match the texture Start selected
    // for this slot.
    draw.Draw(slot, node);
    node.Scale += node.ScaleDir * delta;
    node.Rotate += node.RotateDir * delta;
    WrapRotation(node.Rotate);
    node.Alpha += node.AlphaDir * delta;
    // The slot holds a single piece, so fading out ends the whole explosion rather than just the
    // node.
    if (node.Alpha < 0.0F) return false;
    node.AnimPosition += node.AnimSpeed * delta;
    // AnimPosition starts at 1 and its whole part is the frame. With 8 frames, speed 0.01 and
    // delta 16 it gains 0.16 per call, so it passes the last frame after about 50 calls. The
    // animation does not loop.
    const std::int32_t frame = Int(node.AnimPosition);
    if (frame > definition.FrameCount || frame > kAnimationFrameSlots) return false;
    // A negative AnimSpeed can take the position below 1. It then holds on frame 1 instead of
    // turning into a huge unsigned index.
    const auto f = static_cast<std::size_t>(std::max(frame, 1));
    node.FrameCol = definition.XFrame[f];
    node.FrameRow = definition.YFrame[f];
    // Frames may come from different textures. The new one takes effect when Start runs for this
    // slot in the next pass.
    slot.Texture = definition.Texture[f];
    return true;
}

}  // namespace

// Claims the next slot of the layer and sets its delay, texture and blend modes. NodeCount,
// Duration and the nodes keep their old contents, so the caller must fill them before the layer is
// next rendered. Returns null for an invalid layer.
ExplosionSlot* TakeExplosionSlot(ExplosionPool& pool, std::int32_t layer, float startDelay, std::int32_t texture,
                                 std::int32_t sourceMode, std::int32_t destinationMode) {
    if (!pool.IsLayer(layer)) return nullptr;
    std::int32_t& cursor = pool.Cursor[static_cast<std::size_t>(layer)];
    // Slots run from 1 to ExplosionWrap. With a wrap of 100 the cursor goes 99, 100, 1. Nothing
    // checks whether the slot is still in use, so when the ring is full the oldest explosion gives
    // way.
    cursor = cursor >= pool.ExplosionWrap ? 1 : cursor + 1;
    ExplosionSlot* slot = pool.Slot(layer, cursor);
    slot->Active = true;
    slot->StartDelay = startDelay;
    slot->Texture = texture;
    slot->SourceMode = sourceMode;
    slot->DestinationMode = destinationMode;
    return slot;
}

// Both advances and draws the layer, so calling it twice in a frame runs its explosions at double
// speed, and skipping it freezes them.
void RenderExplosionLayer(SpriteStore& store, RenderContext& render, const MapState& map, const MathTables& math,
                          std::int32_t layer, float delta) {
    ExplosionPool& pool = store.Explosions;
    if (!pool.IsLayer(layer)) return;
    const PylXY drift = store.ParticleDrift;
    NodeDraw draw(render, map, math);
    for (std::int32_t k = 1; k <= pool.ExplosionWrap; ++k) {
        ExplosionSlot& slot = *pool.Slot(layer, k);
        if (!slot.Active) continue;
        // The frame in which the delay reaches 0 is still skipped, and drawing begins on the next
        // pass. Duration and the piece delays do not run meanwhile.
        if (slot.StartDelay > 0.0F) {
            slot.StartDelay = std::max(slot.StartDelay - delta, 0.0F);
            continue;
        }
        // The result is ignored on purpose: without a texture Draw does nothing, but the pieces
        // still age and the slot is freed in time.
        draw.Start(slot);
        // NodeCount is stored as a float. Clamping keeps the loop inside Nodes, and pieces beyond
        // the count, left from an earlier explosion, are not touched.
        const std::int32_t count = std::clamp(Round(slot.NodeCount), 0, kExplosionNodes);
        bool ended = false;
        for (std::int32_t n = 1; n <= count && !ended; ++n) {
            ExplosionNode& node = slot.Nodes[static_cast<std::size_t>(n)];
            if (!node.Active) continue;
            // Piece delays start counting once the slot's own delay is over, so the two add up.
            if (node.StartDelay > 0.0F) {
                node.StartDelay = std::max(node.StartDelay - delta, 0.0F);
                continue;
            }
            if (node.Kind == 1) {
                ended = !StepAnimatedNode(store, slot, node, delta, drift, draw);
            } else {
                StepNode(slot, node, delta, drift, draw);
            }
        }
        if (ended) {
            slot.Active = false;
            continue;
        }
        // The slot lives by Duration, not by its pieces. It stays active after the last piece
        // dies, and pieces still alive when Duration runs out disappear with it.
        slot.Duration -= delta;
        if (slot.Duration < 0.0F) slot.Active = false;
    }
}

void SpritePFX::RenderExplosions(std::int32_t index) {
    RenderContext& render = RenderContext::Current();
    RenderExplosionLayer(SpriteContext::Current().Sprites, render, MapContext::Current().Map,
                         CoreContext::Current().Math, index, render.Timing.Delta);
}

// Builds a burst whose pieces fly apart in random directions at random speeds. startDelay holds
// back the whole burst, while nodeStartDelay staggers its pieces. An invalid layer in index does
// nothing.
void SpritePFX::ExplosionCustom(float xpos, float ypos, std::int32_t textureIndex, std::int32_t srcX, std::int32_t srcY,
                                std::int32_t srcWidth, std::int32_t srcHeight, std::int32_t srcFrames,
                                std::int32_t totalNodes, std::int32_t randomPosWidth, std::int32_t randomPosHeight,
                                bool rotateTowardLaunch, bool noMovement, float yGravityScale, float fadeDir,
                                float scalingDir, float sizeScale, float speedScale, float rotateSpeedScale,
                                float startDelay, std::int32_t nodeStartDelay, std::int32_t nodeDuration,
                                std::int32_t explosionDuration, std::int32_t index, std::int32_t red,
                                std::int32_t green, std::int32_t blue, std::int32_t sourceMode,
                                std::int32_t destinationMode) {
    CoreContext& core = CoreContext::Current();
    plat::Random& random = core.Random;
    ExplosionSlot* slot = TakeExplosionSlot(SpriteContext::Current().Sprites.Explosions, index, startDelay,
                                            textureIndex, sourceMode, destinationMode);
    if (slot == nullptr) return;
    const std::int32_t count = NodeTotal(totalNodes);
    slot->NodeCount = static_cast<float>(count);
    slot->Duration = static_cast<float>(explosionDuration);
    // Filled by position, so the order must match the fields of BurstShape. Most are the same
    // integer type, and a swapped pair would compile unnoticed.
    const BurstShape shape{
        xpos,           ypos,         srcX, srcY,  srcWidth, srcHeight, srcFrames, randomPosWidth, randomPosHeight,
        nodeStartDelay, nodeDuration, red,  green, blue};
    for (std::int32_t n = 0; n < count; ++n) {
        ExplosionNode& node = slot->Nodes[static_cast<std::size_t>(n + 1)];
        ShapeNode(random, node, shape, n, count);
        // Drawn even when noMovement is set, because rotateTowardLaunch may still use it as the
        // starting angle.
        const auto bearing = static_cast<float>(RandomInRange(random, 0, 360));
        node.AlphaDir = fadeDir;
        node.Rotate = rotateTowardLaunch ? bearing : static_cast<float>(RandomInRange(random, 0, 360));
        node.Scale = sizeScale;
        node.ScaleDir = scalingDir;
        node.XScale = 1.0F;
        node.YScale = 1.0F;
        if (!noMovement) {
            // The base speed runs from 0.02525 (roll 1) to 0.1 (roll 300) pixels per unit of
            // delta, before speedScale.
            const float speed = static_cast<float>(RandomInRange(random, 1, 300)) * 0.00025F + 0.025F;
            const PylXY step = DirectionStep(core.Math, bearing, speed);
            node.XSpeed = speedScale * step.X;
            node.YSpeed = speedScale * step.Y;
            // Y grows downward, so a positive yGravityScale pulls pieces down. speedScale applies
            // here too, so faster bursts also fall faster: speedScale 2 and gravity 1 give 0.0002.
            node.YThrust = speedScale * 0.0001F * yGravityScale;
        }
        // Spin is 0.01 to 0.32 degrees per unit of delta before scaling, and about half of the
        // pieces turn the other way.
        node.RotateDir = static_cast<float>(RandomInRange(random, 1, 32)) * 0.01F * rotateSpeedScale;
        if (RollPercent(random, 50)) node.RotateDir = -node.RotateDir;
    }
}

// Gives every piece the same motion, scale, fade and spin from the arguments. Pieces differ in
// what ShapeNode varies: strip frame, position, opacity, start delay and, with a zero tint,
// colour.
void SpritePFX::ExplosionCustom2(float xpos, float ypos, std::int32_t textureIndex, std::int32_t srcX,
                                 std::int32_t srcY, std::int32_t srcWidth, std::int32_t srcHeight,
                                 std::int32_t srcFrames, std::int32_t totalNodes, std::int32_t randomPosWidth,
                                 std::int32_t randomPosHeight, float xMoveDir, float yMoveDir, float xMoveThrustDir,
                                 float yMoveThrustDir, float scaleSize, float scaleXSize, float scaleYSize,
                                 float scaleDir, float scaleXDir, float scaleYDir, float fadeDir, float rotateDir,
                                 float startDelay, std::int32_t nodeStartDelay, std::int32_t nodeDuration,
                                 std::int32_t explosionDuration, std::int32_t index, std::int32_t red,
                                 std::int32_t green, std::int32_t blue, std::int32_t sourceMode,
                                 std::int32_t destinationMode) {
    CoreContext& core = CoreContext::Current();
    plat::Random& random = core.Random;
    ExplosionSlot* slot = TakeExplosionSlot(SpriteContext::Current().Sprites.Explosions, index, startDelay,
                                            textureIndex, sourceMode, destinationMode);
    if (slot == nullptr) return;
    const std::int32_t count = NodeTotal(totalNodes);
    slot->NodeCount = static_cast<float>(count);
    slot->Duration = static_cast<float>(explosionDuration);
    const BurstShape shape{
        xpos,           ypos,         srcX, srcY,  srcWidth, srcHeight, srcFrames, randomPosWidth, randomPosHeight,
        nodeStartDelay, nodeDuration, red,  green, blue};
    for (std::int32_t n = 0; n < count; ++n) {
        ExplosionNode& node = slot->Nodes[static_cast<std::size_t>(n + 1)];
        ShapeNode(random, node, shape, n, count);
        node.XSpeed = xMoveDir;
        node.YSpeed = yMoveDir;
        node.XThrust = xMoveThrustDir;
        node.YThrust = yMoveThrustDir;
        // Scale multiplies XScale and YScale when drawn, so any one of them at 0 makes the piece
        // invisible on that axis.
        node.Scale = scaleSize;
        node.XScale = scaleXSize;
        node.YScale = scaleYSize;
        node.ScaleDir = scaleDir;
        node.XScaleDir = scaleXDir;
        node.YScaleDir = scaleYDir;
        node.AlphaDir = fadeDir;
        node.Rotate = 0.0F;
        node.RotateDir = rotateDir;
    }
}

// Builds a burst from a configuration record. Opacity and starting angle come straight from the
// record, and the random parts are the strip frame, the position and, on request, the tint.
void SpritePFX::ExplosionConfigure(PylExplosionConfig& config, std::int32_t index) {
    ExplosionPool& pool = SpriteContext::Current().Sprites.Explosions;
    // Checked before anything else, so a bad layer leaves config unchanged. It also means
    // TakeExplosionSlot cannot return null below.
    if (!pool.IsLayer(index)) return;
    plat::Random& random = CoreContext::Current().Random;
    // The clamped count is written back, so the caller sees how many pieces were really used.
    config.NodesTotal = NodeTotal(config.NodesTotal);
    ExplosionSlot* slot = TakeExplosionSlot(pool, index, static_cast<float>(config.StartDelay), config.TextureIndex,
                                            config.SourceMode, config.DestinationMode);
    const std::int32_t count = config.NodesTotal;
    slot->NodeCount = static_cast<float>(count);
    slot->Duration = static_cast<float>(config.ExplosionDurationMS);
    for (std::int32_t n = 0; n < count; ++n) {
        ExplosionNode& node = slot->Nodes[static_cast<std::size_t>(n + 1)];
        node = ExplosionNode{};
        node.Alpha = config.AlphaStart;
        node.AlphaDir = config.AlphaFadeSpeed;
        node.Rotate = config.rotatestart;
        node.RotateDir = config.RotateDir;
        node.Scale = config.ScaleSize;
        node.ScaleDir = config.ScaleDir;
        node.XScale = config.ScaleXSize;
        node.XScaleDir = config.ScaleXDir;
        node.YScale = config.ScaleYSize;
        node.YScaleDir = config.ScaleYDir;
        node.SrcX = StripFrameX(random, config.TextureSrcX, config.TextureSrcWidth, config.TextureSrcFrames);
        node.SrcY = static_cast<float>(config.TextureSrcY);
        node.Width = static_cast<float>(config.TextureSrcWidth);
        node.Height = static_cast<float>(config.TextureSrcHeight);
        node.XSpeed = config.XMoveDir;
        node.YSpeed = config.YMoveDir;
        node.XThrust = config.XMoveThrustDir;
        node.YThrust = config.YMoveThrustDir;
        node.X = Scatter(random, config.Xpos, config.RandomPosWidth);
        node.Y = Scatter(random, config.Ypos, config.RandomPosHeight);
        node.StartDelay = static_cast<float>(n) * static_cast<float>(config.NodesStartDelayMS);
        node.Life = static_cast<float>(config.NodeDurationMS);
        // Randomness has its own flag here, so a configured tint of 0, 0, 0 really is black.
        if (config.RandomRGB) {
            node.Red = RandomInRange(random, 50, 255);
            node.Green = RandomInRange(random, 50, 255);
            node.Blue = RandomInRange(random, 50, 255);
        } else {
            node.Red = Round(config.Red);
            node.Green = Round(config.Green);
            node.Blue = Round(config.Blue);
        }
        node.Kind = 0;
        node.Active = true;
    }
}

// Builds an explosion of one piece that plays an animation definition once, with index naming the
// layer and animIndex the definition.
void SpritePFX::ExplosionAnim(float xpos, float ypos, float animIndex, float animSpeed, float scaleStart,
                              float scaleDir, float alphaStart, float alphaDir, bool randomRotateStart, float rotateDir,
                              float startDelay, float borderOffset, std::int32_t index, std::int32_t red,
                              std::int32_t green, std::int32_t blue, std::int32_t sourceMode,
                              std::int32_t destinationMode) {
    SpriteStore& store = SpriteContext::Current().Sprites;
    const std::int32_t definitionIndex = Round(animIndex);
    // Tested before a slot is taken, so a bad animation index neither moves the ring cursor nor
    // overwrites a running explosion.
    if (definitionIndex < 1 || definitionIndex > store.AnimationCount ||
        static_cast<std::size_t>(definitionIndex) >= store.AnimationDefinitions.size()) {
        return;
    }
    const AnimationDefinition& definition = store.AnimationDefinitions[static_cast<std::size_t>(definitionIndex)];
    ExplosionSlot* slot =
        TakeExplosionSlot(store.Explosions, index, startDelay, definition.Texture[1], sourceMode, destinationMode);
    if (slot == nullptr) return;
    slot->NodeCount = 1.0F;
    // An upper limit for animations that never reach their end, for example with animSpeed 0.
    // Others end sooner, at the last frame or when alpha drops below 0.
    slot->Duration = 20000.0F;
    slot->BorderOffset = borderOffset;
    ExplosionNode& node = slot->Nodes[1];
    node = ExplosionNode{};
    node.Kind = 1;
    node.SrcX = static_cast<float>(definition.SrcX);
    node.SrcY = static_cast<float>(definition.SrcY);
    node.Width = static_cast<float>(definition.FrameWidth);
    node.Height = static_cast<float>(definition.FrameHeight);
    // Frame 1 is set up here because StepAnimatedNode draws before it picks a frame. AnimPosition
    // starts at 1 to agree with it.
    node.FrameCol = definition.XFrame[1];
    node.FrameRow = definition.YFrame[1];
    node.AnimIndex = animIndex;
    node.AnimPosition = 1.0F;
    node.AnimSpeed = animSpeed;
    node.X = xpos;
    node.Y = ypos;
    node.Scale = scaleStart;
    node.ScaleDir = scaleDir;
    node.XScale = 1.0F;
    node.YScale = 1.0F;
    node.Alpha = alphaStart;
    node.AlphaDir = alphaDir;
    node.Rotate = randomRotateStart ? static_cast<float>(RandomInRange(CoreContext::Current().Random, 0, 360)) : 0.0F;
    node.RotateDir = rotateDir;
    // The tint is used as given: 0, 0, 0 means black here, not random as in the custom bursts.
    node.Red = red;
    node.Green = green;
    node.Blue = blue;
    node.Active = true;
}

}  // namespace pyl
