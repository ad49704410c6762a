#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/json.h"

namespace veyra {

// Cost kinds as the abilities name them.
inline constexpr const char* kCostDiscardCard = "discard_card";
inline constexpr const char* kCostPayFlow = "pay_flow";
inline constexpr const char* kCostSacrificeHp = "sacrifice_hp";
inline constexpr const char* kCostTap = "tap";
inline constexpr const char* kCostNone = "none";

// A cost type in either of its spellings ("discard" or "discard_card",
// "flow" or "pay_flow", "hp" or "sacrifice_hp", "tap") as the canonical
// text; anything else is "none".
std::string normalisedCostType(std::string_view type);

// The normalised "type" of a cost map; a type that is no text names no cost.
std::string costMapType(const Json& cost);

// The amount of a cost map: the first of "count", "amount" and "value" that
// holds a number, cut toward zero; 1 when none does.
std::int64_t costMapAmount(const Json& cost);

}  // namespace veyra
