/*
 * Builds an activated ability from a card effect by reading its cost, frequency and parameters in
 * turn. Each reader fills its own fields and leaves the defaults of ActivatedAbility where the
 * effect gives nothing it recognises, so unknown text raises no error.
 */
#include "rules/activated_ability.h"

#include <charconv>
#include <regex>
#include <string_view>

#include "rules/ability_cost_reading.h"

namespace veyra {

namespace {

// Stored in maxUsesPerTurn, so an unlimited ability still carries a finite number.
constexpr std::int64_t kUnlimitedUses = 999;

AbilityCostType costTypeOf(std::string_view type) {
    const std::string canonical = normalisedCostType(type);
    if (canonical == kCostDiscardCard) return AbilityCostType::discardCard;
    if (canonical == kCostPayFlow) return AbilityCostType::payFlow;
    if (canonical == kCostSacrificeHp) return AbilityCostType::sacrificeHp;
    if (canonical == kCostTap) return AbilityCostType::tap;
    return AbilityCostType::none;
}

void readCost(const CardEffect& effect, ActivatedAbility& ability) {
    // A costConfig wins outright: `cost` is not looked at, even when the config's type comes out
    // as none.
    if (effect.costConfig) {
        ability.costType = costTypeOf(effect.costConfig->type);
        ability.costAmount = effect.costConfig->amount;
        return;
    }
    if (!effect.cost) return;
    const Json& cost = *effect.cost;
    if (cost.is_object()) {
        ability.costType = costTypeOf(costMapType(cost));
        ability.costAmount = costMapAmount(cost);
    } else if (cost.is_string()) {
        // Bare text carries no amount, so only discard and tap are read from it; flow and HP costs
        // need the object form.
        const auto& text = cost.get_ref<const std::string&>();
        if (text == "discard_card" || text == "discard") {
            ability.costType = AbilityCostType::discardCard;
            ability.costAmount = 1;
        } else if (text == "tap") {
            ability.costType = AbilityCostType::tap;
        }
    }
}

void readFrequency(const std::optional<std::string>& frequency, ActivatedAbility& ability) {
    // The fallback text matches no branch below, so a missing frequency leaves the ability's
    // default frequency and use limit.
    const std::string text = frequency.value_or("once_per_main_phase");
    // Must be tested before the general "_per_turn" search, which this text would also match.
    if (text == "once_per_turn") {
        ability.frequency = AbilityFrequency::oncePerTurn;
    } else if (text == "unlimited") {
        ability.frequency = AbilityFrequency::unlimited;
        ability.maxUsesPerTurn = kUnlimitedUses;
    } else if (text.find("_per_turn") != std::string::npos) {
        // A count written in digits before "_per_turn", e.g. "3_per_turn".
        static const std::regex kCount("(\\d+)_per_turn");
        std::smatch match;
        // "3_per_turn" becomes oncePerTurn with a limit of 3; text without digits before
        // "_per_turn" changes nothing.
        if (std::regex_search(text, match, kCount)) {
            ability.frequency = AbilityFrequency::oncePerTurn;
            const std::string digits = match[1].str();
            std::int64_t count = 0;
            auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
            // The pattern guarantees digits, so parsing fails only when the count overflows 64
            // bits, and the limit is then 1.
            ability.maxUsesPerTurn = ec == std::errc() ? count : 1;
        }
    }
}

// The first source present wins, and a lone integer is wrapped, so 4 becomes {"value": 4}. A
// `value` that is neither an object nor an integer, such as 1.5, gives an empty object.
Json readParameters(const CardEffect& effect) {
    if (effect.intValue) return Json{{"value", *effect.intValue}};
    if (effect.valueMap) return *effect.valueMap;
    // A stat template is no map of parameters.
    if (effect.statMods) return Json::object();
    if (effect.value) {
        if (effect.value->is_object()) return *effect.value;
        if (effect.value->is_number_integer()) return Json{{"value", *effect.value}};
    }
    return Json::object();
}

}  // namespace

ActivatedAbility ActivatedAbility::fromEffect(const CardEffect& effect) {
    ActivatedAbility ability;
    ability.effect = effect.effect;
    readCost(effect, ability);
    readFrequency(effect.frequency, ability);
    ability.parameters = readParameters(effect);
    ability.description = effect.description;
    return ability;
}

}  // namespace veyra
