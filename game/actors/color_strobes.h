// Colour strobes: colours moved between two RGB values over a period of the game's clock, in five modes
// (1 repeating fade, 2 ping-pong, 3 random walk, 4 out-and-back excursions, 5 flicker). The table only
// grows; an index stays valid for the whole run.
#pragma once

#include <cstdint>

#include "shell/game_state.h"

namespace vostrel {

// A new inactive strobe; its index.
std::int32_t AddColorStrobe(GameState& state);
// Configures and starts a strobe from its From colour with the phase true; an index outside is ignored.
void SetColorStrobe(GameState& state, std::int32_t index, std::uint8_t fromRed, std::uint8_t fromGreen,
                    std::uint8_t fromBlue, std::uint8_t toRed, std::uint8_t toGreen, std::uint8_t toBlue,
                    std::int32_t mode, std::int32_t period, std::int32_t jitterRange, std::uint8_t flickerPercent);
// Advances every active strobe to the clock's present reading.
void UpdateColorStrobes(GameState& state);
void StopColorStrobe(GameState& state, std::int32_t index);
// The current red, blue and phase; 0 and false for an index outside.
std::uint8_t GetStrobeRed(const GameState& state, std::int32_t index);
std::uint8_t GetStrobeBlue(const GameState& state, std::int32_t index);
bool GetStrobePhase(const GameState& state, std::int32_t index);

}  // namespace vostrel
