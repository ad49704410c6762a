/*
 * Checks what card effects do at three points of combat: when a unit attacks, when it is attacked
 * and when its hit does damage. Each test builds an attacker and a defender, calls one static
 * function of CombatTriggerSystem and compares the returned result: push cell, debuffs, counter
 * damage, messages. The push test also shows that the defender is left where it stands, so the
 * result is a report for the caller to act on. Effect values of an unexpected kind often fall back
 * to a default, and the tables pin down when.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/id_generator.h"
#include "rules/combat_trigger_system.h"
#include "rules_fixtures.h"

namespace veyra {
namespace {

using test::effect;
using test::makeUnit;

// The combat step's rule: on the board and not occupied.
PushCellTest freeCellTest(std::vector<Position> occupied) {
    // The returned function outlives the parameter, so it must own the list. A capture by
    // reference would dangle as soon as freeCellTest returns.
    return [occupied = std::move(occupied)](const Position& p) {
        // Rows and columns run from 0 to 14, so (7, 15) is refused before the list is searched.
        const bool onBoard = p.row >= 0 && p.row <= 14 && p.col >= 0 && p.col <= 14;
        return onBoard && std::find(occupied.begin(), occupied.end(), p) == occupied.end();
    };
}

class CombatTriggerSystemTest : public ::testing::Test {
protected:
    FakeClock clock;
    // Built from clock, so it must be declared after it.
    IdGenerator ids{clock};
};

// A push goes cell by cell along the line from attacker to defender and stops before the first
// cell that the test function refuses. The message names the tiles really covered, not the tiles
// asked for.
TEST_F(CombatTriggerSystemTest, PushBackDestinationsAndMessages) {
    struct Case {
        const char* label;
        Position attacker;
        Position defender;
        std::string effects;
        std::vector<Position> occupied;
        // Empty when the defender is not pushed at all; the messages are then empty too.
        std::optional<Position> pushTo;
        std::vector<std::string> messages;
    };
    // For the row that stops at the edge, the step from (7, 11) to (7, 12) is one column, so five
    // tiles would run through 13 and 14 to 15; 15 is off the board and the push ends at (7, 14)
    // after 2. In the upwards row the gap of three rows is cut to a step of one, giving (4, 3).
    // With both units on one cell there is no direction, hence no push. An amount of 2.9 is cut to
    // 2, not rounded.
    const std::vector<Case> cases = {
        {"default one tile", {7, 6}, {7, 7}, effect("on_attack", "push_back"), {}, Position{7, 8},
         {"Brute pushed Target back 1 tile(s)"}},
        {"second cell occupied", {7, 6}, {7, 7}, effect("on_attack", "push_back", "3"), {{7, 9}}, Position{7, 8},
         {"Brute pushed Target back 1 tile(s)"}},
        {"first cell occupied", {7, 6}, {7, 7}, effect("on_attack", "push_back", "3"), {{7, 8}}, std::nullopt, {}},
        {"board edge", {7, 13}, {7, 14}, effect("on_attack", "push_back", "2"), {}, std::nullopt, {}},
        {"stops at the edge", {7, 11}, {7, 12}, effect("on_attack", "push_back", "5"), {}, Position{7, 14},
         {"Brute pushed Target back 2 tile(s)"}},
        {"diagonal", {6, 6}, {7, 7}, effect("on_attack", "push_back", "2"), {}, Position{9, 9},
         {"Brute pushed Target back 2 tile(s)"}},
        {"upwards from below", {8, 3}, {5, 3}, effect("on_attack", "push_back", "1"), {}, Position{4, 3},
         {"Brute pushed Target back 1 tile(s)"}},
        {"zero tiles", {7, 6}, {7, 7}, effect("on_attack", "push_back", "0"), {}, std::nullopt, {}},
        {"negative tiles", {7, 6}, {7, 7}, effect("on_attack", "push_back", "-2"), {}, std::nullopt, {}},
        {"same cell", {7, 7}, {7, 7}, effect("on_attack", "push_back", "2"), {}, std::nullopt, {}},
        {"distance entry", {7, 6}, {7, 7}, effect("on_attack", "push_back", R"({"distance": 2})"), {},
         Position{7, 9}, {"Brute pushed Target back 2 tile(s)"}},
        {"real amount entry cut", {7, 6}, {7, 7}, effect("on_attack", "push_back", R"({"amount": 2.9})"), {},
         Position{7, 9}, {"Brute pushed Target back 2 tile(s)"}},
        {"non-number entry passed over", {7, 6}, {7, 7},
         effect("on_attack", "push_back", R"({"amount": "x", "value": 3})"), {}, Position{7, 10},
         {"Brute pushed Target back 3 tile(s)"}},
        {"text value gives default", {7, 6}, {7, 7}, effect("on_attack", "push_back", R"("2")"), {}, Position{7, 8},
         {"Brute pushed Target back 1 tile(s)"}},
        {"other trigger ignored", {7, 6}, {7, 7}, effect("on_hit", "push_back", "2"), {}, std::nullopt, {}},
        // Every push starts from the defender's original cell; the last success wins.
        {"two pushes", {7, 6}, {7, 7},
         effect("on_attack", "push_back", "1") + "," + effect("on_attack", "push_back", "2"), {}, Position{7, 9},
         {"Brute pushed Target back 1 tile(s)", "Brute pushed Target back 2 tile(s)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto attacker = makeUnit({.name = "Brute", .effects = "[" + c.effects + "]", .at = c.attacker});
        auto defender = makeUnit({.name = "Target", .owner = Player::player2, .at = c.defender});
        auto occupied = c.occupied;
        // Rows list just the extra pieces. The attacker's own cell is taken as well, as it would
        // be on a real board.
        occupied.push_back(c.attacker);
        auto result = CombatTriggerSystem::processOnAttackEffects(*attacker, freeCellTest(occupied), 3, 4,
                                                                 *defender, ids);
        EXPECT_EQ(result.pushTo, c.pushTo);
        // Both flags must agree with pushTo: in this table a push is the one effect a card has, so
        // without it there is nothing to report.
        EXPECT_EQ(result.pushed, c.pushTo.has_value());
        EXPECT_EQ(result.hasEffects(), c.pushTo.has_value());
        EXPECT_EQ(result.messages, c.messages);
        EXPECT_TRUE(result.debuffs.empty());
        // The function works out a destination but does not move the unit; that is left to whoever
        // uses the result.
        EXPECT_EQ(defender->position, c.defender);
    }
}

TEST_F(CombatTriggerSystemTest, CurseBuildsCursedDebuffPerAmount) {
    struct Case {
        const char* value;
        std::int64_t amount;
    };
    // The amount can be a plain number or sit in a map, so {"value": 3} gives 3. A list is not
    // read as an amount, and "[4]" therefore gives the default 1.
    for (const Case& c : std::vector<Case>{{"", 1}, {"2", 2}, {R"({"value": 3})", 3}, {"[4]", 1}}) {
        SCOPED_TRACE(c.value);
        auto attacker = makeUnit({.name = "Witch", .effects = "[" + effect("on_attack", "curse", c.value) + "]"});
        auto defender = makeUnit({.name = "Knight", .owner = Player::player2, .at = {7, 8}});
        // The 5 and 6 are the battle phase and the turn, which the debuff must carry in
        // appliedBattlePhase and appliedTurn below. No cell is occupied, which has no bearing on a
        // curse.
        auto result = CombatTriggerSystem::processOnAttackEffects(*attacker, freeCellTest({}), 5, 6, *defender, ids);
        // An ASSERT and not an EXPECT, because front() below needs an element.
        ASSERT_EQ(result.debuffs.size(), 1u);
        EXPECT_TRUE(result.hasEffects());
        EXPECT_FALSE(result.pushed);
        const std::string n = std::to_string(c.amount);
        EXPECT_EQ(result.messages, std::vector<std::string>{"Witch cursed Knight (-" + n +
                                                            " to all ATK manifests until end of next turn)"});
        const auto& d = result.debuffs.front();
        // rfind with start 0 can match just at the beginning, so this is a prefix test. The rest
        // of the id comes from the generator and is left open.
        EXPECT_EQ(d.id.rfind("bd_", 0), 0u);
        EXPECT_EQ(d.type, BuffDebuffType::debuff);
        EXPECT_EQ(d.category, BuffDebuffCategory::curse);
        EXPECT_EQ(d.name, "Cursed");
        EXPECT_EQ(d.description, "All ATK manifests reduced by " + n);
        EXPECT_EQ(d.sourceCardId, "Witch");
        EXPECT_EQ(d.sourceName, "Witch");
        EXPECT_EQ(d.iconId, "debuff_curse");
        EXPECT_EQ(d.durationMode, DurationMode::turnBased);
        // Two turns is how the promise in the message, until the end of the next turn, is
        // expressed. Remaining and maximum duration start out equal.
        EXPECT_EQ(d.remainingDuration, 2);
        EXPECT_EQ(d.maxDuration, 2);
        EXPECT_EQ(d.stacks, 1);
        // An empty maximum means no limit is set, which is different from a limit of one.
        EXPECT_EQ(d.maxStacks, std::nullopt);
        EXPECT_EQ(d.applyVfxId, "curse_apply");
        EXPECT_EQ(d.tickVfxId, std::nullopt);
        EXPECT_EQ(d.appliedBattlePhase, 5);
        EXPECT_EQ(d.appliedTurn, 6);
        EXPECT_TRUE(d.statModifiers.empty());
        EXPECT_TRUE(d.manifestDefModifiers.empty());
        // Copying the map into pairs makes the comparison cover the order of the entries as well
        // as their amounts.
        std::vector<std::pair<std::string, std::int64_t>> mods(d.manifestAtkModifiers.begin(),
                                                               d.manifestAtkModifiers.end());
        std::vector<std::pair<std::string, std::int64_t>> expected;
        for (const char* m : {"slash", "stab", "crush", "fire", "shock", "magic", "poison", "psychic", "void"}) {
            // The card gives a positive amount and the modifier is its negative: an amount of 3
            // puts -3 on each of the nine manifests.
            expected.emplace_back(m, -c.amount);
        }
        EXPECT_EQ(mods, expected);
    }
}

// Several on_attack effects on one card are handled in the order in which they are written, and
// the messages keep that order. The unknown effect roar leaves neither a debuff nor a message and
// does not stop the others.
TEST_F(CombatTriggerSystemTest, PushAndCursesTogetherGiveFreshIds) {
    auto attacker = makeUnit({.name = "Ogre",
                              .effects = "[" + effect("on_attack", "curse") + "," + effect("on_attack", "push_back") +
                                         "," + effect("on_attack", "curse", "2") + "," +
                                         effect("on_attack", "roar") + "]",
                              .at = {3, 3}});
    auto defender = makeUnit({.name = "Elf", .owner = Player::player2, .at = {3, 4}});
    auto result = CombatTriggerSystem::processOnAttackEffects(*attacker, freeCellTest({}), 1, 1, *defender, ids);
    // The defender at (3, 4) is one column right of the attacker at (3, 3), so the default single
    // tile leads to (3, 5).
    EXPECT_EQ(result.pushTo, (Position{3, 5}));
    ASSERT_EQ(result.debuffs.size(), 2u);
    // Both curses have the same name and source card, so the id is what tells them apart.
    EXPECT_NE(result.debuffs[0].id, result.debuffs[1].id);
    EXPECT_EQ(result.messages, (std::vector<std::string>{
                                   "Ogre cursed Elf (-1 to all ATK manifests until end of next turn)",
                                   "Ogre pushed Elf back 1 tile(s)",
                                   "Ogre cursed Elf (-2 to all ATK manifests until end of next turn)",
                               }));
}

// Counter damage is summed over the matching effects, while each effect keeps its own message. At
// a distance of 0 or 1 the two thorns give 1 + 2 = 3; at 2 they give nothing and stay silent.
TEST_F(CombatTriggerSystemTest, ThornsAndCounterDamageOnlyWithinOneCell) {
    struct Case {
        std::string effects;
        std::int64_t distance;
        std::int64_t counter;
        std::vector<std::string> messages;
    };
    const std::string twoThorns = effect("when_attacked", "thorns", "1") + "," + effect("when_attacked", "thorns", "2");
    // thorns and counter_damage behave alike here, with 1 as the default and 4.5 cut to 4. The
    // last row gives 0 for two separate reasons: thorns under the wrong trigger, and an effect
    // name that is not known.
    const std::vector<Case> cases = {
        {twoThorns, 1, 3, {"Cactus dealt 1 counter damage to Rogue", "Cactus dealt 2 counter damage to Rogue"}},
        {twoThorns, 0, 3, {"Cactus dealt 1 counter damage to Rogue", "Cactus dealt 2 counter damage to Rogue"}},
        {twoThorns, 2, 0, {}},
        {effect("when_attacked", "counter_damage"), 1, 1, {"Cactus dealt 1 counter damage to Rogue"}},
        {effect("when_attacked", "counter_damage", R"({"damage": 4.5})"), 1, 4,
         {"Cactus dealt 4 counter damage to Rogue"}},
        {effect("on_attack", "thorns", "5") + "," + effect("when_attacked", "spikes", "5"), 1, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.effects + " at " + std::to_string(c.distance));
        auto attacker = makeUnit({.name = "Rogue"});
        auto defender = makeUnit({.name = "Cactus", .effects = "[" + c.effects + "]", .owner = Player::player2});
        // The distance is an argument and is not worked out from the positions, so the units can
        // keep their default cells.
        auto result = CombatTriggerSystem::processWhenAttackedEffects(*attacker, c.distance, *defender);
        EXPECT_EQ(result.counterDamage, c.counter);
        EXPECT_EQ(result.messages, c.messages);
    }
}

TEST_F(CombatTriggerSystemTest, NoDamageGivesTheEmptyOnHitResult) {
    auto attacker = makeUnit({.name = "Viper",
                              .effects = "[" + effect("on_hit", "poison", "3") + "," +
                                         effect("on_hit", "apply_debuff", R"({"name": "Slow"})") + "]"});
    auto defender = makeUnit({.name = "Ox", .owner = Player::player2});
    // Zero and a negative number take the same way out. The smallest damage that lets effects act
    // is 1, which the apply_debuff table below uses.
    for (std::int64_t damage : {0, -4}) {
        auto result = CombatTriggerSystem::processOnHitEffects(*attacker, 1, 1, damage, *defender, ids);
        EXPECT_FALSE(result.hasEffects());
        EXPECT_FALSE(result.appliedPoison);
        EXPECT_TRUE(result.debuffs.empty());
        EXPECT_TRUE(result.messages.empty());
    }
}

// A new poison is held back just when the defender already has poison from the same card with a
// maximum of one stack. The same source with a maximum of 3, or another source, still gives a new
// debuff.
TEST_F(CombatTriggerSystemTest, PoisonStacksUnlessTheExistingPoisonCannot) {
    struct Case {
        const char* label;
        std::string poisonEffect;
        // Poison already on the defender: source card id and its max stacks.
        std::optional<std::string> existingSource;
        std::optional<std::int64_t> existingMaxStacks;
        bool newDebuff;
    };
    const std::string unlimited = effect("on_hit", "poison", "2");
    // Written out as JSON because max_stacks stands beside value in the effect, not inside it.
    const std::string single = R"({"trigger": "on_hit", "effect": "poison", "value": 2, "max_stacks": 1})";
    const std::vector<Case> cases = {
        {"first poison", unlimited, std::nullopt, std::nullopt, true},
        {"existing without limit", unlimited, "Viper", std::nullopt, true},
        {"existing may stack", unlimited, "Viper", 3, true},
        {"existing at one stack only", single, "Viper", 1, false},
        {"existing from another card", single, "Spider", 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto attacker = makeUnit({.name = "Viper", .effects = "[" + c.poisonEffect + "]"});
        auto defender = makeUnit({.name = "Ox", .owner = Player::player2});
        if (c.existingSource) {
            defender->debuffs.push_back(BuffDebuffInstance{.type = BuffDebuffType::debuff,
                                                           .category = BuffDebuffCategory::poison,
                                                           .name = "Poisoned",
                                                           .sourceCardId = *c.existingSource,
                                                           .maxStacks = c.existingMaxStacks});
        }
        auto result = CombatTriggerSystem::processOnHitEffects(*attacker, 2, 3, 5, *defender, ids);
        // True even when no debuff was created, and the message appears as well. A caller that
        // needs to know whether there is something to add must look at debuffs.
        EXPECT_TRUE(result.appliedPoison);
        EXPECT_TRUE(result.hasEffects());
        EXPECT_EQ(result.messages, std::vector<std::string>{"Viper poisoned Ox"});
        ASSERT_EQ(result.debuffs.size(), c.newDebuff ? 1u : 0u);
        // Without a new debuff the vector is empty, so front() must not be reached.
        if (!c.newDebuff) continue;
        const auto& d = result.debuffs.front();
        EXPECT_EQ(d.category, BuffDebuffCategory::poison);
        EXPECT_EQ(d.name, "Poisoned");
        EXPECT_EQ(d.sourceCardId, "Viper");
        EXPECT_EQ(d.iconId, "debuff_poison");
        EXPECT_EQ(d.durationMode, DurationMode::permanent);
        EXPECT_EQ(d.remainingDuration, std::nullopt);
        // The limit is taken from the card's effect: 1 for the text in single, none for the other.
        EXPECT_EQ(d.maxStacks, c.poisonEffect == single ? std::optional<std::int64_t>(1) : std::nullopt);
        // Comes from the effect's value of 2, not from the 5 damage passed to the call.
        EXPECT_EQ(d.dotDamage, 2);
        EXPECT_EQ(d.dotManifest, std::nullopt);
        EXPECT_EQ(d.tickVfxId, "poison_tick");
        EXPECT_EQ(d.applyVfxId, std::nullopt);
        EXPECT_EQ(d.appliedBattlePhase, 2);
        EXPECT_EQ(d.appliedTurn, 3);
    }
}

// Names must match exactly, in lower case for the category: "Curse" gives magical although a curse
// category exists. Both battle_based and battleBased are understood. A category or mode that is a
// number falls back to magical and turnBased, and so does one that is left out.
TEST_F(CombatTriggerSystemTest, ApplyDebuffReadsItsMapWithBothDurationSpellings) {
    struct Case {
        const char* value;
        BuffDebuffCategory category;
        DurationMode mode;
        std::optional<std::int64_t> duration;
    };
    const std::vector<Case> cases = {
        {R"({"name": "Slow"})", BuffDebuffCategory::magical, DurationMode::turnBased, std::nullopt},
        {R"({"name": "Slow", "category": "Curse"})", BuffDebuffCategory::magical, DurationMode::turnBased,
         std::nullopt},
        {R"({"name": "Slow", "category": 3, "duration_mode": 1})", BuffDebuffCategory::magical,
         DurationMode::turnBased, std::nullopt},
        {R"({"name": "Slow", "category": "disease", "duration_mode": "battle_based", "duration": 2})",
         BuffDebuffCategory::disease, DurationMode::battleBased, 2},
        {R"({"name": "Slow", "duration_mode": "battleBased", "duration": 2})", BuffDebuffCategory::magical,
         DurationMode::battleBased, 2},
        {R"({"name": "Slow", "duration_mode": "end_of_turn"})", BuffDebuffCategory::magical, DurationMode::endOfTurn,
         std::nullopt},
        {R"({"name": "Slow", "duration_mode": "untilAction"})", BuffDebuffCategory::magical,
         DurationMode::untilAction, std::nullopt},
        {R"({"name": "Slow", "duration_mode": "Turn_Based"})", BuffDebuffCategory::magical, DurationMode::turnBased,
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // The trigger is passive and not on_hit, so these rows also show that a passive
        // apply_debuff acts on a hit.
        auto attacker = makeUnit({.name = "Mage", .effects = "[" + effect("passive", "apply_debuff", c.value) + "]"});
        auto defender = makeUnit({.name = "Ox", .owner = Player::player2});
        auto result = CombatTriggerSystem::processOnHitEffects(*attacker, 7, 8, 1, *defender, ids);
        ASSERT_EQ(result.debuffs.size(), 1u);
        EXPECT_FALSE(result.appliedPoison);
        EXPECT_EQ(result.messages, std::vector<std::string>{"Mage applied Slow to Ox"});
        const auto& d = result.debuffs.front();
        EXPECT_EQ(d.type, BuffDebuffType::debuff);
        EXPECT_EQ(d.category, c.category);
        EXPECT_EQ(d.durationMode, c.mode);
        EXPECT_EQ(d.remainingDuration, c.duration);
        // The maximum starts equal to the remaining duration, and both stay empty when the map
        // gives none.
        EXPECT_EQ(d.maxDuration, c.duration);
        EXPECT_EQ(d.stacks, 1);
        EXPECT_EQ(d.maxStacks, std::nullopt);
        EXPECT_TRUE(d.statModifiers.empty());
        EXPECT_TRUE(d.manifestAtkModifiers.empty());
        EXPECT_TRUE(d.removedAbilities.empty());
        EXPECT_EQ(d.sourceCardId, "Mage");
        EXPECT_EQ(d.appliedBattlePhase, 7);
        EXPECT_EQ(d.appliedTurn, 8);
    }
}

// The map holds each entry except a name, so the name falls back to "Debuff", also in the message.
// The second effect has plain text in place of a map and is passed over, which is why one debuff
// and one message are expected.
TEST_F(CombatTriggerSystemTest, ApplyDebuffCarriesEveryEntry) {
    const char* value = R"({
        "category": "spiritual", "duration_mode": "stacking", "duration": 3,
        "stat_modifiers": {"atk": -2, "move": -1}, "manifest_atk_modifiers": {"fire": -1},
        "manifest_def_modifiers": {"slash": -3}, "removed_abilities": ["flying"],
        "dot_damage": 2, "dot_manifest": "void", "description": "Drains", "icon_id": "debuff_drain",
        "stacks": 2, "max_stacks": 4, "apply_vfx": "a", "tick_vfx": "t", "expire_vfx": "e"
    })";
    auto attacker = makeUnit({.name = "Lich",
                              .effects = "[" + effect("on_hit", "apply_debuff", value) + "," +
                                         effect("on_hit", "apply_debuff", R"("Weak")") + "]"});
    auto defender = makeUnit({.name = "Ox", .owner = Player::player2});
    auto result = CombatTriggerSystem::processOnHitEffects(*attacker, 1, 2, 3, *defender, ids);
    ASSERT_EQ(result.debuffs.size(), 1u);
    EXPECT_EQ(result.messages, std::vector<std::string>{"Lich applied Debuff to Ox"});
    const auto& d = result.debuffs.front();
    EXPECT_EQ(d.name, "Debuff");
    EXPECT_EQ(d.category, BuffDebuffCategory::spiritual);
    EXPECT_EQ(d.durationMode, DurationMode::stacking);
    EXPECT_EQ(d.remainingDuration, 3);
    EXPECT_EQ(d.statModifiers, (StatModifierMap{{"atk", -2}, {"move", -1}}));
    EXPECT_EQ(d.manifestAtkModifiers, (StatModifierMap{{"fire", -1}}));
    EXPECT_EQ(d.manifestDefModifiers, (StatModifierMap{{"slash", -3}}));
    EXPECT_EQ(d.removedAbilities, std::vector<std::string>{"flying"});
    EXPECT_EQ(d.dotDamage, 2);
    EXPECT_EQ(d.dotManifest, "void");
    EXPECT_EQ(d.description, "Drains");
    EXPECT_EQ(d.iconId, "debuff_drain");
    EXPECT_EQ(d.stacks, 2);
    EXPECT_EQ(d.maxStacks, 4);
    EXPECT_EQ(d.applyVfxId, "a");
    EXPECT_EQ(d.tickVfxId, "t");
    EXPECT_EQ(d.expireVfxId, "e");
    // The map has no entry for these two, so they show the defaults.
    EXPECT_TRUE(d.canBeDispelled);
    EXPECT_TRUE(d.visibleToEnemy);
}

// Unlike a category of the wrong kind, which is replaced by a default, a duration given as text
// drops the whole apply_debuff effect.
TEST_F(CombatTriggerSystemTest, ApplyDebuffEntryOfTheWrongKindIsSkippedWithOneLine) {
    auto attacker = makeUnit({.name = "Lich",
                              .effects = "[" + effect("on_hit", "apply_debuff", R"({"duration": "two"})") + "," +
                                         effect("on_hit", "poison", "1") + "]"});
    auto defender = makeUnit({.name = "Ox", .owner = Player::player2});
    std::vector<std::string> lines;
    // The last argument receives log lines and may be left out, as the other tests do. It captures
    // lines by reference, which holds because lines lives longer than the call.
    const auto result = CombatTriggerSystem::processOnHitEffects(
        *attacker, 1, 2, 3, *defender, ids, [&lines](const std::string& line) { lines.push_back(line); });
    // The message gives the path to the entry, from card through effect to key, and then the
    // expected and the found kind.
    EXPECT_EQ(lines, std::vector<std::string>{"[CombatTriggerSystem] Skipping apply_debuff of Lich: "
                                              "Lich.apply_debuff.duration: expected integer, got string"});
    // The rest of the card still acts.
    ASSERT_EQ(result.debuffs.size(), 1u);
    EXPECT_EQ(result.debuffs[0].name, "Poisoned");
}

}  // namespace
}  // namespace veyra
