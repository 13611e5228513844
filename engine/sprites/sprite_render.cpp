// Sprite: the per-frame render pass and its variants, and the drawing of one sprite: particles behind,
// shadow, image with its shake, particles on top, placed through the map camera and draw origin and drawn
// through the blend-state cache and the frame's one sprite batch, in call order.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/core_context.h"
#include "core/helpers.h"
#include "maps/map_state.h"
#include "pylengine/numeric.h"
#include "pylengine/sprite.h"
#include "render/draw_state.h"
#include "render/graphics_objects.h"
#include "render/render_context.h"
#include "render/texture_table.h"
#include "sprites/sprite_fields.h"
#include "sprites/sprite_pass.h"
#include "sprites/sprite_routines.h"

namespace pyl {

using sprite_fields::Store;

namespace {

namespace gfx = plat::gfx;

// Int(component) kept to 0 to 255 (NaN gives 0), without branches: the tints of neighbouring sprites
// differ.
std::uint32_t ColorByte(float component) {
    const float low = component >= 0.0F ? component : 0.0F;
    return static_cast<std::uint32_t>(low <= 255.0F ? low : 255.0F);
}

// ARGB(Int(a), Int(r), Int(g), Int(b)); each component is kept to 0 to 255.
std::uint32_t DrawColor(float a, float r, float g, float b) {
    return (ColorByte(a) << 24U) | (ColorByte(r) << 16U) | (ColorByte(g) << 8U) | ColorByte(b);
}

std::int32_t Saturate(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// The device rotation of a sprite turned Int(degrees) compass degrees; any finite angle has one. The index
// is always inside the radian table.
float Rotation(const MathTables& math, float degrees) {
    return math.RadianTable[static_cast<std::size_t>(AngleTableIndex(Int(degrees)))];
}

}  // namespace

SpritePassContext SpritePassContext::Current() {
    CoreContext& core = CoreContext::Current();
    return {RenderContext::Current(), SpriteContext::Current().Sprites, MapContext::Current().Map, core.Math,
            core.Random};
}

namespace {

// The draws of one sprite: its texture, the frame's draw arguments and the map placement.
class SpriteDraw {
public:
    explicit SpriteDraw(const SpritePassContext& context)
        : render_(context.Render),
          args_(context.Render.DrawArgs),
          map_(context.Map),
          math_(context.Math),
          random_(context.Random) {}

    // False when the sprite's texture slot holds no texture: nothing is to be drawn.
    bool Start(const SpriteRecord& record) {
        const TextureSlot* slot = render_.Textures.Find(record.Texture);
        texture_ = slot != nullptr ? slot->Texture.get() : nullptr;
        if (texture_ == nullptr) return false;
        // RequireSpriteBatch raises the error of a missing batch.
        batch_ = render_.Graphics.SpriteBatch.get();
        if (batch_ == nullptr) batch_ = &RequireSpriteBatch(render_.Graphics);
        // The cache is compared here so that the common case of an unchanged pair costs no call.
        const BlendStateCache& cache = render_.BlendCache;
        if (record.SourceMode != cache.SrcBlend || record.DestinationMode != cache.DestBlend) {
            SetBlendStates(render_, record.SourceMode, record.DestinationMode);
        }
        // Frame (XFrame, YFrame) of a grid of Width x Height frames with a 1-pixel gutter between them; the
        // sums cannot overflow 64 bits, and each edge saturates at the ends of the 32-bit range.
        const std::int64_t left =
            record.SrcX + static_cast<std::int64_t>(record.XFrame) * (static_cast<std::int64_t>(record.Width) + 1);
        const std::int64_t top =
            record.SrcY + static_cast<std::int64_t>(record.YFrame) * (static_cast<std::int64_t>(record.Height) + 1);
        args_.SrcRect = {Saturate(left), Saturate(top), Saturate(left + record.Width), Saturate(top + record.Height)};
        return true;
    }

    // Places the frame scaled by (kx, ky) at (x, y) plus a whole-pixel offset, in screen pixels. The
    // corner is a sum of whole numbers, kept exactly in 64 bits before it becomes a float.
    void Place(const SpriteRecord& record, float x, float y, float kx, float ky, std::int32_t offsetX,
               std::int32_t offsetY) {
        const float width = static_cast<float>(record.Width) * kx;
        const float height = static_cast<float>(record.Height) * ky;
        args_.RotationCenter = {static_cast<float>(record.Width / 2) * kx, static_cast<float>(record.Height / 2) * ky};
        args_.Scaling = {kx * static_cast<float>(record.Mirror), ky * static_cast<float>(record.Flip)};
        std::int64_t left = 0;
        std::int64_t top = 0;
        if (record.OriginTopLeft) {
            left = Int(x);
            top = Int(y);
        } else {
            left = Int(ToSingle(x - static_cast<double>(Round(width) / 2)));
            top = Int(ToSingle(y - static_cast<double>(Round(height) / 2)));
        }
        left += static_cast<std::int64_t>(map_.ScreenX) - Int(map_.CameraX) + offsetX;
        top += static_cast<std::int64_t>(map_.ScreenY) - Int(map_.CameraY) + offsetY;
        // A mirrored or flipped image turns about its far edge, so it covers the same pixels.
        if (record.Mirror == -1) {
            left += Int(width);
            args_.RotationCenter.x -= width;
        }
        if (record.Flip == -1) {
            top += Int(height);
            args_.RotationCenter.y -= height;
        }
        args_.Translation = {static_cast<float>(left), static_cast<float>(top)};
    }

    void Shadow(SpriteRecord& record, float x, float y) {
        if (record.ShadowAutoRotate) record.ShadowRotation = record.Rotate;
        if (record.ShadowAutoScale) {
            record.ShadowScaling = record.Scaled;
            record.ShadowXScale = record.XScaled;
            record.ShadowYScale = record.YScaled;
        }
        Place(record, x, y, record.ShadowXScale * record.ShadowScaling, record.ShadowYScale * record.ShadowScaling,
              record.ShadowXOffset, record.ShadowYOffset);
        Draw(record.ShadowRotation,
             DrawColor(record.ShadowAlpha, record.ShadowRed, record.ShadowGreen, record.ShadowBlue));
    }

    void PlaceImage(const SpriteRecord& record, float x, float y) {
        Place(record, x, y, record.XScaled * record.Scaled, record.YScaled * record.Scaled, 0, 0);
    }

    // Advances the shake; in a frame in which its timer fires the image jumps by ShakeVelocity in a random
    // direction.
    void Shake(SpriteRecord& record, float delta) {
        record.ShakeTimer += delta;
        if (record.ShakeTimer >= record.ShakeSpeed) {
            record.ShakeTimer = 0.0F;
            std::int32_t angle = RandomInRange(random_, 0, 359) + 270;
            if (angle > 360) angle -= 360;
            const double radians = static_cast<double>(math_.Pi) * angle / 180.0;
            args_.Translation.x += static_cast<float>(Int(record.ShakeVelocity * std::cos(radians)));
            args_.Translation.y += static_cast<float>(Int(record.ShakeVelocity * std::sin(radians)));
        }
        if (record.ShakeLength > 0.0F) {
            record.ShakeLength -= delta;
            if (record.ShakeLength < 1.0F) record.ShakeOn = false;
        }
    }

    void Image(const SpriteRecord& record) {
        Draw(record.Rotate, DrawColor(record.Alpha, record.Red, record.Green, record.Blue));
    }

private:
    void Draw(float degrees, std::uint32_t color) {
        const gfx::Result result = batch_->Draw(texture_, &args_.SrcRect, args_.Scaling, args_.RotationCenter,
                                                Rotation(math_, degrees), args_.Translation, color);
        if (gfx::Failed(result)) CheckGraphics(result, "SpriteBatch.Draw");
    }

    RenderContext& render_;
    SpriteDrawArgs& args_;
    const MapState& map_;
    const MathTables& math_;
    plat::Random& random_;
    const gfx::Texture* texture_ = nullptr;
    gfx::SpriteBatch* batch_ = nullptr;
};

// The sprite at draw-order position p, or null when the list holds no sprite of the store there.
SpriteRecord* AtPosition(SpriteStore& store, std::int32_t position, std::int32_t& sprite) {
    if (static_cast<std::size_t>(position) >= store.DrawOrderList.size()) return nullptr;
    sprite = store.DrawOrderList[static_cast<std::size_t>(position)];
    store.CurrentRenderSprite = sprite;
    return store.Record(sprite);
}

// Draws one sprite: particles behind, shadow, image with its shake, particles on top. A sprite whose
// texture slot holds no texture draws no shadow or image. A failing device call raises EngineError.
void DrawSprite(const SpritePassContext& context, SpriteRecord& record, float delta) {
    if (record.ParticleStyle != 0.0F && !record.ParticleOnTop) DrawParticles(context, record, delta);
    SpriteDraw draw(context);
    if (draw.Start(record)) {
        if (record.ShadowOn) draw.Shadow(record, record.X, record.Y);
        draw.PlaceImage(record, record.X, record.Y);
        if (record.ShakeOn) draw.Shake(record, delta);
        draw.Image(record);
    }
    if (record.ParticleStyle != 0.0F && record.ParticleOnTop) DrawParticles(context, record, delta);
}

// The step of a sprite followed by its drawing, as RenderSprites and RenderSprite do it: a sprite that is on
// after its step is drawn, also one whose Delay ran out in that step; an off sprite's particles play out,
// also while its Delay is pending, unless the step switched it off and so drew them already.
void StepAndDraw(const SpritePassContext& context, std::int32_t sprite, SpriteRecord& record, float delta) {
    const StepResult result = RunSpriteEngine(sprite, record, delta);
    if (record.Enabled != 0) {
        DrawSprite(context, record, delta);
    } else if (result != StepResult::SwitchedOff && record.ParticleStyle != 0.0F) {
        DrawParticles(context, record, delta);
    }
}

// The shadow and image of a sprite at (x, y) instead of its position, without shake or particles.
void DrawSpriteCopy(const SpritePassContext& context, SpriteRecord& record, float x, float y) {
    SpriteDraw draw(context);
    if (!draw.Start(record)) return;
    if (record.ShadowOn) draw.Shadow(record, x, y);
    draw.PlaceImage(record, x, y);
    draw.Image(record);
}

}  // namespace

void Sprite::Render() {
    const SpritePassContext context = SpritePassContext::Current();
    SpriteStore& store = context.Sprites;
    const float delta = context.Render.Timing.Delta;
    const std::int32_t total = store.SpriteTotal;
    for (std::int32_t position = 1; position <= total; ++position) {
        std::int32_t sprite = 0;
        SpriteRecord* record = AtPosition(store, position, sprite);
        if (record == nullptr) continue;
        if (record->Enabled == 0) {
            // An off sprite counts down its delay, or lets its particles play out when none is pending.
            if (record->Delay != 0) {
                CountDownDelay(*record, delta);
            } else if (record->ParticleStyle != 0.0F) {
                DrawParticles(context, *record, delta);
            }
            continue;
        }
        if (RunSpriteEngine(sprite, *record, delta) == StepResult::Stepped) DrawSprite(context, *record, delta);
    }
}

void Sprite::RenderFast(bool /*renderParticles*/) {
    const SpritePassContext context = SpritePassContext::Current();
    SpriteStore& store = context.Sprites;
    const float delta = context.Render.Timing.Delta;
    const std::int32_t total = store.SpriteTotal;
    for (std::int32_t position = 1; position <= total; ++position) {
        std::int32_t sprite = 0;
        SpriteRecord* record = AtPosition(store, position, sprite);
        if (record != nullptr && record->Enabled != 0) DrawSprite(context, *record, delta);
    }
}

void Sprite::RenderSprites(std::int32_t startingSprite, std::int32_t endingSprite) {
    const SpritePassContext context = SpritePassContext::Current();
    SpriteStore& store = context.Sprites;
    const float delta = context.Render.Timing.Delta;
    const std::int32_t total = store.SpriteTotal;
    for (std::int32_t position = 1; position <= total; ++position) {
        std::int32_t sprite = 0;
        SpriteRecord* record = AtPosition(store, position, sprite);
        if (record != nullptr && sprite >= startingSprite && sprite <= endingSprite) {
            StepAndDraw(context, sprite, *record, delta);
        }
    }
}

void Sprite::RenderSprite(std::int32_t sprite) {
    const SpritePassContext context = SpritePassContext::Current();
    SpriteRecord* record = context.Sprites.Record(sprite);
    if (record != nullptr) StepAndDraw(context, sprite, *record, context.Render.Timing.Delta);
}

void Sprite::RenderEngine(std::int32_t startingSprite, std::int32_t endingSprite) {
    SpriteStore& store = Store();
    const float delta = RenderContext::Current().Timing.Delta;
    const std::int32_t first = std::max(startingSprite, 1);
    const std::int32_t last = std::min(endingSprite, store.SpriteTotal);
    for (std::int32_t sprite = first; sprite <= last; ++sprite) {
        if (SpriteRecord* record = store.Record(sprite); record != nullptr) RunSpriteEngine(sprite, *record, delta);
    }
}

void Sprite::RenderCopyOf(std::int32_t sprite, float xpos, float ypos) {
    const SpritePassContext context = SpritePassContext::Current();
    SpriteRecord* record = context.Sprites.Record(sprite);
    if (record != nullptr) DrawSpriteCopy(context, *record, xpos, ypos);
}

}  // namespace pyl
