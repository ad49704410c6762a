/*
 * Checks how the effects of a dying unit are turned into a result for the caller. The system gets
 * the dead unit and a context saying how it died and who killed it, skips effects whose condition
 * does not hold, and collects the rest as amounts, token ids and messages. These tests look at
 * that returned record and at the diagnostic log, not at changes to the board. The fixture
 * supplies the killer, the log and a system wired to it, and builds a new dying unit for each run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/on_death_system.h"
#include "rules_fixtures.h"

namespace veyra {
namespace {

using test::effect;
using test::makeUnit;

// The condition is raw JSON, so a plain name must bring its own quotes, while an object, number or
// boolean goes in as it is. No value is written, which leaves the effect on its default amount.
std::string withCondition(const char* keyword, const char* conditionJson) {
    return std::string(R"({"trigger": "on_death", "effect": ")") + keyword + R"(", "condition": )" + conditionJson +
           "}";
}

// GoogleTest builds a new fixture object for each test, so log lines do not carry over from one
// test to another.
class OnDeathSystemTest : public ::testing::Test {
protected:
    std::shared_ptr<UnitOnBoard> killer = makeUnit({.name = "Knight", .owner = Player::player2});
    // Must stay declared before system: members are initialised in declaration order, and the next
    // initialiser already calls log.callback().
    test::LogLines log;
    OnDeathSystem system{log.callback()};

    // Wraps the comma-separated effects in an array and gives them to a new Ghoul. Several calls
    // in one test share the system and the log, but not the unit.
    OnDeathResult die(const std::string& effects, const DeathContext& context) {
        auto dead = makeUnit({.name = "Ghoul", .effects = "[" + effects + "]"});
        return system.processOnDeathEffects(*dead, context);
    }
};

TEST_F(OnDeathSystemTest, CombatContextFactory) {
    // A combat death counts as damage too, so conditions on either flag hold for it.
    auto context = DeathContext::combat(killer);
    EXPECT_TRUE(context.byDamage);
    EXPECT_TRUE(context.byCombat);
    EXPECT_FALSE(context.bySpell);
    EXPECT_FALSE(context.byDestroy);
    EXPECT_EQ(context.killer, killer);
}

TEST_F(OnDeathSystemTest, ResultFieldsAndMessagesPerEffect) {
    struct Case {
        std::string effects;
        bool returnToHand;
        std::int64_t allEnemies, toKiller, draw, explosion;
        std::vector<std::string> tokens;
        std::vector<std::string> messages;
    };
    // Defaults differ by effect: damage_killer without a value does nothing, just like -2 or the
    // text "3", while damage_all_enemies and explode fall back to 1. Repeated effects add up, so
    // explode with 3 and with no value makes 4, yet each keeps its own message. summon_token needs
    // a value, and the number 7 becomes the id "7". The unknown effect and the on_kill trigger in
    // the last row leave the result empty.
    const std::vector<Case> cases = {
        {effect("on_death", "damage_killer"), false, 0, 0, 0, 0, {}, {}},
        {effect("on_death", "damage_killer", "-2") + "," + effect("on_death", "damage_killer", R"("3")"), false, 0, 0,
         0, 0, {}, {}},
        {effect("on_death", "damage_killer", "3"), false, 0, 3, 0, 0, {}, {"Ghoul deals 3 damage to Knight"}},
        {effect("on_death", "damage_all_enemies"), false, 1, 0, 0, 0, {},
         {"Ghoul deals 1 damage to all enemies on death"}},
        {effect("on_death", "damage_all_enemies", "2.8"), false, 2, 0, 0, 0, {},
         {"Ghoul deals 2 damage to all enemies on death"}},
        {effect("on_death", "draw_card", "1") + "," + effect("on_death", "draw_cards", "1"), false, 0, 0, 2, 0, {},
         {"Owner draws 1 card(s) from Ghoul's death", "Owner draws 1 card(s) from Ghoul's death"}},
        {effect("on_death", "summon_token", R"("t_wolf")") + "," + effect("on_death", "summon_token") + "," +
             effect("on_death", "summon_token", "7"),
         false, 0, 0, 0, 0, {"t_wolf", "7"},
         {"Ghoul summons a token on death", "Ghoul summons a token on death"}},
        {effect("on_death", "explode", "3") + "," + effect("on_death", "explode"), false, 0, 0, 0, 4, {},
         {"Ghoul explodes for 3 damage", "Ghoul explodes for 1 damage"}},
        {effect("on_death", "return_to_hand"), true, 0, 0, 0, 0, {},
         {"Ghoul returns to hand instead of being destroyed"}},
        {effect("on_death", "wail", "3") + "," + effect("on_kill", "draw_card"), false, 0, 0, 0, 0, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.effects);
        auto result = die(c.effects, DeathContext::combat(killer));
        EXPECT_EQ(result.returnToHand, c.returnToHand);
        EXPECT_EQ(result.damageToAllEnemies, c.allEnemies);
        EXPECT_EQ(result.damageToKiller, c.toKiller);
        EXPECT_EQ(result.cardsToDraw, c.draw);
        EXPECT_EQ(result.explosionDamage, c.explosion);
        EXPECT_EQ(result.tokenIds, c.tokens);
        EXPECT_EQ(result.messages, c.messages);
        // In these rows whatever changes the result also writes a message, so the message list
        // tells whether hasEffects() must be true.
        EXPECT_EQ(result.hasEffects(), !c.messages.empty());
    }
}

TEST_F(OnDeathSystemTest, ConditionsAgainstHowTheUnitDied) {
    struct Case {
        const char* condition;
        bool holdsInCombat;
        bool holdsBySpell;
    };
    // A condition that is not understood counts as met: an unknown name, an object without a type,
    // a number and a boolean all let the draw through. In an object the type alone decides, and
    // extra keys such as radius change nothing.
    const std::vector<Case> cases = {
        {R"("by_damage")", true, false},
        {R"("by_combat")", true, false},
        {R"("by_spell")", false, true},
        {R"("by_destroy")", false, false},
        {R"("has_killer")", true, true},
        {R"("at_night")", true, true},
        {R"({"type": "by_combat"})", true, false},
        {R"({"type": "by_spell", "radius": 2})", false, true},
        {R"({"radius": 2})", true, true},
        {"3", true, true},
        {"true", true, true},
    };
    // The flags not named keep their defaults, and the table needs byDamage to be false here: a
    // spell death does not satisfy "by_damage" unless the context says so.
    const DeathContext bySpell{.bySpell = true, .killer = killer};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.condition);
        const std::string effects = withCondition("draw_card", c.condition);
        // The draw has no value and so yields 1 card when the condition holds, which makes the
        // card count a yes or no answer.
        EXPECT_EQ(die(effects, DeathContext::combat(killer)).cardsToDraw, c.holdsInCombat ? 1 : 0);
        EXPECT_EQ(die(effects, bySpell).cardsToDraw, c.holdsBySpell ? 1 : 0);
    }
}

TEST_F(OnDeathSystemTest, DiagnosticLinesCarryThePrefix) {
    // The first two conditions fail for a combat death, so those effects stop after the "not met"
    // line. The unknown one is logged and its draw still goes ahead, as the lines after it show.
    const std::string effects = withCondition("return_to_hand", R"("by_spell")") + "," +
                                withCondition("damage_all_enemies", R"({"type": "by_destroy"})") + "," +
                                withCondition("draw_cards", R"("at_night")") + "," +
                                R"({"trigger": "on_death", "effect": "explode", "value": 3, "radius": 2})" + "," +
                                effect("on_death", "summon_token", R"("t_imp")") + "," +
                                effect("on_death", "damage_killer", "2") + "," +
                                effect("on_death", "damage_all_enemies") + "," + effect("on_death", "wail");
    auto result = die(effects, DeathContext::combat(killer));
    EXPECT_EQ(result.explosionDamage, 3);
    // The whole list is compared, so an added, missing or reordered line fails the test. A text
    // condition is printed in quotes and an object as {key: value}; the radius of the explosion is
    // taken from the effect itself.
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "[OnDeathSystem] Processing on-death effects for Ghoul",
                             "[OnDeathSystem]   Context: byDamage=true, byCombat=true, bySpell=false, byDestroy=false",
                             "[OnDeathSystem]   Processing effect: return_to_hand",
                             "[OnDeathSystem]     -> Condition \"by_spell\" not met, skipping",
                             "[OnDeathSystem]   Processing effect: damage_all_enemies",
                             "[OnDeathSystem]     -> Condition \"{type: by_destroy}\" not met, skipping",
                             "[OnDeathSystem]   Processing effect: draw_cards",
                             "[OnDeathSystem] Unknown condition: at_night",
                             "[OnDeathSystem]     -> Draw 1 card(s)",
                             "[OnDeathSystem]   Processing effect: explode",
                             "[OnDeathSystem]     -> Explode: 3 damage, radius 2",
                             "[OnDeathSystem]   Processing effect: summon_token",
                             "[OnDeathSystem]     -> Summon token: t_imp",
                             "[OnDeathSystem]   Processing effect: damage_killer",
                             "[OnDeathSystem]     -> Damage killer: 2",
                             "[OnDeathSystem]   Processing effect: damage_all_enemies",
                             "[OnDeathSystem]     -> Damage all enemies: 1",
                             "[OnDeathSystem]   Processing effect: wail",
                             "[OnDeathSystem]     -> Unknown on_death effect: wail",
                         }));
}

TEST_F(OnDeathSystemTest, WorksWithoutALogCallback) {
    // Built without a callback, so the logging steps inside must be skipped while the effects
    // still count.
    OnDeathSystem quiet;
    auto dead = makeUnit({.name = "Ghoul", .effects = "[" + effect("on_death", "draw_card") + "]"});
    EXPECT_EQ(quiet.processOnDeathEffects(*dead, DeathContext::combat(killer)).cardsToDraw, 1);
}

}  // namespace
}  // namespace veyra
