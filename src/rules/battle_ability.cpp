/*
 * Reads one card effect into a flat BattleAbility and answers questions about it. fromEffect
 * gathers the cost, the parameters and the range from the different places a card may keep them,
 * and stores the parameters unread in effectValue. The getters read that JSON on each call and
 * fill in defaults, so an entry of the wrong kind throws only when it is asked for. valueProblem
 * therefore runs the same reads ahead of time and turns the first throw into text.
 */
#include "rules/battle_ability.h"

#include <string_view>

#include "base/log_sink.h"

namespace veyra {

namespace {

constexpr const char* kParseComponent = "BattleAbility.fromEffect";
constexpr const char* kFrame = "==========================================";
constexpr const char* kTargetInRange = "target_in_range";
constexpr const char* kExcludeStructures = "exclude_structures";
// Where errors about an ability's parameters point.
constexpr const char* kValuePath = "$.effects[battle_ability].value";
constexpr const char* kConditionPath = "$.effects[battle_ability].effect_condition.params";

template <class T>
std::string optionalText(const std::optional<T>& value) {
    if (!value) return "null";
    if constexpr (std::is_same_v<T, std::string>) return *value;
    else return std::to_string(*value);
}

}  // namespace

// The range found by fromEffect comes first; with none on the card the ability reaches 1 cell.
std::int64_t BattleAbility::abilityRange() const {
    if (range) return *range;
    return JsonReader(effectValue, kValuePath).getInt("range", 1);
}

std::string BattleAbility::placementType() const {
    return JsonReader(effectValue, kValuePath).getString("placement", "adjacent");
}

// A present intValue wins even when it is 0; heal_amount is read only when it is absent.
std::int64_t BattleAbility::healAmount() const {
    if (intValue) return *intValue;
    return JsonReader(effectValue, kValuePath).getInt("heal_amount", 0);
}

std::optional<std::string> BattleAbility::tokenId() const {
    return JsonReader(effectValue, kValuePath).optString("token_id");
}

// The results are dropped: the calls are made only for their throws. A new getter or debuff entry
// must be read here too, or its bad data would surface after the cost is paid.
std::optional<std::string> BattleAbility::valueProblem() const {
    try {
        abilityRange();
        placementType();
        healAmount();
        tokenId();
        if (effect == "apply_debuff") {
            // The entries the debuff is built from.
            const JsonReader value(effectValue, kValuePath);
            value.getInt("duration", 1);
            value.getIntMap("stats");
            value.getString("category");
            value.getString("name");
            value.optString("icon_id");
            value.getString("duration_mode");
        }
    } catch (const JsonFormatError& e) {
        return std::string(e.what());
    }
    return std::nullopt;
}

bool BattleAbility::requiresPlacement() const { return effect == "summon_token"; }

bool BattleAbility::requiresTargeting() const {
    if (effect == "heal_target" || effect == "damage_target" || effect == "apply_debuff") return true;
    return target == "target_unit" || target == "target_ally" || target == "target_enemy" ||
           target == "target_enemy_unit";
}

BattleAbility BattleAbility::fromEffect(const CardEffect& effect, const LogSink& log) {
    const std::string prefix = log ? std::string("[") + kParseComponent + "] " : std::string();
    auto line = [&](auto build) {
        if (log) logWithPrefix(log, prefix, build());
    };
    line([] { return std::string(kFrame); });
    line([&] { return "Parsing effect: trigger=" + effect.trigger + ", effect=" + effect.effect; });

    BattleAbility ability;
    // The parsed cost config beats the raw cost map; with neither, the cost stays "none" and 0.
    if (effect.costConfig) {
        ability.costType = effect.costConfig->type;
        ability.costValue = effect.costConfig->amount;
    } else if (effect.cost && effect.cost->is_object()) {
        ability.costType = costMapType(*effect.cost);
        ability.costValue = costMapAmount(*effect.cost);
    }

    if (effect.value && effect.value->is_object()) ability.effectValue = *effect.value;
    // A value map replaces the object taken from value as a whole; the two are not merged.
    if (effect.valueMap) ability.effectValue = *effect.valueMap;

    // This must follow the assignments to effectValue above, which would wipe out the structure
    // flag written into it here. A range in the condition also beats one among the parameters.
    if (effect.effectCondition && effect.effectCondition->type == kTargetInRange) {
        const JsonReader params(effect.effectCondition->params, kConditionPath);
        ability.range = params.optInt("range");
        if (params.getBool(kExcludeStructures, false)) ability.effectValue[kExcludeStructures] = true;
    }
    if (!ability.range) ability.range = JsonReader(ability.effectValue, kValuePath).optInt("range");

    ability.effect = effect.effect;
    ability.intValue = effect.intValue;
    ability.target = effect.target;

    line([&] { return "Final effectValue: " + ability.effectValue.dump(); });
    line([&] { return "intValue: " + optionalText(ability.intValue); });
    line([&] { return "range: " + optionalText(ability.range); });
    line([&] { return "target: " + optionalText(ability.target); });
    // Logging must not make the parse fail, so a token id of the wrong kind is shown as null here
    // and left for valueProblem to report.
    line([&] {
        try {
            return "tokenId will be: " + optionalText(ability.tokenId());
        } catch (const JsonFormatError&) {
            return std::string("tokenId will be: null");
        }
    });
    line([] { return std::string(kFrame); });
    return ability;
}

}  // namespace veyra
