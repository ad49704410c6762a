/*
 * Checks battle abilities, the token catalogue, berserk turns and the effects at the end of the
 * battle phase. Each test builds a CombatRig, places units on cells, sets hit points, Flow or
 * statuses, and runs one executor action to its end. It then compares the unit state, the game
 * log, the hit splats and the recorded calls. An ability returns its refusal as text, and an empty
 * optional means that it went through.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat_fixture.h"

namespace veyra::matchtest {
namespace {

using P = Player;

// A healer whose battle ability heals 3 HP within two cells for 2 Flow.
std::shared_ptr<CardModel> clericCard(std::optional<AbilityVFXConfig> vfx = std::nullopt) {
    CardEffect heal = valueEffect("battle_ability", "heal_target", Json{{"heal_amount", 3}, {"range", 2}});
    heal.costConfig = EffectCost{.type = "pay_flow", .amount = 2};
    heal.abilityVfxConfig = vfx;
    auto card = fighterCard("Cleric", 10, 1, 0, {heal});
    card->stats->speed = 9;
    return card;
}

// Picks lines by a part of their text, as the sequence lines hold more than the tests compare.
std::vector<std::string> containing(const std::vector<std::string>& lines, const std::string& part) {
    std::vector<std::string> out;
    for (const auto& line : lines)
        if (line.find(part) != std::string::npos) out.push_back(line);
    return out;
}

TEST(BattleAbilityTest, RefusalsComeBeforeAnyPayment) {
    struct Case {
        std::string label;
        bool battlePhase;
        bool current;
        std::string refusal;
    };
    // Each case breaks one rule only: in the first the cleric is the current unit but the phase is
    // wrong, in the second the phase is right but the squire is current.
    const std::vector<Case> cases = {
        {"main phase", false, true, "Can only use battle abilities during Battle Phase"},
        {"another unit's turn", true, false, "Not this unit's turn in battle phase"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        CombatRig rig;
        auto cleric = rig.add(clericCard(), P::player1, {7, 7});
        auto other = rig.add(fighterCard("Squire", 10, 1), P::player1, {7, 8});
        rig.makeCurrent(c.current ? cleric : other);
        if (!c.battlePhase) rig.state().phase = GamePhase::mainPhase;
        // The cost is 2, so 5 Flow would cover it. An unchanged 5 shows that the refusal came
        // before payment and not from a lack of Flow.
        rig.state().playerState(P::player1).flow = 5;
        EXPECT_EQ(runTask(rig.actions.useBattleAbility(cleric, nullptr, Position(7, 8))), c.refusal);
        EXPECT_EQ(rig.state().playerState(P::player1).flow, 5);
        EXPECT_TRUE(rig.state().gameLog.empty());
    }
}

TEST(BattleAbilityTest, HealsPickTheSmallBeamOrCustomEffect) {
    AbilityVFXConfig projectileOnly;
    projectileOnly.useProjectile = true;
    struct Case {
        std::string label;
        std::optional<AbilityVFXConfig> vfx;
        Position target;
        std::string sequence;
    };
    // Without its own settings, a heal on the healer's own cell plays the plain heal sequence and
    // one on another cell plays the beam. Settings that only turn on a projectile are enough to
    // select the custom sequence instead.
    const std::vector<Case> cases = {
        {"own cell", std::nullopt, {7, 7}, "playHealAbilitySequence: caster=Position(7, 7)"},
        {"another cell", std::nullopt, {7, 8}, "playAbilitySequence: caster=Position(7, 7), target=Position(7, 8), "
                                               "karma=, effect=ability_heal_beam"},
        {"only a projectile set", projectileOnly, {7, 8}, "playCustomAbilitySequence: caster=Position(7, 7)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        CombatRig rig;
        std::vector<std::string> vfxLines;
        rig.vfx.onLog = [&](const std::string& line) { vfxLines.push_back(line); };
        auto cleric = rig.add(clericCard(c.vfx), P::player1, {7, 7});
        auto squire = rig.add(fighterCard("Squire", 10, 1), P::player1, {7, 8});
        // Both units start wounded, so whichever is targeted has room for the full heal: 5 + 3 =
        // 8.
        cleric->currentHp = 5;
        squire->currentHp = 5;
        rig.makeCurrent(cleric);
        rig.state().playerState(P::player1).flow = 5;

        EXPECT_EQ(runTask(rig.actions.useBattleAbility(cleric, nullptr, c.target)), std::nullopt);
        const UnitPtr healed = rig.state().units.at(c.target);
        EXPECT_EQ(healed->currentHp, 8);
        // 5 Flow less the cost of 2.
        EXPECT_EQ(rig.state().playerState(P::player1).flow, 3);
        EXPECT_EQ(rig.state().gameLog, (std::vector<std::string>{"Cleric healed " + healed->card->name + " for 3 HP",
                                                                 "  → Paid 2 Flow"}));
        // The first check matches a sequence of any kind and proves that exactly one played; the
        // second proves it was the expected one.
        EXPECT_EQ(containing(vfxLines, "Sequence: caster=").size(), 1u);
        EXPECT_EQ(containing(vfxLines, c.sequence).size(), 1u);
        EXPECT_EQ(rig.splats(), (std::vector<std::string>{"healing 3 " + healed->id}));
    }
}

// Rarity decides what is kept: the knight is passed over without a log line. A failed lookup
// writes two lines, the missing id and then the ids that are available.
TEST(BattleAbilityTest, TokenCatalogueKeepsTokensOnlyAndNamesWhatItKnows) {
    CombatRig rig;
    auto imp = makeUnitCard("Imp");
    imp->id = "token_imp";
    imp->rarity = "token";
    auto knight = makeUnitCard("Knight");
    knight->rarity = "common";
    rig.actions.registerTokenCards({imp, knight});
    EXPECT_EQ(rig.actions.tokenCards().size(), 1u);
    EXPECT_EQ(rig.actions.getTokenCard("token_imp"), imp);
    EXPECT_EQ(rig.actions.getTokenCard(knight->id), nullptr);
    EXPECT_EQ(rig.lines, (std::vector<std::string>{"[BattleActionExecutor] Registered token: token_imp",
                                                   "[BattleAbility] Found token card: token_imp",
                                                   "[BattleAbility] Token card not found: card_Knight",
                                                   "[BattleAbility] Available tokens: token_imp"}));
}

// Stands in for an attack that was accepted; as a coroutine without any wait it finishes at once.
QCoro::Task<std::optional<std::string>> noRefusal() { co_return std::nullopt; }

// The attack and move callbacks are replaced by recorders, so the test sees what the berserk unit
// decides to do without real combat or movement.
TEST(BerserkActionTest, BerserkUnitsActByTheirDecisionAndEndTheirTurn) {
    struct Case {
        std::string label;
        Position enemyCell;
        bool enemyDiesDuringMove;
        bool alreadyActed;
        std::vector<std::string> calls;
        std::optional<std::string> message;
    };
    // The brute starts at (7, 7) and steps two cells towards the foe, to (5, 7). From there a foe
    // at (4, 7) is adjacent and gets attacked, while one at (0, 7) is still five cells away.
    const std::vector<Case> cases = {
        {"adjacent enemy: attack", {6, 7}, false, false, {"attack Foe"}, std::nullopt},
        {"enemy three cells away: move and attack", {4, 7}, false, false, {"move Position(5, 7)", "attack Foe"},
         std::nullopt},
        {"target dies before the blow", {4, 7}, true, false, {"move Position(5, 7)"}, std::nullopt},
        {"far enemy: move only", {0, 7}, false, false, {"move Position(5, 7)"}, std::nullopt},
        {"nothing left to do: wait", {0, 7}, false, true, {}, "Brute seethes with rage!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        CombatRig rig;
        auto card = fighterCard("Brute", 10, 4);
        card->stats->speed = 9;
        auto brute = rig.add(card, P::player1, {7, 7});
        brute->statuses.push_back("berserk");
        auto foe = rig.add(fighterCard("Foe", 10, 0), P::player2, c.enemyCell);
        rig.makeCurrent(brute);
        // With both flags already set there is nothing left to do, which leads to the waiting
        // message.
        brute->hasMoved = brute->hasAttacked = c.alreadyActed;

        std::vector<std::string> calls;
        rig.actions.attack = [&](UnitPtr, UnitPtr target) {
            calls.push_back("attack " + target->card->name);
            return noRefusal();
        };
        rig.actions.move = [&](const UnitPtr&, const Position& cell) -> std::optional<std::string> {
            calls.push_back("move " + cell.toString());
            // Kills the target between the move and the blow. The attack must then be skipped, so
            // the target's hit points have to be read again after the move.
            if (c.enemyDiesDuringMove) foe->currentHp = 0;
            // The recorder reports a refusal and leaves the unit where it is, yet the attack still
            // follows in the second case, so the planned attack does not hang on the result of the
            // move.
            return "Cannot move unit there";
        };
        runTask(rig.actions.executeBerserkAction(brute));
        EXPECT_EQ(calls, c.calls);
        // The recorders never touch these flags, so in the cases that start with them clear it is
        // the berserk action itself that ends the turn.
        EXPECT_TRUE(brute->hasMoved);
        EXPECT_TRUE(brute->hasAttacked);
        std::vector<std::string> expected = {"Brute goes BERSERK!"};
        if (c.message) expected.push_back(*c.message);
        EXPECT_EQ(rig.state().gameLog, expected);
    }
}

// Without the berserk status the call returns before it logs anything or marks the unit as moved.
TEST(BerserkActionTest, AUnitThatIsNotBerserkDoesNothing) {
    CombatRig rig;
    auto calm = rig.add(fighterCard("Calm", 10, 4), P::player1, {7, 7});
    runTask(rig.actions.executeBerserkAction(calm));
    EXPECT_FALSE(calm->hasMoved);
    EXPECT_TRUE(rig.state().gameLog.empty());
}

// The heal comes before the damage. The squire goes 5 + 3 - 4 = 4, the cleric 10 - 4 = 6 and the
// page 4 - 4 = 0, which counts as destroyed.
TEST(EndOfBattleTest, HealsAndDamageShowAndAUnitAtExactlyZeroIsDestroyed) {
    CombatRig rig;
    auto cleric = rig.add(fighterCard("Cleric", 10, 0, 0,
                                      {valueEffect("end_of_battle_phase", "heal_lowest_hp_ally",
                                                   Json{{"heal_amount", 3}, {"aura_range", 2}})}),
                          P::player1, {7, 7});
    auto squire = rig.add(fighterCard("Squire", 10, 0), P::player1, {7, 8});
    // The page has fewer hit points than the squire but stands outside the heal's range of 2, so
    // the squire is the lowest ally that counts.
    auto page = rig.add(fighterCard("Page", 10, 0), P::player1, {12, 12});
    rig.add(fighterCard("Pyre", 10, 0, 0, {valueEffect("end_of_battle_phase", "damage_all_enemies", 4)}), P::player2,
            {1, 1});
    squire->currentHp = 5;
    page->currentHp = 4;

    runTask(rig.actions.processEndOfBattlePhaseEffects());
    EXPECT_EQ(squire->currentHp, 4);
    EXPECT_EQ(cleric->currentHp, 6);
    EXPECT_FALSE(rig.state().units.contains(Position(12, 12)));
    // A destroyed unit leaves the board and its card goes to the graveyard of its owner.
    EXPECT_EQ(rig.state().playerState(P::player1).graveyard.back(), page->card);
    // The splats appear in the order of the effects: the heal first, then one hit for each enemy
    // of the pyre.
    EXPECT_EQ(rig.splats(), (std::vector<std::string>{"healing 3 " + squire->id, "rawDamage 4 " + cleric->id,
                                                      "rawDamage 4 " + squire->id, "rawDamage 4 " + page->id}));
    // The destruction line stands ahead of the damage that caused it, so this list can't be read
    // as a timeline.
    EXPECT_EQ(rig.state().gameLog,
              (std::vector<std::string>{"Page was destroyed!", "Cleric healed Squire for 3 HP",
                                        "Pyre dealt 4 damage to Cleric", "Pyre dealt 4 damage to Squire",
                                        "Pyre dealt 4 damage to Page"}));
    EXPECT_EQ(rig.gameOverChecks, 1);
}

TEST(EndOfBattleTest, WithoutEffectsNothingShowsNothingWaitsAndNoGameOverCheck) {
    CombatRig rig;
    rig.add(fighterCard("Squire", 10, 0), P::player1, {7, 8});
    auto task = rig.actions.processEndOfBattlePhaseEffects();
    // The task is complete as soon as the call returns, which shows that it never paused for a
    // display delay.
    EXPECT_TRUE(task.isReady());
    EXPECT_TRUE(rig.splats().empty());
    EXPECT_TRUE(rig.state().gameLog.empty());
    EXPECT_EQ(rig.gameOverChecks, 0);
}

}  // namespace
}  // namespace veyra::matchtest
