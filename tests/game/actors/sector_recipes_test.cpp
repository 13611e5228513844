// The recipe table's invariants over its fifty records and its marked edge records, the code penalties,
// and the sector map file names.
#include "actors/sector_recipes.h"

#include <gtest/gtest.h>

#include <numeric>

#include "actors/code_penalties.h"
#include "actors/sector_actors.h"

namespace {

using vostrel::FindRecipe;
using vostrel::RecipeTable;
using vostrel::SectorRecipe;

RecipeTable Table() {
    RecipeTable table{};
    vostrel::InitSectorRecipes(table);
    return table;
}

std::int32_t Sum(const std::array<std::int32_t, vostrel::kGemColours + 1>& values) {
    return std::accumulate(values.begin() + 1, values.end(), 0);
}

TEST(SectorRecipes, EveryWrittenRecordCanBeBuilt) {
    const RecipeTable table = Table();
    int written = 0;
    for (std::int32_t type = 1; type <= 3; ++type) {
        for (std::int32_t sector = 1; sector <= 20; ++sector) {
            const SectorRecipe& r = *FindRecipe(table, type, sector);
            SCOPED_TRACE(testing::Message() << "type " << type << " sector " << sector);
            if (type == 1 && sector > 10) {
                EXPECT_EQ(r.MaxGems, 0);
                EXPECT_EQ(Sum(r.GemMax), 0);
                continue;
            }
            ++written;
            for (std::size_t c = 1; c <= vostrel::kGemColours; ++c) EXPECT_LE(r.GemMin[c], r.GemMax[c]);
            EXPECT_LE(r.MinGems, r.MaxGems);
            EXPECT_LE(Sum(r.GemMin), r.MaxGems);
            EXPECT_LE(r.MaxGems, 20);
            EXPECT_GE(Sum(r.GemMax), r.MaxGems);
            EXPECT_EQ(r.GemIsNew[0], false);
        }
    }
    EXPECT_EQ(written, 50);
    EXPECT_EQ(FindRecipe(table, 0, 1), nullptr);
    EXPECT_EQ(FindRecipe(table, 2, 21), nullptr);
}

TEST(SectorRecipes, MarkedRecordsHoldTheirCounts) {
    const RecipeTable table = Table();
    const SectorRecipe& heavy15 = *FindRecipe(table, 3, 15);
    EXPECT_EQ(heavy15.MinGems, 10);
    EXPECT_EQ(heavy15.MaxGems, 10);
    EXPECT_EQ(heavy15.GemMin[vostrel::kGemBlack], 10);
    EXPECT_EQ(heavy15.GemMax[vostrel::kGemBlack], 11);
    EXPECT_EQ(Sum(heavy15.GemMin), 10);
    for (const std::int32_t type : {2, 3}) {
        EXPECT_EQ(FindRecipe(table, type, 20)->MinGems, 20);
        EXPECT_EQ(FindRecipe(table, type, 20)->MaxGems, 20);
    }
    const SectorRecipe& light1 = *FindRecipe(table, 1, 1);
    EXPECT_EQ(light1.GemMin[1], 5);
    EXPECT_EQ(light1.GemMax[1], 10);
    EXPECT_EQ(Sum(light1.GemMax), 10);
    EXPECT_EQ(FindRecipe(table, 2, 1)->GemMax[1], 16);
    EXPECT_EQ(Sum(FindRecipe(table, 2, 15)->GemMin), 16);

    // The colours each level type introduces, by sector.
    struct NewColour {
        std::int32_t Type, Sector, Colour;
    };
    const NewColour news[] = {{1, 1, 1}, {1, 2, 2}, {1, 3, 3}, {1, 6, 5}, {1, 9, 4}, {2, 1, 1},
                              {2, 2, 2}, {2, 3, 3}, {2, 6, 4}, {2, 9, 5}, {2, 12, 6}};
    int marked = 0;
    for (std::int32_t type = 1; type <= 3; ++type) {
        for (std::int32_t sector = 1; sector <= 20; ++sector) {
            for (std::int32_t c = 1; c <= 6; ++c) marked += FindRecipe(table, type, sector)->GemIsNew[c] ? 1 : 0;
        }
    }
    EXPECT_EQ(marked, static_cast<int>(std::size(news)));
    for (const NewColour& n : news) EXPECT_TRUE(FindRecipe(table, n.Type, n.Sector)->GemIsNew[n.Colour]);
    for (std::int32_t sector = 1; sector <= 10; ++sector) EXPECT_EQ(FindRecipe(table, 1, sector)->GemMax[6], 0);
}

TEST(CodePenalties, CompoundInTableOrderWithRoundingAfterEachRow) {
    std::array<bool, vostrel::kCheatCodeCount> codes{};
    EXPECT_FALSE(vostrel::AnyPenalizedCodeActive(codes));
    EXPECT_EQ(vostrel::ApplyCodePenalties(codes, 10000), 10000);
    for (const int free : {6, 8, 13}) codes[static_cast<std::size_t>(free - 1)] = true;
    EXPECT_FALSE(vostrel::AnyPenalizedCodeActive(codes));
    EXPECT_EQ(vostrel::ApplyCodePenalties(codes, 10000), 10000);

    codes = {};
    codes[0] = true;  // code 1
    codes[3] = true;  // code 4
    EXPECT_TRUE(vostrel::AnyPenalizedCodeActive(codes));
    EXPECT_EQ(vostrel::ApplyCodePenalties(codes, 10000), 4675);

    // Halves go to the even neighbour: code 2 (10 %) leaves 4.5 of 5, which gives 4, and 13.5 of 15, 14.
    codes = {};
    codes[1] = true;
    EXPECT_EQ(vostrel::ApplyCodePenalties(codes, 5), 4);
    EXPECT_EQ(vostrel::ApplyCodePenalties(codes, 15), 14);  // 13.5 -> 14
    codes[13] = true;                                       // code 14, 45 %
    EXPECT_EQ(vostrel::ApplyCodePenalties(codes, 1000), 495);
}

TEST(SectorMapPath, NamesMapsOneToNineByNumberAndTenAsX) {
    EXPECT_EQ(vostrel::SectorMapPath("/cache/temp", 7), "/cache/temp/map7.map");
    EXPECT_EQ(vostrel::SectorMapPath("/cache/temp", 10), "/cache/temp/mapx.map");
    EXPECT_EQ(vostrel::SectorMapPath("/cache/temp", 1), "/cache/temp/map1.map");
}

}  // namespace
