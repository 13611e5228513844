// Whole-number conversions and number texts.
#include "pylengine/numeric.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <tuple>

#include "core/engine_error.h"

namespace pyl {

namespace {

// The digits of a whole, non-negative value.
std::string WholeDigits(double wholeValue) {
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.0f", wholeValue);
    return buffer;
}

// Rounded the way number formats round: halves away from zero, never a negative zero.
double FormatRound(double value) {
    const double rounded = std::round(value);
    return rounded == 0.0 ? 0.0 : rounded;
}

}  // namespace

// The conversions the header defines inline, kept as exported functions of the library: taking their
// addresses here makes the compiler emit them.
[[gnu::used]] const auto kExportedConversions = std::make_tuple(&RoundHalfEven, &SaturateToInt32, &Round, &Int, &Fix);

std::int32_t IntDiv(double dividend, double divisor) {
    constexpr double kLow = std::numeric_limits<std::int32_t>::min();
    constexpr double kHigh = std::numeric_limits<std::int32_t>::max();
    const double a = RoundHalfEven(dividend);
    const double b = RoundHalfEven(divisor);
    if (!(a >= kLow && a <= kHigh && b >= kLow && b <= kHigh)) throw EngineError("pylengine", kErrOverflow, "Overflow");
    if (b == 0.0) throw EngineError("pylengine", kErrDivisionByZero, "Division by zero");
    const std::int64_t quotient = static_cast<std::int64_t>(a) / static_cast<std::int64_t>(b);
    if (quotient > static_cast<std::int64_t>(kHigh)) throw EngineError("pylengine", kErrOverflow, "Overflow");
    return static_cast<std::int32_t>(quotient);
}

std::string FormatDigits(double value, int minDigits) {
    const double rounded = FormatRound(value);
    std::string digits = WholeDigits(std::fabs(rounded));
    if (static_cast<int>(digits.size()) < minDigits) digits.insert(0, minDigits - digits.size(), '0');
    return rounded < 0.0 ? "-" + digits : digits;
}

std::string FormatMoney(double value) {
    const double rounded = FormatRound(value);
    const std::string digits = WholeDigits(std::fabs(rounded));
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return (rounded < 0.0 ? "-$" : "$") + grouped;
}

}  // namespace pyl
