// The AI controller on a real GameManager: made by its factory, summoning and
// attacking through the match's own entry points, and stopping cleanly when a
// new match replaces the one it was playing.
#include <gtest/gtest.h>

#include <algorithm>

#include "../match/facade_fixture.h"
#include "ai/ai_controller.h"
#include "ai/ai_controller_factory.h"
#include "ai_test_support.h"
#include "async/async_errors.h"

namespace veyra {
namespace {

using matchtest::FacadeRig;
using Lines = std::vector<std::string>;

// A search from the end that may start no later than position 0 matches only at the front of a
// line. Callers can thus leave out what varies after it, such as rolls or positions.
std::size_t linesStartingWith(const Lines& lines, const std::string& prefix) {
    return static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

// Bob (player 2) in his main phase with Flow to spend and a knight in hand.
void bobsMainPhase(FacadeRig& rig) {
    // Writes the phase, the player and the hand straight into the state, so no turn start runs and
    // no card is drawn beside the knight.
    GameState& state = rig.state();
    state.phase = GamePhase::mainPhase;
    state.currentPlayer = Player::player2;
    PlayerState& bob = state.playerState(Player::player2);
    bob.flow = 2;  // the knight's cost: nothing left idle
    bob.maxFlow = 10;
    bob.hand = {ai_test::card("knight", {{"cost", 2}, {"stats", {{"hp", 6}, {"atk", 3}}}})};
}

TEST(AIControllerFactoryTest, MakesTheControllerForThePreset) {
    for (bool basic : {false, true}) {
        SCOPED_TRACE(basic);
        FacadeRig rig;
        // Set before start, which makes the controller; the configuration has to be in place by
        // then as well. Without setAIConfig the controller gets the idle preset, and the call
        // without arguments selects the basic one.
        rig.gm.aiControllerFactory = aiControllerFactory();
        if (basic) rig.gm.setAIConfig();
        rig.start(10, 10, Player::player2, true);
        ASSERT_NE(rig.gm.aiController(), nullptr);
        EXPECT_EQ(rig.gm.aiController()->aiPlayer(), Player::player2);
        EXPECT_EQ(rig.gm.aiController()->config(), basic ? AIConfig::basic() : AIConfig::idle());
    }
    // Seeded game managers give seeded controllers.
    FacadeRig a;
    FacadeRig b;
    for (FacadeRig* rig : {&a, &b}) {
        rig->gm.aiControllerFactory = aiControllerFactory();
        rig->start(10, 10, Player::player2, true);
    }
    EXPECT_EQ(a.gm.aiController()->seed(), b.gm.aiController()->seed());
}

TEST(AIControllerOnGameManagerTest, SummonsThroughTheActivationExecutor) {
    FacadeRig rig;
    bobsMainPhase(rig);
    AIController ai(Player::player2, AIConfig::basic(), rig.gm, nullptr, AIControllerOptions{5, &rig.pacer});
    ai_test::AILines lines;
    runTask(ai.processTurn());
    std::vector<UnitPtr> knights;
    for (const UnitPtr& unit : rig.state().getPlayerUnits(Player::player2))
        if (unit->card->id == "knight") knights.push_back(unit);
    // Stops the test here on an empty list, since front() below would then be undefined.
    ASSERT_EQ(knights.size(), 1u) << ::testing::PrintToString(lines.lines());
    EXPECT_LE(knights.front()->position.row, 2);
    // The spent Flow and the empty hand show that the match itself carried out the play, which the
    // log alone would not prove.
    EXPECT_EQ(rig.state().player2->flow, 0);
    EXPECT_TRUE(rig.state().player2->hand.empty());
    EXPECT_EQ(linesStartingWith(lines.lines(), "  -> SUCCESS! Summoned 1/2"), 1u);
}

// A big unit that asks for two of the side's units, as Demon Overlord does.
CardPtr demonCard() {
    // The filter keeps the champion and structures out of the count, so a side with one ordinary
    // unit is reported as having 1 of the 2 needed.
    return ai_test::card("demon", {{"cost", 5},
                                   {"stats", {{"hp", 14}, {"atk", 7}}},
                                   {"ai_tags", {{"role", "attacker"}, {"priority", 9}}},
                                   {"cast_cost",
                                    {{"type", "sacrifice_units"},
                                     {"count", 2},
                                     {"filter", {{"exclude_champion", true}, {"exclude_structure", true}}}}}});
}

// The summon gives up the side's weakest units through the activation a
// person's play uses; without units it can spare, the card is not tried and
// the Flow goes to the next card.
TEST(AIControllerOnGameManagerTest, ATributeUnitIsSummonedWithTheWeakestUnitsOrNotTried) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> ownUnits;  // cost, HP left of 6
        bool demonSummoned;
        std::vector<std::string> givenUp;  // the units' card ids
        const char* line;
    };
    // In the first case own2, of cost 2 at half its HP, goes along with own1 of cost 1, and the
    // healthy own0 of cost 3 stays. In the last case two units at full HP are worth 3 + 2 = 5.0,
    // which equals the demon's cost and is already too much.
    const Case cases[] = {
        {"three units: the two weakest go", {{3, 6}, {1, 6}, {2, 3}}, true, {"own1", "own2"}, "  -> Tributes: own2, own1"},
        {"one unit", {{1, 6}}, false, {}, "  -> Not enough units to tribute (need 2, have 1)"},
        {"two units worth the card", {{3, 6}, {2, 6}}, false, {}, "  -> Tributes worth too much (5.0 for cost 5)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FacadeRig rig;
        bobsMainPhase(rig);
        PlayerState& bob = *rig.state().player2;
        bob.flow = 7;
        // Keeps its own pointer to the knight, because the next statement replaces the hand that
        // holds it.
        const CardPtr knight = bob.hand.front();
        bob.hand = {demonCard(), knight};
        std::vector<UnitPtr> own;
        for (std::size_t i = 0; i < c.ownUnits.size(); ++i) {
            const auto [cost, hp] = c.ownUnits[i];
            const CardPtr card = ai_test::card("own" + std::to_string(i),
                                               {{"cost", cost}, {"stats", {{"hp", 6}, {"atk", 2}}}});
            own.push_back(rig.add(card, Player::player2, Position(4, static_cast<int>(3 + i))));
            // Lowered after the unit is on the board, so its card still says 6 and the unit counts
            // as hurt.
            own.back()->currentHp = hp;
        }
        AIController ai(Player::player2, AIConfig::basic(), rig.gm, nullptr, AIControllerOptions{5, &rig.pacer});
        ai_test::AILines lines;
        runTask(ai.processTurn());
        const Lines& log = lines.lines();
        EXPECT_EQ(linesStartingWith(log, c.line), 1u) << ::testing::PrintToString(log);
        // Holds in every case: a demon that cannot be paid for is dropped before an activation
        // starts, and one that is tried must bring tributes the match accepts.
        EXPECT_EQ(linesStartingWith(log, "  -> Activation failed"), 0u);

        std::vector<std::string> onBoard;
        for (const UnitPtr& unit : rig.state().getPlayerUnits(Player::player2)) onBoard.push_back(unit->card->id);
        const bool demonIn = std::count(onBoard.begin(), onBoard.end(), "demon") == 1;
        EXPECT_EQ(demonIn, c.demonSummoned);
        for (const UnitPtr& unit : own) {
            const bool givenUp = std::find(c.givenUp.begin(), c.givenUp.end(), unit->card->id) != c.givenUp.end();
            // Checks the units that must stay as well as those given up, so a demon that is not
            // summoned may not cost the side any unit.
            EXPECT_EQ(std::count(onBoard.begin(), onBoard.end(), unit->card->id), givenUp ? 0 : 1) << unit->card->id;
        }
        // The knight comes second either way; the demon's 5 Flow leaves it 2.
        EXPECT_EQ(std::count(onBoard.begin(), onBoard.end(), "knight"), 1);
        // From 7 Flow, demon and knight leave 7 - 5 - 2 = 0, and the knight alone leaves 7 - 2 =
        // 5.
        EXPECT_EQ(bob.flow, c.demonSummoned ? 0 : 5);
        EXPECT_EQ(ai.unitsSummonedThisTurn(), c.demonSummoned ? 2 : 1);
    }
}

TEST(AIControllerOnGameManagerTest, AttacksThroughTheGameManager) {
    FacadeRig rig;
    auto brute = matchtest::makeUnitCard("Brute", 12, 6, 9);
    brute->stats->slashAtk = 6;  // attack targets are offered by damage type
    brute->basicAttackManifests = std::vector<std::string>{"slash"};
    const UnitPtr fighter = rig.add(brute, Player::player2, Position(7, 7));
    const UnitPtr target = rig.add(matchtest::makeUnitCard("Pawn", 5, 1), Player::player1, Position(8, 7));
    // The fighter has to be the unit whose turn it is before processBattleUnit is called directly,
    // without a main phase.
    rig.makeCurrent(fighter);
    AIController ai(Player::player2, AIConfig::basic(), rig.gm, nullptr, AIControllerOptions{5, &rig.pacer});
    ai_test::AILines lines;
    runTask(ai.processBattleUnit(fighter));
    EXPECT_EQ(linesStartingWith(lines.lines(), "ATTACKING Pawn"), 1u) << ::testing::PrintToString(lines.lines());
    EXPECT_EQ(linesStartingWith(lines.lines(), "Attack successful!"), 1u);
    EXPECT_TRUE(fighter->hasAttacked);
    // Leaves the exact damage open. The test's own pointer keeps the pawn readable even if the hit
    // removes it from the board.
    EXPECT_LT(target->currentHp, 5);
}

TEST(AIControllerOnGameManagerTest, ANewMatchStopsTheAIInTheDisplayWait) {
    // With a manual pacer the turn moves only when the test advances the time, so it can be held
    // inside the display wait.
    FacadeRig rig(Pacer::Mode::manual);
    bobsMainPhase(rig);
    AIController ai(Player::player2, AIConfig::basic(), rig.gm, nullptr, AIControllerOptions{5, &rig.pacer});
    ai_test::AILines lines;
    auto running = ai.processTurn();
    rig.pacer.advance(std::chrono::milliseconds(700));  // the pause before the summon
    matchtest::drain();
    // Makes sure the turn has reached the wait this test is about; otherwise the new match would
    // interrupt some other pause and the checks below would prove less.
    ASSERT_EQ(linesStartingWith(lines.lines(), "  -> Activation started, waiting for display..."), 1u);

    rig.start();  // a new match: the old generation ends
    // Fetched after the restart, so that the checks read the new match and not the one the AI was
    // playing.
    GameState& fresh = rig.state();
    const auto freshFlow = fresh.player2->flow;
    // Far longer than the pending wait, so an old turn that was still alive would have time to
    // resume and act on the new match.
    rig.pacer.advance(std::chrono::milliseconds(10000));
    EXPECT_THROW(runTask(std::move(running)), GameReset);
    // The end of a match is no failure: the turn must log neither an error nor its usual closing
    // line, although the processing flag is down at the end.
    for (const auto& line : lines.lines()) {
        EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
        EXPECT_NE(line, "Processing flag reset to false");
    }
    EXPECT_EQ(linesStartingWith(lines.lines(), "  -> SUCCESS!"), 0u);
    // Unchanged Flow shows that the old turn did not charge the knight's cost of 2 to the new
    // match.
    EXPECT_EQ(fresh.player2->flow, freshFlow);
    for (const UnitPtr& unit : fresh.getPlayerUnits(Player::player2)) EXPECT_NE(unit->card->id, "knight");
    EXPECT_FALSE(ai.isProcessing());
}

}  // namespace
}  // namespace veyra
