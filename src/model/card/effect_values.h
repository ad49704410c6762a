#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/json.h"
#include "base/text.h"

namespace veyra {

// Readings of the free-form `value` of a card effect shared by the rule
// systems. Each system adds its own defaults on top.

// jsonInteger of the value (an integer, or a real cut toward zero), or
// `fallback` when the value is absent or no number.
std::int64_t amountOr(const std::optional<Json>& value, std::int64_t fallback);

// The usual text form of a card value: a text as itself, a list as
// "[slash, fire]", a map as "{slash: 3}" (nested values alike), any other
// value as its JSON text.
std::string jsonTextForm(const Json& value);

}  // namespace veyra
