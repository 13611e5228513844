// Shield and missile pick-ups: on each spawn-timer event a chance, by the craft's shield and missile stock,
// of a new pick-up circling a random free floor cell, up to a cap that rises as the supplies run low.
#include <cmath>

#include "actors/sector_actors.h"
#include "play/sector_play.h"
#include "pylengine/lib.h"
#include "pylengine/map.h"
#include "pylengine/pylarn_engine.h"
#include "pylengine/sound.h"
#include "pylengine/sprite.h"
#include "pylengine/sprite_define.h"
#include "pylengine/sprite_engine.h"
#include "pylengine/sprite_pfx.h"
#include "pylengine/timer.h"
#include "shell/sprite_sheet.h"

namespace vostrel {

namespace {

bool IsFloor(const pyl::Map& map, std::int32_t column, std::int32_t row) {
    return std::lround(map.GetAtXY(static_cast<float>(column), static_cast<float>(row), kSectorLayer)) == kTileFloor;
}

bool IsPickUpCell(const GameState& state, std::int32_t column, std::int32_t row) {
    return IsFloor(state.Engine->Map(), column, row) && IsCellClearOfGems(state, CellCentre(column), CellCentre(row));
}

// Whether any cell would do, so that the random search below always ends.
bool AnyPickUpCell(const GameState& state) {
    for (std::int32_t row = 0; row < kSectorRows; ++row) {
        for (std::int32_t column = 0; column < kSectorColumns; ++column) {
            if (IsPickUpCell(state, column, row)) return true;
        }
    }
    return false;
}

// Starts pick-up `slot` of `kind` circling the cell's centre, fading in, with its flash and sound.
void StartPickUp(GameState& state, std::int32_t slot, const char* definition, std::int32_t kind, FieldCell cell) {
    pyl::PylarnEngine& engine = *state.Engine;
    pyl::Sprite& sprite = engine.Sprite();
    const auto x = static_cast<float>(CellCentre(cell.Column));
    const auto y = static_cast<float>(CellCentre(cell.Row));
    static_cast<void>(engine.SpriteDefine().Activate(slot, definition, x, y, true));
    engine.SpriteEngine().OrbitStill(slot, 7.0F, 0.0075F, true, 0.0F, 0.0F, 0.0F, 0.0F);
    engine.SpritePFX().ParticleOn(slot, 38.0F, -5.0F, -5.0F, true, 0.5F, 1.0F, 0.0F, 1.0F, 1.0F, 1.0F, 1.0F, false,
                                  1.0F, 0.0F, 0.0F, 0.0F, 0.0F, false, 128.0F, 128.0F, 255.0F, 5, 2);
    sprite.SetShadow(slot, 64.0F, 3.0F, 5.0F, true, 0.0F, 0.0F, 0.0F, 0.0F, 1.0F, 1.0F, 1.0F, true, true);
    sprite.ID1(slot, kind);
    engine.SpriteEngine().SetFadeIn(slot, 0.075F, 200.0F);
    engine.SpritePFX().Explosion(19, x, y, 0.5F, 1.0F, 0.0F, kExplosionsAbove, 128, 128, 255, 5, 2);
    engine.Sound().Play(kSoundPickUpShow);
}

// Places a pick-up on the first free sprite of its range and counts it; nothing when the range is full.
void PlacePickUp(GameState& state, std::int32_t first, std::int32_t last, const char* definition, std::int32_t kind,
                 std::int32_t& out) {
    const std::int32_t slot = state.Engine->Sprite().Get1AvailableRange(first, last);
    if (slot == 0) return;
    const std::optional<FieldCell> cell = FindPickUpCell(state);
    if (!cell) return;
    StartPickUp(state, slot, definition, kind, *cell);
    ++out;
}

}  // namespace

std::optional<FieldCell> FindPickUpCell(GameState& state) {
    if (!AnyPickUpCell(state)) return std::nullopt;
    const pyl::Lib& lib = state.Engine->Lib();
    while (true) {
        const std::int32_t column = lib.GetNumber(0, kSectorColumns - 1);
        const std::int32_t row = lib.GetNumber(0, kSectorRows - 1);
        if (IsPickUpCell(state, column, row)) return FieldCell{column, row};
    }
}

void SpawnPickUps(GameState& state) {
    pyl::PylarnEngine& engine = *state.Engine;
    if (!engine.Timer().Check(kTimerPickUpSpawn)) return;
    const pyl::Lib& lib = engine.Lib();
    SectorState& s = state.Sector;

    // Every chance is drawn at every event, whatever the caps allow, so the draws follow the timer alone.
    const bool shieldChance = lib.Chance(10 + 7 * (10 - s.Shield));
    const bool shieldRoom = (s.Shield > 7 && s.ShieldPickUpsOut < 1) || (s.Shield < 8 && s.ShieldPickUpsOut < 2) ||
                            (s.Shield < 5 && s.ShieldPickUpsOut < 3);
    if (shieldChance && shieldRoom)
        PlacePickUp(state, kShieldPickUpFirst, kShieldPickUpLast, kSheetPickUpShield, kPickUpShield,
                    s.ShieldPickUpsOut);

    const bool fullStockChance = lib.Chance(15);
    const bool lowStockChance = lib.Chance(20 * (5 - s.MissileStock));
    if ((fullStockChance && s.MissileStock > 4 && s.MissilePickUpsOut < 1) ||
        (lowStockChance && s.MissileStock < 5 && s.MissilePickUpsOut < 2))
        PlacePickUp(state, kMissilePickUpFirst, kMissilePickUpLast, kSheetPickUpFlatLiner, kPickUpMissile,
                    s.MissilePickUpsOut);
}

}  // namespace vostrel
