/*
 * Checks when a combat condition holds for a target, how it reads as text and how it is stored as
 * JSON. A condition is a set of optional fields: unset ones place no demand, and one set field
 * that does not match makes it fail. The tests share a sample target and vary one trait at a time,
 * so a failing case points to a single rule.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model/unit/combat_condition.h"

namespace veyra {
namespace {

CombatTargetInfo target(std::int64_t hp, std::int64_t maxHp) {
    return CombatTargetInfo{.karma = "chaos", .category = UnitCategory::unit, .subtype = "beast",
                            .currentHp = hp, .maxHp = maxHp, .statuses = {"poisoned"}};
}

TEST(CombatConditionTest, IsMetTestsEachSetField) {
    CombatTargetInfo champion = target(10, 10);
    champion.category = UnitCategory::champion;
    CombatTargetInfo wet = target(10, 10);
    wet.statuses.push_back("waterlogged");
    CombatTargetInfo noSubtype = target(10, 10);
    noSubtype.subtype.reset();

    struct Case {
        const char* name;
        CombatCondition condition;
        CombatTargetInfo target;
        bool met;
    };
    // Both hit point bounds include their limit, so 5 of 10 meets a maximum of 0.5 while 6 of 10
    // is over it. A target with zero maximum hit points has no percentage and fails even a minimum
    // of 0. Text is compared exactly, and a missing subtype matches no wanted one.
    const std::vector<Case> cases = {
        {"empty always met", {}, target(1, 10), true},
        {"half hp at 5/10", {.targetMaxHpPercent = 0.5}, target(5, 10), true},
        {"half hp at 6/10", {.targetMaxHpPercent = 0.5}, target(6, 10), false},
        {"min hp met", {.targetMinHpPercent = 0.5}, target(6, 10), true},
        {"min hp failed", {.targetMinHpPercent = 0.5}, target(4, 10), false},
        {"zero max hp fails a bound", {.targetMinHpPercent = 0.0}, target(0, 0), false},
        {"champion type on champion", {.targetType = "champion"}, champion, true},
        {"champion type on unit", {.targetType = "champion"}, target(5, 10), false},
        {"karma exact", {.targetKarma = "chaos"}, target(5, 10), true},
        {"karma case differs", {.targetKarma = "Chaos"}, target(5, 10), false},
        {"subtype missing on card", {.targetSubtype = "beast"}, noSubtype, false},
        {"has status", {.targetHasStatus = "waterlogged"}, wet, true},
        {"has status missing", {.targetHasStatus = "waterlogged"}, target(5, 10), false},
        {"not status on wet", {.targetNotStatus = "waterlogged"}, wet, false},
        {"not status on dry", {.targetNotStatus = "waterlogged"}, target(5, 10), true},
    };
    for (const auto& c : cases) EXPECT_EQ(c.condition.isMet(c.target), c.met) << c.name;
}

TEST(CombatConditionTest, TextForm) {
    EXPECT_EQ(CombatCondition{}.toString(), "always");
    CombatCondition all{.targetKarma = "order",
                        .targetType = "unit",
                        .targetSubtype = "undead",
                        .targetMinHpPercent = 0.25,
                        .targetMaxHpPercent = 0.29,
                        .targetHasStatus = "burning",
                        .targetNotStatus = "frozen"};
    // 0.29 times 100 falls just below 29 in floating point, so simply cutting off the fraction
    // would print 28%.
    EXPECT_EQ(all.toString(),
              "vs order karma, vs unit, vs undead, target HP >= 25%, target HP <= 29%, target has burning, "
              "target not frozen");
    // Rounding to the nearest whole number would give 56%, so the percentage has to be cut down,
    // yet without losing the 29 above.
    EXPECT_EQ(CombatCondition{.targetMaxHpPercent = 0.555}.toString(), "target HP <= 55%");
}

TEST(CombatConditionTest, JsonWritesOnlySetKeysAndReadsStrictly) {
    // A null is read as unset, and the whole number 1 is accepted as a percentage and written back
    // as 1.0.
    auto condition = CombatCondition::fromJson(
        parseJson(R"({"target_type":"building","target_min_hp_percent":1,"target_not_status":null})"));
    EXPECT_EQ(condition, (CombatCondition{.targetType = "building", .targetMinHpPercent = 1.0}));
    EXPECT_EQ(condition.toJson().dump(), R"({"target_type":"building","target_min_hp_percent":1.0})");
    EXPECT_EQ(CombatCondition::fromJson(condition.toJson()), condition);
    EXPECT_EQ(CombatCondition{}.toJson().dump(), "{}");

    // Wrong types are refused, not converted: even "0.5" in quotes is an error.
    for (const char* bad : {R"({"target_karma":1})", R"({"target_max_hp_percent":"0.5"})"}) {
        EXPECT_THROW(CombatCondition::fromJson(parseJson(bad)), JsonFormatError) << bad;
    }
}

}  // namespace
}  // namespace veyra
