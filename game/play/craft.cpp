// The first stage of a play frame: the shield note, the heads-up panel kept clear of the craft, the turret
// and the shield ring, the craft's cell step by the movement keys, pick-up collection and the crosshair.
#include "play/craft.h"

#include <algorithm>
#include <array>

#include "actors/sector_actors.h"
#include "play/sector_play.h"
#include "pylengine/key.h"
#include "pylengine/lib.h"
#include "pylengine/map.h"
#include "pylengine/mouse.h"
#include "pylengine/numeric.h"
#include "pylengine/pylarn_engine.h"
#include "pylengine/sprite.h"
#include "pylengine/sprite_engine.h"
#include "pylplatform/input/key_codes.h"

namespace vostrel {

namespace {

// The heads-up panel's two corners and its speed in pixels per millisecond.
constexpr float kPanelLeftX = 10.0F;
constexpr float kPanelRightX = 810.0F;
constexpr float kPanelY = 10.0F;
constexpr float kPanelSpeed = 1.0F;

// One direction of movement: its keys, the guard on the craft's cell, and the step along one axis.
struct MoveRow {
    std::int32_t Key1;
    std::int32_t Key2;
    bool Vertical;
    std::int32_t Step;
};

// Tried in this order on every arrival frame; the inner cells are x 60..940 and y 60..700.
constexpr std::array<MoveRow, 4> kMoveRows = {{
    {plat::kKeyW, plat::kKeyUp, true, -40},
    {plat::kKeyS, plat::kKeyDown, true, 40},
    {plat::kKeyA, plat::kKeyLeft, false, -40},
    {plat::kKeyD, plat::kKeyRight, false, 40},
}};
constexpr std::int32_t kInnerLeft = 60;
constexpr std::int32_t kInnerRight = 940;
constexpr std::int32_t kInnerTop = 60;
constexpr std::int32_t kInnerBottom = 700;

void KeepPanelClear(pyl::PylarnEngine& engine) {
    pyl::Sprite& sprite = engine.Sprite();
    const float baseX = sprite.X(kCraftBaseSprite);
    if (baseX < 400.0F) {
        if (sprite.X(kHudSprite) != kPanelRightX)
            engine.SpriteEngine().MoveToXY(kHudSprite, kPanelRightX, kPanelY, kPanelSpeed);
    } else if (baseX > 600.0F) {
        if (sprite.X(kHudSprite) != kPanelLeftX)
            engine.SpriteEngine().MoveToXY(kHudSprite, kPanelLeftX, kPanelY, kPanelSpeed);
    }
}

// The movement keys on an arrival frame: each row that is allowed moves the target one cell, and the
// base is sent to the target as the last allowed row left it.
void MoveByKeys(GameState& state) {
    pyl::PylarnEngine& engine = *state.Engine;
    pyl::Key& key = engine.Key();
    PlayState& play = state.Play;
    const bool throughAll = CheatOn(state, CheatCode::ThroughWalls);
    const float velocity = pyl::ToSingle(0.2 + (CheatOn(state, CheatCode::FastCraft) ? 0.1 : 0.0));
    for (const MoveRow& row : kMoveRows) {
        if (!key.Pressed(row.Key1) && !key.Pressed(row.Key2)) continue;
        const std::int32_t along = row.Vertical ? play.CraftCellY : play.CraftCellX;
        const bool guard = row.Step < 0 ? along > 40 : along < (row.Vertical ? 720 : 960);
        if (!guard) continue;
        const std::int32_t probeX = row.Vertical ? play.CraftCellX : play.CraftCellX + row.Step;
        const std::int32_t probeY = row.Vertical ? play.CraftCellY + row.Step : play.CraftCellY;
        const auto tile =
            pyl::Round(engine.Map().GetAtPixelXY(static_cast<float>(probeX), static_cast<float>(probeY), kSectorLayer));
        const bool clear = IsCellClearOfGems(state, probeX, probeY);
        if (!throughAll && !(IsOpenTile(tile) && clear)) continue;
        if (row.Vertical) {
            play.CraftCellY = std::clamp(play.CraftCellY + row.Step, kInnerTop, kInnerBottom);
        } else {
            play.CraftCellX = std::clamp(play.CraftCellX + row.Step, kInnerLeft, kInnerRight);
        }
        engine.SpriteEngine().MoveToXY(kCraftBaseSprite, static_cast<float>(play.CraftCellX),
                                       static_cast<float>(play.CraftCellY), velocity);
    }
}

}  // namespace

void RunCraftStage(GameState& state) {
    pyl::PylarnEngine& engine = *state.Engine;
    pyl::Sprite& sprite = engine.Sprite();
    pyl::Mouse& mouse = engine.Mouse();
    PlayState& play = state.Play;

    play.ShieldAtFrameStart = state.Sector.Shield;
    KeepPanelClear(engine);
    sprite.Rotate(kCraftTurretSprite, engine.Lib().GetAngle(sprite.X(kCraftTurretSprite), sprite.Y(kCraftTurretSprite),
                                                            mouse.X(), mouse.Y()));
    sprite.Scaled(kCraftShieldSprite, pyl::ToSingle(static_cast<double>(state.Sector.Shield) / 15.0 + 0.5));

    const bool arrived = sprite.X(kCraftBaseSprite) == static_cast<float>(play.CraftCellX) &&
                         sprite.Y(kCraftBaseSprite) == static_cast<float>(play.CraftCellY);
    if (arrived) {
        RunSwitchStep(state);
        MoveByKeys(state);
    }
    RunPickUpStep(state);

    sprite.X(kCrossHairSprite, mouse.X());
    sprite.Y(kCrossHairSprite, mouse.Y());
    sprite.Rotate(kCrossHairSprite, engine.Lib().GetAngle(mouse.X(), mouse.Y(), sprite.X(kCraftTurretSprite),
                                                          sprite.Y(kCraftTurretSprite)));
}

}  // namespace vostrel
