// Stand-ins for the craft stage, the shield step, the loss pause and the heads-up display until they are written.
#include "play/sector_play.h"

namespace vostrel {

void RunCraftStage(GameState&) {}
void RunShieldStep(GameState&) {}
void RunLossPause(GameState&) {}
void DrawHud(GameState&) {}

}  // namespace vostrel
