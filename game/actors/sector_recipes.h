// The recipe table of sector play: gem counts per level type (1 to 3) and sector (1 to 20).
#pragma once

#include <cstdint>

#include "actors/sector_state.h"

namespace vostrel {

using RecipeTable = decltype(SectorState::Recipes);

// Writes the fifty records (light sectors 1 to 10, normal and heavy sectors 1 to 20); the others stay 0.
void InitSectorRecipes(RecipeTable& table);

// The record of a level type and sector, nullptr outside the table.
const SectorRecipe* FindRecipe(const RecipeTable& table, std::int32_t levelType, std::int32_t sector);

}  // namespace vostrel
