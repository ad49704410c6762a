/*
 * Feeds handlers card values whose entries have the wrong JSON kind and checks that each effect
 * still resolves without throwing. Each row runs on a fresh board with Knight as the target and
 * Caster as the source. The ignored keys are then recovered from the log and compared, in order,
 * with those the row lists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resolver_fixture.h"

namespace veyra {
namespace {

using chaintest::j;
using chaintest::ResolverBoard;

TEST(LenientCardDataTest, WrongKindsFallBackToDefaultsAndAreReported) {
    struct Case {
        std::string action;
        std::string value;
        std::string message;
        std::vector<std::string> ignoredKeys;  // in the order the handler reads them
    };
    // A null entry counts as absent and leaves no line. Damage and stat buffs take JSON integers
    // only, so 2.5 and even 2.0 are ignored. A stat that is not text fails the condition outright,
    // although Knight's 10 HP would pass a test for at most 99.
    const std::vector<Case> cases = {
        {"deal_damage", R"({"amount": "5"})", "Dealt 0 damage to Knight", {"amount"}},
        {"deal_damage", R"({"amount": 2.5})", "Dealt 0 damage to Knight", {"amount"}},
        {"heal_target", R"({"amount": null})", "Healed Knight for 0 HP", {}},
        {"deal_damage_area", R"({"damage": "x", "range": [1], "damage_type": 3, "blocked_by_walls": "yes", "hits_structures": 1})",
         "Dealt 0 damage to 1 units (0 destroyed)", {"damage", "range", "damage_type", "blocked_by_walls", "hits_structures"}},
        {"buff_stats", R"({"atk": 1.5, "def": "2"})", "Buffed Knight +0/+0", {"atk", "def"}},
        {"buff_target", R"({"atk": 2.0, "def": 1})", "Buffed Knight: +1 DEF", {"atk"}},
        {"destroy_if_condition", R"({"stat": 1, "comparison": "lte", "value": 99})", "Condition not met for Knight - not destroyed", {"stat"}},
        {"apply_buff", R"({"name": 5, "duration": "2", "stats": [1], "combat_condition": {"target_karma": 5}})",
         "Applied Buff to Knight", {"duration", "stats", "combat_condition", "name"}},
        {"apply_debuff", R"({"max_stacks": "3", "dot_damage": true, "category": ["curse"]})", "Applied Debuff to Knight",
         {"category", "max_stacks", "dot_damage"}},
        {"apply_debuff", R"({"stats": null, "stat_modifiers": {"speed": -1}})", "Applied Debuff to Knight (-1 SPEED)", {}},
        {"apply_shield", R"({"amount": 2, "manifest_filter": "fire", "granted_abilities": 3, "granted_stats": 1})",
         "Applied permanent shield (2) to Knight", {"manifest_filter", "granted_stats", "granted_abilities"}},
        {"apply_shield", R"({"amount": "9"})", "Effect fizzled: Shield amount must be positive", {"amount"}},
        {"cleanse_debuffs", R"({"categories": "curse", "max_removed": "1"})", "No debuffs to cleanse from Knight",
         {"categories", "max_removed"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action + " " + c.value);
        ResolverBoard b;
        auto knight = b.add("Knight", Player::player1, Position(3, 3), 10);
        auto source = b.add("Caster", Player::player1, Position(10, 10), 10);
        // Declared outside the macro below, which runs its statement in a block of its own, so the
        // result can be read afterwards.
        EffectResolutionResult result;
        EXPECT_NO_THROW(result = b.run(b.link(c.action, j(c.value), knight, source)));
        EXPECT_EQ(result.message, c.message);
        std::vector<std::string> ignored;
        for (const auto& line : b.lines) {
            const std::string head = "[EffectResolver] card_Caster: ignored ";
            // 18 is the length of the tail " of the wrong kind", so what remains is the bare key.
            if (line.rfind(head, 0) == 0) ignored.push_back(line.substr(head.size(), line.size() - head.size() - 18));
        }
        EXPECT_EQ(ignored, c.ignoredKeys);
        // The cut above drops 18 characters whatever they are, so the tail itself is checked here.
        for (const auto& line : b.lines) {
            if (line.rfind("[EffectResolver] card_Caster: ignored ", 0) == 0) {
                EXPECT_TRUE(line.ends_with(" of the wrong kind"));
            }
        }
    }
}

}  // namespace
}  // namespace veyra
