/*
 * Runs the turn manager's battle phase with recording callbacks and checks who acts, in which
 * order, and what is logged. The harness's time is stepped by hand, so a turn started by
 * processTurn stays suspended until a test ends the main phases, advances the clock or answers a
 * wait. The callbacks fill counters that the assertions read next to the log lines. After a turn,
 * reset and drain let the suspended coroutine finish before the harness is used again or
 * destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/log.h"
#include "match_fixture.h"

namespace veyra::matchtest {
namespace {

QCoro::Task<> battleNoWork() { co_return; }

// The lines from the battle phase's heading to its closing line.
std::vector<std::string> battleLines(const std::vector<std::string>& lines) {
    // Collects the span with both of its border lines. A phase without units never writes the
    // closing line, so the post-combat heading also ends the span; it is tested before the push
    // and so stays out of the result.
    std::vector<std::string> out;
    bool inside = false;
    for (const auto& line : lines) {
        if (line == "=== POST-COMBAT PHASE ===") break;
        if (line == "Socket triggers now active") inside = true;
        if (inside) out.push_back(line);
        if (line == "Battle Phase complete") break;
    }
    return out;
}

// Brute and Weak tie at speed 4, and attack 6 beats 2; Alpha and Beta tie at speed 2 and attack 1,
// so the name decides. The Twins tie on all three keys, and player 1's comes first although it was
// added second. Wall is a building and Corpse has 0 HP, so ten of the twelve units remain.
TEST(BattleOrderTest, OrderByOwnSpeedThenAttackThenNameKeepingTies) {
    Match match;
    match.add("Slow", Player::player1, {10, 0}, 10, 3);
    match.add("Fast", Player::player2, {10, 1}, 10, 5);
    match.add("Brute", Player::player1, {10, 2}, 10, 4, 6);
    match.add("Weak", Player::player2, {10, 3}, 10, 4, 2);
    match.add("Beta", Player::player1, {10, 4}, 10, 2, 1);
    match.add("Alpha", Player::player2, {10, 5}, 10, 2, 1);
    match.add("Twin", Player::player2, {10, 6}, 10, 1, 1);
    match.add("Twin", Player::player1, {10, 7}, 10, 1, 1);
    auto buffed = match.add("Buffed", Player::player1, {10, 8}, 10, 0);
    // Speed bonuses from items and buffs do not count for the order. With the 20 added here Buffed
    // would lead the list, yet it is expected at speed 0 behind the Twins.
    buffed->itemSpeedBonus = 10;
    buffed->buffSpeedBonus = 10;
    match.add("Wall", Player::player1, {10, 9}, 10, 9, 0, UnitCategory::building);
    match.add("Corpse", Player::player2, {10, 10}, 0, 9);
    match.add("Hero", Player::player2, {10, 11}, 10, 0, 0, UnitCategory::champion);

    const auto order = TurnManager::buildSharedBattleOrder(*match.state);
    EXPECT_EQ(TurnManager::battleOrderText(order),
              "Fast(P2,5), Brute(P1,4), Weak(P2,4), Slow(P1,3), Alpha(P2,2), Beta(P1,2), Twin(P1,1), Twin(P2,1), "
              "Buffed(P1,0), Hero(P2,0)");
}

struct BattleFixture : ::testing::Test {
    BattleFixture() {
        h.turns.onBattlePhaseUnitTurn = [this](const UnitPtr& unit) { acted.push_back(unit->card->name); };
        h.turns.onWaitingForBattleAction = [this] { ++waits; };
        h.turns.waitForAnimations = [this] {
            ++animationWaits;
            return battleNoWork();
        };
        h.turns.onEndOfBattlePhase = [this] {
            ++endOfBattle;
            return battleNoWork();
        };
    }
    LoopHarness h;
    std::vector<std::string> acted;
    int waits = 0;
    int animationWaits = 0;
    int endOfBattle = 0;
};

TEST_F(BattleFixture, AiUnitsActByCallbackHumanUnitsWaitAndDeadUnitsAreSkipped) {
    // Both rounds expect the same play. With the slot empty the manager takes player 2 for the AI,
    // so the difference lies in the console lines.
    for (bool slotSet : {true, false}) {
        SCOPED_TRACE(slotSet ? "isPlayerAI set" : "isPlayerAI empty");
        LoopHarness& loop = h;
        // The rounds share one harness, so counters, log, board, phase and turn number go back to
        // their starting values; leftover units or lines would upset the second round's
        // expectations.
        acted.clear();
        waits = animationWaits = endOfBattle = 0;
        loop.lines.clear();
        loop.phases.clear();
        loop.state().units.clear();
        loop.state().phase = GamePhase::mainPhase;
        loop.state().turnNumber = 1;
        LogCapture console;
        auto squire = loop.match.add("Squire", Player::player1, {12, 6}, 10, 1);
        auto knight = loop.match.add("Knight", Player::player1, {12, 7}, 10, 3);
        loop.match.add("Orc", Player::player2, {2, 7}, 10, 5);
        loop.turns.isPlayerAI = slotSet ? std::function<bool(Player)>([](Player p) { return p == Player::player2; })
                                        : nullptr;
        std::vector<std::string> aiUnits;
        loop.turns.onAIBattleUnit = [&](UnitPtr unit) {
            aiUnits.push_back(unit->card->name);
            squire->currentHp = 0;  // killed before its turn comes
            return battleNoWork();
        };
        EXPECT_EQ(loop.turns.battleOrder().size(), 0u);
        loop.turns.skipBattleAction();  // nothing waits and no unit acts: no line
        auto task = loop.turns.processTurn();
        loop.endMainPhasesUntil(GamePhase::battlePhase);
        loop.advance(1s);

        ASSERT_TRUE(loop.turns.waitingForBattleAction());
        EXPECT_EQ(loop.turns.currentBattleUnit(), knight);
        EXPECT_EQ(loop.turns.currentBattleIndex(), 1);
        EXPECT_EQ(loop.state().currentPlayer, Player::player1);
        EXPECT_EQ(waits, 1);
        EXPECT_EQ(aiUnits, std::vector<std::string>{"Orc"});
        // Clearing the caller's list must leave the manager's order at three entries. The dead
        // Squire is still one of them, because the order is built when the phase starts and is not
        // trimmed afterwards.
        auto copy = loop.turns.battleOrder();
        copy.clear();
        EXPECT_EQ(loop.turns.battleOrder().size(), 3u);
        if (slotSet) {
            EXPECT_TRUE(console.contains("[TurnManager] Battle: Orc owner=Player.player2, isPlayerAI=true"));
            EXPECT_TRUE(console.contains("[TurnManager] Battle: Knight owner=Player.player1, isPlayerAI=false"));
        } else {
            EXPECT_TRUE(console.contains(
                "[TurnManager] WARNING: isPlayerAI callback not set! Falling back to P2=AI assumption"));
        }
        EXPECT_TRUE(console.contains("[TurnManager] Battle: Waiting for human to act with Knight"));

        // Skipping ends Knight's wait and writes "Knight waits"; the call after it finds no open
        // wait, so Knight's turn is not finished twice.
        loop.turns.skipBattleAction();
        loop.turns.completeBattleAction();  // the same wait: nothing further
        loop.advance(1s);
        EXPECT_EQ(battleLines(loop.lines),
                  (std::vector<std::string>{"Socket triggers now active", "=== BATTLE PHASE (All Units) ===",
                                            "Battle order: Orc(P2,5), Knight(P1,3), Squire(P1,1)",
                                            "--- Orc [P2] (Speed: 5) ---", "--- Knight [P1] (Speed: 3) ---",
                                            "Knight waits", "Squire is dead, skipping", "Battle Phase complete"}));
        EXPECT_EQ(acted, (std::vector<std::string>{"Orc", "Knight"}));
        EXPECT_EQ(animationWaits, 3);
        EXPECT_EQ(endOfBattle, 1);
        // The end of the phase clears the order, the index and the current unit, so the last
        // battle's values cannot be read after it.
        EXPECT_EQ(loop.turns.currentBattleUnit(), nullptr);
        EXPECT_EQ(loop.turns.currentBattleIndex(), 0);
        EXPECT_TRUE(loop.turns.battleOrder().empty());
        EXPECT_FALSE(loop.turns.waitingForBattleAction());
        loop.turns.reset();
        drain();
        EXPECT_TRUE(task.isReady());
    }
}

TEST_F(BattleFixture, NoUnitsToActSkipsTheRestOfThePhase) {
    // A building and a dead unit leave the order empty. The phase then ends without animation
    // waits, the end-of-battle callback or the closing line, and the turn still reaches
    // post-combat.
    h.match.add("Wall", Player::player1, {12, 7}, 10, 3, 0, UnitCategory::building);
    h.match.add("Corpse", Player::player2, {2, 7}, 0, 5);
    auto task = h.turns.processTurn();
    h.endMainPhasesUntil(GamePhase::postCombatPhase);
    EXPECT_EQ(battleLines(h.lines), (std::vector<std::string>{"Socket triggers now active",
                                                              "=== BATTLE PHASE (All Units) ===", "No units to act"}));
    EXPECT_EQ(endOfBattle, 0);
    EXPECT_EQ(animationWaits, 0);
    EXPECT_TRUE(h.logged("=== POST-COMBAT PHASE ==="));
    h.turns.reset();
    drain();
}

TEST_F(BattleFixture, BerserkUnitOfAHumanSideActsThroughItsCallbackWhenSet) {
    for (bool slotSet : {true, false}) {
        SCOPED_TRACE(slotSet ? "berserk slot set" : "berserk slot empty");
        LoopHarness loop;
        int berserkCalls = 0;
        int humanWaits = 0;
        loop.turns.onWaitingForBattleAction = [&] { ++humanWaits; };
        if (slotSet)
            loop.turns.onBerserkAction = [&](UnitPtr) {
                ++berserkCalls;
                return battleNoWork();
            };
        auto brute = loop.match.add("Brute", Player::player1, {12, 7}, 10, 2);
        // With the callback set, the callback acts for Brute and nobody waits. Without it Brute
        // waits for the human as usual, and the BERSERKED line is missing too.
        brute->statuses.push_back("berserk");
        auto task = loop.turns.processTurn();
        loop.endMainPhasesUntil(GamePhase::battlePhase);
        loop.advance(1s);
        EXPECT_EQ(berserkCalls, slotSet ? 1 : 0);
        EXPECT_EQ(humanWaits, slotSet ? 0 : 1);
        EXPECT_EQ(loop.logged("Brute is BERSERKED!"), slotSet);
        EXPECT_EQ(loop.turns.waitingForBattleAction(), !slotSet);
        loop.turns.reset();
        drain();
        EXPECT_TRUE(task.isReady());
    }
}

TEST_F(BattleFixture, ScenarioModeRunsTheBattleAloneButNeverBesideALoop) {
    h.turns.processBattlePhaseOnly();
    EXPECT_EQ(h.lines, std::vector<std::string>{"No units to act in battle phase"});
    h.lines.clear();

    auto knight = h.match.add("Knight", Player::player1, {12, 7}, 10, 3);
    h.match.add("Orc", Player::player2, {2, 7}, 10, 5);
    auto loop = h.turns.processTurn();
    drain();
    ASSERT_TRUE(h.turns.waitingForMainPhaseEnd());
    // The turn loop is parked at the end of the main phase. Initializing still builds the order
    // and writes two lines, but the battle run refuses at once; those two lines being the last
    // shows that it logged nothing.
    h.turns.initializeBattlePhase();
    auto refused = h.turns.processBattlePhaseOnly();
    EXPECT_TRUE(refused.isReady());
    EXPECT_EQ(std::vector<std::string>(h.lines.end() - 2, h.lines.end()),
              (std::vector<std::string>{"Battle Phase initialized with 2 units",
                                        "Battle order: Orc(P2,5), Knight(P1,3)"}));

    // Ends the parked loop, without which the scenario run below would be refused like the one
    // above.
    h.turns.reset();
    drain();
    ASSERT_TRUE(loop.isReady());
    h.lines.clear();
    h.phases.clear();
    h.state().phase = GamePhase::battlePhase;
    LogCapture console;
    h.turns.initializeBattlePhase();
    auto battle = h.turns.processBattlePhaseOnly();
    drain();
    EXPECT_TRUE(h.turns.isProcessing());
    // At 599 ms nobody waits yet. The next 1 + 200 ms, 800 in total, bring the phase past Orc, who
    // asks for no human action, to Knight.
    h.advance(599ms);
    EXPECT_FALSE(h.turns.waitingForBattleAction());
    h.advance(1ms + 200ms);
    EXPECT_TRUE(h.turns.waitingForBattleAction());
    EXPECT_EQ(h.turns.currentBattleUnit(), knight);
    h.turns.completeBattleAction();
    drain();
    h.advance(200ms + 500ms);
    EXPECT_TRUE(battle.isReady());
    EXPECT_FALSE(h.turns.isProcessing());
    EXPECT_EQ(h.lines, (std::vector<std::string>{"Battle Phase initialized with 2 units",
                                                 "Battle order: Orc(P2,5), Knight(P1,3)",
                                                 "Socket triggers now active", "=== BATTLE PHASE (Scenario Mode) ===",
                                                 "--- Orc [P2] (Speed: 5) ---", "--- Knight [P1] (Speed: 3) ---",
                                                 "Battle Phase complete"}));
    // Scenario mode reports no phase change and writes none of the isPlayerAI or human-wait
    // console lines, while the end-of-battle callback still runs once.
    EXPECT_TRUE(h.phases.empty());
    EXPECT_EQ(endOfBattle, 1);
    EXPECT_FALSE(console.containsSubstring("isPlayerAI"));
    EXPECT_FALSE(console.containsSubstring("Waiting for human"));
}

}  // namespace
}  // namespace veyra::matchtest
