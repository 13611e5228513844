// A headless game with everything sector play needs: the engine on a manual clock, the game's sprite
// definitions, timers and explosion pool, the recipes, and the ten shipped sector maps written as map
// files into the media work folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "actors/gem_attack.h"
#include "actors/sector_actors.h"
#include "actors/sector_recipes.h"
#include "pylengine/map.h"
#include "pylengine/pylarn_engine.h"
#include "pylengine/sprite.h"
#include "pylengine/sprite_define.h"
#include "pylengine/sprite_pfx.h"
#include "pylengine/timer.h"
#include "pylplatform/system/clock.h"
#include "shell/engine_startup.h"
#include "shell/game_state.h"
#include "shell/resource_stages.h"
#include "shell/sprite_sheet.h"
#include "temp_dir.h"

namespace sector_test {

// The tile codes of a shipped map's text form (every wall as wall tile 1).
inline vostrel::SectorGrid ReadTextMap(const std::string& path) {
    std::ifstream in(path);
    vostrel::SectorGrid grid;
    std::string line;
    std::int32_t y = 0;
    while (std::getline(in, line) && y < vostrel::kSectorRows) {
        if (line.empty() || line[0] == ';') continue;
        for (std::int32_t x = 0; x < vostrel::kSectorColumns && x < static_cast<std::int32_t>(line.size()); ++x) {
            std::int32_t code = vostrel::kTileFloor;
            switch (line[static_cast<std::size_t>(x)]) {
                case '#':
                    code = vostrel::kTileFirstWall;
                    break;
                case 'S':
                    code = vostrel::kTileSwitch;
                    break;
                case '@':
                    code = vostrel::kTileStart;
                    break;
                case 'G':
                    code = vostrel::kTileGemSite;
                    break;
                default:
                    break;
            }
            grid.Set(x, y, code);
        }
        ++y;
    }
    return grid;
}

// The text form of shipped map `id` ("1" to "9" or "x").
inline std::string ShippedMapText(const std::string& id) {
    std::string name = "map";
    name += id;
    name += ".txt";
    return (std::filesystem::path(VOSTREL_MAP_SOURCE) / name).string();
}

class SectorWorld : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"})
            ASSERT_EQ(setenv(name, (dir_ / name).c_str(), 1), 0);
        std::filesystem::create_directories(dir_ / "game");
        state_.AppPath = (dir_ / "game") + "/";
        state_.Paths = vostrel::GamePaths::FromEnvironment(dir_ / "game");
        std::filesystem::create_directories(state_.Paths.MediaFolder());
        state_.LogSwitch = true;
        vostrel::InitEngineObject(state_);
        ASSERT_TRUE(vostrel::InitDisplayDevice(state_, 1024, 768, 16, 10, 0));
        pyl::PylarnEngine& engine = *state_.Engine;
        engine.Sprite().Init(vostrel::kSpriteTotal);
        vostrel::DefineSprites(engine.SpriteDefine());
        engine.Timer().Init(10);
        engine.SpritePFX().Init(4, 100, 2);
        vostrel::InitSectorRecipes(state_.Sector.Recipes);
        WriteShippedMaps();
        for (std::int32_t i = 0; i < vostrel::kMapCount; ++i) state_.MapOrder[static_cast<std::size_t>(i)] = i + 1;
        state_.MapIndex = 1;
        state_.LevelType = vostrel::kLevelNormal;
        state_.Sector.FirstSector = true;
    }
    void TearDown() override { vostrel::ShutDownEngine(state_); }

    // map1.map to map9.map and mapx.map from the text maps the game ships.
    void WriteShippedMaps() {
        pyl::Map& map = state_.Engine->Map();
        for (std::int32_t n = 1; n <= vostrel::kMapCount; ++n) {
            const std::string id = n < 10 ? std::to_string(n) : "x";
            const vostrel::SectorGrid grid = ReadTextMap(ShippedMapText(id));
            map.Init(40, 40, vostrel::kSectorColumns, vostrel::kSectorRows, 240, 240, 6, 6, 1, 1, 1);
            for (std::int32_t y = 0; y < vostrel::kSectorRows; ++y) {
                for (std::int32_t x = 0; x < vostrel::kSectorColumns; ++x)
                    map.Value(static_cast<float>(x), static_cast<float>(y), vostrel::kSectorLayer,
                              static_cast<float>(grid.At(x, y)));
            }
            ASSERT_TRUE(map.SaveMap(vostrel::SectorMapPath(state_.Paths.MediaFolder(), n)));
        }
    }

    // The sector built from map `mapNumber` (the next map in the order is that map).
    void Build(std::int32_t mapNumber = 1) {
        state_.MapIndex = 0;
        state_.MapOrder[0] = mapNumber;
        ASSERT_TRUE(vostrel::BuildSector(state_));
    }

    // A built sector emptied to plain floor inside its wall ring, with no gem or diamond on it and the
    // craft base at the centre of cell (column, row).
    void OpenSector(std::int32_t craftColumn, std::int32_t craftRow) {
        Build(1);
        for (std::int32_t y = 0; y < vostrel::kSectorRows; ++y) {
            for (std::int32_t x = 0; x < vostrel::kSectorColumns; ++x) {
                const bool ring = x == 0 || y == 0 || x == vostrel::kSectorColumns - 1 || y == vostrel::kSectorRows - 1;
                Map().Value(static_cast<float>(x), static_cast<float>(y), vostrel::kSectorLayer,
                            static_cast<float>(ring ? vostrel::kTileFirstWall : vostrel::kTileFloor));
                Map().ID1(static_cast<float>(x), static_cast<float>(y), vostrel::kSectorLayer, 0);
            }
        }
        for (std::int32_t i = vostrel::kGemFirst; i <= vostrel::kDiamondLast; ++i) Sprites().Enabled(i, false);
        ASSERT_TRUE(Engine().SpriteDefine().Activate(vostrel::kCraftBaseSprite, vostrel::kSheetKorvanBase,
                                                     static_cast<float>(vostrel::CellCentre(craftColumn)),
                                                     static_cast<float>(vostrel::CellCentre(craftRow))));
    }
    // True once the enemy-shot slot search hands out sprites, so that a launch has a sprite to take; the
    // search's cursor is left as it was.
    bool ShotSlotsReady() {
        const std::int32_t cursor = state_.Sector.NextEnemyShot;
        const bool ready = vostrel::TakeEnemyShotSlot(state_) != 0;
        state_.Sector.NextEnemyShot = cursor;
        return ready;
    }
    // The enemy shot of `kind` that is on, 0 when there is none.
    std::int32_t ShotOfKind(std::int32_t kind) {
        for (std::int32_t i = vostrel::kEnemyShotFirst; i <= vostrel::kEnemyShotLast; ++i) {
            if (Sprites().Enabled(i) && Sprites().ID1(i) == kind) return i;
        }
        return 0;
    }
    void SetTile(std::int32_t x, std::int32_t y, std::int32_t code) {
        Map().Value(static_cast<float>(x), static_cast<float>(y), vostrel::kSectorLayer, static_cast<float>(code));
    }

    std::string LogText() const {
        std::ifstream in(state_.Paths.StateFolder + "/data.log");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    pyl::PylarnEngine& Engine() { return *state_.Engine; }
    pyl::Sprite& Sprites() { return state_.Engine->Sprite(); }
    pyl::Map& Map() { return state_.Engine->Map(); }
    std::int32_t Tile(std::int32_t x, std::int32_t y) {
        return static_cast<std::int32_t>(
            Map().Value(static_cast<float>(x), static_cast<float>(y), vostrel::kSectorLayer));
    }

    plat::ManualClock clock_{1000};
    testing_support::TempDir dir_;
    vostrel::GameState state_;
};

}  // namespace sector_test
