// Sprite movement behaviours: the starters that write a behaviour into a sprite (the sprite's per-frame
// step in Sprite::Render then moves it), the value effects (scales, rotation, alpha) and the shake, the
// queries of what a sprite is doing, the start delay and the drift of particles.
// Its members act on the sprite store of the calling thread's engine context. A starter neither switches
// the sprite on nor checks its bounds or speeds; it replaces the running behaviour and leaves the fields it
// does not name as they are. Speeds are pixels per ms, times ms, bounds world pixels compared with X and Y
// as stored; Length is the behaviour's time limit (0: none). A sprite outside the store is ignored and
// reads as 0 (false).
#pragma once

#include <cstdint>
#include <string_view>

#include "pylengine/export.h"
#include "pylengine/types.h"

namespace pyl {

// Where FrameMove starts and which way round it travels.
enum class FrameMoveStartDirection : std::int32_t {
    BottomRightGoingUp = 0,
    BottomLeftGoingUp = 1,
    BottomLeftGoingRight = 2,
    TopLeftGoingRight = 3,
    TopRightGoingDown = 4,
    TopLeftGoingDown = 5,
    BottomRightGoingLeft = 6,
    TopRightGoingLeft = 7,
    RandomCorner = 8,
};

class PYL_API SpriteEngine {
public:
    // --- Straight movers ---

    // Moves at (xDir, yDir) until the sprite leaves the box (switched off) or Length runs out (switched off
    // when TurnOffOnExpiry is 1, else stopped where it is). TurnOffOnExpiry is left as it is.
    void Move(std::int32_t sprite, float xDir, float yDir, float xMin, float yMin, float xMax, float yMax,
              float length = 0.0F);
    // Move along compass angle `angle` plus a random whole spread from -diff to 2 x diff, switched off when
    // Length runs out. Returns the angle used (after one correction into 0 to 360).
    float Shoot(std::int32_t sprite, float angle, float velocity, float xMin, float yMin, float xMax, float yMax,
                float length = 0.0F, float diff = 0.0F);
    // Shoot along the bearing from the sprite's centre to that of spriteToShoot; the angle used runs 0 to
    // 359 (360 becomes 0).
    float ShootSprite(std::int32_t sprite, std::int32_t spriteToShoot, float velocity, float xMin, float yMin,
                      float xMax, float yMax, float length = 0.0F, float diff = 0.0F);
    // Heads for (xpos, ypos) at `velocity`, turning toward the target each frame, never past it; stops
    // exactly on it.
    void MoveToXY(std::int32_t sprite, float xpos, float ypos, float velocity);
    // Moves the target of a running MoveToXY or ChaseCToXY.
    void UpdateToXY(std::int32_t sprite, float xpos, float ypos);
    // Bounces inside the box: leaving it on an axis turns that velocity round. Length switches it off.
    void Pong(std::int32_t sprite, float xDir, float yDir, float xMin, float yMin, float xMax, float yMax,
              float length = 0.0F);
    // Moves and wraps round the box (below a bound to the other bound). Length switches it off.
    void Wrap(std::int32_t sprite, float xDir, float yDir, float xMin, float yMin, float xMax, float yMax,
              float length = 0.0F);
    // Moves and wraps round the X bounds only; at each wrap, unless `wrap`, Y takes a random whole value
    // between the rounded Y bounds. MoveYRepeat is the same with the axes exchanged. No time limit.
    void MoveXRepeat(std::int32_t sprite, float xDir, float yDir, float xMin, float yMin, float xMax, float yMax,
                     bool wrap = false);
    void MoveYRepeat(std::int32_t sprite, float xDir, float yDir, float xMin, float yMin, float xMax, float yMax,
                     bool wrap = false);
    // Travels round the edges of the box, starting at the corner `startDirection` names (a random one for
    // RandomCorner); with rotateIn the sprite faces the inside of the box.
    void FrameMove(std::int32_t sprite, float xSpeed, float ySpeed, float xMin, float yMin, float xMax, float yMax,
                   FrameMoveStartDirection startDirection = FrameMoveStartDirection::TopLeftGoingRight,
                   float length = 0.0F, bool rotateIn = false);
    // Ends the behaviour; the sprite stays on where it is.
    void TurnOffMovement(std::int32_t sprite);

    // --- Accelerated movers and bouncers ---

    // Accelerates by (thrustXSpeed, thrustYSpeed) per ms from (startXThrust, startYThrust); switched off
    // outside the box, stopped when Length runs out.
    void Thrust(std::int32_t sprite, float startXThrust, float startYThrust, float thrustXSpeed, float thrustYSpeed,
                float xMin, float yMin, float xMax, float yMax, float length = 0.0F);
    // As Thrust, bouncing at YMax when pulled down (else at YMin); switched off outside the X bounds.
    void YBounce(std::int32_t sprite, float startXThrust, float startYThrust, float thrustXSpeed, float thrustYSpeed,
                 float xMin, float yMin, float xMax, float yMax, float length = 0.0F);
    // As Thrust, bouncing at XMax when pulled right (else at XMin); switched off outside the Y bounds.
    void XBounce(std::int32_t sprite, float startXThrust, float startYThrust, float thrustXSpeed, float thrustYSpeed,
                 float xMin, float yMin, float xMax, float yMax, float length = 0.0F);
    // A ball between yMin and yMax pulled by |yBounce|: with bounceDown it starts at rest on yMin, falls,
    // bounces on yMax and comes to rest on yMin again; otherwise the reverse. X never changes. Length
    // switches it off. BounceX is the same on the X axis (bounceRight: rests on xMin, bounces on xMax).
    void BounceY(std::int32_t sprite, float yBounce, float yMin, float yMax, bool bounceDown, float length = 0.0F);
    void BounceX(std::int32_t sprite, float xBounce, float xMin, float xMax, bool bounceRight, float length = 0.0F);
    // Jumps by (xDir, yDir) whole pixels each time a counter growing by roboSpeed per ms from 1 passes
    // roboSpeedTarget; switched off when a jump leaves the box, stopped when Length runs out.
    void RoboMove(std::int32_t sprite, float roboSpeed, float roboSpeedTarget, float xDir, float yDir, float xMin,
                  float yMin, float xMax, float yMax, float length = 0.0F);
    // Jumps with thrustYSpeed pulling on the vertical speed; on passing yLandon it lands there and moves on
    // with Move, the after-jump velocity and box, without a time limit.
    void JumpAndMove(std::int32_t sprite, float xDir, float startYThrust, float thrustYSpeed, float yLandon,
                     float xDirAfterJump, float yDirAfterJump, float xMinAfterJump, float yMinAfterJump,
                     float xMaxAfterJump, float yMaxAfterJump);
    // Each speed changes by its rate per ms and swings between its minimum and maximum; with `wrap` the
    // sprite wraps round the box, otherwise leaving it switches the sprite off. Length stops it.
    void Throttle(std::int32_t sprite, float startXSpeed, float xSpeed, float xSpeedMin, float xSpeedMax,
                  float startYSpeed, float ySpeed, float ySpeedMin, float ySpeedMax, float xMin, float yMin, float xMax,
                  float yMax, float length = 0.0F, bool wrap = false);

    // --- Value effects ---
    // Each starter fills one effect block and switches it on (or off, with enabled false); the sprite's step
    // then moves the value every frame. Styles 0 to 8 are the shared effect styles: wrap (0), ping-pong (3)
    // and run to a limit (6), each also timed by Length then reset (1, 4) or removing the sprite (2, 5), or
    // ending in a reset (7) or a removal (8) at the limit. Reset values: 1 for scales, 0 for the rotation,
    // 255 for the alpha. A starting value of -1 or less keeps the present one; Style is rounded.

    // Style 9: grows to max, shrinks to min and stops there (the sprite stays).
    void SetScaling(std::int32_t sprite, float startingScale, float startingDir, float min, float max, float length,
                    float style, bool enabled = true);
    // Style 9: swings between the limits at the starting speed for ever.
    void SetXScaling(std::int32_t sprite, float startingScale, float startingDir, float min, float max, float length,
                     float style, bool enabled = true);
    void SetYScaling(std::int32_t sprite, float startingScale, float startingDir, float min, float max, float length,
                     float style, bool enabled = true);
    // Grows to max, holds there holdTimeAtMax ms, shrinks to min and switches the sprite off.
    void SetScalingInAndOut(std::int32_t sprite, float startingScale, float scalingSpeed, float min, float max,
                            float holdTimeAtMax, bool enabled = true);
    // The scale follows the distance d to a point (or to another sprite's X, Y): d x factor, or
    // preScaleValue - d x factor when preScaleValue is not 0.
    void SetScalingXYDistance(std::int32_t sprite, float xpos, float ypos, float factor, float preScaleValue = 0.0F,
                              bool enabled = true);
    void SetScalingSpriteDistance(std::int32_t sprite, std::int32_t fromSprite, float factor,
                                  float preScaleValue = 0.0F, bool enabled = true);
    // The limits are kept within 0 to 719.
    void SetRotating(std::int32_t sprite, float startingRotate, float startingDir, float min, float max, float length,
                     float style, bool enabled = true);
    // A random whole angle 0 to 360 timesPerSecond times a second (never for 0); after `length` ms (0: no
    // limit) the angle returns to 0 and the effect ends.
    void SetRotatingRandom(std::int32_t sprite, std::int32_t timesPerSecond, float length = 0.0F, bool enabled = true);
    // Faces the centre of another sprite every frame; or takes its rotation every frame.
    void SetRotateToSprite(std::int32_t sprite, std::int32_t spriteToRotateTo, bool enabled = true);
    void SetRotateWithSprite(std::int32_t sprite, std::int32_t spriteToRotateTo, bool enabled = true);
    // Faces the way the sprite travels, turning once it has moved more than updateStep pixels.
    void SetRotateToDirection(std::int32_t sprite, float updateStep = 5.0F, bool enabled = true);
    // The limits are kept within 0 to 255.
    void SetAlphaFading(std::int32_t sprite, float startingAlpha, float startingDir, float min, float max, float length,
                        float style, bool enabled = true);
    // Fades from 0 up to targetAlpha at `speed` per ms and stops there.
    void SetFadeIn(std::int32_t sprite, float speed, float targetAlpha = 255.0F, bool enabled = true);
    // Fades from 255 down at `speed` per ms and switches the sprite off when the alpha passes 0.
    void SetFadeOff(std::int32_t sprite, float speed, bool enabled = true);
    // Fades from 0 up to 255, holds holdTime ms, fades down and switches the sprite off.
    void SetFadeOnFadeOff(std::int32_t sprite, float speed, float holdTime, bool enabled = true);
    // Tints the sprite (r, g, b) at once and brings the tint back to the one last set by Sprite::SetRGB at
    // `speed` per ms; the alpha is set to `alpha` and stays.
    void SetAlphaFlash(std::int32_t sprite, float r, float g, float b, float speed, float alpha = 255.0F);
    // Displaces the drawn image by `velocity` pixels in a random direction each time `speed` ms have passed,
    // for `length` ms (0: until stopped); X and Y do not change.
    void Shake(std::int32_t sprite, float velocity, float speed, float length = 0.0F);

    // --- Trackers and chasers (aiming from the sprite's centre to the target's) ---

    // Steps toward the target at the speeds (xDir, yDir), taken as magnitudes (negative values flee), on
    // each axis on which the centres differ. Length switches it off.
    void Track(std::int32_t sprite, std::int32_t spriteToTrack, float xDir, float yDir, float length = 0.0F);
    // Inertial tracking from rest: each axis's speed grows by its rate per ms toward the target, up to its
    // maximum either way, so the sprite overshoots and swings back. Length switches it off.
    void TrackI(std::int32_t sprite, std::int32_t spriteToTrack, float xSpeed, float xSpeedMax, float ySpeed,
                float ySpeedMax, float length = 0.0F);
    // Inertial tracking from the start speeds, wrapping round the box; no time limit.
    void TrackIWrap(std::int32_t sprite, std::int32_t spriteToTrack, float xSpeedStart, float xSpeed, float xSpeedMax,
                    float ySpeedStart, float ySpeed, float ySpeedMax, float xMin, float yMin, float xMax, float yMax);
    // As TrackIWrap, switched off outside the box or when the target is off.
    void TrackIBoundry(std::int32_t sprite, std::int32_t spriteToTrack, float xSpeedStart, float xSpeed,
                       float xSpeedMax, float ySpeedStart, float ySpeed, float ySpeedMax, float xMin, float yMin,
                       float xMax, float yMax);
    // Moves at `velocity` along the whole-degree bearing to the target, taken anew each frame; switched off
    // outside the box (and, with turnOffIfSpriteToChaseIsOff, when the target is off), stopped when Length
    // runs out.
    void Chase(std::int32_t sprite, std::int32_t spriteToChase, float velocity, float xMin, float yMin, float xMax,
               float yMax, float length = 0.0F, bool turnOffIfSpriteToChaseIsOff = true);
    // Chase with a sway on each axis: a speed that grows by its rate per ms and turns round at its maximum
    // either way. With `wrap` the sprite wraps round the box instead of being switched off outside it.
    void ChaseC(std::int32_t sprite, std::int32_t spriteToChase, float velocity, float xDiffSpeed, float yDiffSpeed,
                float maxXDiffSpeed, float maxYDiffSpeed, float xMin, float yMin, float xMax, float yMax,
                float length = 0.0F, bool turnOffIfSpriteToChaseIsOff = true, bool wrap = false);
    // ChaseC toward the point (xpos, ypos), which UpdateToXY moves.
    void ChaseCToXY(std::int32_t sprite, float xpos, float ypos, float velocity, float xDiffSpeed, float yDiffSpeed,
                    float maxXDiffSpeed, float maxYDiffSpeed, float xMin, float yMin, float xMax, float yMax,
                    float length = 0.0F, bool wrap = false);

    // --- Orbits and waves ---
    // A start angle is a compass bearing in whole degrees, 0 to 720: on a full circle turning clockwise the
    // sprite starts at that bearing from the centre (0: straight above it). Speeds of turning are radians
    // per ms; a positive one turns clockwise when the sense (orbitRight and the like) is true.

    // Circles the position of spriteToOrbit plus the offsets; style 1 keeps only the horizontal swing,
    // 2 only the vertical one (the style is held in 0 to 2 and rounded). The radius grows by radiusGrowth
    // every radiusGrowthSpeed ms (never with 0). Length switches it off, and so does the orbited sprite
    // going off when turnOffWhenOrbitedIsOff.
    void Orbit(std::int32_t sprite, std::int32_t spriteToOrbit, float radius, float orbitSpeed, float xOffset = 0.0F,
               float yOffset = 0.0F, float style = 0.0F, bool orbitRight = true, float length = 0.0F,
               float radiusGrowth = 0.0F, float radiusGrowthSpeed = 0.0F, bool turnOffWhenOrbitedIsOff = false,
               float startAngle = 0.0F);
    // Circles (xpos, ypos); a zero coordinate takes the sprite's own. Length switches it off.
    void OrbitStill(std::int32_t sprite, float radius, float orbitSpeed, bool orbitRight = true, float length = 0.0F,
                    float startAngle = 0.0F, float xpos = 0.0F, float ypos = 0.0F);
    // The horizontal swing of a circle about (xpos, ypos) (a coordinate at or below -10000 takes the
    // sprite's own); orbitRight starts it toward the left. Length switches it off.
    void OrbitStillX(std::int32_t sprite, float radius, float orbitSpeed, bool orbitRight = true, float length = 0.0F,
                     float startAngle = 0.0F, float xpos = -10000.0F, float ypos = -10000.0F);
    // The vertical swing; with orbitDown and start angle 0 it starts radius above the base and moves down.
    void OrbitStillY(std::int32_t sprite, float radius, float orbitSpeed, bool orbitDown = true, float length = 0.0F,
                     float startAngle = 0.0F, float xpos = -10000.0F, float ypos = -10000.0F);
    // Circles a centre that starts at the sprite's position and drifts by (xDir, yDir); the radius grows by
    // radiusGrowthSpeed per ms. Switched off outside the box or when Length runs out.
    void OrbitMove(std::int32_t sprite, float radius, float orbitSpeed, float xDir, float yDir, float xMin, float yMin,
                   float xMax, float yMax, bool orbitRight = true, float radiusGrowthSpeed = 0.0F, float length = 0.0F);
    // A swirl: `radius` is the speed along the circle, added to the drift (xDir, yDir). With a minimum above
    // 0 the swirl turns the other way after a random whole number of ms from the rounded minimum to the
    // rounded maximum, again and again. With `wrap` it wraps round the box, else leaving it switches it off.
    void OrbitMoveXY(std::int32_t sprite, float radius, float orbitSpeed, float xDir, float yDir, float xMin,
                     float yMin, float xMax, float yMax, bool orbitRight = true, float length = 0.0F, bool wrap = false,
                     float randomMovementLengthMin = 0.0F, float randomMovementLengthMax = 0.0F);
    // The radius (or swing, or swirl speed) and the turning speed of a running orbit or wave.
    [[nodiscard]] float OrbitRadius(std::int32_t sprite) const;
    void OrbitRadius(std::int32_t sprite, float value);
    [[nodiscard]] float OrbitRadiusSpeed(std::int32_t sprite) const;
    void OrbitRadiusSpeed(std::int32_t sprite, float value);
    // Moves by xDir along X, swinging up and down about the Y it started at; with startDown and start angle
    // 0 it starts radius above that line and moves down, without it radius below and moves up. Switched
    // off outside the box or when Length runs out.
    void XSin(std::int32_t sprite, float xDir, float radius, float rotateSpeed, float xMin, float yMin, float xMax,
              float yMax, bool startDown = true, float length = 0.0F, float startAngle = 0.0F);
    // Moves by yDir along Y, swinging left and right about the X it started at (startRight: toward the right
    // first). YCosYThrust also changes yDir by yThrust per ms.
    void YCos(std::int32_t sprite, float yDir, float radius, float rotateSpeed, float xMin, float yMin, float xMax,
              float yMax, bool startRight = true, float length = 0.0F, float startAngle = 0.0F);
    void YCosYThrust(std::int32_t sprite, float yDir, float yThrust, float radius, float rotateSpeed, float xMin,
                     float yMin, float xMax, float yMax, bool startRight = true, float length = 0.0F,
                     float startAngle = 0.0F);
    // XSin that re-enters at the other X bound, on a random whole line within the rounded Y bounds unless
    // `wrap` keeps its line; no time limit. YCosRepeat is the same with the axes exchanged.
    void XSinRepeat(std::int32_t sprite, float xDir, float radius, float rotateSpeed, float xMin, float yMin,
                    float xMax, float yMax, bool startDown = true, bool wrap = false);
    void YCosRepeat(std::int32_t sprite, float yDir, float radius, float rotateSpeed, float xMin, float yMin,
                    float xMax, float yMax, bool startDown = true, bool wrap = false);

    // --- Latches and billboards ---

    // Sits at (xOffset, yOffset) from the whole-pixel position of spriteToLatchOn and takes its direction
    // index; switched off when that sprite goes off or Length runs out.
    void Latch(std::int32_t sprite, std::int32_t spriteToLatchOn, float xOffset, float yOffset, float length = 0.0F);
    // Latched at an offset that drifts by (xDir, yDir) per ms, from the exact position of the latched sprite.
    void LatchMove(std::int32_t sprite, float xDir, float yDir, std::int32_t spriteToLatchOn, float xOffset,
                   float yOffset, float length = 0.0F);
    // Latched at an offset turned with the latched sprite's rotation: xOffset toward its right-hand side,
    // yOffset toward its bottom; with rotateSprite the sprite takes that rotation too. Follows the latched
    // sprite even while it is off; Length switches it off.
    void LatchRotate(std::int32_t sprite, std::int32_t spriteToLatchOn, float xOffset, float yOffset,
                     bool rotateSprite = true, float length = 0.0F);
    // Flies in, its velocity changed by the thrusts per ms, until it passes the line x = xTarget; stops on it
    // for targetDelay ms (IsBillboardWaiting true), then flies on with the thrusts reversed and is switched
    // off when it leaves xMin to xMax. A delay of -1 stays on the line for good. BillboardY is the same on
    // the Y axis.
    void BillboardX(std::int32_t sprite, float xDir, float yDir, float thrustXSpeed, float thrustYSpeed, float xTarget,
                    float targetDelay, float xMin, float xMax);
    void BillboardY(std::int32_t sprite, float xDir, float yDir, float thrustXSpeed, float thrustYSpeed, float yTarget,
                    float targetDelay, float yMin, float yMax);

    // --- Input-driven behaviours ---

    // Moves by xDir, yDir per ms while the keys (keyboard scan codes) are held, within the box; a vertical
    // and a horizontal key together move diagonally and report the horizontal direction.
    void KeyMove(std::int32_t sprite, float xDir, float yDir, std::int32_t keyLeft, std::int32_t keyUp,
                 std::int32_t keyRight, std::int32_t keyDown, float xMin, float yMin, float xMax, float yMax);
    // Follows the mouse plus the offset and the map camera, held within the box.
    void Mouse(std::int32_t sprite, float xOffset, float yOffset, float xMin, float yMin, float xMax, float yMax);
    // A clickable button showing frame row 0 (up), 1 (mouse over) or 2 (pressed); a press and a release both
    // over it is a click. Each sound slot (0: none) plays on release (click), on entering and on pressing.
    void Button(std::int32_t sprite, std::uint8_t upSFXChannel = 0, std::uint8_t overSFXChannel = 0,
                std::uint8_t downSFXChannel = 0);
    // The lowest-numbered sprite that is on and holds a click, clearing that click; 0 when there is none.
    [[nodiscard]] std::int32_t ButtonClicked();

    // --- Splines ---
    // The spline table holds cubic curve segments 0 to its count (start point, a bend near it, stop point, a
    // bend near that), whole numbers each; Sprite::Init leaves it alone.

    // Replaces the whole table from the spline file Path + fileNameOnly: the segment count, then eight
    // numbers per segment (start X, Y, first bend X, Y, stop X, Y, second bend X, Y), each stored as its
    // floor. A missing or damaged file, or one announcing more segments than it holds, logs
    // "Error: (SplineLoad)", answers false and leaves the table as it was.
    [[nodiscard]] bool SplineLoad(std::string_view fileNameOnly);
    // Sets segment `index` to the floors of the values, enlarging the table to it (keeping the segments
    // before it, the new ones zero) when it lies beyond the table. A negative index is ignored.
    void SplineAdd(std::int32_t index, float startX, float startY, float bend1X, float bend1Y, float stopX, float stopY,
                   float bend2X, float bend2Y);
    // Runs along segments firstIndex to lastIndex, each taking 1 / speed ms, starting on firstIndex's start
    // point and jumping to each next segment's start. The path is moved by the floors of the offsets; with
    // xNegate its X values are negated first; mirror turns it on the screen width and flip on the screen
    // height (the offsets turning with it). At the end it starts over with `repeat`, else the behaviour ends
    // and the sprite is switched off unless `leaveOn`. With rotateToDirection the sprite faces its way of
    // travel, turning once it has moved more than rotateUpdateStep (rounded) pixels since its last turn.
    // With turnOffWhenOutOfBounds it is switched off outside the box. A segment outside the table counts as
    // all zero.
    void Spline(std::int32_t sprite, std::int32_t firstIndex, std::int32_t lastIndex, float speed, float offsetX = 0.0F,
                float offsetY = 0.0F, bool repeat = false, bool leaveOn = false, bool mirror = false, bool flip = false,
                bool rotateToDirection = true, float rotateUpdateStep = 5.0F, bool xNegate = false,
                bool turnOffWhenOutOfBounds = false, float xMin = 0.0F, float yMin = 0.0F, float xMax = 0.0F,
                float yMax = 0.0F);

    // --- Queries, delay and particle drift ---

    // EngineType is above 0.
    [[nodiscard]] bool IsMoving(std::int32_t sprite) const;
    [[nodiscard]] std::int32_t GetEngineType(std::int32_t sprite) const;
    // The present velocity (XDir, YDir).
    [[nodiscard]] PylXY GetMoveDirection(std::int32_t sprite) const;
    [[nodiscard]] bool IsBillboardWaiting(std::int32_t sprite) const;
    [[nodiscard]] bool IsScaling(std::int32_t sprite) const;
    [[nodiscard]] bool IsRotating(std::int32_t sprite) const;
    // Also true during a colour flash.
    [[nodiscard]] bool IsAlphaFading(std::int32_t sprite) const;
    // Whether some sprite of startSprite to endSprite has a pending Delay (or is on, or both); false for an
    // empty range.
    [[nodiscard]] bool IsAnyOfTheseDelaying(std::int32_t startSprite, std::int32_t endSprite) const;
    [[nodiscard]] bool IsAnyOfTheseOnOrDelaying(std::int32_t startSprite, std::int32_t endSprite) const;
    // Milliseconds until the sprite, now off, switches itself on again with the behaviour it had. Setting a
    // value above 0 switches the sprite off at once and saves its behaviour; 0 (or a negative value) cancels
    // a pending delay and leaves Enabled as it is.
    [[nodiscard]] std::int32_t Delay(std::int32_t sprite) const;
    void Delay(std::int32_t sprite, std::int32_t value);
    // The drift, pixels per ms, added to the motion of every free particle and explosion piece.
    void SetMiscAddXY(float dirX, float dirY);
};

}  // namespace pyl
