// The platform's pseudo-random source: small, fast, seedable (tests fix the seed; programs seed it from
// the clock). Not for secrets.
#pragma once

#include <cstdint>

#include "pylplatform/export.h"

namespace plat {

class PLAT_API Random {
public:
    explicit Random(std::uint64_t seed);
    // Seeded from the high-resolution clock and an object counter; with PYL_RANDOM_SEED=N set (a whole
    // number), from N and the object counter instead, so every source repeats from run to run.
    static Random FromClock();

    std::uint32_t Next();          // uniform 32-bit value
    int Range(int low, int high);  // uniform whole number in [low, high]; low when high < low
    float UnitFloat();             // uniform in [0, 1)

private:
    std::uint64_t state_;
    std::uint64_t increment_;
};

// True when PYL_RANDOM_SEED fixes the seeds of the sources made by Random::FromClock.
PLAT_API bool RandomSeedFixed();

// Reads PYL_RANDOM_SEED again (it is otherwise read once, when the first source is made) and starts the
// order of creation over: with the same N, the sources made from here on repeat those of a fresh process.
// An engine calls it at each session start, so that every session begins afresh.
PLAT_API void ReadRandomSeedSetting();

}  // namespace plat
