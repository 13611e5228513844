// The money penalties of the cheat codes at the end of a game.
#pragma once

#include <array>
#include <cstdint>

#include "shell/game_state.h"

namespace vostrel {

// True when a code that costs money is on (SolidWalls, NoGrenades and AquaMines cost nothing).
bool AnyPenalizedCodeActive(const std::array<bool, kCheatCodeCount>& codes);

// The amount after every active code's penalty, each taken from what the codes before it left and
// rounded half to even.
std::int32_t ApplyCodePenalties(const std::array<bool, kCheatCodeCount>& codes, std::int32_t amount);

}  // namespace vostrel
