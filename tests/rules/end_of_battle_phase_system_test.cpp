/*
 * Checks the pass that runs unit effects at the end of a battle phase: healing the ally with the
 * lowest HP in range and damaging enemies. The tests build units from JSON effect text, hand the
 * list to the system, then compare the returned result as well as the HP of the same unit objects,
 * since the pass changes them in place. The order of the list matters: it decides who acts first,
 * how tied allies are numbered and how damage entries are ordered. The random source is passed in
 * with a fixed seed, which makes tie breaks repeatable.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/random_source.h"
#include "rules/end_of_battle_phase_system.h"
#include "rules_fixtures.h"

namespace veyra {
namespace {

using test::effect;
using test::makeUnit;
using Units = std::vector<std::shared_ptr<UnitOnBoard>>;
using Amounts = std::vector<std::pair<std::string, std::int64_t>>;

// Copies a result map into a plain vector, so that comparing it also checks the order of entries.
// The damage tests depend on that: they expect "Hexer", "Brute", "Storm", the order of the hits,
// not of sorted keys.
template <class Map>
auto entries(const Map& map) {
    return std::vector<std::pair<std::string, typename Map::mapped_type>>(map.begin(), map.end());
}

std::string healEffect(const char* value) {
    return "[" + effect("end_of_battle_phase", "heal_lowest_hp_ally", value) + "]";
}
std::string damageEffect(const char* value) {
    return "[" + effect("end_of_battle_phase", "damage_all_enemies", value) + "]";
}

// An ally of player 1 at the given cell and HP (maximum 10).
std::shared_ptr<UnitOnBoard> ally(const char* name, Position at, std::int64_t hp) {
    return makeUnit({.name = name, .currentHp = hp, .at = at});
}

// B and C tie at 1 HP while A has 3, so the draw is between B and C. The heal of 2 lifts the
// chosen one to 3 and leaves the other at 1.
TEST(EndOfBattlePhaseSystemTest, HealsTheLowestAllyAndBreaksTiesWithTheRandomSource) {
    std::set<std::string> chosen;
    for (std::uint64_t seed = 1; seed <= 16; ++seed) {
        SCOPED_TRACE(seed);
        RandomSource random(seed);
        EndOfBattlePhaseSystem system(random);
        // The units are rebuilt for every seed, because a heal left over from the previous round
        // would break the tie.
        auto healer = makeUnit({.name = "Cleric", .effects = healEffect("2")});
        Units units = {healer, ally("A", {6, 7}, 3), ally("B", {8, 8}, 1), ally("C", {7, 6}, 1)};

        auto result = system.processEndOfBattlePhaseEffects(units);

        // A second source with the same seed replays the number the system drew. This holds only
        // while the system's first draw is nextInt over the count of tied units; an extra draw
        // before it would shift the sequence.
        RandomSource expected(seed);
        const std::string target = expected.nextInt(2) == 0 ? "B" : "C";
        chosen.insert(target);
        EXPECT_EQ(entries(result.heals), (Amounts{{target, 2}}));
        EXPECT_EQ(result.messages, std::vector<std::string>{"Cleric healed " + target + " for 2 HP"});
        EXPECT_EQ(entries(result.vfxByUnitId),
                  (std::vector<std::pair<std::string, std::string>>{{target, "heal_pulse"}}));
        EXPECT_EQ(units[2]->currentHp, target == "B" ? 3 : 1);
        EXPECT_EQ(units[3]->currentHp, target == "C" ? 3 : 1);
        EXPECT_EQ(units[1]->currentHp, 3);

        // Without the draw the first tied ally in unit order is healed, whatever the seed.
        EndOfBattlePhaseSystem noDraw(random);
        auto firstOnly =
            makeUnit({.name = "Cleric", .effects = healEffect(R"({"heal_amount": 2, "random_on_tie": false})")});
        Units again = {firstOnly, ally("A", {6, 7}, 3), ally("B", {8, 8}, 1), ally("C", {7, 6}, 1)};
        EXPECT_EQ(entries(noDraw.processEndOfBattlePhaseEffects(again).heals), (Amounts{{"B", 2}}));
    }
    // Both allies must come up among the 16 seeds. If they all led to one ally, the loop would not
    // show that the draw decides anything.
    EXPECT_EQ(chosen, (std::set<std::string>{"B", "C"}));
}

TEST(EndOfBattlePhaseSystemTest, HealTargetingTable) {
    struct Case {
        const char* label;
        std::string healerEffects;
        Units others;
        Amounts heals;
        std::vector<std::string> messages;
    };
    // A plain value of 2.5 is not cut to 2 but gives way to the default heal of 1, whereas an
    // aura_range of 2.5 acts as 2. The heals column holds HP really gained, so 5 on a unit at 9 of
    // 10 is entered as 1. In the last row A goes from 2 to 4 and then to 7; both messages stay,
    // but the entry is the final 3.
    const std::vector<Case> cases = {
        {"two cells away is out of range", healEffect("2"), {ally("Far", {9, 9}, 1)}, {}, {}},
        {"in range 2", healEffect(R"({"heal_amount": 2, "aura_range": 2.5})"), {ally("Far", {9, 9}, 1)},
         {{"Far", 2}}, {"Cleric healed Far for 2 HP"}},
        {"full HP left out", healEffect("2"), {ally("Full", {7, 8}, 10)}, {}, {}},
        {"full HP allowed gains 0", healEffect(R"({"exclude_full_hp": false})"), {ally("Full", {7, 8}, 10)},
         {{"Full", 0}}, {"Cleric healed Full for 0 HP"}},
        {"capped at maximum", healEffect("5"), {ally("Scratched", {7, 8}, 9)}, {{"Scratched", 1}},
         {"Cleric healed Scratched for 1 HP"}},
        {"real value heals the default 1", healEffect("2.5"), {ally("A", {7, 8}, 4)}, {{"A", 1}},
         {"Cleric healed A for 1 HP"}},
        {"no value heals 1", healEffect(""), {ally("A", {7, 8}, 4)}, {{"A", 1}}, {"Cleric healed A for 1 HP"}},
        {"dead allies and enemies are not healed", healEffect("3"),
         {ally("Dead", {7, 8}, 0), makeUnit({.name = "Foe", .currentHp = 1, .owner = Player::player2, .at = {6, 6}})},
         {},
         {}},
        {"two heal effects: later heal of the same unit replaces the entry",
         "[" + effect("end_of_battle_phase", "heal_lowest_hp_ally", "2") + "," +
             effect("end_of_battle_phase", "heal_lowest_hp_ally", "3") + "]",
         {ally("A", {7, 8}, 2)}, {{"A", 3}}, {"Cleric healed A for 2 HP", "Cleric healed A for 3 HP"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        RandomSource random(7);
        EndOfBattlePhaseSystem system(random);
        // The healer is wounded too: it never heals itself.
        Units units = {makeUnit({.name = "Cleric", .effects = c.healerEffects, .currentHp = 1})};
        // These are shared pointers, so the pass changes the units held by the table itself. That
        // works because each row owns its units and runs once.
        units.insert(units.end(), c.others.begin(), c.others.end());
        auto result = system.processEndOfBattlePhaseEffects(units);
        EXPECT_EQ(entries(result.heals), c.heals);
        EXPECT_EQ(result.messages, c.messages);
        // A heal of 0 still gets a visual effect, as the row with a full-HP ally allowed expects.
        EXPECT_EQ(result.vfxByUnitId.size(), c.heals.size());
        EXPECT_TRUE(result.damage.empty());
        EXPECT_EQ(units[0]->currentHp, 1);
    }
}

// Damage has no range limit: the source stands at {0, 0} and still hits the wall at {14, 14}. The
// result holds the amount dealt, not the HP lost, so 4 against the wall's 3 HP is entered as 4
// while its HP stops at 0.
TEST(EndOfBattlePhaseSystemTest, DamageAllEnemiesAmountsAndImmunity) {
    struct Case {
        const char* value;
        std::int64_t amount;
    };
    // A real amount loses its fraction, and text counts as 0. In an object, "amount" outranks
    // "damage" even when it is not a number, so "3" beside a damage of 5 gives 0, not 5. An amount
    // of 0 is still reported for both targets.
    for (const Case& c : std::vector<Case>{{"", 0}, {"4", 4}, {"2.7", 2}, {R"({"damage": 3})", 3},
                                           {R"({"amount": "3", "damage": 5})", 0}, {R"({"heal_amount": 6})", 6},
                                           {R"("3")", 0}, {R"({"power": 3})", 0}}) {
        SCOPED_TRACE(c.value);
        RandomSource random(1);
        EndOfBattlePhaseSystem system(random);
        auto source = makeUnit({.name = "Storm", .effects = damageEffect(c.value), .at = {0, 0}});
        // The id differs from the name here to show that damage is keyed by id while messages use
        // the name.
        auto wall = makeUnit({.name = "Wall", .hp = 3, .owner = Player::player2, .at = {14, 14}, .id = "wall_1"});
        auto ghost = makeUnit({.name = "Ghost", .owner = Player::player2, .at = {5, 5}});
        // Immunity blocks the loss of HP, not the targeting: Ghost stays at 10 but is reported
        // with the full amount. The corpse, in contrast, is left out of the result.
        ghost->statuses.push_back(kAbilityDamageImmune);
        auto corpse = makeUnit({.name = "Corpse", .currentHp = 0, .owner = Player::player2, .at = {4, 4}});
        auto friendUnit = makeUnit({.name = "Friend", .at = {1, 1}});
        Units units = {source, wall, ghost, corpse, friendUnit};

        auto result = system.processEndOfBattlePhaseEffects(units);

        const std::string n = std::to_string(c.amount);
        EXPECT_EQ(entries(result.damage), (Amounts{{"wall_1", c.amount}, {"Ghost", c.amount}}));
        EXPECT_EQ(result.messages, (std::vector<std::string>{"Storm dealt " + n + " damage to Wall",
                                                             "Storm dealt " + n + " damage to Ghost"}));
        EXPECT_EQ(wall->currentHp, std::max<std::int64_t>(0, 3 - c.amount));
        EXPECT_EQ(ghost->currentHp, 10);
        EXPECT_EQ(corpse->currentHp, 0);
        EXPECT_EQ(friendUnit->currentHp, 10);
        EXPECT_TRUE(result.heals.empty());
    }
}

TEST(EndOfBattlePhaseSystemTest, UnitBroughtDownEarlierInThePassDoesNotAct) {
    RandomSource random(3);
    EndOfBattlePhaseSystem system(random);
    auto first = makeUnit({.name = "Storm", .effects = damageEffect("5"), .at = {0, 0}});
    // Storm's 5 damage takes exactly the 5 HP Hexer has, so Hexer is at 0 when its turn in the
    // list comes. Had it acted, Storm would have lost 5 more and ended at 3 instead of 8.
    auto victim = makeUnit({.name = "Hexer", .effects = damageEffect("5"), .hp = 5, .owner = Player::player2});
    auto other = makeUnit({.name = "Brute", .effects = damageEffect("2"), .owner = Player::player2, .at = {3, 3}});
    Units units = {first, victim, other};

    auto result = system.processEndOfBattlePhaseEffects(units);

    EXPECT_EQ(victim->currentHp, 0);
    EXPECT_EQ(other->currentHp, 5);
    EXPECT_EQ(first->currentHp, 8);
    EXPECT_EQ(entries(result.damage), (Amounts{{"Hexer", 5}, {"Brute", 5}, {"Storm", 2}}));
    EXPECT_EQ(result.messages, (std::vector<std::string>{"Storm dealt 5 damage to Hexer",
                                                         "Storm dealt 5 damage to Brute",
                                                         "Brute dealt 2 damage to Storm"}));
}

TEST(EndOfBattlePhaseSystemTest, DiagnosticLinesAndBrokenHealSettings) {
    test::LogLines log;
    RandomSource random(5);
    EndOfBattlePhaseSystem system(random, log.callback());
    auto healer = makeUnit({.name = "Cleric",
                            .effects = "[" + effect("end_of_battle_phase", "heal_lowest_hp_ally",
                                                    R"({"heal_amount": "lots"})") +
                                       "," + effect("end_of_battle_phase", "pray") + "," +
                                       effect("end_of_battle_phase", "heal_lowest_hp_ally", "2") + "," +
                                       effect("end_of_battle_phase", "heal_lowest_hp_ally",
                                              R"({"aura_range": 3, "exclude_full_hp": false})") + "]"});
    // A and B tie at 5 HP, so the first heal that works may go to either; the checks below hold in
    // both cases.
    Units units = {healer, ally("A", {7, 8}, 5), ally("B", {6, 6}, 5)};

    auto result = system.processEndOfBattlePhaseEffects(units);

    // Two of the four effects heal. A heal_amount of the wrong type cancels its whole effect,
    // while a missing one, as in the last effect, falls back to 1.
    EXPECT_EQ(result.messages.size(), 2u);
    // This has to be an ASSERT, because the slice below would run past the end of a shorter log.
    ASSERT_GE(log.lines.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(log.lines.begin(), log.lines.begin() + 6),
              (std::vector<std::string>{
                  "[EndOfBattlePhaseSystem] Processing end_of_battle_phase effects for 3 units",
                  "[EndOfBattlePhaseSystem]   Processing heal_lowest_hp_ally from Cleric",
                  "[EndOfBattlePhaseSystem]     Invalid heal settings: Cleric.heal_lowest_hp_ally.heal_amount: "
                  "expected integer, got string",
                  "[EndOfBattlePhaseSystem]   Processing pray from Cleric",
                  "[EndOfBattlePhaseSystem]     Unknown end_of_battle_phase effect: pray",
                  "[EndOfBattlePhaseSystem]   Processing heal_lowest_hp_ally from Cleric",
              }));
    EXPECT_TRUE(log.contains("[EndOfBattlePhaseSystem]     Heal amount: 2, range: 1, excludeFullHp: true"));
    EXPECT_TRUE(log.contains("[EndOfBattlePhaseSystem]     Found 2 candidates"));
    EXPECT_TRUE(log.contains("[EndOfBattlePhaseSystem]     Heal amount: 1, range: 3, excludeFullHp: false"));

    test::LogLines lonely;
    EndOfBattlePhaseSystem second(random, lonely.callback());
    second.processEndOfBattlePhaseEffects({makeUnit({.name = "Cleric", .effects = healEffect("1")})});
    EXPECT_TRUE(lonely.contains("[EndOfBattlePhaseSystem]     No valid targets found"));
}

}  // namespace
}  // namespace veyra
