#include "base/numeric.h"

#include <cmath>
#include <limits>

namespace veyra {

std::int64_t roundHalfAway(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
    if (value <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
    return std::llround(value);
}

std::int64_t nonNegativeMod(std::int64_t a, std::int64_t m) {
    if (m == 0) return 0;
    if (m < 0) m = -m;
    std::int64_t r = a % m;
    return r < 0 ? r + m : r;
}

std::int64_t clampSafe(std::int64_t value, std::int64_t lo, std::int64_t hi) {
    if (value > hi) value = hi;
    if (value < lo) value = lo;
    return value;
}

double clampSafe(double value, double lo, double hi) {
    if (value > hi) value = hi;
    if (value < lo) value = lo;
    return value;
}

std::string formatFixed(double value, int digits) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (digits < 0) digits = 0;
    // The product is exact in long double for a double times a small power of
    // ten, so halves are decided on the exact value, like a decimal round.
    long double scale = 1;
    for (int i = 0; i < digits; ++i) scale *= 10;
    long double scaled = std::roundl(static_cast<long double>(value) * scale);
    const bool negative = scaled < 0 || (scaled == 0 && std::signbit(value) && value != 0);
    long double magnitude = std::fabs(scaled);
    auto whole = static_cast<unsigned long long>(std::floor(magnitude / scale));
    auto frac = static_cast<unsigned long long>(magnitude - static_cast<long double>(whole) * scale);
    std::string text = negative ? "-" : "";
    text += std::to_string(whole);
    if (digits > 0) {
        std::string f = std::to_string(frac);
        text += '.';
        text += std::string(static_cast<std::size_t>(digits) - std::min<std::size_t>(f.size(), digits), '0');
        text += f;
    }
    return text;
}

std::int64_t truncateToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
    if (value <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

}  // namespace veyra
