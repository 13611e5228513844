// Numeric rules shared by the engine and the game: halves-to-even rounding, floor and truncation to
// whole numbers, whole-number division of rounded operands, single-precision steps, and the number
// text formats "0", "0000" and "$#,##0".
// Conversions to 32-bit whole numbers saturate at the ends of the range (NaN gives 0), so an absurd
// value can never make the conversion itself undefined.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "pylengine/export.h"

namespace pyl {

// The conversions below run many times a frame for every sprite, so they are defined here to be inlined;
// the library exports them as well, so programs built against a header that only declared them keep
// working.

// The value converted to a 32-bit whole number saturating at the ends of the range; the value must
// already be whole (use Round, Int or Fix otherwise).
[[nodiscard]] PYL_API inline std::int32_t SaturateToInt32(double wholeValue) {
    if (std::isnan(wholeValue)) return 0;
    if (wholeValue >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (wholeValue <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(wholeValue);
}
// The nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
[[nodiscard]] PYL_API inline double RoundHalfEven(double value) {
    if (!std::isfinite(value)) return value;
    const double floor = std::floor(value);
    const double fraction = value - floor;  // exact for every finite double
    if (fraction > 0.5) return floor + 1.0;
    if (fraction < 0.5) return floor;
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}
// RoundHalfEven as a 32-bit whole number.
[[nodiscard]] PYL_API inline std::int32_t Round(double value) {
    // Well inside the range the floor comes from the truncation and the fraction's test picks the neighbour,
    // with no library floor or fmod: this runs for every tint and size of every particle drawn. The bound
    // leaves room for the step up. NaN fails the range test.
    if (value > -1073741824.0 && value < 1073741824.0) {
        auto floor = static_cast<std::int32_t>(value);
        if (static_cast<double>(floor) > value) --floor;
        const double fraction = value - static_cast<double>(floor);  // exact
        if (fraction > 0.5 || (fraction == 0.5 && (floor & 1) != 0)) ++floor;
        return floor;
    }
    return SaturateToInt32(RoundHalfEven(value));
}
// The greatest whole number not above the value (-1.5 -> -2).
[[nodiscard]] PYL_API inline std::int32_t Int(double value) {
    // Inside the range the truncation, one lower for a negative fraction, is the floor; this costs a few
    // instructions where a floor without SSE4.1 costs a long sequence. NaN fails the range test.
    if (value > -2147483648.0 && value < 2147483648.0) {
        const auto truncated = static_cast<std::int32_t>(value);
        return static_cast<double>(truncated) > value ? truncated - 1 : truncated;
    }
    return SaturateToInt32(std::floor(value));
}
// The value with its fraction dropped toward zero (-1.5 -> -1).
[[nodiscard]] PYL_API inline std::int32_t Fix(double value) {
    return SaturateToInt32(std::trunc(value));
}
// Whole-number division: both operands rounded halves-to-even, the quotient truncated toward zero.
// Raises EngineError 11 when the rounded divisor is 0 and 6 when the quotient does not fit.
[[nodiscard]] PYL_API std::int32_t IntDiv(double dividend, double divisor);
// A value stored in single precision: marks the places where an intermediate result is rounded to a
// float on purpose.
[[nodiscard]] constexpr float ToSingle(double value) {
    return static_cast<float>(value);
}

// Number text with at least `minDigits` digits and no fraction: FormatDigits(x, 1) is the format "0",
// FormatDigits(x, 4) the format "0000". The value is rounded to the nearest whole number with halves
// away from zero, as number formats do; a negative result gets a leading "-".
[[nodiscard]] PYL_API std::string FormatDigits(double value, int minDigits = 1);
// The money format "$#,##0": a dollar sign, the rounded whole number with thousands separated by
// commas; a negative value has the minus sign before the dollar sign ("-$1,234").
[[nodiscard]] PYL_API std::string FormatMoney(double value);

}  // namespace pyl
