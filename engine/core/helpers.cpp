// Engine-wide helpers: clock, random draws, overlap tests, bearings, direction steps, file tests, colours.
#include "core/helpers.h"

#include <cmath>
#include <cstdint>

#include "core/core_context.h"
#include "pylengine/numeric.h"
#include "pylplatform/system/clock.h"
#include "pylplatform/system/files.h"

namespace pyl {

std::int32_t GetTickMs() {
    return plat::TickMs();
}

void WaitMilliseconds(std::int32_t ms) {
    plat::SpinMs(ms);
}

float NextRandom(plat::Random& random) {
    return random.UnitFloat();
}

// One number is drawn whatever the percentage, so even certain outcomes advance the generator.
// With 0 the result is true only when the draw is exactly 0.
bool RollPercent(plat::Random& random, std::int32_t percent) {
    // r * 100 is exact in double precision, so the comparison is exact too.
    return static_cast<double>(percent) >= static_cast<double>(NextRandom(random)) * 100.0;
}

std::int32_t RandomInRange(plat::Random& random, std::int32_t low, std::int32_t high) {
    // The count is formed in 64 bits: every 32-bit range works, and the result always fits.
    const std::int64_t count = static_cast<std::int64_t>(high) - low + 1;
    const double r = NextRandom(random);
    // For 1 to 6 and r = 0.5 this is floor(3.0) + 1 = 4. As r stays below 1, the floor is at most
    // count - 1, which gives high.
    return SaturateToInt32(std::floor(static_cast<double>(count) * r) + low);
}

// A box at 0 of width 10 ends at 9, so it meets a box starting at 9 but not one at 10. The tests
// are phrased so that a NaN coordinate yields false.
bool BoxesOverlap(float x1, float y1, float w1, float h1, float x2, float y2, float w2, float h2) {
    if (!(y2 + h2 - 1.0F >= y1)) return false;
    if (!(y1 + h1 - 1.0F >= y2)) return false;
    if (!(x2 + w2 - 1.0F >= x1)) return false;
    return x1 + w1 - 1.0F >= x2;
}

double PointDistance(float x1, float y1, float x2, float y2) {
    // Widening before subtracting keeps the squares of even the largest single-precision values
    // from overflowing.
    const double dx = static_cast<double>(x2) - x1;
    const double dy = static_cast<double>(y2) - y1;
    return std::sqrt(dx * dx + dy * dy);
}

bool CirclesOverlap(float x1, float y1, float r1, float x2, float y2, float r2) {
    return r1 + r2 >= PointDistance(x1, y1, x2, y2);
}

// Clamps each axis on its own. A point inside the box is returned unchanged, which makes its
// distance 0 for CircleOverlapsBox.
PylXY NearestBoxPoint(float px, float py, float bx, float by, float bw, float bh) {
    PylXY nearest{px, py};
    if (px < bx) {
        nearest.X = bx;
    } else if (bx + bw < px) {
        nearest.X = bx + bw;
    }
    if (py < by) {
        nearest.Y = by;
    } else if (by + bh < py) {
        nearest.Y = by + bh;
    }
    return nearest;
}

bool CircleOverlapsBox(float cx, float cy, float radius, float bx, float by, float bw, float bh) {
    const PylXY nearest = NearestBoxPoint(cx, cy, bx, by, bw, bh);
    return PointDistance(cx, cy, nearest.X, nearest.Y) < radius;
}

// Differences run from point 2 to point 1. With point 2 straight to the right, dx is negative and
// dy 0, so a is pi, or 180 degrees; adding 270 gives 450, which is brought back to 90.
std::int32_t AngleBetweenPoints(const MathTables& math, float x1, float y1, float x2, float y2) {
    const double pi = math.Pi;
    const double dx = ToSingle(static_cast<double>(x1) - x2);
    const double dy = static_cast<double>(y1) - y2;
    double a = 0.0;
    // atan covers only half a circle, so the sign of dx picks the half, and dx = 0 is handled
    // apart to avoid dividing by zero.
    if (dx > 0.0) {
        a = std::atan(dy / dx);
        if (dy < 0.0) a += math.TwoPi;
    } else if (dx < 0.0) {
        a = std::atan(dy / dx) + pi;
    } else {
        a = dy >= 0.0 ? pi / 2.0 : pi * 3.0 / 2.0;
    }
    a = ToSingle(a);
    double degrees = std::floor(a * 180.0 / pi) + 270.0;
    if (degrees > 360.0) degrees -= 360.0;
    return SaturateToInt32(degrees);
}

PylXY DirectionStep(const MathTables& math, float angle, float velocity) {
    float clamped = angle;
    if (clamped < 0.0F) clamped = 0.0F;
    // Clamping comes before rounding, so Wrap receives only whole degrees from 0 to
    // kAngleTableTop.
    if (clamped > static_cast<float>(kAngleTableTop)) clamped = static_cast<float>(kAngleTableTop);
    // Turns compass degrees into the angle for cos and sin, with y growing downwards: a wrapped
    // 180 becomes 450, then 90, so the whole step goes into positive Y.
    std::int32_t mathAngle = math.Wrap(Round(clamped)) + 270;
    if (mathAngle > 360) mathAngle -= 360;
    const double radians = mathAngle * static_cast<double>(math.Pi) / 180.0;
    return {ToSingle(std::cos(radians) * velocity), ToSingle(std::sin(radians) * velocity)};
}

void SetDirectionVector(CoreContext& core, float angle, float velocity) {
    const PylXY step = DirectionStep(core.Math, angle, velocity);
    core.Direction.Rx = step.X;
    core.Direction.Ry = step.Y;
}

// A path without a separator is returned whole; one ending in a separator gives an empty name.
std::string GetFileNameOnly(std::string_view path) {
    const std::size_t separator = path.find_last_of("/\\");
    return std::string(separator == std::string_view::npos ? path : path.substr(separator + 1));
}

bool FileHasData(const std::string& path) {
    return plat::FileLength(path) >= 2;
}

// A file of exactly `maxBytes` is accepted. Early refusals leave `text` untouched, but a failed
// read leaves it already resized, so its content counts only when the result is true.
bool ReadWholeFile(const std::string& path, std::int64_t maxBytes, std::string& text) {
    const plat::File file = plat::File::OpenRead(path);
    if (!file.IsOpen()) return false;
    const std::int64_t length = file.Length();
    if (length < 0 || length > maxBytes) return false;
    text.resize(static_cast<std::size_t>(length));
    return file.ReadExactlyAt(0, text.data(), text.size());
}

std::int32_t ARGBFromSingles(float a, float r, float g, float b) {
    // Masking wraps instead of clamping: 256 becomes 0 and -1 becomes 255. Unsigned bytes let
    // alpha be shifted into the top bit without signed overflow.
    const auto byte = [](float component) { return static_cast<std::uint32_t>(Round(component)) & 0xFFU; };
    return static_cast<std::int32_t>((byte(a) << 24U) | (byte(r) << 16U) | (byte(g) << 8U) | byte(b));
}

}  // namespace pyl
