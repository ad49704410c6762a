/*
 * Drives the turn loop from outside and checks what it reports: phase changes, log lines, waits
 * and the resulting match state. A test starts processTurn or one of the scenario entries, calls
 * drain to let the loop run, then moves a virtual clock with advance or releases a wait with a
 * command such as pass or endMainPhase. Commands only mark a wait as ended; the loop moves on at
 * the next drain, so its state is checked after that. A loop still suspended when a test is done
 * is stopped with reset and drained, so that it unwinds while the objects it uses exist.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "async/run_task.h"
#include "base/log.h"
#include "match/game_start_executor.h"
#include "match_fixture.h"
#include "model/unit/equipped_item.h"

namespace veyra::matchtest {
namespace {

// Stands in for AI hooks, which must return a task. The bare co_return makes this a coroutine that
// finishes without acting, so a test sees only what the loop itself does.
QCoro::Task<> noWork() { co_return; }

// Keeps the lines that structure a match. The search is case-sensitive: "=== Draw Phase ===" has
// the prefix but none of the three words, and "P1 starts turn" lacks the prefix, so neither counts
// as a heading.
bool isHeading(const std::string& line) {
    return line.starts_with("=== ") && (line.find("TURN") != std::string::npos ||
                                        line.find("SHIFT") != std::string::npos ||
                                        line.find("Cycle") != std::string::npos);
}

TEST(TurnLoopTest, SevenCyclesAlternateTheFirstPlayerAndShiftSides) {
    Pacer pacer{Pacer::Mode::instant};
    ResponseManager responses;
    TurnManager turns{responses, pacer};
    Match match(30);
    turns.setGameState(match.state);
    std::vector<std::string> headings;
    std::vector<std::pair<Player, std::int64_t>> starts;
    std::vector<GamePhase> cycleOne;
    turns.isCurrentPlayerAI = [] { return true; };
    turns.onAIMainPhase = [] { return noWork(); };
    turns.onTurnStart = [&](Player p) { starts.emplace_back(p, match.state->turnNumber); };
    turns.onPhaseChanged = [&](GamePhase phase) {
        if (match.state->turnNumber == 1) cycleOne.push_back(phase);
    };
    // The loop is stopped from inside its own log callback, so reset has to work while processTurn
    // is running and not just while it is suspended.
    turns.onLog = [&](const std::string& line) {
        if (isHeading(line)) headings.push_back(line);
        // Hosts cap the cycles: there is no turn limit of its own.
        if (line == "=== Veyra Cycle 7 Complete ===") turns.reset();
    };
    runTask(turns.processTurn(), std::chrono::seconds(20));

    std::vector<std::string> expected;
    for (int cycle = 1; cycle <= 7; ++cycle) {
        // The side changes every three cycles: cycles 1 to 3 give 0 to 2 and are sun, 4 to 6 give
        // 3 to 5 and are moon, and 7 gives 6 % 6 = 0, sun again.
        const bool sun = (cycle - 1) % 6 < 3;
        // A shift is announced when the side differs from the cycle before, and also for the very
        // first cycle, so the line is due at cycles 1, 4 and 7.
        if (cycle == 1 || cycle == 7) expected.push_back("=== VEYRA SHIFT: Sun Phase begins! ===");
        if (cycle == 4) expected.push_back("=== VEYRA SHIFT: Moon Phase begins! ===");
        if (sun) {
            expected.push_back("=== SOLAR TURN: P1 (goes first in Sun Phase) ===");
            expected.push_back("=== LUNAR TURN: P2 ===");
        } else {
            expected.push_back("=== LUNAR TURN: P2 (goes first in Moon Phase) ===");
            expected.push_back("=== SOLAR TURN: P1 ===");
        }
        expected.push_back("=== Veyra Cycle " + std::to_string(cycle) + " Complete ===");
    }
    EXPECT_EQ(headings, expected);

    const auto p1 = Player::player1;
    const auto p2 = Player::player2;
    // The player who opens a cycle changes with the side. Player 2 closes cycle 3 and opens cycle
    // 4, so it starts two turns in a row, and player 1 does the same across cycles 6 and 7.
    EXPECT_EQ(starts, (std::vector<std::pair<Player, std::int64_t>>{{p1, 1}, {p2, 1}, {p1, 2}, {p2, 2}, {p1, 3},
                                                                    {p2, 3}, {p2, 4}, {p1, 4}, {p2, 5}, {p1, 5},
                                                                    {p2, 6}, {p1, 6}, {p1, 7}, {p2, 7}}));
    using P = GamePhase;
    EXPECT_EQ(cycleOne, (std::vector<GamePhase>{P::drawPhase, P::standbyPhase, P::mainPhase, P::endPhase,
                                                P::drawPhase, P::standbyPhase, P::mainPhase, P::endPhase,
                                                P::preCombatPhase, P::battlePhase, P::postCombatPhase}));
    // The counter has already moved past cycle 7 when the loop stops, yet no heading of cycle 8
    // was collected, so reset takes effect before the next turn is announced.
    EXPECT_EQ(match.state->turnNumber, 8);
    // Seven draws leave seven cards at the last end phase: the AI discards one.
    EXPECT_EQ(match.side(p1).hand.size(), 6u);
    EXPECT_EQ(match.side(p1).graveyard.size(), 1u);
    EXPECT_FALSE(turns.isProcessing());
}

// Lets the champion fall in the middle of the battle and checks how the loop winds down: no
// further unit acts, the end-of-battle hook still runs, and game over takes the place of the
// post-combat phase.
TEST(TurnLoopTest, GameWonInBattleEndsTheLoopWithoutPostCombat) {
    LoopHarness h;
    h.pacer.setMode(Pacer::Mode::instant);
    auto champion = h.match.add("Hero", Player::player1, {13, 7}, 30, 0, 0, UnitCategory::champion);
    // Defeat is judged by the side's championUnit, not by the unit's category on the board, so the
    // placed unit has to be registered here as well.
    h.match.side(Player::player1).championUnit = champion;
    h.match.add("Guard", Player::player1, {12, 7}, 10, 3);
    h.match.add("Raider", Player::player2, {11, 7}, 10, 5);
    std::vector<std::string> acted;
    int endOfBattle = 0;
    h.turns.isCurrentPlayerAI = [] { return true; };
    h.turns.onAIMainPhase = [] { return noWork(); };
    h.turns.isPlayerAI = [](Player) { return true; };
    h.turns.onAIBattleUnit = [&](UnitPtr unit) {
        acted.push_back(unit->card->name);
        // The hook itself drops the champion to 0 hit points during Raider's action; the loop has
        // to notice this after the action and before it hands Guard to the hook.
        if (unit->owner == Player::player2) champion->currentHp = 0;
        return noWork();
    };
    h.turns.onEndOfBattlePhase = [&] {
        ++endOfBattle;
        return noWork();
    };
    runTask(h.turns.processTurn());

    using P = GamePhase;
    const std::vector<GamePhase> tail(h.phases.end() - 3, h.phases.end());
    EXPECT_EQ(tail, (std::vector<GamePhase>{P::preCombatPhase, P::battlePhase, P::gameOver}));
    EXPECT_EQ(acted, std::vector<std::string>{"Raider"});
    EXPECT_EQ(endOfBattle, 1);
    // The defeat is logged before the battle phase reports itself complete, so the win check runs
    // inside the battle phase and not after it.
    EXPECT_EQ(std::vector<std::string>(h.lines.end() - 2, h.lines.end()),
              (std::vector<std::string>{"P1's Champion was defeated!", "Battle Phase complete"}));
    EXPECT_FALSE(h.turns.isProcessing());
    EXPECT_EQ(h.turns.currentBattleUnit(), nullptr);
}

// Runs startVeyraTurn on a bare PlayerState, without a loop. A row gives the turn, whether opening
// flow was dealt, the bonus, flow and maximum before, the deck size, and then the flow and maximum
// expected.
TEST(TurnStartTest, FlowRuleWithOpeningFlowAndLastingBonus) {
    struct Case {
        const char* label;
        std::int64_t turn;
        bool dealt;
        std::int64_t bonus;
        std::int64_t flow;
        std::int64_t maxFlow;
        int deck;
        std::int64_t expectedFlow;
        std::int64_t expectedMax;
    };
    // On turn 7 a side at 3/10 gains 2 flow and its cap rises to 11. With a bonus of 2 on turn 2,
    // 11 + 2 = 13 is cut to the cap of 12. A dealt opening flow is kept on turn one, but 13 is
    // still cut to 10. With an empty deck both values drop by 1 instead: 12/12 becomes 11/11, and
    // 1/1 becomes 0/0.
    const Case cases[] = {
        {"plain turn one sets 3", 1, false, 0, 9, 0, 5, 3, 10},
        {"plain later turn", 7, false, 0, 3, 10, 5, 5, 11},
        {"dealt opening flow is kept", 1, true, 0, 2, 10, 5, 2, 10},
        {"dealt flow with castle bonus", 1, true, 2, 5, 12, 5, 5, 12},
        {"dealt flow above the cap", 1, true, 0, 13, 13, 5, 10, 10},
        {"bonus rides on later caps", 2, true, 2, 11, 12, 5, 12, 12},
        {"bonus in the sixth-turn step", 7, false, 1, 10, 11, 5, 12, 12},
        {"deck-out is unchanged", 3, true, 2, 12, 12, 0, 11, 11},
        {"deck-out exhausts", 3, true, 2, 1, 1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        PlayerState side(Player::player1, "P1", makeUnitCard("Champion"), nullptr, makeDeck("d", c.deck));
        side.openingFlowDealt = c.dealt;
        side.maxFlowBonus = c.bonus;
        side.flow = c.flow;
        side.maxFlow = c.maxFlow;
        side.startVeyraTurn(c.turn);
        EXPECT_EQ(side.flow, c.expectedFlow);
        EXPECT_EQ(side.maxFlow, c.expectedMax);
    }
}

// Follows a turn start through the loop and pins its order: units are readied before the
// turn-start hook, items cool down after it, and the other side stays untouched until its own
// turn.
TEST(TurnStartTest, TurnStartReadiesTheSideKeepsTheCastleBonusAndCoolsItems) {
    LoopHarness h;
    auto castle = makeUnitCard("Keep", 20);
    castle->subtype = "castle";
    CardEffect bonus = makeEffect("on_game_start", "increase_max_flow");
    bonus.intValue = 2;
    castle->effects.push_back(bonus);
    PlayerState& p1 = h.match.side(Player::player1);
    p1.castleUnit = h.match.addWithCard(castle, Player::player1, {14, 7}, UnitCategory::building);
    p1.flow = 3;
    p1.maxFlow = 10;
    p1.openingFlowDealt = true;
    // Game-start effects run before the loop starts. The castle's 2 takes player 1 from 3/10 to
    // 5/12, and because openingFlowDealt is set, the first turn keeps the 5 instead of setting 3.
    GameStartExecutor(h.match.state, nullptr).processGameStartEffects();

    auto knight = h.match.add("Knight", Player::player1, {12, 7});
    auto enemy = h.match.add("Orc", Player::player2, {2, 7});
    for (const auto& unit : {knight, enemy}) {
        unit->hasMoved = unit->hasAttacked = unit->isTapped = true;
        unit->extraAttacks = 2;
    }
    auto item = std::make_shared<EquippedItem>(makeUnitCard("Blade"), EquippedItemOptions{.currentCooldown = 2});
    knight->equippedItems.insert_or_assign(0, item);
    std::vector<std::string> atTurnStart;
    // Takes a snapshot at the moment the hook fires. Booleans print as 0 or 1, so "000/2" means
    // not moved, not tapped, no extra attacks and a cooldown still at 2.
    h.turns.onPlayerTurnStart = [&](Player player) {
        if (player != Player::player1) return;
        atTurnStart.push_back(std::to_string(knight->hasMoved) + std::to_string(knight->isTapped) +
                              std::to_string(knight->extraAttacks) + "/" + std::to_string(item->currentCooldown));
    };

    auto loop = h.turns.processTurn();
    drain();
    EXPECT_EQ(atTurnStart, std::vector<std::string>{"000/2"});
    // The cooldown was still 2 inside the hook and is 1 now, so the item cools after the hook has
    // run.
    EXPECT_EQ(item->currentCooldown, 1);
    EXPECT_FALSE(knight->hasAttacked);
    EXPECT_TRUE(enemy->hasMoved);
    EXPECT_EQ(enemy->extraAttacks, 2);
    EXPECT_TRUE(h.logged("P1 starts turn (Flow: 5/12)"));
    EXPECT_TRUE(h.turns.waitingForMainPhaseEnd());

    h.turns.endMainPhase();
    drain();
    EXPECT_TRUE(h.logged("P2 starts turn (Flow: 3/10)"));
    EXPECT_FALSE(enemy->hasMoved);
    // The loop is waiting in player 2's main phase. It is ended here because the locals that the
    // hook captures by reference are declared after h and so are destroyed before it.
    h.turns.reset();
    drain();
    EXPECT_TRUE(loop.isReady());
}

// Steps the virtual clock around the AI's pauses, in several places to one millisecond before the
// end and then onto it. Player 1 is the AI; player 2 is human, and its phases take no virtual
// time.
TEST(TurnStartTest, AiPlayerPhasesArePacedAndHumanOnesAreNot) {
    LoopHarness h;
    LogCapture console;
    h.turns.isCurrentPlayerAI = [&h] { return h.state().currentPlayer == Player::player1; };
    auto loop = h.turns.processTurn();
    drain();
    EXPECT_EQ(h.phases, std::vector<GamePhase>{GamePhase::drawPhase});
    EXPECT_FALSE(h.logged("=== Draw Phase ==="));
    h.advance(399ms);
    EXPECT_FALSE(h.logged("=== Draw Phase ==="));
    h.advance(1ms);
    EXPECT_TRUE(h.logged("=== Draw Phase ==="));
    // A second pause, of 300 ms, separates the heading from the draw itself, so the hand stays
    // empty until 700 ms have gone by in all.
    h.advance(299ms);
    EXPECT_TRUE(h.match.side(Player::player1).hand.empty());
    h.advance(1ms);
    EXPECT_TRUE(h.logged("P1 drew a card"));
    EXPECT_EQ(h.state().phase, GamePhase::standbyPhase);
    // Nothing optional is on offer in this standby phase, so it costs 400 ms and no more.
    h.advance(400ms);
    EXPECT_EQ(h.state().phase, GamePhase::mainPhase);
    EXPECT_TRUE(console.contains("[TurnManager] _processMainPhase: currentPlayer=Player.player1, isAI=true"));
    h.advance(400ms);
    EXPECT_TRUE(console.contains("[TurnManager] Calling onAIMainPhase..."));
    h.advance(599ms);
    EXPECT_EQ(h.state().phase, GamePhase::mainPhase);
    h.advance(1ms);
    EXPECT_EQ(h.state().phase, GamePhase::endPhase);
    // The end phase pause, then the human side runs up to its main phase at once.
    h.advance(400ms);
    EXPECT_EQ(h.state().currentPlayer, Player::player2);
    EXPECT_EQ(h.state().phase, GamePhase::mainPhase);
    EXPECT_TRUE(h.turns.waitingForMainPhaseEnd());
    EXPECT_TRUE(console.contains("[TurnManager] _processMainPhase: currentPlayer=Player.player2, isAI=false"));
    // The clock shows the AI's pauses alone: 400 + 300 + 400 + 400 + 600 + 400 = 2500 ms, with
    // nothing added for player 2's draw and standby phases.
    EXPECT_EQ(h.pacer.virtualNow(), 2500ms);
    h.turns.reset();
    drain();
}

// An empty deck turns the draw into 1 damage, after which the win condition is checked. If it does
// not hold, the loop goes on to the main phase; if it does, the defeat is the last line logged.
TEST(PhaseTest, DeckOutRunsTheGameOverCheck) {
    struct Case {
        const char* label;
        bool championDown;
        GamePhase expectedPhase;
        std::vector<std::string> expectedTail;
    };
    const Case cases[] = {
        {"win condition does not hold", false, GamePhase::mainPhase,
         {"P1 starts turn (Flow: 0/0)", "=== Draw Phase ===", "P1 takes 1 damage (deck out)",
          "=== Standby Phase ===", "=== Main Phase ==="}},
        {"win condition holds", true, GamePhase::gameOver,
         {"P1 starts turn (Flow: 0/0)", "=== Draw Phase ===", "P1 takes 1 damage (deck out)",
          "P1's Champion was defeated!"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        LoopHarness h(0);
        if (c.championDown) {
            // The champion is at 0 hit points before the turn starts, yet the expected lines still
            // include the draw phase, so it is the check after the deck-out that ends the match
            // and not one at turn start.
            h.match.side(Player::player1).championUnit =
                std::make_shared<UnitOnBoard>(makeUnitCard("Hero"), "hero", Player::player1, Position(13, 7));
            h.match.side(Player::player1).championUnit->currentHp = 0;
        }
        auto loop = h.turns.processTurn();
        drain();
        EXPECT_EQ(h.state().phase, c.expectedPhase);
        // Guards the iterator arithmetic below: stepping back further than the vector reaches
        // would be undefined, so a short log has to fail here first.
        ASSERT_GE(h.lines.size(), c.expectedTail.size());
        EXPECT_EQ(std::vector<std::string>(h.lines.end() - static_cast<long>(c.expectedTail.size()), h.lines.end()),
                  c.expectedTail);
        EXPECT_EQ(loop.isReady(), c.championDown);
        h.turns.reset();
        drain();
    }
}

// The hero has 2 hit points and the poison deals 5 before the draw phase begins. The loop must end
// there, so game over is the only phase reported and no card is drawn.
TEST(PhaseTest, MatchLostToDamageOverTimePlaysNoFurtherPhase) {
    LoopHarness h;
    auto hero = h.match.add("Hero", Player::player1, {13, 7}, 2, 0, 0, UnitCategory::champion);
    h.match.side(Player::player1).championUnit = hero;
    BuffDebuffInstance poison;
    poison.type = BuffDebuffType::debuff;
    poison.dotDamage = 5;
    hero->addDebuff(poison);
    auto loop = h.turns.processTurn();
    drain();
    EXPECT_TRUE(loop.isReady());
    EXPECT_EQ(h.phases, std::vector<GamePhase>{GamePhase::gameOver});
    EXPECT_EQ(h.state().phase, GamePhase::gameOver);
    EXPECT_EQ(h.lines.back(), "P1's Champion was defeated!");
    EXPECT_TRUE(h.match.side(Player::player1).hand.empty());
}

// Asks checkForOptionalPhaseEffects directly, without running a loop, which cards would make the
// standby phase stop for a choice.
TEST(PhaseTest, OptionalStandbyEffectsAreDetected) {
    struct Case {
        const char* label;
        bool unitEffect;
        Player owner;
        std::string cardType;
        std::string trigger;
        std::string description;
        bool expected;
    };
    // A unit needs two things together: a trigger naming standby, upkeep or turn start, in upper
    // or lower case, and a "may" in the trigger or the description. So on_standby with "Draw a
    // card." is no option, and neither is may_attack with "you may". From the hand, a quick_play
    // spell counts without any "may", but a quick_play unit does not.
    const Case cases[] = {
        {"standby trigger with may", true, Player::player1, "unit", "on_standby_may", "", true},
        {"upper-case upkeep with may", true, Player::player1, "unit", "UPKEEP_MAY", "", true},
        {"turn start with you may", true, Player::player1, "unit", "each_turn_start", "You may draw.", true},
        {"standby without may", true, Player::player1, "unit", "on_standby", "Draw a card.", false},
        {"may without standby", true, Player::player1, "unit", "may_attack", "you may", false},
        {"the enemy's unit", true, Player::player2, "unit", "on_standby_may", "", false},
        {"quick spell in hand", false, Player::player1, "spell", "quick_play", "", true},
        {"quick unit in hand", false, Player::player1, "unit", "quick_play", "", false},
        {"slow spell in hand", false, Player::player1, "spell", "on_cast", "you may", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        LoopHarness h;
        auto card = makeUnitCard("Seer");
        card->type = c.cardType;
        card->effects.push_back(makeEffect(c.trigger, "draw_cards", c.description));
        if (c.unitEffect) h.match.addWithCard(card, c.owner, {7, 7});
        else h.match.side(Player::player1).hand.push_back(card);
        EXPECT_EQ(h.turns.checkForOptionalPhaseEffects(), c.expected);
    }
    LoopHarness empty;
    EXPECT_FALSE(empty.turns.checkForOptionalPhaseEffects());
}

// The same optional effect holds a human until pass but merely delays an AI by 600 ms.
TEST(PhaseTest, StandbyWaitsForTheHumanUntilPassAndPausesForTheAi) {
    for (bool ai : {false, true}) {
        SCOPED_TRACE(ai ? "AI" : "human");
        LoopHarness h;
        LogCapture console;
        auto card = makeUnitCard("Seer");
        card->effects.push_back(makeEffect("on_standby", "draw_cards", "You may draw a card."));
        h.match.addWithCard(card, Player::player1, {12, 7});
        h.turns.isCurrentPlayerAI = [ai] { return ai; };
        auto loop = h.turns.processTurn();
        drain();
        if (ai) {
            // Adds up the draw phase pause, the pause before the card is drawn, the standby pause
            // and all but 1 ms of the extra 600 ms: 1699 ms, so the next millisecond must bring
            // the main phase.
            h.advance(400ms + 300ms + 400ms + 599ms);
            EXPECT_EQ(h.state().phase, GamePhase::standbyPhase);
            h.advance(1ms);
            EXPECT_EQ(h.state().phase, GamePhase::mainPhase);
            EXPECT_FALSE(h.turns.pass());
        } else {
            EXPECT_EQ(h.state().phase, GamePhase::standbyPhase);
            EXPECT_TRUE(h.turns.waitingForStandby());
            EXPECT_FALSE(h.turns.endMainPhase());  // not the standby's command
            drain();
            EXPECT_EQ(h.state().phase, GamePhase::standbyPhase);
            // The first call ends the wait at once, though the loop moves on only at the next
            // drain. The second finds no wait left, and it must not carry over into the main
            // phase.
            EXPECT_TRUE(h.turns.pass());
            EXPECT_FALSE(h.turns.pass());
            drain();
            EXPECT_TRUE(console.contains("[TurnManager] Pass: standby wait ended"));
            EXPECT_EQ(h.state().phase, GamePhase::mainPhase);
            EXPECT_TRUE(h.turns.waitingForMainPhaseEnd());
        }
        h.turns.reset();
        drain();
    }
}

// The turn's own draw comes before the end phase, so 8 cards become 9 and 5 become 6. The limit is
// 6: an AI discards down to it, while a human is only told and keeps the cards.
TEST(PhaseTest, HandLimitDiscardsForAnAiAndWarnsAHuman) {
    struct Case {
        const char* label;
        bool ai;
        int handBeforeDraw;
        std::vector<std::string> expectedLines;
        std::size_t expectedHand;
        std::vector<std::string> expectedScrap;
    };
    // The AI discards from the back of the hand, newest first: the drawn a0, then h7 and h6, which
    // leaves six cards.
    const Case cases[] = {
        {"AI with nine", true, 8, {"P1 discards a0", "P1 discards h7", "P1 discards h6"}, 6, {"a0", "h7", "h6"}},
        {"human with nine", false, 8, {"P1 must discard to hand limit"}, 9, {}},
        {"AI with exactly six", true, 5, {}, 6, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        LoopHarness h;
        PlayerState& p1 = h.match.side(Player::player1);
        p1.hand = makeDeck("h", c.handBeforeDraw);
        const bool ai = c.ai;
        // Only player 1 can be an AI here, so the loop comes to rest in player 2's main phase and
        // no later turn changes the hand being checked.
        h.turns.isCurrentPlayerAI = [&h, ai] { return ai && h.state().currentPlayer == Player::player1; };
        auto loop = h.turns.processTurn();
        drain();
        if (!ai) h.turns.endMainPhase();
        h.advance(5s);
        ASSERT_EQ(h.state().currentPlayer, Player::player2);
        std::vector<std::string> handLines;
        for (const auto& line : h.lines)
            if (line.find("discard") != std::string::npos) handLines.push_back(line);
        EXPECT_EQ(handLines, c.expectedLines);
        EXPECT_EQ(p1.hand.size(), c.expectedHand);
        std::vector<std::string> scrap;
        for (const auto& card : p1.graveyard) scrap.push_back(card->name);
        EXPECT_EQ(scrap, c.expectedScrap);
        h.turns.reset();
        drain();
    }
}

// A command counts only for the wait that is open when it is given; it is not stored for a later
// one.
TEST(WaitTest, EndMainPhaseEndsOnlyTheMainPhaseItBelongsTo) {
    LoopHarness h;
    int earlyCalls = 0;
    // This hook records the phases itself and calls endMainPhase during the draw phase, when there
    // is no main phase wait to end.
    h.turns.onPhaseChanged = [&](GamePhase phase) {
        h.phases.push_back(phase);
        if (phase == GamePhase::drawPhase) {
            ++earlyCalls;
            h.turns.endMainPhase();
        }
    };
    auto loop = h.turns.processTurn();
    drain();
    EXPECT_EQ(earlyCalls, 1);
    EXPECT_EQ(h.state().phase, GamePhase::mainPhase);
    EXPECT_EQ(h.state().currentPlayer, Player::player1);
    EXPECT_TRUE(h.turns.waitingForMainPhaseEnd());

    // A second call before the loop resumes ends nothing further.
    EXPECT_TRUE(h.turns.endMainPhase());
    EXPECT_FALSE(h.turns.endMainPhase());
    drain();
    // The phase reads the same as before, but the current player shows that this is player 2's
    // main phase: the doubled call ended one wait, not two.
    EXPECT_EQ(h.state().phase, GamePhase::mainPhase);
    EXPECT_EQ(h.state().currentPlayer, Player::player2);
    EXPECT_TRUE(h.turns.waitingForMainPhaseEnd());
    EXPECT_FALSE(loop.isReady());
    h.turns.reset();
    drain();
}

// A usable main phase effect opens a response window ahead of the main phase's own wait. One run
// leaves the window by passing, the other by activating the effect, and both must arrive at that
// same wait.
TEST(WaitTest, HumanHoldingAnEffectInAPhaseWindowHoldsTheLoopUntilPassOrActivate) {
    for (bool activate : {false, true}) {
        SCOPED_TRACE(activate ? "activate" : "pass");
        LoopHarness h;
        LogCapture console;
        auto card = makeUnitCard("Sage");
        CardEffect heal = makeEffect("main_phase", "heal");
        heal.target = "self";
        heal.value = Json(1);
        card->effects.push_back(heal);
        h.match.addWithCard(card, Player::player1, {12, 7});
        // Both hooks are needed: the first answers for the side whose turn it is, the second for a
        // named player, since priority in a window can go to the side not on turn.
        h.turns.isCurrentPlayerAI = [&h] { return h.state().currentPlayer == Player::player2; };
        h.turns.isPlayerAI = [](Player p) { return p == Player::player2; };
        // With no window open, activate hands back the reason as text; an empty optional means
        // success.
        EXPECT_EQ(h.turns.activate(nullptr, nullptr), std::optional<std::string>("No open response window"));

        auto loop = h.turns.processTurn();
        drain();
        ASSERT_TRUE(h.responses.hasActiveWindow());
        const auto window = h.responses.chainManager.currentWindow;
        EXPECT_EQ(window->priorityPlayer, Player::player1);
        EXPECT_EQ(h.state().phase, GamePhase::mainPhase);
        // While the window is open there is no main phase wait yet. The call below neither closes
        // the window nor is remembered for the wait that follows it.
        EXPECT_FALSE(h.turns.waitingForMainPhaseEnd());
        h.turns.endMainPhase();
        drain();
        EXPECT_TRUE(h.responses.hasActiveWindow());

        if (activate) {
            ASSERT_EQ(window->turnPlayerEffects.size(), 1u);
            EXPECT_EQ(h.turns.activate(window->turnPlayerEffects[0], nullptr), std::nullopt);
        } else {
            EXPECT_TRUE(h.turns.pass());
            EXPECT_TRUE(console.contains("[TurnManager] Pass: player1 passes priority"));
        }
        drain();
        EXPECT_FALSE(h.responses.hasActiveWindow());
        EXPECT_TRUE(console.contains("[TurnManager] Auto-passing for player2 (AI player)"));
        EXPECT_TRUE(h.logged("P2 passes priority"));
        if (activate) {
            // Player 1's only effect has been used, so its pass happens by itself and no second
            // command is needed.
            EXPECT_TRUE(console.contains("[TurnManager] Auto-passing for player1 (no available effects)"));
            EXPECT_EQ(h.responses.chainManager.chainHistory.size(), 1u);
        } else {
            EXPECT_TRUE(h.logged("P1 passes priority"));
        }
        EXPECT_TRUE(h.turns.waitingForMainPhaseEnd());
        // pass answers a standby wait or an open window. The loop now waits for endMainPhase, so
        // there is nothing for it to end.
        EXPECT_FALSE(h.turns.pass());
        h.turns.reset();
        drain();
    }
}

// The host hears of every wait that only a human command ends, so that it
// can show that command: when it begins, and when a window closes.
TEST(WaitTest, TheHostHearsWhenAWaitOnAHumanCommandBeginsAndWhenAWindowCloses) {
    LoopHarness h;
    auto card = makeUnitCard("Sage");
    CardEffect heal = makeEffect("main_phase", "heal");
    heal.target = "self";
    heal.value = Json(1);
    card->effects.push_back(heal);
    auto seer = makeUnitCard("Seer");
    seer->effects.push_back(makeEffect("on_standby", "draw_cards", "You may draw a card."));
    h.match.addWithCard(card, Player::player1, {12, 7});
    h.match.addWithCard(seer, Player::player1, {12, 8});
    h.turns.isCurrentPlayerAI = [&h] { return h.state().currentPlayer == Player::player2; };
    h.turns.isPlayerAI = [](Player p) { return p == Player::player2; };
    struct Heard {
        GamePhase phase;
        bool standby;
        std::optional<Player> holder;
        bool mainPhase;
        bool operator==(const Heard&) const = default;
    };
    std::vector<Heard> heard;
    // The getters are read inside the hook, so the manager must have updated its state before it
    // notifies; a notice sent too early would record the old wait.
    h.turns.onHumanWaitChanged = [&] {
        heard.push_back({h.state().phase, h.turns.waitingForStandby(), h.turns.priorityHolder(),
                         h.turns.waitingForMainPhaseEnd()});
    };
    EXPECT_EQ(h.turns.priorityHolder(), std::nullopt);

    auto loop = h.turns.processTurn();
    drain();
    // A standby wait has no priority holder because no window is open, so a host has to ask
    // waitingForStandby as well as priorityHolder.
    EXPECT_EQ(heard, (std::vector<Heard>{{GamePhase::standbyPhase, true, std::nullopt, false}}));
    EXPECT_TRUE(h.turns.pass());
    drain();
    // The main phase's first window waits on player 1's priority.
    EXPECT_EQ(heard.back(), (Heard{GamePhase::mainPhase, false, Player::player1, false}));
    EXPECT_EQ(h.turns.priorityHolder(), Player::player1);
    heard.clear();
    EXPECT_TRUE(h.turns.pass());
    drain();
    // The window closes (the AI passes too); then the main phase waits.
    EXPECT_EQ(heard, (std::vector<Heard>{{GamePhase::mainPhase, false, std::nullopt, false},
                                         {GamePhase::mainPhase, false, std::nullopt, true}}));
    EXPECT_EQ(h.turns.priorityHolder(), std::nullopt);
    h.turns.reset();
    drain();
}

// Scenario mode: after the battle phase run alone, the match closes that
// cycle and plays on into the next one, as the loop would have.
TEST(WaitTest, AfterABattlePhaseRunAloneTheLoopClosesTheCycleAndGoesOn) {
    LoopHarness h;
    auto knight = h.match.add("Knight", Player::player1, {12, 7}, 10, 3);
    // The battle is run without the phases that lead up to it, so the test sets the phase and the
    // cycle itself and calls initializeBattlePhase before starting.
    h.state().phase = GamePhase::battlePhase;
    h.state().turnNumber = 3;
    h.turns.initializeBattlePhase();
    auto battle = h.turns.processBattlePhaseOnly();
    drain();
    ASSERT_TRUE(h.turns.waitingForBattleAction());
    h.turns.completeBattleAction();
    h.advance(200ms + 500ms);
    ASSERT_TRUE(battle.isReady());
    EXPECT_EQ(h.state().phase, GamePhase::battlePhase);
    // Emptied so that the comparisons below see only what the second loop reports.
    h.lines.clear();
    h.phases.clear();

    auto loop = h.turns.processTurnAfterBattlePhase();
    drain();
    EXPECT_TRUE(h.turns.isProcessing());
    EXPECT_EQ(h.phases, std::vector<GamePhase>{GamePhase::postCombatPhase});
    // Beside a running loop it refuses, as processTurn does.
    auto refused = h.turns.processTurnAfterBattlePhase();
    EXPECT_TRUE(refused.isReady());
    // Once the 300 ms post-combat pause is over, turnNumber goes from 3 to 4. As (4 - 1) % 6 = 3,
    // cycle 4 is the first moon cycle, hence the shift line.
    h.advance(300ms);
    EXPECT_EQ(h.state().turnNumber, 4);
    ASSERT_GE(h.lines.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(h.lines.begin(), h.lines.begin() + 3),
              (std::vector<std::string>{"=== POST-COMBAT PHASE ===", "=== Veyra Cycle 3 Complete ===",
                                        "=== VEYRA SHIFT: Moon Phase begins! ==="}));
    // Cycle 4 is a moon cycle: player 2 plays first and its main phase waits.
    EXPECT_EQ(h.state().phase, GamePhase::mainPhase);
    EXPECT_EQ(h.state().currentPlayer, Player::player2);
    EXPECT_TRUE(h.turns.waitingForMainPhaseEnd());
    EXPECT_FALSE(knight->hasAttacked);
    h.turns.reset();
    drain();
    EXPECT_TRUE(loop.isReady());
    EXPECT_FALSE(h.turns.isProcessing());
}

// Scenario mode: a match set up in a main phase picks the loop up inside that
// main phase. Ending it plays on as any match does: the end phase, the other
// side's turn when the cycle still owes it, the battle and the next cycle, up
// to the person's next main phase. Player 2 is an AI here.
TEST(WaitTest, ALoopPickedUpInAMainPhasePlaysOnIntoTheNextCycle) {
    using P = GamePhase;
    struct Case {
        const char* label;
        std::int64_t turn;
        Player current;
        std::vector<GamePhase> phases;
        std::vector<std::string> headings;
        std::size_t player1Draws;
        std::size_t player2Draws;
    };
    // In the second row player 1 goes second in a moon cycle, so its end phase leads straight to
    // combat and player 2 opens cycle 5. In the third, player 2's main phase is the one picked up
    // and its draw phase is not replayed, hence 0 draws for it.
    const std::vector<Case> cases{
        {"sun cycle, player 1 first",
         1,
         Player::player1,
         {P::endPhase, P::drawPhase, P::standbyPhase, P::mainPhase, P::endPhase, P::preCombatPhase, P::battlePhase,
          P::postCombatPhase, P::drawPhase, P::standbyPhase, P::mainPhase},
         {"=== SOLAR TURN: P1 (goes first in Sun Phase) ===", "=== LUNAR TURN: P2 ===",
          "=== Veyra Cycle 1 Complete ===", "=== SOLAR TURN: P1 (goes first in Sun Phase) ==="},
         1,
         1},
        {"moon cycle, player 1 second",
         4,
         Player::player1,
         {P::endPhase, P::preCombatPhase, P::battlePhase, P::postCombatPhase, P::drawPhase, P::standbyPhase,
          P::mainPhase, P::endPhase, P::drawPhase, P::standbyPhase, P::mainPhase},
         {"=== SOLAR TURN: P1 ===", "=== Veyra Cycle 4 Complete ===",
          "=== LUNAR TURN: P2 (goes first in Moon Phase) ===", "=== SOLAR TURN: P1 ==="},
         1,
         1},
        {"sun cycle, the AI's main phase, second",
         1,
         Player::player2,
         {P::endPhase, P::preCombatPhase, P::battlePhase, P::postCombatPhase, P::drawPhase, P::standbyPhase,
          P::mainPhase},
         {"=== LUNAR TURN: P2 ===", "=== Veyra Cycle 1 Complete ===",
          "=== SOLAR TURN: P1 (goes first in Sun Phase) ==="},
         1,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        LoopHarness h;
        h.state().turnNumber = c.turn;
        h.state().currentPlayer = c.current;
        int aiMainPhases = 0;
        h.turns.isCurrentPlayerAI = [&h] { return h.state().currentPlayer == Player::player2; };
        h.turns.isPlayerAI = [](Player p) { return p == Player::player2; };
        h.turns.onAIMainPhase = [&] {
            ++aiMainPhases;
            return noWork();
        };
        const std::size_t hand1 = h.match.side(Player::player1).hand.size();
        const std::size_t hand2 = h.match.side(Player::player2).hand.size();

        // Outside a main phase it refuses.
        h.state().phase = GamePhase::drawPhase;
        auto refused = h.turns.processTurnFromMainPhase();
        EXPECT_TRUE(refused.isReady());
        EXPECT_FALSE(h.turns.isProcessing());
        h.state().phase = GamePhase::mainPhase;

        auto loop = h.turns.processTurnFromMainPhase();
        drain();
        ASSERT_TRUE(h.turns.isProcessing());
        // Beside a running loop it refuses too.
        auto beside = h.turns.processTurnFromMainPhase();
        EXPECT_TRUE(beside.isReady());
        if (c.current == Player::player1) {
            // No new entry into the main phase it stands in: it waits on END TURN.
            EXPECT_TRUE(h.phases.empty());
            EXPECT_TRUE(h.turns.waitingForMainPhaseEnd());
            // Lets five virtual seconds pass to show that the command, and not the clock, ends the
            // human's wait.
            h.advance(5s);
            EXPECT_TRUE(h.turns.waitingForMainPhaseEnd());
            EXPECT_TRUE(h.phases.empty());
            EXPECT_EQ(aiMainPhases, 0);
            h.turns.endMainPhase();
        }
        // Steps at most 200 times 100 ms, which is 20 virtual seconds, so a loop that never
        // arrives fails the check below instead of hanging. The cycle number is part of the
        // condition because the main phase picked up waits in the same way.
        for (int i = 0; i < 200 && !(h.turns.waitingForMainPhaseEnd() && h.state().turnNumber == c.turn + 1); ++i)
            h.advance(100ms);
        ASSERT_TRUE(h.turns.waitingForMainPhaseEnd());
        EXPECT_EQ(h.state().turnNumber, c.turn + 1);
        EXPECT_EQ(h.state().currentPlayer, Player::player1);
        EXPECT_EQ(h.phases, c.phases);
        std::vector<std::string> headings;
        for (const auto& line : h.lines)
            if (isHeading(line)) headings.push_back(line);
        // The cycle's side stays the same: no shift is announced.
        EXPECT_EQ(headings, c.headings);
        EXPECT_EQ(aiMainPhases, 1);
        // The main phase picked up draws nothing; every later turn draws one.
        EXPECT_EQ(h.match.side(Player::player1).hand.size(), hand1 + c.player1Draws);
        EXPECT_EQ(h.match.side(Player::player2).hand.size(), hand2 + c.player2Draws);
        h.turns.reset();
        drain();
        EXPECT_TRUE(loop.isReady());
    }
}

// Ends the match while the loop waits for a human. notifyGameOver acts only if the state already
// says gameOver, so the phase has to be set before the call.
TEST(WaitTest, GameOverFromOutsideReleasesTheHumanMainPhase) {
    LoopHarness h;
    auto loop = h.turns.processTurn();
    drain();
    ASSERT_TRUE(h.turns.waitingForMainPhaseEnd());
    h.turns.notifyGameOver();  // not game over yet: nothing
    EXPECT_EQ(h.phases.back(), GamePhase::mainPhase);

    auto hero = std::make_shared<UnitOnBoard>(makeUnitCard("Hero"), "hero", Player::player2, Position(1, 7));
    hero->currentHp = 0;
    h.match.side(Player::player2).championUnit = hero;
    h.state().phase = GamePhase::gameOver;
    h.turns.notifyGameOver();
    // Repeated before the loop has run again; game over must still be announced just once.
    h.turns.notifyGameOver();
    drain();
    EXPECT_TRUE(loop.isReady());
    EXPECT_FALSE(h.turns.isProcessing());
    EXPECT_EQ(h.state().phase, GamePhase::gameOver);
    EXPECT_EQ(std::count(h.phases.begin(), h.phases.end(), GamePhase::gameOver), 1);
    EXPECT_EQ(h.phases.size(), 4u);
    // No window after the main phase either.
    EXPECT_FALSE(h.responses.hasActiveWindow());
    // A match that is over cannot be started again: processTurn returns a finished task and the
    // manager stays idle.
    auto again = h.turns.processTurn();
    EXPECT_TRUE(again.isReady());
    EXPECT_FALSE(h.turns.isProcessing());
}

// Stops a loop at two kinds of suspension, an AI pause and a human wait, and starts a new one
// before the old has woken. On waking, the old loop must end without advancing either match.
TEST(LifetimeTest, ResetStopsALoopInAWaitOrPauseAndANewLoopIsLeftAlone) {
    for (bool ai : {false, true}) {
        SCOPED_TRACE(ai ? "AI pause" : "human wait");
        LoopHarness h;
        LogCapture console;
        h.turns.isCurrentPlayerAI = [ai] { return ai; };
        auto loop = h.turns.processTurn();
        drain();
        auto second = h.turns.processTurn();
        EXPECT_TRUE(second.isReady());
        EXPECT_TRUE(h.turns.isProcessing());
        const GamePhase phaseAtReset = h.state().phase;

        h.turns.reset();
        // A new match starts before the old loop has woken.
        Match next;
        h.turns.setGameState(next.state);
        // With no hook set, the current player counts as human, so the new loop reaches its main
        // phase without the clock being moved.
        h.turns.isCurrentPlayerAI = nullptr;
        auto fresh = h.turns.processTurn();
        drain();

        EXPECT_TRUE(loop.isReady());
        EXPECT_TRUE(console.contains("[TurnManager] Turn processing interrupted: Game reset"));
        // No virtual time has passed, so the old loop left its pause because of reset and not
        // because the pause ran out.
        EXPECT_EQ(h.pacer.virtualNow(), 0ms);
        EXPECT_EQ(h.state().phase, phaseAtReset);
        EXPECT_TRUE(h.turns.isProcessing());
        EXPECT_EQ(next.state->phase, GamePhase::mainPhase);
        EXPECT_TRUE(h.turns.waitingForMainPhaseEnd());
        EXPECT_EQ(next.side(Player::player1).hand.size(), 1u);
        EXPECT_FALSE(fresh.isReady());
        h.turns.reset();
        drain();
        EXPECT_TRUE(fresh.isReady());
        EXPECT_FALSE(h.turns.isProcessing());
    }
}

TEST(LifetimeTest, DestroyingTheTurnManagerMidWaitUnwindsTheLoop) {
    Pacer pacer{Pacer::Mode::manual};
    ResponseManager responses;
    Match match;
    // Held by pointer so that the manager can be destroyed while pacer and responses, which it was
    // given, are still alive.
    auto turns = std::make_unique<TurnManager>(responses, pacer);
    turns->setGameState(match.state);
    auto loop = turns->processTurn();
    drain();
    ASSERT_TRUE(turns->waitingForMainPhaseEnd());
    // This is the unique_ptr's reset, which destroys the manager in the middle of its wait, and
    // not TurnManager's own reset.
    turns.reset();
    drain();
    EXPECT_TRUE(loop.isReady());
    // responses outlives the manager, so a hook left on it could call into a destroyed object;
    // both must be empty by now.
    EXPECT_FALSE(responses.onLog);
    EXPECT_FALSE(responses.onWindowOpened);
}

}  // namespace
}  // namespace veyra::matchtest
