// Sprite: the properties of one sprite (position, image, tint, alpha, scales, rotation, mirroring,
// blending, shadow) and the snap of every sprite to whole pixels.
#include <cmath>

#include "pylengine/numeric.h"
#include "pylengine/sprite.h"
#include "render/render_context.h"
#include "sprites/sprite_fields.h"
#include "sprites/sprite_store.h"

namespace pyl {

using sprite_fields::Read;
using sprite_fields::Store;
using sprite_fields::Write;

namespace {

// A bound crossed sends the value to the opposite bound; a value on a bound stays.
float WrapToOppositeBound(float value, float min, float max) {
    // The overshoot is dropped, not carried over: with bounds 0 and 640, a value of 643 becomes 0,
    // not 3. NaN fails both tests and comes back unchanged.
    if (value < min) return max;
    if (value > max) return min;
    return value;
}

}  // namespace

float Sprite::X(std::int32_t sprite) const {
    return Read(sprite, &SpriteRecord::X);
}

// Names X alone, so the anchor in BaseX is not moved along with it; AddToPos is the call that
// shifts both by the same step.
void Sprite::X(std::int32_t sprite, float value) {
    Write(sprite, &SpriteRecord::X, value);
}

float Sprite::Y(std::int32_t sprite) const {
    return Read(sprite, &SpriteRecord::Y);
}

void Sprite::Y(std::int32_t sprite, float value) {
    Write(sprite, &SpriteRecord::Y, value);
}

// Places the sprite absolutely, with one record look-up for both axes. BaseX and BaseY keep their
// values, and a number without a record is ignored.
void Sprite::SetXY(std::int32_t sprite, float xpos, float ypos) {
    SpriteRecord* record = Store().Record(sprite);
    if (record == nullptr) return;
    record->X = xpos;
    record->Y = ypos;
}

PylXY Sprite::GetXY(std::int32_t sprite) const {
    const SpriteRecord* record = Store().Record(sprite);
    if (record == nullptr) return {};
    return {record->X, record->Y};
}

// The value is a rate, multiplied by the frame's Delta: 100 with a Delta of 0.02 adds 2. AddToPos
// can instead take a plain step, and it moves BaseX too.
void Sprite::XAdd(std::int32_t sprite, float value) {
    SpriteRecord* record = Store().Record(sprite);
    if (record != nullptr) record->X += value * RenderContext::Current().Timing.Delta;
}

void Sprite::YAdd(std::int32_t sprite, float value) {
    SpriteRecord* record = Store().Record(sprite);
    if (record != nullptr) record->Y += value * RenderContext::Current().Timing.Delta;
}

// The two axes wrap independently, and BaseX and BaseY stay as they are. AddToPosWrapRange runs
// this for each sprite of its range.
void Sprite::AddToPosWrap(std::int32_t sprite, float xDir, float yDir, float xMin, float yMin, float xMax, float yMax,
                          bool withDelta) {
    SpriteRecord* record = Store().Record(sprite);
    if (record == nullptr) return;
    if (withDelta) {
        const float delta = RenderContext::Current().Timing.Delta;
        record->X += xDir * delta;
        record->Y += yDir * delta;
    } else {
        record->X += xDir;
        record->Y += yDir;
    }
    // Wrapping follows the full step, so the stored position is already back in the box: from 798,
    // a step of 5 with bounds 0 and 800 gives 803 and then 0.
    record->X = WrapToOppositeBound(record->X, xMin, xMax);
    record->Y = WrapToOppositeBound(record->Y, yMin, yMax);
}

void Sprite::SetAllToIntPixel() {
    SpriteStore& store = Store();
    // Sprite numbers start at 1, so element 0 is passed over and the vector must hold SpriteTotal
    // + 1 records. Sprites that are off are snapped as well.
    for (std::int32_t i = 1; i <= store.SpriteTotal; ++i) {
        SpriteRecord& record = store.SpriteRecords[static_cast<std::size_t>(i)];
        // Floor goes down for negative positions too: 3.7 becomes 3, but -0.5 becomes -1. A cast
        // to an integer would give 0 there.
        record.X = std::floor(record.X);
        record.Y = std::floor(record.Y);
    }
}

std::int32_t Sprite::Texture(std::int32_t sprite) const {
    return Read(sprite, &SpriteRecord::Texture);
}

// The number is resolved to a texture when the sprite is drawn. If its slot holds none, the shadow
// and image are left out, while particles can still be drawn.
void Sprite::Texture(std::int32_t sprite, std::int32_t value) {
    Write(sprite, &SpriteRecord::Texture, value);
}

std::int32_t Sprite::SrcX(std::int32_t sprite) const {
    return Read(sprite, &SpriteRecord::SrcX);
}

void Sprite::SrcX(std::int32_t sprite, std::int32_t value) {
    Write(sprite, &SpriteRecord::SrcX, value);
}

std::int32_t Sprite::SrcY(std::int32_t sprite) const {
    return Read(sprite, &SpriteRecord::SrcY);
}

void Sprite::SrcY(std::int32_t sprite, std::int32_t value) {
    Write(sprite, &SpriteRecord::SrcY, value);
}

std::int32_t Sprite::XFrame(std::int32_t sprite) const {
    return Read(sprite, &SpriteRecord::XFrame);
}

// Selects a column of a frame grid with a 1-pixel gutter. With SrcX 10, Width 32 and XFrame 2,
// drawing starts at 10 + 2 * 33 = 76.
void Sprite::XFrame(std::int32_t sprite, std::int32_t value) {
    Write(sprite, &SpriteRecord::XFrame, value);
}

std::int32_t Sprite::YFrame(std::int32_t sprite) const {
    return Read(sprite, &SpriteRecord::YFrame);
}

void Sprite::YFrame(std::int32_t sprite, std::int32_t value) {
    Write(sprite, &SpriteRecord::YFrame, value);
}

std::int32_t Sprite::Width(std::int32_t sprite) const {
    return Read(sprite, &SpriteRecord::Width);
}

// Width is also part of the grid stride (Width + 1), so changing it while XFrame is not 0 moves
// the source rectangle as well as resizing it.
void Sprite::Width(std::int32_t sprite, std::int32_t value) {
    Write(sprite, &SpriteRecord::Width, value);
}

std::int32_t Sprite::Height(std::int32_t sprite) const {
    return Read(sprite, &SpriteRecord::Height);
}

void Sprite::Height(std::int32_t sprite, std::int32_t value) {
    Write(sprite, &SpriteRecord::Height, value);
}

// Gives the unscaled frame width; the width on screen also depends on XScaled and Scaled.
std::int32_t Sprite::GetWidth(std::int32_t sprite) const {
    return Width(sprite);
}

std::int32_t Sprite::GetHeight(std::int32_t sprite) const {
    return Height(sprite);
}

void Sprite::SetFrame(std::int32_t sprite, std::int32_t srcX, std::int32_t srcY, std::int32_t width,
                      std::int32_t height) {
    SpriteRecord* record = Store().Record(sprite);
    if (record == nullptr) return;
    // XFrame and YFrame are kept, and drawing still adds them. With XFrame 1, a frame set at SrcX
    // 0 with width 16 is read from pixel 17.
    record->SrcX = srcX;
    record->SrcY = srcY;
    record->Width = width;
    record->Height = height;
}

void Sprite::SetFrameAndTexture(std::int32_t sprite, std::int32_t srcX, std::int32_t srcY, std::int32_t width,
                                std::int32_t height, std::int32_t texture) {
    SetFrame(sprite, srcX, srcY, width, height);
    Texture(sprite, texture);
}

void Sprite::SetRGB(std::int32_t sprite, float red, float green, float blue) {
    SpriteRecord* record = Store().Record(sprite);
    if (record == nullptr) return;
    // The saved copy is set together with the live tint, so both hold the new colour. Nothing is
    // clamped here; drawing limits each component to 0 to 255.
    record->Red = record->SavedRed = red;
    record->Green = record->SavedGreen = green;
    record->Blue = record->SavedBlue = blue;
}

PylRGB Sprite::GetRGB(std::int32_t sprite) const {
    const SpriteRecord* record = Store().Record(sprite);
    if (record == nullptr) return {};
    return {record->Red, record->Green, record->Blue};
}

float Sprite::Alpha(std::int32_t sprite) const {
    return Read(sprite, &SpriteRecord::Alpha);
}

void Sprite::Alpha(std::int32_t sprite, float value) {
    Write(sprite, &SpriteRecord::Alpha, value);
}

float Sprite::Rotate(std::int32_t sprite) const {
    return Read(sprite, &SpriteRecord::Rotate);
}

// Stored in degrees as given. Drawing passes the angle through Int, so a fraction is kept here but
// does not turn the image further.
void Sprite::Rotate(std::int32_t sprite, float value) {
    Write(sprite, &SpriteRecord::Rotate, value);
}

float Sprite::Scaled(std::int32_t sprite) const {
    return Read(sprite, &SpriteRecord::Scaled);
}

// Multiplies both axes on top of XScaled and YScaled: Scaled 2 with XScaled 0.5 draws the frame at
// its own width.
void Sprite::Scaled(std::int32_t sprite, float value) {
    Write(sprite, &SpriteRecord::Scaled, value);
}

float Sprite::GetScale(std::int32_t sprite) const {
    return Scaled(sprite);
}

float Sprite::XScaled(std::int32_t sprite) const {
    return Read(sprite, &SpriteRecord::XScaled);
}

void Sprite::XScaled(std::int32_t sprite, float value) {
    Write(sprite, &SpriteRecord::XScaled, value);
}

float Sprite::YScaled(std::int32_t sprite) const {
    return Read(sprite, &SpriteRecord::YScaled);
}

void Sprite::YScaled(std::int32_t sprite, float value) {
    Write(sprite, &SpriteRecord::YScaled, value);
}

bool Sprite::Mirror(std::int32_t sprite) const {
    return Read(sprite, &SpriteRecord::Mirror) == -1;
}

void Sprite::Mirror(std::int32_t sprite, bool value) {
    // The sign is stored as a number because drawing multiplies the horizontal scale by it. It
    // must be 1 or -1, since 0 would collapse the image.
    Write(sprite, &SpriteRecord::Mirror, value ? -1 : 1);
}

bool Sprite::Flip(std::int32_t sprite) const {
    return Read(sprite, &SpriteRecord::Flip) == -1;
}

void Sprite::Flip(std::int32_t sprite, bool value) {
    Write(sprite, &SpriteRecord::Flip, value ? -1 : 1);
}

bool Sprite::Blend(std::int32_t sprite) const {
    return Read(sprite, &SpriteRecord::Blend);
}

void Sprite::Blend(std::int32_t sprite, bool value) {
    Write(sprite, &SpriteRecord::Blend, value);
    // Adds the image onto what is behind it when on (destination factor one), and goes back to
    // ordinary alpha blending when off. The getter reads the flag, not these states.
    SetRenderState(sprite, kBlendSourceAlpha, value ? kBlendOne : kBlendInverseSourceAlpha);
}

void Sprite::SetShadow(std::int32_t sprite, float alpha, float xOffset, float yOffset, bool state, float red,
                       float green, float blue, float rotation, float scaling, float xScale, float yScale,
                       bool autoRotate, bool autoScale) {
    SpriteRecord* record = Store().Record(sprite);
    if (record == nullptr) return;
    record->ShadowOn = state;
    record->ShadowAlpha = alpha;
    // Shadow offsets are whole pixels, because drawing adds them to an integer corner.
    record->ShadowXOffset = Round(xOffset);
    record->ShadowYOffset = Round(yOffset);
    record->ShadowRed = red;
    record->ShadowGreen = green;
    record->ShadowBlue = blue;
    record->ShadowRotation = rotation;
    record->ShadowScaling = scaling;
    record->ShadowXScale = xScale;
    record->ShadowYScale = yScale;
    // While this is set, each shadow drawn first copies Rotate over ShadowRotation, so the
    // rotation passed above is lost at the first draw. ShadowAutoScale does the same to the three
    // shadow scales.
    record->ShadowAutoRotate = autoRotate;
    record->ShadowAutoScale = autoScale;
}

}  // namespace pyl
