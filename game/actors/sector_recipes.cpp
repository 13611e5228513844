// The fifty sector recipes: how many gems of each colour a sector of each level type holds.
#include "actors/sector_recipes.h"

namespace vostrel {

namespace {

// Holds the sector recipes as compact rows and spreads them into the table that sector play reads.
// InitSectorRecipes has to run on a table before FindRecipe can give useful records from it. In
// the rows the colours are indexed from 0, in the table from 1, with index 0 left unused so that a
// gem kind can serve as the index. A row's total range does double duty: BuildSector draws the
// number of gems from it and, in a second draw, the number of diamonds.
struct RecipeRow {
    std::int32_t LevelType, Sector, MinGems, MaxGems;
    std::array<std::int32_t, kGemColours> GemMin, GemMax;
    const char* IsNew;  // one '1' or '0' per colour
};

// Level type, sector, total range, least and most of yellow, green, red, purple, orange, black, and
// the colours met for the first time.
constexpr RecipeRow kRows[] = {
    {kLevelLight, 1, 5, 10, {5, 0, 0, 0, 0, 0}, {10, 0, 0, 0, 0, 0}, "100000"},
    {kLevelLight, 2, 5, 10, {2, 3, 0, 0, 0, 0}, {4, 6, 0, 0, 0, 0}, "010000"},
    {kLevelLight, 3, 5, 10, {1, 3, 1, 0, 0, 0}, {3, 5, 3, 0, 0, 0}, "001000"},
    {kLevelLight, 4, 10, 15, {2, 5, 3, 0, 0, 0}, {4, 8, 5, 0, 0, 0}, "000000"},
    {kLevelLight, 5, 10, 15, {2, 5, 3, 0, 0, 0}, {4, 8, 5, 0, 0, 0}, "000000"},
    {kLevelLight, 6, 10, 15, {2, 3, 3, 0, 1, 0}, {4, 5, 5, 0, 3, 0}, "000010"},
    {kLevelLight, 7, 10, 15, {2, 3, 3, 0, 2, 0}, {4, 5, 5, 0, 5, 0}, "000000"},
    {kLevelLight, 8, 10, 15, {2, 3, 3, 0, 2, 0}, {4, 5, 5, 0, 5, 0}, "000000"},
    {kLevelLight, 9, 10, 15, {2, 3, 0, 1, 3, 0}, {5, 5, 0, 1, 5, 0}, "000100"},
    {kLevelLight, 10, 15, 20, {2, 3, 3, 1, 3, 0}, {4, 5, 5, 2, 5, 0}, "000000"},
    {kLevelNormal, 1, 10, 15, {10, 0, 0, 0, 0, 0}, {16, 0, 0, 0, 0, 0}, "100000"},
    {kLevelNormal, 2, 10, 15, {3, 5, 0, 0, 0, 0}, {6, 10, 0, 0, 0, 0}, "010000"},
    {kLevelNormal, 3, 10, 15, {2, 5, 3, 0, 0, 0}, {4, 7, 5, 0, 0, 0}, "001000"},
    {kLevelNormal, 4, 15, 20, {2, 5, 5, 0, 0, 0}, {5, 8, 8, 0, 0, 0}, "000000"},
    {kLevelNormal, 5, 15, 20, {2, 5, 5, 0, 0, 0}, {5, 8, 8, 0, 0, 0}, "000000"},
    {kLevelNormal, 6, 10, 15, {2, 3, 3, 1, 0, 0}, {4, 6, 5, 1, 0, 0}, "000100"},
    {kLevelNormal, 7, 15, 20, {2, 5, 3, 1, 0, 0}, {5, 8, 6, 2, 0, 0}, "000000"},
    {kLevelNormal, 8, 15, 20, {2, 5, 3, 3, 0, 0}, {4, 7, 6, 4, 0, 0}, "000000"},
    {kLevelNormal, 9, 10, 15, {2, 3, 3, 0, 2, 0}, {4, 5, 5, 0, 2, 0}, "000010"},
    {kLevelNormal, 10, 15, 20, {2, 5, 3, 0, 2, 0}, {4, 7, 6, 0, 4, 0}, "000000"},
    {kLevelNormal, 11, 15, 20, {2, 5, 4, 2, 2, 0}, {4, 7, 6, 4, 4, 0}, "000000"},
    {kLevelNormal, 12, 10, 15, {2, 4, 1, 0, 2, 1}, {4, 6, 3, 0, 4, 1}, "000001"},
    {kLevelNormal, 13, 15, 20, {2, 3, 3, 0, 2, 2}, {4, 6, 5, 0, 4, 2}, "000000"},
    {kLevelNormal, 14, 15, 20, {2, 3, 3, 1, 2, 1}, {4, 6, 5, 1, 4, 1}, "000000"},
    {kLevelNormal, 15, 15, 20, {1, 5, 5, 2, 2, 1}, {3, 7, 7, 4, 4, 1}, "000000"},
    {kLevelNormal, 16, 15, 20, {1, 5, 5, 2, 3, 1}, {2, 7, 7, 3, 5, 3}, "000000"},
    {kLevelNormal, 17, 15, 20, {0, 5, 5, 2, 3, 2}, {0, 7, 7, 3, 5, 3}, "000000"},
    {kLevelNormal, 18, 15, 20, {5, 5, 0, 0, 3, 3}, {7, 7, 0, 0, 5, 4}, "000000"},
    {kLevelNormal, 19, 15, 20, {0, 5, 3, 5, 2, 0}, {0, 7, 5, 7, 4, 0}, "000000"},
    {kLevelNormal, 20, 20, 20, {0, 3, 3, 5, 3, 3}, {0, 5, 5, 5, 5, 3}, "000000"},
    {kLevelHeavy, 1, 15, 20, {3, 4, 4, 2, 0, 0}, {5, 7, 7, 4, 0, 0}, "000000"},
    {kLevelHeavy, 2, 15, 20, {0, 4, 4, 2, 3, 0}, {0, 7, 7, 4, 5, 0}, "000000"},
    {kLevelHeavy, 3, 15, 20, {0, 4, 5, 1, 2, 0}, {0, 7, 8, 2, 4, 0}, "000000"},
    {kLevelHeavy, 4, 15, 20, {0, 4, 5, 0, 2, 1}, {0, 7, 8, 0, 4, 2}, "000000"},
    {kLevelHeavy, 5, 15, 20, {10, 0, 0, 5, 0, 0}, {15, 0, 0, 10, 0, 0}, "000000"},
    {kLevelHeavy, 6, 15, 20, {0, 5, 5, 0, 5, 0}, {0, 10, 10, 0, 10, 0}, "000000"},
    {kLevelHeavy, 7, 15, 20, {0, 10, 0, 5, 0, 0}, {0, 15, 0, 10, 0, 0}, "000000"},
    {kLevelHeavy, 8, 15, 20, {0, 4, 5, 0, 2, 1}, {0, 7, 8, 0, 4, 2}, "000000"},
    {kLevelHeavy, 9, 15, 20, {0, 5, 0, 0, 5, 3}, {0, 8, 0, 0, 8, 5}, "000000"},
    {kLevelHeavy, 10, 15, 20, {2, 3, 3, 2, 2, 1}, {4, 5, 5, 4, 4, 2}, "000000"},
    {kLevelHeavy, 11, 15, 20, {0, 4, 4, 2, 3, 0}, {0, 7, 7, 4, 5, 0}, "000000"},
    {kLevelHeavy, 12, 15, 20, {0, 0, 8, 5, 0, 0}, {0, 0, 11, 10, 0, 0}, "000000"},
    {kLevelHeavy, 13, 15, 20, {2, 3, 3, 0, 2, 2}, {4, 5, 5, 0, 5, 2}, "000000"},
    {kLevelHeavy, 14, 15, 20, {0, 5, 5, 1, 3, 1}, {0, 7, 7, 1, 5, 1}, "000000"},
    {kLevelHeavy, 15, 10, 10, {0, 0, 0, 0, 0, 10}, {0, 0, 0, 0, 0, 11}, "000000"},
    {kLevelHeavy, 16, 10, 15, {3, 3, 3, 0, 0, 0}, {6, 5, 5, 0, 0, 0}, "000000"},
    {kLevelHeavy, 17, 15, 20, {0, 5, 5, 2, 3, 2}, {0, 7, 7, 3, 5, 3}, "000000"},
    {kLevelHeavy, 18, 10, 15, {0, 0, 0, 5, 0, 3}, {0, 0, 0, 11, 0, 5}, "000000"},
    {kLevelHeavy, 19, 15, 20, {0, 5, 3, 5, 0, 2}, {0, 7, 5, 7, 0, 4}, "000000"},
    {kLevelHeavy, 20, 20, 20, {0, 3, 3, 5, 3, 3}, {0, 5, 5, 5, 5, 3}, "000000"},
};

}  // namespace

// Each row overwrites just the record it names, and a record without a row keeps what it held. The
// row for light sector 9 lands in table[kLevelLight][9]: its least counts {2, 3, 0, 1, 3, 0}
// become GemMin[1] = 2 up to GemMin[6] = 0, and "000100" sets GemIsNew[4] alone.
void InitSectorRecipes(RecipeTable& table) {
    for (const RecipeRow& row : kRows) {
        // The level type and sector index the table without a range check, so a new row must stay
        // within the limits FindRecipe tests. Two rows for the same sector would leave the later
        // one in force.
        SectorRecipe& recipe = table[static_cast<std::size_t>(row.LevelType)][static_cast<std::size_t>(row.Sector)];
        recipe.MinGems = row.MinGems;
        recipe.MaxGems = row.MaxGems;
        for (std::size_t c = 0; c < kGemColours; ++c) {
            recipe.GemMin[c + 1] = row.GemMin[c];
            recipe.GemMax[c + 1] = row.GemMax[c];
            // The text needs one character for each colour; a shorter one would be read past its
            // end.
            recipe.GemIsNew[c + 1] = row.IsNew[c] == '1';
        }
    }
}

// The pointer leads into the caller's table, so it is good only as long as that table, and a later
// refill changes what it shows.
const SectorRecipe* FindRecipe(const RecipeTable& table, std::int32_t levelType, std::int32_t sector) {
    // Being inside the table does not mean being filled: light sector 15 passes this test and
    // returns a record whose counts are all 0. The caller has to check MaxGems as well.
    if (levelType < kLevelLight || levelType > kLevelTypes || sector < 1 || sector > kRecipeSectors) return nullptr;
    return &table[static_cast<std::size_t>(levelType)][static_cast<std::size_t>(sector)];
}

}  // namespace vostrel
