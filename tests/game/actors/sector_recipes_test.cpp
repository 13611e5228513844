// The recipe table's fifty records field by field, its invariants and its marked edge records, the code penalties,
// and the sector map file names.
#include "actors/sector_recipes.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <string_view>

#include "actors/code_penalties.h"
#include "actors/sector_actors.h"

namespace {

using vostrel::FindRecipe;
using vostrel::RecipeTable;
using vostrel::SectorRecipe;

// The table starts zeroed before it is filled. Colour and sector numbers count from 1, so entry 0
// of the arrays holds no record of its own.
RecipeTable Table() {
    RecipeTable table{};
    vostrel::InitSectorRecipes(table);
    return table;
}

// Skips entry 0, since colours count from 1. For type 1, sector 3, the greatest counts give 3 + 5
// + 3 = 11.
std::int32_t Sum(const std::array<std::int32_t, vostrel::kGemColours + 1>& values) {
    return std::accumulate(values.begin() + 1, values.end(), 0);
}

// One record as the design table writes it: the total range, then yellow, green, red, purple, orange and
// black, each "least-most" or one number for both, with '*' on a colour met for the first time.
struct RecipeText {
    std::int32_t Type, Sector;
    const char* Gems;
    // Counted from 0, unlike the recipe's own arrays: Colours[0] is yellow, which the recipe keeps
    // at entry 1.
    std::array<const char*, vostrel::kGemColours> Colours;
};

// A second writing of the table, compared with the built one field by field. The position of a
// text decides its colour: in type 1, sector 6, "1-3*" stands fifth, so orange has 1 to 3 gems and
// is new there.
constexpr RecipeText kRecipeTexts[] = {
    {1, 1, "5-10", {"5-10*", "0", "0", "0", "0", "0"}},
    {1, 2, "5-10", {"2-4", "3-6*", "0", "0", "0", "0"}},
    {1, 3, "5-10", {"1-3", "3-5", "1-3*", "0", "0", "0"}},
    {1, 4, "10-15", {"2-4", "5-8", "3-5", "0", "0", "0"}},
    {1, 5, "10-15", {"2-4", "5-8", "3-5", "0", "0", "0"}},
    {1, 6, "10-15", {"2-4", "3-5", "3-5", "0", "1-3*", "0"}},
    {1, 7, "10-15", {"2-4", "3-5", "3-5", "0", "2-5", "0"}},
    {1, 8, "10-15", {"2-4", "3-5", "3-5", "0", "2-5", "0"}},
    {1, 9, "10-15", {"2-5", "3-5", "0", "1*", "3-5", "0"}},
    {1, 10, "15-20", {"2-4", "3-5", "3-5", "1-2", "3-5", "0"}},
    {2, 1, "10-15", {"10-16*", "0", "0", "0", "0", "0"}},
    {2, 2, "10-15", {"3-6", "5-10*", "0", "0", "0", "0"}},
    {2, 3, "10-15", {"2-4", "5-7", "3-5*", "0", "0", "0"}},
    {2, 4, "15-20", {"2-5", "5-8", "5-8", "0", "0", "0"}},
    {2, 5, "15-20", {"2-5", "5-8", "5-8", "0", "0", "0"}},
    {2, 6, "10-15", {"2-4", "3-6", "3-5", "1*", "0", "0"}},
    {2, 7, "15-20", {"2-5", "5-8", "3-6", "1-2", "0", "0"}},
    {2, 8, "15-20", {"2-4", "5-7", "3-6", "3-4", "0", "0"}},
    {2, 9, "10-15", {"2-4", "3-5", "3-5", "0", "2*", "0"}},
    {2, 10, "15-20", {"2-4", "5-7", "3-6", "0", "2-4", "0"}},
    {2, 11, "15-20", {"2-4", "5-7", "4-6", "2-4", "2-4", "0"}},
    {2, 12, "10-15", {"2-4", "4-6", "1-3", "0", "2-4", "1*"}},
    {2, 13, "15-20", {"2-4", "3-6", "3-5", "0", "2-4", "2"}},
    {2, 14, "15-20", {"2-4", "3-6", "3-5", "1", "2-4", "1"}},
    {2, 15, "15-20", {"1-3", "5-7", "5-7", "2-4", "2-4", "1"}},
    {2, 16, "15-20", {"1-2", "5-7", "5-7", "2-3", "3-5", "1-3"}},
    {2, 17, "15-20", {"0", "5-7", "5-7", "2-3", "3-5", "2-3"}},
    {2, 18, "15-20", {"5-7", "5-7", "0", "0", "3-5", "3-4"}},
    {2, 19, "15-20", {"0", "5-7", "3-5", "5-7", "2-4", "0"}},
    {2, 20, "20", {"0", "3-5", "3-5", "5", "3-5", "3"}},
    {3, 1, "15-20", {"3-5", "4-7", "4-7", "2-4", "0", "0"}},
    {3, 2, "15-20", {"0", "4-7", "4-7", "2-4", "3-5", "0"}},
    {3, 3, "15-20", {"0", "4-7", "5-8", "1-2", "2-4", "0"}},
    {3, 4, "15-20", {"0", "4-7", "5-8", "0", "2-4", "1-2"}},
    {3, 5, "15-20", {"10-15", "0", "0", "5-10", "0", "0"}},
    {3, 6, "15-20", {"0", "5-10", "5-10", "0", "5-10", "0"}},
    {3, 7, "15-20", {"0", "10-15", "0", "5-10", "0", "0"}},
    {3, 8, "15-20", {"0", "4-7", "5-8", "0", "2-4", "1-2"}},
    {3, 9, "15-20", {"0", "5-8", "0", "0", "5-8", "3-5"}},
    {3, 10, "15-20", {"2-4", "3-5", "3-5", "2-4", "2-4", "1-2"}},
    {3, 11, "15-20", {"0", "4-7", "4-7", "2-4", "3-5", "0"}},
    {3, 12, "15-20", {"0", "0", "8-11", "5-10", "0", "0"}},
    {3, 13, "15-20", {"2-4", "3-5", "3-5", "0", "2-5", "2"}},
    {3, 14, "15-20", {"0", "5-7", "5-7", "1", "3-5", "1"}},
    {3, 15, "10", {"0", "0", "0", "0", "0", "10-11"}},
    {3, 16, "10-15", {"3-6", "3-5", "3-5", "0", "0", "0"}},
    {3, 17, "15-20", {"0", "5-7", "5-7", "2-3", "3-5", "2-3"}},
    {3, 18, "10-15", {"0", "0", "0", "5-11", "0", "3-5"}},
    {3, 19, "15-20", {"0", "5-7", "3-5", "5-7", "0", "2-4"}},
    {3, 20, "20", {"0", "3-5", "3-5", "5", "3-5", "3"}},
};

// "a-b" gives (a, b), "a" gives (a, a); a trailing '*' marks a new colour.
struct Range {
    std::int32_t Least, Most;
    bool New;
};
// "5-10*" loses its star and gives 5, 10 and new; "1*" gives 1, 1 and new. Empty text has no
// number to read, and std::stoi throws.
Range ParseRange(std::string_view text) {
    Range range{0, 0, false};
    if (!text.empty() && text.back() == '*') {
        range.New = true;
        text.remove_suffix(1);
    }
    // Without a dash find returns npos, substr then takes the whole text, and the one number
    // serves as both ends.
    const std::size_t dash = text.find('-');
    const std::string least(text.substr(0, dash));
    range.Least = std::stoi(least);
    range.Most = dash == std::string_view::npos ? range.Least : std::stoi(std::string(text.substr(dash + 1)));
    return range;
}

// Checks that a draw can meet each record at all: no range is reversed, and the colour ranges
// leave room for the total.
TEST(SectorRecipes, EveryWrittenRecordCanBeBuilt) {
    const RecipeTable table = Table();
    int written = 0;
    for (std::int32_t type = 1; type <= 3; ++type) {
        for (std::int32_t sector = 1; sector <= 20; ++sector) {
            const SectorRecipe& r = *FindRecipe(table, type, sector);
            SCOPED_TRACE(testing::Message() << "type " << type << " sector " << sector);
            // Type 1 ends at sector 10. Its records 11 to 20 can still be looked up, so FindRecipe
            // does not return null for them, but they must be empty.
            if (type == 1 && sector > 10) {
                EXPECT_EQ(r.MaxGems, 0);
                EXPECT_EQ(Sum(r.GemMax), 0);
                continue;
            }
            ++written;
            for (std::size_t c = 1; c <= vostrel::kGemColours; ++c) EXPECT_LE(r.GemMin[c], r.GemMax[c]);
            EXPECT_LE(r.MinGems, r.MaxGems);
            // If the least counts alone came to more than the greatest total, no draw could
            // satisfy both. Type 2, sector 15, needs at least 1 + 5 + 5 + 2 + 2 + 1 = 16 gems and
            // may have 20.
            EXPECT_LE(Sum(r.GemMin), r.MaxGems);
            EXPECT_LE(r.MaxGems, 20);
            // The colours together must be able to reach the greatest total. Type 1, sector 1,
            // just does, with 10 yellow gems for a total of 10.
            EXPECT_GE(Sum(r.GemMax), r.MaxGems);
            EXPECT_EQ(r.GemIsNew[0], false);
        }
    }
    // Ten records of type 1 and twenty each of types 2 and 3. The count shows that the loop did
    // not pass over a written record as empty.
    EXPECT_EQ(written, 50);
    // Type 0 and sector 21 lie just outside the table and give null, which callers must test for
    // before they use the result.
    EXPECT_EQ(FindRecipe(table, 0, 1), nullptr);
    EXPECT_EQ(FindRecipe(table, 2, 21), nullptr);
}

TEST(SectorRecipes, EveryWrittenRecordHoldsItsCounts) {
    const RecipeTable table = Table();
    for (const RecipeText& text : kRecipeTexts) {
        SCOPED_TRACE(testing::Message() << "type " << text.Type << " sector " << text.Sector);
        const SectorRecipe& r = *FindRecipe(table, text.Type, text.Sector);
        const Range gems = ParseRange(text.Gems);
        EXPECT_EQ(r.MinGems, gems.Least);
        EXPECT_EQ(r.MaxGems, gems.Most);
        // The recipe counts colours from 1 and the text from 0, hence c - 1.
        for (std::size_t c = 1; c <= vostrel::kGemColours; ++c) {
            const Range colour = ParseRange(text.Colours[c - 1]);
            EXPECT_EQ(r.GemMin[c], colour.Least) << "colour " << c;
            EXPECT_EQ(r.GemMax[c], colour.Most) << "colour " << c;
            EXPECT_EQ(r.GemIsNew[c], colour.New) << "colour " << c;
        }
    }
}

// Pins the records where the colour ranges and the total range pull against each other, and then
// the full set of new-colour marks.
TEST(SectorRecipes, MarkedRecordsHoldTheirCounts) {
    const RecipeTable table = Table();
    const SectorRecipe& heavy15 = *FindRecipe(table, 3, 15);
    EXPECT_EQ(heavy15.MinGems, 10);
    EXPECT_EQ(heavy15.MaxGems, 10);
    EXPECT_EQ(heavy15.GemMin[vostrel::kGemBlack], 10);
    EXPECT_EQ(heavy15.GemMax[vostrel::kGemBlack], 11);
    // The least counts add up to 10 and black alone accounts for them. With the total also fixed
    // at 10, the sector always has ten black gems, and the eleventh that the black range allows
    // cannot occur.
    EXPECT_EQ(Sum(heavy15.GemMin), 10);
    for (const std::int32_t type : {2, 3}) {
        // Equal ends fix the total at 20. In type 2 the least counts add up to 17 and the greatest
        // to 23, so the draw has to land on 20 between them.
        EXPECT_EQ(FindRecipe(table, type, 20)->MinGems, 20);
        EXPECT_EQ(FindRecipe(table, type, 20)->MaxGems, 20);
    }
    const SectorRecipe& light1 = *FindRecipe(table, 1, 1);
    EXPECT_EQ(light1.GemMin[1], 5);
    EXPECT_EQ(light1.GemMax[1], 10);
    EXPECT_EQ(Sum(light1.GemMax), 10);
    // Yellow may go up to 16 although the sector's total stops at 15, so here the total is the
    // tighter limit.
    EXPECT_EQ(FindRecipe(table, 2, 1)->GemMax[1], 16);
    // The least counts already exceed the record's least total of 15, so its real range is 16 to
    // 20.
    EXPECT_EQ(Sum(FindRecipe(table, 2, 15)->GemMin), 16);

    // The colours each level type introduces, by sector.
    struct NewColour {
        std::int32_t Type, Sector, Colour;
    };
    // Type 1 brings in orange (5) before purple (4), type 2 the other way round. Type 3 introduces
    // none, so it has no row here.
    const NewColour news[] = {{1, 1, 1}, {1, 2, 2}, {1, 3, 3}, {1, 6, 5}, {1, 9, 4}, {2, 1, 1},
                              {2, 2, 2}, {2, 3, 3}, {2, 6, 4}, {2, 9, 5}, {2, 12, 6}};
    int marked = 0;
    for (std::int32_t type = 1; type <= 3; ++type) {
        for (std::int32_t sector = 1; sector <= 20; ++sector) {
            for (std::int32_t c = 1; c <= 6; ++c) marked += FindRecipe(table, type, sector)->GemIsNew[c] ? 1 : 0;
        }
    }
    // As many marks as rows, together with a mark found for each of these distinct rows, rules out
    // a stray mark elsewhere in the table.
    EXPECT_EQ(marked, static_cast<int>(std::size(news)));
    for (const NewColour& n : news) EXPECT_TRUE(FindRecipe(table, n.Type, n.Sector)->GemIsNew[n.Colour]);
    // Black never appears in type 1, which is why that type has five new colours and type 2 has
    // six.
    for (std::int32_t sector = 1; sector <= 10; ++sector) EXPECT_EQ(FindRecipe(table, 1, sector)->GemMax[6], 0);
}

// Each active code takes its share from what the row before it left, and the result is rounded to
// a whole number before the next row.
TEST(CodePenalties, CompoundInTableOrderWithRoundingAfterEachRow) {
    std::array<bool, vostrel::kCheatCodeCount> codes{};
    EXPECT_FALSE(vostrel::AnyPenalizedCodeActive(codes));
    EXPECT_EQ(vostrel::ApplyCodePenalties(codes, 10000), 10000);
    // Codes 6, 8 and 13 cost nothing: with all three on, no penalised code is reported and the
    // bonus stays whole.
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
    // Code 2 is still on, so both rows apply: 1000 becomes 900, and 45 % off that leaves 495.
    // Adding the two rates first would take 55 % and leave 450.
    EXPECT_EQ(vostrel::ApplyCodePenalties(codes, 1000), 495);
}

// Map 10 is the one exception to naming by number, so its file is mapx.map and not map10.map. The
// folder is passed without a trailing slash.
TEST(SectorMapPath, NamesMapsOneToNineByNumberAndTenAsX) {
    EXPECT_EQ(vostrel::SectorMapPath("/cache/temp", 7), "/cache/temp/map7.map");
    EXPECT_EQ(vostrel::SectorMapPath("/cache/temp", 10), "/cache/temp/mapx.map");
    EXPECT_EQ(vostrel::SectorMapPath("/cache/temp", 1), "/cache/temp/map1.map");
}

}  // namespace
