#pragma once

#include <cstdint>
#include <string>

namespace veyra {

// Rounds halves away from zero (2.5 -> 3, -2.5 -> -3).
std::int64_t roundHalfAway(double value);

// Remainder in [0, |m|) for any sign of a (m must not be 0; 0 is returned then).
std::int64_t nonNegativeMod(std::int64_t a, std::int64_t m);

// Clamps into [lo, hi]; with crossed limits (hi < lo) the result is lo rather
// than undefined behaviour.
std::int64_t clampSafe(std::int64_t value, std::int64_t lo, std::int64_t hi);
double clampSafe(double value, double lo, double hi);

// Fixed-point text of the exact value with halves away from zero:
// formatFixed(1.25, 1) == "1.3", formatFixed(2.0, 1) == "2.0".
std::string formatFixed(double value, int digits);
inline std::string formatOneDecimal(double value) { return formatFixed(value, 1); }

// The shortest text that reads back as the same double, with ".0" on whole
// numbers so that the text still reads as a real: 0.5 -> "0.5", 1 -> "1.0",
// 1e21 -> "1e+21". Non-finite values print as "inf", "-inf" and "nan".
std::string formatReal(double value);

// Truncates toward zero into a 64-bit integer, saturating at the limits.
std::int64_t truncateToInt(double value);

}  // namespace veyra
