// The colour strobes advanced on the game's clock, with their random draws from the game's generator.
#include "actors/color_strobes.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "actors/sector_actors.h"

namespace vostrel {

namespace {

ColorStrobe* StrobeAt(GameState& state, std::int32_t index) {
    auto& strobes = state.Sector.Strobes;
    if (index < 0 || static_cast<std::size_t>(index) >= strobes.size()) return nullptr;
    return &strobes[static_cast<std::size_t>(index)];
}

const ColorStrobe* StrobeAt(const GameState& state, std::int32_t index) {
    const auto& strobes = state.Sector.Strobes;
    if (index < 0 || static_cast<std::size_t>(index) >= strobes.size()) return nullptr;
    return &strobes[static_cast<std::size_t>(index)];
}

// The difference of two floored draws, so it falls on either side of 0: with range 10, draws of
// 0.25 and 0.8 give 8 - 2 = 6. Two numbers are taken even for a range of 0, which keeps the
// generator's sequence independent of the range.
std::int32_t DrawJitter(GameRandom& random, std::int32_t range) {
    const double r1 = random.Next();
    const double r2 = random.Next();
    return static_cast<std::int32_t>(std::floor(r2 * range)) - static_cast<std::int32_t>(std::floor(r1 * range));
}

// The clamp must come before the cast, as converting a double outside the byte's range is
// undefined. The cast drops any fraction.
std::uint8_t ToByte(double value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0.0, 255.0));
}

// One channel of a fade: From plus the truncated share of the way to To.
std::uint8_t FadeChannel(std::uint8_t from, std::uint8_t to, std::int32_t period, std::int32_t elapsed) {
    // From 200 to 100 over a period of 400 the step is -0.25: at 130 elapsed, -32.5 is cut to -32
    // and gives 168. Elapsed time is not capped at the period, so a late update at 480 gives 80,
    // beyond To; only ToByte limits it.
    const double step = (static_cast<double>(to) - static_cast<double>(from)) / static_cast<double>(period);
    return ToByte(static_cast<double>(from) + std::trunc(step * static_cast<double>(elapsed)));
}

// The old target becomes the new start, so the next fade goes on from there without a jump. The
// draws are taken in the order red, green, blue.
void NewRandomTarget(ColorStrobe& strobe, GameRandom& random) {
    const auto draw = [&random] { return static_cast<std::uint8_t>(std::floor(random.Next() * 256.0)); };
    strobe.FromRed = strobe.ToRed;
    strobe.ToRed = draw();
    strobe.FromGreen = strobe.ToGreen;
    strobe.ToGreen = draw();
    strobe.FromBlue = strobe.ToBlue;
    strobe.ToBlue = draw();
}

void SwapEnds(ColorStrobe& strobe) {
    std::swap(strobe.FromRed, strobe.ToRed);
    std::swap(strobe.FromGreen, strobe.ToGreen);
    std::swap(strobe.FromBlue, strobe.ToBlue);
}

// One factor scales all three channels, and always from the From colour, so repeated flickers do
// not drift. With FlickerPercent 20 and draws of 0.5 and 0.25, a is 10 and b is 5, the factor is
// 1.05 and a channel of 100 becomes 105. The new jitter sets when the next flicker is due.
void Flicker(ColorStrobe& strobe, GameRandom& random, std::int32_t now) {
    const double r1 = random.Next();
    const double r2 = random.Next();
    const auto a = static_cast<std::int32_t>(std::floor(r1 * strobe.FlickerPercent));
    const auto b = static_cast<std::int32_t>(std::floor(r2 * strobe.FlickerPercent));
    const float factor = (1.0F + static_cast<float>(a) / 100.0F) - static_cast<float>(b) / 100.0F;
    const auto scaled = [factor](std::uint8_t base) {
        return ToByte(std::nearbyint(static_cast<float>(base) * factor));
    };
    strobe.Red = scaled(strobe.FromRed);
    strobe.Green = scaled(strobe.FromGreen);
    strobe.Blue = scaled(strobe.FromBlue);
    strobe.Jitter = DrawJitter(random, strobe.JitterRange);
    strobe.StartTick = now;
}

}  // namespace

// The returned index is the strobe's position in the list; stopping a strobe keeps its slot, so
// indices already handed out stay valid.
std::int32_t AddColorStrobe(GameState& state) {
    state.Sector.Strobes.emplace_back();
    return static_cast<std::int32_t>(state.Sector.Strobes.size()) - 1;
}

// Restarts the strobe from its From colour, which shows before the first update. An index outside
// the list is ignored.
void SetColorStrobe(GameState& state, std::int32_t index, std::uint8_t fromRed, std::uint8_t fromGreen,
                    std::uint8_t fromBlue, std::uint8_t toRed, std::uint8_t toGreen, std::uint8_t toBlue,
                    std::int32_t mode, std::int32_t period, std::int32_t jitterRange, std::uint8_t flickerPercent) {
    ColorStrobe* strobe = StrobeAt(state, index);
    if (strobe == nullptr) return;
    strobe->Active = true;
    strobe->FromRed = fromRed;
    strobe->FromGreen = fromGreen;
    strobe->FromBlue = fromBlue;
    strobe->ToRed = toRed;
    strobe->ToGreen = toGreen;
    strobe->ToBlue = toBlue;
    strobe->Red = fromRed;
    strobe->Green = fromGreen;
    strobe->Blue = fromBlue;
    strobe->Mode = mode;
    strobe->Period = period;
    strobe->JitterRange = jitterRange;
    strobe->FlickerPercent = flickerPercent;
    strobe->Phase = true;
    // Only mode 5 draws here, so setting up a fade leaves the generator's sequence alone.
    if (mode == 5) strobe->Jitter = DrawJitter(state.Sector.Random, jitterRange);
    strobe->StartTick = GameTick(state);
}

void UpdateColorStrobes(GameState& state) {
    if (state.Sector.Strobes.empty()) return;
    // Read once, so that all strobes are measured against the same tick.
    const std::int32_t now = GameTick(state);
    GameRandom& random = state.Sector.Random;
    for (ColorStrobe& strobe : state.Sector.Strobes) {
        if (!strobe.Active) continue;
        const std::int32_t elapsed = TickDiff(now, strobe.StartTick);
        if (strobe.Mode == 5) {
            // Summed in 64 bits so that the period plus jitter cannot overflow. With a period of
            // 100 and a jitter of -7 the flicker comes at 93.
            if (static_cast<std::int64_t>(elapsed) >= static_cast<std::int64_t>(strobe.Period) + strobe.Jitter)
                Flicker(strobe, random, now);
            continue;
        }
        // Modes 1 to 4 divide by the period; a period below 1 would make the colour undefined.
        const std::int32_t period = std::max(strobe.Period, 1);
        strobe.Red = FadeChannel(strobe.FromRed, strobe.ToRed, period, elapsed);
        strobe.Green = FadeChannel(strobe.FromGreen, strobe.ToGreen, period, elapsed);
        strobe.Blue = FadeChannel(strobe.FromBlue, strobe.ToBlue, period, elapsed);
        if (elapsed < period) continue;
        strobe.Phase = !strobe.Phase;
        // The next fade counts from this update, so time beyond the period is not carried over.
        strobe.StartTick = now;
        // Mode 4 alternates: Phase starts true, so the first end flips it to false and the fade
        // runs back from B to A; the second flips it to true and A fades to a random colour. Mode
        // 2 swaps at each end, mode 3 draws a new target each time, and mode 1 changes neither
        // end, so it repeats the same fade from From.
        if (strobe.Mode == 2 || (strobe.Mode == 4 && !strobe.Phase)) {
            SwapEnds(strobe);
        } else if (strobe.Mode == 3 || strobe.Mode == 4) {
            NewRandomTarget(strobe, random);
        }
    }
}

// Red, Green, Blue and Phase keep their last values, so the getters go on returning the colour at
// which the strobe stopped.
void StopColorStrobe(GameState& state, std::int32_t index) {
    if (ColorStrobe* strobe = StrobeAt(state, index)) strobe->Active = false;
}

std::uint8_t GetStrobeRed(const GameState& state, std::int32_t index) {
    const ColorStrobe* strobe = StrobeAt(state, index);
    return strobe != nullptr ? strobe->Red : 0;
}

std::uint8_t GetStrobeBlue(const GameState& state, std::int32_t index) {
    const ColorStrobe* strobe = StrobeAt(state, index);
    return strobe != nullptr ? strobe->Blue : 0;
}

// False also for an index outside the list.
bool GetStrobePhase(const GameState& state, std::int32_t index) {
    const ColorStrobe* strobe = StrobeAt(state, index);
    return strobe != nullptr && strobe->Phase;
}

}  // namespace vostrel
