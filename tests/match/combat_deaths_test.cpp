/*
 * Stages one killing blow per scenario and checks what it leaves behind: who is off the board and
 * in what order, where the cards land, which callbacks ran, and what the killer gained. A Fight
 * seats both cards, hooks an action log into the state and makes the attacker current, so a test
 * only adjusts items, levels or flow before it attacks. Most outcomes are read from two separate
 * logs, the game log for rewards and the action log for destructions, so a line in the wrong one
 * fails the exact comparison.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat_fixture.h"
#include "feedback/game_action_log.h"
#include "model/unit/equipped_item.h"

namespace veyra::matchtest {
namespace {

using P = Player;

// An item that grows with its carrier's kills.
CardPtr killStackItem(const std::string& name, std::optional<std::int64_t> maxStacks) {
    auto card = std::make_shared<CardModel>();
    card->id = "item_" + name;
    card->name = name;
    card->type = "item";
    // The zero atk entry has to stay out of the message: the tests expect only "+1 Slash ATK".
    CardEffect effect = valueEffect("on_equipped_unit_kills", "stat_per_kill", Json{{"slashAtk", 1}, {"atk", 0}});
    // An empty maximum means no cap, which the stack message shows as -1.
    effect.maxStacks = maxStacks;
    card->effects.push_back(effect);
    return card;
}

// Writes slot 0 directly, replacing whatever was there, so no equip rule or cost applies. The
// returned pointer lets a test read the stacks after the carrier has left the board.
std::shared_ptr<EquippedItem> equip(const UnitPtr& unit, const CardPtr& item, std::int64_t stacks = 0) {
    auto equipped = std::make_shared<EquippedItem>(item, EquippedItemOptions{.killStacks = stacks});
    unit->equippedItems.insert_or_assign(0, equipped);
    return equipped;
}

// Attackers made here can earn EXP; those made by plain fighterCard leave no EXP line in the logs
// below.
std::shared_ptr<CardModel> heroCard(const std::string& name, std::int64_t hp, std::int64_t atk,
                                    std::vector<CardEffect> effects = {}) {
    auto card = fighterCard(name, hp, atk, 0, std::move(effects));
    card->stats->isHeroUnit = true;
    card->stats->level = 1;
    card->stats->speed = 9;
    return card;
}

// Player 1's attacker at (7, 7), player 2's defender at (6, 7); the attacker is current.
struct Fight {
    CombatRig rig;
    UnitPtr attacker;
    UnitPtr defender;
    GameActionLog actionLog;
    Fight(CardPtr attackerCard, CardPtr defenderCard) {
        attacker = rig.add(attackerCard, P::player1, {7, 7});
        defender = rig.add(defenderCard, P::player2, {6, 7});
        rig.state().actionLog = &actionLog;
        rig.makeCurrent(attacker);
    }
    // The action log is declared after the rig and so is destroyed before it. Clearing the pointer
    // first keeps the rig's own teardown from reaching a dead log.
    ~Fight() { rig.state().actionLog = nullptr; }
    std::vector<std::string> actionTexts() const {
        std::vector<std::string> out;
        for (const auto& action : actionLog.actions()) out.push_back(action.text);
        return out;
    }
};

// Raider's 10 beats Warden's 5 HP, and the counter of 5 beats Raider's 3 HP, so both fall in one
// exchange. Raider is a hero, yet the exact game log has no EXP line, because a dead killer earns
// none.
TEST(CombatDeathsTest, BothDieDefenderFirstAndTheDeadKillerOnlyGainsStacks) {
    Fight fight(heroCard("Raider", 3, 10), fighterCard("Warden", 5, 5));
    auto item = equip(fight.attacker, killStackItem("Blade", 3));

    EXPECT_EQ(fight.rig.attackAnimated(fight.attacker, fight.defender), std::nullopt);
    EXPECT_TRUE(fight.rig.state().units.empty());
    EXPECT_EQ(fight.rig.itemsLost, (std::vector<std::string>{"Warden", "Raider"}));
    EXPECT_EQ(fight.actionTexts(), (std::vector<std::string>{"Warden was destroyed", "Raider was destroyed"}));
    // The stack is counted although the carrier died in the same exchange: 0 becomes 1, shown as
    // [1/3].
    EXPECT_EQ(item->killStacks, 1);
    EXPECT_EQ(fight.rig.state().gameLog,
              (std::vector<std::string>{"Raider attacked Warden", "  → Blade absorbed essence (+1 Slash ATK) [1/3]"}));
    // Zero would mean the card was lost, two that it sits in a pile and also elsewhere.
    EXPECT_EQ(fight.rig.copiesOf(fight.attacker->card, P::player1), 1);
    EXPECT_EQ(fight.rig.copiesOf(fight.defender->card, P::player2), 1);
    // Two deaths in one attack still share a single aura pass and a single game-over check.
    EXPECT_EQ(fight.rig.auraRecalcs, 1);
    EXPECT_EQ(fight.rig.gameOverChecks, 1);
}

TEST(CombatDeathsTest, AUnitReturningToHandIsInOneZoneInBothVariants) {
    for (bool animated : {true, false}) {
        SCOPED_TRACE(animated ? "animated" : "plain");
        Fight fight(heroCard("Raider", 20, 10),
                    fighterCard("Wisp", 5, 0, 0, {makeEffect("on_death", "return_to_hand")}));
        const auto result = animated ? fight.rig.attackAnimated(fight.attacker, fight.defender)
                                     : fight.rig.combat.attack(fight.attacker, fight.defender);
        EXPECT_EQ(result, std::nullopt);
        // The plain variant hands out EXP in detached work, so the reward line exists only after
        // this.
        drain();
        const PlayerState& side = fight.rig.state().playerState(P::player2);
        EXPECT_EQ(fight.rig.copiesOf(fight.defender->card, P::player2), 1);
        EXPECT_EQ(side.hand.back(), fight.defender->card);
        EXPECT_FALSE(fight.rig.state().units.contains(Position(6, 7)));
        EXPECT_TRUE(fight.rig.logged("[OnDeath] Wisp returned to hand instead of being destroyed"));
        // The killer is still rewarded.
        EXPECT_TRUE(fight.rig.said("Raider gained 5 EXP"));
    }
}

// Martyr has no attack, so only its on-death 25 can fell Raider's 20 HP. That second death starts
// inside the handling of the first, and each unit must still be settled exactly once.
TEST(CombatDeathsTest, OnDeathDamageThatKillsTheKillerHandlesItsDeathOnce) {
    Fight fight(fighterCard("Raider", 20, 10, 0, {}), fighterCard("Martyr", 5, 0, 0, {valueEffect("on_death", "damage_killer", 25)}));
    EXPECT_EQ(fight.rig.attackAnimated(fight.attacker, fight.defender), std::nullopt);
    EXPECT_TRUE(fight.rig.state().units.empty());
    EXPECT_EQ(fight.rig.itemsLost, (std::vector<std::string>{"Martyr", "Raider"}));
    EXPECT_EQ(fight.rig.copiesOf(fight.attacker->card, P::player1), 1);
    EXPECT_EQ(fight.actionTexts(), (std::vector<std::string>{"Martyr was destroyed", "Raider was destroyed"}));
}

TEST(CombatDeathsTest, TokenAndExplosionResultsOnlyReachTheGameLog) {
    Fight fight(fighterCard("Raider", 20, 10),
                fighterCard("Bomb", 5, 0, 0,
                            {valueEffect("on_death", "summon_token", "token_imp"), valueEffect("on_death", "explode", 4)}));
    auto bystander = fight.rig.add(fighterCard("Bystander", 10, 0), P::player1, {7, 8});
    EXPECT_EQ(fight.rig.attackAnimated(fight.attacker, fight.defender), std::nullopt);
    EXPECT_EQ(fight.rig.state().gameLog,
              (std::vector<std::string>{"Raider attacked Bomb", "Bomb summons a token on death",
                                        "Bomb explodes for 4 damage"}));
    // Raider and Bystander are the two left: the token adds no unit, and the explosion's 4 takes
    // no HP from either of them.
    EXPECT_EQ(fight.rig.state().units.size(), 2u);
    EXPECT_EQ(bystander->currentHp, 10);
    EXPECT_EQ(fight.attacker->currentHp, 20);
}

// At 3 of 3 the kill adds neither a stack nor a message. Without a maximum, 4 becomes 5 and the
// message ends in [5/-1].
TEST(CombatDeathsTest, KillStacksStopAtTheirMaximumAndShowMinusOneWhenUnlimited) {
    struct Case {
        std::string label;
        std::optional<std::int64_t> max;
        std::int64_t stacks;
        std::int64_t expectedStacks;
        std::optional<std::string> message;
    };
    const std::vector<Case> cases = {
        {"at the maximum", 3, 3, 3, std::nullopt},
        {"unlimited", std::nullopt, 4, 5, "  → Blade absorbed essence (+1 Slash ATK) [5/-1]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Fight fight(fighterCard("Raider", 20, 10), fighterCard("Warden", 5, 0));
        auto item = equip(fight.attacker, killStackItem("Blade", c.max), c.stacks);
        EXPECT_EQ(fight.rig.attackAnimated(fight.attacker, fight.defender), std::nullopt);
        EXPECT_EQ(item->killStacks, c.expectedStacks);
        std::vector<std::string> expected = {"Raider attacked Warden"};
        if (c.message) expected.push_back(*c.message);
        EXPECT_EQ(fight.rig.state().gameLog, expected);
    }
}

// Starting full at 5 of 5, a gain of 3 gives 8 and is not cut back to the maximum.
TEST(CombatDeathsTest, OnKillFlowGoesAboveTheMaximum) {
    Fight fight(fighterCard("Raider", 20, 10, 0, {valueEffect("on_kill", "gain_flow", 3)}), fighterCard("Warden", 5, 0));
    PlayerState& side = fight.rig.state().playerState(P::player1);
    side.maxFlow = 5;
    side.flow = 5;
    EXPECT_EQ(fight.rig.attackAnimated(fight.attacker, fight.defender), std::nullopt);
    EXPECT_EQ(side.flow, 8);
    EXPECT_TRUE(fight.rig.logged("[OnKill] Raider gained 3 flow"));
}

TEST(CombatDeathsTest, TwoLevelsAtOnceGiveTwoLinesAndOneEffect) {
    auto victim = heroCard("Knight", 5, 0);
    // heroCard gives both sides speed 9; the victim drops to 0 so that Raider acts first.
    victim->stats->speed = 0;
    Fight fight(heroCard("Raider", 20, 10), victim);
    // The level is set on the placed unit while its card stays at level 1. The level 3 hero pays
    // 30 EXP, enough to carry Raider from level 1 to 3 in one award.
    fight.defender->level = 3;
    EXPECT_EQ(fight.rig.attackAnimated(fight.attacker, fight.defender), std::nullopt);
    EXPECT_EQ(fight.attacker->level, 3);
    EXPECT_EQ(fight.rig.state().gameLog,
              (std::vector<std::string>{"Raider attacked Knight", "Raider gained 30 EXP",
                                        "Raider leveled up to Level 2!", "Raider leveled up to Level 3!"}));
}

}  // namespace
}  // namespace veyra::matchtest
