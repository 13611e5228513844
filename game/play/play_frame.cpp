// One frame of play: the steps of the state "InPlay" in their fixed order.
#include "actors/gem_attack.h"
#include "play/sector_play.h"
#include "pylengine/pylarn_engine.h"
#include "pylengine/sprite.h"

namespace vostrel {

void RunPlayFrame(GameState& state) {
    RunCraftStage(state);
    FirePlayerWeapons(state);
    if (!state.PracticeMode) UpdateGemWeapons(state);
    UpdatePlayerShots(state);
    if (!state.PracticeMode) UpdateEnemyShots(state);
    SpawnPickUps(state);
    state.Engine->Sprite().Render();
    RunShieldStep(state);
    DrawHud(state);
}

}  // namespace vostrel
