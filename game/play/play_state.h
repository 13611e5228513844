// What one game of sector play keeps between frames: the play state and its sub-state, the game
// procedure's own values that live for one game, and the values the play steps share.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "actors/game_names.h"
#include "pylengine/bob.h"

namespace vostrel {

// The sector's name as the introduction shows it and the end slides it away.
struct SectorCaption {
    std::string Name;
    float SlideX = 0.0F;
};

struct PlayState {
    // The play state and sub-state of the running game.
    PlayStateId State = PlayStateId::None;
    SubStateId SubState = SubStateId::None;

    // The game procedure's values for one game (reset when a game starts).
    bool LeaveGame = false;
    std::int32_t NextPlayerShot = kPlayerShotFirst;
    PlayStateId ReturnState = PlayStateId::None;
    SubStateId ReturnSubState = SubStateId::None;
    std::optional<pyl::Bob> PointerBob;  // the mouse pointer over the quit box
    std::int32_t ShieldAtFrameStart = 0;

    // Shared by the play steps.
    std::int32_t CraftCellX = 0;  // the centre of the craft's target cell
    std::int32_t CraftCellY = 0;
    SectorCaption Caption;
    std::int32_t ScoreRankPosition = -1;

    // The game clock at the craft's loss, kept whole: the loss pause times itself from it (the base
    // sprite's data slot kCraftLossTick holds the same moment only to single precision).
    std::int32_t LossTick = 0;

    // Game-clock times of the last pellet and of the last missile or grenade; none before the game's first,
    // so the first shot of a game never waits, whatever the clock reads.
    std::optional<std::int32_t> LastPelletTick;
    std::int32_t PelletBurstCount = 0;  // pellets of the running burst, 0 to 3
    std::optional<std::int32_t> LastMissileTick;
};

}  // namespace vostrel
