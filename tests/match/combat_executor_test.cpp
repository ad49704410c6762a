/*
 * Follows an attack through the combat executor, from the refusals that stop it to the counter,
 * thorns, on-hit effects and deaths that end it. A Duel seats the two units side by side but does
 * not open the battle, so a test that attacks must call makeCurrent itself first. The animated
 * variant is run to its end before anything is checked, while the plain one returns with its EXP
 * award still pending. Results are read from unit HP, the players' game log, the console lines and
 * the live hitsplats, and the exact comparisons also fix the order of events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat_fixture.h"
#include "feedback/game_action_log.h"
#include "model/match/socketed_card.h"
#include "model/unit/shield.h"

namespace veyra::matchtest {
namespace {

using P = Player;

// A face-down, ready trigger socket of player 2 holding one effect.
void setTrap(CombatRig& rig, const std::string& name, const std::string& trigger, const std::string& effect,
             std::optional<Json> value = std::nullopt) {
    auto card = std::make_shared<CardModel>();
    card->id = "card_" + name;
    card->name = name;
    card->type = "socket";
    card->karma = "neutral";
    card->socketConfig = VeyraSocketConfig{};
    CardEffect entry = makeEffect(trigger, effect);
    entry.value = std::move(value);
    card->effects.push_back(entry);
    // The instance is built by hand and put straight into the slot, so no placement rule or cost
    // applies.
    auto socketed = std::make_shared<SocketedCard>(name + "_instance", card, P::player2, 0, 1, false);
    // Cleared explicitly so that the trap can answer the very next attack.
    socketed->isInCooldown = false;
    // Slot 0 is overwritten, so a second call replaces the first trap instead of adding one.
    rig.state().playerState(P::player2).socketSlots[0] = socketed;
}

// Player 1's Raider (speed 9, so it acts first) beside player 2's Warden.
struct Duel {
    CombatRig rig;
    UnitPtr raider;
    UnitPtr warden;
    Duel(CardPtr raiderCard, CardPtr wardenCard, UnitCategory wardenCategory = UnitCategory::unit) {
        // CardPtr points to a const card, so the cast works only for cards created non-const, as
        // fighterCard's are. The speed is written before the card is placed, and the caller's card
        // changes with it.
        std::const_pointer_cast<CardModel>(raiderCard)->stats->speed = 9;
        raider = rig.add(raiderCard, P::player1, {7, 7});
        warden = rig.add(wardenCard, P::player2, {6, 7}, wardenCategory);
    }
};

// Both variants share the same texts except in the last row, where the defender has left the
// board: the animated attack answers with the turn refusal and the plain one with the general
// "Cannot attack".
TEST(CombatRefusalTest, RefusalsComeInOrderAndTouchNothing) {
    struct Case {
        std::string label;
        // The units come in by reference, so a row can either change the state or swap which unit
        // is passed to the attack.
        std::function<void(CombatRig&, UnitPtr& attacker, UnitPtr& defender)> arrange;
        std::string animated;
        std::string plain;
    };
    // Squire at (8, 8) serves two rows: as a target it is a friendly unit, and as an attacker it
    // belongs to the right player but is not the one whose turn it is.
    const std::vector<Case> cases = {
        {"another player's unit",
         [](CombatRig& rig, UnitPtr&, UnitPtr&) { rig.state().currentPlayer = P::player2; }, "Not your unit",
         "Not your unit"},
        {"own unit as target",
         [](CombatRig& rig, UnitPtr&, UnitPtr& defender) { defender = rig.state().units.at(Position(8, 8)); },
         "Cannot attack your own units", "Cannot attack your own units"},
        {"outside the battle phase",
         [](CombatRig& rig, UnitPtr&, UnitPtr&) { rig.state().phase = GamePhase::mainPhase; },
         "Can only attack during Battle Phase", "Can only attack during Battle Phase"},
        {"not the current battle unit",
         [](CombatRig& rig, UnitPtr& attacker, UnitPtr&) { attacker = rig.state().units.at(Position(8, 8)); },
         "Not this unit's turn in battle phase", "Not this unit's turn in battle phase"},
        {"a defender that left the board",
         [](CombatRig& rig, UnitPtr&, UnitPtr& defender) { rig.state().units.erase(defender->position); },
         "Not this unit's turn in battle phase", "Cannot attack"},
    };
    for (const auto& c : cases) {
        for (bool animated : {true, false}) {
            SCOPED_TRACE(c.label + (animated ? " (animated)" : " (plain)"));
            // Each variant gets a fresh duel, because the row's arrangement changes the state for
            // good.
            Duel duel(fighterCard("Raider", 20, 5), fighterCard("Warden", 10, 3));
            duel.rig.add(fighterCard("Squire", 10, 1), P::player1, {8, 8});
            duel.rig.makeCurrent(duel.raider);
            int hooks = 0;
            // Counts declared attacks. A refusal has to come before this hook, or traps would
            // answer an attack that never happens.
            duel.rig.chain.onAttackCallback = [&](const UnitPtr&, const UnitPtr&) { ++hooks; };
            UnitPtr attacker = duel.raider;
            UnitPtr defender = duel.warden;
            c.arrange(duel.rig, attacker, defender);
            const auto refused = animated ? duel.rig.attackAnimated(attacker, defender)
                                          : duel.rig.combat.attack(attacker, defender);
            EXPECT_EQ(refused, animated ? c.animated : c.plain);
            EXPECT_EQ(hooks, 0);
            // Read through the duel's own pointer, since the row may have swapped the defender or
            // taken it off the board.
            EXPECT_EQ(duel.warden->currentHp, 10);
            EXPECT_FALSE(attacker->hasAttacked);
            EXPECT_TRUE(duel.rig.state().gameLog.empty());
        }
    }
}

TEST(CombatAnimatedTest, APreventedBlowStillMarksTheAttackerAndLetsCounterAndThornsLand) {
    Duel duel(fighterCard("Raider", 20, 5), fighterCard("Warden", 10, 3, 0, {valueEffect("when_attacked", "thorns", 2)}));
    auto& rig = duel.rig;
    // The trap stops only the blow against the defender; what Warden sends back is not part of it.
    setTrap(rig, "Barrier", "when_ally_attacked", "prevent_damage_to_defender");
    rig.makeCurrent(duel.raider);

    EXPECT_EQ(rig.attackAnimated(duel.raider, duel.warden), std::nullopt);
    EXPECT_EQ(duel.warden->currentHp, 10);
    // The counter takes 3 and thorns take 2, leaving 15.
    EXPECT_EQ(duel.raider->currentHp, 20 - 3 - 2);
    EXPECT_TRUE(duel.raider->hasAttacked);
    EXPECT_TRUE(rig.logged("[Attack] Defender damage prevented by socket trigger (Holy Barrier)"));
    EXPECT_TRUE(rig.logged("[Attack] Thorns: Warden dealt 2 damage to Raider"));
    // The protection line comes before the attack line because the trap resolves first. It reads
    // "Holy Barrier" although the trap card is named Barrier, so the text does not come from the
    // card. Thorns appear only in the console lines.
    EXPECT_EQ(rig.state().gameLog,
              (std::vector<std::string>{"Warden was protected by Holy Barrier!", "Raider attacked Warden",
                                        "Warden dealt 2 counter damage to Raider"}));
    // The counter shows as ordinary damage and thorns as rawDamage, in that order.
    EXPECT_EQ(rig.splats(), (std::vector<std::string>{"damage 3 " + duel.raider->id, "rawDamage 2 " + duel.raider->id}));
}

// The blow itself lands in both rows, taking Warden from 10 to 5. Pushed from row 6 to row 4,
// Warden is three cells from Raider and can no longer answer; held in place by the blocked tile,
// it still deals 3 and 2.
TEST(CombatAnimatedTest, APushDecidesThornsAndCounterFromTheNewCell) {
    struct Case {
        std::string label;
        bool blockBehind;
        Position wardenCell;
        std::int64_t raiderHp;
    };
    const std::vector<Case> cases = {
        {"pushed two cells away: out of reach", false, {4, 7}, 20},
        {"blocked cell behind: stays adjacent", true, {6, 7}, 20 - 3 - 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Duel duel(fighterCard("Raider", 20, 5, 0, {valueEffect("on_attack", "push_back", 2)}),
                  fighterCard("Warden", 10, 3, 0, {valueEffect("when_attacked", "thorns", 2)}));
        auto& rig = duel.rig;
        if (c.blockBehind) rig.state().tiles.at(Position(5, 7)).type = TileType::blocked;
        rig.makeCurrent(duel.raider);

        EXPECT_EQ(rig.attackAnimated(duel.raider, duel.warden), std::nullopt);
        EXPECT_EQ(duel.warden->position, c.wardenCell);
        // The board is keyed by cell, so the key and the unit's own position must move together.
        EXPECT_EQ(rig.state().units.at(c.wardenCell), duel.warden);
        EXPECT_EQ(rig.state().units.contains(Position(6, 7)), c.blockBehind);
        EXPECT_EQ(duel.warden->currentHp, 5);
        EXPECT_EQ(duel.raider->currentHp, c.raiderHp);
        // The expected push line appears only when the unit really moved; a blocked push is not
        // reported as one.
        EXPECT_EQ(rig.logged("[Attack] Push back: Warden pushed from Position(6, 7) to Position(4, 7)"),
                  !c.blockBehind);
        EXPECT_EQ(rig.said("Raider pushed Warden back 2 tile(s)"), !c.blockBehind);
    }
}

TEST(CombatAnimatedTest, AFirstStrikeThatKillsTakesNoCounterAndSettlesTheDeath) {
    Duel duel(fighterCard("Raider", 20, 10, 0, {makeEffect("passive", "first_strike")}), fighterCard("Warden", 5, 3));
    auto& rig = duel.rig;
    rig.makeCurrent(duel.raider);

    EXPECT_EQ(rig.attackAnimated(duel.raider, duel.warden), std::nullopt);
    // Warden would have countered for 3, so full HP shows that its death came before the counter
    // step.
    EXPECT_EQ(duel.raider->currentHp, 20);
    EXPECT_FALSE(rig.state().units.contains(Position(6, 7)));
    EXPECT_EQ(rig.copiesOf(duel.warden->card, P::player2), 1);
    EXPECT_EQ(rig.state().playerState(P::player2).graveyard.back(), duel.warden->card);
    EXPECT_EQ(rig.itemsLost, (std::vector<std::string>{"Warden"}));
    EXPECT_EQ(rig.auraRecalcs, 1);
    EXPECT_EQ(rig.gameOverChecks, 1);
}

TEST(CombatAnimatedTest, AShieldAbsorbsItsShareAndBothNumbersShow) {
    Duel duel(fighterCard("Raider", 20, 8), fighterCard("Warden", 10, 0));
    auto& rig = duel.rig;
    // Shield of 3 against a blow of 8: 3 are absorbed and 5 reach HP, leaving 5 of 10.
    duel.warden->addShield(ShieldInstance::createPermanentShield(3, 0, {}, rig.ids));
    rig.makeCurrent(duel.raider);

    EXPECT_EQ(rig.attackAnimated(duel.raider, duel.warden), std::nullopt);
    EXPECT_EQ(duel.warden->currentHp, 5);
    // Accepts either a removed shield or one kept at zero; only remaining strength would fail.
    const bool shieldLeft = !duel.warden->shields.empty() && duel.warden->shields.front().currentValue > 0;
    EXPECT_FALSE(shieldLeft);
    // The damage number is what HP lost, 5, and not the full 8; the absorbed part has its own
    // entry.
    EXPECT_EQ(rig.splats(),
              (std::vector<std::string>{"damage 5 " + duel.warden->id, "blocked 3 " + duel.warden->id}));
}

TEST(CombatAnimatedTest, LifestealAndOnHitDebuffsFollowTheBlow) {
    Duel duel(fighterCard("Raider", 20, 4, 0,
                          {makeEffect("passive", "lifesteal"),
                           valueEffect("on_hit", "apply_debuff", Json{{"name", "Weakened"}, {"duration", 1}})}),
              fighterCard("Warden", 10, 0));
    auto& rig = duel.rig;
    // Lowered below the maximum so that the healing can be seen. The blow deals 4 and lifesteal
    // returns all of it, 10 to 14; Warden has no attack, so no counter blurs the sum.
    duel.raider->currentHp = 10;
    rig.makeCurrent(duel.raider);

    EXPECT_EQ(rig.attackAnimated(duel.raider, duel.warden), std::nullopt);
    EXPECT_EQ(duel.warden->currentHp, 6);
    EXPECT_EQ(duel.raider->currentHp, 14);
    // The debuff lasts 1 and must still be on the target once the attack has finished.
    ASSERT_EQ(duel.warden->debuffs.size(), 1u);
    EXPECT_EQ(duel.warden->debuffs.front().name, "Weakened");
    EXPECT_TRUE(rig.logged("[Attack] Lifesteal: Raider healed 4 HP"));
    EXPECT_TRUE(rig.logged("[Attack] On-hit: Applied Weakened to Warden"));
    EXPECT_EQ(rig.state().gameLog,
              (std::vector<std::string>{"Raider attacked Warden", "Raider healed 4 HP (lifesteal)",
                                        "Raider applied Weakened to Warden"}));
}

TEST(CombatAnimatedTest, TheChampionHookCanSpareTheChampion) {
    // The champion category is what brings this hook in; the ordinary Wardens above are placed as
    // plain units.
    Duel duel(fighterCard("Raider", 20, 5), fighterCard("Queen", 30, 0), UnitCategory::champion);
    auto& rig = duel.rig;
    setTrap(rig, "Soul Shield", "when_champion_takes_damage", "reduce_damage", Json(3));
    rig.makeCurrent(duel.raider);

    EXPECT_EQ(rig.attackAnimated(duel.raider, duel.warden), std::nullopt);
    // The trap's value is 3 and the blow is 5, yet the champion loses nothing: once the hook
    // answers, the whole blow is dropped, and no hitsplat appears.
    EXPECT_EQ(duel.warden->currentHp, 30);
    EXPECT_TRUE(duel.raider->hasAttacked);
    EXPECT_TRUE(rig.logged("[Attack] Champion damage to defender prevented by socket trigger"));
    EXPECT_EQ(rig.state().gameLog,
              (std::vector<std::string>{"Queen's damage was prevented!", "Raider attacked Queen"}));
    EXPECT_TRUE(rig.splats().empty());
}

TEST(CombatAnimatedTest, ACombatantTakenByAHookEndsTheAttackWithItsDeath) {
    Duel duel(fighterCard("Raider", 20, 5), fighterCard("Warden", 10, 3));
    auto& rig = duel.rig;
    rig.makeCurrent(duel.raider);
    // A trap that strikes the attacking side down as the attack is declared.
    rig.chain.onAttackCallback = [&](const UnitPtr& attacker, const UnitPtr&) {
        // Emptying HP and leaving the board happen while the attack is still running, so the
        // executor has to notice on return that a combatant is gone.
        attacker->currentHp = 0;
        rig.state().removeUnit(attacker);
    };

    // The attack counts as accepted, not refused, even though no blow was struck.
    EXPECT_EQ(rig.attackAnimated(duel.raider, duel.warden), std::nullopt);
    EXPECT_EQ(duel.warden->currentHp, 10);
    EXPECT_FALSE(duel.raider->hasAttacked);
    EXPECT_TRUE(rig.state().gameLog.empty());
    // The executor still settles the removed unit: its items are handled once and its card ends up
    // in exactly one place.
    EXPECT_EQ(rig.itemsLost, (std::vector<std::string>{"Raider"}));
    EXPECT_EQ(rig.copiesOf(duel.raider->card, P::player1), 1);
    EXPECT_EQ(rig.state().units.at(Position(6, 7)), duel.warden);
    EXPECT_EQ(rig.gameOverChecks, 1);
}

// Death, hitsplat and game-over check are done when the call returns; only the EXP line waits for
// the drain. Unlike the animated variant, this one also enters the attack itself in the action
// log, ahead of the destruction.
TEST(CombatPlainTest, ThePlainAttackLogsShowsAndAwardsLater) {
    auto raiderCard = fighterCard("Raider", 20, 5);
    raiderCard->stats->isHeroUnit = true;
    raiderCard->stats->level = 1;
    Duel duel(raiderCard, fighterCard("Warden", 5, 0));
    auto& rig = duel.rig;
    GameActionLog actionLog;
    rig.state().actionLog = &actionLog;
    rig.makeCurrent(duel.raider);

    EXPECT_EQ(rig.combat.attack(duel.raider, duel.warden), std::nullopt);
    EXPECT_FALSE(rig.state().units.contains(Position(6, 7)));
    EXPECT_EQ(rig.copiesOf(duel.warden->card, P::player2), 1);
    EXPECT_EQ(rig.state().gameLog, (std::vector<std::string>{"Raider attacked Warden"}));
    EXPECT_EQ(rig.splats(), (std::vector<std::string>{"damage 5 " + duel.warden->id}));
    EXPECT_EQ(rig.gameOverChecks, 1);
    ASSERT_EQ(actionLog.size(), 2u);
    EXPECT_EQ(actionLog.actions()[0].text, "Raider attacks Warden");
    EXPECT_EQ(actionLog.actions()[1].text, "Warden was destroyed");

    drain();
    EXPECT_EQ(rig.state().gameLog, (std::vector<std::string>{"Raider attacked Warden", "Raider gained 5 EXP"}));
    // The log is a local that is destroyed before the duel, so the state must let go of it first.
    rig.state().actionLog = nullptr;
}

TEST(CombatPlainTest, AnAttackTheStateRefusesIsCannotAttack) {
    CombatRig rig;
    auto raiderCard = fighterCard("Raider", 20, 5);
    raiderCard->stats->speed = 9;
    auto raider = rig.add(raiderCard, P::player1, {7, 7});
    // Four cells from Raider in the same column and out of its reach. Turn, phase and ownership
    // are all in order, so the refusal comes from the state's own check.
    auto warden = rig.add(fighterCard("Warden", 10, 0), P::player2, {3, 7});
    rig.makeCurrent(raider);
    EXPECT_EQ(rig.combat.attack(raider, warden), "Cannot attack");
    EXPECT_EQ(warden->currentHp, 10);
    EXPECT_TRUE(rig.state().gameLog.empty());
}

// A camel-case key is split and its suffix capitalised, while a bare "atk" passes through
// unchanged.
TEST(CombatStatNameTest, StatKeysShowAsWords) {
    EXPECT_EQ(CombatExecutor::formatStatName("slashAtk"), "Slash ATK");
    EXPECT_EQ(CombatExecutor::formatStatName("magicDef"), "Magic DEF");
    EXPECT_EQ(CombatExecutor::formatStatName("atk"), "atk");
}

}  // namespace
}  // namespace veyra::matchtest
