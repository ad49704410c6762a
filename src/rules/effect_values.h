#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/json.h"

namespace veyra {

// Readings of the free-form `value` of a card effect shared by the rule
// systems. Each system adds its own defaults on top.

// An integer is itself, a real number is cut toward zero; anything else
// (absent, null, a text, a list, a map) gives nothing.
std::optional<std::int64_t> numericAmount(const Json& value);
std::optional<std::int64_t> numericAmount(const std::optional<Json>& value);

// numericAmount, or `fallback` when the value is no number.
std::int64_t amountOr(const std::optional<Json>& value, std::int64_t fallback);

// A text as itself, any other value as its compact JSON text.
std::string jsonTextForm(const Json& value);

// "true" / "false".
inline const char* boolText(bool value) { return value ? "true" : "false"; }

}  // namespace veyra
