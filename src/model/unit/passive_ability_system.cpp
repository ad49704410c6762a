#include "model/unit/passive_ability_system.h"

#include <algorithm>

namespace veyra {

bool PassiveAbilitySystem::hasPassive(const UnitOnBoard& unit, std::string_view keyword) {
    // A keyword printed on the card cannot be taken away; granted ones can.
    const auto& effects = unit.card->effects;
    if (std::any_of(effects.begin(), effects.end(), [&](const CardEffect& e) {
            return e.trigger == kTriggerPassive && e.effect == keyword;
        })) {
        return true;
    }
    return unit.hasAnyAbility(keyword);
}

bool PassiveAbilitySystem::hasFlying(const UnitOnBoard& unit) { return hasPassive(unit, kAbilityFlying); }

bool PassiveAbilitySystem::hasImmunity(const UnitOnBoard& unit) { return hasPassive(unit, kAbilityImmunity); }

bool PassiveAbilitySystem::hasLifesteal(const UnitOnBoard& unit) { return hasPassive(unit, kAbilityLifesteal); }

bool PassiveAbilitySystem::hasFirstStrike(const UnitOnBoard& unit) { return hasPassive(unit, kAbilityFirstStrike); }

bool PassiveAbilitySystem::hasDoubleStrike(const UnitOnBoard& unit) {
    return hasPassive(unit, kAbilityDoubleStrike);
}

std::int64_t PassiveAbilitySystem::getAttackCount(const UnitOnBoard& unit) { return hasDoubleStrike(unit) ? 2 : 1; }

std::int64_t PassiveAbilitySystem::applyLifesteal(UnitOnBoard& unit, std::int64_t damage) {
    if (!hasLifesteal(unit) || damage < 1) return 0;
    const std::int64_t before = unit.currentHp;
    unit.heal(damage);
    // A unit standing above its maximum is brought down by the heal; it regained nothing.
    return std::max<std::int64_t>(unit.currentHp - before, 0);
}

}  // namespace veyra
