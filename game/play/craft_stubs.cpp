// Stand-ins for the craft, weapon, pick-up, shield and display steps until they are written.
#include "play/sector_play.h"

namespace vostrel {

void RunCraftStage(GameState&) {}
void FirePlayerWeapons(GameState&) {}
void SpawnPickUps(GameState&) {}
void RunShieldStep(GameState&) {}
void RunLossPause(GameState&) {}
void DrawHud(GameState&) {}

}  // namespace vostrel
