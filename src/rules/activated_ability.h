#pragma once

#include <cstdint>
#include <string>

#include "base/json.h"
#include "model/card/card_effect.h"
#include "rules/ability_cost.h"

namespace veyra {

inline constexpr const char* kTriggerActivatedAbility = "activated_ability";

// The cost kinds shared with battle abilities.
using AbilityCostType = AbilityCostKind;

enum class AbilityFrequency { oncePerMainPhase, oncePerTurn, unlimited };

// An action the owner of a unit may trigger for a cost, as its card
// describes it. Built only by fromEffect.
struct ActivatedAbility {
    // "discard_for_flow", "sacrifice_for_damage", "tap_for_buff"; others do nothing.
    std::string effect;
    AbilityCostType costType = AbilityCostType::none;
    std::int64_t costAmount = 0;
    AbilityFrequency frequency = AbilityFrequency::oncePerMainPhase;
    // Uses allowed between two resets of the usage count.
    std::int64_t maxUsesPerTurn = 1;
    // A JSON object.
    Json parameters = Json::object();
    std::string description;

    static ActivatedAbility fromEffect(const CardEffect& effect);
};

}  // namespace veyra
