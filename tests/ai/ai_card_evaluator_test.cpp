/*
 * Pins down how AICardEvaluator reads a card: what its tags say, what is derived from stats, cost,
 * rarity and effects when a tag is absent, and what a tag with an unknown word yields. Most tests
 * are tables of JSON fragments that the card helper turns into card models, with the expected
 * answer beside each. The condition and synergy tests also build a game, place units on its board
 * and pass it to the evaluator. Each test makes its own cards and game, so they can run in any
 * order.
 */
#include "ai/ai_card_evaluator.h"

#include <gtest/gtest.h>

#include "ai_test_support.h"

namespace veyra {
namespace {

using ai_test::card;
using ai_test::effects;

// One row of the role table; the label goes into SCOPED_TRACE, so a failure names its row.
struct RoleCase {
    const char* label;
    Json extra;
    AIRole expected;
};

// A known role tag wins over the stats: the first row has attack 9 and no control effect, yet
// expects control. An unknown one, here "Control" with a capital, gives attacker and does not
// resume the rules, which would answer utility for a card without stats.
TEST(AICardEvaluator, RoleFollowsTagThenTheFirstMatchingRule) {
    // Hit points 5, attack 3 and defence 3 are the neutral numbers: the "even stats" row gets
    // utility from them, so in the healing, debuff and control rows the effect word alone decides.
    // Effect words match in any case and as substrings, which is why "apply_debuff" counts as a
    // buff. Among spells "summon" belongs to no group, so in "summon, destroy_unit" the second
    // effect decides, while "draw_card" settles the role before "deal_damage" is reached.
    const std::vector<RoleCase> cases = {
        {"explicit tag", {{"ai_tags", {{"role", "control"}}}, {"stats", {{"hp", 1}, {"atk", 9}}}}, AIRole::control},
        {"tag in wrong case falls back", {{"ai_tags", {{"role", "Control"}}}}, AIRole::attacker},
        {"equipment", {{"type", "equipment"}, {"item_config", Json::object()}}, AIRole::support},
        {"possessed item is not equipment", {{"type", "item"}, {"item_config", {{"possessed", true}}}},
         AIRole::utility},
        {"no stats", Json::object(), AIRole::utility},
        {"high atk beats healing",
         {{"stats", {{"hp", 5}, {"atk", 4}, {"def", 2}}}, {"effects", effects({"heal_ally"})}},
         AIRole::attacker},
        {"high def low atk", {{"stats", {{"hp", 5}, {"atk", 2}, {"def", 3}}}}, AIRole::defender},
        {"healing", {{"stats", {{"hp", 5}, {"atk", 3}, {"def", 3}}}, {"effects", effects({"Restore_HP"})}},
         AIRole::support},
        {"debuff contains buff", {{"stats", {{"hp", 5}, {"atk", 3}, {"def", 3}}}, {"effects", effects({"apply_debuff"})}},
         AIRole::support},
        {"glass cannon before control",
         {{"stats", {{"hp", 3}, {"atk", 5}, {"def", 3}}}, {"effects", effects({"stun_target"})}},
         AIRole::finisher},
        {"control", {{"stats", {{"hp", 5}, {"atk", 3}, {"def", 3}}}, {"effects", effects({"FREEZE"})}},
         AIRole::control},
        {"atk above def", {{"stats", {{"hp", 5}, {"atk", 3}, {"def", 1}}}}, AIRole::attacker},
        {"def above atk", {{"stats", {{"hp", 5}, {"atk", 3}, {"def", 4}}}}, AIRole::defender},
        {"even stats", {{"stats", {{"hp", 5}, {"atk", 3}, {"def", 3}}}}, AIRole::utility},
        {"absent atk and def count 0", {{"stats", {{"hp", 9}}}}, AIRole::utility},
        // Spells: the first effect that matches any group decides.
        {"draw before damage", {{"type", "spell"}, {"effects", effects({"draw_card", "deal_damage"})}},
         AIRole::utility},
        {"damage spell", {{"type", "spell"}, {"effects", effects({"summon", "destroy_unit"})}}, AIRole::control},
        {"shield spell", {{"type", "spell"}, {"effects", effects({"grant_shield"})}}, AIRole::support},
        {"spell without telling effect", {{"type", "spell"}, {"effects", effects({"summon"})}}, AIRole::utility},
        {"spell with stats is still a spell", {{"type", "spell"}, {"stats", {{"hp", 1}, {"atk", 9}}}},
         AIRole::utility},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(AICardEvaluator::getRole(*card("c", c.extra)), c.expected);
    }
}

TEST(AICardEvaluator, DamageSpellWithFinishingDescriptionIsFinisher) {
    // The list is written out in full because the description matters here: "LETHAL" turns a
    // damage spell into a finisher, and it is found although it is in upper case.
    Json list = Json::array({{{"trigger", "on_play"}, {"effect", "deal_damage"}, {"description", "A LETHAL blow"}}});
    EXPECT_EQ(AICardEvaluator::getRole(*card("s", {{"type", "spell"}, {"effects", list}})), AIRole::finisher);
}

TEST(AICardEvaluator, MovementFollowsTagElseRoleAndSpeed) {
    // An unknown movement word gives aggressive and does not fall back to the role: "sideways" on
    // a card without stats expects aggressive, while the same card without tags expects cautious.
    // The two speed rows fix the limit for a utility card with even stats: speed 5 flanks, speed 4
    // stays cautious.
    const std::vector<std::pair<Json, AIMovementStyle>> cases = {
        {{{"ai_tags", {{"movement", "flanking"}}}}, AIMovementStyle::flanking},
        {{{"ai_tags", {{"movement", "sideways"}}}}, AIMovementStyle::aggressive},
        {{{"stats", {{"hp", 5}, {"atk", 4}}}}, AIMovementStyle::aggressive},
        {{{"stats", {{"hp", 5}, {"def", 4}}}}, AIMovementStyle::defensive},
        {{{"ai_tags", {{"role", "support"}}}}, AIMovementStyle::defensive},
        {{{"ai_tags", {{"role", "control"}}}}, AIMovementStyle::cautious},
        {{{"ai_tags", {{"role", "finisher"}}}}, AIMovementStyle::aggressive},
        {{{"stats", {{"hp", 5}, {"atk", 3}, {"def", 3}, {"speed", 5}}}}, AIMovementStyle::flanking},
        {{{"stats", {{"hp", 5}, {"atk", 3}, {"def", 3}, {"speed", 4}}}}, AIMovementStyle::cautious},
        {Json::object(), AIMovementStyle::cautious},
        {{{"ai_tags", {{"role", "consumable"}}}}, AIMovementStyle::stationary},
        {{{"ai_tags", {{"role", "equipment"}}}}, AIMovementStyle::stationary},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // These rows have no label, so the card's JSON text identifies the failing one.
        SCOPED_TRACE(cases[i].first.dump());
        EXPECT_EQ(AICardEvaluator::getMovementStyle(*card("c", cases[i].first)), cases[i].second);
    }
}

TEST(AICardEvaluator, TargetPreferencesFromTagWordsOrRole) {
    using P = AITargetPreference;
    // Tag words are matched in any case, "king" and "champion" mean the same, and an unknown word
    // such as "dragon" becomes any. The result keeps the tag's order and its duplicates, so four
    // words give four entries with champion twice. An empty array is an answer too: it gives an
    // empty list, not the preferences of the role.
    const std::vector<std::pair<Json, std::vector<P>>> cases = {
        {{{"ai_tags", {{"target_preference", {"KING", "Ally_King", "dragon", "king"}}}}},
         {P::champion, P::allyChampion, P::any, P::champion}},
        {{{"ai_tags", {{"target_preference", Json::array()}}}}, {}},
        {{{"ai_tags", {{"target_preference", {"castle", "unit", "building", "ally_unit", "ally_champion"}}}}},
         {P::castle, P::unit, P::building, P::allyUnit, P::allyChampion}},
        {{{"ai_tags", {{"role", "finisher"}}}}, {P::champion, P::castle, P::unit}},
        {{{"ai_tags", {{"role", "defender"}}}}, {P::allyUnit, P::allyChampion}},
        {{{"ai_tags", {{"role", "control"}}}}, {P::unit, P::building, P::champion}},
        {{{"ai_tags", {{"role", "utility"}}}}, {P::any}},
    };
    for (const auto& [extra, expected] : cases) {
        SCOPED_TRACE(extra.dump());
        EXPECT_EQ(AICardEvaluator::getTargetPreferences(*card("c", extra)), expected);
    }
}

TEST(AICardEvaluator, CastTimingFromTagOrTheFirstDecidingEffect) {
    // Builds a one-effect list with a chosen target, since a heal is reactive here only when its
    // target names an ally: "ally_unit" does, "Ally" does not.
    auto withTarget = [](const char* word, const char* target) {
        return Json::array({{{"trigger", "on_play"}, {"effect", word}, {"description", ""}, {"target", target}}});
    };
    // An unknown timing word gives any, whereas a card without the tag and without effects is
    // proactive. "deal_damage" does not decide, so the search goes on to "Negate_Spell" and
    // answers reactive.
    const std::vector<std::pair<Json, AICastTiming>> cases = {
        {{{"ai_tags", {{"cast_timing", "late"}}}}, AICastTiming::late},
        {{{"ai_tags", {{"cast_timing", "whenever"}}}}, AICastTiming::any},
        {{{"effects", effects({"deal_damage", "Negate_Spell"})}}, AICastTiming::reactive},
        {{{"effects", withTarget("heal_target", "ally_unit")}}, AICastTiming::reactive},
        // The target text is not lowered.
        {{{"effects", withTarget("heal", "Ally")}}, AICastTiming::proactive},
        {{{"effects", effects({"heal"})}}, AICastTiming::proactive},
        {Json::object(), AICastTiming::proactive},
    };
    for (const auto& [extra, expected] : cases) {
        SCOPED_TRACE(extra.dump());
        EXPECT_EQ(AICardEvaluator::getCastTiming(*card("c", extra)), expected);
    }
}

TEST(AICardEvaluator, PriorityAndThreatSumsAreClamped) {
    struct Case {
        const char* label;
        Json extra;
        std::int64_t priority;
        std::int64_t threat;
    };
    // Both results stay within 1..10, whether they come from tags (15 becomes 10, -3 becomes 1) or
    // from sums. The efficiency point needs more than 3.0 stat points per cost: 13 / 4 = 3.25
    // earns it, 12 / 4 = 3.0 does not, so priority is 6 against 5. At cost 0 one hit point earns
    // it and zero hit points do not, 5 against 4, as floating-point division gives for 1 / 0 and 0
    // / 0.
    const std::vector<Case> cases = {
        {"tags clamp high", {{"ai_tags", {{"priority", 15}, {"threat_level", 11}}}}, 10, 10},
        {"tags clamp low", {{"ai_tags", {{"priority", 0}, {"threat_level", -3}}}}, 1, 1},
        {"common, cost 1, no stats", Json::object(), 3, 5},
        // 5 + 2 (rarity in any case) + 1 (cost 5); threat compares "legendary" exactly.
        {"Legendary capitalised", {{"rarity", "Legendary"}, {"cost", 5}}, 8, 5},
        {"legendary", {{"rarity", "legendary"}, {"cost", 5}}, 8, 6},
        {"epic, cost 2", {{"rarity", "epic"}, {"cost", 2}}, 6, 5},
        {"rare, cost 4, efficient", {{"rarity", "rare"}, {"cost", 4}, {"stats", {{"hp", 13}}}}, 6, 5},
        {"rare, cost 4, exactly 3.0", {{"rarity", "rare"}, {"cost", 4}, {"stats", {{"hp", 12}}}}, 5, 5},
        {"free with stats", {{"rarity", "rare"}, {"cost", 0}, {"stats", {{"hp", 1}}}}, 5, 5},
        {"free without any stat value", {{"rarity", "rare"}, {"cost", 0}, {"stats", {{"hp", 0}}}}, 4, 5},
        // 8 + 2 (ATK 6) + 1 (control) = 11; priority 8 + 1 (epic) + 1 (cost 5) + 1 (efficiency 14/5).
        {"major arcana control",
         {{"is_major_arcana", true}, {"rarity", "epic"}, {"cost", 5},
          {"stats", {{"hp", 5}, {"atk", 6}, {"def", 3}}}, {"effects", effects({"stun"})}},
         10, 10},
        {"finisher", {{"stats", {{"hp", 3}, {"atk", 5}, {"def", 3}}}}, 4, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto model = card("c", c.extra);
        EXPECT_EQ(AICardEvaluator::getPriority(*model), c.priority);
        EXPECT_EQ(AICardEvaluator::getThreatLevel(*model), c.threat);
    }
}

TEST(AICardEvaluator, MustRemoveFromTagOrHighThreat) {
    // The tag can only add a reason to remove: must_remove false still yields true when the threat
    // is 9, and a threat of 8 is just too low. The major arcana row has no threat_level tag, so it
    // passes the limit through its computed threat.
    const std::vector<std::pair<Json, bool>> cases = {
        {{{"ai_tags", {{"must_remove", true}}}}, true},
        {{{"ai_tags", {{"must_remove", false}, {"threat_level", 9}}}}, true},
        {{{"ai_tags", {{"threat_level", 8}}}}, false},
        {{{"is_major_arcana", true}, {"ai_tags", {{"must_remove", false}}}, {"stats", {{"hp", 5}, {"atk", 6}}},
          {"effects", effects({"silence"})}},
         true},
        {Json::object(), false},
    };
    for (const auto& [extra, expected] : cases) {
        SCOPED_TRACE(extra.dump());
        EXPECT_EQ(AICardEvaluator::getMustRemove(*card("c", extra)), expected);
    }
}

TEST(AICardEvaluator, ConditionsRunInOrderAndTheFirstFailureAnswers) {
    auto game = ai_test::emptyGame();
    // With flow 3, the min_flow rows sit on both sides of the limit: 3 is met and 4 is missed.
    game->player1->flow = 3;
    auto ally = ai_test::piece("ally", Player::player1, Position(10, 3), {{"hp", 4}});
    // The ally rows count on this one unit being on the board: one is fewer than min_allies 2 and
    // more than max_allies 0. Hence the assertion, which stops the test if placing fails.
    ASSERT_TRUE(game->placeUnit(ally, ally->position));
    auto enemyChampion = ai_test::piece("boss", Player::player2, Position(1, 7), {{"hp", 10}}, UnitCategory::champion);
    // The champion is not placed on the board; setting championUnit is enough for the hit point
    // condition to find it.
    game->player2->championUnit = enemyChampion;

    auto conditions = [](const Json& c) { return card("c", {{"ai_tags", {{"conditions", c}}}}); };
    struct Case {
        const char* label;
        Json conditions;
        // Current hit points of the enemy champion for this row, out of a printed 10; rows about
        // other conditions leave it at full.
        std::int64_t championHp;
        bool expected;
    };
    // The champion condition needs a ratio strictly below its limit: 5 / 10 equals 0.5 and fails,
    // 4 / 10 passes. The "unchecked keys" row asks for nine enemies nearby and still passes, so
    // those keys restrict nothing.
    const std::vector<Case> cases = {
        {"min flow met", {{"min_flow", 3}}, 10, true},
        {"min flow missed", {{"min_flow", 4}, {"max_allies", 5}}, 10, false},
        {"min allies", {{"min_allies", 2}}, 10, false},
        {"max allies", {{"max_allies", 0}}, 10, false},
        {"unchecked keys", {{"min_enemies_nearby", 9}, {"has_ally_in_range", true}}, 10, true},
        {"champion at the limit", {{"enemy_king_hp_percent_below", 0.5}}, 5, false},
        {"champion below the limit", {{"enemy_king_hp_percent_below", 0.5}}, 4, true},
        {"earlier check passes, later fails", {{"min_flow", 1}, {"enemy_king_hp_percent_below", 0.5}}, 7, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The champion is shared by all rows, so its hit points are set anew each time; otherwise
        // a row would inherit the value of the row before it.
        enemyChampion->currentHp = c.championHp;
        EXPECT_EQ(AICardEvaluator::checkConditions(*conditions(c.conditions), *game, Player::player1), c.expected);
    }
    // A card without tags, and one whose tags hold no conditions, may be played at any time as far
    // as this check goes.
    EXPECT_TRUE(AICardEvaluator::checkConditions(*card("plain"), *game, Player::player1));
    EXPECT_TRUE(AICardEvaluator::checkConditions(*card("tags", {{"ai_tags", {{"role", "support"}}}}), *game,
                                                 Player::player1));
}

TEST(AICardEvaluator, ChampionPrintedWithZeroHpGivesARealRatio) {
    auto game = ai_test::emptyGame();
    // Printed hit points of 0 become the divisor of the ratio, so the evaluator has to divide in
    // floating point; integer division by zero would be undefined.
    auto boss = ai_test::piece("boss", Player::player2, Position(1, 7), {{"hp", 0}}, UnitCategory::champion);
    game->player2->championUnit = boss;
    const auto model = card("c", {{"ai_tags", {{"conditions", {{"enemy_king_hp_percent_below", 0.5}}}}}});
    boss->currentHp = 3;  // 3 / 0 is infinite: at least any limit
    EXPECT_FALSE(AICardEvaluator::checkConditions(*model, *game, Player::player1));
    boss->currentHp = 0;  // 0 / 0 is not a number: never at least the limit
    EXPECT_TRUE(AICardEvaluator::checkConditions(*model, *game, Player::player1));
    // Without a champion unit the check is skipped.
    game->player2->championUnit = nullptr;
    EXPECT_TRUE(AICardEvaluator::checkConditions(*model, *game, Player::player1));
}

TEST(AICardEvaluator, SynergyGoesBothWays) {
    // Only a and c name a partner, one through the synergies list and the other through
    // combo_with, which takes a single id. Since b names nobody, the pairs that start with b hold
    // only if the other card's tags are read as well.
    const auto a = card("a", {{"ai_tags", {{"synergies", {"b"}}}}});
    const auto b = card("b");
    const auto c = card("c", {{"ai_tags", {{"combo_with", "b"}}}});
    EXPECT_TRUE(AICardEvaluator::cardsSynergize(*a, *b));
    EXPECT_TRUE(AICardEvaluator::cardsSynergize(*b, *a));
    EXPECT_TRUE(AICardEvaluator::cardsSynergize(*b, *c));
    EXPECT_TRUE(AICardEvaluator::cardsSynergize(*c, *b));
    // Sharing the partner b is not enough: neither of these two names the other.
    EXPECT_FALSE(AICardEvaluator::cardsSynergize(*a, *c));
    // getSynergies reports the card's own list only, so b's is empty although a names it.
    EXPECT_EQ(AICardEvaluator::getSynergies(*a), std::vector<std::string>{"b"});
    EXPECT_TRUE(AICardEvaluator::getSynergies(*b).empty());
}

TEST(AICardEvaluator, SynergyScoreCountsBoardHandAndOneCombo) {
    auto game = ai_test::emptyGame();
    const auto x = card("x", {{"ai_tags", {{"synergies", {"y"}}}}});
    const auto y = card("y", {{"ai_tags", {{"combo_with", "x"}}}});
    // A separate model with the same id as y but no tags: the hand must skip it by id, because
    // comparing pointers would not recognise it.
    const auto self = card("y");
    auto onBoard = std::make_shared<UnitOnBoard>(x, "u1", Player::player1, Position(12, 5));
    auto sameCard = std::make_shared<UnitOnBoard>(y, "u2", Player::player1, Position(12, 6));
    auto enemy = std::make_shared<UnitOnBoard>(x, "u3", Player::player2, Position(2, 6));
    // The score is read from the board, so a placement that failed would show up as a wrong sum;
    // the assertion reports it at its cause.
    for (const auto& unit : {onBoard, sameCard, enemy}) ASSERT_TRUE(game->placeUnit(unit, unit->position));
    game->player1->hand = {x, self};

    // Board: x (1.5); the own y unit does not name y. Hand: x (0.75); the
    // other y has the same id and is skipped. Partner x is both on the board
    // and in the hand: 2.0 once. The enemy's x counts for nothing.
    EXPECT_DOUBLE_EQ(AICardEvaluator::evaluateSynergiesForCard(*y, *game, Player::player1), 1.5 + 0.75 + 2.0);

    // A card listing its own id synergises with its own units on the board.
    const auto loner = card("loner", {{"ai_tags", {{"synergies", {"loner"}}}}});
    auto lonerUnit = std::make_shared<UnitOnBoard>(loner, "u4", Player::player1, Position(13, 5));
    ASSERT_TRUE(game->placeUnit(lonerUnit, lonerUnit->position));
    // The units and hand from above are still there but do not name "loner", so 1.5 for its own
    // unit is the whole score. Equal ids are thus skipped in the hand but not on the board.
    EXPECT_DOUBLE_EQ(AICardEvaluator::evaluateSynergiesForCard(*loner, *game, Player::player1), 1.5);
}

TEST(AICardEvaluator, CastleCardByFlagOrLegacyId) {
    EXPECT_TRUE(isCastleCard(*card("keep", {{"stats", {{"hp", 20}, {"is_castle", true}}}})));
    // This card is given no stats, so the id alone must be enough; the tower below shows that
    // is_structure does not make a castle.
    EXPECT_TRUE(isCastleCard(*card("castle_building")));
    EXPECT_FALSE(isCastleCard(*card("tower", {{"stats", {{"hp", 20}, {"is_structure", true}}}})));
}

}  // namespace
}  // namespace veyra
