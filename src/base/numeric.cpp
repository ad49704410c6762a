#include "base/numeric.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace veyra {
namespace {

// 2^63: the first double above every int64 (and -2^63 is the lowest int64).
constexpr double kTwoPow63 = 9223372036854775808.0;

}  // namespace

std::int64_t roundHalfAway(double value) {
    if (std::isnan(value)) return 0;
    if (value >= kTwoPow63) return std::numeric_limits<std::int64_t>::max();
    if (value < -kTwoPow63) return std::numeric_limits<std::int64_t>::min();
    return std::llround(value);
}

std::int64_t nonNegativeMod(std::int64_t a, std::int64_t m) {
    if (m == 0) return 0;
    if (m == std::numeric_limits<std::int64_t>::min()) {
        // |m| = 2^63 does not fit; a % m is a itself except for a == m.
        if (a == m) return 0;
        return a >= 0 ? a : (a + std::numeric_limits<std::int64_t>::max()) + 1;
    }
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
    // From 2^53 on every double is whole, so there is nothing to round, and
    // the integer conversion below could overflow (as it could with very many
    // digits): print the exact value instead.
    if (std::fabs(value) >= 9007199254740992.0 || digits > 15) {
        char buffer[400];
        std::snprintf(buffer, sizeof buffer, "%.*f", std::min(digits, 40), value);
        return buffer;
    }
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
    if (value >= kTwoPow63) return std::numeric_limits<std::int64_t>::max();
    if (value < -kTwoPow63) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

std::string formatReal(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, ec == std::errc() ? end : buffer);
    if (text.find_first_of(".eE") == std::string::npos) text += ".0";
    return text;
}

}  // namespace veyra
