/*
 * Tests what a piece sees, what a side sees through all its pieces, and what it remembers once an
 * enemy is out of sight. The first half calls the vision functions directly with made-up blocking
 * cells and uses the plain walk from one point as the yardstick for the faster forms. The second
 * half goes through a game: pieces are placed, calculateVision is called for a side, and the
 * visible, explored and last-known tables are read. Those tables change only when calculateVision
 * runs, so each change on the board is followed by another call. Many checks compare the order of
 * cells too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "base/log.h"
#include "model/match/game_state.h"
#include "model/board/vision_system.h"
#include "model/match_test_support.h"

using namespace veyra;
using veyra::test_support::makeUnit;
using veyra::test_support::newGame;

namespace {

// The set is captured by value, so the returned function can outlive the argument. Cells not
// listed, including those off the board, do not block.
VisionBlockingTest blockingAt(std::set<std::pair<std::int64_t, std::int64_t>> cells) {
    return [cells](const Position& p) { return cells.contains({p.row, p.col}); };
}

const VisionBlockingTest kOpen = [](const Position&) { return false; };

// Made without a cell of its own; tests either set position directly or let placeUnit do it.
std::shared_ptr<UnitOnBoard> scout(const std::string& id, Player owner, std::int64_t vision) {
    return makeUnit(id, owner, {}, {{"hp", 5}, {"visionRange", vision}});
}

}  // namespace

// Range 2 gives a 5 by 5 square, 25 cells, with the viewer's cell first and the rest row by row
// from the top left. At the corner (0, 0) only 3 by 3 remain on the board.
TEST(VisionSystemTest, OpenBoardGivesTheClippedSquareOriginFirst) {
    auto seen = calculateVisionFromPoint(Position(7, 7), 2, kOpen);
    EXPECT_EQ(seen.size(), 25u);
    EXPECT_EQ(*seen.begin(), Position(7, 7));
    EXPECT_EQ(*std::next(seen.begin()), Position(5, 5));
    EXPECT_TRUE(seen.contains(Position(5, 9)));
    EXPECT_TRUE(seen.contains(Position(9, 9)));
    EXPECT_FALSE(seen.contains(Position(4, 7)));

    EXPECT_EQ(calculateVisionFromPoint(Position(0, 0), 2, kOpen).size(), 9u);
    // A range of zero or below still leaves the viewer its own cell.
    for (std::int64_t range : {0, -1}) {
        auto own = calculateVisionFromPoint(Position(3, 3), range, kOpen);
        ASSERT_EQ(own.size(), 1u) << range;
        EXPECT_EQ(*own.begin(), Position(3, 3));
    }
}

// Sight reaches the blocking cell (5, 7) and ends there, so (5, 9) stays hidden. Walls can
// therefore be seen without being seen through.
TEST(VisionSystemTest, BlockerHidesTheCellBehindButIsItselfSeen) {
    auto blocks = blockingAt({{5, 7}});
    EXPECT_TRUE(hasLineOfSight(Position(5, 5), Position(5, 7), blocks));
    EXPECT_FALSE(hasLineOfSight(Position(5, 5), Position(5, 9), blocks));
    // The viewer's own blocking cell does not stop it seeing out.
    EXPECT_TRUE(hasLineOfSight(Position(5, 7), Position(5, 9), blocks));
}

// The line to (2, 2) passes between (0, 1) and (1, 0) on its first diagonal step. Both must block
// to stop it; with one of them open the line goes through.
TEST(VisionSystemTest, DiagonalStepCannotSqueezeBetweenTwoBlockers) {
    auto both = blockingAt({{0, 1}, {1, 0}});
    EXPECT_TRUE(hasLineOfSight(Position(0, 0), Position(1, 1), both));  // the target step is exempt
    EXPECT_FALSE(hasLineOfSight(Position(0, 0), Position(2, 2), both));
    auto one = blockingAt({{0, 1}});
    EXPECT_TRUE(hasLineOfSight(Position(0, 0), Position(2, 2), one));
}

// A side's view is each piece's view in list order, each cell once where a
// piece first sees it: the fog memory is written in this order.
TEST(VisionSystemTest, PlayerVisionIsThePiecesViewsInListOrderEachCellOnce) {
    LogCapture quiet;
    auto blocks = blockingAt({{6, 6}, {2, 2}});
    auto first = scout("First", Player::player1, 2);
    auto second = scout("Second", Player::player1, 3);
    // The four pieces cover a normal view, an overlapping longer one, a negative range and a range
    // wider than the board.
    auto blind = scout("Blind", Player::player1, -1);
    auto corner = scout("Corner", Player::player1, 20);
    first->position = Position(7, 7);
    second->position = Position(5, 5);
    blind->position = Position(14, 14);
    corner->position = Position(0, 0);

    // The expected list is built the slow way, one walk per piece in list order. The insert into
    // the set reports whether a cell is new, so a cell stays where the first piece saw it.
    std::vector<Position> expected;
    std::set<std::pair<std::int64_t, std::int64_t>> listed;
    const std::vector<std::shared_ptr<UnitOnBoard>> pieces = {first, second, blind, corner};
    for (const auto& piece : pieces) {
        for (const Position& cell : calculateVisionFromPoint(piece->position, piece->effectiveVisionWithItems(), blocks))
            if (listed.insert({cell.row, cell.col}).second) expected.push_back(cell);
    }
    const auto seen = calculatePlayerVision(pieces, blocks);
    // Compared as vectors so that a different order fails as well.
    EXPECT_EQ(std::vector<Position>(seen.begin(), seen.end()), expected);
    EXPECT_TRUE(seen.contains(Position(14, 14)));  // a blind piece still sees its own cell

    // The same over the blocking cells given as flags.
    BoardCells flags{};
    // Flags are indexed by row * kBoardSize + column, so with 15 columns (6, 6) is 96 and (2, 2)
    // is 32; they mark the same two cells as the function above.
    flags[6 * kBoardSize + 6] = flags[2 * kBoardSize + 2] = true;
    PieceViews views;
    const auto fromFlags = calculatePlayerVision(pieces, flags, views);
    EXPECT_EQ(std::vector<Position>(fromFlags.begin(), fromFlags.end()), expected);
}

// A piece off the board (only a set-up puts one there) looks across cells off
// the board, which block when the blocking is given as flags.
TEST(VisionSystemTest, PlayerVisionFromOffTheBoard) {
    LogCapture quiet;
    auto outside = scout("Outside", Player::player1, 2);
    // The position is written directly, without going through placeUnit.
    outside->position = Position(-1, 3);
    const std::vector<std::shared_ptr<UnitOnBoard>> pieces = {outside};
    // Gives the plain walk the rule that the flags imply: no flag exists for an off-board cell,
    // and it counts as blocking.
    const auto offBoardBlocks = [](const Position& p) { return !isOnBoard(p); };
    std::vector<Position> expected;
    for (const Position& cell : calculateVisionFromPoint(outside->position, 2, offBoardBlocks)) expected.push_back(cell);
    // The piece's own off-board cell is part of the result, so code that uses these cells as array
    // indexes must check them first.
    ASSERT_EQ(expected.front(), Position(-1, 3));
    PieceViews views;
    // No flag is set, so whatever blocks here does so by being off the board.
    const auto seen = calculatePlayerVision(pieces, BoardCells{}, views);
    EXPECT_EQ(std::vector<Position>(seen.begin(), seen.end()), expected);
}

// A kept view is the walk's answer for its cell, range and blocking cells,
// however often each of them changes between asks.
TEST(VisionSystemTest, PieceViewFollowsItsCellRangeAndBlocking) {
    struct Ask {
        const char* name;
        Position origin;
        std::int64_t range;
        std::set<std::pair<std::int64_t, std::int64_t>> blocked;
    };
    // The order of the rows matters. Each ask can be answered wrongly from a view kept by an
    // earlier one: a longer range followed by the short one, another cell, blocking that comes and
    // goes. Sorting the rows would lose these transitions.
    const std::vector<Ask> asks = {
        {"first walk", {7, 7}, 2, {}},
        {"asked again", {7, 7}, 2, {}},
        {"longer range", {7, 7}, 3, {}},
        {"the first range again", {7, 7}, 2, {}},
        {"another cell", {7, 8}, 2, {}},
        {"a cell blocks", {7, 7}, 2, {{7, 8}}},
        {"the same blocking", {7, 8}, 2, {{7, 8}}},
        {"blocking gone again", {7, 7}, 2, {}},
        {"at a corner", {0, 0}, 3, {{1, 1}}},
        {"blind", {0, 0}, -1, {{1, 1}}},
    };
    // Lives across all the asks, because views kept from earlier rows are what is being tried.
    PieceViews views;
    for (const Ask& ask : asks) {
        SCOPED_TRACE(ask.name);
        BoardCells flags{};
        for (const auto& [row, col] : ask.blocked) flags[static_cast<std::size_t>(row * kBoardSize + col)] = true;
        // The blocking cells have to be handed over before from is asked, and again whenever they
        // change.
        views.walkOver(flags);
        const auto walked = calculateVisionFromPoint(ask.origin, ask.range, blockingAt(ask.blocked));
        EXPECT_EQ(views.from(ask.origin, ask.range), std::vector<Position>(walked.begin(), walked.end()));
    }
}

// Three rows, 12 to 14, by five columns, 5 to 9, give the 15 cells inside player one's walls.
TEST(VisionSystemTest, SetupVisibilityIsTheStartingBaseRowByRow) {
    auto zone = getSetupPhaseVisibility(Player::player1, &GameState::isInStartingBase);
    ASSERT_EQ(zone.size(), 15u);
    EXPECT_EQ(*zone.begin(), Position(12, 5));
    EXPECT_EQ(*std::prev(zone.end()), Position(14, 9));
}

// During set-up a side sees its starting base on top of what its pieces see. The scout at (9, 0)
// with range 1 sees rows 8 to 10 in columns 0 and 1, six cells that do not overlap the base.
TEST(GameVisionTest, SetupPhaseAddsTheDeploymentZoneUntilTheGameStarts) {
    auto game = newGame();
    LogCapture quiet;
    game->placeUnit(scout("S", Player::player1, 1), Position(9, 0));
    game->phase = GamePhase::setup;
    game->calculateVision(Player::player1);
    // Bound by reference, so it is read before the next calculateVision can change the set.
    const auto& during = game->getVisiblePositions(Player::player1);
    EXPECT_TRUE(during.contains(Position(12, 5)));
    EXPECT_TRUE(during.contains(Position(14, 9)));
    EXPECT_TRUE(during.contains(Position(8, 1)));
    EXPECT_EQ(during.size(), 15u + 6u);

    game->phase = GamePhase::mainPhase;
    game->calculateVision(Player::player1);
    EXPECT_FALSE(game->isVisibleTo(Position(12, 5), Player::player1));
    EXPECT_TRUE(game->isVisibleTo(Position(8, 1), Player::player1));
    // The base is dropped from sight as soon as the phase changes, leaving only the scout's six
    // cells.
    EXPECT_EQ(game->getVisiblePositions(Player::player1).size(), 6u);
    // Explored cells only grow.
    EXPECT_TRUE(game->getExploredPositions(Player::player1).contains(Position(12, 5)));
}

// Covers both sides of a wall: it cuts off the view from inside the compound, and an enemy wall
// seen once is remembered after it is gone.
TEST(GameVisionTest, WallsBlockSightAndEnemyWallsAreRemembered) {
    auto game = newGame();
    game->placeStartingWalls();
    game->phase = GamePhase::mainPhase;
    LogCapture quiet;
    game->placeUnit(scout("In", Player::player1, 5), Position(13, 7));
    game->calculateVision(Player::player1);
    EXPECT_TRUE(game->isVisibleTo(Position(13, 4), Player::player1));   // the wall itself
    // The wall at (13, 4) has a range of 1, so it shows (13, 3) to its owner but not (13, 2).
    EXPECT_FALSE(game->isVisibleTo(Position(13, 2), Player::player1));  // behind it, beyond the wall's own sight
    // Four rows up, within the range of 5; the line runs through the open gate at (11, 7).
    EXPECT_TRUE(game->isVisibleTo(Position(9, 7), Player::player1));    // out through the gate
    EXPECT_TRUE(game->lastKnownBuildings.empty());                      // own walls are not recorded

    game->placeUnit(scout("Spy", Player::player1, 2), Position(4, 7));
    game->calculateVision(Player::player1);
    auto seenWall = game->getLastKnownBuilding(Position(3, 6));
    ASSERT_NE(seenWall, nullptr);
    EXPECT_EQ(seenWall, game->units.at(Position(3, 6)));  // the piece itself, not a copy
    EXPECT_FALSE(game->isBuildingFogged(Position(3, 6), Player::player1));

    // Wall and spy both go before the next update, so player one has no piece near enough to
    // notice that the wall is missing. The remembered wall has to stay and show as fogged.
    game->removeUnit(game->units.at(Position(3, 6)));
    game->units.erase(Position(4, 7));
    game->calculateVision(Player::player1);
    EXPECT_TRUE(game->isBuildingFogged(Position(3, 6), Player::player1));
    // The memory is player one's alone; the other side gets no fogged building there.
    EXPECT_FALSE(game->isBuildingFogged(Position(3, 6), Player::player2));
}

// Follows one enemy from unknown to visible to fogged. The fog record keeps the cell and turn of
// the last sighting while the real piece has moved on.
TEST(GameVisionTest, EnemyOutOfSightKeepsItsFogRecord) {
    auto game = newGame();
    game->phase = GamePhase::mainPhase;
    LogCapture quiet;
    auto watcher = scout("W", Player::player1, 2);
    auto enemy = scout("E", Player::player2, 1);
    game->placeUnit(watcher, Position(8, 0));
    game->placeUnit(enemy, Position(8, 2));
    // The enemy is already two cells away, within range, but nothing is seen until calculateVision
    // has run.
    EXPECT_EQ(game->getUnitVisibilityState(*enemy, Player::player1), "unknown");
    game->turnNumber = 3;
    game->calculateVision(Player::player1);
    EXPECT_EQ(game->getUnitVisibilityState(*enemy, Player::player1), "visible");

    // The moved flag is cleared and the move raised so that the three-cell step to (8, 5) is
    // allowed.
    enemy->hasMoved = false;
    enemy->move = 5;
    ASSERT_TRUE(game->moveUnit(enemy, Position(8, 5)));
    game->turnNumber = 5;
    game->calculateVision(Player::player1);
    EXPECT_EQ(game->getUnitVisibilityState(*enemy, Player::player1), "fogged");
    EXPECT_EQ(game->getUnitVisibilityState(*enemy, Player::player2), "visible");  // own piece, wherever
    auto copy = game->getLastKnownUnitState("E");
    ASSERT_NE(copy, nullptr);
    // The record must be a copy: a shared pointer to the real piece would give away its new
    // position.
    EXPECT_NE(copy, enemy);
    EXPECT_EQ(copy->position, Position(8, 2));
    EXPECT_EQ(game->getUnitLastSeenTurn("E", Player::player1), std::optional<std::int64_t>(3));
    EXPECT_EQ(game->getUnitLastSeenTurn("E", Player::player2), std::nullopt);
    EXPECT_EQ(game->getLastKnownPosition("E"), std::optional<Position>(Position(8, 2)));
    // Last seen on turn 3 and now turn 5: two turns of fog give 0.8.
    EXPECT_DOUBLE_EQ(game->getFoggedUnitConfidence("E", Player::player1), 0.8);
}

// While a seen enemy stays the same its copy is reused, and only the turn of sighting moves on.
// Copies already handed out are not altered, so a change has to produce a new object.
TEST(GameVisionTest, FogCopyIsRemadeOnlyWhenTheSeenEnemyChanged) {
    auto game = newGame();
    game->phase = GamePhase::mainPhase;
    LogCapture quiet;
    game->placeUnit(scout("W", Player::player1, 3), Position(8, 0));
    auto enemy = scout("E", Player::player2, 1);
    game->placeUnit(enemy, Position(8, 2));
    game->calculateVision(Player::player1);
    const auto first = game->getLastKnownUnitState("E");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->currentHp, 5);

    game->turnNumber = 2;
    game->calculateVision(Player::player1);
    EXPECT_EQ(game->getLastKnownUnitState("E"), first);  // unchanged: the same copy stands
    EXPECT_EQ(game->getUnitLastSeenTurn("E", Player::player1), std::optional<std::int64_t>(2));

    // The turn number stays the same, so it is the changed HP that calls for a new copy.
    enemy->currentHp = 2;
    game->calculateVision(Player::player1);
    const auto second = game->getLastKnownUnitState("E");
    ASSERT_NE(second, first);
    EXPECT_EQ(second->currentHp, 2);
    EXPECT_EQ(first->currentHp, 5);  // an earlier copy keeps what was seen then

    // A copy put there by someone else is replaced by a fresh one.
    game->lastKnownUnitStates["E"] = first;
    // The enemy has not changed since the last update, so comparing it with what was seen before
    // is not enough; the stored entry itself has to be checked too.
    game->calculateVision(Player::player1);
    ASSERT_NE(game->getLastKnownUnitState("E"), first);
    EXPECT_EQ(game->getLastKnownUnitState("E")->currentHp, 2);
}

// An update may reuse earlier results, so each input of sight is changed between two updates of
// the same game: the piece's cell, its range, blocking pieces and terrain. The second update has
// to notice each one.
TEST(GameVisionTest, SightFollowsEveryChangeOfWhatItDependsOn) {
    struct Case {
        const char* name;
        std::function<void(GameState&, UnitOnBoard&)> change;
        Position cell;
        bool seenBefore, seenAfter;
    };
    const std::vector<Case> cases = {
        {"nothing changed", [](GameState&, UnitOnBoard&) {}, {8, 2}, true, true},
        {"the piece moved",
         [](GameState& g, UnitOnBoard&) {
             const auto piece = g.units.at(Position(8, 0));
             piece->move = 5;
             // An ASSERT in a lambda leaves only the lambda; the test itself goes on to the checks
             // below.
             ASSERT_TRUE(g.moveUnit(piece, Position(8, 3)));
         },
         {8, 5}, false, true},
        {"its range grew", [](GameState&, UnitOnBoard& w) { w.visionRange = 3; }, {8, 3}, false, true},
        {"a blocking piece stepped in",
         [](GameState& g, UnitOnBoard&) {
             auto wall = scout("B", Player::player2, 0);
             // Set before the piece is placed, so it blocks from the moment it stands on the
             // board.
             wall->blocksVision = true;
             ASSERT_TRUE(g.placeUnit(wall, Position(8, 1)));
         },
         {8, 2}, true, false},
        {"a bush grew", [](GameState& g, UnitOnBoard&) { g.tiles.at(Position(8, 1)).type = TileType::bush; },
         {8, 2}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto game = newGame();
        game->phase = GamePhase::mainPhase;
        LogCapture quiet;
        auto watcher = scout("W", Player::player1, 2);
        ASSERT_TRUE(game->placeUnit(watcher, Position(8, 0)));
        game->calculateVision(Player::player1);
        // Makes sure that the cell's state before the change is the expected one, so that the
        // later check shows the effect of the change.
        EXPECT_EQ(game->isVisibleTo(c.cell, Player::player1), c.seenBefore);
        c.change(*game, *watcher);
        game->calculateVision(Player::player1);
        EXPECT_EQ(game->isVisibleTo(c.cell, Player::player1), c.seenAfter);
    }
}

TEST(GameVisionTest, FogConfidenceFadesByCyclesSinceSeen) {
    auto game = newGame();
    // Written straight into the table, so no pieces or vision updates are needed.
    game->lastSeenTurns[Player::player1]["E"] = 20;
    struct Case { std::int64_t turn; double confidence; };
    for (const Case& c : {Case{19, 1.0}, Case{20, 1.0}, Case{21, 0.9}, Case{22, 0.8}, Case{23, 0.7}, Case{24, 0.5},
                          Case{25, 0.5}, Case{26, 0.3}, Case{27, 0.3}, Case{28, 0.2}, Case{30, 0.2}, Case{31, 0.1}}) {
        game->turnNumber = c.turn;
        EXPECT_DOUBLE_EQ(game->getFoggedUnitConfidence("E", Player::player1), c.confidence) << c.turn;
    }
    // Player two has no sighting of this id, which gives 0 rather than the lowest step.
    EXPECT_DOUBLE_EQ(game->getFoggedUnitConfidence("E", Player::player2), 0.0);
}

// A champion is reported either as visible or as last known, not both at once. The list for the AI
// puts the visible piece before the fogged one and leaves out a piece that was not seen.
TEST(GameVisionTest, ChampionMemoryAndTheAIsKnownEnemies) {
    auto game = newGame();
    game->phase = GamePhase::mainPhase;
    LogCapture quiet;
    auto watcher = scout("W", Player::player1, 2);
    auto champion = scout("Queen", Player::player2, 1);
    champion->category = UnitCategory::champion;
    // The side's own champion pointer is set along with the category on the piece.
    game->player2->championUnit = champion;
    auto near = scout("Near", Player::player2, 1);
    auto hidden = scout("Hidden", Player::player2, 1);
    game->placeUnit(champion, Position(8, 2));
    game->placeUnit(hidden, Position(1, 1));
    game->placeUnit(watcher, Position(8, 0));
    game->placeUnit(near, Position(9, 1));
    game->calculateVision(Player::player1);
    EXPECT_EQ(game->getVisibleEnemyChampion(Player::player1), champion);
    EXPECT_EQ(game->getLastKnownEnemyChampion(Player::player1), nullptr);
    EXPECT_EQ(game->getVisibleEnemyCastle(Player::player1), nullptr);
    EXPECT_EQ(game->getLastKnownEnemyCastle(Player::player1), nullptr);

    champion->move = 5;
    // Six columns from the watcher, beyond its range of 2, so only the record at (8, 2) remains.
    ASSERT_TRUE(game->moveUnit(champion, Position(8, 6)));
    game->turnNumber = 2;
    game->calculateVision(Player::player1);
    EXPECT_EQ(game->getVisibleEnemyChampion(Player::player1), nullptr);
    // The answer is the stored fog copy itself, not the real champion.
    EXPECT_EQ(game->getLastKnownEnemyChampion(Player::player1), game->getLastKnownUnitState("Queen"));

    auto known = game->getKnownEnemyUnitsForAI(Player::player1);
    ASSERT_EQ(known.size(), 2u);  // the never-seen piece is not listed
    EXPECT_EQ(known[0].unit, near);
    EXPECT_TRUE(known[0].isVisible);
    EXPECT_DOUBLE_EQ(known[0].confidence, 1.0);
    EXPECT_EQ(known[0].toString(), "AIUnitMemory(Near @ Position(9, 1), VISIBLE)");
    EXPECT_FALSE(known[1].isVisible);
    EXPECT_EQ(known[1].position, Position(8, 2));
    // One turn since the sighting gives 0.9, printed as 90%.
    EXPECT_EQ(known[1].toString(), "AIUnitMemory(Queen @ Position(8, 2), FOGGED, 90% conf)");

    // Only the real piece is changed, while the fog copy keeps its old HP. That the entry
    // disappears shows that the list checks the real piece.
    champion->currentHp = 0;  // the dead are not remembered for the AI
    EXPECT_EQ(game->getKnownEnemyUnitsForAI(Player::player1).size(), 1u);
}

namespace {

// Copies the cells into a vector, which keeps them through later writes to the set and makes
// comparisons depend on order.
std::vector<Position> visionCellsOf(const GameState::PositionSet& cells) { return {cells.begin(), cells.end()}; }

}  // namespace

// What a side sees is worked out again only when its pieces or the blocking
// cells changed; whatever was written into the published cells since, the
// update leaves them as the walk gives them.
TEST(GameVisionTest, PublishedSightIsRestoredWhateverWasWrittenThere) {
    struct Case {
        const char* name;
        std::function<void(GameState::PositionSet&)> write;
    };
    // The last case takes the first cell out and puts it back at the end. The set then holds the
    // same cells, so a check of its size or contents alone would miss the difference.
    const std::vector<Case> cases = {
        {"untouched", [](GameState::PositionSet&) {}},
        {"cleared", [](GameState::PositionSet& cells) { cells.clear(); }},
        {"a cell added", [](GameState::PositionSet& cells) { cells.insert(Position(0, 0)); }},
        {"a cell taken", [](GameState::PositionSet& cells) { cells.erase(Position(8, 1)); }},
        {"the same cells in another order",
         [](GameState::PositionSet& cells) {
             // Copied before the erase, because a reference into the set would no longer be valid
             // when the cell is inserted again.
             const Position first = *cells.begin();
             cells.erase(first);
             cells.insert(first);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto game = newGame();
        game->phase = GamePhase::mainPhase;
        LogCapture quiet;
        ASSERT_TRUE(game->placeUnit(scout("W", Player::player1, 2), Position(8, 0)));
        game->calculateVision(Player::player1);
        // Taken as a copy, since the write below goes to the very set it was read from.
        const auto walked = visionCellsOf(game->getVisiblePositions(Player::player1));
        ASSERT_EQ(walked.front(), Position(8, 0));
        c.write(game->visiblePositions[Player::player1]);
        // Neither pieces nor blocking cells changed, so this update could reuse its last walk; the
        // published cells still have to come out as they were.
        game->calculateVision(Player::player1);
        EXPECT_EQ(visionCellsOf(game->getVisiblePositions(Player::player1)), walked);
    }
}

// Explored cells are every visible cell once, in the order first seen, over
// updates that walk again and updates that reuse the last walk.
TEST(GameVisionTest, ExploredCellsAreTheVisibleOnesInTheOrderFirstSeen) {
    auto game = newGame();
    game->phase = GamePhase::mainPhase;
    LogCapture quiet;
    auto watcher = scout("W", Player::player1, 1);
    // Enough for each of the moves below, so that sight is the only thing under test.
    watcher->move = 20;
    ASSERT_TRUE(game->placeUnit(watcher, Position(8, 0)));
    std::vector<Position> expected;
    // Runs an update, then adds the visible cells not yet listed, which rebuilds the explored
    // order independently of the game's own record.
    const auto seeAndNote = [&] {
        game->calculateVision(Player::player1);
        for (const Position& cell : game->getVisiblePositions(Player::player1))
            if (std::find(expected.begin(), expected.end(), cell) == expected.end()) expected.push_back(cell);
    };
    seeAndNote();
    seeAndNote();  // the same sight again
    // Going back to (8, 0) shows nothing new, so it must add no cell and leave the order alone;
    // (10, 1) then adds rows 10 and 11.
    for (const Position& to : {Position(8, 2), Position(8, 0), Position(10, 1)}) {
        // A piece that has moved is marked so, and the flag is cleared here to allow one move
        // after another in the same turn.
        watcher->hasMoved = false;
        ASSERT_TRUE(game->moveUnit(watcher, to));
        seeAndNote();
    }
    game->visiblePositions[Player::player1].clear();  // a published set written over does not shrink it
    seeAndNote();
    EXPECT_EQ(visionCellsOf(game->getExploredPositions(Player::player1)), expected);
    // No update was run for player two, and one side's sight must not fill the other's memory.
    EXPECT_TRUE(game->getExploredPositions(Player::player2).empty());
}

// The fog tables are rewritten on every sight of the enemy, whoever took an
// entry out of them since.
TEST(GameVisionTest, FogTablesAreRewrittenWhateverWasTakenOut) {
    struct Case {
        const char* name;
        std::function<void(GameState&)> takeOut;
    };
    // Copy, turn and position are kept in three separate tables. Each row removes one entry while
    // the enemy itself stays unchanged, so an update that skips unchanged enemies must still see
    // that an entry is missing.
    const std::vector<Case> cases = {
        {"nothing", [](GameState&) {}},
        {"the copy", [](GameState& g) { g.lastKnownUnitStates.erase("E"); }},
        {"the turn seen", [](GameState& g) { g.lastSeenTurns[Player::player1].erase("E"); }},
        {"the position", [](GameState& g) { g.lastKnownPositions.erase("E"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto game = newGame();
        game->phase = GamePhase::mainPhase;
        LogCapture quiet;
        ASSERT_TRUE(game->placeUnit(scout("W", Player::player1, 3), Position(8, 0)));
        auto enemy = scout("E", Player::player2, 1);
        ASSERT_TRUE(game->placeUnit(enemy, Position(8, 2)));
        game->calculateVision(Player::player1);
        c.takeOut(*game);
        // A later turn than the first sighting, so the check for 4 below shows that the entry was
        // written again.
        game->turnNumber = 4;
        game->calculateVision(Player::player1);
        const auto copy = game->getLastKnownUnitState("E");
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, enemy);
        EXPECT_EQ(copy->position, Position(8, 2));
        EXPECT_EQ(game->getUnitLastSeenTurn("E", Player::player1), std::optional<std::int64_t>(4));
        EXPECT_EQ(game->getLastKnownPosition("E"), std::optional<Position>(Position(8, 2)));
    }
}
