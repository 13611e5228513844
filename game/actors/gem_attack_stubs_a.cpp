// Stand-ins for the gem pass, the shot pass, the shared shot rules, pellets and mines until they are written.
#include "actors/gem_attack.h"

namespace vostrel {

void UpdateGemWeapons(GameState&) {}
void UpdateEnemyShots(GameState&) {}
std::int32_t TakeEnemyShotSlot(GameState&) {
    return 0;
}
bool IsFireLaneClear(const GameState&, const GemTurn&, float) {
    return false;
}
std::int32_t CellCentreX(float) {
    return 0;
}
std::int32_t CellCentreY(float) {
    return 0;
}
void RemoveEnemyShot(GameState&, std::int32_t) {}
bool ShotHitsCraft(GameState&, std::int32_t) {
    return false;
}
void HitCraft(GameState&, std::int32_t) {}
void PelletAttack(GameState&, const GemTurn&) {}
void PelletStep(GameState&, std::int32_t) {}
void MineAttack(GameState&, const GemTurn&, bool) {}
void MineStep(GameState&, std::int32_t) {}

}  // namespace vostrel
