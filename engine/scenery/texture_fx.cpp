// TextureFx: see pylengine/texture_fx.h. The 64 texture effects live in the scenery part of the engine
// context; their scale, rotation and alpha step through the engine's shared effect stepper.
#include "pylengine/texture_fx.h"

#include <algorithm>
#include <cstdint>

#include "core/core_context.h"
#include "core/effect_step.h"
#include "core/value_effect.h"
#include "pylengine/numeric.h"
#include "render/draw_state.h"
#include "render/graphics_objects.h"
#include "render/render_context.h"
#include "render/texture_table.h"
#include "scenery/scenery_state.h"

namespace pyl {

namespace gfx = plat::gfx;

namespace {

// Draws up to 64 separately placed sprites, each with an optional black shadow and optional
// running effects on scale, rotation and alpha. Configure fills a record, switches its shadow and
// effects off and restores the default blending, so the other setters have to come after it.
// Render steps the effects, then draws the shadow and the sprite from one set of draw arguments.
// Effects therefore advance only through Render, and they stand still while the sprite is
// disabled.
constexpr float kScaleReset = 1.0F;
constexpr float kRotateReset = 0.0F;
constexpr float kAlphaReset = 255.0F;
// Caps the upper end of a rotation effect just short of two full turns, 720 degrees.
constexpr float kRotateLimit = 719.0F;

// Configure and SetRenderState take any number, forced into 1 to 64.
TextureFxRecord& ClampedFx(SceneryTable<TextureFxRecord>& table, std::int32_t index) {
    // The clamp keeps Find from giving null, so the dereference holds. Number 0 lands on record 1
    // and 100 on record 64, where the other members ignore such numbers.
    return *table.Find(std::clamp(index, 1, kSceneryTableSize));
}

// One step of a running effect; false when it removes the texture effect.
bool StepRunningEffect(TextureFxRecord& fx, float& value, ValueEffect& effect, float delta, float resetValue) {
    // An idle effect leaves its value alone and lets the render go on.
    if (!effect.On) return true;
    switch (StepEffect(value, effect, delta, resetValue)) {
        case EffectOutcome::Running:
            return true;
        case EffectOutcome::Ended:
            // The sprite is still drawn in this call, with the value the stepper left; only later
            // calls skip the effect.
            effect.On = false;
            return true;
        case EffectOutcome::Remove:
            effect.On = false;
            // Takes the whole sprite off, not just the effect. It stays hidden until Enabled or
            // Configure switches it on again.
            fx.Enabled = false;
            return false;
    }
    return true;
}

// Render must have filled the source rectangle, scaling and rotation centre in the shared
// arguments first; shadow and sprite differ only in position and colour.
void Draw(RenderContext& render, const gfx::Texture& texture, float rotation, gfx::Vec2 at, std::int32_t color) {
    SpriteDrawArgs& args = render.DrawArgs;
    args.Translation = at;
    CheckGraphics(RequireSpriteBatch(render.Graphics)
                      .Draw(&texture, &args.SrcRect, args.Scaling, args.RotationCenter, rotation, at,
                            static_cast<std::uint32_t>(color)),
                  "SpriteBatch.Draw");
}

}  // namespace

void TextureFx::Configure(std::int32_t index, float xPos, float yPos, std::int32_t texture, std::int32_t srcX,
                          std::int32_t srcY, std::int32_t width, std::int32_t height, float alpha, float scaled,
                          float xScale, float yScale, float rotate, bool originTopLeft, bool enabled) {
    TextureFxRecord& fx = ClampedFx(SceneryContext::Current().Scenery.TextureEffects, index);
    fx.X = xPos;
    fx.Y = yPos;
    fx.Texture = texture;
    fx.SrcX = srcX;
    fx.SrcY = srcY;
    fx.Width = width;
    fx.Height = height;
    // Kept as given; the limit to 0 to 255 is applied when Render packs the colour.
    fx.Alpha = alpha;
    fx.Scaled = scaled;
    fx.XScale = xScale;
    fx.YScale = yScale;
    fx.Rotate = rotate;
    fx.OriginTopLeft = originTopLeft;
    fx.Enabled = enabled;
    fx.ShadowEnabled = false;
    fx.ScaleEffect.On = false;
    fx.AlphaEffect.On = false;
    fx.RotateEffect.On = false;
    fx.SourceMode = kScenerySourceAlpha;
    fx.DestinationMode = kSceneryInverseSourceAlpha;
}

void TextureFx::SetRenderState(std::int32_t index, std::int32_t sourceMode, std::int32_t destinationMode) {
    TextureFxRecord& fx = ClampedFx(SceneryContext::Current().Scenery.TextureEffects, index);
    fx.SourceMode = sourceMode;
    fx.DestinationMode = destinationMode;
}

void TextureFx::SetScaling(std::int32_t index, float startingScale, float startingDir, float min, float max,
                           float length, float style) {
    TextureFxRecord* fx = SceneryContext::Current().Scenery.TextureEffects.Find(index);
    if (fx == nullptr) return;
    // A start of -1 or less means keep the present scale, so an effect can begin where the last
    // one stopped. A start of -0.5 is still taken as a value.
    if (startingScale > -1.0F) fx->Scaled = startingScale;
    // The scale range goes through as given, unlike the alpha and rotation ranges, which are
    // narrowed first.
    StartEffect(fx->ScaleEffect, startingDir, min, max, length, Round(style));
}

// An unknown number reads as 0, the same as a sprite placed at 0.
float TextureFx::X(std::int32_t index) const {
    const TextureFxRecord* fx = SceneryContext::Current().Scenery.TextureEffects.Find(index);
    return fx != nullptr ? fx->X : 0.0F;
}

void TextureFx::X(std::int32_t index, float value) {
    if (TextureFxRecord* fx = SceneryContext::Current().Scenery.TextureEffects.Find(index)) fx->X = value;
}

float TextureFx::Y(std::int32_t index) const {
    const TextureFxRecord* fx = SceneryContext::Current().Scenery.TextureEffects.Find(index);
    return fx != nullptr ? fx->Y : 0.0F;
}

void TextureFx::Y(std::int32_t index, float value) {
    if (TextureFxRecord* fx = SceneryContext::Current().Scenery.TextureEffects.Find(index)) fx->Y = value;
}

// Tells whether the effect is switched on, not whether the sprite is visible: a disabled sprite
// with a paused effect still gives true.
bool TextureFx::IsRotating(std::int32_t index) const {
    const TextureFxRecord* fx = SceneryContext::Current().Scenery.TextureEffects.Find(index);
    return fx != nullptr && fx->RotateEffect.On;
}

bool TextureFx::IsScaling(std::int32_t index) const {
    const TextureFxRecord* fx = SceneryContext::Current().Scenery.TextureEffects.Find(index);
    return fx != nullptr && fx->ScaleEffect.On;
}

bool TextureFx::IsAlphaFading(std::int32_t index) const {
    const TextureFxRecord* fx = SceneryContext::Current().Scenery.TextureEffects.Find(index);
    return fx != nullptr && fx->AlphaEffect.On;
}

bool TextureFx::Enabled(std::int32_t index) const {
    const TextureFxRecord* fx = SceneryContext::Current().Scenery.TextureEffects.Find(index);
    return fx != nullptr && fx->Enabled;
}

void TextureFx::Enabled(std::int32_t index, bool value) {
    // Running effects are not restarted, so a sprite switched back on resumes them from where they
    // paused.
    if (TextureFxRecord* fx = SceneryContext::Current().Scenery.TextureEffects.Find(index)) fx->Enabled = value;
}

PylXY TextureFx::GetXY(std::int32_t index) const {
    const TextureFxRecord* fx = SceneryContext::Current().Scenery.TextureEffects.Find(index);
    if (fx == nullptr) return {};
    return {fx->X, fx->Y};
}

void TextureFx::SetXY(std::int32_t index, float xPos, float yPos) {
    TextureFxRecord* fx = SceneryContext::Current().Scenery.TextureEffects.Find(index);
    if (fx == nullptr) return;
    fx->X = xPos;
    fx->Y = yPos;
}

void TextureFx::SetAlphaFading(std::int32_t index, float startingAlpha, float startingDir, float min, float max,
                               float length, float style) {
    TextureFxRecord* fx = SceneryContext::Current().Scenery.TextureEffects.Find(index);
    if (fx == nullptr) return;
    // The same rule as for scale: -1 or less keeps the present alpha.
    if (startingAlpha > -1.0F) fx->Alpha = startingAlpha;
    // A range of -20 to 300 becomes 0 to 255, so the effect is not given limits that cannot be
    // shown.
    StartEffect(fx->AlphaEffect, startingDir, std::max(min, 0.0F), std::min(max, 255.0F), length, Round(style));
}

// The shadow has an alpha of its own, so fading the sprite does not fade its shadow. The offsets
// are whole screen pixels and do not grow with the scale.
void TextureFx::SetShadow(std::int32_t index, float alpha, float xOffset, float yOffset, bool enabled) {
    TextureFxRecord* fx = SceneryContext::Current().Scenery.TextureEffects.Find(index);
    if (fx == nullptr) return;
    fx->ShadowEnabled = enabled;
    fx->ShadowAlpha = ClampComponent(alpha);
    fx->ShadowXOffset = Round(xOffset);
    fx->ShadowYOffset = Round(yOffset);
}

void TextureFx::SetRotating(std::int32_t index, float startingRotate, float startingDir, float min, float max,
                            float length, std::int32_t style) {
    TextureFxRecord* fx = SceneryContext::Current().Scenery.TextureEffects.Find(index);
    if (fx == nullptr) return;
    if (startingRotate > -1.0F) fx->Rotate = startingRotate;
    // The range is held within 0 to 719 degrees. The style is already a whole number here, so it
    // needs no rounding.
    StartEffect(fx->RotateEffect, startingDir, std::max(min, 0.0F), std::min(max, kRotateLimit), length, style);
}

void TextureFx::Render(std::int32_t index) {
    TextureFxRecord* found = SceneryContext::Current().Scenery.TextureEffects.Find(index);
    if (found == nullptr || !found->Enabled) return;
    TextureFxRecord& fx = *found;
    RenderContext& render = RenderContext::Current();
    const float delta = render.Timing.Delta;
    // The order matters: scale, rotation, then alpha, stopping at the first effect that removes
    // the sprite. The later ones are then not stepped and nothing is drawn.
    if (!StepRunningEffect(fx, fx.Scaled, fx.ScaleEffect, delta, kScaleReset) ||
        !StepRunningEffect(fx, fx.Rotate, fx.RotateEffect, delta, kRotateReset) ||
        !StepRunningEffect(fx, fx.Alpha, fx.AlphaEffect, delta, kAlphaReset)) {
        return;
    }
    SetBlendStates(render, fx.SourceMode, fx.DestinationMode);
    const gfx::Texture* texture = SlotTextureOrNull(render.Textures, fx.Texture);
    // By now the effects have advanced, so a sprite whose texture is absent keeps its timing.
    if (texture == nullptr) return;
    SpriteDrawArgs& args = render.DrawArgs;
    // The sums are made as doubles and saturated, because adding two large integers could
    // overflow.
    args.SrcRect = {fx.SrcX, fx.SrcY, SaturateToInt32(static_cast<double>(fx.SrcX) + fx.Width),
                    SaturateToInt32(static_cast<double>(fx.SrcY) + fx.Height)};
    const float scaleX = fx.Scaled * fx.XScale;
    const float scaleY = fx.Scaled * fx.YScale;
    args.Scaling = {scaleX, scaleY};
    // The sprite turns about the middle of its scaled image whichever origin is chosen. The
    // integer halving makes a width of 65 count as 32 before scaling.
    args.RotationCenter = {static_cast<float>(fx.Width / 2) * fx.XScale * fx.Scaled,
                           static_cast<float>(fx.Height / 2) * fx.YScale * fx.Scaled};
    const float rotation = CoreContext::Current().Math.Radian(Int(fx.Rotate));
    gfx::Vec2 at{};
    if (fx.OriginTopLeft) {
        at = {static_cast<float>(Int(fx.X)), static_cast<float>(Int(fx.Y))};
    } else {
        // Without the top-left origin, X and Y name the centre. Width 64, XScale 1.5 and Scaled 2
        // give 192 pixels and a half of 96, so X 200 puts the left edge at 104.
        const std::int32_t halfWidth = Round(fx.XScale * static_cast<float>(fx.Width) * fx.Scaled) / 2;
        const std::int32_t halfHeight = Round(static_cast<float>(fx.Height) * fx.YScale * fx.Scaled) / 2;
        at = {static_cast<float>(Int(ToSingle(static_cast<double>(fx.X) - halfWidth))),
              static_cast<float>(Int(ToSingle(static_cast<double>(fx.Y) - halfHeight)))};
    }
    // The shadow goes first so that the sprite covers it. It is the same image tinted black, so it
    // follows the sprite's shape, scale and angle.
    if (fx.ShadowEnabled) {
        const gfx::Vec2 shadowAt{ToSingle(static_cast<double>(at.x) + fx.ShadowXOffset),
                                 ToSingle(static_cast<double>(at.y) + fx.ShadowYOffset)};
        Draw(render, *texture, rotation, shadowAt, PackFloorColor(fx.ShadowAlpha, 0.0F, 0.0F, 0.0F));
    }
    Draw(render, *texture, rotation, at, PackFloorColor(fx.Alpha, 255.0F, 255.0F, 255.0F));
}

}  // namespace pyl
