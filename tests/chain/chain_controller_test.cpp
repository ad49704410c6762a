/*
 * Drives the chain controller through its event hooks and checks what it collects, in which order
 * links resolve and what it reports back. A hook tells its callback, gathers matching entries from
 * units and sockets, and opens a response window if there are any. Mandatory triggers are then
 * linked with the turn player's first and resolved from the last link to the first. The attack and
 * champion damage hooks return whether the chain prevented or reduced damage, so errors pass
 * through to the caller of an attack, while the summon, death and spell hooks report theirs and
 * return. After any outcome no window may stay open.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/log.h"
#include "chain/chain_controller.h"
#include "controller_fixture.h"

namespace veyra {
namespace {

using chaintest::ControllerRig;
using chaintest::entryCard;
using chaintest::Entry;
using P = Player;

// ---- collection: one case per event, collected, linked and resolved order ----

struct EventCase {
    std::string label;
    // Sets up its own board and raises exactly one event, so a case does not depend on the others.
    std::function<void(ControllerRig&)> fire;
    std::vector<std::string> linked;    // link order: link 1 first
    std::vector<std::string> resolved;  // last link first
};

TEST(ChainControllerCollectionTest, ChainsTheTurnPlayersTriggersFirstAndResolvesLastLinkFirst) {
    const std::vector<EventCase> cases = {
        {"attack: the worked order",
         [](ControllerRig& r) {
             // The noop actions have no handler and fizzle, which keeps the board unchanged while
             // their order can still be observed. The defender's entry is collected before the
             // attacker's, but the attacker belongs to the turn player and therefore becomes link
             // 1.
             auto defender = r.unit("Warden", P::player2, {5, 5}, {{"when_attacked", "noop_x"}});
             auto attacker = r.unit("Raider", P::player1, {6, 5}, {{"on_attack", "noop_y"}});
             r.socket(P::player2, 0, "Snare", {{"when_opponent_attacks", "noop_s"}});
             EXPECT_FALSE(r.controller.onAttackDeclared(attacker, defender));
         },
         {"Raider - Noop Y (noop_y)", "Warden - Noop X (noop_x)", "Snare (noop_s)"},
         {"Snare (action: noop_s)", "Warden - Noop X (action: noop_x)", "Raider - Noop Y (action: noop_y)"}},
        {"summon: own entries, reactions of either side in map order, then sockets",
         [](ControllerRig& r) {
             // This unit is placed first, yet it is linked after Own Hermit, because the turn
             // player's triggers go ahead of the opponent's. The condition name does not restrict
             // the side: the summoning player's own hermit answers as well.
             r.unit("Enemy Hermit", P::player2, {1, 1}, {{"when_opponent_summons", "noop_e"}});
             r.unit("Own Hermit", P::player1, {2, 2}, {{"when_opponent_summons", "noop_o"}});
             r.socket(P::player2, 3, "Ambush", {{"when_opponent_summons", "noop_s"}});
             // "on_summon" and "when_summoned" both fire, in the order of the entries, while
             // "passive" between them is not a summon trigger and is left out.
             auto summoned = r.unit("Squire", P::player1, {9, 9},
                                    {{"on_summon", "noop_a"}, {"passive", "noop_p"}, {"when_summoned", "noop_b"}});
             r.controller.onUnitSummoned(summoned, summoned->card);
         },
         {"Squire - Noop A (noop_a)", "Squire - Noop B (noop_b)", "Own Hermit - Noop O (noop_o)",
          "Enemy Hermit - Noop E (noop_e)", "Ambush (noop_s)"},
         {"Ambush (action: noop_s)", "Enemy Hermit - Noop E (action: noop_e)", "Own Hermit - Noop O (action: noop_o)",
          "Squire - Noop B (action: noop_b)", "Squire - Noop A (action: noop_a)"}},
        {"death: the dead unit's entries, then its owner's socket only",
         [](ControllerRig& r) {
             // The final 0 is the unit's health. A dead unit still contributes its own death
             // entries, but not the one for attacking.
             auto dead = r.unit("Ghoul", P::player2, {4, 4},
                                {{"on_death", "noop_d"}, {"when_destroyed", "noop_w"}, {"on_attack", "noop_n"}}, 0);
             auto killer = r.unit("Knight", P::player1, {4, 5});
             // This socket belongs to the killer's side, so the death is not that of "your unit"
             // and it must stay out of the chain.
             r.socket(P::player1, 0, "Own Vigil", {{"when_your_unit_dies", "noop_mine"}});
             r.socket(P::player2, 0, "Vigil", {{"when_your_unit_dies", "noop_s"}});
             r.controller.onUnitDied(dead, killer);
         },
         {"Ghoul - Noop D (noop_d)", "Ghoul - Noop W (noop_w)", "Vigil (noop_s)"},
         {"Vigil (action: noop_s)", "Ghoul - Noop W (action: noop_w)", "Ghoul - Noop D (action: noop_d)"}},
        {"champion damage: champion conditions before king conditions, whatever the slots",
         [](ControllerRig& r) {
             // With player 2 on turn, both of player 1's sockets are opponent triggers and keep
             // the order in which they were collected. That order depends on the condition: Soul
             // Shield in slot 1 is linked before Crown in slot 0.
             r.state->currentPlayer = P::player2;
             auto champion = r.unit("Queen", P::player1, {14, 7}, {}, 30, UnitCategory::champion);
             auto source = r.unit("Archer", P::player2, {10, 7});
             r.socket(P::player1, 0, "Crown", {{"when_king_takes_damage", "noop_k"}});
             r.socket(P::player1, 1, "Soul Shield", {{"when_champion_takes_damage", "noop_c"}});
             EXPECT_FALSE(r.controller.onChampionDamage(champion, 4, source));
         },
         {"Soul Shield (noop_c)", "Crown (noop_k)"},
         {"Crown (action: noop_k)", "Soul Shield (action: noop_c)"}},
        {"spell: the opponent's socket",
         [](ControllerRig& r) {
             r.socket(P::player2, 4, "Spellbreaker", {{"when_opponent_plays_spell", "noop_s"}});
             // The caster's own socket has the same condition and must not answer its owner's
             // spell.
             r.socket(P::player1, 4, "Own Breaker", {{"when_opponent_plays_spell", "noop_mine"}});
             r.controller.onSpellCast(entryCard("Fireball", {}, false, 2, "neutral", "spell"), P::player1);
         },
         {"Spellbreaker (noop_s)"},
         {"Spellbreaker (action: noop_s)"}},
        {"end of turn: the player's standing units only",
         [](ControllerRig& r) {
             r.unit("Priest", P::player1, {3, 3}, {{"end_of_turn", "noop_1"}});
             // Health 0 excludes this unit even though its owner's turn is ending, and Enemy
             // Priest is excluded by its owner.
             r.unit("Fallen Priest", P::player1, {3, 4}, {{"end_of_turn", "noop_0"}}, 0);
             r.unit("Enemy Priest", P::player2, {3, 5}, {{"end_of_turn", "noop_2"}});
             r.unit("Wisp", P::player1, {3, 6}, {{"end_of_turn", "noop_3"}});
             r.controller.onEndOfTurn(P::player1);
         },
         {"Priest - Noop 1 (noop_1)", "Wisp - Noop 3 (noop_3)"},
         {"Wisp - Noop 3 (action: noop_3)", "Priest - Noop 1 (action: noop_1)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ControllerRig rig;
        c.fire(rig);
        EXPECT_EQ(rig.linked(), c.linked);
        EXPECT_EQ(rig.resolvedOrder(), c.resolved);
        // The window must be closed and the pending summon forgotten once the chain is done, or
        // state of this event would reach into the next one.
        EXPECT_EQ(rig.controller.chainManager.currentWindow, nullptr);
        EXPECT_FALSE(rig.controller.pendingSummon.has_value());
    }
}

TEST(ChainControllerCollectionTest, LogsTheWindowAndTheChainingOfTheWorkedOrder) {
    ControllerRig rig;
    auto defender = rig.unit("Warden", P::player2, {5, 5}, {{"when_attacked", "noop_x"}});
    auto attacker = rig.unit("Raider", P::player1, {6, 5}, {{"on_attack", "noop_y"}});
    rig.socket(P::player2, 0, "Snare", {{"when_opponent_attacks", "noop_s"}});
    rig.controller.onAttackDeclared(attacker, defender);

    // The mandatory lines show the order of collection, with Warden first, and the lines about
    // adding triggers show the order of linking, with Raider first. The turn player's group is
    // taken first and each group keeps its collected order. Snare then resolves first as the last
    // link, and although its effect fizzles, the one-shot socket is still used up.
    const std::vector<std::string> expected = {
        "=== onAttackDeclared: Raider → Warden ===",
        "  Reset _lastChainPreventedDamage to false",
        "  Collected 3 attack triggers",
        "_openResponseWindow: trigger=ResponseTrigger.attack",
        "  mandatoryTriggers: 3",
        "  optionalTriggers: 0",
        "    Mandatory: Warden - Noop X (owner=P2, type=EffectType.triggerMandatory)",
        "    Mandatory: Raider - Noop Y (owner=P1, type=EffectType.triggerMandatory)",
        "    Mandatory: Snare (owner=P2, type=EffectType.triggerMandatory)",
        "  turnPlayer: P1",
        "_addMandatoryTriggersToChain: 3 triggers, turnPlayer=P1",
        "  Turn player triggers: 1",
        "  Opponent triggers: 2",
        "  Adding turn player trigger: Raider - Noop Y",
        "  Adding opponent trigger: Warden - Noop X",
        "  Adding opponent trigger: Snare",
        "Auto-resolving chain with 3 mandatory trigger(s):",
        "  - Raider - Noop Y (noop_y)",
        "  - Warden - Noop X (noop_x)",
        "  - Snare (noop_s)",
        "=== _resolveChain: Resolving chain with 3 links ===",
        "  Reset _lastChainPreventedDamage to false",
        "  Resolving link: Snare (action: noop_s)",
        "[EffectResolver] Resolving: Snare (action: noop_s)",
        "[EffectResolver] WARNING: No handler for effect action: noop_s",
        "    Result: success=false, message=\"Effect fizzled: Unknown effect action: noop_s\"",
        "    Result.data: null",
        "Socket trigger Snare flipped face-up",
        "One-shot socket Snare removed and sent to scrap pile",
    };
    std::vector<std::string> lines = chaintest::linesAfter(rig.capture, "[ChainController] ");
    // Cuts the log down to the part under test. Should it be shorter than expected, resize fills
    // it with empty strings, so the comparison fails and shows the gap.
    lines.resize(expected.size());
    EXPECT_EQ(lines, expected);
    EXPECT_TRUE(rig.logged("[ChainController]   Chain resolution complete. _lastChainPreventedDamage = false"));
    EXPECT_TRUE(rig.logged("[ChainController]   onAttackDeclared complete. Returning _lastChainPreventedDamage = false"));
}

TEST(ChainControllerCollectionTest, EventsWithoutTriggersSaySoAndOpenNoWindow) {
    struct Quiet {
        std::string label;
        std::function<void(ControllerRig&)> fire;
        std::vector<std::string> lines;  // every "[ChainController] " line
    };
    const std::vector<Quiet> cases = {
        {"spell",
         [](ControllerRig& r) { r.controller.onSpellCast(entryCard("Bolt", {}, false, 1, "neutral", "spell"), P::player2); },
         {"Spell cast: Bolt by Player 2", "No triggers for spell"}},
        {"summon",
         [](ControllerRig& r) {
             // The unit does have an entry, but for attacks, so its own summon finds nothing to
             // chain.
             auto u = r.unit("Squire", P::player1, {9, 9}, {{"on_attack", "noop"}});
             r.controller.onUnitSummoned(u, u->card);
             EXPECT_FALSE(r.controller.pendingSummon.has_value());
         },
         {"Unit summoned: Squire at Position(9, 9)", "No triggers for summon"}},
        {"death logs nothing more",
         [](ControllerRig& r) {
             r.controller.onUnitDied(r.unit("Ghoul", P::player1, {1, 1}), r.unit("Knight", P::player2, {1, 2}));
         },
         {"Unit died: Ghoul (killed by Knight)"}},
        {"champion damage",
         [](ControllerRig& r) {
             EXPECT_FALSE(r.controller.onChampionDamage(r.unit("Queen", P::player1, {14, 7}, {}, 30, UnitCategory::champion),
                                                        6, r.unit("Archer", P::player2, {12, 7})));
         },
         {"Champion damage: Queen would take 6 damage", "No triggers for champion damage"}},
        {"a unit that is not a champion is silent",
         [](ControllerRig& r) {
             // A building gives no output at all, not even the headline, so the check for a
             // champion comes before any logging.
             EXPECT_FALSE(r.controller.onChampionDamage(r.unit("Castle", P::player1, {14, 7}, {}, 30, UnitCategory::building),
                                                        6, r.unit("Archer", P::player2, {12, 7})));
         },
         {}},
        {"attack",
         [](ControllerRig& r) {
             EXPECT_FALSE(r.controller.onAttackDeclared(r.unit("Raider", P::player1, {6, 5}), r.unit("Warden", P::player2, {5, 5})));
         },
         {"=== onAttackDeclared: Raider → Warden ===", "  Reset _lastChainPreventedDamage to false",
          "  Collected 0 attack triggers", "  No triggers for attack, returning false"}},
        {"a hidden attacker triggers nothing, not even its own entry",
         [](ControllerRig& r) {
             auto attacker = r.unit("Stalker", P::player1, {6, 5}, {{"on_attack", "noop"}});
             r.socket(P::player2, 0, "Snare", {{"when_opponent_attacks", "noop_s"}});
             // With an empty set of visible cells, player 2 cannot see the attacker. The hook then
             // returns before it looks at the attacker's entry or the defender's socket, and the
             // empty "[SOCKET] " log confirms that.
             r.state->visiblePositions.insert_or_assign(P::player2, GameState::PositionSet{});
             EXPECT_FALSE(r.controller.onAttackDeclared(attacker, r.unit("Warden", P::player2, {5, 5})));
             EXPECT_TRUE(chaintest::linesAfter(r.capture, "[SOCKET] ").empty());
         },
         {"=== onAttackDeclared: Stalker → Warden ===", "  Reset _lastChainPreventedDamage to false",
          "  Attack from hidden unit - no response window, returning false"}},
        {"end of turn",
         [](ControllerRig& r) {
             r.unit("Priest", P::player2, {3, 3}, {{"end_of_turn", "noop"}});
             r.controller.onEndOfTurn(P::player1);
         },
         {"End of turn for Player 1", "No end of turn triggers"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ControllerRig rig;
        int opened = 0;
        // Counts opened windows, since a window that opened and closed again would leave no trace
        // in currentWindow.
        rig.controller.chainManager.onWindowOpened = [&](const ResponseWindowPtr&) { ++opened; };
        c.fire(rig);
        EXPECT_EQ(chaintest::linesAfter(rig.capture, "[ChainController] "), c.lines);
        EXPECT_EQ(opened, 0);
    }
}

TEST(ChainControllerCollectionTest, TellsTheEventCallbacksBeforeCollecting) {
    ControllerRig rig;
    std::vector<std::string> told;
    auto attacker = rig.unit("Raider", P::player1, {6, 5});
    auto defender = rig.unit("Warden", P::player2, {5, 5});
    rig.controller.onAttackCallback = [&](const UnitPtr& a, const UnitPtr& d) {
        // Recording the number of log lines so far shows when the callback runs: a count of 1
        // means that only the headline had been printed.
        told.push_back("attack " + a->id + " " + d->id + " " + std::to_string(rig.capture.lines().size()));
    };
    rig.controller.onSummonCallback = [&](const UnitPtr& u, const CardPtr& c) { told.push_back("summon " + u->id + " " + c->name); };
    rig.controller.onDeathCallback = [&](const UnitPtr& d, const UnitPtr& k) {
        // A death need not have a killer, so this pointer has to be tested before its id is read.
        told.push_back("death " + d->id + " " + (k ? k->id : "none"));
    };
    rig.controller.onSpellCallback = [&](const CardPtr& c, Player p) { told.push_back("spell " + c->name + " " + std::string(valueName(p))); };
    rig.controller.onAttackDeclared(attacker, defender);
    rig.controller.onUnitSummoned(attacker, attacker->card);
    rig.controller.onUnitDied(defender, nullptr);
    rig.controller.onSpellCast(entryCard("Bolt", {}), P::player2);
    // The attack callback runs right after the headline, before the reset line.
    EXPECT_EQ(told, (std::vector<std::string>{"attack Raider_1 Warden_2 1", "summon Raider_1 Raider",
                                              "death Warden_2 none", "spell Bolt player2"}));
}

// ---- the chain ----

TEST(ChainControllerChainTest, LinkThreeNegatesLinkTwoWhoseSocketPaysNothingAndStaysFaceDown) {
    ControllerRig rig;
    auto attacker = rig.unit("Raider", P::player1, {6, 5}, {{"on_attack", "noop_y"}});
    auto defender = rig.unit("Warden", P::player2, {5, 5});
    // The chain becomes Raider as link 1, Snare as link 2 and Seal as link 3. Seal resolves first
    // and negates the link directly below it.
    auto skipped = rig.socket(P::player2, 0, "Snare", {{"when_opponent_attacks", "draw_cards"}}, 1);
    auto negator = rig.socket(P::player2, 1, "Seal", {{"when_ally_attacked", "negate_effect"}}, 1);
    rig.side(P::player2).flow = 3;
    rig.side(P::player2).maxFlow = 5;

    rig.controller.onAttackDeclared(attacker, defender);
    // The negated link is still listed, because its "Resolving link" line is printed before it is
    // skipped. Raider's link 1 is not affected and resolves normally.
    EXPECT_EQ(rig.resolvedOrder(), (std::vector<std::string>{"Seal (action: negate_effect)", "Snare (action: draw_cards)",
                                                             "Raider - Noop Y (action: noop_y)"}));
    EXPECT_TRUE(rig.logged("[ChainController] Snare was negated by Seal"));
    EXPECT_TRUE(rig.logged("[ChainController]     Chain link 2 was negated - skipping"));
    EXPECT_TRUE(rig.logged("[ChainController]     Result.data: {\"negatedEffect\":true}"));
    EXPECT_TRUE(rig.logged("[ChainController] [EffectResolver] Resolving: Raider - Noop Y (action: noop_y)"));
    // One payment was made, by Seal: 3 - 1 = 2. Snare was negated before it could pay, so it stays
    // in its slot, face down, with its trigger count at 0, whereas Seal goes to the graveyard.
    EXPECT_EQ(rig.side(P::player2).flow, 2);
    EXPECT_EQ(rig.side(P::player2).socketSlots[0], skipped);
    EXPECT_FALSE(skipped->isFaceUp);
    EXPECT_EQ(skipped->triggersThisTurn, 0);
    EXPECT_EQ(rig.side(P::player2).socketSlots[1], nullptr);
    EXPECT_EQ(rig.side(P::player2).graveyard, (std::vector<CardPtr>{negator->card}));
}

TEST(ChainControllerChainTest, ANegationByLinkOneHasNothingToNegate) {
    ControllerRig rig;
    // The attacker's entry is link 1 and resolves last, so there is no lower link for it to
    // negate, and Warden's link has already resolved by then.
    auto attacker = rig.unit("Raider", P::player1, {6, 5}, {{"on_attack", "negate_effect"}});
    auto defender = rig.unit("Warden", P::player2, {5, 5}, {{"when_attacked", "noop_x"}});
    rig.controller.onAttackDeclared(attacker, defender);
    EXPECT_EQ(rig.resolvedOrder(), (std::vector<std::string>{"Warden - Noop X (action: noop_x)",
                                                             "Raider - Negate Effect (action: negate_effect)"}));
    EXPECT_FALSE(rig.capture.containsSubstring("was negated"));
}

TEST(ChainControllerChainTest, PreventionIsReportedForTheAttackThatHadItOnly) {
    struct Case {
        std::string label;
        Entry entry;
        bool prevented;
    };
    // What counts is that a marker is there, not its amount: a reduction by 0 still reports the
    // attack as prevented, while an effect without either marker does not.
    const std::vector<Case> cases = {
        {"preventDamage", {"when_ally_attacked", "prevent_damage_to_defender"}, true},
        {"reduceDamage of 0", {"when_ally_attacked", "reduce_damage", std::nullopt, Json(0)}, true},
        {"a link without markers", {"when_ally_attacked", "draw_cards"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ControllerRig rig;
        auto attacker = rig.unit("Raider", P::player1, {6, 5});
        auto defender = rig.unit("Warden", P::player2, {5, 5});
        rig.socket(P::player2, 0, "Barrier", {c.entry});
        EXPECT_EQ(rig.controller.onAttackDeclared(attacker, defender), c.prevented);
        // The log line has to appear exactly when the hook returns true, so both sides of the
        // comparison change together.
        EXPECT_EQ(rig.logged("[ChainController]     >>> Setting _lastChainPreventedDamage = TRUE "
                             "(effect prevented/reduced damage)"),
                  c.prevented);
        // The socket has gone: the next attack has no link and is not prevented.
        EXPECT_FALSE(rig.controller.onAttackDeclared(attacker, defender));
        EXPECT_FALSE(rig.controller.lastChainPreventedDamage());
    }
}

TEST(ChainControllerChainTest, ChampionDamageReportsAReducingSocket) {
    ControllerRig rig;
    auto champion = rig.unit("Queen", P::player2, {0, 7}, {}, 30, UnitCategory::champion);
    rig.socket(P::player2, 2, "Soul Shield", {{"when_champion_takes_damage", "reduce_damage", std::nullopt, Json(3)}});
    // True does not mean that all damage was stopped. The socket reduces 5 damage by 3, and its
    // data carries the prevention flag next to the amount.
    EXPECT_TRUE(rig.controller.onChampionDamage(champion, 5, rig.unit("Archer", P::player1, {3, 7})));
    EXPECT_TRUE(rig.logged("[ChainController]     Result.data: {\"reduceDamage\":3,\"preventDamage\":true}"));
}

TEST(ChainControllerChainTest, AWindowOfOptionalTriggersOnlyClosesWithoutAChain) {
    ControllerRig rig;
    int closed = 0;
    rig.controller.chainManager.onWindowClosed = [&] { ++closed; };
    // A "before_damage" entry is optional rather than mandatory. The window does open, but nothing
    // is linked automatically, so it closes without a chain and the attack goes on as unprevented.
    auto attacker = rig.unit("Raider", P::player1, {6, 5}, {{"before_damage", "reduce_damage"}});
    auto defender = rig.unit("Warden", P::player2, {5, 5});
    EXPECT_FALSE(rig.controller.onAttackDeclared(attacker, defender));
    EXPECT_TRUE(rig.logged("[ChainController]   optionalTriggers: 1"));
    EXPECT_TRUE(rig.logged("[ChainController] Auto-resolve: No chain or empty chain - closing window"));
    EXPECT_TRUE(rig.resolvedOrder().empty());
    // One closing call is expected, so that a listener is not told twice about the same window.
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(rig.controller.chainManager.currentWindow, nullptr);
}

TEST(ChainControllerChainTest, TheTargetIsTheSourceUnitOnlyForSelf) {
    ControllerRig rig;
    auto squire = rig.unit("Squire", P::player1, {9, 9},
                           {{"on_summon", "buff_stats", "self", Json(2)}, {"when_summoned", "buff_stats", "ally_unit", Json(5)}});
    rig.controller.onUnitSummoned(squire, squire->card);
    // Only the "self" entry finds a target, the squire itself, and adds 2. The "ally_unit" entry
    // gets no target from the controller and fizzles; had it also hit the squire, attack would be
    // 7.
    EXPECT_EQ(squire->atk, 2);
    EXPECT_TRUE(rig.logged("[ChainController]     Result: success=false, message=\"Effect fizzled: Target no longer exists\""));
}

TEST(ChainControllerChainTest, WithoutAGameStateEveryHookDoesNothing) {
    ControllerRig rig;
    auto unit = rig.unit("Raider", P::player1, {6, 5}, {{"on_attack", "noop"}, {"end_of_turn", "noop"}});
    auto champion = rig.unit("Queen", P::player2, {0, 7}, {}, 30, UnitCategory::champion);
    rig.socket(P::player2, 0, "Snare", {{"when_opponent_attacks", "prevent_damage_to_defender"}});
    // The state is removed after the board was set up, so there are entries that would fire,
    // including a preventing socket. Every hook has to return before its callback and before its
    // first log line.
    rig.controller.gameState = nullptr;
    int told = 0;
    rig.controller.onAttackCallback = [&](const UnitPtr&, const UnitPtr&) { ++told; };
    rig.controller.onSpellCallback = [&](const CardPtr&, Player) { ++told; };
    EXPECT_FALSE(rig.controller.onAttackDeclared(unit, champion));
    EXPECT_FALSE(rig.controller.onChampionDamage(champion, 3, unit));
    rig.controller.onSpellCast(entryCard("Bolt", {}), P::player1);
    rig.controller.onUnitSummoned(unit, unit->card);
    rig.controller.onUnitDied(unit, champion);
    rig.controller.onEndOfTurn(P::player1);
    EXPECT_EQ(told, 0);
    EXPECT_TRUE(rig.capture.lines().empty());
}

// ---- errors ----

TEST(ChainControllerErrorTest, UnawaitedHooksReportErrorsAndReturn) {
    struct Case {
        // The name of the hook as it must appear in the error message, "Error in <hook>: ...".
        std::string hook;
        std::function<void(ControllerRig&)> arm;
        std::function<void(ControllerRig&)> fire;
    };
    auto throwingNotice = [](ControllerRig& r) {
        // This notice is sent while a socket's link is being handled, so the exception starts in
        // the middle of a chain with the window still open.
        r.controller.onSocketTriggered = [](const std::string&, const std::string&, const Position&,
                                            const std::optional<std::string>&, const CardPtr&) {
            throw std::runtime_error("notice failed");
        };
    };
    const std::vector<Case> cases = {
        {"onSpellCast", [](ControllerRig& r) { r.controller.onSpellCallback = [](const CardPtr&, Player) { throw std::runtime_error("boom"); }; },
         [](ControllerRig& r) { r.controller.onSpellCast(entryCard("Bolt", {}), P::player1); }},
        {"onUnitSummoned",
         [](ControllerRig& r) { r.controller.onSummonCallback = [](const UnitPtr&, const CardPtr&) { throw std::runtime_error("boom"); }; },
         [](ControllerRig& r) {
             auto u = r.unit("Squire", P::player1, {9, 9});
             r.controller.onUnitSummoned(u, u->card);
         }},
        {"onUnitDied",
         [](ControllerRig& r) { r.controller.onDeathCallback = [](const UnitPtr&, const UnitPtr&) { throw std::runtime_error("boom"); }; },
         [](ControllerRig& r) { r.controller.onUnitDied(r.unit("Ghoul", P::player1, {1, 1}), nullptr); }},
        // The failures below happen with the window open, in the middle of the chain.
        {"onSpellCast", throwingNotice,
         [](ControllerRig& r) {
             r.socket(P::player2, 0, "Breaker", {{"when_opponent_plays_spell", "noop"}});
             r.controller.onSpellCast(entryCard("Bolt", {}), P::player1);
         }},
        {"onUnitSummoned", throwingNotice,
         [](ControllerRig& r) {
             r.socket(P::player2, 0, "Ambush", {{"when_opponent_summons", "noop"}});
             auto u = r.unit("Squire", P::player1, {9, 9});
             r.controller.onUnitSummoned(u, u->card);
         }},
        {"onUnitDied", throwingNotice,
         [](ControllerRig& r) {
             r.socket(P::player1, 0, "Vigil", {{"when_your_unit_dies", "noop"}});
             r.controller.onUnitDied(r.unit("Ghoul", P::player1, {1, 1}), nullptr);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hook);
        ControllerRig rig;
        std::vector<std::string> forwarded;
        // Collects error reports alone, so that messages of other levels cannot disturb the count
        // below.
        Log::setForwarder([&](LogLevel level, const std::string& message) {
            if (level == LogLevel::error) forwarded.push_back(message);
        });
        c.arm(rig);
        EXPECT_NO_THROW(c.fire(rig));
        // The forwarder refers to the local list and must be removed before the assertions,
        // because a failing ASSERT leaves the test at once and the list with it.
        Log::clearForwarder();
        // An ASSERT is needed here, since the next lines read the first element.
        ASSERT_EQ(forwarded.size(), 1u);
        EXPECT_TRUE(forwarded[0] == "Error in " + c.hook + ": boom" || forwarded[0] == "Error in " + c.hook + ": notice failed")
            << forwarded[0];
        EXPECT_TRUE(rig.logged("[ChainController] " + forwarded[0]));
        // Both must be cleaned up even when the exception cut the chain short, or the next event
        // would find an old window or summon.
        EXPECT_EQ(rig.controller.chainManager.currentWindow, nullptr);
        EXPECT_FALSE(rig.controller.pendingSummon.has_value());
    }
}

TEST(ChainControllerErrorTest, AnAwaitedHookPassesTheErrorOnAndLeavesNoWindow) {
    ControllerRig rig;
    auto attacker = rig.unit("Raider", P::player1, {6, 5});
    auto defender = rig.unit("Warden", P::player2, {5, 5});
    rig.socket(P::player2, 0, "Snare", {{"when_opponent_attacks", "noop"}});
    rig.controller.onSocketTriggered = [](const std::string&, const std::string&, const Position&,
                                          const std::optional<std::string>&, const CardPtr&) {
        throw std::runtime_error("notice failed");
    };
    // The attack hook returns a result that its caller needs, so the error is passed on and not
    // turned into a log line. The window must nevertheless be gone afterwards.
    EXPECT_THROW(rig.controller.onAttackDeclared(attacker, defender), std::runtime_error);
    EXPECT_EQ(rig.controller.chainManager.currentWindow, nullptr);

    // Without the failing notice, the next exception can come only from the attack callback, which
    // runs before any trigger is collected. It must reach the caller with its own type.
    rig.controller.onSocketTriggered = nullptr;
    rig.controller.onAttackCallback = [](const UnitPtr&, const UnitPtr&) { throw std::logic_error("callback"); };
    EXPECT_THROW(rig.controller.onAttackDeclared(attacker, defender), std::logic_error);
}

TEST(ChainControllerErrorTest, ADeathWithoutAKillerLeavesTheKillerOut) {
    ControllerRig rig;
    auto dead = rig.unit("Cultist", P::player2, {4, 4}, {}, 0);
    rig.socket(P::player2, 0, "Justice", {{"when_your_unit_dies", "damage_killer"}});
    rig.controller.onUnitDied(dead, nullptr);
    // Without a killer the headline has no "(killed by ...)" part.
    EXPECT_TRUE(rig.logged("[ChainController] Unit died: Cultist"));
    EXPECT_TRUE(rig.logged("[ChainController]     Result: success=false, message=\"Effect fizzled: Killer unit no "
                           "longer exists or not found\""));
    // The effect fizzles for lack of a target, yet the socket was triggered and is spent like any
    // other one-shot socket.
    EXPECT_EQ(rig.side(P::player2).graveyard.back()->name, "Justice");
}

// The dead unit still stands on its cell while its death triggers resolve;
// a heal for the owner's side must not bring it back.
TEST(ChainControllerTest, AHealOnDeathLeavesTheDeadChampionDead) {
    ControllerRig rig;
    // The champion has 0 health but remains on the board among its owner's units, so a heal for
    // all allies could reach it unless dead units are skipped.
    auto champion = rig.unit("Queen", P::player1, {9, 7}, {}, 0, UnitCategory::champion);
    auto hurt = rig.unit("Squire", P::player1, {9, 9});
    hurt->currentHp = 6;
    auto killer = rig.unit("Knight", P::player2, {9, 8});
    rig.socket(P::player1, 0, "Mourning Vigil", {{"when_your_unit_dies", "heal_all_allies", std::nullopt, Json(1)}});
    rig.controller.onUnitDied(champion, killer);
    // The count of 1 stands for the squire, which goes from 6 to 7. The champion is neither healed
    // nor counted.
    EXPECT_TRUE(rig.logged("[ChainController] [EffectResolver] Result: Healed 1 allies for 1 HP"));
    EXPECT_EQ(champion->currentHp, 0);
    EXPECT_EQ(hurt->currentHp, 7);
}

}  // namespace
}  // namespace veyra
