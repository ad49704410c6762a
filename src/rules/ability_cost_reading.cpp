/*
 * Brings the spellings and key names that card data uses for a cost down to one canonical type
 * text and one amount. Type and amount are read separately, so a map without a usable type still
 * yields an amount.
 */
#include "rules/ability_cost_reading.h"

#include <array>

#include "model/card/effect_values.h"

namespace veyra {

std::string normalisedCostType(std::string_view type) {
    if (type == "discard_card" || type == "discard") return kCostDiscardCard;
    if (type == "pay_flow" || type == "flow") return kCostPayFlow;
    if (type == "sacrifice_hp" || type == "hp") return kCostSacrificeHp;
    if (type == "tap") return kCostTap;
    return kCostNone;
}

std::string costMapType(const Json& cost) {
    auto type = cost.find("type");
    // Testing for a string first keeps get_ref from throwing on another JSON type.
    if (type == cost.end() || !type->is_string()) return kCostNone;
    return normalisedCostType(type->get_ref<const std::string&>());
}

std::int64_t costMapAmount(const Json& cost) {
    static constexpr std::array<std::string_view, 3> kAmountKeys = {"count", "amount", "value"};
    for (std::string_view key : kAmountKeys) {
        auto it = cost.find(key);
        if (it == cost.end()) continue;
        // A key without a usable number falls through to the next, while {"count": 2, "value": 5}
        // gives 2.
        if (auto n = jsonInteger(*it)) return *n;
    }
    return 1;
}

}  // namespace veyra
