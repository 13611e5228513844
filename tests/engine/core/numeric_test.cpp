// Whole-number conversions, whole-number division and the number formats.
#include "pylengine/numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "core/engine_error.h"

namespace {

TEST(Numeric, RoundingRules) {
    struct Case {
        double value;
        std::int32_t round, floor, truncate;
    };
    // Round takes halves to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Int goes down and
    // Fix goes towards zero, which differ only below zero: -2.5 gives -3 and -2.
    const Case cases[] = {
        {2.5, 2, 2, 2},     {3.5, 4, 3, 3},     {4.5, 4, 4, 4},      {5.5, 6, 5, 5},   {-2.5, -2, -3, -2},
        {-1.5, -2, -2, -1}, {0.49999, 0, 0, 0}, {2.500001, 3, 2, 2}, {-0.5, 0, -1, 0}, {7.0, 7, 7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(pyl::Round(c.value), c.round);
        EXPECT_EQ(pyl::Int(c.value), c.floor);
        EXPECT_EQ(pyl::Fix(c.value), c.truncate);
    }
}

TEST(Numeric, ConversionsSaturateInsteadOfOverflowing) {
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    EXPECT_EQ(pyl::Round(1e12), kMax);
    EXPECT_EQ(pyl::Int(-1e12), kMin);
    EXPECT_EQ(pyl::Fix(std::numeric_limits<double>::infinity()), kMax);
    EXPECT_EQ(pyl::Round(std::nan("")), 0);
    // Int at the ends of the range and beyond it.
    struct Case {
        double value;
        std::int32_t floor;
    };
    // -2147483647.5 still floors to a valid value, the smallest one, while -2147483648.5 floors
    // below the range and is held at its end. -1e-300 must give -1, so tiny negative values may
    // not be treated as zero. NaN gives 0.
    const Case cases[] = {
        {2147483647.5, kMax},
        {2147483648.0, kMax},
        {-2147483647.5, kMin},
        {-2147483648.0, kMin},
        {-2147483648.5, kMin},
        {-2147483646.5, kMin + 1},
        {std::nan(""), 0},
        {-std::numeric_limits<double>::infinity(), kMin},
        {-0.0, 0},
        {-1e-300, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(pyl::Int(c.value), c.floor) << c.value;
}

TEST(Numeric, IntegerDivisionRoundsItsOperandsFirst) {
    EXPECT_EQ(pyl::IntDiv(7, 2), 3);
    // The quotient is cut towards zero: -3.5 becomes -3 and not -4.
    EXPECT_EQ(pyl::IntDiv(-7, 2), -3);
    EXPECT_EQ(pyl::IntDiv(31, 2), 15);  // a centre drops the remainder
    EXPECT_EQ(pyl::IntDiv(2.5, 1), 2);  // 2.5 rounds to 2
    EXPECT_EQ(pyl::IntDiv(9, 2.5), 4);  // 2.5 rounds to 2
    EXPECT_EQ(pyl::IntDiv(9, 3.5), 2);  // 3.5 rounds to 4
}

TEST(Numeric, IntegerDivisionFailuresRaiseEngineErrors) {
    // Returns the number of the raised engine error, or 0 if the division went through, so a
    // missing error shows up as a wrong number.
    const auto numberOf = [](double a, double b) {
        try {
            static_cast<void>(pyl::IntDiv(a, b));
        } catch (const pyl::EngineError& error) {
            return error.Number();
        }
        return 0;
    };
    EXPECT_EQ(numberOf(5, 0.4), pyl::kErrDivisionByZero);  // 0.4 rounds to 0
    // Both operands fit, but the quotient 2147483648 is one above the largest 32-bit value. In the
    // next check the operand 1e10 does not fit itself, and here that raises an error where Round
    // would saturate.
    EXPECT_EQ(numberOf(-2147483648.0, -1), pyl::kErrOverflow);
    EXPECT_EQ(numberOf(1e10, 2), pyl::kErrOverflow);
}

TEST(Numeric, NumberFormats) {
    struct Case {
        double value;
        const char* zero;
        const char* fourDigits;
        const char* money;
    };
    // Formatting rounds 2.5 to 3, unlike Round, which gives 2. A value that rounds to zero loses
    // its sign, so -0.4 prints as 0. The width counts digits only, so -12 becomes -0012, and for
    // money the minus stands before the dollar sign.
    const Case cases[] = {
        {0, "0", "0000", "$0"},
        {7, "7", "0007", "$7"},
        {2.5, "3", "0003", "$3"},
        {-0.4, "0", "0000", "$0"},
        {-12, "-12", "-0012", "-$12"},
        {999, "999", "0999", "$999"},
        {1000, "1000", "1000", "$1,000"},
        {12345, "12345", "12345", "$12,345"},
        {1234567.6, "1234568", "1234568", "$1,234,568"},
        {-1234, "-1234", "-1234", "-$1,234"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(pyl::FormatDigits(c.value), c.zero);
        EXPECT_EQ(pyl::FormatDigits(c.value, 4), c.fourDigits);
        EXPECT_EQ(pyl::FormatMoney(c.value), c.money);
    }
}

}  // namespace
