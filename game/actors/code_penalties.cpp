// The penalty of each money-costing cheat code, applied in a fixed order.
#include "actors/code_penalties.h"

#include <cmath>

namespace vostrel {

namespace {

struct Penalty {
    CheatCode Code;
    double Fraction;
};
// The order matters: each penalty is rounded before the next one is taken.
constexpr Penalty kPenalties[] = {
    {CheatCode::FullMissiles, 0.15}, {CheatCode::FullPellets, 0.10}, {CheatCode::FastCraft, 0.05},
    {CheatCode::FullShield, 0.45},   {CheatCode::ShieldHolds, 0.45}, {CheatCode::ThroughWalls, 0.25},
    {CheatCode::WallBreaker, 0.15},  {CheatCode::Grenades, 0.30},    {CheatCode::DoubleGemDamage, 0.25},
    {CheatCode::NoStalkers, 0.15},   {CheatCode::NoSeekers, 0.20}};

bool CodeOn(const std::array<bool, kCheatCodeCount>& codes, CheatCode code) {
    return codes[CheatFlagIndex(code)];
}

}  // namespace

bool AnyPenalizedCodeActive(const std::array<bool, kCheatCodeCount>& codes) {
    for (const Penalty& p : kPenalties) {
        if (CodeOn(codes, p.Code)) return true;
    }
    return false;
}

std::int32_t ApplyCodePenalties(const std::array<bool, kCheatCodeCount>& codes, std::int32_t amount) {
    double value = amount;
    for (const Penalty& p : kPenalties) {
        if (CodeOn(codes, p.Code)) value = std::nearbyint(value - value * p.Fraction);
    }
    return static_cast<std::int32_t>(value);
}

}  // namespace vostrel
