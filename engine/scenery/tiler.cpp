// Tiler: see pylengine/tiler.h. The 64 tilers live in the scenery part of the engine context; Render
// clips each tile by shrinking its source rectangle, so no scissor or viewport is needed.
#include "pylengine/tiler.h"

#include <cstdint>

#include "core/engine_error.h"
#include "pylengine/numeric.h"
#include "render/draw_state.h"
#include "render/graphics_objects.h"
#include "render/render_context.h"
#include "render/texture_table.h"
#include "scenery/scenery_state.h"

namespace pyl {

namespace gfx = plat::gfx;

namespace {

// Fills a screen rectangle with copies of one texture tile and scrolls them. Configure sets the
// tile, the anchor, the clip rectangle and the colour; Render then steps any fade, moves and wraps
// the scroll, and draws the grid of tiles. Scroll and fade advance only through Render, so each
// call is one step. The packed Color is what gets drawn, so a method that changes a colour
// component must call UpdateColor afterwards. Render needs a tile with a width and height other
// than 0 and throws without one.
constexpr std::int32_t kFadingIn = 1;
constexpr std::int32_t kFadingOut = 2;

void UpdateColor(TilerRecord& tiler) {
    tiler.Color = PackFloorColor(tiler.Alpha, tiler.Red, tiler.Green, tiler.Blue);
}

// Stores the area twice on purpose: as a size, from which Render counts tiles, and as rounded
// screen edges, against which it clips them.
void SetArea(TilerRecord& tiler, float destX, float destY, std::int32_t destWidth, std::int32_t destHeight) {
    tiler.DestWidth = destWidth;
    tiler.DestHeight = destHeight;
    tiler.AreaLeft = Round(destX);
    tiler.AreaTop = Round(destY);
    tiler.AreaRight = Round(ToSingle(static_cast<double>(destX) + destWidth));
    tiler.AreaBottom = Round(ToSingle(static_cast<double>(destY) + destHeight));
}

void StepFade(TilerRecord& tiler, float delta) {
    if (tiler.FadeMode == kFadingIn) {
        // Speed 0.1 over a 16 ms frame adds 1.6.
        tiler.Alpha = tiler.Alpha + delta * tiler.FadeSpeed;
        // The fade ends only when the target is passed: 254 plus 1.6 is 255.6, which is set back
        // to 255. A step landing exactly on the target ends one call later.
        if (tiler.Alpha > tiler.FadeTarget) {
            tiler.Alpha = tiler.FadeTarget;
            tiler.Fading = false;
        }
    } else if (tiler.FadeMode == kFadingOut) {
        tiler.Alpha = tiler.Alpha - delta * tiler.FadeSpeed;
        if (tiler.Alpha < tiler.FadeTarget) {
            tiler.Alpha = tiler.FadeTarget;
            tiler.Fading = false;
        }
    }
    // Repacks after the limit is applied, so an overshoot never reaches the drawn colour.
    UpdateColor(tiler);
}

// Keeps the scroll within one tile before the anchor; a step past either end snaps to the other end.
float WrapScroll(float scroll, float anchor, std::int32_t tileSize) {
    // With anchor 100 and tile size 32 the scroll runs from 68 to 100; 67 becomes 100 and 101
    // becomes 68. Both ends look alike because the pattern repeats every 32 pixels, and a scroll
    // at or before the anchor leaves no gap at the leading edge.
    if (scroll < anchor - static_cast<float>(tileSize)) return anchor;
    if (scroll > anchor) return anchor - static_cast<float>(tileSize);
    return scroll;
}

}  // namespace

// Does not stop a running fade, which goes on from the new value.
void Tiler::Alpha(std::int32_t index, float value) {
    TilerRecord* tiler = SceneryContext::Current().Scenery.Tilers.Find(index);
    if (tiler == nullptr) return;
    tiler->Alpha = ClampComponent(value);
    UpdateColor(*tiler);
}

// During a fade this is the value reached by the last Render.
float Tiler::Alpha(std::int32_t index) const {
    const TilerRecord* tiler = SceneryContext::Current().Scenery.Tilers.Find(index);
    return tiler != nullptr ? tiler->Alpha : 0.0F;
}

void Tiler::Render(std::int32_t index, float xDir, float yDir, bool withDelta) {
    TilerRecord* found = SceneryContext::Current().Scenery.Tilers.Find(index);
    if (found == nullptr) return;
    TilerRecord& tiler = *found;
    RenderContext& context = RenderContext::Current();
    const float delta = context.Timing.Delta;
    if (tiler.Fading) StepFade(tiler, delta);
    // A tile of no size draws nothing, so its blend pair (0 and 0 before any Configure) is not sent.
    const bool sized = tiler.Width != 0 && tiler.Height != 0;
    if (sized) SetBlendStates(context, tiler.SourceMode, tiler.DestinationMode);
    // With withDelta the direction is pixels per millisecond, so 0.05 over 16 ms moves 0.8;
    // without it, pixels per call.
    tiler.ScrollX = tiler.ScrollX + (withDelta ? xDir * delta : xDir);
    tiler.ScrollY = tiler.ScrollY + (withDelta ? yDir * delta : yDir);
    tiler.ScrollX = WrapScroll(tiler.ScrollX, tiler.AnchorX, tiler.Width);
    tiler.ScrollY = WrapScroll(tiler.ScrollY, tiler.AnchorY, tiler.Height);
    // Guards the integer divisions below. A record never configured has size 0 and ends here,
    // while a number outside the table returned quietly above. The fade and the scroll have
    // already been stepped by this point.
    if (!sized) {
        throw EngineError("pylengine", kErrDivisionByZero, "Division by zero");
    }
    // One row and one column more than the area holds, so any scroll phase within a tile is covered.
    const std::int64_t lastRow = static_cast<std::int64_t>(tiler.DestHeight) / tiler.Height + 1;
    // Both loops include their last index. An area 100 wide with tiles of 32 gives 3 + 1 = 4, so
    // columns 0 to 4 span 160 pixels, and 128 remain when the scroll is a full tile back.
    const std::int64_t lastColumn = static_cast<std::int64_t>(tiler.DestWidth) / tiler.Width + 1;
    SpriteDrawArgs& args = context.DrawArgs;
    args.Scaling = {1.0F, 1.0F};
    args.RotationCenter = {0.0F, 0.0F};
    const gfx::Texture* texture = SlotTextureOrNull(context.Textures, tiler.Texture);
    // Comes after the scroll update, so a tiler whose texture is absent keeps moving.
    if (texture == nullptr) return;
    // Taken to whole pixels once for the grid, so neighbouring tiles meet exactly whatever the
    // scroll's fraction.
    const std::int64_t originX = Int(tiler.ScrollX);
    const std::int64_t originY = Int(tiler.ScrollY);
    for (std::int64_t r = 0; r <= lastRow; ++r) {
        for (std::int64_t c = 0; c <= lastColumn; ++c) {
            std::int64_t srcLeft = tiler.SrcX;
            std::int64_t srcTop = tiler.SrcY;
            std::int64_t srcRight = static_cast<std::int64_t>(tiler.SrcX) + tiler.Width;
            std::int64_t srcBottom = static_cast<std::int64_t>(tiler.SrcY) + tiler.Height;
            std::int64_t left = originX + tiler.Width * c;
            std::int64_t top = originY + tiler.Height * r;
            std::int64_t right = left + tiler.Width;
            std::int64_t bottom = top + tiler.Height;
            // Source and screen edges move by the same amount, which is right only because the
            // scaling is 1. A tile 32 wide at 90 with the area starting at 100 loses 10 texels and
            // is drawn 22 wide at 100.
            if (left < tiler.AreaLeft) {
                srcLeft += tiler.AreaLeft - left;
                left = tiler.AreaLeft;
            }
            // The draw call takes no right edge, so it is the shortened source that cuts the tile
            // here.
            if (right > tiler.AreaRight) {
                srcRight -= right - tiler.AreaRight;
                right = tiler.AreaRight;
            }
            if (top < tiler.AreaTop) {
                srcTop += tiler.AreaTop - top;
                top = tiler.AreaTop;
            }
            if (bottom > tiler.AreaBottom) {
                srcBottom -= bottom - tiler.AreaBottom;
                bottom = tiler.AreaBottom;
            }
            // A tile wholly outside ends with an empty or negative source. At left 210 with the
            // area ending at 200, srcRight falls by 42, more than the 32 available, and the tile
            // is skipped.
            if (srcRight - srcLeft <= 0 || srcBottom - srcTop <= 0) continue;
            args.SrcRect = {SaturateToInt32(static_cast<double>(srcLeft)), SaturateToInt32(static_cast<double>(srcTop)),
                            SaturateToInt32(static_cast<double>(srcRight)),
                            SaturateToInt32(static_cast<double>(srcBottom))};
            args.Translation = {static_cast<float>(left), static_cast<float>(top)};
            CheckGraphics(RequireSpriteBatch(context.Graphics)
                              .Draw(texture, &args.SrcRect, args.Scaling, args.RotationCenter, 0.0F, args.Translation,
                                    static_cast<std::uint32_t>(tiler.Color)),
                          "SpriteBatch.Draw");
        }
    }
}

// Starts from transparent at once, whatever the alpha was, and repacks so the old colour is not
// left behind. The rise itself happens in Render.
void Tiler::FadeIn(std::int32_t index, float speed, float target) {
    TilerRecord* tiler = SceneryContext::Current().Scenery.Tilers.Find(index);
    if (tiler == nullptr) return;
    tiler->Alpha = 0.0F;
    UpdateColor(*tiler);
    tiler->Fading = true;
    tiler->FadeSpeed = speed;
    tiler->FadeTarget = target;
    tiler->FadeMode = kFadingIn;
}

// Unlike FadeIn, it starts from the present alpha, so there is no jump.
void Tiler::FadeOut(std::int32_t index, float speed, float target) {
    TilerRecord* tiler = SceneryContext::Current().Scenery.Tilers.Find(index);
    if (tiler == nullptr) return;
    tiler->Fading = true;
    tiler->FadeSpeed = speed;
    tiler->FadeTarget = target;
    tiler->FadeMode = kFadingOut;
}

void Tiler::SetRGB(std::int32_t index, float redValue, float greenValue, float blueValue) {
    TilerRecord* tiler = SceneryContext::Current().Scenery.Tilers.Find(index);
    if (tiler == nullptr) return;
    tiler->Red = ClampComponent(redValue);
    tiler->Green = ClampComponent(greenValue);
    tiler->Blue = ClampComponent(blueValue);
    // Packs the new tint with the present alpha, so a fade in progress is not disturbed.
    UpdateColor(*tiler);
}

PylRGB Tiler::GetRGB(std::int32_t index) const {
    const TilerRecord* tiler = SceneryContext::Current().Scenery.Tilers.Find(index);
    if (tiler == nullptr) return {};
    return {tiler->Red, tiler->Green, tiler->Blue};
}

void Tiler::Configure(std::int32_t index, std::int32_t texture, std::int32_t srcX, std::int32_t srcY,
                      std::int32_t width, std::int32_t height, float destX, float destY, std::int32_t destWidth,
                      std::int32_t destHeight, float alphaValue, float redValue, float greenValue, float blueValue) {
    TilerRecord* tiler = SceneryContext::Current().Scenery.Tilers.Find(index);
    if (tiler == nullptr) return;
    tiler->Texture = texture;
    tiler->SrcX = srcX;
    tiler->SrcY = srcY;
    tiler->Width = width;
    tiler->Height = height;
    // Scroll and anchor start equal, so the first tile begins at the area's corner.
    tiler->ScrollX = destX;
    tiler->AnchorX = destX;
    tiler->ScrollY = destY;
    tiler->AnchorY = destY;
    SetArea(*tiler, destX, destY, destWidth, destHeight);
    // The four components are stored as given and read back that way; only the packed colour is
    // limited to 0 to 255. Fade fields are not touched, so a fade already running goes on from
    // this alpha.
    tiler->Alpha = alphaValue;
    tiler->Red = redValue;
    tiler->Green = greenValue;
    tiler->Blue = blueValue;
    UpdateColor(*tiler);
    tiler->SourceMode = kScenerySourceAlpha;
    tiler->DestinationMode = kSceneryInverseSourceAlpha;
}

// Call it after Configure, which puts the default pair back.
void Tiler::SetRenderState(std::int32_t index, std::int32_t sourceMode, std::int32_t destinationMode) {
    TilerRecord* tiler = SceneryContext::Current().Scenery.Tilers.Find(index);
    if (tiler == nullptr) return;
    tiler->SourceMode = sourceMode;
    tiler->DestinationMode = destinationMode;
}

void Tiler::SetXY(std::int32_t index, float destX, float destY, std::int32_t destWidth, std::int32_t destHeight,
                  bool resetCurrentXY) {
    TilerRecord* tiler = SceneryContext::Current().Scenery.Tilers.Find(index);
    if (tiler == nullptr) return;
    tiler->ScrollX = destX;
    tiler->ScrollY = destY;
    // The scroll moves in either case. Without the flag the old anchor stays, and the next Render
    // wraps the new scroll against it: with anchor 100 and tile size 32, a scroll of 90 is kept
    // while 200 becomes 68.
    if (resetCurrentXY) {
        tiler->AnchorX = destX;
        tiler->AnchorY = destY;
    }
    SetArea(*tiler, destX, destY, destWidth, destHeight);
}

}  // namespace pyl
