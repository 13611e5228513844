// The per-frame steps of the behaviour codes, one function per code, each given the context parts the pass
// looked up once for all its steps, the sprite being stepped, its record and the frame's Delta; the code
// table of the sprite step calls them.
#pragma once

#include <cstdint>

#include "sprites/sprite_pass.h"
#include "sprites/sprite_store.h"

namespace pyl {

// Straight movers and bouncers.
StepOutcome StepMove(const SpriteStepContext& steps, std::int32_t sprite, SpriteRecord& record, float delta);      // 1
StepOutcome StepPong(const SpriteStepContext& steps, std::int32_t sprite, SpriteRecord& record, float delta);      // 2
StepOutcome StepMoveToXY(const SpriteStepContext& steps, std::int32_t sprite, SpriteRecord& record, float delta);  // 10
StepOutcome StepThrust(const SpriteStepContext& steps, std::int32_t sprite, SpriteRecord& record, float delta);    // 14
StepOutcome StepYBounce(const SpriteStepContext& steps, std::int32_t sprite, SpriteRecord& record, float delta);   // 18
StepOutcome StepXBounce(const SpriteStepContext& steps, std::int32_t sprite, SpriteRecord& record, float delta);   // 19
StepOutcome StepWrap(const SpriteStepContext& steps, std::int32_t sprite, SpriteRecord& record, float delta);      // 25
StepOutcome StepBounceY(const SpriteStepContext& steps, std::int32_t sprite, SpriteRecord& record, float delta);   // 26
StepOutcome StepRoboMove(const SpriteStepContext& steps, std::int32_t sprite, SpriteRecord& record, float delta);  // 27
StepOutcome StepMoveYRepeat(const SpriteStepContext& steps, std::int32_t sprite, SpriteRecord& record,
                            float delta);  // 28
StepOutcome StepMoveXRepeat(const SpriteStepContext& steps, std::int32_t sprite, SpriteRecord& record,
                            float delta);                                                                         // 29
StepOutcome StepBounceX(const SpriteStepContext& steps, std::int32_t sprite, SpriteRecord& record, float delta);  // 34
StepOutcome StepJumpAndMove(const SpriteStepContext& steps, std::int32_t sprite, SpriteRecord& record,
                            float delta);                                                                          // 36
StepOutcome StepThrottle(const SpriteStepContext& steps, std::int32_t sprite, SpriteRecord& record, float delta);  // 38

// Trackers and chasers.
StepOutcome StepTrack(const SpriteStepContext& steps, std::int32_t sprite, SpriteRecord& record, float delta);  // 3
StepOutcome StepTrackIWrap(const SpriteStepContext& steps, std::int32_t sprite, SpriteRecord& record,
                           float delta);                                                                         // 5
StepOutcome StepTrackI(const SpriteStepContext& steps, std::int32_t sprite, SpriteRecord& record, float delta);  // 11
StepOutcome StepChase(const SpriteStepContext& steps, std::int32_t sprite, SpriteRecord& record, float delta);   // 39
StepOutcome StepTrackIBoundry(const SpriteStepContext& steps, std::int32_t sprite, SpriteRecord& record,
                              float delta);                                                                      // 43
StepOutcome StepChaseC(const SpriteStepContext& steps, std::int32_t sprite, SpriteRecord& record, float delta);  // 44
StepOutcome StepChaseCToXY(const SpriteStepContext& steps, std::int32_t sprite, SpriteRecord& record,
                           float delta);  // 45

// Orbits and waves.
StepOutcome StepOrbit(const SpriteStepContext& steps, std::int32_t sprite, SpriteRecord& record, float delta);  // 4
StepOutcome StepOrbitStillX(const SpriteStepContext& steps, std::int32_t sprite, SpriteRecord& record,
                            float delta);                                                                      // 6
StepOutcome StepYCos(const SpriteStepContext& steps, std::int32_t sprite, SpriteRecord& record, float delta);  // 7
StepOutcome StepXSin(const SpriteStepContext& steps, std::int32_t sprite, SpriteRecord& record, float delta);  // 12
StepOutcome StepOrbitStillY(const SpriteStepContext& steps, std::int32_t sprite, SpriteRecord& record,
                            float delta);  // 20
StepOutcome StepOrbitStill(const SpriteStepContext& steps, std::int32_t sprite, SpriteRecord& record,
                           float delta);  // 21
StepOutcome StepOrbitMove(const SpriteStepContext& steps, std::int32_t sprite, SpriteRecord& record,
                          float delta);  // 22
StepOutcome StepYCosRepeat(const SpriteStepContext& steps, std::int32_t sprite, SpriteRecord& record,
                           float delta);  // 30
StepOutcome StepXSinRepeat(const SpriteStepContext& steps, std::int32_t sprite, SpriteRecord& record,
                           float delta);  // 31
StepOutcome StepYCosYThrust(const SpriteStepContext& steps, std::int32_t sprite, SpriteRecord& record,
                            float delta);  // 33
StepOutcome StepOrbitMoveXY(const SpriteStepContext& steps, std::int32_t sprite, SpriteRecord& record,
                            float delta);  // 42

// Attached and framed behaviours.
StepOutcome StepLatch(const SpriteStepContext& steps, std::int32_t sprite, SpriteRecord& record, float delta);      // 8
StepOutcome StepFrameMove(const SpriteStepContext& steps, std::int32_t sprite, SpriteRecord& record, float delta);  // 9
StepOutcome StepBillboardY(const SpriteStepContext& steps, std::int32_t sprite, SpriteRecord& record,
                           float delta);  // 13
StepOutcome StepBillboardX(const SpriteStepContext& steps, std::int32_t sprite, SpriteRecord& record,
                           float delta);  // 17
StepOutcome StepLatchMove(const SpriteStepContext& steps, std::int32_t sprite, SpriteRecord& record,
                          float delta);  // 37
StepOutcome StepLatchRotate(const SpriteStepContext& steps, std::int32_t sprite, SpriteRecord& record,
                            float delta);  // 40

// Input-driven behaviours.
StepOutcome StepKeyMove(const SpriteStepContext& steps, std::int32_t sprite, SpriteRecord& record, float delta);  // 23
StepOutcome StepButton(const SpriteStepContext& steps, std::int32_t sprite, SpriteRecord& record, float delta);   // 24
StepOutcome StepMouse(const SpriteStepContext& steps, std::int32_t sprite, SpriteRecord& record, float delta);    // 32

// The eight-way direction index (8: none) from the sprite to another sprite or to a point, on whole
// pixels: each sprite's reference point is the floor of its position plus half its frame, rounded halves
// to even, whatever its origin; the point counts by the floor of its coordinates. Any point off the
// sprite's own row and column is a diagonal. A sprite outside `store` gives 8.
std::int32_t GetDirectionToSprite(const SpriteStore& store, const SpriteRecord& record, std::int32_t otherSprite);
std::int32_t GetDirectionToXY(const SpriteRecord& record, float x, float y);

}  // namespace pyl
