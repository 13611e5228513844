// Numeric rules shared by the engine and the game: halves-to-even rounding, floor and truncation to
// whole numbers, whole-number division of rounded operands, single-precision steps, and the number
// text formats "0", "0000" and "$#,##0".
// Conversions to 32-bit whole numbers saturate at the ends of the range (NaN gives 0), so an absurd
// value can never make the conversion itself undefined.
#pragma once

#include <cstdint>
#include <string>

#include "pylengine/export.h"

namespace pyl {

// The nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
PYL_API double RoundHalfEven(double value);
// RoundHalfEven as a 32-bit whole number.
PYL_API std::int32_t Round(double value);
// The greatest whole number not above the value (-1.5 -> -2).
PYL_API std::int32_t Int(double value);
// The value with its fraction dropped toward zero (-1.5 -> -1).
PYL_API std::int32_t Fix(double value);
// Whole-number division: both operands rounded halves-to-even, the quotient truncated toward zero.
// Raises EngineError 11 when the rounded divisor is 0 and 6 when the quotient does not fit.
PYL_API std::int32_t IntDiv(double dividend, double divisor);
// A value stored in single precision: marks the places where an intermediate result is rounded to a
// float on purpose.
constexpr float ToSingle(double value) {
    return static_cast<float>(value);
}
// The value converted to a 32-bit whole number saturating at the ends of the range; the value must
// already be whole (use Round, Int or Fix otherwise).
PYL_API std::int32_t SaturateToInt32(double wholeValue);

// Number text with at least `minDigits` digits and no fraction: FormatDigits(x, 1) is the format "0",
// FormatDigits(x, 4) the format "0000". The value is rounded to the nearest whole number with halves
// away from zero, as number formats do; a negative result gets a leading "-".
PYL_API std::string FormatDigits(double value, int minDigits = 1);
// The money format "$#,##0": a dollar sign, the rounded whole number with thousands separated by
// commas; a negative value has the minus sign before the dollar sign ("-$1,234").
PYL_API std::string FormatMoney(double value);

}  // namespace pyl
