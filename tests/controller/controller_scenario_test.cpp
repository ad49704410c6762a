/*
 * Builds games from hand-made scenarios and steps the harness clock to check when the controller's
 * loop starts, waits for a person and moves on. A test passes the scenario's definition and
 * catalogue to the harness and calls initialize; most then advance time, because the loop takes
 * its first step 100 ms later. Input arrives through calls such as endTurn, onWaitBattleAction or
 * a started move, and the outcome is read from the game state, humanWait and the selection. The
 * disposal test checks that a move in progress and further notifications stop.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controller_harness.h"
#include "model/match/player_state.h"

namespace veyra {
namespace {

using namespace controllertest;

// A scenario unit refers to its card with "card_" in front, so "Knight" here is "card_Knight" in a
// definition, and the two must change together.
CardPtr fighter(const std::string& name, std::int64_t speed, std::int64_t atk, std::int64_t range) {
    auto card = makeCard(name, "unit", 10);
    card->stats->speed = speed;
    // Two is enough for the knight's move from (10, 7) to (9, 8) in the tests below.
    card->stats->move = 2;
    card->stats->atk = atk;
    card->stats->attackRange = range;
    // A fighter with no attack, such as the Brute with atk 0, keeps the manifest list makeCard
    // gave it.
    if (atk > 0) card->stats->basicAttackManifests = {"crush"};
    return card;
}

// A battle-phase scenario: player 1's fast knight, and optionally an enemy
// brute next to the knight's goal.
struct BattleScenario {
    CardCatalogue catalogue = smallCatalogue();
    // Filled by the constructor but still open to change until the harness gets it: the main-phase
    // test overwrites the start phase and turn number there.
    std::shared_ptr<ScenarioDefinition> definition = std::make_shared<ScenarioDefinition>();

    explicit BattleScenario(bool enemyNearGoal, bool aiEnabled = false) {
        // Speed 9 against the brute's 1 gives the knight the first battle turn, which the tests
        // rely on when they expect it as the current unit.
        catalogue.add(fighter("Knight", 9, 3, 1));
        catalogue.add(fighter("Brute", 1, 0, 0));
        definition->startPhase = GamePhase::battlePhase;
        definition->turnNumber = 4;
        definition->aiEnabled = aiEnabled;
        definition->units.push_back({Position{10, 7}, "card_Knight", Player::player1});
        // (8, 8) borders the knight's goal (9, 8) and so lies within its attack range of 1, while
        // (3, 3) is far out of reach. This choice alone decides whether the knight has something
        // left to do after its move.
        const Position brute = enemyNearGoal ? Position{8, 8} : Position{3, 3};
        definition->units.push_back({brute, "card_Brute", Player::player2});
    }
};

// Returns null for an empty cell. It uses find because operator[] would insert an entry for the
// missing cell and so change the board under test.
UnitPtr unitAt(GameState& game, Position cell) {
    const auto found = game.units.find(cell);
    return found == game.units.end() ? nullptr : found->second;
}

TEST(ControllerScenarioTest, AppliesTheScenarioAndStartsItsBattleAfterAHundredMilliseconds) {
    BattleScenario scenario(false);
    ControllerHarness h(GameModeConfig::scenario(scenario.definition), 5, scenario.catalogue);
    h.initialize();
    EXPECT_EQ(h.c().errorMessage(), std::nullopt);
    // The phase and turn number come straight from the definition during initialize; the
    // announcement checked below is the loop's own work and comes later.
    EXPECT_EQ(h.game().phase, GamePhase::battlePhase);
    EXPECT_EQ(h.game().turnNumber, 4);
    ASSERT_NE(unitAt(h.game(), {10, 7}), nullptr);
    EXPECT_FALSE(h.c().showingPreBattleIntro());
    // 99 ms and then 1 ms pin the start to exactly 100 ms: an earlier start fails the first check,
    // a later one the second.
    h.advance(99ms);
    EXPECT_EQ(h.c().course().announcedPhase, std::nullopt);
    h.advance(1ms);
    EXPECT_EQ(h.c().course().announcedPhase, GamePhase::battlePhase);
}

TEST(ControllerScenarioTest, AppliedUnitsReceiveTheirNeighboursAuras) {
    CardCatalogue catalogue = smallCatalogue();
    // The fighter is copied into a CardModel of its own so that the aura can be added to its
    // effects before it enters the catalogue.
    auto banner = std::make_shared<CardModel>(*fighter("Banner", 1, 1, 1));
    CardEffect aura;
    aura.trigger = "passive";
    aura.effect = "aura_atk_boost";
    aura.target = "adjacent_allies";
    aura.value = Json(2);
    banner->effects.push_back(aura);
    catalogue.add(banner);
    catalogue.add(fighter("Squire", 1, 3, 1));
    auto definition = std::make_shared<ScenarioDefinition>();
    definition->units.push_back({Position{10, 7}, "card_Banner", Player::player1});
    // This squire stands beside the banner on the same side. The one at (3, 3) uses the same card
    // but is an enemy and far away, so it shows the attack without the aura.
    definition->units.push_back({Position{10, 8}, "card_Squire", Player::player1});
    definition->units.push_back({Position{3, 3}, "card_Squire", Player::player2});

    ControllerHarness h(GameModeConfig::scenario(definition), 5, catalogue);
    h.initialize();
    ASSERT_EQ(h.c().errorMessage(), std::nullopt);
    const UnitPtr neighbour = unitAt(h.game(), {10, 8});
    const UnitPtr faraway = unitAt(h.game(), {3, 3});
    ASSERT_NE(neighbour, nullptr);
    ASSERT_NE(faraway, nullptr);
    // Base attack 3 plus the aura's 2 gives 5. No time has been advanced, so the aura must already
    // be applied by the end of initialize.
    EXPECT_EQ(neighbour->effectiveAtkWithItems(), 5);
    EXPECT_EQ(faraway->effectiveAtkWithItems(), 3);
}

TEST(ControllerScenarioTest, MoveThatLeavesNothingToDoEndsTheUnitsTurn) {
    BattleScenario scenario(false);
    ControllerHarness h(GameModeConfig::scenario(scenario.definition), 5, scenario.catalogue);
    h.initialize();
    h.advance(100ms);
    // The first 100 ms start the loop; after 2000 ms more it has reached the knight's turn. Later
    // tests cover both with a single step of 2100 ms.
    h.advance(2000ms);
    const UnitPtr knight = unitAt(h.game(), {10, 7});
    ASSERT_EQ(h.c().currentBattleUnit(), knight);
    EXPECT_EQ(h.c().selection().selectedUnit(), knight);
    h.start(moveAndRecord(&h.c(), knight, Position{9, 8}));
    // Long enough for the movement to finish, since the new position is only visible after the
    // animation.
    h.advance(1000ms);
    EXPECT_EQ(knight->position, (Position{9, 8}));
    EXPECT_TRUE(h.errors.empty());
    // Skipped: the loop went on to the next unit, the selection is cleared.
    EXPECT_NE(h.c().currentBattleUnit(), knight);
    EXPECT_NE(h.c().selection().currentBattleUnit, knight);
    EXPECT_FALSE(h.c().selection().showMoves);
}

TEST(ControllerScenarioTest, MoveNextToAnEnemyKeepsTheUnitSelected) {
    BattleScenario scenario(true);
    ControllerHarness h(GameModeConfig::scenario(scenario.definition), 5, scenario.catalogue);
    h.initialize();
    h.advance(100ms);
    h.advance(2000ms);
    const UnitPtr knight = unitAt(h.game(), {10, 7});
    ASSERT_EQ(h.c().currentBattleUnit(), knight);
    // Same move as in the test before, but now the brute at (8, 8) is in range at the goal. An
    // attack is still open, so the unit must stay current and selected.
    h.start(moveAndRecord(&h.c(), knight, Position{9, 8}));
    h.advance(1000ms);
    EXPECT_EQ(knight->position, (Position{9, 8}));
    EXPECT_EQ(h.c().currentBattleUnit(), knight);
    EXPECT_EQ(h.c().selection().selectedUnit(), knight);
}

TEST(ControllerScenarioTest, WithAIOffAnAIUnitPassesAfterAHundredMilliseconds) {
    BattleScenario scenario(false, false);
    ControllerHarness h(GameModeConfig::scenario(scenario.definition), 5, scenario.catalogue);
    h.initialize();
    const UnitPtr brute = unitAt(h.game(), {3, 3});
    bool done = false;
    // Runs the AI unit's turn directly instead of waiting for the loop to reach the brute; done
    // turns true when that call has finished.
    h.start(runAndFlag(h.c().processAIBattleUnit(brute), &done));
    h.advance(99ms);
    EXPECT_FALSE(done);
    h.advance(1ms);
    EXPECT_TRUE(done);
}

TEST(ControllerScenarioTest, WithAIOffTheAISidesMainPhasePassesAfterAHundredMillisecondsDoingNothing) {
    BattleScenario scenario(false, false);
    ControllerHarness h(GameModeConfig::scenario(scenario.definition), 5, scenario.catalogue);
    h.initialize();
    h.game().currentPlayer = Player::player2;
    PlayerState& ai = h.game().playerState(Player::player2);
    // Flow to spend makes the later check meaningful: a side that played a card would not still
    // have 10.
    ai.flow = 10;
    // Hand and board sizes are copied now, because ai refers to the live state and would show any
    // change on both sides of the comparison.
    const std::size_t hand = ai.hand.size();
    const std::size_t units = h.game().units.size();
    bool done = false;
    h.start(runAndFlag(h.c().processAIMainPhase(), &done));
    h.advance(99ms);
    EXPECT_FALSE(done);
    h.advance(1ms);
    EXPECT_TRUE(done);
    EXPECT_EQ(ai.hand.size(), hand);
    EXPECT_EQ(ai.flow, 10);
    EXPECT_EQ(h.game().units.size(), units);
}

// After the scenario's one battle phase the match plays on: the cycle closes
// and the next one reaches the person's main phase, which END TURN ends.
TEST(ControllerScenarioTest, AfterItsBattlePhaseTheScenarioPlaysOnIntoTheNextCycle) {
    BattleScenario scenario(false);
    ControllerHarness h(GameModeConfig::scenario(scenario.definition), 5, scenario.catalogue);
    h.initialize();
    EXPECT_EQ(h.c().humanWait(), HumanWait::none);
    h.advance(2100ms);
    const UnitPtr knight = unitAt(h.game(), {10, 7});
    ASSERT_EQ(h.c().currentBattleUnit(), knight);
    EXPECT_EQ(h.c().humanWait(), HumanWait::battleTurn);
    EXPECT_FALSE(h.c().canPass());
    h.c().pass();  // no wait of a pass: nothing
    EXPECT_EQ(h.c().humanWait(), HumanWait::battleTurn);
    // Ends the knight's battle turn without an action, which lets the loop finish the cycle.
    h.c().onWaitBattleAction();
    // Steps until the person is asked again, for at most 600 steps of 100 ms, or 60 s of harness
    // time. The bound keeps a stalled loop from hanging the test; the check after it then reports
    // the phase it stopped in.
    for (int i = 0; i < 600 && h.c().humanWait() != HumanWait::mainPhase; ++i) h.advance(100ms);
    ASSERT_EQ(h.c().humanWait(), HumanWait::mainPhase) << toString(h.game().phase);
    // Turn 4 was a moon cycle; turn 5 is one too, so player 2 went first.
    EXPECT_EQ(h.game().turnNumber, 5);
    EXPECT_EQ(h.game().phase, GamePhase::mainPhase);
    EXPECT_EQ(h.game().currentPlayer, Player::player1);
    EXPECT_FALSE(h.c().canPass());
    h.c().endTurn();
    // A short step gives the loop the chance to act on endTurn, so the wait must be gone before
    // the next search begins.
    h.advance(16ms);
    EXPECT_NE(h.c().humanWait(), HumanWait::mainPhase);
    for (int i = 0; i < 600 && h.c().humanWait() != HumanWait::battleTurn; ++i) h.advance(100ms);
    EXPECT_EQ(h.c().humanWait(), HumanWait::battleTurn);
    // The knight has not moved and is still the fastest, so the battle of turn 5 reaches it first
    // again.
    EXPECT_EQ(h.c().currentBattleUnit(), knight);
    EXPECT_EQ(h.game().phase, GamePhase::battlePhase);
    EXPECT_EQ(h.game().turnNumber, 5);
}

// A scenario set up in the person's main phase used to stand still there for
// good: nothing ran the loop, so END TURN ended nothing. The loop now picks up
// in that main phase: END TURN leads through the AI's turn (its AI off, it
// passes) into the battle phase, and on into the next cycle.
TEST(ControllerScenarioTest, AScenarioStartingInTheMainPhasePlaysOnAfterEndTurn) {
    BattleScenario scenario(false);
    // Must happen before the harness is built, so that initialize already sees the main phase.
    scenario.definition->startPhase = GamePhase::mainPhase;
    scenario.definition->turnNumber = 1;
    ControllerHarness h(GameModeConfig::scenario(scenario.definition), 5, scenario.catalogue);
    h.initialize();
    ASSERT_EQ(h.c().errorMessage(), std::nullopt);
    EXPECT_EQ(h.game().phase, GamePhase::mainPhase);
    EXPECT_EQ(h.game().currentPlayer, Player::player1);
    EXPECT_EQ(h.c().humanWait(), HumanWait::none);
    h.advance(99ms);
    EXPECT_EQ(h.c().humanWait(), HumanWait::none);
    h.advance(1ms);
    // The person is already in this main phase: no banner, END TURN ends it.
    EXPECT_EQ(h.c().humanWait(), HumanWait::mainPhase);
    EXPECT_EQ(h.c().course().announcedPhase, std::nullopt);
    EXPECT_TRUE(h.c().turnProcessingStarted());
    // Both hand sizes are taken before END TURN, so that a draw in the rest of this cycle shows as
    // a difference of one.
    const std::size_t aiHand = h.game().playerState(Player::player2).hand.size();
    const std::size_t humanHand = h.game().playerState(Player::player1).hand.size();

    h.c().endTurn();
    h.advance(16ms);
    EXPECT_NE(h.c().humanWait(), HumanWait::mainPhase);
    for (int i = 0; i < 600 && h.c().humanWait() != HumanWait::battleTurn; ++i) h.advance(100ms);
    ASSERT_EQ(h.c().humanWait(), HumanWait::battleTurn) << toString(h.game().phase);
    const UnitPtr knight = unitAt(h.game(), {10, 7});
    EXPECT_EQ(h.c().currentBattleUnit(), knight);
    EXPECT_EQ(h.game().phase, GamePhase::battlePhase);
    EXPECT_EQ(h.game().turnNumber, 1);
    // The AI side had its turn of this cycle (it drew); the person did not
    // draw again.
    EXPECT_EQ(h.game().playerState(Player::player2).hand.size(), aiHand + 1);
    EXPECT_EQ(h.game().playerState(Player::player1).hand.size(), humanHand);

    h.c().onWaitBattleAction();
    for (int i = 0; i < 600 && h.c().humanWait() != HumanWait::mainPhase; ++i) h.advance(100ms);
    ASSERT_EQ(h.c().humanWait(), HumanWait::mainPhase) << toString(h.game().phase);
    EXPECT_EQ(h.game().turnNumber, 2);
    EXPECT_EQ(h.game().currentPlayer, Player::player1);
    // One card more than at the start of turn 1: the person draws for turn 2, and just once.
    EXPECT_EQ(h.game().playerState(Player::player1).hand.size(), humanHand + 1);
}

TEST(ControllerScenarioTest, DisposeDuringAHumanBattleWaitAndAMoveStopsEverything) {
    BattleScenario scenario(false);
    ControllerHarness h(GameModeConfig::scenario(scenario.definition), 5, scenario.catalogue);
    h.initialize();
    h.advance(2100ms);
    const UnitPtr knight = unitAt(h.game(), {10, 7});
    ASSERT_EQ(h.c().currentBattleUnit(), knight);
    h.start(moveAndRecord(&h.c(), knight, Position{9, 8}));
    // 50 ms leaves the move unfinished. The check that follows makes sure of it, as disposing
    // after the animation would prove nothing.
    h.advance(50ms);
    ASSERT_TRUE(h.c().movementAnimator()->isAnimating());
    h.c().dispose();
    EXPECT_FALSE(h.c().movementAnimator()->isAnimating());
    // Counted after dispose, so a notification sent by dispose itself is allowed; those that come
    // later are not.
    const int before = h.notifications;
    h.advance(5000ms);
    EXPECT_EQ(h.notifications, before);
    // The interrupted move leaves the knight on its starting cell, as the position is not changed
    // ahead of the animation.
    EXPECT_EQ(knight->position, (Position{10, 7}));
    // Time runs on once more with the controller destroyed, so work still waiting on the clock
    // would show up here if it reached into the dead object.
    h.controller.reset();
    h.advance(5000ms);
}

}  // namespace
}  // namespace veyra
