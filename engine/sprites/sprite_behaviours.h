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

}  // namespace pyl
