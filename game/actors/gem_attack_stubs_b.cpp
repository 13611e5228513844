// Stand-ins for FlatLiners, stalkers, seekers and EMP chains until they are written.
#include "actors/gem_attack.h"

namespace vostrel {

void FlatLinerAttack(GameState&, const GemTurn&) {}
void FlatLinerStep(GameState&, std::int32_t) {}
void StalkerAttack(GameState&, const GemTurn&) {}
void StalkerStep(GameState&, std::int32_t) {}
void SeekerAttack(GameState&, const GemTurn&, bool) {}
void SeekerStep(GameState&, std::int32_t, bool) {}
void EmpChainAttack(GameState&, const GemTurn&) {}
void PopEmpCells(GameState&) {}
void BurstShotsNearStalker(GameState&, std::int32_t) {}
void ReleaseSeeker(GameState&, std::int32_t) {}
void LowerSeekerCount(GameState&) {}

}  // namespace vostrel
