// Building sectors: weapon levels by successes, practice and cheats; the stock and bonus figures and the
// seeker timer; gem values; gems on shuffled sites and white diamonds on free inner floor cells; switch binding; every
// shipped map with every recipe; and a map that cannot be played ending the game.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <utility>

#include "pylengine/scene.h"
#include "sector_world.h"

namespace {

using sector_test::SectorWorld;

// Indexed by the kind in a gem sprite's ID1, 1 to 6. Entry 0 fills the place of an empty slot and
// is never added up, since the loop below skips kind 0 first.
constexpr std::int32_t kGemValue[] = {0, 100, 200, 300, 500, 300, 500};

// Builds one sector per row and reads the levels back. Four successes still give levels 1 and 1
// under a most of 3, while five give 2 and 2 under 4. Code 2 lifts the pellet level to that most,
// code 1 the missile level. Practice expects levels 1 and 1 under a most of 5, whatever the
// successes and codes.
TEST_F(SectorWorld, WeaponLevelsFollowSuccessesPracticeAndCheats) {
    struct Case {
        std::int32_t Successes;
        bool Practice;
        std::vector<int> Codes;
        std::int32_t Pellet, Missile, Max;
    };
    // The rows with 17 successes pin how codes rank: with 1 and 8 the missile level stops at 4
    // although the most is 5, and adding code 9 brings 5 in spite of code 8. With no successes,
    // code 9 gives missile level 5 even above the sector's most of 3.
    const Case cases[] = {
        {0, false, {}, 1, 1, 3},           {4, false, {}, 1, 1, 3},         {5, false, {}, 2, 2, 4},
        {17, false, {}, 3, 3, 5},          {5, false, {2}, 4, 2, 4},        {5, false, {1}, 2, 4, 4},
        {17, false, {1, 8}, 3, 4, 5},      {17, false, {1, 8, 9}, 3, 5, 5}, {0, false, {9}, 1, 5, 3},
        {17, true, {1, 2, 8, 9}, 1, 1, 5}, {0, true, {}, 1, 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "successes " << c.Successes << " practice " << c.Practice);
        // The state is shared by all rows, so codes left on from one row would change the levels
        // of the next.
        state_.CheatCodes = {};
        // Codes are numbered from 1 and stored from 0: code 9 sets entry 8.
        for (const int code : c.Codes) state_.CheatCodes[static_cast<std::size_t>(code - 1)] = true;
        state_.Successes = c.Successes;
        state_.PracticeMode = c.Practice;
        Build();
        EXPECT_EQ(state_.Sector.PelletLevel, c.Pellet);
        EXPECT_EQ(state_.Sector.MissileLevel, c.Missile);
        EXPECT_EQ(state_.Sector.MaxWeaponLevel, c.Max);
    }
}

TEST_F(SectorWorld, ResetsTheCraftAndCarriesTheLastSectorFigures) {
    // A reference, so the figures read after Build are the ones it left in the state.
    vostrel::SectorState& s = state_.Sector;
    s.Shield = 3;
    s.SwitchesOn = 4;
    s.StalkerCount = 7;
    s.SeekerCount = 2;
    s.MissileStock = 0;
    s.ShieldPickUpsOut = 2;
    s.SectorBonus = 1234;
    s.SectorGemValue = 2000;
    s.SectorGemCount = 12;
    // The stock figures above and this pulse cell get values a fresh sector must not have, so a
    // field that Build fails to reset shows up below.
    s.EmpGrid[5][5] = vostrel::EmpCell{true, 99};
    Sprites().Enabled(60, true);
    Sprites().Enabled(194, true);
    // The seeker timer, off and on a long interval, comes back on at 5 seconds counted from the build.
    pyl::Timer& timer = Engine().Timer();
    pyl::Scene& scene = Engine().Scene();
    // Moves the test clock on and then runs a whole Begin and Render pair, so that the engine has
    // a frame in which to take up the new time.
    const auto frame = [&](std::int32_t ms) {
        clock_.Advance(ms);
        scene.Begin();
        scene.Render();
    };
    timer.Configure(4, 60000, false);
    // Three seconds pass before the build. If the interval were counted from Configure, the timer
    // would be due two seconds after the build and the check at 4999 ms would catch it.
    frame(3000);
    Build();
    EXPECT_TRUE(timer.Enabled(4));
    // The two frames pin the edge: 4999 ms after the build the timer is not yet due, and at
    // exactly 5000 ms it is.
    frame(4999);
    EXPECT_FALSE(timer.Check(4));
    frame(1);
    EXPECT_TRUE(timer.Check(4));
    EXPECT_EQ(s.Shield, 10);
    EXPECT_EQ(s.SwitchesOn, 0);
    EXPECT_EQ(s.StalkerCount, 0);
    EXPECT_EQ(s.SeekerCount, 0);
    EXPECT_EQ(s.MissileStock, 5);
    EXPECT_EQ(s.ShieldPickUpsOut, 0);
    EXPECT_EQ(s.LastSectorBonus, 1234);
    EXPECT_EQ(s.LastSectorGemValue, 2000);
    EXPECT_EQ(s.LastSectorGemCount, 12);
    EXPECT_FALSE(s.EmpGrid[5][5].Active);
    EXPECT_FALSE(Sprites().Enabled(60));
    EXPECT_FALSE(Sprites().Enabled(194));
}

// Adds up the placed gems independently of the builder and compares the result with its three
// figures. Three gems of kind 1 and two of kind 2 make 3 * 100 + 2 * 200 = 700, or 3 * 300 + 2 *
// 200 = 1300 with aqua gems.
TEST_F(SectorWorld, GemValuesSumToTheBonusAndAquaGemsAreWorthMore) {
    for (const bool aqua : {false, true}) {
        // Entry 12 is code 13. It changes the worth of kind 1 alone, from 100 to 300.
        state_.CheatCodes[12] = aqua;
        for (std::int32_t successes = 0; successes < 20; ++successes) {
            state_.Successes = successes;
            Build();
            std::int32_t sum = 0;
            std::int32_t gems = 0;
            for (std::int32_t i = vostrel::kGemFirst; i <= vostrel::kGemLast; ++i) {
                const std::int32_t kind = Sprites().ID1(i);
                // An ID1 of 0 marks an unused slot. Builds follow one another with different gem
                // counts, so a slot left over from a larger sector would spoil the sum here.
                if (kind == 0) continue;
                ASSERT_GE(kind, 1);
                ASSERT_LE(kind, 6);
                EXPECT_FALSE(Sprites().Enabled(i));
                ++gems;
                sum += (kind == 1 && aqua) ? 300 : kGemValue[kind];
            }
            EXPECT_EQ(sum, state_.Sector.SectorBonus);
            // Right after a build both figures are equal. Later bursts move SectorBonus, while
            // SectorGemValue keeps the starting figure.
            EXPECT_EQ(sum, state_.Sector.SectorGemValue);
            EXPECT_EQ(gems, state_.Sector.SectorGemCount);
        }
    }
}

TEST_F(SectorWorld, DiamondsStandOnDistinctInnerFloorCellsAndGemsOnShuffledSites) {
    std::set<std::int32_t> diamondCounts;
    bool countsDiffer = false;
    bool firstGemMoved = false;
    for (int round = 0; round < 10; ++round) {
        // Fixed seeds, 1 to 10, keep the draws repeatable, which the checks over all rounds at the
        // end depend on.
        vostrel::SeedGame(state_, static_cast<std::uint32_t>(round + 1));
        Build(round + 1);
        // Unshuffled, the first gem would always take the map's first gem site in scan order.
        std::pair<std::int32_t, std::int32_t> firstSite{-1, -1};
        for (std::int32_t y = 0; y < vostrel::kSectorRows && firstSite.first < 0; ++y) {
            for (std::int32_t x = 0; x < vostrel::kSectorColumns && firstSite.first < 0; ++x) {
                // Code 19 in the sector buffer is a gem site. Setting firstSite ends both loops,
                // as their conditions ask for a negative column.
                if (Map().GetBuffer(vostrel::kSectorBuffer, static_cast<float>(x), static_cast<float>(y)) == 19.0F)
                    firstSite = {x, y};
            }
        }
        // Dividing by the cell size of 40 and dropping the fraction turns a centre back into its
        // cell: 100 / 40 gives column 2, whose centre is 2 * 40 + 20 = 100.
        const std::pair<std::int32_t, std::int32_t> firstGem{
            static_cast<std::int32_t>(Sprites().X(vostrel::kGemFirst)) / 40,
            static_cast<std::int32_t>(Sprites().Y(vostrel::kGemFirst)) / 40};
        // A shuffle may leave the first gem on the first site by chance, so one round in which it
        // moved is enough.
        firstGemMoved = firstGemMoved || firstGem != firstSite;
        std::set<std::pair<std::int32_t, std::int32_t>> cells;
        std::int32_t count = 0;
        for (std::int32_t i = vostrel::kDiamondFirst; i <= vostrel::kDiamondLast; ++i) {
            if (Sprites().ID1(i) == 0) continue;
            ++count;
            EXPECT_EQ(Sprites().ID1(i), vostrel::kGemWhiteDiamond);
            const auto x = static_cast<std::int32_t>(Sprites().X(i)) / 40;
            const auto y = static_cast<std::int32_t>(Sprites().Y(i)) / 40;
            // The division above would hide an off-centre sprite: 345 also falls in column 8, but
            // that column's centre is 340.
            EXPECT_EQ(Sprites().X(i), static_cast<float>(x * 40 + 20));
            // The grid is 25 by 19 cells with a wall ring in columns 0 and 24 and rows 0 and 18,
            // which leaves columns 1 to 23 and rows 1 to 17.
            EXPECT_GE(x, 1);
            EXPECT_LE(x, 23);
            EXPECT_GE(y, 1);
            EXPECT_LE(y, 17);
            EXPECT_EQ(Map().GetBuffer(vostrel::kSectorBuffer, static_cast<float>(x), static_cast<float>(y)), 0.0F);
            EXPECT_TRUE(cells.emplace(x, y).second) << "two diamonds on " << x << "," << y;
            // DamageWall keeps a cell's damage total in this ID1, so a freshly built cell must
            // show 0.
            EXPECT_EQ(Map().ID1(static_cast<float>(x), static_cast<float>(y), vostrel::kSectorLayer), 0);
        }
        EXPECT_GE(count, 10);  // normal sector 1 draws 10 to 15
        EXPECT_LE(count, 15);
        diamondCounts.insert(count);
        countsDiffer = countsDiffer || count != state_.Sector.SectorGemCount;
    }
    // The diamond count is drawn over the whole range, apart from the number of mutant gems.
    EXPECT_GE(diamondCounts.size(), 3U);
    EXPECT_TRUE(countsDiffer);
    EXPECT_TRUE(firstGemMoved);
}

// After the second build the layer must still show the first sector's tiles, dimmed, while the
// switches, the start and the map index already belong to map 7.
TEST_F(SectorWorld, BindsTheSwitchesAndLeavesThePreviousSectorDimmed) {
    Build(1);
    // Every tile of the first built sector as layer 1 held it; the next sector shows them behind it.
    state_.Engine->Map().Value(3.0F, 3.0F, vostrel::kSectorLayer, 7.0F);
    // Taken after the write at (3, 3), so the hand-set 7 has to survive the second build as well.
    std::vector<float> before;
    for (std::int32_t y = 0; y < vostrel::kSectorRows; ++y) {
        for (std::int32_t x = 0; x < vostrel::kSectorColumns; ++x)
            before.push_back(Map().Value(static_cast<float>(x), static_cast<float>(y), vostrel::kSectorLayer));
    }
    state_.Sector.FirstSector = false;
    Build(7);
    // Runs through the cells in the order in which they were stored: with 25 columns, cell (3, 3)
    // is entry 3 * 25 + 3 = 78.
    std::size_t n = 0;
    for (std::int32_t y = 0; y < vostrel::kSectorRows; ++y) {
        for (std::int32_t x = 0; x < vostrel::kSectorColumns; ++x, ++n) {
            const auto fx = static_cast<float>(x);
            const auto fy = static_cast<float>(y);
            ASSERT_EQ(Map().Value(fx, fy, vostrel::kSectorLayer), before[n]);
            ASSERT_EQ(Map().Alpha(fx, fy, vostrel::kSectorLayer), 128.0F);
        }
    }
    // Map 7's switches in scan order: (5, 5), (19, 5), (5, 13), (19, 13).
    const std::pair<float, float> switches[] = {{5, 5}, {19, 5}, {5, 13}, {19, 13}};
    // Sprites 195 to 198 stand for the four switches. Data 1 and 2 hold the column and row of the
    // switch, not pixels, and the sprites stay off after the build.
    for (std::int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(Sprites().Data(195 + i, 1), switches[i].first);
        EXPECT_EQ(Sprites().Data(195 + i, 2), switches[i].second);
        EXPECT_FALSE(Sprites().Enabled(195 + i));
    }
    // The start is kept in pixels, as the centre of cell (1, 17): 60 and 700.
    EXPECT_EQ(state_.Sector.StartX, 1 * 40 + 20);
    EXPECT_EQ(state_.Sector.StartY, 17 * 40 + 20);
    EXPECT_EQ(state_.MapIndex, 1);
}

TEST_F(SectorWorld, MapIndexWrapsAfterTheTenth) {
    // Fills the order with 10 down to 1, so that a place in the order cannot be mistaken for a map
    // number: place 1 holds map 10.
    for (std::int32_t i = 0; i < vostrel::kMapCount; ++i) state_.MapOrder[static_cast<std::size_t>(i)] = 10 - i;
    state_.MapIndex = 10;
    // BuildSector moves MapIndex on before it picks the map, and MapIndex counts places from 1.
    // From 10 it goes to 1 and reads MapOrder[0].
    ASSERT_TRUE(vostrel::BuildSector(state_));
    EXPECT_EQ(state_.MapIndex, 1);
    // Map 10 comes from mapx.map.
    const vostrel::SectorGrid mapX = sector_test::ReadTextMap(sector_test::ShippedMapText("x"));
    for (std::int32_t y = 0; y < vostrel::kSectorRows; ++y) {
        for (std::int32_t x = 0; x < vostrel::kSectorColumns; ++x)
            ASSERT_EQ(Map().GetBuffer(vostrel::kSectorBuffer, static_cast<float>(x), static_cast<float>(y)),
                      mapX.At(x, y));
    }
    // The step from 9 to 10 must not wrap, because place 10 is still part of the order.
    state_.MapIndex = 9;
    ASSERT_TRUE(vostrel::BuildSector(state_));
    EXPECT_EQ(state_.MapIndex, 10);
}

// Ten recipes of type 1 and twenty each of types 2 and 3, on ten maps, make 500 builds.
TEST_F(SectorWorld, EveryShippedMapTakesEveryRecipe) {
    for (std::int32_t type = 1; type <= 3; ++type) {
        const std::int32_t sectors = type == 1 ? 10 : 20;
        for (std::int32_t sector = 1; sector <= sectors; ++sector) {
            const vostrel::SectorRecipe& recipe =
                state_.Sector.Recipes[static_cast<std::size_t>(type)][static_cast<std::size_t>(sector)];
            for (std::int32_t map = 1; map <= 10; ++map) {
                SCOPED_TRACE(testing::Message() << "type " << type << " sector " << sector << " map " << map);
                state_.LevelType = type;
                // The sector being built is one past the successes, so sector 1 needs 0.
                state_.Successes = sector - 1;
                Build(map);
                std::array<std::int32_t, 7> counts{};
                for (std::int32_t i = vostrel::kGemFirst; i <= vostrel::kGemLast; ++i) {
                    const std::int32_t kind = Sprites().ID1(i);
                    if (kind == 0) continue;
                    ++counts[static_cast<std::size_t>(kind)];
                    const auto x = static_cast<std::int32_t>(Sprites().X(i)) / 40;
                    const auto y = static_cast<std::int32_t>(Sprites().Y(i)) / 40;
                    ASSERT_EQ(Map().GetBuffer(vostrel::kSectorBuffer, static_cast<float>(x), static_cast<float>(y)),
                              19.0F);
                }
                std::int32_t total = 0;
                // The colour ranges and the total range must hold together. In type 1, sector 9,
                // the least counts add up to 9 and the greatest to 16, yet the total has to stay
                // within 10 to 15, so drawing each colour on its own would not be enough.
                for (std::size_t c = 1; c <= 6; ++c) {
                    EXPECT_GE(counts[c], recipe.GemMin[c]);
                    EXPECT_LE(counts[c], recipe.GemMax[c]);
                    total += counts[c];
                }
                EXPECT_GE(total, recipe.MinGems);
                EXPECT_LE(total, recipe.MaxGems);
                EXPECT_EQ(total, state_.Sector.SectorGemCount);
            }
        }
    }
}

TEST_F(SectorWorld, AMissingOrBrokenMapEndsTheGameWithALogLine) {
    const std::string path = vostrel::SectorMapPath(state_.Paths.MediaFolder(), 4);
    std::filesystem::remove(path);
    // Index 0 makes the next build take MapOrder[0], which must name the same map 4 as the path
    // above.
    state_.MapIndex = 0;
    state_.MapOrder[0] = 4;
    EXPECT_FALSE(vostrel::BuildSector(state_));
    EXPECT_NE(LogText().find("BuildSector: sector map missing or damaged: " + path), std::string::npos);

    // A map that loads but has lost a switch.
    pyl::Map& map = Map();
    map.Init(40, 40, 25, 19, 240, 240, 6, 6, 1, 1, 1);
    for (std::int32_t y = 0; y < 19; ++y) {
        for (std::int32_t x = 0; x < 25; ++x) {
            // Walls around bare floor: the file has the right size and loads, but with codes 0 and
            // 1 alone it holds no switch, so the refusal has to come from checking the cells.
            const bool ring = x == 0 || y == 0 || x == 24 || y == 18;
            map.Value(static_cast<float>(x), static_cast<float>(y), vostrel::kSectorLayer, ring ? 1.0F : 0.0F);
        }
    }
    // Puts a file back at the path removed above, so that this second failure is not another
    // missing file.
    ASSERT_TRUE(map.SaveMap(path));
    // Set again so that this build also takes map 4, whatever the failed one did to the index.
    state_.MapIndex = 0;
    EXPECT_FALSE(vostrel::BuildSector(state_));
}

}  // namespace
