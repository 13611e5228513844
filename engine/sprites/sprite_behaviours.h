// The per-frame steps of the behaviour codes, one function per code, each given the sprite being stepped,
// its record and the frame's Delta; the code table of the sprite step calls them.
#pragma once

#include <cstdint>

#include "sprites/sprite_pass.h"
#include "sprites/sprite_store.h"

namespace pyl {

// Straight movers and bouncers.
StepOutcome StepMove(std::int32_t sprite, SpriteRecord& record, float delta);         // 1
StepOutcome StepPong(std::int32_t sprite, SpriteRecord& record, float delta);         // 2
StepOutcome StepMoveToXY(std::int32_t sprite, SpriteRecord& record, float delta);     // 10
StepOutcome StepThrust(std::int32_t sprite, SpriteRecord& record, float delta);       // 14
StepOutcome StepYBounce(std::int32_t sprite, SpriteRecord& record, float delta);      // 18
StepOutcome StepXBounce(std::int32_t sprite, SpriteRecord& record, float delta);      // 19
StepOutcome StepWrap(std::int32_t sprite, SpriteRecord& record, float delta);         // 25
StepOutcome StepBounceY(std::int32_t sprite, SpriteRecord& record, float delta);      // 26
StepOutcome StepRoboMove(std::int32_t sprite, SpriteRecord& record, float delta);     // 27
StepOutcome StepMoveYRepeat(std::int32_t sprite, SpriteRecord& record, float delta);  // 28
StepOutcome StepMoveXRepeat(std::int32_t sprite, SpriteRecord& record, float delta);  // 29
StepOutcome StepBounceX(std::int32_t sprite, SpriteRecord& record, float delta);      // 34
StepOutcome StepJumpAndMove(std::int32_t sprite, SpriteRecord& record, float delta);  // 36
StepOutcome StepThrottle(std::int32_t sprite, SpriteRecord& record, float delta);     // 38

// Trackers and chasers.
StepOutcome StepTrack(std::int32_t sprite, SpriteRecord& record, float delta);          // 3
StepOutcome StepTrackIWrap(std::int32_t sprite, SpriteRecord& record, float delta);     // 5
StepOutcome StepTrackI(std::int32_t sprite, SpriteRecord& record, float delta);         // 11
StepOutcome StepChase(std::int32_t sprite, SpriteRecord& record, float delta);          // 39
StepOutcome StepTrackIBoundry(std::int32_t sprite, SpriteRecord& record, float delta);  // 43
StepOutcome StepChaseC(std::int32_t sprite, SpriteRecord& record, float delta);         // 44
StepOutcome StepChaseCToXY(std::int32_t sprite, SpriteRecord& record, float delta);     // 45

// Orbits and waves.
StepOutcome StepOrbit(std::int32_t sprite, SpriteRecord& record, float delta);        // 4
StepOutcome StepOrbitStillX(std::int32_t sprite, SpriteRecord& record, float delta);  // 6
StepOutcome StepYCos(std::int32_t sprite, SpriteRecord& record, float delta);         // 7
StepOutcome StepXSin(std::int32_t sprite, SpriteRecord& record, float delta);         // 12
StepOutcome StepOrbitStillY(std::int32_t sprite, SpriteRecord& record, float delta);  // 20
StepOutcome StepOrbitStill(std::int32_t sprite, SpriteRecord& record, float delta);   // 21
StepOutcome StepOrbitMove(std::int32_t sprite, SpriteRecord& record, float delta);    // 22
StepOutcome StepYCosRepeat(std::int32_t sprite, SpriteRecord& record, float delta);   // 30
StepOutcome StepXSinRepeat(std::int32_t sprite, SpriteRecord& record, float delta);   // 31
StepOutcome StepYCosYThrust(std::int32_t sprite, SpriteRecord& record, float delta);  // 33
StepOutcome StepOrbitMoveXY(std::int32_t sprite, SpriteRecord& record, float delta);  // 42

// Attached and framed behaviours.
StepOutcome StepLatch(std::int32_t sprite, SpriteRecord& record, float delta);        // 8
StepOutcome StepFrameMove(std::int32_t sprite, SpriteRecord& record, float delta);    // 9
StepOutcome StepBillboardY(std::int32_t sprite, SpriteRecord& record, float delta);   // 13
StepOutcome StepBillboardX(std::int32_t sprite, SpriteRecord& record, float delta);   // 17
StepOutcome StepLatchMove(std::int32_t sprite, SpriteRecord& record, float delta);    // 37
StepOutcome StepLatchRotate(std::int32_t sprite, SpriteRecord& record, float delta);  // 40

// Input-driven behaviours.
StepOutcome StepKeyMove(std::int32_t sprite, SpriteRecord& record, float delta);  // 23
StepOutcome StepButton(std::int32_t sprite, SpriteRecord& record, float delta);   // 24
StepOutcome StepMouse(std::int32_t sprite, SpriteRecord& record, float delta);    // 32

// The eight-way direction index (8: none) from the sprite to another sprite or to a point, on whole
// pixels: each sprite's reference point is the floor of its position plus half its frame, rounded halves
// to even, whatever its origin; the point counts by the floor of its coordinates. Any point off the
// sprite's own row and column is a diagonal. A sprite outside the store gives 8.
std::int32_t GetDirectionToSprite(const SpriteRecord& record, std::int32_t otherSprite);
std::int32_t GetDirectionToXY(const SpriteRecord& record, float x, float y);

}  // namespace pyl
