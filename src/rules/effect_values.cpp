/*
 * Reads the loosely typed JSON value of a card effect as an integer or as text; the optional and
 * fallback forms lean on the one overload that tests the number kinds.
 */
#include "rules/effect_values.h"

#include <cstdint>

#include "base/numeric.h"

namespace veyra {

std::optional<std::int64_t> numericAmount(const Json& value) {
    // Unsigned numbers also pass is_number_integer, so they must be handled first; above INT64_MAX
    // they are capped instead of turning negative.
    if (value.is_number_unsigned()) {
        auto u = value.get<std::uint64_t>();
        return u > static_cast<std::uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<std::int64_t>(u);
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_number_float()) return truncateToInt(value.get<double>());
    return std::nullopt;
}

std::optional<std::int64_t> numericAmount(const std::optional<Json>& value) {
    if (!value) return std::nullopt;
    return numericAmount(*value);
}

std::int64_t amountOr(const std::optional<Json>& value, std::int64_t fallback) {
    return numericAmount(value).value_or(fallback);
}

std::string jsonTextForm(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    return value.dump();
}

}  // namespace veyra
