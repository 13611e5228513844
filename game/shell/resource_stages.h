// The three resource stages of the start-up: packs, sounds and music; level maps and sprite definitions;
// textures, fonts, timers and rank titles. Each answers true on success and shows its box otherwise.
#pragma once

#include <array>
#include <string_view>

#include "shell/game_state.h"

namespace pyl {
class SpriteDefine;
}

namespace vostrel {

inline constexpr std::string_view kStageBoxTitle = "Cannot Start Game";
inline constexpr std::size_t kTextureCount = 9;

// Reference names of the members the stages read.
extern const std::array<std::string_view, kSoundCount> kSoundNames;  // sound slots 1 to kSoundCount
extern const std::array<std::string_view, kTrackCount> kTrackNames;  // music tracks 1 to 5
extern const std::array<std::string_view, kTrackCount> kTrackTitles;
extern const std::array<std::string_view, kMapCount> kMapNames;  // "1" to "9" and "x"
extern const std::array<std::string_view, kRankCount> kRankTitles;

// Adds the game's sprite definitions, the frames of the sprite sheet, to `define`.
void DefineSprites(pyl::SpriteDefine& define);

bool SetupResourcesUnpack(GameState& state);
bool SetupResourcesLevels(GameState& state);
bool SetupResourcesGraphics(GameState& state);

}  // namespace vostrel
