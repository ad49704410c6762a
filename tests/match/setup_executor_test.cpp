/*
 * Drives setup placement by hand and automatically, and checks the board, the sub-phase and the
 * logs afterwards. By hand, an accepted champion moves the sub-phase from placeChampion to
 * placeCastle, and an accepted castle moves it to complete and fires onSetupComplete. A refusal
 * comes back as a text, with std::nullopt meaning success, and leaves the sub-phase where it was.
 * Automatic placement fills one side at once and passes currentPlayer to the other, which then
 * goes through the same two steps by hand.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "match/setup_executor.h"
#include "match_fixture.h"

namespace veyra::matchtest {
namespace {

struct SetupFixture : ::testing::Test {
    SetupFixture() : setup(match.state) {
        match.state->phase = GamePhase::setup;
        setup.onSetupComplete = [this] { ++completed; };
        setup.onLog = [this](const std::string& line) { logLines.push_back(line); };
    }
    // Must stay declared before setup: members are built in declaration order, and setup's
    // initialiser reads match.state.
    Match match;
    SetupExecutor setup;
    int completed = 0;
    std::vector<std::string> logLines;
};

TEST_F(SetupFixture, RefusalsChangeNothing) {
    struct Case {
        const char* label;
        GamePhase phase;
        SetupSubPhase step;
        bool castle;
        Position cell;
        const char* refusal;
    };
    // The champion rows at {11, 7} and {13, 4} sit just outside the area that starts at row 12 and
    // column 5. The exit at {12, 7} is refused as a castle cell even though no unit stands on it.
    const Case cases[] = {
        {"wrong phase", GamePhase::mainPhase, SetupSubPhase::placeChampion, false, {13, 7}, "Not in setup phase"},
        {"second champion", GamePhase::setup, SetupSubPhase::placeCastle, false, {13, 6}, "Already placed Champion"},
        {"row 11", GamePhase::setup, SetupSubPhase::placeChampion, false, {11, 7}, "Invalid position for Champion"},
        {"column 4", GamePhase::setup, SetupSubPhase::placeChampion, false, {13, 4}, "Invalid position for Champion"},
        {"off the board", GamePhase::setup, SetupSubPhase::placeChampion, false, {15, 7},
         "Invalid position for Champion"},
        {"castle first", GamePhase::setup, SetupSubPhase::placeChampion, true, {14, 7}, "Must place Champion first"},
        {"castle on the exit", GamePhase::setup, SetupSubPhase::placeCastle, true, {12, 7},
         SetupExecutor::kInvalidCastlePosition},
        {"castle outside", GamePhase::setup, SetupSubPhase::placeCastle, true, {3, 7},
         SetupExecutor::kInvalidCastlePosition},
        {"castle in wrong phase", GamePhase::drawPhase, SetupSubPhase::placeCastle, true, {14, 7},
         "Not in setup phase"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The rows share one match, so phase and sub-phase are set afresh for each. A placement
        // wrongly accepted would leave a unit behind and make the later rows fail as well.
        match.state->phase = c.phase;
        // Written directly, without placing anything, so the "Already placed Champion" refusal
        // comes from the sub-phase and not from finding a champion on the board.
        setup.subPhase = c.step;
        auto refusal = c.castle ? setup.placeCastleDuringSetup(c.cell) : setup.placeChampionDuringSetup(c.cell);
        EXPECT_EQ(refusal, std::optional<std::string>(c.refusal));
        EXPECT_EQ(setup.subPhase, c.step);
        EXPECT_TRUE(match.state->units.empty());
        EXPECT_TRUE(match.state->gameLog.empty());
    }
    EXPECT_EQ(completed, 0);
}

TEST_F(SetupFixture, HandPlacementPutsChampionThenCastleAndCompletes) {
    // Takes no cell: the champion goes to the fixed square (13, 7), which lies in player one's
    // area.
    ASSERT_EQ(setup.placeKingDuringSetup(), std::nullopt);
    EXPECT_EQ(setup.subPhase, SetupSubPhase::placeCastle);
    const auto champion = match.side(Player::player1).championUnit;
    ASSERT_TRUE(champion);
    EXPECT_EQ(champion->id, "player1_champion");
    EXPECT_EQ(champion->category, UnitCategory::champion);
    EXPECT_EQ(champion->zIndex, 15);
    EXPECT_EQ(match.state->units.at(Position(13, 7)), champion);

    // The champion's square and the centre exit are both gone.
    const auto castleCells = setup.getValidCastlePositions();
    // The 13 free cells plus the two excluded ones make an area of 15.
    EXPECT_EQ(castleCells.size(), 13u);
    EXPECT_EQ(castleCells.front(), Position(12, 5));
    EXPECT_EQ(std::count(castleCells.begin(), castleCells.end(), Position(12, 7)), 0);
    EXPECT_EQ(std::count(castleCells.begin(), castleCells.end(), Position(13, 7)), 0);
    EXPECT_EQ(setup.getValidChampionPositions().size(), 14u);

    ASSERT_EQ(setup.placeCastleDuringSetup(Position(14, 7)), std::nullopt);
    const auto castle = match.side(Player::player1).castleUnit;
    ASSERT_TRUE(castle);
    EXPECT_EQ(castle->id, "player1_castle");
    EXPECT_EQ(castle->category, UnitCategory::building);
    EXPECT_EQ(castle->zIndex, 10);
    // No castle card of its own: the side's default castle stands in.
    EXPECT_EQ(castle->card->id, match.state->getCastleCardForPlayer(Player::player1)->id);
    EXPECT_EQ(setup.subPhase, SetupSubPhase::complete);
    EXPECT_EQ(completed, 1);
    // Compared as a whole list, so the prompt for the castle has to come between the two
    // placements.
    EXPECT_EQ(match.state->gameLog, (std::vector<std::string>{"P1 placed Champion at Position(13, 7)",
                                                             "Now place your Castle",
                                                             "P1 placed Castle at Position(14, 7)"}));
    EXPECT_EQ(toString(SetupSubPhase::placeCastle), "SetupSubPhase.placeCastle");
}

TEST_F(SetupFixture, AutomaticPlacementForEitherSide) {
    struct Case {
        Player ai;
        Position champion;
        Position castle;
        const char* rowsLine;
    };
    const Case cases[] = {
        {Player::player2, {1, 7}, {0, 7}, "[SetupExecutor] isAiPlayer1: false, championRow: 1, castleRow: 0"},
        {Player::player1, {13, 7}, {14, 7}, "[SetupExecutor] isAiPlayer1: true, championRow: 13, castleRow: 14"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(toString(c.ai));
        // Placement fills a side and switches currentPlayer, so each row needs its own match and
        // executor; the fixture's pair stays unused here.
        Match fresh;
        fresh.state->phase = GamePhase::setup;
        SetupExecutor executor(fresh.state);
        std::vector<std::string> log;
        executor.onLog = [&](const std::string& line) { log.push_back(line); };
        executor.configure(c.ai, true);
        executor.aiAutoPlaceSetup();
        const Player human = opponentOf(c.ai);
        EXPECT_EQ(fresh.state->currentPlayer, human);
        EXPECT_EQ(fresh.side(c.ai).championUnit->position, c.champion);
        EXPECT_EQ(fresh.side(c.ai).castleUnit->position, c.castle);
        // Both automatic pieces are down, yet the sub-phase is still placeChampion, because the
        // human side has to start from the first step.
        EXPECT_EQ(executor.subPhase, SetupSubPhase::placeChampion);
        const std::string& name = fresh.side(c.ai).name;
        // Automatic placement writes the side's name and no cell into the game log; the cells
        // appear in the onLog lines checked next.
        EXPECT_EQ(fresh.state->gameLog, (std::vector<std::string>{name + " placed Champion", name + " placed Castle"}));
        EXPECT_EQ(log, (std::vector<std::string>{
                           "[SetupExecutor] aiAutoPlaceSetup called, _aiPlayer: " + toString(c.ai),
                           c.rowsLine,
                           "[SetupExecutor] AI placed Champion at " + c.champion.toString() + " for " + toString(c.ai),
                           "[SetupExecutor] AI placed Castle at " + c.castle.toString() + " for " + toString(c.ai),
                           "[SetupExecutor] Switched currentPlayer to " + toString(human) + " for human setup"}));
    }
}

TEST_F(SetupFixture, KingSquareIsRefusedWhilePlayerTwoPlacesByHand) {
    setup.configure(Player::player1, true);
    setup.aiAutoPlaceSetup();
    // After player one's automatic placement the current player is player two, and the fixed king
    // square (13, 7) is outside that side's area. The refusal leaves the sub-phase alone, so the
    // champion can still be placed on the next line.
    EXPECT_EQ(setup.placeKingDuringSetup(), std::optional<std::string>("Invalid position for Champion"));
    ASSERT_EQ(setup.placeChampionDuringSetup(Position(1, 7)), std::nullopt);
    // Player two's cells mirror player one's across rows 0 to 14: the exit at row 12 becomes 14 -
    // 12 = 2, and the castle row 14 becomes 0.
    EXPECT_EQ(setup.placeCastleDuringSetup(Position(2, 7)), std::optional<std::string>(SetupExecutor::kInvalidCastlePosition));
    EXPECT_EQ(setup.placeCastleDuringSetup(Position(0, 7)), std::nullopt);
    EXPECT_EQ(match.side(Player::player2).castleUnit->id, "player2_castle");
    // One call in total: the castle placed by hand completes setup, and the automatic placement
    // before it did not count as a completion.
    EXPECT_EQ(completed, 1);
}

}  // namespace
}  // namespace veyra::matchtest
