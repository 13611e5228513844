// Sprite animation playback: starting a definition on a sprite in a playback mode, pausing and stopping it,
// setting frames by hand, the animation file, and definitions written at a given number.
// Its members act on the sprite store of the calling thread's engine context. Speeds are frames per ms; a
// sprite outside the store is ignored and reads as 0 (false).
#pragma once

#include <cstdint>
#include <string>

#include "pylengine/export.h"
#include "pylengine/types.h"

namespace pyl {

class PYL_API SpriteAnimate {
public:
    // Plays once and switches the sprite off; its collision is off from the start.
    void Collide(std::int32_t sprite, std::int32_t animIndex, float animSpeed);
    // Direction animations: animParameters holds 18 comma-separated numbers, a definition and a speed for
    // each direction index 0 to 8 (rounded to whole numbers); the animation follows the sprite's direction
    // of movement, starting with direction startDir. False, with nothing changed, for any other count.
    [[nodiscard]] bool Direction(std::int32_t sprite, float startDir, const std::string& animParameters);
    // Plays once, then repeats newAnimIndex at newAnimSpeed.
    void Hit(std::int32_t sprite, std::int32_t animIndex, float animSpeed, std::int32_t newAnimIndex,
             float newAnimSpeed);
    // Plays once, then follows the direction of movement (see Direction).
    void HitAndDirection(std::int32_t sprite, std::int32_t animIndex, float animSpeed);
    // Plays once and stays on the last frame.
    void Once(std::int32_t sprite, std::int32_t animIndex, float animSpeed);
    // The frame position, 1 for the first frame.
    [[nodiscard]] float Position(std::int32_t sprite) const;
    void Position(std::int32_t sprite, float value);
    // Plays in a loop. With justUpdateAnimIndex only the definition and its frame grid change: position,
    // speed and frame run on.
    void Repeat(std::int32_t sprite, std::int32_t animIndex, float animSpeed, bool justUpdateAnimIndex = false);
    void Speed(std::int32_t sprite, float value);
    [[nodiscard]] float Speed(std::int32_t sprite) const;
    // Reads the animation file at the engine's path followed by fileNameOnly into the animation table,
    // moving every texture slot by textureIndexOffset. False for a missing or malformed file; a file with an
    // animation count below 1, a frame count outside 1 to 64 or a count larger than the file can hold is
    // also logged. A refused file leaves the table as it was.
    [[nodiscard]] bool FileInit(const std::string& fileNameOnly, float textureIndexOffset = 0.0F);
    [[nodiscard]] std::int32_t GetAnim(std::int32_t sprite) const;
    // The sprite is on and plays an animation.
    [[nodiscard]] bool IsAnimating(std::int32_t sprite) const;
    [[nodiscard]] std::int32_t GetFrameHeight(std::int32_t sprite) const;
    // The frame cell (column, row).
    [[nodiscard]] PylXY GetFrameIndex(std::int32_t sprite) const;
    [[nodiscard]] std::int32_t GetFrameWidth(std::int32_t sprite) const;
    // Writes a definition at number `index` (1 or more), growing the table with blank entries up to it; the
    // arguments are those of SpriteAnimateDefine::Add. False, with an error block in the log, for texts that
    // do not match the count; false for an index below 1.
    [[nodiscard]] bool Add(std::int32_t index, std::int32_t srcX, std::int32_t srcY, std::int32_t frameWidth,
                           std::int32_t frameHeight, std::int32_t animLength, const std::string& frameParameters,
                           const std::string& textureParameters, bool reverse = false);
    // Stops playback; the frame showing stays.
    void Off(std::int32_t sprite);
    // Stops playback, keeping the mode for Continue.
    void Pause(std::int32_t sprite);
    void Continue(std::int32_t sprite);
    void SetFrameIndex(std::int32_t sprite, std::int32_t xFrame, std::int32_t yFrame);
    // Plays once and switches the sprite off.
    void OnceThenTurnOff(std::int32_t sprite, std::int32_t animIndex, float animSpeed);
    // Moves the sprite by (xDir, yDir) pixels every roboSpeed ms, showing the next frame with each step,
    // until a step leaves the box (switched off) or `length` ms have passed (0: no limit). The behaviour is
    // replaced. justUpdateMoveDir changes only the step; justUpdateRoboSpeed only the interval.
    void RepeatRoboMove(std::int32_t sprite, std::int32_t animIndex, float roboSpeed, float xDir, float yDir,
                        float xMin, float yMin, float xMax, float yMax, bool justUpdateMoveDir = false,
                        bool justUpdateRoboSpeed = false, float length = 0.0F);
    void SetFrame(std::int32_t sprite, std::int32_t texture, std::int32_t srcX, std::int32_t srcY, std::int32_t width,
                  std::int32_t height, std::int32_t xFrame, std::int32_t yFrame);
};

}  // namespace pyl
