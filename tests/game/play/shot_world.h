// A built sector cleared to floor, on the game's injected clock, where tests place the player's shots,
// gems, pick-ups and enemy shots by hand and run the player-shot pass over them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "play/sector_play.h"
#include "pylengine/map.h"
#include "pylengine/sprite.h"
#include "pylengine/sprite_define.h"
#include "sector_world.h"
#include "shell/sprite_sheet.h"

namespace shot_test {

// Player shot kinds in ID1.
inline constexpr std::int32_t kPellet = 1;
inline constexpr std::int32_t kMissile = 2;
inline constexpr std::int32_t kGrenade = 3;

class ShotWorld : public sector_test::SectorWorld {
protected:
    void SetUp() override {
        SectorWorld::SetUp();
        Build(1);
        // Small centred circles as the shipped shots have: radius 3 for the player's shots, 6 for enemy shots.
        Engine().SpriteDefine().Add("TestPlayerShot", 3, 0, 0, 20, 20, false, false, 0, 0, -1, -1, 3);
        Engine().SpriteDefine().Add("TestEnemyShot", 3, 0, 0, 20, 20, false, false, 0, 0, -1, -1, 6);
        for (std::int32_t y = 0; y < vostrel::kSectorRows; ++y) {
            for (std::int32_t x = 0; x < vostrel::kSectorColumns; ++x) SetTile(x, y, vostrel::kTileFloor);
        }
        state_.Sector.Clock = [this] { return now_; };
        vostrel::SectorState& s = state_.Sector;
        s.Shield = 10;
        s.PelletLevel = 1;
        s.MissileLevel = 1;
        s.MaxWeaponLevel = 5;
        s.MissileStock = 5;
        s.StalkerCount = 0;
        s.SeekerCount = 0;
    }

    // A layer-1 tile with a fresh damage total.
    void SetTile(std::int32_t x, std::int32_t y, std::int32_t code) {
        Map().Value(static_cast<float>(x), static_cast<float>(y), vostrel::kSectorLayer, static_cast<float>(code));
        Map().ID1(static_cast<float>(x), static_cast<float>(y), vostrel::kSectorLayer, 0);
    }
    std::int32_t WallTotal(std::int32_t x, std::int32_t y) {
        return Map().ID1(static_cast<float>(x), static_cast<float>(y), vostrel::kSectorLayer);
    }

    // A pellet or missile of the player at (x, y); a missile's last turn is now.
    void PlayerShot(std::int32_t sprite, std::int32_t kind, float x, float y) {
        ASSERT_TRUE(Engine().SpriteDefine().Activate(sprite, "TestPlayerShot", x, y));
        Sprites().ID1(sprite, kind);
        if (kind == kMissile) Sprites().Data(sprite, 1, static_cast<float>(now_));
    }
    void EnemyShot(std::int32_t sprite, std::int32_t kind, float x, float y) {
        ASSERT_TRUE(Engine().SpriteDefine().Activate(sprite, "TestEnemyShot", x, y));
        Sprites().ID1(sprite, kind);
    }
    // A gem of the kind (-1: a burst gem's bonus text) with a collision circle of radius 18.
    void Gem(std::int32_t sprite, std::int32_t kind, float x, float y) {
        ASSERT_TRUE(Engine().SpriteDefine().Activate(sprite, vostrel::kSheetGemYellow, x, y));
        Sprites().ID1(sprite, kind);
    }
    // A pick-up with a collision circle of radius 9.
    void PickUp(std::int32_t sprite, std::int32_t kind, float x, float y) {
        ASSERT_TRUE(Engine().SpriteDefine().Activate(sprite, vostrel::kSheetPickUpShield, x, y));
        Sprites().ID1(sprite, kind);
    }

    // One player-shot pass, as the play frame runs it.
    void Pass() { vostrel::UpdatePlayerShots(state_); }

    bool On(std::int32_t sprite) { return Sprites().Enabled(sprite); }

    std::int32_t now_ = 100000;
};

}  // namespace shot_test
