// Building a sector: craft values and counters, the next map of the map order, the gem mix of the
// recipe on the shuffled gem sites, and the white diamonds on free inner floor cells.
#include <cmath>
#include <utility>

#include "actors/sector_actors.h"
#include "actors/sector_recipes.h"
#include "maps/map_file_check.h"
#include "pylengine/lib.h"
#include "pylengine/map.h"
#include "pylengine/pylarn_engine.h"
#include "pylengine/sprite.h"
#include "pylengine/sprite_define.h"
#include "pylengine/timer.h"
#include "shell/sprite_sheet.h"

namespace vostrel {

namespace {

// Turns a recipe and a map into a sector ready to play. BuildSector resets the craft, picks the
// recipe, loads the map into the layer and copies it to the buffer; from then on tile codes are
// read from the buffer, because the layer gets the previous sector's tiles back. The scan collects
// gem sites, the start cell and the switches, DrawGemMix sets how many gems of each colour go on
// the shuffled sites, and the diamonds follow on free floor. Recipe and map must both pass before
// any gem is placed.
constexpr std::int32_t kGemValues[kGemColours + 1] = {0, 100, 200, 300, 500, 300, 500};
constexpr std::int32_t kMaxDiamonds = kDiamondLast - kDiamondFirst + 1;
// A diamond cell is searched at random; a map without room would otherwise never let the search end.
constexpr std::int32_t kDiamondTries = 10000;

// X and Y are cell numbers, not pixels. Filled tells a site found on the map from an unused array
// entry, which the shuffle can move to any place.
struct GemSite {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    bool Filled = false;
};

// Levels rise by one every five sectors won: 0 to 4 wins give level 1 with a limit of 3, 5 to 9
// give 2 with 4, and from 10 on 3 with 5. Practice returns early, so the cheats below do not touch
// its levels.
void SetWeaponLevels(GameState& state) {
    SectorState& s = state.Sector;
    if (state.PracticeMode) {
        s.PelletLevel = 1;
        s.MissileLevel = 1;
        s.MaxWeaponLevel = 5;
        return;
    }
    const std::int32_t n = state.Successes / 5;
    s.PelletLevel = std::min(n + 1, 3);
    s.MissileLevel = std::min(n + 1, 3);
    s.MaxWeaponLevel = std::min(n + 3, 5);
    if (CheatOn(state, CheatCode::FullPellets)) s.PelletLevel = s.MaxWeaponLevel;
    if (CheatOn(state, CheatCode::FullMissiles)) {
        s.MissileLevel = s.MaxWeaponLevel;
        if (s.MissileLevel == 5 && CheatOn(state, CheatCode::NoGrenades)) s.MissileLevel = 4;
    }
    // Tested last so that it wins over NoGrenades, and it sets 5 even where the limit is lower.
    if (CheatOn(state, CheatCode::Grenades)) s.MissileLevel = 5;
}

// The leasts add up to 6 and the mosts to 30, so each total from 15 to 20 can be reached by
// DrawGemMix.
SectorRecipe PracticeRecipe() {
    SectorRecipe recipe;
    recipe.MinGems = 15;
    recipe.MaxGems = 20;
    for (std::size_t c = 1; c <= kGemColours; ++c) {
        recipe.GemMin[c] = 1;
        recipe.GemMax[c] = 5;
    }
    return recipe;
}

std::int32_t BufferCode(pyl::Map& map, std::int32_t x, std::int32_t y) {
    return static_cast<std::int32_t>(
        std::lround(map.GetBuffer(kSectorBuffer, static_cast<float>(x), static_cast<float>(y))));
}

// The colour counts of the sector: each colour's least, then random colours raised up to their most
// until the drawn total is reached.
std::array<std::int32_t, kGemColours + 1> DrawGemMix(pyl::Lib& lib, const SectorRecipe& recipe) {
    std::array<std::int32_t, kGemColours + 1> counts{};
    std::int32_t total = 0;
    std::int32_t most = 0;
    for (std::size_t c = 1; c <= kGemColours; ++c) {
        counts[c] = recipe.GemMin[c];
        total += counts[c];
        most += recipe.GemMax[c];
    }
    // A target no colour mix can reach would never end the draw.
    const std::int32_t target = std::min(lib.GetNumber(recipe.MinGems, recipe.MaxGems), most);
    // A draw of a colour already at its most is dropped and drawn again. For light sector 1 the
    // count starts at 5 yellow; with a target of 8 only draws of yellow count, three of them.
    // Where the leasts already pass the target, as in normal sector 15 (16 against a drawn 15),
    // the loop does not run and the leasts stand.
    while (total < target) {
        const auto c = static_cast<std::size_t>(lib.GetNumber(1, kGemColours));
        if (counts[c] < recipe.GemMax[c]) {
            ++counts[c];
            ++total;
        }
    }
    return counts;
}

}  // namespace

std::string SectorMapPath(const std::string& mediaFolder, std::int32_t mapNumber) {
    const std::string name = mapNumber < 10 ? std::to_string(mapNumber) : std::string("x");
    return mediaFolder + "/map" + name + ".map";
}

// A false result does not undo anything: the craft values and counters are already reset by then,
// and after a map failure MapIndex has moved on too.
bool BuildSector(GameState& state) {
    SectorState& s = state.Sector;
    pyl::PylarnEngine& engine = *state.Engine;
    pyl::Lib& lib = engine.Lib();
    pyl::Map& map = engine.Map();
    pyl::Sprite& sprite = engine.Sprite();

    s.Shield = 10;
    s.SwitchesOn = 0;
    s.StalkerCount = 0;
    s.SeekerCount = 0;
    engine.Timer().Configure(kTimerSeekerLaunch, 5000, true);
    SetWeaponLevels(state);

    s.ShieldPickUpsOut = 0;
    s.MissilePickUpsOut = 0;
    s.MissileStock = 5;
    // The old totals are kept before they are zeroed; SectorBonus must start at 0 because the gem
    // placement below adds to it.
    s.LastSectorBonus = std::exchange(s.SectorBonus, 0);
    s.LastSectorGemValue = std::exchange(s.SectorGemValue, 0);
    s.LastSectorGemCount = std::exchange(s.SectorGemCount, 0);
    for (std::int32_t i = kPlayerShotFirst; i <= kEnemyShotLast; ++i) sprite.Enabled(i, false);

    SectorRecipe recipe;
    if (state.PracticeMode) {
        recipe = PracticeRecipe();
    } else if (const SectorRecipe* found = FindRecipe(s.Recipes, state.LevelType, state.Successes + 1)) {
        recipe = *found;
    }
    // Catches two cases: no record found, and a record inside the table that was never filled.
    // Light sector 11 is of the second kind, so a null test alone would let it through.
    if (recipe.MaxGems < 1) {
        state.Log("BuildSector: no sector recipe for level type " + std::to_string(state.LevelType) + ", sector " +
                  std::to_string(state.Successes + 1));
        return false;
    }

    // Must run before the map is loaded, which replaces the tiles in this layer.
    if (!s.FirstSector) {
        for (std::int32_t y = 0; y < kSectorRows; ++y) {
            for (std::int32_t x = 0; x < kSectorColumns; ++x) {
                s.PrevMapTiles[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] =
                    map.Value(static_cast<float>(x), static_cast<float>(y), kSectorLayer);
            }
        }
    }

    ++state.MapIndex;
    // MapIndex counts from 1 and starts over after the last map, while MapOrder is indexed from 0.
    if (state.MapIndex > kMapCount || state.MapIndex < 1) state.MapIndex = 1;
    const std::int32_t mapNumber = state.MapOrder[static_cast<std::size_t>(state.MapIndex - 1)];
    const std::string path = SectorMapPath(state.Paths.MediaFolder(), mapNumber);
    // The map is loaded and held against the sector rules in one go; a sector is never built on a
    // half-filled or foreign map.
    if (!SectorMapFilePasses(map, path)) {
        state.Log("BuildSector: sector map missing or damaged: " + path);
        return false;
    }
    map.SetDrawArea(12, 4, kSectorColumns, kSectorRows);
    map.ScreenX(12);
    map.ScreenY(4);
    // This copy has to be made before the scan, which overwrites the layer cell by cell.
    static_cast<void>(map.MapToBuffer(kSectorBuffer, kSectorLayer));

    std::array<GemSite, kSectorGemSites> sites{};
    std::size_t siteCount = 0;
    for (std::int32_t y = 0; y < kSectorRows; ++y) {
        for (std::int32_t x = 0; x < kSectorColumns; ++x) {
            const auto fx = static_cast<float>(x);
            const auto fy = static_cast<float>(y);
            map.Value(fx, fy, kSectorLayer, s.PrevMapTiles[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)]);
            map.Alpha(fx, fy, kSectorLayer, 128.0F);
            // A cell's ID1 is the damage total DamageWall adds to, so damage from the sector
            // before must not stay on the new walls.
            map.ID1(fx, fy, kSectorLayer, 0);
            const std::int32_t code = BufferCode(map, x, y);
            if (code == kTileGemSite && siteCount < sites.size()) {
                sites[siteCount++] = GemSite{x, y, true};
            } else if (code == kTileStart) {
                s.StartX = CellCentre(x);
                s.StartY = CellCentre(y);
            } else if (code == kTileSwitch && s.SwitchesOn < kSectorSwitches) {
                // During the scan SwitchesOn counts the switches found, so the third one gets
                // kSwitchSpriteFirst + 2. The clean-up loop after the scan needs that count too,
                // and only then does it go back to 0.
                const std::int32_t switchSprite = kSwitchSpriteFirst + s.SwitchesOn;
                sprite.Enabled(switchSprite, false);
                sprite.Data(switchSprite, kSwitchColumn, fx);
                sprite.Data(switchSprite, kSwitchRow, fy);
                ++s.SwitchesOn;
            }
        }
    }
    // Switch sprites no cell was bound to carry nothing over from an earlier sector.
    for (std::int32_t i = kSwitchSpriteFirst + s.SwitchesOn; i < kSwitchSpriteFirst + kSectorSwitches; ++i) {
        sprite.Enabled(i, false);
        sprite.Data(i, kSwitchColumn, 0.0F);
        sprite.Data(i, kSwitchRow, 0.0F);
    }

    for (std::int32_t i = kShieldPickUpFirst; i <= kMissilePickUpLast; ++i) sprite.Enabled(i, false);
    s.SwitchesOn = 0;

    for (int swap = 0; swap < 100; ++swap) {
        const std::int32_t i = lib.GetNumber(1, kSectorGemSites);
        const std::int32_t j = lib.GetNumber(1, kSectorGemSites);
        std::swap(sites[static_cast<std::size_t>(i - 1)], sites[static_cast<std::size_t>(j - 1)]);
    }

    const std::array<std::int32_t, kGemColours + 1> counts = DrawGemMix(lib, recipe);

    for (std::int32_t i = kGemFirst; i <= kGemLast; ++i) {
        sprite.Enabled(i, false);
        sprite.ID1(i, kGemNone);
        sprite.ID2(i, 0);
        for (std::int32_t slot = 1; slot <= kGemDataCleared; ++slot) sprite.Data(i, slot, 0.0F);
    }

    const bool aqua = CheatOn(state, CheatCode::AquaMines);
    std::size_t entry = 0;
    std::int32_t placed = 0;
    for (std::int32_t c = 1; c <= kGemColours; ++c) {
        // The entry counter runs on across the colours, so no site gets two gems: after 5 yellow
        // gems, green starts at entry 5. An unfilled site still uses up one of the colour's count,
        // which is why the sector's gem count comes from `placed` and not from the draw.
        for (std::int32_t n = 0; n < counts[static_cast<std::size_t>(c)] && entry < sites.size(); ++n, ++entry) {
            const GemSite& site = sites[entry];
            if (!site.Filled) continue;
            const std::int32_t gem = kGemFirst + static_cast<std::int32_t>(entry);
            const char* definition =
                (c == kGemYellow && aqua) ? kSheetGemAqua : kGemSheetNames[static_cast<std::size_t>(c)];
            static_cast<void>(engine.SpriteDefine().Activate(gem, definition, static_cast<float>(CellCentre(site.X)),
                                                             static_cast<float>(CellCentre(site.Y)), false));
            sprite.ID1(gem, c);
            s.SectorBonus += (c == kGemYellow && aqua) ? 300 : kGemValues[c];
            ++placed;
        }
    }
    s.SectorGemCount = placed;
    s.SectorGemValue = s.SectorBonus;

    // A second draw from the same range as the gems, so the number of diamonds can differ from the
    // number of gems.
    const std::int32_t wanted = std::min(lib.GetNumber(recipe.MinGems, recipe.MaxGems), kMaxDiamonds);
    std::array<std::pair<std::int32_t, std::int32_t>, kMaxDiamonds> diamonds{};
    std::int32_t diamondCount = 0;
    for (std::int32_t i = 0; i < wanted; ++i) {
        for (std::int32_t tries = 0; tries < kDiamondTries; ++tries) {
            const std::int32_t x = lib.GetNumber(1, kSectorColumns - 2);
            const std::int32_t y = lib.GetNumber(1, kSectorRows - 2);
            const auto fx = static_cast<float>(x);
            const auto fy = static_cast<float>(y);
            // ID1 marks a cell as taken, so two diamonds cannot share it. If all tries fail, this
            // diamond is left out and the next one is still tried.
            if (BufferCode(map, x, y) == kTileFloor && map.ID1(fx, fy, kSectorLayer) == 0) {
                map.ID1(fx, fy, kSectorLayer, 1);
                diamonds[static_cast<std::size_t>(diamondCount++)] = {x, y};
                break;
            }
        }
    }
    for (std::int32_t i = 0; i < kMaxDiamonds; ++i) {
        const std::int32_t diamond = kDiamondFirst + i;
        sprite.Enabled(diamond, false);
        sprite.ID1(diamond, kGemNone);
        sprite.Data(diamond, kGemLastAttackTick, 0.0F);
        if (i >= diamondCount) continue;
        const auto [x, y] = diamonds[static_cast<std::size_t>(i)];
        static_cast<void>(engine.SpriteDefine().Activate(diamond, kSheetGemWhite, static_cast<float>(CellCentre(x)),
                                                         static_cast<float>(CellCentre(y)), false));
        sprite.ID1(diamond, kGemWhiteDiamond);
        // The mark is taken back, since ID1 counts wall damage during play.
        map.ID1(static_cast<float>(x), static_cast<float>(y), kSectorLayer, 0);
    }

    // Cells armed in the sector before would pop in this one.
    for (auto& column : s.EmpGrid) column.fill(EmpCell{});
    return true;
}

}  // namespace vostrel
