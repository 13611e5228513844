// Stand-ins for the gems' attacks until they are written.
#include "actors/gem_attack.h"

namespace vostrel {

void UpdateGemWeapons(GameState&) {}
void UpdateEnemyShots(GameState&) {}

}  // namespace vostrel
