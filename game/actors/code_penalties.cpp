// The penalty of each money-costing cheat code, applied in a fixed order.
#include "actors/code_penalties.h"

#include <cmath>

namespace vostrel {

namespace {

struct Penalty {
    std::int32_t Code;
    double Fraction;
};
// The order matters: each penalty is rounded before the next one is taken.
constexpr Penalty kPenalties[] = {{1, 0.15}, {2, 0.10}, {3, 0.05},  {4, 0.45},  {14, 0.45}, {5, 0.25},
                                  {7, 0.15}, {9, 0.30}, {10, 0.25}, {11, 0.15}, {12, 0.20}};

bool CodeOn(const std::array<bool, kCheatCodeCount>& codes, std::int32_t code) {
    return codes[static_cast<std::size_t>(code - 1)];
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
