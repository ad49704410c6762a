/*
 * Pins the edge cases of the number helpers: rounding, truncation, modulo, clamping and
 * number-to-text conversion. The tables lean on values where a plain cast, the % operator or
 * std::clamp would be undefined or give another answer, such as NaN, crossed limits and INT64_MIN.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "base/numeric.h"

using namespace veyra;

TEST(NumericTest, RoundHalfAwayFromZero) {
    // Ties move away from zero, so -2.5 gives -3, while the double just below 1.5 still gives 1.
    // Results outside the 64-bit range stop at its nearest end, and NaN becomes 0.
    const std::vector<std::pair<double, std::int64_t>> cases = {
        {2.5, 3},   {-2.5, -3}, {0.5, 1},          {-0.5, -1},          {1.4999999999999998, 1},
        {12.5, 13}, {2.4, 2},   {-2.6, -3},        {187.5, 188},        {9.21e18, 9210000000000000000},
        {1e30, INT64_MAX},      {-1e30, INT64_MIN}, {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& [in, out] : cases) {
        SCOPED_TRACE(in);
        EXPECT_EQ(roundHalfAway(in), out);
    }
    // Truncation drops the fraction towards zero, where roundHalfAway would give -3.
    EXPECT_EQ(truncateToInt(-2.9), -2);
    EXPECT_EQ(truncateToInt(9.21e18), 9210000000000000000);
    EXPECT_EQ(truncateToInt(1e30), INT64_MAX);
}

TEST(NumericTest, NonNegativeModuloForEverySign) {
    struct Case {
        std::int64_t a, m, expected;
    };
    // The sign of the divisor does not matter: 7 mod -3 is 1, as with 3. A zero divisor gives 0
    // instead of a division fault. INT64_MIN as divisor needs care because its absolute value,
    // 2^63, does not fit in the type; -1 then gives 2^63 - 1, which is INT64_MAX.
    const std::vector<Case> cases = {
        {7, 3, 1},   {-7, 3, 2},  {-3, 3, 0}, {7, -3, 1}, {-1, 15, 14}, {0, 5, 0}, {5, 0, 0},
        {INT64_MIN, 7, 6},  // -2^63 = -1317624576693539402 * 7 + 6
        {-1, INT64_MIN, INT64_MAX},
        {5, INT64_MIN, 5},
        {INT64_MIN, INT64_MIN, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " mod " + std::to_string(c.m));
        EXPECT_EQ(nonNegativeMod(c.a, c.m), c.expected);
    }
}

TEST(NumericTest, ClampSafeNeverFailsOnCrossedLimits) {
    EXPECT_EQ(clampSafe(std::int64_t{5}, 0, 10), 5);
    EXPECT_EQ(clampSafe(std::int64_t{-5}, 0, 10), 0);
    EXPECT_EQ(clampSafe(std::int64_t{50}, 0, 10), 10);
    // Crossed limits give the lower limit whatever the value.
    EXPECT_EQ(clampSafe(std::int64_t{5}, 10, 0), 10);
    EXPECT_EQ(clampSafe(std::int64_t{50}, 10, 0), 10);
    EXPECT_EQ(clampSafe(std::int64_t{-5}, 10, 0), 10);
    EXPECT_DOUBLE_EQ(clampSafe(4.0, 0.0625, 2.0), 2.0);
    EXPECT_DOUBLE_EQ(clampSafe(0.01, 0.0625, 2.0), 0.0625);
    EXPECT_DOUBLE_EQ(clampSafe(1.0, 2.0, 0.5), 2.0);
}

TEST(NumericTest, FormatFixedRoundsTheExactValueHalvesAway) {
    struct Case {
        double value;
        int digits;
        const char* text;
    };
    // Rounding looks at the stored binary value, not at the decimal literal. 1.25 is stored
    // exactly, so it is a true tie and becomes 1.3. The 1e20 rows lie beyond the 64-bit integer
    // range and must still print every digit.
    const std::vector<Case> cases = {
        {1.25, 1, "1.3"},
        {1 / 0.8, 1, "1.3"},   // speed label of a 0.8 multiplier
        {1 / 0.75, 1, "1.3"},
        {1 / 0.6, 1, "1.7"},
        {1 / 1.2, 1, "0.8"},
        {2.0, 1, "2.0"},
        {-2.5, 0, "-3"},
        {2.5, 0, "3"},
        {0.05, 1, "0.1"},      // 0.05 is stored just above a half
        {0.15, 1, "0.1"},      // 0.15 is stored just below a half
        {-1.25, 1, "-1.3"},
        {0.0, 1, "0.0"},
        {9.999, 2, "10.00"},
        {123.456, 0, "123"},
        {1e20, 1, "100000000000000000000.0"},
        {-1e20, 0, "-100000000000000000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " @" + std::to_string(c.digits));
        EXPECT_EQ(formatFixed(c.value, c.digits), c.text);
    }
    EXPECT_EQ(formatOneDecimal(0.6), "0.6");
}

TEST(FormatRealTest, ShortestRoundTripTextWithRealMarker) {
    struct Case {
        double value;
        const char* text;
    };
    // A whole value gets ".0" so that it still reads as a real number. Text with an exponent, such
    // as 1e+21, and the words inf and nan stay as they are.
    const Case cases[] = {
        {0.5, "0.5"},    {1.0, "1.0"},   {0.0, "0.0"},   {-2.0, "-2.0"},
        {0.1 + 0.2, "0.30000000000000004"}, {1.3, "1.3"}, {1e21, "1e+21"},
        {-0.25, "-0.25"}, {std::numeric_limits<double>::infinity(), "inf"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(formatReal(c.value), c.text);
    }
}
