// The mouse's side that reads sprites and the map: the animated cursor drawn through the frame's sprite
// batch with the sprite store's animation definitions, and the hover tests on sprites, which live in the
// map's coordinates. Mouse's other members are in input/mouse.cpp.
#include <algorithm>

#include "core/helpers.h"
#include "input/input_state.h"
#include "maps/map_state.h"
#include "pylengine/mouse.h"
#include "pylengine/numeric.h"
#include "render/draw_state.h"
#include "render/graphics_objects.h"
#include "render/render_context.h"
#include "render/texture_table.h"
#include "sprites/sprite_animation.h"
#include "sprites/sprite_routines.h"
#include "sprites/sprite_store.h"

namespace pyl {

namespace {

// Shows frame `frame` of the animation: its texture and the source origin of its grid cell (frames are
// one texel apart). The sums are taken in double precision and saturated, so no grid read from a file can
// overflow them.
void ShowFrame(MouseCursor& cursor, const AnimationDefinition& animation, std::int32_t frame) {
    const auto slot = static_cast<std::size_t>(frame);
    cursor.Texture = animation.Texture[slot];
    cursor.XFrame = animation.XFrame[slot];
    cursor.YFrame = animation.YFrame[slot];
    cursor.SrcX = SaturateToInt32((static_cast<double>(cursor.Width) + 1.0) * cursor.XFrame + cursor.AnimSrcX);
    cursor.SrcY = SaturateToInt32((static_cast<double>(cursor.Height) + 1.0) * cursor.YFrame + cursor.AnimSrcY);
}

// The last frame of an animation that can be shown: its frame count, within the frame lists.
std::int32_t LastFrame(const AnimationDefinition& animation) {
    return animation.FrameCount < kAnimationFrameSlots ? animation.FrameCount : kAnimationFrameSlots;
}

// Advances a running cursor animation of the store's definitions by one frame of Delta.
void StepCursorAnimation(MouseCursor& cursor, const SpriteStore& store, float delta) {
    if (cursor.AnimMode != 1 && cursor.AnimMode != 2) return;
    const AnimationDefinition* animation = FindAnimation(store, cursor.AnimIndex);
    if (animation == nullptr) {
        // The table changed under the running animation: the cursor keeps its last frame.
        cursor.AnimMode = 0;
        return;
    }
    cursor.AnimPosition = cursor.AnimPosition + delta * cursor.AnimSpeed;
    if (Int(cursor.AnimPosition) > animation->FrameCount) {
        cursor.AnimPosition = 1.0F;
        if (cursor.AnimMode == 2) {
            // Played once: it stays on the frame it showed last.
            cursor.AnimMode = 0;
            return;
        }
    }
    const std::int32_t frame = Int(cursor.AnimPosition);
    if (frame >= 1 && frame <= LastFrame(*animation)) ShowFrame(cursor, *animation, frame);
}

// A draw colour of alpha `alpha` (kept to 0 to 255) and the red, green and blue of `rgb`.
std::uint32_t DrawColor(std::int32_t alpha, std::uint32_t rgb) {
    return (static_cast<std::uint32_t>(std::clamp(alpha, 0, 255)) << 24U) | rgb;
}

// Draws the cursor image at the mouse position through the frame's sprite batch, its shadow first. A
// cursor whose texture slot holds no texture is not drawn.
void DrawCursor(const MouseState& mouse, RenderContext& render, const MouseCursor& cursor) {
    const plat::gfx::Texture* texture = SlotTextureOrNull(render.Textures, cursor.Texture);
    if (texture == nullptr) return;
    SpriteDrawArgs& args = render.DrawArgs;
    args.SrcRect = {cursor.SrcX, cursor.SrcY, SaturateToInt32(static_cast<double>(cursor.SrcX) + cursor.Width),
                    SaturateToInt32(static_cast<double>(cursor.SrcY) + cursor.Height)};
    args.Scaling = {1.0F, 1.0F};
    args.RotationCenter = {0.0F, 0.0F};
    SetBlendStates(render, cursor.SourceMode, cursor.DestinationMode);

    // A centred cursor sits its whole-number half size left of and above the position.
    const double left = cursor.OriginTopLeft ? mouse.X : mouse.X - static_cast<double>(cursor.Width / 2);
    const double top = cursor.OriginTopLeft ? mouse.Y : mouse.Y - static_cast<double>(cursor.Height / 2);
    plat::gfx::SpriteBatch& batch = RequireSpriteBatch(render.Graphics);
    const auto draw = [&](double x, double y, std::uint32_t color) {
        args.Translation = {static_cast<float>(Int(x)), static_cast<float>(Int(y))};
        CheckGraphics(
            batch.Draw(texture, &args.SrcRect, args.Scaling, args.RotationCenter, 0.0F, args.Translation, color),
            "SpriteBatch.Draw");
    };
    if (cursor.Shadow) draw(left + cursor.ShadowX, top + cursor.ShadowY, DrawColor(cursor.ShadowAlpha, 0x000000U));
    draw(left, top, DrawColor(cursor.Alpha, 0xFFFFFFU));
}

// The mouse point on the map, where the sprites live.
PylXY MousePointOnMap(const MouseState& mouse, const MapState& map) {
    return {mouse.X - static_cast<float>(map.ScreenX) + map.CameraX,
            mouse.Y - static_cast<float>(map.ScreenY) + map.CameraY};
}

}  // namespace

// The cursor step is a frame service lent to the renderer: it looks its parts up on entry.
void RenderMouseCursor() {
    InputState& input = InputContext::Current().Input;
    MouseCursor& cursor = input.Cursor;
    if (!cursor.Enabled) return;
    RenderContext& render = RenderContext::Current();
    StepCursorAnimation(cursor, SpriteContext::Current().Sprites, render.Timing.Delta);
    DrawCursor(input.Mouse, render, cursor);
}

void Mouse::Animate(std::int32_t animIndex, float animSpeed, bool repeat) {
    const AnimationDefinition* animation = FindAnimation(SpriteContext::Current().Sprites, animIndex);
    if (animation == nullptr) return;
    MouseCursor& cursor = InputContext::Current().Input.Cursor;
    cursor.AnimMode = repeat ? 1 : 2;
    cursor.AnimIndex = animIndex;
    cursor.AnimSrcX = animation->SrcX;
    cursor.AnimSrcY = animation->SrcY;
    cursor.Width = animation->FrameWidth;
    cursor.Height = animation->FrameHeight;
    cursor.AnimSpeed = animSpeed;
    cursor.AnimPosition = 1.0F;
    ShowFrame(cursor, *animation, 1);
}

std::int32_t Mouse::IsOverSpriteRange(std::int32_t startSprite, std::int32_t endSprite) const {
    const SpriteStore& store = SpriteContext::Current().Sprites;
    // Sprites outside the store are never under the mouse.
    const std::int32_t first = startSprite < 1 ? 1 : startSprite;
    const std::int32_t last = endSprite > store.SpriteTotal ? store.SpriteTotal : endSprite;
    const PylXY point = MousePointOnMap(InputContext::Current().Input.Mouse, MapContext::Current().Map);
    for (std::int32_t sprite = first; sprite <= last; ++sprite) {
        if (IsSpriteOverBox(store, sprite, point.X, point.Y, 1.0F, 1.0F)) return sprite;
    }
    return 0;
}

std::int32_t Mouse::IsOverSprite() const {
    return IsOverSpriteRange(1, SpriteContext::Current().Sprites.SpriteTotal);
}

}  // namespace pyl
