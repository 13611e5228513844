// An open sector for the gems' attacks and the enemy shots: a built sector cleared to plain floor inside
// its wall ring, with no gem, diamond or shot left on it and the craft's base standing on a cell, plus
// helpers that put gems, tiles and shots where a test wants them.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "actors/gem_attack.h"
#include "pylengine/lib.h"
#include "sector_world.h"
#include "shell/sprite_sheet.h"

namespace sector_test {

class AttackField : public SectorWorld {
protected:
    void SetUp() override {
        SectorWorld::SetUp();
        Build(1);
        ClearField();
    }

    // Plain floor inside the wall ring, every gem, diamond and shot gone, the craft on cell (20, 9).
    void ClearField() {
        for (std::int32_t y = 0; y < vostrel::kSectorRows; ++y) {
            for (std::int32_t x = 0; x < vostrel::kSectorColumns; ++x) {
                const bool ring = x == 0 || y == 0 || x == vostrel::kSectorColumns - 1 || y == vostrel::kSectorRows - 1;
                SetTile(x, y, ring ? vostrel::kTileFirstWall : vostrel::kTileFloor);
            }
        }
        for (std::int32_t i = vostrel::kGemFirst; i <= vostrel::kEnemyShotLast; ++i) {
            Sprites().Enabled(i, false);
            Sprites().ID1(i, 0);
        }
        state_.RankIndex = 1;
        state_.Sector.Shield = 10;
        state_.Sector.NextEnemyShot = vostrel::kEnemyShotFirst;
        PlaceCraft(CellPixel(20), CellPixel(9));
    }

    static float CellPixel(std::int32_t cell) { return static_cast<float>(vostrel::CellCentre(cell)); }

    void SetTile(std::int32_t x, std::int32_t y, std::int32_t code) {
        Map().Value(static_cast<float>(x), static_cast<float>(y), vostrel::kSectorLayer, static_cast<float>(code));
    }

    // The craft's base at (x, y), heading for the cell it stands in.
    void PlaceCraft(float x, float y) {
        ASSERT_TRUE(Engine().SpriteDefine().Activate(vostrel::kCraftBaseSprite, vostrel::kSheetKorvanBase, x, y, true));
        state_.Play.CraftCellX = vostrel::CellCentreX(x);
        state_.Play.CraftCellY = vostrel::CellCentreY(y);
    }

    // A living gem of `kind` on cell (x, y), switched on; a white diamond for kind 9.
    std::int32_t PlaceGem(std::int32_t kind, std::int32_t x, std::int32_t y) {
        static const char* const kNames[] = {"",
                                             vostrel::kSheetGemYellow,
                                             vostrel::kSheetGemGreen,
                                             vostrel::kSheetGemRed,
                                             vostrel::kSheetGemPurple,
                                             vostrel::kSheetGemOrange,
                                             vostrel::kSheetGemBlack};
        const bool diamond = kind == vostrel::kGemWhiteDiamond;
        const std::int32_t first = diamond ? vostrel::kDiamondFirst : vostrel::kGemFirst;
        const std::int32_t last = diamond ? vostrel::kDiamondLast : vostrel::kGemLast;
        for (std::int32_t i = first; i <= last; ++i) {
            if (Sprites().ID1(i) != 0) continue;
            const char* name = diamond ? vostrel::kSheetGemWhite : kNames[kind > 0 && kind <= 6 ? kind : 1];
            EXPECT_TRUE(Engine().SpriteDefine().Activate(i, name, CellPixel(x), CellPixel(y), true));
            Sprites().ID1(i, kind);
            return i;
        }
        ADD_FAILURE() << "no free gem sprite";
        return 0;
    }

    // An enemy shot of `kind` from `definition` at (x, y), launched by `gem`.
    std::int32_t PlaceShot(std::int32_t shot, std::int32_t kind, const char* definition, float x, float y,
                           std::int32_t gem = 0) {
        EXPECT_TRUE(Engine().SpriteDefine().Activate(shot, definition, x, y, true));
        Sprites().ID1(shot, kind);
        Sprites().ID2(shot, gem);
        return shot;
    }

    // The values the gem pass measures for a gem's turn.
    vostrel::GemTurn TurnOf(std::int32_t gem) {
        const pyl::Lib& lib = Engine().Lib();
        const float x = Sprites().X(gem);
        const float y = Sprites().Y(gem);
        const float craftX = Sprites().X(vostrel::kCraftBaseSprite);
        const float craftY = Sprites().Y(vostrel::kCraftBaseSprite);
        vostrel::GemTurn turn;
        turn.Gem = gem;
        turn.CraftDistance = lib.GetDistance(x, y, craftX, craftY);
        turn.CraftBearing = lib.GetAngle(x, y, craftX, craftY);
        turn.CellBearing =
            lib.GetAngle(x, y, static_cast<float>(state_.Play.CraftCellX), static_cast<float>(state_.Play.CraftCellY));
        return turn;
    }

    // The enabled enemy shots of `kind`, in sprite order.
    std::vector<std::int32_t> Shots(std::int32_t kind) {
        std::vector<std::int32_t> shots;
        for (std::int32_t i = vostrel::kEnemyShotFirst; i <= vostrel::kEnemyShotLast; ++i) {
            if (Sprites().Enabled(i) && Sprites().ID1(i) == kind) shots.push_back(i);
        }
        return shots;
    }

    // The compass bearing, in whole degrees 0 to 359, of the first step the sprite's movement takes.
    std::int32_t FlightBearing(std::int32_t shot) {
        const float x = Sprites().X(shot);
        const float y = Sprites().Y(shot);
        Sprites().RenderEngine(shot, shot);
        const double dx = static_cast<double>(Sprites().X(shot)) - x;
        const double dy = static_cast<double>(Sprites().Y(shot)) - y;
        const double degrees = std::atan2(dx, -dy) * 180.0 / 3.14159265358979;
        return static_cast<std::int32_t>(std::lround(degrees < 0.0 ? degrees + 360.0 : degrees)) % 360;
    }

    std::int32_t Tick() { return vostrel::GameTick(state_); }
};

}  // namespace sector_test
