#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/unit/unit_on_board.h"

namespace veyra {

// The prediction of one attack exchange. Damage values are what the hit
// points will lose, after damage reduction and shields.
struct CombatResult {
    std::int64_t toDefender = 0;
    std::int64_t toAttacker = 0;
    bool defenderDied = false;
    bool attackerDied = false;
    // Damage per damage type ("physical" for plain ATK).
    ManifestMap damageBreakdown;
    std::int64_t defenderShielded = 0;
    std::int64_t attackerShielded = 0;
    bool firstStrike = false;
    bool doubleStrike = false;
    // Hit points the attacker regains; not capped by its missing hit points.
    std::int64_t lifesteal = 0;

    // "CombatResult(toDefender: 4, toAttacker: 0, ...)"; the breakdown is left out.
    std::string toString() const;
};

// Pure combat formulas: they read units and change nothing.

// One basic strike, worked out once: the damage type it lands with, its
// damage, and the breakdown shown for it. Attacks, predictions and the
// breakdown all read the same plan.
struct StrikePlan {
    // The type chosen for the target ("physical" for plain ATK and when no type reaches).
    std::string type;
    // At least 1, or 0 when no damage type reaches.
    std::int64_t damage = 0;
    // {type: damage}; empty when no damage type reaches.
    ManifestMap breakdown;
};
StrikePlan planBasicStrike(const UnitOnBoard& attacker, const UnitOnBoard& defender);

// Damage of one basic attack (at least 1, or 0 when no damage type reaches).
std::int64_t calculateBasicAttackDamage(const UnitOnBoard& attacker, const UnitOnBoard& defender);
// The same as {damage type: damage}; empty when no damage type reaches.
ManifestMap getBasicAttackDamageBreakdown(const UnitOnBoard& attacker, const UnitOnBoard& defender);
// One attack with the given damage type: no range test, no conditional bonus.
std::int64_t calculateSingleManifestDamage(const UnitOnBoard& attacker, const UnitOnBoard& defender,
                                           std::string_view manifest);
// One entry per basic-attack damage type in list order (ranges not tested),
// or {"physical": damage}.
ManifestMap getAttackDamageOptions(const UnitOnBoard& attacker, const UnitOnBoard& defender);
bool hasMultipleAttackOptions(const UnitOnBoard& unit);
std::optional<std::string> getSelectedManifestForAttack(const UnitOnBoard& attacker, const UnitOnBoard& defender);
bool canAttack(const UnitOnBoard& attacker, const UnitOnBoard& defender);
// The damage a defender strikes back with at its attacker.
std::int64_t calculateCounterDamage(const UnitOnBoard& counter, const UnitOnBoard& target);
CombatResult predictCombat(const UnitOnBoard& attacker, const UnitOnBoard& defender);
// The exchange when the attacker strikes with a chosen damage type.
CombatResult predictCombatWithManifest(const UnitOnBoard& attacker, const UnitOnBoard& defender,
                                       std::string_view manifest);

}  // namespace veyra
