// Stand-ins for the player's weapons and the pick-up spawns until they are written.
#include "play/sector_play.h"

namespace vostrel {

void FirePlayerWeapons(GameState&) {}
void SpawnPickUps(GameState&) {}

}  // namespace vostrel
