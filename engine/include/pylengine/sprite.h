// The Sprite service: sizes the sprite store, starts and switches sprites, reads and writes their fields,
// counts and searches ranges of sprites, and keeps the draw order.
// Its members act on the sprite store of the calling thread's engine context. Sprites are numbered 1 to
// the store's total, data slots 1 to 10; a member given a number outside its table ignores a write and
// reads 0 (false, the empty text). Values are stored as given: nothing is clamped.
#pragma once

#include <cstdint>
#include <string>

#include "pylengine/export.h"
#include "pylengine/types.h"

namespace pyl {

// Where a sprite's image lies: its texture slot, the origin of its frame grid (not the current frame's
// cell) and the frame size.
struct PylSpriteImageRect {
    std::int32_t Texture = 0;
    std::int32_t SrcX = 0;
    std::int32_t SrcY = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
};

// The most sprites a store may hold (each takes some 7 KB with its particles and data slots).
inline constexpr std::int32_t kMaxSpriteTotal = 65536;

class PYL_API Sprite {
public:
    // --- The store ---

    // Makes a new store of sprites 1 to `spriteTotal` (none for a total below 1), every field zero, false
    // or empty and every sprite off; empties the animation table to one blank entry; then ResetZorder.
    // Sprite definitions and the sort cursor stay. A total above kMaxSpriteTotal, or a store that cannot
    // be made, is refused with the block "Error: (Sprite.Init)" in the log: the old store stays as it was.
    void Init(std::int32_t spriteTotal = kDefaultSpriteTotal);
    // Sprite i gets Zorder i and stands at draw position total - i + 1: sprite 1 on top.
    void ResetZorder();
    // Stores position, texture, frame grid origin, frame cell, frame size and origin, switches the sprite on
    // (off when `enabled` is false), then gives the record its activation defaults, so that the collision
    // and movement boxes cover the new frame. Zorder and the behaviour, effect and emitter parameters stay.
    void Activate(std::int32_t sprite, float xpos, float ypos, std::int32_t texture, std::int32_t srcX,
                  std::int32_t srcY, std::int32_t xFrame, std::int32_t yFrame, std::int32_t frameWidth,
                  std::int32_t frameHeight, bool originTopLeft = true, bool enabled = true);
    // Switches the sprite off; also cancels a pending Delay and stops its emitter unless told not to.
    void TurnOff(std::int32_t sprite, bool clearEngineDelay = true, bool turnOffParticle = true);
    // The sprite is on. Setting it changes nothing else (a pending Delay stays).
    [[nodiscard]] bool Enabled(std::int32_t sprite) const;
    void Enabled(std::int32_t sprite, bool value);
    // Every record and data record of copyStart to copyEnd becomes a copy of copyFrom's, Enabled and Zorder
    // included (so a copy's Zorder no longer matches its draw position, which is kept). Nothing happens when
    // copyFrom is outside the store; sprites of the range outside it are skipped.
    void Copy(std::int32_t copyFrom, std::int32_t copyStart, std::int32_t copyEnd);
    void SetRenderState(std::int32_t sprite, std::int32_t sourceMode, std::int32_t destinationMode);

    // --- Identifiers, hit points and data slots ---

    [[nodiscard]] std::int32_t ID1(std::int32_t sprite) const;
    void ID1(std::int32_t sprite, std::int32_t value);
    [[nodiscard]] std::int32_t ID2(std::int32_t sprite) const;
    void ID2(std::int32_t sprite, std::int32_t value);
    [[nodiscard]] std::int32_t Hits(std::int32_t sprite) const;
    void Hits(std::int32_t sprite, std::int32_t value);
    // Hits -= amount; true when Hits is then below 1 (false for a sprite outside the store).
    [[nodiscard]] bool HitsDecrement(std::int32_t sprite, std::int32_t amount);
    [[nodiscard]] float Data(std::int32_t sprite, std::int32_t id) const;
    void Data(std::int32_t sprite, std::int32_t id, float value);
    [[nodiscard]] std::string DataString(std::int32_t sprite, std::int32_t id) const;
    void DataString(std::int32_t sprite, std::int32_t id, const std::string& value);

    // --- Position ---

    [[nodiscard]] float X(std::int32_t sprite) const;
    void X(std::int32_t sprite, float value);
    [[nodiscard]] float Y(std::int32_t sprite) const;
    void Y(std::int32_t sprite, float value);
    void SetXY(std::int32_t sprite, float xpos, float ypos);
    [[nodiscard]] PylXY GetXY(std::int32_t sprite) const;
    // X (Y) += value x Delta.
    void XAdd(std::int32_t sprite, float value);
    void YAdd(std::int32_t sprite, float value);
    // Moves by (xDir, yDir), times Delta when `withDelta`; then an X below xMin becomes xMax and one above
    // xMax becomes xMin (the overshoot is dropped), and the same for Y. A value on a bound stays.
    void AddToPosWrap(std::int32_t sprite, float xDir, float yDir, float xMin, float yMin, float xMax, float yMax,
                      bool withDelta = false);
    // Rounds every sprite's X and Y down to whole pixels, on or off (-0.5 becomes -1).
    void SetAllToIntPixel();
    // Moves by (xDir, yDir), times Delta when `withDelta`, and moves the anchor of an orbit or wave (BaseX,
    // BaseY) along by the same step.
    void AddToPos(std::int32_t sprite, float xDir, float yDir, bool withDelta = false);
    // AddToPos for every sprite of startSprite to endSprite, on or off.
    void AddToPosRange(std::int32_t startSprite, std::int32_t endSprite, float xDir, float yDir,
                       bool withDelta = false);
    // Moves X and Y only (the anchor stays), then an X below xMin becomes xMin, else one above xMax becomes
    // xMax; the same for Y.
    void AddToPosLimit(std::int32_t sprite, float xDir, float yDir, float xMin, float yMin, float xMax, float yMax,
                       bool withDelta = false);
    void AddToPosLimitRange(std::int32_t startSprite, std::int32_t endSprite, float xDir, float yDir, float xMin,
                            float yMin, float xMax, float yMax, bool withDelta = false);
    // AddToPosWrap for every sprite of startSprite to endSprite.
    void AddToPosWrapRange(std::int32_t startSprite, std::int32_t endSprite, float xDir, float yDir, float xMin,
                           float yMin, float xMax, float yMax, bool withDelta = false);
    // When the sprites' centres lie less than `distance` apart: moves the sprite and its anchor by `speed`
    // x Delta toward the other sprite's centre, along the whole-degree bearing between them (the step is
    // left in the direction cell). Otherwise nothing.
    void PullTowards(std::int32_t sprite, std::int32_t spriteToPullTowards, float speed, float distance);
    // The sprite's position plus the offset. With `latchRotate` the offset turns with the sprite's Rotate
    // (in whole degrees): xOffset runs along the sprite's own right-hand axis, yOffset along its own
    // downward axis.
    [[nodiscard]] PylXY GetOffsetPosition(std::int32_t sprite, float xOffset, float yOffset,
                                          bool latchRotate = false) const;
    // Activates the sprite at (xpos, ypos), top-left origin and on, with the image of the map tile numbered
    // `mapTile` rounded halves-to-even (2.5 is tile 2, 3.5 tile 4) and the map's tile size. A tile number
    // the map does not have gives texture 0 at source 0, 0.
    void SetMapTileToSprite(float mapTile, std::int32_t sprite, float xpos, float ypos);

    // --- Image ---

    [[nodiscard]] std::int32_t Texture(std::int32_t sprite) const;
    void Texture(std::int32_t sprite, std::int32_t value);
    // Writing the frame fields changes nothing else: not the collision or movement box.
    [[nodiscard]] std::int32_t SrcX(std::int32_t sprite) const;
    void SrcX(std::int32_t sprite, std::int32_t value);
    [[nodiscard]] std::int32_t SrcY(std::int32_t sprite) const;
    void SrcY(std::int32_t sprite, std::int32_t value);
    [[nodiscard]] std::int32_t XFrame(std::int32_t sprite) const;
    void XFrame(std::int32_t sprite, std::int32_t value);
    [[nodiscard]] std::int32_t YFrame(std::int32_t sprite) const;
    void YFrame(std::int32_t sprite, std::int32_t value);
    [[nodiscard]] std::int32_t Width(std::int32_t sprite) const;
    void Width(std::int32_t sprite, std::int32_t value);
    [[nodiscard]] std::int32_t Height(std::int32_t sprite) const;
    void Height(std::int32_t sprite, std::int32_t value);
    [[nodiscard]] std::int32_t GetWidth(std::int32_t sprite) const;
    [[nodiscard]] std::int32_t GetHeight(std::int32_t sprite) const;
    // Stores the frame grid origin and frame size; the frame cell (and for SetFrame the texture) stay.
    void SetFrame(std::int32_t sprite, std::int32_t srcX, std::int32_t srcY, std::int32_t width, std::int32_t height);
    void SetFrameAndTexture(std::int32_t sprite, std::int32_t srcX, std::int32_t srcY, std::int32_t width,
                            std::int32_t height, std::int32_t texture);

    // --- Tint, alpha, scale, rotation, mirroring, blending, shadow ---
    // The setters of Alpha, Rotate and the scales write that one field: a running effect goes on from the
    // new value.

    // Sets the tint and the saved tint that an alpha flash returns to.
    void SetRGB(std::int32_t sprite, float red, float green, float blue);
    [[nodiscard]] PylRGB GetRGB(std::int32_t sprite) const;
    [[nodiscard]] float Alpha(std::int32_t sprite) const;
    void Alpha(std::int32_t sprite, float value);
    [[nodiscard]] float Rotate(std::int32_t sprite) const;
    void Rotate(std::int32_t sprite, float value);
    [[nodiscard]] float Scaled(std::int32_t sprite) const;
    void Scaled(std::int32_t sprite, float value);
    [[nodiscard]] float GetScale(std::int32_t sprite) const;
    [[nodiscard]] float XScaled(std::int32_t sprite) const;
    void XScaled(std::int32_t sprite, float value);
    [[nodiscard]] float YScaled(std::int32_t sprite) const;
    void YScaled(std::int32_t sprite, float value);
    // True stores -1 (mirrored left to right, flipped upside down), false +1; true exactly when the field
    // is -1.
    [[nodiscard]] bool Mirror(std::int32_t sprite) const;
    void Mirror(std::int32_t sprite, bool value);
    [[nodiscard]] bool Flip(std::int32_t sprite) const;
    void Flip(std::int32_t sprite, bool value);
    // True selects additive blending (blend values 5, 2), false the normal pair (5, 6).
    [[nodiscard]] bool Blend(std::int32_t sprite) const;
    void Blend(std::int32_t sprite, bool value);
    // Sets the drop shadow; the offsets are rounded halves-to-even to whole pixels.
    void SetShadow(std::int32_t sprite, float alpha, float xOffset, float yOffset, bool state = true, float red = 0.0F,
                   float green = 0.0F, float blue = 0.0F, float rotation = 0.0F, float scaling = 1.0F,
                   float xScale = 1.0F, float yScale = 1.0F, bool autoRotate = true, bool autoScale = true);

    // --- Counting and searching (a sprite is on when Enabled is not 0, delaying when Delay is above 0) ---

    [[nodiscard]] std::int32_t GetInitializedTotal() const;
    [[nodiscard]] std::int32_t GetHowManyOn() const;
    [[nodiscard]] std::int32_t GetHowManyOnWithID1(std::int32_t id) const;
    [[nodiscard]] std::int32_t GetHowManyOnWithID2(std::int32_t id) const;
    // Over startSprite to endSprite (an empty range when start > end): how many are on (on or delaying with
    // `withEngineDelay`), whether any is, whether all are (true for an empty range).
    [[nodiscard]] std::int32_t GetHowManyOfTheseOn(std::int32_t startSprite, std::int32_t endSprite,
                                                   bool withEngineDelay = false) const;
    [[nodiscard]] bool IsAnyOfTheseOn(std::int32_t startSprite, std::int32_t endSprite,
                                      bool withEngineDelay = false) const;
    [[nodiscard]] bool IsAllOfTheseOn(std::int32_t startSprite, std::int32_t endSprite,
                                      bool withEngineDelay = false) const;
    // The sprite of the range that is on and lies furthest right (greatest X), left, down (greatest Y) or
    // up; ties keep the lower number; 0 when none is on or the range is empty.
    [[nodiscard]] std::int32_t GetRightMost(std::int32_t startSprite, std::int32_t endSprite) const;
    [[nodiscard]] std::int32_t GetLeftMost(std::int32_t startSprite, std::int32_t endSprite) const;
    [[nodiscard]] std::int32_t GetBottomMost(std::int32_t startSprite, std::int32_t endSprite) const;
    [[nodiscard]] std::int32_t GetTopMost(std::int32_t startSprite, std::int32_t endSprite) const;
    // The first sprite of the range that is off, has no pending Delay and matches the identifiers (an
    // identifier of 0 or more must equal the sprite's ID1, ID2; a negative one matches any); 0 when none.
    [[nodiscard]] std::int32_t Get1AvailableRange(std::int32_t startSprite, std::int32_t endSprite,
                                                  std::int32_t withID1 = -1, std::int32_t withID2 = -1) const;
    // Get1AvailableRange over the whole store.
    [[nodiscard]] std::int32_t Get1Available(std::int32_t withID1 = -1, std::int32_t withID2 = -1) const;
    // One random draw from startSprite to endSprite: that sprite when it is on and matches the identifiers,
    // else 0. It is not a search.
    [[nodiscard]] std::int32_t Get1OnRandomRange(std::int32_t startSprite, std::int32_t endSprite,
                                                 std::int32_t withID1 = -1, std::int32_t withID2 = -1) const;
    // The straight distance between the centres of the two sprites.
    [[nodiscard]] float GetDistanceBetweenSprites(std::int32_t sprite1, std::int32_t sprite2) const;
    [[nodiscard]] PylSpriteImageRect GetImageRect(std::int32_t sprite) const;
    // The compass bearing (whole degrees 1 to 360, up 360) from the centre of sprite1 to that of sprite2;
    // equal centres give 360. Needs the math tables built.
    [[nodiscard]] float GetAngleBetweenSprites(std::int32_t sprite1, std::int32_t sprite2) const;
    // TurnOff on every sprite, in ascending order.
    void TurnOffAll(bool clearEngineDelay = true, bool turnOffParticle = true);

    // --- The per-frame pass (between Scene::Begin and Scene::Render; positions are map pixels, drawn
    // through the map camera and draw origin) ---

    // Walks the draw order from position 1 (the back) to the last (on top): each sprite that is on runs its
    // behaviour, animation and value effects, then is drawn (particles behind, shadow, image, particles on
    // top) unless the step switched it off. A sprite that is off counts down a pending Delay, switching on
    // for the next frame when it runs out, or else lets its particles play out.
    void Render();
    // Draws every sprite that is on, in draw order, without stepping anything; `renderParticles` has no
    // effect (the particles of drawn sprites always advance).
    void RenderFast(bool renderParticles = true);
    // Render for the sprites numbered startingSprite to endingSprite only, in draw order; the particles of
    // an off sprite of the range play out also while its Delay is pending.
    void RenderSprites(std::int32_t startingSprite, std::int32_t endingSprite);
    // The step and drawing of one sprite, as RenderSprites does it.
    void RenderSprite(std::int32_t sprite);
    // Steps the sprites startingSprite to endingSprite in number order; draws nothing of its own.
    void RenderEngine(std::int32_t startingSprite, std::int32_t endingSprite);
    // Draws the sprite's shadow and image once at (xpos, ypos), on or off, without shake or particles.
    void RenderCopyOf(std::int32_t sprite, float xpos, float ypos);

    // --- Draw order (draw value v stands at position total - v + 1; value 1 is drawn last, on top) ---

    // The draw value as last assigned by ResetZorder or the setter; Sort and SortScaled do not update it.
    [[nodiscard]] std::int32_t Zorder(std::int32_t sprite) const;
    // Moves the sprite to draw value `value`; the sprites in between shift one place toward its old place,
    // keeping their order, and their Zorder follows. Ignored for a sprite or value outside 1 to the total.
    void Zorder(std::int32_t sprite, std::int32_t value);
    // `howManySorts` steps of the incremental sort: each step moves the sort cursor one position on (from
    // past the end back to 2) and swaps the pair ending there when it is strictly out of order by key
    // `sortMethod`: 0 bottom edge (Y + Height), 1 Y, 3 X, 5 ID1, 6 Scaled ascending; 2 Y, 4 X, 7 Scaled
    // descending. Any other key, a count below 1 or a store of fewer than 2 sprites does nothing.
    void Sort(std::int32_t sortMethod, std::int32_t howManySorts);
    // Sorts the whole list by Scaled, smallest first (equal scales keep their order); leaves the sort
    // cursor past the end, so the next Sort step starts with positions 1 and 2.
    void SortScaled();
};

}  // namespace pyl
