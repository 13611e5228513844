// Bob: the free image object's setters with their derived drawing values, its moves and its draw through
// the frame's sprite batch.
#include "pylengine/bob.h"

#include <algorithm>
#include <cmath>

#include "core/core_context.h"
#include "pylengine/numeric.h"
#include "render/draw_state.h"
#include "render/graphics_objects.h"
#include "render/render_context.h"
#include "render/texture_table.h"
#include "sprites/sprite_routines.h"

namespace pyl {

namespace {

// One colour byte: the component kept to 0 to 255 and taken down to a whole number.
std::uint32_t ColorByte(float component) {
    // Clamping comes before the cut to a whole number, so the result fits one byte and cannot
    // spill into a neighbouring channel when UpdateColor shifts it: 300 gives 255, 127.9 gives
    // 127.
    return static_cast<std::uint32_t>(Int(std::clamp(static_cast<double>(component), 0.0, 255.0)));
}

// Slots count from 1, and the id is used as the array index unshifted, so element 0 is out of
// reach and the arrays need an element at kDataSlots itself.
bool IsSlot(std::int32_t id) {
    return id >= 1 && id <= Bob::kDataSlots;
}

// The device rotation of a Bob: `rotate` itself in radians, or with `asDegree` the table's rotation for the
// whole degree, which turns an image that many degrees clockwise.
float DeviceRotation(const MathTables& math, float rotate, bool asDegree) {
    // The fraction of a degree is lost before the table lookup, so 45.9 turns the image as 45
    // does; radians pass through unchanged.
    return asDegree ? math.Radian(AngleTableIndex(Int(rotate))) : rotate;
}

}  // namespace

// With `withDelta` the step is a speed multiplied by the frame's delta. The position takes no part
// in the cached draw values, so nothing is recomputed here; Render reads it afresh.
void Bob::AddToPos(float xDir, float yDir, bool withDelta) {
    if (withDelta) {
        const float delta = RenderContext::Current().Timing.Delta;
        xDir *= delta;
        yDir *= delta;
    }
    x_ += xDir;
    y_ += yDir;
}

void Bob::AddToPosLimit(float xDir, float yDir, float xMin, float yMin, float xMax, float yMax, bool withDelta) {
    AddToPos(xDir, yDir, withDelta);
    // The limits themselves are allowed positions: with xMax 100, a move from 95 by 10 ends at
    // 100. Each axis is held on its own.
    if (x_ < xMin) {
        x_ = xMin;
    } else if (x_ > xMax) {
        x_ = xMax;
    }
    if (y_ < yMin) {
        y_ = yMin;
    } else if (y_ > yMax) {
        y_ = yMax;
    }
}

void Bob::AddToPosWrap(float xDir, float yDir, float xMin, float yMin, float xMax, float yMax, bool withDelta) {
    AddToPos(xDir, yDir, withDelta);
    // Leaving one side puts the position exactly on the opposite limit and drops the overshoot:
    // with limits 0 to 100, 105 becomes 0, not 5. A position equal to a limit stays put, so the
    // new place does not wrap straight back.
    if (x_ < xMin) {
        x_ = xMax;
    } else if (x_ > xMax) {
        x_ = xMin;
    }
    if (y_ < yMin) {
        y_ = yMax;
    } else if (y_ > yMax) {
        y_ = yMin;
    }
}

// The sprite number is ignored, and the value is scaled by the frame's delta without a choice,
// unlike AddToPos.
void Bob::XAdd(std::int32_t /*sprite*/, float value) {
    x_ += value * RenderContext::Current().Timing.Delta;
}

void Bob::YAdd(std::int32_t /*sprite*/, float value) {
    y_ += value * RenderContext::Current().Timing.Delta;
}

// The setters of source, size, frame, scale, mirror and flip each rebuild the cached rectangles,
// because Render uses those caches; a new one that skips UpdateDrawRects would draw with old
// values.
void Bob::SourceX(std::int32_t value) {
    sourceX_ = value;
    UpdateDrawRects();
}

void Bob::SourceY(std::int32_t value) {
    sourceY_ = value;
    UpdateDrawRects();
}

void Bob::Width(std::int32_t value) {
    width_ = value;
    UpdateDrawRects();
}

void Bob::Height(std::int32_t value) {
    height_ = value;
    UpdateDrawRects();
}

void Bob::XFrame(std::int32_t value) {
    xFrame_ = value;
    UpdateDrawRects();
}

void Bob::YFrame(std::int32_t value) {
    yFrame_ = value;
    UpdateDrawRects();
}

// The frame column and row are kept, so the rectangle drawn is still shifted by them from the
// origin given here.
void Bob::TextureRect(std::int32_t srcX, std::int32_t srcY, std::int32_t srcWidth, std::int32_t srcHeight) {
    sourceX_ = srcX;
    sourceY_ = srcY;
    width_ = srcWidth;
    height_ = srcHeight;
    UpdateDrawRects();
}

void Bob::Scaled(float value) {
    scaled_ = value;
    UpdateDrawRects();
}

void Bob::ScaledX(float value) {
    scaledX_ = value;
    UpdateDrawRects();
}

void Bob::ScaledY(float value) {
    scaledY_ = value;
    UpdateDrawRects();
}

void Bob::Rotate(float value) {
    rotate_ = value;
    rotationRadians_ = DeviceRotation(CoreContext::Current().Math, rotate_, rotateAsDegree_);
}

// The stored rotation is read anew in the other unit, not converted: 90 set as degrees becomes 90
// radians after switching to false.
void Bob::RotateAsDegree(bool value) {
    rotateAsDegree_ = value;
    rotationRadians_ = DeviceRotation(CoreContext::Current().Math, rotate_, rotateAsDegree_);
}

void Bob::Mirror(bool value) {
    mirror_ = value ? -1 : 1;
    UpdateDrawRects();
}

void Bob::Flip(bool value) {
    flip_ = value ? -1 : 1;
    UpdateDrawRects();
}

// The component is stored as given; the limit of 0 to 255 applies to the packed colour alone.
void Bob::Alpha(float value) {
    alpha_ = value;
    UpdateColor();
}

void Bob::Red(float value) {
    red_ = value;
    UpdateColor();
}

void Bob::Green(float value) {
    green_ = value;
    UpdateColor();
}

void Bob::Blue(float value) {
    blue_ = value;
    UpdateColor();
}

void Bob::SetRenderState(std::int32_t srcMode, std::int32_t dstMode) {
    sourceMode_ = srcMode;
    destinationMode_ = dstMode;
}

// An id outside the slots reads as 0, and the setter ignores it; the string pair below does the
// same with an empty string.
float Bob::Data(std::int32_t id) const {
    return IsSlot(id) ? data_[static_cast<std::size_t>(id)] : 0.0F;
}

void Bob::Data(std::int32_t id, float value) {
    if (IsSlot(id)) data_[static_cast<std::size_t>(id)] = value;
}

std::string Bob::DataString(std::int32_t id) const {
    return IsSlot(id) ? dataString_[static_cast<std::size_t>(id)] : std::string{};
}

void Bob::DataString(std::int32_t id, const std::string& value) {
    if (IsSlot(id)) dataString_[static_cast<std::size_t>(id)] = value;
}

void Bob::UpdateDrawRects() {
    // Frames lie in a grid with a one-pixel gutter; the sums are saturated so no size can wrap around.
    const std::int64_t left = sourceX_ + (static_cast<std::int64_t>(width_) + 1) * xFrame_;
    const std::int64_t top = sourceY_ + (static_cast<std::int64_t>(height_) + 1) * yFrame_;
    // Right and bottom are left and top plus the size. With source x 10, width 32 and column 2,
    // left is 10 + 33 x 2 = 76 and right is 108.
    sourceRect_ = {SaturateToInt32(static_cast<double>(left)), SaturateToInt32(static_cast<double>(top)),
                   SaturateToInt32(static_cast<double>(left + width_)),
                   SaturateToInt32(static_cast<double>(top + height_))};
    const float scaleX = scaledX_ * scaled_;
    const float scaleY = scaledY_ * scaled_;
    // The sign of the scale does the mirroring, while scaleX and scaleY stay free of it for the
    // rotation centre below.
    scaleVector_ = {scaleX * static_cast<float>(mirror_), scaleY * static_cast<float>(flip_)};
    // The half size is an integer division, so a width of 33 gives 16 before scaling.
    rotationCenter_ = {static_cast<float>(width_ / 2) * scaleX, static_cast<float>(height_ / 2) * scaleY};
    // A mirrored image extends left from its draw position, so its centre lies on the negative
    // side: width 32 at scale 2 gives 32 - 64 = -32.
    if (mirror_ == -1) rotationCenter_[0] -= static_cast<float>(width_) * scaleX;
    if (flip_ == -1) rotationCenter_[1] -= static_cast<float>(height_) * scaleY;
}

void Bob::UpdateColor() {
    packedColor_ = (ColorByte(alpha_) << 24U) | (ColorByte(red_) << 16U) | (ColorByte(green_) << 8U) | ColorByte(blue_);
}

void Bob::Render() {
    if (!enabled_) return;
    RenderContext& render = RenderContext::Current();
    // The blend states are set before the texture lookup, so they change even when the slot has no
    // texture and nothing is drawn.
    SetBlendStates(render, sourceMode_, destinationMode_);
    const plat::gfx::Texture* texture = SlotTextureOrNull(render.Textures, texture_);
    if (texture == nullptr) return;

    const double scaledWidth = static_cast<double>(scaledX_) * width_ * scaled_;
    const double scaledHeight = static_cast<double>(scaledY_) * height_ * scaled_;
    double left = x_;
    double top = y_;
    // Without originTopLeft_ the position is the image's centre: x 100 with a scaled width of 64
    // starts at 68.
    if (!originTopLeft_) {
        left -= Round(scaledWidth) / 2;
        top -= Round(scaledHeight) / 2;
    }
    double drawX = Int(left);
    double drawY = Int(top);
    // The negative scale draws backwards from the draw position, so the start moves a full width
    // over to cover the same area: 68 + 64 = 132, drawn back to 68.
    if (mirror_ == -1) drawX += Int(scaledWidth);
    if (flip_ == -1) drawY += Int(scaledHeight);

    SpriteDrawArgs& args = render.DrawArgs;
    args.SrcRect = {sourceRect_[0], sourceRect_[1], sourceRect_[2], sourceRect_[3]};
    args.Scaling = {scaleVector_[0], scaleVector_[1]};
    args.RotationCenter = {rotationCenter_[0], rotationCenter_[1]};
    args.Translation = {static_cast<float>(drawX), static_cast<float>(drawY)};
    CheckGraphics(RequireSpriteBatch(render.Graphics)
                      .Draw(texture, &args.SrcRect, args.Scaling, args.RotationCenter, rotationRadians_,
                            args.Translation, packedColor_),
                  "SpriteBatch.Draw");
}

}  // namespace pyl
