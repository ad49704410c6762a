#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"

namespace veyra {

// Cast cost kinds with a meaning of their own; any other kind is carried and
// shown but charges nothing.
inline constexpr const char* kCastCostNone = "none";
inline constexpr const char* kCastCostPayHp = "pay_hp";
inline constexpr const char* kCastCostDiscardCards = "discard_cards";
inline constexpr const char* kCastCostSacrificeUnits = "sacrifice_units";

// Which units may pay a sacrifice cost.
struct CastCostFilter {
    bool excludeChampion = false;
    bool excludeStructure = false;
    std::string owner = "self";
    std::optional<std::vector<std::string>> requiredSubtypes{};  // any one of them; empty sets no condition
    std::optional<std::vector<std::string>> excludedSubtypes{};
    std::optional<std::int64_t> minHp{};
    std::optional<std::int64_t> maxHp{};

    static CastCostFilter fromJson(const Json& json);
    static CastCostFilter fromJson(const JsonReader& reader);
    Json toJson() const;
};

// A cost paid on top of a card's flow cost ("cast_cost").
struct CastCost {
    std::string type{};
    std::int64_t count = 1;
    std::optional<CastCostFilter> filter{};
    std::optional<std::string> description{};  // shown instead of the built text

    bool requiresHpPayment() const;
    bool requiresDiscard() const;
    bool requiresUnitSacrifice() const;
    bool isFreeCost() const;
    // The text a view shows for the cost, e.g. "Tribute 2 units".
    std::string displayString() const;

    static CastCost fromJson(const Json& json);
    static CastCost fromJson(const JsonReader& reader);
    Json toJson() const;
};

}  // namespace veyra
