/*
 * Checks how a card effect written as JSON becomes a BattleAbility: its cost, its parameters and
 * range, the values derived from them and the choices it asks of the player. Most tests parse a
 * small effect and compare the fields, while one fills the struct directly. The rest cover what
 * parsing must not do: alter the card's own data, accept a range of the wrong type or write to the
 * log without a sink.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/log.h"
#include "base/log_sink.h"
#include "rules/battle_ability.h"

namespace veyra {
namespace {

// The local capture lasts until the function returns, so anything printed while parsing stays out
// of the test output. The keys are raw JSON members without a leading comma.
BattleAbility parseBattle(const std::string& keys) {
    LogCapture console;
    std::string text = R"({"trigger": "battle_ability", "effect": "heal_target")";
    if (!keys.empty()) text += ", " + keys;
    return BattleAbility::fromEffect(CardEffect::fromJson(parseJson(text + "}")));
}

// Short cost names are translated, as "hp" is to "sacrifice_hp", and an unknown name becomes
// "none" but keeps its number. The amount is the first usable number: count 3 wins over amount 5,
// while count "x" is skipped and value 2.7 is cut to 2. A cost object without a number counts as
// 1; a cost that is no object counts as 0. When both forms are present, cost_config wins over
// cost.
TEST(BattleAbilityTest, ReadsTheCost) {
    struct Case {
        std::string keys;
        std::string type;
        std::int64_t value;
    };
    const std::vector<Case> cases = {
        {"", "none", 0},
        {R"("cost": {"type": "flow", "amount": 2})", "pay_flow", 2},
        {R"("cost": {"type": "discard"})", "discard_card", 1},
        {R"("cost": {"type": "hp", "count": 3, "amount": 5})", "sacrifice_hp", 3},
        {R"("cost": {"type": "sacrifice_hp", "count": "x", "value": 2.7})", "sacrifice_hp", 2},
        {R"("cost": {"type": "tap"})", "tap", 1},
        {R"("cost": {"type": "gold", "amount": 4})", "none", 4},
        {R"("cost": "discard")", "none", 0},
        // A structured cost keeps its type as written.
        {R"("cost_config": {"type": "discard", "amount": 1}, "cost": {"type": "flow"})", "discard", 1},
        {R"("cost_config": {"type": "pay_flow"})", "pay_flow", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        auto ability = parseBattle(c.keys);
        EXPECT_EQ(ability.costType, c.type);
        EXPECT_EQ(ability.costValue, c.value);
    }
}

// A plain number under "value" leaves the parameter map empty, and value_map replaces "value"
// altogether. The range 3.6 from a target_in_range condition beats the 1 in the map and is cut to
// 3, though the map still shows 1. The exclusion flag is copied into the map only when true, and
// the params of another condition type are ignored.
TEST(BattleAbilityTest, ReadsParametersRangeAndDerivedValues) {
    struct Case {
        std::string keys;
        std::string effectValue;
        std::optional<std::int64_t> range;
        std::int64_t abilityRange, healAmount;
        std::optional<std::string> tokenId;
        std::string placement;
    };
    const std::vector<Case> cases = {
        {"", "{}", std::nullopt, 1, 0, std::nullopt, "adjacent"},
        {R"("value": 3, "int_value": 4)", "{}", std::nullopt, 1, 4, std::nullopt, "adjacent"},
        {R"("value": {"token_id": "t_wolf", "placement": "ring", "heal_amount": 3})",
         R"({"token_id":"t_wolf","placement":"ring","heal_amount":3})", std::nullopt, 1, 3, "t_wolf", "ring"},
        {R"("value": {"a": 1}, "value_map": {"range": 2.9})", R"({"range":2.9})", 2, 2, 0, std::nullopt,
         "adjacent"},
        {R"("value": {"range": 1}, "effect_condition": {"type": "target_in_range", "params": {"range": 3.6, "exclude_structures": true}})",
         R"({"range":1,"exclude_structures":true})", 3, 3, 0, std::nullopt, "adjacent"},
        {R"("effect_condition": {"type": "target_in_range", "params": {"exclude_structures": false}})", "{}",
         std::nullopt, 1, 0, std::nullopt, "adjacent"},
        {R"("value": {"range": 4}, "effect_condition": {"type": "adjacent_only", "params": {"range": 9}})",
         R"({"range":4})", 4, 4, 0, std::nullopt, "adjacent"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        auto ability = parseBattle(c.keys);
        EXPECT_EQ(ability.effectValue, parseJson(c.effectValue));
        EXPECT_EQ(ability.range, c.range);
        // Falls back to 1 when no range was given, while the range field itself stays empty.
        EXPECT_EQ(ability.abilityRange(), c.abilityRange);
        EXPECT_EQ(ability.healAmount(), c.healAmount);
        EXPECT_EQ(ability.tokenId(), c.tokenId);
        EXPECT_EQ(ability.placementType(), c.placement);
    }
}

// Parsing adds the exclusion flag to the ability's own map. If the map were shared, reading an
// ability once would change the card effect for every later reader.
TEST(BattleAbilityTest, CardMapsAreCopiedNotShared) {
    auto effect = CardEffect::fromJson(parseJson(
        R"({"trigger": "battle_ability", "effect": "apply_debuff", "value": {"name": "Slow"},
            "effect_condition": {"type": "target_in_range", "params": {"exclude_structures": true}}})"));
    LogCapture console;
    auto ability = BattleAbility::fromEffect(effect);
    EXPECT_TRUE(ability.effectValue.contains("exclude_structures"));
    EXPECT_EQ(*effect.value, parseJson(R"({"name": "Slow"})"));
}

// For the known effects the name alone decides, even without a target. Any other effect needs a
// choice only if its target names a single unit, so "all_enemies" asks for nothing.
TEST(BattleAbilityTest, WhatTheAbilityAsksOfThePlayer) {
    struct Case {
        std::string effect;
        std::optional<std::string> target;
        bool placement, targeting;
    };
    const std::vector<Case> cases = {
        {"summon_token", std::nullopt, true, false}, {"heal_target", std::nullopt, false, true},
        {"damage_target", std::nullopt, false, true}, {"apply_debuff", std::nullopt, false, true},
        {"rally", "target_enemy_unit", false, true},  {"rally", "target_unit", false, true},
        {"rally", "all_enemies", false, false},       {"rally", std::nullopt, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.effect);
        BattleAbility ability{.effect = c.effect, .target = c.target};
        EXPECT_EQ(ability.requiresPlacement(), c.placement);
        EXPECT_EQ(ability.requiresTargeting(), c.targeting);
    }
}

TEST(BattleAbilityTest, ParameterOfTheWrongKindIsACardDataError) {
    try {
        // The range is read during parsing, so the error comes from here and not from a later call
        // to abilityRange.
        parseBattle(R"("value": {"range": "far"})");
        FAIL() << "expected a card-data error";
    } catch (const JsonFormatError& e) {
        EXPECT_EQ(e.path(), "$.effects[battle_ability].value.range");
    }
}

// The capture starts before the effect is parsed, so the empty check covers reading the card
// effect as well as building the ability without a sink.
TEST(BattleAbilityTest, WritesItsReadingToTheGivenSinkOnly) {
    LogCapture console;
    const CardEffect effect = CardEffect::fromJson(
        parseJson(R"({"trigger": "battle_ability", "effect": "summon_token", "value": {"token_id": "t_wolf"}})"));
    BattleAbility::fromEffect(effect);
    EXPECT_TRUE(console.lines().empty());

    BattleAbility::fromEffect(effect, printingSink());
    EXPECT_TRUE(console.contains("[BattleAbility.fromEffect] Parsing effect: trigger=battle_ability, effect=summon_token"));
    EXPECT_TRUE(console.contains("[BattleAbility.fromEffect] tokenId will be: t_wolf"));
}

}  // namespace
}  // namespace veyra
