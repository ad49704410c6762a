#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/json.h"
#include "base/log_sink.h"
#include "model/card/card_effect.h"
#include "rules/ability_cost_reading.h"

namespace veyra {

inline constexpr const char* kTriggerBattleAbility = "battle_ability";

// A unit's battle-phase special action as its card describes it. Built only
// by fromEffect.
struct BattleAbility {
    // "summon_token", "heal_target" or "apply_debuff"; anything else fails on use.
    std::string effect{};
    // "discard_card", "pay_flow", "sacrifice_hp", "tap" or "none" (a
    // "cost_config" type is kept as written).
    std::string costType = kCostNone;
    std::int64_t costValue = 0;
    // The ability's parameters, a JSON object.
    Json effectValue = Json::object();
    std::optional<std::int64_t> intValue{};
    std::optional<std::int64_t> range{};
    // The target type, e.g. "target_ally".
    std::optional<std::string> target{};

    // The entries read below throw JsonFormatError when of the wrong kind.
    std::int64_t abilityRange() const;
    std::string placementType() const;
    std::int64_t healAmount() const;
    std::optional<std::string> tokenId() const;
    bool requiresPlacement() const;
    bool requiresTargeting() const;

    // Writes its reading to `log`. Throws JsonFormatError when a range is
    // not a number (BattleAbilitySystem turns that into a refusal).
    static BattleAbility fromEffect(const CardEffect& effect, const LogSink& log = {});
    // The first problem with the entries read above (its text names the
    // key path), or nothing when every entry has the right kind.
    std::optional<std::string> valueProblem() const;
};

}  // namespace veyra
