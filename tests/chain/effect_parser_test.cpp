/*
 * Tests how a card's effect entries become chain effects. The trigger word and the card type
 * together decide the effect type and the spell speed; the effect keyword supplies the action and
 * the display name. Entries can be parsed singly, per card or per unit on the board, and passive
 * and continuous ones produce no effect.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chain/effect_parser.h"

namespace veyra {
namespace {

// The fixed id "card_7" and name "Seer" reappear in the expected effect ids and names below, so
// changing them here breaks those checks.
CardPtr parserCard(const std::string& type, std::vector<CardEffect> effects) {
    auto card = std::make_shared<CardModel>();
    card->id = "card_7";
    card->name = "Seer";
    card->type = type;
    card->effects = std::move(effects);
    return card;
}

CardEffect entry(const std::string& trigger, const std::string& keyword = "deal_damage") {
    return CardEffect{.trigger = trigger, .effect = keyword};
}

// Type and speed are decided separately, so one does not imply the other: "negate_on_sight" is a
// counter at speed 1, and "when_quick_negate" is a counter at speed 2.
TEST(EffectParserTest, ClassifiesTriggerWordsByRuleOrder) {
    using T = EffectType;
    using S = SpellSpeed;
    struct Case {
        std::string trigger;
        std::string cardType;
        EffectType type;
        SpellSpeed speed;
    };
    // A trap lifts "on_summon" and "activated_ability" from speed 1 to speed 2 without changing
    // their type. Matching is case-sensitive: "On_Summon" misses the mandatory rule and ends up
    // optional, as does the unlisted word "whenever".
    const std::vector<Case> cases = {
        {"on_summon", "unit", T::triggerMandatory, S::speed1},
        {"end_of_battle_phase", "unit", T::triggerMandatory, S::speed1},
        {"when_attacked", "unit", T::triggerMandatory, S::speed1},
        {"when_opponent_attacks", "unit", T::triggerMandatory, S::speed2},
        {"when_optional_summon", "unit", T::triggerOptional, S::speed1},
        {"before_damage", "unit", T::triggerOptional, S::speed1},
        {"on_turn_start", "unit", T::triggerOptional, S::speed1},
        {"if_damaged", "unit", T::triggerOptional, S::speed1},
        {"battle_ability", "unit", T::triggerOptional, S::speed1},
        {"activated_ability", "unit", T::ignition, S::speed1},
        {"once_per_turn", "unit", T::ignition, S::speed1},
        {"counter", "spell", T::counter, S::speed3},
        {"negate_activation", "spell", T::counter, S::speed3},
        {"negate_on_sight", "spell", T::counter, S::speed1},
        {"quick_play", "spell", T::quick, S::speed2},
        {"in_response", "spell", T::quick, S::speed2},
        {"during_either_turn", "unit", T::quick, S::speed2},
        // "negate" is tested before "quick" and "when_".
        {"when_quick_negate", "unit", T::counter, S::speed2},
        {"on_summon", "trap", T::triggerMandatory, S::speed2},
        {"activated_ability", "trap", T::ignition, S::speed2},
        {"On_Summon", "unit", T::triggerOptional, S::speed1},
        {"whenever", "unit", T::triggerOptional, S::speed1},
    };
    for (const auto& c : cases) {
        // Names the failing row in the output. The card type is included because "on_summon" and
        // "activated_ability" appear twice in the table.
        SCOPED_TRACE(c.trigger + " / " + c.cardType);
        auto card = parserCard(c.cardType, {entry(c.trigger)});
        auto effect = EffectParser::parseCardEffect(card->effects[0], Player::player1, card);
        // Stops here on a null effect, since the next lines dereference it.
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->type, c.type);
        EXPECT_EQ(effect->speed, c.speed);
    }
}

TEST(EffectParserTest, PassiveAndContinuousEntriesYieldNothing) {
    // Three entries go in and one comes out. Its id joins the card id, the trigger and the keyword
    // with underscores, so two entries of one card that share trigger and keyword would get the
    // same id.
    auto card = parserCard("trap", {entry("passive"), entry("continuous"), entry("on_summon", "heal_all_allies")});
    auto effects = EffectParser::getCardEffects(card, Player::player2);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0]->id, "card_7_on_summon_heal_all_allies");
    EXPECT_EQ(effects[0]->name, "Seer - Heal All Allies");
    EXPECT_EQ(effects[0]->owner, Player::player2);
    EXPECT_EQ(effects[0]->sourceCard, card);
    EXPECT_EQ(effects[0]->sourceUnit, nullptr);
    EXPECT_FALSE(effects[0]->contextData.has_value());
}

TEST(EffectParserTest, CarriesTargetAndValueUnchangedAndNamesKeywords) {
    struct Case {
        std::string keyword;
        std::string name;
    };
    // Each underscore becomes one space and the letter after it a capital, with nothing trimmed or
    // merged. That is why "a__b" keeps two spaces and "_lead" yields two after the dash.
    const std::vector<Case> cases = {
        {"deal_damage", "Seer - Deal Damage"},
        {"heal", "Seer - Heal"},
        {"a__b", "Seer - A  B"},
        {"_lead", "Seer -  Lead"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyword);
        CardEffect e = entry("on_death", c.keyword);
        e.target = "enemy_unit";
        // Nested and fractional on purpose: the value must arrive whole, without rounding or
        // flattening.
        e.value = parseJson(R"({"amount": 2.5, "x": [1]})");
        auto card = parserCard("unit", {e});
        auto effect = EffectParser::parseCardEffect(card->effects[0], Player::player1, card);
        EXPECT_EQ(effect->name, c.name);
        EXPECT_EQ(effect->action, c.keyword);
        EXPECT_EQ(effect->trigger, "on_death");
        EXPECT_EQ(effect->target, "enemy_unit");
        EXPECT_EQ(effect->value, e.value);
    }
}

TEST(EffectParserTest, UnitEffectsAreFreshAndFastEffectsKeepSpeedTwoAndThree) {
    auto card = parserCard("unit", {entry("on_summon"), entry("counter"), entry("quick_play"), entry("passive")});
    auto unit = std::make_shared<UnitOnBoard>(card, "p2_unit_1", Player::player2, Position(1, 1));
    auto first = EffectParser::getUnitEffects(unit);
    auto second = EffectParser::getUnitEffects(unit);
    ASSERT_EQ(first.size(), 3u);
    // Each call builds new objects with equal ids, so code that compares effects across calls has
    // to use the id and not the pointer.
    EXPECT_NE(first[0], second[0]);
    EXPECT_EQ(first[0]->id, second[0]->id);
    EXPECT_EQ(first[0]->sourceUnit, unit);
    EXPECT_EQ(first[0]->owner, Player::player2);
    auto fast = EffectParser::getFastEffects(unit);
    // Of the three parsed effects, "on_summon" has speed 1 and drops out. The other two keep the
    // order they have on the card, not an order by speed.
    ASSERT_EQ(fast.size(), 2u);
    EXPECT_EQ(fast[0]->trigger, "counter");
    EXPECT_EQ(fast[1]->trigger, "quick_play");
    EXPECT_TRUE(EffectParser::getCardEffects(parserCard("unit", {}), Player::player1).empty());
}

}  // namespace
}  // namespace veyra
