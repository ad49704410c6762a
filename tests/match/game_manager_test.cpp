/*
 * Follows a GameManager from before its first match to its destruction: the opening deal, the AI
 * controller, set-up, a win in combat, a restart, teardown with work pending, unit ids and a
 * summon. Most tests go through FacadeRig, whose constructor has already started a match; those
 * about a missing match or destruction build the manager directly. Asynchronous work is started
 * with detach and moved on by drain, and waits on time follow the Pacer, which the destruction
 * test sets to manual and advances by hand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat_fixture.h"
#include "facade_fixture.h"
#include "feedback/game_action_log.h"
#include "model/match/win_conditions.h"

namespace veyra {
// The AI layer's controller, as far as these tests need one.
class AIController {
public:
    AIController(Player player, AIConfigPreset preset) : player(player), preset(preset) {}
    Player player;
    AIConfigPreset preset;
};
}  // namespace veyra

namespace veyra::matchtest {
namespace {

using P = Player;

// With ten cards player 1 gets a hand of 4; a deck of 2 gives a hand of 2, so a short deck
// shortens the deal and does not fail. Player 2 keeps the default deck and gets 4 in both cases.
TEST(GameManagerStartTest, InitializeGameDealsTheOpeningState) {
    struct Case {
        int deck1;
        std::size_t hand1;
    };
    for (const Case& c : {Case{10, 4}, Case{2, 2}}) {
        SCOPED_TRACE(c.deck1);
        FacadeRig rig(Pacer::Mode::instant, c.deck1);
        const GameState& state = rig.state();
        EXPECT_EQ(state.player1->hand.size(), c.hand1);
        EXPECT_EQ(state.player2->hand.size(), 4u);
        for (const auto& side : {state.player1, state.player2}) {
            EXPECT_EQ(side->flow, 3);
            EXPECT_EQ(side->maxFlow, 10);
            EXPECT_TRUE(side->openingFlowDealt);
        }
        EXPECT_EQ(state.currentPlayer, P::player1);
        EXPECT_TRUE(rig.gm.isInMulliganPhase());
        EXPECT_FALSE(rig.gm.isInSetup());
        EXPECT_EQ(state.gameLog, (std::vector<std::string>{
                                     "Game started!", "Mulligan phase - review your hand, then place Champion and Castle"}));
        EXPECT_EQ(rig.gm.getPlayerName(P::player2), "Bob");
        EXPECT_EQ(rig.gm.aiController(), nullptr);
    }
}

TEST(GameManagerStartTest, TheAIControllerComesFromTheFactoryInDebugModeOnly) {
    struct Case {
        std::string label;
        bool factory;
        bool debugMode;
        bool basic;
        bool made;
    };
    const std::vector<Case> cases = {
        {"no debug mode", true, false, false, false},
        {"debug mode, skip preset", true, true, false, true},
        {"debug mode after setAIConfig", true, true, true, true},
        {"debug mode without a factory", false, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        FacadeRig rig;
        if (c.factory)
            rig.gm.aiControllerFactory = [&](GameManager& gm, Player player, AIConfigPreset preset) {
                EXPECT_EQ(&gm, &rig.gm);
                return std::make_shared<AIController>(player, preset);
            };
        if (c.basic) rig.gm.setAIConfig();
        // The rig's constructor has already started one match without debug mode. The factory and
        // preset are set after that, so this second start is the one being judged. Its preset is
        // skip unless setAIConfig was called first, and then basic.
        rig.start(10, 10, P::player1, c.debugMode);
        ASSERT_EQ(rig.gm.aiController() != nullptr, c.made);
        if (!c.made) continue;
        EXPECT_EQ(rig.gm.aiController()->player, P::player1);
        EXPECT_EQ(rig.gm.aiController()->preset, c.basic ? AIConfigPreset::basic : AIConfigPreset::skip);
    }
}

// Player 1 is the AI side, so the human here is player 2. The test places a champion and a castle
// for player 2 alone, yet set-up then ends, which means the manager handled player 1's side
// itself.
TEST(GameManagerStartTest, SetUpWithAHumanPlayerTwoEndsInTheDrawPhaseWithPlayerOneFirst) {
    FacadeRig rig(Pacer::Mode::instant, 10, 10, P::player1, true);
    rig.gm.endMulliganPhase();
    EXPECT_TRUE(rig.gm.isInSetup());
    const auto& log = rig.state().gameLog;
    EXPECT_NE(std::find(log.begin(), log.end(), "Setup Phase: Place your Champion"), log.end());
    EXPECT_TRUE(rig.state().player1->hasUsedMulligan);
    ASSERT_EQ(rig.state().currentPlayer, P::player2);
    EXPECT_EQ(rig.gm.placeChampionDuringSetup(rig.gm.getValidChampionPositions().front()), std::nullopt);
    EXPECT_EQ(rig.gm.placeCastleDuringSetup(rig.gm.getValidCastlePositions().front()), std::nullopt);
    EXPECT_EQ(rig.state().phase, GamePhase::drawPhase);
    EXPECT_EQ(rig.state().gameLog.back(), "Alice goes first");
    // A second end of the mulligan changes nothing.
    rig.gm.endMulliganPhase();
    EXPECT_EQ(rig.state().phase, GamePhase::drawPhase);
}

TEST(GameManagerStartTest, AChampionKilledInCombatEndsTheMatchWithItsReason) {
    FacadeRig rig;
    GameActionLog actionLog;
    rig.state().actionLog = &actionLog;
    auto raider = rig.add(fighterCard("Raider", 20, 9), P::player1, {7, 7});
    raider->speed = 9;
    auto queen = rig.add(fighterCard("Queen", 5, 0), P::player2, {6, 7}, UnitCategory::champion);
    // The add call puts the queen on the board and no more. The side's championUnit is set by hand
    // because this match has skipped set-up, and her death must count as the fall of Bob's
    // champion.
    rig.state().player2->championUnit = queen;
    rig.makeCurrent(raider);

    // No drain follows, so the phase, the game log and the action log must be final when the call
    // returns.
    EXPECT_EQ(rig.gm.attackWithUnit(raider, queen), std::nullopt);
    EXPECT_EQ(rig.state().phase, GamePhase::gameOver);
    EXPECT_EQ(rig.state().gameLog.back(), std::string("Bob") + kChampionDefeatedSuffix);
    ASSERT_GE(actionLog.size(), 1u);
    EXPECT_EQ(actionLog.actions().back().text, "Alice wins!");
    EXPECT_EQ(actionLog.actions().back().details, std::string("Bob") + kChampionDefeatedSuffix);
    rig.state().actionLog = nullptr;
}

// Parks the first match's turn loop at the end of its main phase, starts a second match over it,
// then drains. Whatever is left of the first loop could run in those drains; the new match must
// still show its mulligan phase and just its two opening lines.
TEST(GameManagerStartTest, ASecondMatchNeverHearsFromTheFirstLoop) {
    FacadeRig rig;
    auto firstState = rig.gm.gameState();
    // The rig opens in the mulligan phase; moving to the draw phase by hand lets the turn loop run
    // without set-up.
    firstState->phase = GamePhase::drawPhase;
    detach(rig.gm.startTurnProcessing(), "test");
    drain();
    ASSERT_TRUE(rig.gm.turnManager().waitingForMainPhaseEnd());

    rig.start();
    drain();
    drain();
    EXPECT_NE(rig.gm.gameState(), firstState);
    EXPECT_FALSE(rig.gm.turnManager().isProcessing());
    EXPECT_EQ(rig.state().phase, GamePhase::mulligan);
    EXPECT_EQ(rig.state().gameLog, (std::vector<std::string>{
                                       "Game started!", "Mulligan phase - review your hand, then place Champion and Castle"}));
}

TEST(GameManagerStartTest, CommandsBeforeTheFirstMatchAreRefused) {
    LogCapture capture;
    GameManager gm;
    auto unit = std::make_shared<UnitOnBoard>(makeUnitCard("Lost"), "u", P::player1, Position(1, 1));
    EXPECT_EQ(gm.moveUnit(unit, Position(1, 2)), "No match in progress");
    EXPECT_EQ(gm.playCard(unit->card, Position(1, 2)), "No match in progress");
    EXPECT_EQ(runTask(gm.attackWithUnitAnimated(unit, unit)), "No match in progress");
    gm.endMulliganPhase();
    EXPECT_TRUE(capture.contains("[GameManager] moveUnit called before initializeGame"));
    EXPECT_TRUE(capture.contains("[GameManager] endMulliganPhase called before initializeGame"));
}

// A unit whose attack animation lands after 200 ms and ends after 400 ms.
std::shared_ptr<CardModel> slowAttacker() {
    auto card = fighterCard("Slow", 20, 9);
    card->stats->speed = 9;
    card->vfxConfig = Json{{"attack", {{"vfx_id", "slash"}, {"duration_ms", 400}}}};
    return card;
}

TEST(GameManagerLifetimeTest, DestroyingTheManagerWhileWorkWaitsIsClean) {
    struct Case {
        std::string label;
        std::function<void(GameManager&, const UnitPtr& attacker, const UnitPtr& defender)> begin;
    };
    const std::vector<Case> cases = {
        {"an animated attack before its blow",
         [](GameManager& gm, const UnitPtr& a, const UnitPtr& d) {
             // Detached with the manager's lifetimeToken, which ties the pending work to the
             // object about to be destroyed.
             detach(gm.attackWithUnitAnimated(a, d), "test", gm.lifetimeToken());
         }},
        {"a plain attack's award",
         [](GameManager& gm, const UnitPtr& a, const UnitPtr& d) { EXPECT_EQ(gm.attackWithUnit(a, d), std::nullopt); }},
        {"a berserk unit's pause",
         [](GameManager& gm, const UnitPtr& a, const UnitPtr&) {
             a->statuses.push_back("berserk");
             detach(gm.battleActionExecutor()->executeBerserkAction(a), "test", gm.lifetimeToken());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        LogCapture capture;
        Pacer pacer(Pacer::Mode::manual);
        FakeClock clock;
        IdGenerator ids(clock);
        // Built without FacadeRig, since the manager must be destroyed in mid-test and the rig
        // holds it as a member. The pacer is declared earlier and outlives it, as it is advanced
        // again after gm.reset().
        auto gm = std::make_unique<GameManager>(GameManager::Options{.seed = 3}, pacer, ids);
        gm->initializeGame(makeUnitCard("King", 30), makeDeck("a", 5), "Alice", makeUnitCard("Queen", 30),
                           makeDeck("b", 5), "Bob");
        gm->turnManager().isPlayerAI = [](Player) { return false; };
        GameState& state = *gm->gameState();
        auto attackerCard = slowAttacker();
        auto attacker = std::make_shared<UnitOnBoard>(attackerCard, "slow", P::player1, Position(7, 7));
        auto defender = std::make_shared<UnitOnBoard>(fighterCard("Target", 5, 0), "target", P::player2, Position(6, 7));
        state.units.insert_or_assign(attacker->position, attacker);
        state.units.insert_or_assign(defender->position, defender);
        gm->turnManager().initializeBattlePhase();
        detach(gm->turnManager().processBattlePhaseOnly(), "test");
        drain();
        ASSERT_EQ(gm->turnManager().currentBattleUnit(), attacker);
        state.phase = GamePhase::battlePhase;

        c.begin(*gm, attacker, defender);
        drain();
        // The slow attack lands at 200 ms and ends at 400 ms, so at 100 ms its blow is still to
        // come when the manager goes. The further 2000 ms passes both marks, giving leftover waits
        // their chance to run; a "gained" line in the capture would betray one.
        pacer.advance(std::chrono::milliseconds(100));
        gm.reset();
        pacer.advance(std::chrono::milliseconds(2000));
        drain();
        // Nothing of the match ran after its end.
        EXPECT_FALSE(capture.containsSubstring("gained"));
    }
}

// The clock is frozen and both cards are named Pawn, so neither time nor name can tell the two
// units apart; the ids must differ by something else behind the shared player1_unit_ prefix.
TEST(GameManagerIdsTest, DirectPlaysWithinOneFrozenMillisecondGetDistinctIds) {
    FacadeRig rig;
    GameState& state = rig.state();
    state.phase = GamePhase::mainPhase;
    PlayerState& side = *state.player1;
    side.flow = 10;
    auto first = makeUnitCard("Pawn");
    auto second = makeUnitCard("Pawn");
    side.hand = {first, second};
    ASSERT_EQ(rig.gm.playCard(first, Position(12, 5)), std::nullopt);
    ASSERT_EQ(rig.gm.playCard(second, Position(12, 6)), std::nullopt);
    const std::string a = state.units.at(Position(12, 5))->id;
    const std::string b = state.units.at(Position(12, 6))->id;
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.starts_with("player1_unit_"));
    EXPECT_TRUE(b.starts_with("player1_unit_"));
}

}  // namespace
}  // namespace veyra::matchtest

namespace veyra::matchtest {
namespace {

// Goes through startCardActivation and resolveCurrentActivation instead of playCard. Squire lands
// on (13, 7), next to the castle on (14, 7), so its 4 HP become 4 + 3 = 7, for current and maximum
// alike, and its passive shows up as a status.
TEST(GameManagerSummonTest, ASummonOntoASquareGetsItsPassivesAndTheCastleBonus) {
    FacadeRig rig;
    GameState& state = rig.state();
    state.phase = GamePhase::mainPhase;
    auto bonus = makeEffect("passive", "summon_bonus_hp");
    bonus.value = 3;
    auto keep = makeUnitCard("Keep", 20);
    keep->subtype = "castle";
    keep->effects = {bonus};
    state.player1->castleUnit = rig.add(keep, Player::player1, {14, 7}, UnitCategory::building);
    auto squire = makeUnitCard("Squire", 4);
    squire->cost = 1;
    squire->effects = {makeEffect("passive", "first_strike")};
    state.player1->hand.push_back(squire);

    ASSERT_EQ(rig.gm.startCardActivation(squire, false, Position(13, 7)), std::nullopt);
    ASSERT_EQ(rig.gm.resolveCurrentActivation(), std::nullopt);
    const UnitPtr unit = state.units.at(Position(13, 7));
    EXPECT_EQ(unit->currentHp, 7);
    EXPECT_EQ(unit->maxHp(), 7);
    EXPECT_NE(std::find(unit->statuses.begin(), unit->statuses.end(), "first_strike"), unit->statuses.end());
}

}  // namespace
}  // namespace veyra::matchtest
