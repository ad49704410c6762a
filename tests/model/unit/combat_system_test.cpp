/*
 * Pins down the damage rules of an attack: which damage type is used, who may strike, what comes
 * back as a counter and what a full preview reports. The attacker stands on a fixed cell and the
 * defender's cell sets the distance, so range cases differ only in coordinates. The later tests
 * run predictCombat, which joins the single rules in a fixed order: defence, number of strikes,
 * reduction, then shields. The expected numbers depend on that order. A preview must leave both
 * units as they were, which lets some tests reuse them.
 */
#include <gtest/gtest.h>

#include "model/unit/combat_system.h"
#include "model/unit_fixtures.h"

namespace veyra {
namespace {

using test::cardFrom;
using test::unitFrom;
using test::unitWithStats;

// Distance is the sum of the row and column steps: {6, 7} is 1 away from here and {6, 6} is 2.
const Position kAttackerCell{7, 7};
const Position kAdjacent{6, 7};

// The card is put together as JSON text, so stats must be a complete JSON object. Without a
// passive the effects list is empty.
UnitPtr attackerWith(const std::string& stats, const char* passive = nullptr) {
    std::string effects = passive ? R"([{"trigger": "passive", "effect": ")" + std::string(passive) + R"("}])" : "[]";
    return unitFrom(cardFrom(R"({"stats": )" + stats + R"(, "effects": )" + effects + "}"), kAttackerCell);
}

UnitPtr defenderWith(const std::string& stats, UnitOptions options = {}, Position cell = kAdjacent) {
    return unitWithStats(stats, cell, options);
}

TEST(CombatSystemTest, EveryAttackDoesAtLeastOne) {
    auto plain = attackerWith(R"({"hp": 10, "atk": 3})");
    auto typed = attackerWith(R"({"hp": 10, "slashAtk": 3, "basicAttackManifests": ["slash"]})");
    auto wall = defenderWith(R"({"hp": 10, "def": 7, "slashDef": 7})");
    // 3 attack against 7 defence would be -4, and the result is raised to 1.
    EXPECT_EQ(calculateBasicAttackDamage(*plain, *wall), 1);
    EXPECT_EQ(calculateBasicAttackDamage(*typed, *wall), 1);
    EXPECT_EQ(calculateSingleManifestDamage(*typed, *wall, "slash"), 1);
    EXPECT_EQ(getBasicAttackDamageBreakdown(*plain, *wall), (ManifestMap{{"physical", 1}}));
    EXPECT_EQ(getBasicAttackDamageBreakdown(*typed, *wall), (ManifestMap{{"slash", 1}}));

    // A damage-type unit with nothing in reach does nothing.
    auto far = defenderWith(R"({"hp": 10})", {}, {1, 1});
    // The minimum of 1 applies only when some damage type reaches the target; at {1, 1} none does,
    // so the result is 0 and no type is selected.
    EXPECT_EQ(calculateBasicAttackDamage(*typed, *far), 0);
    EXPECT_TRUE(getBasicAttackDamageBreakdown(*typed, *far).empty());
    EXPECT_EQ(getSelectedManifestForAttack(*typed, *far), std::nullopt);
    EXPECT_EQ(getSelectedManifestForAttack(*typed, *wall), "slash");
    EXPECT_EQ(getSelectedManifestForAttack(*plain, *wall), std::nullopt);

    // Damage types without a basic list fight with plain ATK against DEF with items.
    auto noList = attackerWith(R"({"hp": 10, "atk": 6, "slashAtk": 9})");
    auto armoured = defenderWith(R"({"hp": 10, "def": 1})");
    armoured->itemDefBonus = 2;
    // Slash is not in a basic list, so its 9 is ignored: 6 attack less 1 defence and 2 from items
    // gives 3.
    EXPECT_EQ(calculateBasicAttackDamage(*noList, *armoured), 3);
    EXPECT_EQ(getAttackDamageOptions(*noList, *armoured), (ManifestMap{{"physical", 3}}));
}

TEST(CombatSystemTest, AttackOptionsListEveryBasicTypeInOrder) {
    auto unit = attackerWith(R"({"hp": 10, "fireAtk": 5, "slashAtk": 4, "basicAttackManifests": ["fire", "slash"],
        "manifestAttackConfigs": {"fire": {"range": 1, "gfx_type": "f"}}})");
    // The options are worked out without looking at range, so both types are listed here: fire 5 -
    // 2 = 3 and slash 4. A listed option is therefore no proof that the attack can reach.
    auto target = defenderWith(R"({"hp": 10, "fireDef": 2})", {}, {5, 7});  // out of every range
    ManifestMap options = getAttackDamageOptions(*unit, *target);
    EXPECT_EQ(options, (ManifestMap{{"fire", 3}, {"slash", 4}}));
    EXPECT_EQ(options.begin()->first, "fire");
    EXPECT_TRUE(hasMultipleAttackOptions(*unit));
    EXPECT_FALSE(hasMultipleAttackOptions(*attackerWith(R"({"hp": 10, "fireAtk": 5, "basicAttackManifests": ["fire"]})")));
    // Types in the basic list count as options only if they have attack: two listed types with
    // none give no choice.
    EXPECT_FALSE(hasMultipleAttackOptions(*attackerWith(R"({"hp": 10, "basicAttackManifests": ["fire", "slash"]})")));
}

TEST(CombatSystemTest, ConditionalBuffRaisesOnlyTheBasicAttack) {
    auto attacker = attackerWith(R"({"hp": 10, "slashAtk": 3, "basicAttackManifests": ["slash"]})");
    attacker->addBuff(BuffDebuffInstance{.name = "Slayer",
                                         .manifestAtkModifiers = {{"slash", 2}},
                                         .combatCondition = CombatCondition{.targetType = "champion"}});
    auto champion = defenderWith(R"({"hp": 10})", {.category = UnitCategory::champion});
    EXPECT_EQ(calculateBasicAttackDamage(*attacker, *champion), 7);
    EXPECT_EQ(calculateSingleManifestDamage(*attacker, *champion, "slash"), 5);
    EXPECT_EQ(getAttackDamageOptions(*attacker, *champion), (ManifestMap{{"slash", 5}}));
}

TEST(CombatSystemTest, CanAttackChecks) {
    struct Case {
        const char* name;
        const char* attacker;
        Position target;
        bool hasAttacked;
        bool expected;
    };
    // With no attackRange given, a target two steps away is already too far. A unit with damage
    // types but no basic list is turned down even with plain ATK, although the damage functions
    // still give a number for it, so damage alone does not show that an attack is allowed.
    const std::vector<Case> cases = {
        {"plain ATK in range", R"({"hp": 5, "atk": 2})", kAdjacent, false, true},
        {"already attacked", R"({"hp": 5, "atk": 2})", kAdjacent, true, false},
        {"same cell", R"({"hp": 5, "atk": 2})", kAttackerCell, false, false},
        {"beyond the general range", R"({"hp": 5, "atk": 2})", {5, 7}, false, false},
        {"diagonal counts two", R"({"hp": 5, "atk": 2, "attackRange": 1})", {6, 6}, false, false},
        {"no ATK", R"({"hp": 5})", kAdjacent, false, false},
        {"damage types without basic list", R"({"hp": 5, "atk": 4, "slashAtk": 2})", kAdjacent, false, false},
        {"damage type with ATK", R"({"hp": 5, "slashAtk": 2, "basicAttackManifests": ["slash"]})", kAdjacent, false,
         true},
        // Per-type ranges are not tested here, only the general one.
        {"type range not tested", R"({"hp": 5, "slashAtk": 2, "attackRange": 3, "basicAttackManifests": ["slash"],
            "manifestAttackConfigs": {"slash": {"range": 1, "gfx_type": "s"}}})", {4, 7}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto attacker = attackerWith(c.attacker);
        attacker->hasAttacked = c.hasAttacked;
        auto defender = defenderWith(R"({"hp": 5})", {}, c.target);
        EXPECT_EQ(canAttack(*attacker, *defender), c.expected);
    }
}

TEST(CombatSystemTest, CounterDamage) {
    auto attacker = attackerWith(R"({"hp": 10, "def": 1})");
    struct Case {
        const char* name;
        const char* defender;
        UnitCategory category;
        Position cell;
        std::int64_t expected;
    };
    // Plain damage is lowered by the attacker's DEF, 4 - 1 = 3, but fire is not, as the attacker
    // has no fire defence, so it stays at 4. Distance matters for the counter too: at {5, 7} the
    // plain defender cannot answer.
    const std::vector<Case> cases = {
        {"plain unit", R"({"hp": 5, "atk": 4})", UnitCategory::unit, kAdjacent, 3},
        {"champion strikes back", R"({"hp": 5, "atk": 4})", UnitCategory::champion, kAdjacent, 3},
        {"building never does", R"({"hp": 5, "atk": 4})", UnitCategory::building, kAdjacent, 0},
        {"out of its range", R"({"hp": 5, "atk": 4})", UnitCategory::unit, {5, 7}, 0},
        {"no ATK", R"({"hp": 5})", UnitCategory::unit, kAdjacent, 0},
        {"damage type in reach", R"({"hp": 5, "fireAtk": 4, "basicAttackManifests": ["fire"]})", UnitCategory::unit,
         kAdjacent, 4},
        // The type's own range counts, not the general attack range.
        {"damage type with a long range", R"({"hp": 5, "fireAtk": 4, "attackRange": 1,
            "basicAttackManifests": ["fire"], "manifestAttackConfigs": {"fire": {"range": 3, "gfx_type": "f"}}})",
         UnitCategory::unit, {4, 7}, 4},
        {"damage types without basic list", R"({"hp": 5, "atk": 4, "fireAtk": 4})", UnitCategory::unit, kAdjacent, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto defender = defenderWith(c.defender, {.category = c.category}, c.cell);
        // The unit that strikes back comes first in this call, the reverse of the attack
        // functions.
        EXPECT_EQ(calculateCounterDamage(*defender, *attacker), c.expected);
    }
}

TEST(CombatSystemTest, PredictionAppliesStrikesReductionAndShields) {
    struct Case {
        const char* name;
        const char* passive;
        std::int64_t reduction;
        std::optional<std::vector<std::string>> shieldFilter;  // a shield of 4 when set
        std::int64_t toDefender, shielded;
    };
    // Each strike does 5 - 2 = 3. Reduction is taken once from the total, not from each strike: 3
    // x 2 - 2 = 4. A reduction of 5 against a single strike still leaves 1. Shields come last: of
    // 6 damage the shield takes 4 and 2 get through, while a shield for another type takes
    // nothing.
    const std::vector<Case> cases = {
        {"single strike", nullptr, 0, std::nullopt, 3, 0},
        {"double strike less reduction", "double_strike", 2, std::nullopt, 4, 0},
        {"reduction leaves at least 1", nullptr, 5, std::nullopt, 1, 0},
        {"double strike into a shield", "double_strike", 0, std::vector<std::string>{}, 2, 4},
        {"shield filtered to the strike type", "double_strike", 0, std::vector<std::string>{"slash"}, 2, 4},
        {"shield filtered to another type", "double_strike", 0, std::vector<std::string>{"fire"}, 6, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto attacker = attackerWith(R"({"hp": 10, "slashAtk": 5, "basicAttackManifests": ["slash"]})", c.passive);
        auto defender = defenderWith(R"({"hp": 20, "slashDef": 2})");
        defender->auraDamageReduction = c.reduction;
        if (c.shieldFilter) {
            ShieldOptions options;
            // An empty list in a case stands for a shield without a filter, which must take any
            // damage type, so the option is left unset; a case with no list at all has no shield.
            if (!c.shieldFilter->empty()) options.manifestFilter = c.shieldFilter;
            defender->addShield(ShieldInstance::createPermanentShield(4, 1, options));
        }
        CombatResult r = predictCombat(*attacker, *defender);
        EXPECT_EQ(r.toDefender, c.toDefender);
        EXPECT_EQ(r.defenderShielded, c.shielded);
        EXPECT_EQ(r.damageBreakdown, (ManifestMap{{"slash", 3}}));  // one strike, before everything else
        EXPECT_EQ(r.doubleStrike, c.passive != nullptr);
        EXPECT_FALSE(r.defenderDied);
        if (c.shieldFilter) {
            EXPECT_EQ(defender->shields[0].currentValue, 4);  // only a preview
        }
    }
}

TEST(CombatSystemTest, NothingInReachPredictsZeroUnlessReduced) {
    auto attacker = attackerWith(R"({"hp": 10, "slashAtk": 5, "basicAttackManifests": ["slash"]})");
    auto defender = defenderWith(R"({"hp": 10})", {}, {3, 7});
    EXPECT_EQ(predictCombat(*attacker, *defender).toDefender, 0);
    defender->auraDamageReduction = 1;
    // The reduction step has its own minimum of 1, which lifts 0 - 1 to 1.
    EXPECT_EQ(predictCombat(*attacker, *defender).toDefender, 1);
}

TEST(CombatSystemTest, FirstStrikeThatKillsPreventsTheCounter) {
    auto attacker = attackerWith(R"({"hp": 10, "atk": 6})", "first_strike");
    // The shield of 1 makes a counter visible: it must stay unused when the counter is prevented
    // and absorb 1 when it happens.
    attacker->addShield(ShieldInstance::createPermanentShield(1, 1));
    auto weak = defenderWith(R"({"hp": 5, "atk": 4})");
    CombatResult kill = predictCombat(*attacker, *weak);
    EXPECT_TRUE(kill.firstStrike);
    EXPECT_TRUE(kill.defenderDied);
    // 6 damage kills the defender with 5 hit points first, so neither the attacker nor its shield
    // is touched.
    EXPECT_EQ(kill.toAttacker, 0);
    EXPECT_EQ(kill.attackerShielded, 0);

    auto sturdy = defenderWith(R"({"hp": 9, "atk": 4})");
    CombatResult survive = predictCombat(*attacker, *sturdy);
    EXPECT_FALSE(survive.defenderDied);
    EXPECT_EQ(survive.attackerShielded, 1);
    // The defender keeps 9 - 6 = 3 hit points and strikes back for 4, of which the shield takes 1.
    EXPECT_EQ(survive.toAttacker, 3);

    // Without first strike the dying defender still strikes back.
    auto plain = attackerWith(R"({"hp": 10, "atk": 6})");
    CombatResult trade = predictCombat(*plain, *weak);
    EXPECT_TRUE(trade.defenderDied);
    EXPECT_EQ(trade.toAttacker, 4);
}

TEST(CombatSystemTest, CounterIsReducedAndShieldedByItsOwnDamageType) {
    auto attacker = attackerWith(R"({"hp": 10, "atk": 1})");
    attacker->auraDamageReduction = 2;
    attacker->addShield(ShieldInstance::createPermanentShield(3, 1, {.manifestFilter = std::vector<std::string>{"fire"}}));
    attacker->addShield(ShieldInstance::createPermanentShield(5, 1, {.manifestFilter = std::vector<std::string>{"slash"}}));
    // The defender's best type in reach is slash, but shields see its first basic type, fire.
    auto defender = defenderWith(R"({"hp": 20, "fireAtk": 1, "slashAtk": 9, "basicAttackManifests": ["fire", "slash"]})");
    CombatResult r = predictCombat(*attacker, *defender);
    // 9 slash - 2 reduction = 7; the fire shield takes 3.
    EXPECT_EQ(r.attackerShielded, 3);
    // The slash shield stays out of it, so 7 - 3 = 4. Had the shields been matched against slash,
    // the other one would have taken 5 and left 2.
    EXPECT_EQ(r.toAttacker, 4);
    EXPECT_FALSE(r.attackerDied);
}

TEST(CombatSystemTest, LifestealIsNotCappedByMissingHp) {
    auto attacker = attackerWith(R"({"hp": 10, "atk": 5})", "lifesteal");
    // With 2 hit points left the counter of 6 would be deadly without healing, so the case shows
    // that lifesteal is counted before death is decided.
    attacker->currentHp = 2;
    auto defender = defenderWith(R"({"hp": 20, "atk": 6})");
    CombatResult r = predictCombat(*attacker, *defender);
    EXPECT_EQ(r.toDefender, 5);
    EXPECT_EQ(r.lifesteal, 5);
    EXPECT_EQ(r.toAttacker, 6);
    EXPECT_FALSE(r.attackerDied);  // 2 + 5 - 6 = 1
    defender->atk = 7;
    // 2 + 5 - 7 = 0, and exactly zero counts as dead.
    EXPECT_TRUE(predictCombat(*attacker, *defender).attackerDied);
}

TEST(CombatSystemTest, ChosenDamageTypePrediction) {
    auto attacker = attackerWith(R"({"hp": 10, "slashAtk": 5, "fireAtk": 4, "basicAttackManifests": ["slash", "fire"]})",
                                 "double_strike");
    auto defender = defenderWith(R"({"hp": 20, "fireDef": 1, "slashAtk": 2, "basicAttackManifests": ["slash"]})");
    defender->auraDamageReduction = 1;
    defender->addShield(ShieldInstance::createPermanentShield(2, 1, {.manifestFilter = std::vector<std::string>{"fire"}}));
    // The caller's choice decides, even though slash with 5 attack and no defence against it would
    // hit harder than fire.
    CombatResult r = predictCombatWithManifest(*attacker, *defender, "fire");
    // (4 - 1) x 2 - 1 = 5 before the shields; the fire shield takes 2.
    EXPECT_EQ(r.damageBreakdown, (ManifestMap{{"fire", 5}}));
    EXPECT_EQ(r.defenderShielded, 2);
    EXPECT_EQ(r.toDefender, 3);
    EXPECT_EQ(r.toAttacker, 2);  // the defender's own slash
    // The text shows toDefender after shields, so the 2 absorbed appear separately and have to be
    // added to get the full 5.
    EXPECT_EQ(r.toString(),
              "CombatResult(toDefender: 3, toAttacker: 2, defenderDied: false, attackerDied: false, "
              "defenderShielded: 2, attackerShielded: 0, firstStrike: false, doubleStrike: true, lifesteal: 0)");
}

}  // namespace
}  // namespace veyra
