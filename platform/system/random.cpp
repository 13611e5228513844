// PCG32 (O'Neill): a 64-bit LCG state with a permuted 32-bit output.
#include "pylplatform/system/random.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <optional>

namespace plat {

Random::Random(std::uint64_t seed) : state_(0), increment_((seed << 1U) | 1U) {
    Next();
    state_ += seed ^ 0x853c49e6748fea9bULL;
    Next();
}

namespace {

// PYL_RANDOM_SEED=N: a whole number that replaces the clock as the seed of every source, for runs that
// must repeat exactly. Read when the first source is made, and again at each ReadRandomSeedSetting.
std::optional<std::uint64_t> SeedFromEnvironment() {
    const char* text = std::getenv("PYL_RANDOM_SEED");
    if (text == nullptr || *text == '\0') return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0') return std::nullopt;
    return static_cast<std::uint64_t>(value);
}

// The seed setting and the count of sources made since it was read, shared by every thread.
struct SeedState {
    std::mutex Lock;
    bool Read = false;
    std::optional<std::uint64_t> Seed;
    std::uint64_t Made = 0;
};

SeedState& Seeds() {
    static SeedState state;
    return state;
}

// The caller holds the lock.
const std::optional<std::uint64_t>& FixedSeed(SeedState& state) {
    if (!state.Read) {
        state.Seed = SeedFromEnvironment();
        state.Read = true;
    }
    return state.Seed;
}

}  // namespace

Random Random::FromClock() {
    SeedState& state = Seeds();
    const std::lock_guard<std::mutex> lock(state.Lock);
    const std::uint64_t mix = state.Made++ * 0x9E3779B97F4A7C15ULL;
    // With a fixed seed the first source starts from exactly N and each later one from N mixed with its
    // place in the order of creation, so the sources differ from each other and repeat from run to run.
    if (const std::optional<std::uint64_t>& fixed = FixedSeed(state)) return Random(*fixed ^ mix);
    const auto now = static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    return Random(now ^ mix);
}

bool RandomSeedFixed() {
    SeedState& state = Seeds();
    const std::lock_guard<std::mutex> lock(state.Lock);
    return FixedSeed(state).has_value();
}

void ReadRandomSeedSetting() {
    SeedState& state = Seeds();
    const std::lock_guard<std::mutex> lock(state.Lock);
    state.Seed = SeedFromEnvironment();
    state.Read = true;
    state.Made = 0;
}

std::uint32_t Random::Next() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + increment_;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18U) ^ old) >> 27U);
    const auto rot = static_cast<std::uint32_t>(old >> 59U);
    return (xorshifted >> rot) | (xorshifted << ((32U - rot) & 31U));
}

int Random::Range(int low, int high) {
    if (high <= low) return low;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(high) - low) + 1U;
    // Lemire's multiply-shift with rejection: unbiased for any span up to 2^32.
    std::uint64_t product = static_cast<std::uint64_t>(Next()) * span;
    auto leftover = static_cast<std::uint32_t>(product);
    if (leftover < span) {
        const auto threshold = static_cast<std::uint32_t>((0x100000000ULL - span) % span);
        while (leftover < threshold) {
            product = static_cast<std::uint64_t>(Next()) * span;
            leftover = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<int>(low + static_cast<std::int64_t>(product >> 32U));
}

float Random::UnitFloat() {
    return static_cast<float>(Next() >> 8U) * (1.0F / 16777216.0F);
}

}  // namespace plat
