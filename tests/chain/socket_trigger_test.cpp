/*
 * Drives socket triggers through the chain controller's public hooks and reads the outcome from
 * the captured log, the player states and the feedback callbacks. A hook collects the ready
 * sockets whose condition fits the event and whose cost the owner can pay, chains them, and
 * resolves them last link first. Resolution then pays Flow, flips the socket, plays its picture,
 * sends a notice and scraps the card. The tests follow that path: matching and reporting first,
 * then payment and choice of entry, then the bookkeeping and its edge cases. Many expectations
 * compare exact log text, so rewording a log line breaks them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "async/pacer.h"
#include "async/run_task.h"
#include "base/log.h"
#include "chain/chain_controller.h"
#include "chain/socket_trigger_system.h"
#include "controller_fixture.h"
#include "feedback/vfx_controller.h"
#include "feedback/vfx_database.h"
#include "services/directory_asset_bundle.h"

namespace veyra {
namespace {

using chaintest::ControllerRig;
using chaintest::entryCard;
using chaintest::linesAfter;
using P = Player;

// ---- which sockets fire ----

struct MatchCase {
    std::string label;
    std::string condition;
    Player owner;
    // Fires the event; the socket sits with `owner`.
    std::function<void(ControllerRig&)> fire;
    // Compared with a whole log line after its "[SOCKET] " prefix is cut off, so the leading
    // spaces count.
    std::string verdict;  // the accept or reject line
};

UnitPtr piece(ControllerRig& r, const std::string& name, Player owner, Position cell) {
    return r.unit(name, owner, cell);
}

TEST(SocketTriggerTest, FiresByConditionOwnerEventPlayerAndAffectedPlayer) {
    // Each of these helpers returns an event to be fired later, once a case has its rig. The
    // players are captured by value because the helper has already returned by then.
    auto summonBy = [](Player who) {
        return [who](ControllerRig& r) {
            auto u = piece(r, "Squire", who, {7, 7});
            r.controller.onUnitSummoned(u, u->card);
        };
    };
    // Attacker and defender owners are separate so that a case can tell the event player from the
    // affected player. attack(player1, player1) is an odd attack on purpose: player 2's
    // "when_opponent_attacks" accepts it, as only the attacker's side matters, while
    // "when_ally_attacked" rejects it, as the unit hit is not player 2's.
    auto attack = [](Player attacker, Player defender) {
        return [=](ControllerRig& r) {
            r.controller.onAttackDeclared(piece(r, "Raider", attacker, {6, 5}), piece(r, "Warden", defender, {5, 5}));
        };
    };
    // The killer is on the other side from the unit that dies, so the two cases differ in whose
    // unit is lost.
    auto deathOf = [](Player who) {
        return [who](ControllerRig& r) {
            r.controller.onUnitDied(piece(r, "Ghoul", who, {4, 4}), piece(r, "Knight", opponentOf(who), {4, 5}));
        };
    };
    // The hit unit is a champion in each case, and both the "champion" and the "king" spelling of
    // the condition accept it.
    auto championOf = [](Player who) {
        return [who](ControllerRig& r) {
            auto champion = r.unit("Queen", who, {14, 7}, {}, 30, UnitCategory::champion);
            r.controller.onChampionDamage(champion, 3, piece(r, "Archer", opponentOf(who), {11, 7}));
        };
    };
    auto spellBy = [](Player who) {
        return [who](ControllerRig& r) { r.controller.onSpellCast(entryCard("Bolt", {}), who); };
    };
    const std::vector<MatchCase> cases = {
        {"summon by the owner", "when_opponent_summons", P::player1, summonBy(P::player1),
         "      REJECTED: \"when_opponent_\" trigger but event caused by socket owner (P1 == P1)"},
        {"summon by the opponent", "when_opponent_summons", P::player1, summonBy(P::player2),
         "      ACCEPTED: Opponent trigger - socket owner P1, event by P2"},
        {"spell by the opponent", "when_opponent_plays_spell", P::player2, spellBy(P::player1),
         "      ACCEPTED: Opponent trigger - socket owner P2, event by P1"},
        {"spell by the owner", "when_opponent_plays_spell", P::player2, spellBy(P::player2),
         "      REJECTED: \"when_opponent_\" trigger but event caused by socket owner (P2 == P2)"},
        {"attack by the opponent", "when_opponent_attacks", P::player2, attack(P::player1, P::player1),
         "      ACCEPTED: Opponent trigger - socket owner P2, event by P1"},
        {"ally attacked by the opponent", "when_ally_attacked", P::player2, attack(P::player1, P::player2),
         "      ACCEPTED: Ally attacked trigger - socket owner P2, attacker P1"},
        {"opponent's unit attacked", "when_ally_attacked", P::player2, attack(P::player1, P::player1),
         "      REJECTED: \"when_ally_attacked\" but affected player != socket owner"},
        {"own unit attacked by the owner", "when_ally_attacked", P::player2, attack(P::player2, P::player2),
         "      REJECTED: \"when_ally_attacked\" but attacker is socket owner"},
        {"own unit dies", "when_your_unit_dies", P::player2, deathOf(P::player2),
         "      ACCEPTED: Your unit dies trigger - socket owner P2"},
        {"opponent's unit dies", "when_your_unit_dies", P::player2, deathOf(P::player1),
         "      REJECTED: \"when_your_unit_dies\" but affected player != socket owner"},
        {"own champion hit", "when_champion_takes_damage", P::player1, championOf(P::player1),
         "      ACCEPTED: Champion damage trigger - socket owner P1"},
        {"own king hit", "when_king_takes_damage", P::player1, championOf(P::player1),
         "      ACCEPTED: Champion damage trigger - socket owner P1"},
        {"opponent's champion hit", "when_champion_takes_damage", P::player1, championOf(P::player2),
         "      REJECTED: Champion damage trigger but affected player != socket owner"},
    };
    // A fresh rig for each case keeps one case's log lines and sockets out of the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ControllerRig rig;
        // The socket costs 0, so Flow cannot hold it back and the outcome rests on matching alone.
        auto socket = rig.socket(c.owner, 2, "Trap", {{c.condition, "noop"}});
        c.fire(rig);
        const auto report = linesAfter(rig.capture, "[SOCKET] ");
        // The verdict text also decides what is expected: an ACCEPTED line means that the socket
        // must be found and must leave slot 2, and any other line means that neither may happen.
        // Both checks below therefore work in both directions.
        const bool fired = c.verdict.find("ACCEPTED") != std::string::npos;
        EXPECT_NE(std::find(report.begin(), report.end(), c.verdict), report.end());
        EXPECT_EQ(rig.logged("[SOCKET]     >>> TRIGGER FOUND: Trap (" + c.condition + ") - cost=0, affordable"), fired);
        EXPECT_EQ(rig.side(c.owner).socketSlots[2] == nullptr, fired);
    }
}

// Pins the complete report, line by line and in order, for one summon with three sockets on the
// board: one that is caused by its own owner, one that fires and one that is not ready.
TEST(SocketTriggerTest, PrintsTheWholeReportForOneCollection) {
    ControllerRig rig;
    // Differs from the sockets' socketedTurn of 1, so the report cannot mix up the two numbers
    // unnoticed.
    rig.state->turnNumber = 4;
    rig.side(P::player2).flow = 2;
    // The matching entry is the second one. The slot line still shows the first entry's trigger,
    // when_opponent_attacks, while the TRIGGER FOUND line names the condition that was matched.
    auto ready = rig.socket(P::player2, 1, "Ambush", {{"when_opponent_attacks", "noop"}, {"when_opponent_summons", "noop"}}, 2);
    auto shown = rig.socket(P::player2, 3, "Shown", {}, 1);
    // Face-up and without effects, this socket appears among the slot lines with ready=false and
    // is never checked for a match. That is why player 2 has 2 sockets but 1 ready trigger.
    shown->isFaceUp = true;
    // The condition text matches, but player 1 caused the summon, so the owner rule rejects it and
    // the report ends this socket with NO MATCH.
    rig.socket(P::player1, 0, "Own", {{"when_opponent_summons", "noop"}});
    auto squire = piece(rig, "Squire", P::player1, {7, 7});
    rig.controller.onUnitSummoned(squire, squire->card);

    const std::vector<std::string> expected = {
        "=== COLLECTING SOCKET TRIGGERS ===",
        "  Condition: when_opponent_summons",
        "  Event Player: P1",
        "  Affected Player: N/A",
        "  Current Turn: 4",
        "  P1: 1 sockets, 1 ready triggers, Flow: 0",
        "    Slot 0: Own | trigger=when_opponent_summons | cost=0 | enabled=true | faceUp=false | ready=true | socketedTurn=1",
        "    Checking Own: matches=false",
        "  P2: 2 sockets, 1 ready triggers, Flow: 2",
        "    Slot 1: Ambush | trigger=when_opponent_attacks | cost=2 | enabled=true | faceUp=false | ready=true | socketedTurn=1",
        "    Slot 3: Shown | trigger=none | cost=1 | enabled=true | faceUp=true | ready=false | socketedTurn=1",
        "    Checking Ambush: matches=true",
        "    >>> TRIGGER FOUND: Ambush (when_opponent_summons) - cost=2, affordable",
        "  Total triggers found: 1",
        "=================================",
    };
    // The match lines of each checked socket sit right after its slot lines.
    const std::vector<std::string> matching = {
        "      Trigger condition matched: when_opponent_summons",
        "      REJECTED: \"when_opponent_\" trigger but event caused by socket owner (P1 == P1)",
        "      NO MATCH: No effects matched the trigger condition",
        "      Trigger mismatch: card has \"when_opponent_attacks\", looking for \"when_opponent_summons\"",
        "      Trigger condition matched: when_opponent_summons",
        "      ACCEPTED: Opponent trigger - socket owner P2, event by P1",
    };
    std::vector<std::string> all = expected;
    // Index 7 is the "Checking Own" line, so the three lines on Own land just before it.
    all.insert(all.begin() + 7, matching.begin(), matching.begin() + 3);
    // The first insert moved "Checking Ambush" from index 11 to 14, so the three lines on Ambush
    // go in there. Swapping the two inserts would need different indexes.
    all.insert(all.begin() + 14, matching.begin() + 3, matching.end());
    EXPECT_EQ(linesAfter(rig.capture, "[SOCKET] "), all);
    EXPECT_EQ(rig.side(P::player2).flow, 0);
    EXPECT_TRUE(rig.logged("[ChainController] Socket trigger Ambush paid 2 Flow (remaining: 0)"));
    EXPECT_EQ(rig.side(P::player2).graveyard.back(), ready->card);
}

// With 2 Flow against a cost of 3, the socket is dropped while triggers are being collected. No
// chain starts, nothing is paid, and the socket can still fire on a later event.
TEST(SocketTriggerTest, SkipsASocketItsOwnerCannotAffordAndKeepsItReady) {
    ControllerRig rig;
    rig.side(P::player2).flow = 2;
    auto socket = rig.socket(P::player2, 0, "Shadow Ambush", {{"when_opponent_summons", "noop"}}, 3);
    auto squire = piece(rig, "Squire", P::player1, {7, 7});
    rig.controller.onUnitSummoned(squire, squire->card);
    EXPECT_TRUE(rig.logged("[SOCKET]     >>> TRIGGER SKIPPED: Shadow Ambush - insufficient Flow (cost=3, have=2)"));
    EXPECT_TRUE(rig.logged("[ChainController] No triggers for summon"));
    EXPECT_TRUE(socket->canTriggerOnTurn());
    EXPECT_EQ(rig.side(P::player2).flow, 2);
}

// Affordability is judged for each socket against the Flow at collection time, without setting
// aside what other sockets will cost. Both cost 2 and the owner has 3, so both are chained
// although together they need 4.
TEST(SocketTriggerTest, TwoSocketsFoundOnTheSameFlowBothPayDownToZero) {
    ControllerRig rig;
    rig.side(P::player1).flow = 3;
    rig.side(P::player1).maxFlow = 10;
    auto first = rig.socket(P::player1, 0, "First", {{"when_opponent_summons", "noop"}}, 2);
    auto second = rig.socket(P::player1, 4, "Second", {{"when_opponent_summons", "noop"}}, 2);
    auto imp = piece(rig, "Imp", P::player2, {3, 3});
    rig.controller.onUnitSummoned(imp, imp->card);
    // Resolved last link first: Second pays 2 of 3, First what is left.
    EXPECT_TRUE(rig.logged("[ChainController] Socket trigger Second paid 2 Flow (remaining: 1)"));
    // The log names the full cost of 2 although only 1 was left; the remaining Flow stops at 0 and
    // does not go negative.
    EXPECT_TRUE(rig.logged("[ChainController] Socket trigger First paid 2 Flow (remaining: 0)"));
    EXPECT_EQ(rig.side(P::player1).flow, 0);
    // Scrapping follows resolution order, so the socket from the higher slot is in the graveyard
    // first.
    EXPECT_EQ(rig.side(P::player1).graveyard, (std::vector<CardPtr>{second->card, first->card}));
}

// Matching and resolving look at the entries differently. The attack matches the third entry, but
// the chain link runs the first entry whose trigger starts with "when_", here noop_first; on_play
// comes earlier and is passed over.
TEST(SocketTriggerTest, ResolvesTheFirstWhenEntryWhicheverEntryMatched) {
    ControllerRig rig;
    rig.socket(P::player2, 0, "Twin", {{"on_play", "noop_play"}, {"when_opponent_summons", "noop_first"},
                                       {"when_opponent_attacks", "noop_second"}});
    rig.controller.onAttackDeclared(piece(rig, "Raider", P::player1, {6, 5}), piece(rig, "Warden", P::player2, {5, 5}));
    EXPECT_EQ(rig.resolvedOrder(), (std::vector<std::string>{"Twin (action: noop_first)"}));
}

// ---- bookkeeping after resolution ----

struct PictureRig : ControllerRig {
    DirectoryAssetBundle files;
    VfxDatabase database{&files};
    FakeClock vfxClock{1'000'000};
    Pacer pacer{Pacer::Mode::manual};
    // Held by pointer because it is created in the constructor body, after the database has been
    // initialized and the pacer has its clock.
    std::unique_ptr<VfxController> vfx;
    std::vector<std::string> notices;

    PictureRig() {
        runTask(database.initialize());
        pacer.bindClock(&vfxClock);
        vfx = std::make_unique<VfxController>(database, pacer, vfxClock);
        controller.vfxController = vfx.get();
        // Captures `this` to record each notice as one string, so the rig has to stay where it was
        // built.
        controller.onSocketTriggered = [this](const std::string& name, const std::string& karma, const Position& cell,
                                              const std::optional<std::string>& description, const CardPtr& card) {
            notices.push_back(name + "|" + karma + "|" + cell.toString() + "|" + description.value_or("none") + "|" +
                              card->id);
        };
    }
};

// The picture and the notice each work out their own cell. When the event has a unit to point at,
// that may be used; otherwise each falls back to a base cell of the socket's owner, and the two
// base cells differ: (12, 7) and (13, 7) for player 1, (2, 7) and (1, 7) for player 2. For
// champion damage the picture goes to the champion while the notice still goes to the base.
TEST(SocketTriggerTest, PaysFlipsPlaysNotifiesAndScrapsInThatOrderWithTheirOwnFallbackCells) {
    struct Case {
        std::string label;
        Player owner;
        std::string karma;
        std::string condition;
        std::function<void(PictureRig&)> fire;
        std::string vfxLine;
        std::string noticeLine;
        std::string notice;
    };
    const std::vector<Case> cases = {
        {"champion damage: picture at the champion, notice at the base", P::player1, "white", "when_champion_takes_damage",
         [](PictureRig& r) {
             auto queen = r.unit("Queen", P::player1, {14, 3}, {}, 30, UnitCategory::champion);
             r.controller.onChampionDamage(queen, 2, piece(r, "Archer", P::player2, {11, 3}));
         },
         "Playing socket trigger VFX: socket_trigger_white at Position(14, 3) for Ward",
         "Firing socket notification: Ward at Position(13, 7)",
         "Ward|white|Position(13, 7)|Guards the crown|card_Ward"},
        {"spell: both at player 2's base cells", P::player2, "black", "when_opponent_plays_spell",
         [](PictureRig& r) { r.controller.onSpellCast(entryCard("Bolt", {}), P::player1); },
         "Playing socket trigger VFX: socket_trigger_black at Position(2, 7) for Ward",
         "Firing socket notification: Ward at Position(1, 7)",
         "Ward|black|Position(1, 7)|Guards the crown|card_Ward"},
        {"spell: player 1's base cells, neutral picture for other karma", P::player1, "grey", "when_opponent_plays_spell",
         [](PictureRig& r) { r.controller.onSpellCast(entryCard("Bolt", {}), P::player2); },
         "Playing socket trigger VFX: socket_trigger_neutral at Position(12, 7) for Ward",
         "Firing socket notification: Ward at Position(13, 7)",
         "Ward|grey|Position(13, 7)|Guards the crown|card_Ward"},
        {"summon: both at the summoned unit", P::player2, "white", "when_opponent_summons",
         [](PictureRig& r) {
             auto u = piece(r, "Squire", P::player1, {8, 2});
             r.controller.onUnitSummoned(u, u->card);
         },
         "Playing socket trigger VFX: socket_trigger_white at Position(8, 2) for Ward",
         "Firing socket notification: Ward at Position(8, 2)",
         "Ward|white|Position(8, 2)|Guards the crown|card_Ward"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        PictureRig rig;
        // Paying 1 out of 4 leaves the 3 that the first expected step reports.
        rig.side(c.owner).flow = 4;
        rig.side(c.owner).maxFlow = 4;
        auto socket = rig.socket(c.owner, 1, "Ward", {{c.condition, "noop", std::nullopt, std::nullopt, "Guards the crown"}},
                                 1, c.karma);
        c.fire(rig);
        // Other controller lines are filtered out, so what is compared is just the bookkeeping
        // steps and their order.
        std::vector<std::string> steps;
        for (const auto& line : linesAfter(rig.capture, "[ChainController] "))
            if (line.starts_with("Socket trigger") || line.starts_with("Playing socket") || line.starts_with("Firing") ||
                line.starts_with("One-shot"))
                steps.push_back(line);
        EXPECT_EQ(steps, (std::vector<std::string>{"Socket trigger Ward paid 1 Flow (remaining: 3)",
                                                   "Socket trigger Ward flipped face-up", c.vfxLine, c.noticeLine,
                                                   "One-shot socket Ward removed and sent to scrap pile"}));
        EXPECT_EQ(rig.notices, (std::vector<std::string>{c.notice}));
        // An assertion that stops the test, because the next line dereferences `begin()`.
        ASSERT_EQ(rig.vfx->activeEffects().size(), 1u);
        const auto& instance = rig.vfx->activeEffects().begin()->second;
        // Ties the logged cell to the effect that was really started: its target must be the cell
        // named in the log line.
        EXPECT_EQ(c.vfxLine.find(instance.targetPosition.toString()) != std::string::npos, true);
        // The test's own pointer keeps the socket alive after its slot was emptied, so its flags
        // can still be read.
        EXPECT_TRUE(socket->isFaceUp);
        EXPECT_EQ(socket->triggersThisTurn, 1);
        EXPECT_EQ(rig.side(c.owner).socketSlots[1], nullptr);
        EXPECT_EQ(rig.side(c.owner).graveyard.back(), socket->card);
    }
}

// The link's effect needs a killer and gets null, so it reports failure, yet the socket is used up
// all the same. This plain rig has no picture or notice sink attached, so those two steps are left
// out, log lines included.
TEST(SocketTriggerTest, BookkeepingRunsForAFizzledLinkAndSkipsAbsentSinks) {
    ControllerRig rig;
    auto socket = rig.socket(P::player2, 0, "Justice", {{"when_your_unit_dies", "damage_killer"}});
    rig.controller.onUnitDied(piece(rig, "Ghoul", P::player2, {4, 4}), nullptr);
    EXPECT_TRUE(rig.capture.containsSubstring("Result: success=false"));
    EXPECT_FALSE(rig.capture.containsSubstring("Playing socket trigger VFX"));
    EXPECT_FALSE(rig.capture.containsSubstring("Firing socket notification"));
    EXPECT_EQ(rig.side(P::player2).graveyard.back(), socket->card);
}

// One attack chains both sockets. The socket in slot 1 resolves first, and its notice callback
// empties slot 0, so the link for "Gone" finds its socket missing: it pays none of its 2 Flow,
// flips nothing and scraps nothing.
TEST(SocketTriggerTest, ASocketGoneFromItsSlotBeforeResolutionChangesNothing) {
    ControllerRig rig;
    rig.side(P::player2).flow = 5;
    rig.side(P::player2).maxFlow = 5;
    auto gone = rig.socket(P::player2, 0, "Gone", {{"when_opponent_attacks", "noop"}}, 2);
    // Resolves first and empties the other socket's slot.
    rig.socket(P::player2, 1, "Sweeper", {{"when_ally_attacked", "noop"}});
    rig.controller.onSocketTriggered = [&](const std::string& name, const std::string&, const Position&,
                                           const std::optional<std::string>&, const CardPtr&) {
        // The name check matters: only Sweeper's notice may clear the slot, as the test depends on
        // this happening between the two links.
        if (name == "Sweeper") rig.side(P::player2).socketSlots[0].reset();
    };
    rig.controller.onAttackDeclared(piece(rig, "Raider", P::player1, {6, 5}), piece(rig, "Warden", P::player2, {5, 5}));
    EXPECT_EQ(rig.side(P::player2).flow, 5);
    EXPECT_FALSE(gone->isFaceUp);
    // The single card is Sweeper.
    EXPECT_EQ(rig.side(P::player2).graveyard.size(), 1u);
}

// A ready socket is offered in the response window whatever its condition is. "Idle" waits for a
// summon, yet it is listed when an end-of-turn trigger opens the window. Being listed does not
// fire it, and it carries no context since no event matched it.
TEST(SocketTriggerTest, ReadyTriggersJoinTheFastPoolsWithoutContext) {
    ControllerRig rig;
    ResponseWindowPtr seen;
    // Keeps the window alive through the shared pointer, so it can be examined after the turn end
    // has been handled.
    rig.controller.chainManager.onWindowOpened = [&](const ResponseWindowPtr& w) { seen = w; };
    rig.unit("Priest", P::player1, {3, 3}, {{"end_of_turn", "noop"}});
    rig.socket(P::player2, 0, "Idle", {{"when_opponent_summons", "noop"}});
    rig.controller.onEndOfTurn(P::player1);
    // Also shows that a window was opened at all; without one, the lines below would dereference
    // null.
    ASSERT_NE(seen, nullptr);
    // Socket effects are mandatory, so the window lists them with the mandatory ones.
    ASSERT_EQ(seen->mandatoryEffects.size(), 2u);
    EXPECT_EQ(seen->mandatoryEffects[1]->id, "socket_Idle_instance");
    EXPECT_FALSE(seen->mandatoryEffects[1]->contextData.has_value());
    EXPECT_EQ(seen->mandatoryEffects[1]->speed, SpellSpeed::speed2);
    // Only the collected trigger was chained; the pooled socket stays ready.
    EXPECT_NE(rig.side(P::player2).socketSlots[0], nullptr);
    // The trigger system has no data members, so it cannot carry anything over from one collection
    // to the next; what decides a trigger has to come from its arguments and the game state.
    static_assert(std::is_empty_v<SocketTriggerSystem>);
}

}  // namespace
}  // namespace veyra
