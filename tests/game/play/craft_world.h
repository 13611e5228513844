// The sector test world with the craft in play (its sprites defined from the sheet table, as the game does): a
// built sector brought in (map restored, switch cells bound, gems on), the craft standing on its start cell
// with turret and shield ring latched to it, and frames driven by scripted keys and mouse.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

#include "play/sector_play.h"
#include "pylengine/mouse.h"
#include "pylengine/scene.h"
#include "pylengine/sprite_engine.h"
#include "pylplatform/input/input_script.h"
#include "pylplatform/input/key_codes.h"
#include "sector_world.h"
#include "shell/sprite_sheet.h"

namespace craft_test {

inline constexpr std::int32_t kHud = 1;
inline constexpr std::int32_t kCrossHair = 2;
inline constexpr std::int32_t kShieldRing = 3;
inline constexpr std::int32_t kTurret = 10;
inline constexpr std::int32_t kBase = vostrel::kCraftBaseSprite;

class CraftWorld : public sector_test::SectorWorld {
protected:
    void SetUp() override {
        plat::InputScript().Reset();
        SectorWorld::SetUp();
        state_.Sector.Clock = [this] { return clock_.Now(); };
        BringIn(1);
    }
    void TearDown() override {
        SectorWorld::TearDown();
        plat::InputScript().Reset();
    }

    // Builds the sector of map `mapNumber` and puts the craft on its start cell, ready to play.
    void BringIn(std::int32_t mapNumber) {
        Build(mapNumber);
        pyl::Map& map = Map();
        static_cast<void>(map.BufferToMap(vostrel::kSectorBuffer, vostrel::kSectorLayer));
        for (std::int32_t i = vostrel::kSwitchSpriteFirst; i < vostrel::kSwitchSpriteFirst + vostrel::kSectorSwitches;
             ++i)
            map.ID1(Sprites().Data(i, vostrel::kSwitchColumn), Sprites().Data(i, vostrel::kSwitchRow),
                    vostrel::kSectorLayer, i);
        for (std::int32_t i = vostrel::kGemFirst; i <= vostrel::kDiamondLast; ++i) {
            if (Sprites().ID1(i) != vostrel::kGemNone) Sprites().Enabled(i, true);
        }
        const auto x = static_cast<float>(state_.Sector.StartX);
        const auto y = static_cast<float>(state_.Sector.StartY);
        pyl::SpriteDefine& define = Engine().SpriteDefine();
        ASSERT_TRUE(define.Activate(kBase, vostrel::kSheetKorvanBase, x, y));
        ASSERT_TRUE(define.Activate(kTurret, vostrel::kSheetKorvanTop, x, y));
        ASSERT_TRUE(define.Activate(kShieldRing, vostrel::kSheetKorvanShield, x, y));
        ASSERT_TRUE(define.Activate(kCrossHair, vostrel::kSheetCrossHairs, x, y));
        ASSERT_TRUE(define.Activate(kHud, vostrel::kSheetHud, 10.0F, 10.0F));
        Engine().SpriteEngine().Latch(kTurret, kBase, 0.0F, 0.0F);
        Engine().SpriteEngine().Latch(kShieldRing, kBase, 0.0F, 0.0F);
        state_.Play.CraftCellX = state_.Sector.StartX;
        state_.Play.CraftCellY = state_.Sector.StartY;
        state_.Play.State = vostrel::PlayStateId::InPlay;
        state_.Play.SubState = vostrel::SubStateId::None;
    }

    // The craft standing on the cell (column, row), arrived.
    void PlaceCraft(std::int32_t column, std::int32_t row) {
        state_.Play.CraftCellX = vostrel::CellCentre(column);
        state_.Play.CraftCellY = vostrel::CellCentre(row);
        Sprites().SetXY(kBase, static_cast<float>(state_.Play.CraftCellX), static_cast<float>(state_.Play.CraftCellY));
        Sprites().SetXY(kTurret, Sprites().X(kBase), Sprites().Y(kBase));
    }
    void SetTile(std::int32_t column, std::int32_t row, std::int32_t code) {
        Map().Value(static_cast<float>(column), static_cast<float>(row), vostrel::kSectorLayer,
                    static_cast<float>(code));
    }
    // No gem or diamond anywhere, so the map alone decides where the craft may go.
    void ClearGems() {
        for (std::int32_t i = vostrel::kGemFirst; i <= vostrel::kDiamondLast; ++i) Sprites().Enabled(i, false);
    }

    // One scene frame `ms` after the last, with `keys` held, running `step` inside it.
    template <typename Step>
    void Frame(std::initializer_list<int> keys, Step step, std::int32_t ms = 20) {
        for (const int key : keys) plat::InputScript().Press(key);
        clock_.Advance(ms);
        Engine().Scene().Begin();
        step();
        Engine().Scene().Render();
        for (const int key : keys) plat::InputScript().Release(key);
    }
    // The craft stage alone in one frame with `keys` held.
    void CraftFrame(std::initializer_list<int> keys = {}) {
        Frame(keys, [this] { vostrel::RunCraftStage(state_); });
    }

    std::int32_t CellX() const { return (state_.Play.CraftCellX - 20) / 40; }
    std::int32_t CellY() const { return (state_.Play.CraftCellY - 20) / 40; }
};

}  // namespace craft_test
