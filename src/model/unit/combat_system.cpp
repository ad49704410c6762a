/*
 * Predicts what one attack between two units would do, for both sides, while the units stay as
 * they are. A strike is planned first, giving damage type, damage and breakdown. predictExchange
 * then applies double strike, the defender's aura reduction and the defender's shields, in that
 * order, and from what is left derives death, lifesteal and the counter. The counter uses the same
 * damage formulas with the roles swapped. Shields are only previewed here, so nothing is used up
 * by asking.
 */
#include "model/unit/combat_system.h"

#include <algorithm>

#include "model/unit/passive_ability_system.h"
#include "base/text.h"

namespace veyra {

namespace {

// Fights by damage type and has a damage type to attack with.
bool attacksByDamageType(const UnitOnBoard& unit) {
    return unit.hasManifestStats() && !unit.basicAttackManifests.empty();
}

// The floor under each damage formula here: ATK 3 against DEF 5 gives 1, not -2.
std::int64_t atLeastOne(std::int64_t value) { return std::max<std::int64_t>(value, 1); }

std::int64_t plainDamage(const UnitOnBoard& attacker, const UnitOnBoard& defender) {
    return atLeastOne(attacker.effectiveAtkWithItems() - defender.effectiveDefWithItems());
}

// A reduction alone cannot cancel a hit: damage 5 with reduction 8 leaves 1. A reduction of 0 or
// less returns the damage as it came.
std::int64_t reduceBy(std::int64_t damage, std::int64_t reduction) {
    return reduction > 0 ? atLeastOne(damage - reduction) : damage;
}


// The exchange once the attacker's single-strike damage and its damage type are known.
CombatResult predictExchange(const UnitOnBoard& attacker, const UnitOnBoard& defender, std::int64_t base,
                             const std::string& strikeType) {
    CombatResult result;
    result.firstStrike = PassiveAbilitySystem::hasFirstStrike(attacker);
    result.doubleStrike = PassiveAbilitySystem::hasDoubleStrike(attacker);
    const bool lifesteal = PassiveAbilitySystem::hasLifesteal(attacker);
    const std::int64_t attackCount = result.doubleStrike ? 2 : 1;

    // Both strikes are added up before the reduction, which therefore counts once per attack: base
    // 4 with double strike against a reduction of 3 gives 5, not 2.
    std::int64_t damage = reduceBy(attackCount * base, defender.auraDamageReduction);
    // Before the shields: what predictCombatWithManifest reports per type.
    result.damageBreakdown[strikeType] = damage;
    if (!defender.shields.empty()) {
        ShieldAbsorption absorption = defender.previewShieldedDamage(damage, strikeType);
        result.defenderShielded = absorption.absorbed;
        damage = absorption.remaining;
    }
    // From here on damage is what gets past the shields, so death and lifesteal follow from that
    // and a fully absorbed hit heals nothing.
    result.toDefender = damage;
    result.defenderDied = defender.currentHp - damage <= 0;
    result.lifesteal = (lifesteal && damage > 0) ? damage : 0;

    std::int64_t counter = 0;
    // First strike prevents the counter only when the attack kills. Without it, a defender that
    // dies in this exchange still strikes back.
    if (!(result.firstStrike && result.defenderDied)) {
        counter = calculateCounterDamage(defender, attacker);
        // The test for a real counter matters because reduceBy would lift a counter of 0 to 1.
        if (counter > 0) counter = reduceBy(counter, attacker.auraDamageReduction);
        if (!attacker.shields.empty() && counter > 0) {
            const std::string counterType =
                attacksByDamageType(defender) ? defender.basicAttackManifests.front() : std::string(kPhysicalDamage);
            ShieldAbsorption absorption = attacker.previewShieldedDamage(counter, counterType);
            result.attackerShielded = absorption.absorbed;
            counter = absorption.remaining;
        }
    }
    result.toAttacker = counter;
    // Lifesteal is added before the counter is taken off: an attacker on 3 HP that regains 4
    // survives a counter of 5 with 2 left.
    result.attackerDied = attacker.currentHp + result.lifesteal - counter <= 0;
    return result;
}

}  // namespace

std::string CombatResult::toString() const {
    return "CombatResult(toDefender: " + std::to_string(toDefender) + ", toAttacker: " + std::to_string(toAttacker) +
           ", defenderDied: " + boolText(defenderDied) + ", attackerDied: " + boolText(attackerDied) +
           ", defenderShielded: " + std::to_string(defenderShielded) +
           ", attackerShielded: " + std::to_string(attackerShielded) + ", firstStrike: " + boolText(firstStrike) +
           ", doubleStrike: " + boolText(doubleStrike) + ", lifesteal: " + std::to_string(lifesteal) + ")";
}

StrikePlan planBasicStrike(const UnitOnBoard& attacker, const UnitOnBoard& defender) {
    // These starting values are also the answer when no damage type reaches the defender.
    StrikePlan plan{std::string(kPhysicalDamage), 0, {}};
    if (!attacksByDamageType(attacker)) {
        plan.damage = plainDamage(attacker, defender);
    } else if (auto type = attacker.selectBestManifestForTarget(defender.position)) {
        plan.type = *type;
        // The ATK is asked for with the defender at hand, so bonuses that depend on the target can
        // count. calculateSingleManifestDamage leaves them out, and the two can differ for the
        // same type.
        plan.damage = atLeastOne(attacker.getEffectiveManifestAtkAgainst(*type, defender) -
                                 defender.getEffectiveManifestDef(*type));
    } else {
        return plan;  // no type reaches: no damage, no breakdown
    }
    plan.breakdown[plan.type] = plan.damage;
    return plan;
}

std::int64_t calculateBasicAttackDamage(const UnitOnBoard& attacker, const UnitOnBoard& defender) {
    return planBasicStrike(attacker, defender).damage;
}

ManifestMap getBasicAttackDamageBreakdown(const UnitOnBoard& attacker, const UnitOnBoard& defender) {
    return planBasicStrike(attacker, defender).breakdown;
}

std::int64_t calculateSingleManifestDamage(const UnitOnBoard& attacker, const UnitOnBoard& defender,
                                           std::string_view manifest) {
    return atLeastOne(attacker.getEffectiveManifestAtk(manifest) - defender.getEffectiveManifestDef(manifest));
}

ManifestMap getAttackDamageOptions(const UnitOnBoard& attacker, const UnitOnBoard& defender) {
    ManifestMap out;
    if (!attacksByDamageType(attacker)) {
        out[kPhysicalDamage] = plainDamage(attacker, defender);
        return out;
    }
    for (const auto& type : attacker.basicAttackManifests) {
        out[type] = calculateSingleManifestDamage(attacker, defender, type);
    }
    return out;
}

bool hasMultipleAttackOptions(const UnitOnBoard& unit) {
    return unit.hasManifestStats() && unit.basicAttackManifests.size() >= 2;
}

std::optional<std::string> getSelectedManifestForAttack(const UnitOnBoard& attacker, const UnitOnBoard& defender) {
    // An empty result has two meanings: the unit attacks with plain ATK, or none of its damage
    // types reaches the defender.
    if (!attacksByDamageType(attacker)) return std::nullopt;
    return attacker.selectBestManifestForTarget(defender.position);
}

bool canAttack(const UnitOnBoard& attacker, const UnitOnBoard& defender) {
    if (attacker.hasAttacked) return false;
    const std::int64_t distance = attacker.position.attackDistanceTo(defender.position);
    // The range is inclusive, and distance 0 is refused even though it lies within the range.
    if (distance > attacker.attackRange || distance == 0) return false;
    if (attacker.hasManifestStats()) {
        const auto& types = attacker.basicAttackManifests;
        // One damage type with ATK above 0 is enough, and an empty list fails. The test is needed
        // because the damage floor would otherwise give a unit without ATK a hit of 1.
        return std::any_of(types.begin(), types.end(),
                           [&](const std::string& t) { return attacker.getEffectiveManifestAtk(t) > 0; });
    }
    return attacker.effectiveAtkWithItems() > 0;
}

std::int64_t calculateCounterDamage(const UnitOnBoard& counter, const UnitOnBoard& target) {
    if (counter.category == UnitCategory::building) return 0;
    if (counter.hasManifestStats()) {
        // The general attack range is not consulted here; the damage types' own ranges are.
        return counter.selectBestManifestForTarget(target.position) ? calculateBasicAttackDamage(counter, target) : 0;
    }
    // A plain defender answers only within its own range: with range 1 it cannot strike back at an
    // attacker 3 away.
    if (counter.position.attackDistanceTo(target.position) > counter.attackRange) return 0;
    // Must come before plainDamage, whose floor would turn an ATK of 0 into 1 damage.
    if (counter.effectiveAtkWithItems() <= 0) return 0;
    return plainDamage(counter, target);
}

CombatResult predictCombat(const UnitOnBoard& attacker, const UnitOnBoard& defender) {
    // With a strike of 4, double strike and no reduction or shields, toDefender is 8 while the
    // breakdown stays at 4.
    StrikePlan plan = planBasicStrike(attacker, defender);
    CombatResult result = predictExchange(attacker, defender, plan.damage, plan.type);
    // One strike, before the multiplier, the reduction and the shields.
    result.damageBreakdown = std::move(plan.breakdown);
    return result;
}

CombatResult predictCombatWithManifest(const UnitOnBoard& attacker, const UnitOnBoard& defender,
                                       std::string_view manifest) {
    // The damage type is taken as given, with no check of its range or of the attacker's list. The
    // breakdown keeps predictExchange's figure, after double strike and reduction.
    return predictExchange(attacker, defender, calculateSingleManifestDamage(attacker, defender, manifest),
                           std::string(manifest));
}

}  // namespace veyra
