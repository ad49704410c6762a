/*
 * Checks how an activated ability is read from card JSON and how its uses are counted. The parsing
 * tests run effect text through CardEffect and then ActivatedAbility::fromEffect, and compare
 * cost, frequency and parameters, including the fallbacks for odd input. The last test works
 * AbilityUsageTracker alone, without units or a match.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/ability_usage_tracker.h"
#include "rules/activated_ability.h"

namespace veyra {
namespace {

// `keys` is spliced in as raw JSON members. The text passes through CardEffect::fromJson first, so
// a case covers both steps of the reading.
ActivatedAbility parse(const std::string& keys) {
    std::string text = R"({"trigger": "activated_ability", "effect": "discard_for_flow")";
    if (!keys.empty()) text += ", " + keys;
    return ActivatedAbility::fromEffect(CardEffect::fromJson(parseJson(text + "}")));
}

TEST(ActivatedAbilityTest, ReadsTheCost) {
    using C = AbilityCostType;
    struct Case {
        std::string keys;
        AbilityCostType type;
        std::int64_t amount;
    };
    // A bare string knows only the discard and tap forms; "flow" needs an object to count as a
    // cost. An object without an amount gets 1, which is why tap is 0 as a string but 1 as an
    // object. `amount` wins over `value` and 3.9 is cut to 3. An unknown type keeps its number but
    // costs nothing, and `cost_config` wins over `cost`.
    const std::vector<Case> cases = {
        {"", C::none, 0},
        {R"("cost": "discard")", C::discardCard, 1},
        {R"("cost": "discard_card")", C::discardCard, 1},
        {R"("cost": "tap")", C::tap, 0},
        {R"("cost": "flow")", C::none, 0},
        {R"("cost": 3)", C::none, 0},
        {R"("cost": {"type": "hp", "count": 2})", C::sacrificeHp, 2},
        {R"("cost": {"type": "flow"})", C::payFlow, 1},
        {R"("cost": {"type": "pay_flow", "amount": 3.9, "value": 1})", C::payFlow, 3},
        {R"("cost": {"type": "tap"})", C::tap, 1},
        {R"("cost": {"type": "bribe", "value": 2})", C::none, 2},
        {R"("cost_config": {"type": "discard", "amount": 2}, "cost": "tap")", C::discardCard, 2},
        {R"("cost_config": {"type": "sacrifice_hp"})", C::sacrificeHp, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        auto ability = parse(c.keys);
        EXPECT_EQ(ability.costType, c.type);
        EXPECT_EQ(ability.costAmount, c.amount);
    }
}

TEST(ActivatedAbilityTest, ReadsTheFrequency) {
    using F = AbilityFrequency;
    struct Case {
        std::string frequency;
        AbilityFrequency expected;
        std::int64_t maxUses;
    };
    // The first number before "_per_turn" sets the limit, so the sixth row gives 12 and not 2. A
    // number too large for 64 bits still means per turn, with a limit of 1. Text that matches no
    // form falls back to once per main phase.
    const std::vector<Case> cases = {
        {"", F::oncePerMainPhase, 1},
        {"once_per_main_phase", F::oncePerMainPhase, 1},
        {"once_per_turn", F::oncePerTurn, 1},
        {"unlimited", F::unlimited, 999},
        {"3_per_turn", F::oncePerTurn, 3},
        {"up_to_12_per_turn_or_2_per_turn", F::oncePerTurn, 12},
        {"twice_per_turn", F::oncePerMainPhase, 1},
        {"99999999999999999999_per_turn", F::oncePerTurn, 1},
        {"weekly", F::oncePerMainPhase, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frequency);
        auto ability = parse(c.frequency.empty() ? "" : R"("frequency": ")" + c.frequency + '"');
        EXPECT_EQ(ability.frequency, c.expected);
        EXPECT_EQ(ability.maxUsesPerTurn, c.maxUses);
    }
}

TEST(ActivatedAbilityTest, ReadsTheParameters) {
    struct Case {
        std::string keys;
        std::string parameters;
    };
    // The first source present wins: `int_value` over `value_map`, and `value_map` over `value`.
    // `stat_mods` also hides `value` but adds no parameters itself. A plain `value` is taken if it
    // is an object or a whole number; 2.5 and "3" are dropped.
    const std::vector<Case> cases = {
        {"", "{}"},
        {R"("int_value": 2, "value_map": {"a": 1})", R"({"value": 2})"},
        {R"("value_map": {"flow_gain": 3}, "value": 5)", R"({"flow_gain": 3})"},
        {R"("stat_mods": {"stat_changes": {"atk": 1}}, "value": 5)", "{}"},
        {R"("value": {"damage": 4})", R"({"damage": 4})"},
        {R"("value": 3)", R"({"value": 3})"},
        {R"("value": 2.5)", "{}"},
        {R"("value": "3")", "{}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        EXPECT_EQ(parse(c.keys).parameters, parseJson(c.parameters));
    }
    EXPECT_EQ(parse(R"("description": "Trade a card for flow")").description, "Trade a card for flow");
}

TEST(AbilityUsageTrackerTest, CountsPerUnitAndIndexUntilReset) {
    AbilityUsageTracker tracker;
    EXPECT_EQ(tracker.getUsageCount("u1", 0), 0);
    tracker.recordUsage("u1", 0);
    tracker.recordUsage("u1", 0);
    // Same unit, other index: this must leave the count of 2 for index 0 unchanged.
    tracker.recordUsage("u1", 1);
    EXPECT_EQ(tracker.getUsageCount("u1", 0), 2);
    EXPECT_EQ(tracker.getUsageCount("u1", 1), 1);
    EXPECT_EQ(tracker.getUsageCount("u2", 0), 0);
    tracker.resetAll();
    EXPECT_EQ(tracker.getUsageCount("u1", 0), 0);
}

}  // namespace
}  // namespace veyra
