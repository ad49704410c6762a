/*
 * Fixes the basic values the board is built on: cell equality and distances, neighbour order, the
 * text forms of the enumerations and what each terrain does. Position does its arithmetic without
 * regard to the board's edges, so bounds have to be checked by its callers. The tables spell out
 * each expected value, so a changed rule shows up under the row it affects.
 */
#include <gtest/gtest.h>

#include <vector>

#include "base/ordered.h"
#include "model/board/board_enums.h"
#include "model/board/position.h"
#include "model/board/tile.h"

namespace veyra {
namespace {

// Keys are matched by value, with row and column kept apart, so a separately built (2, 3) finds
// "a" and not the entry of (3, 2).
TEST(PositionTest, EqualCellsFindTheSameMapEntryAndTransposedCellsDoNot) {
    OrderedMap<Position, std::string> cells;
    cells[Position(2, 3)] = "a";
    cells[Position(3, 2)] = "b";
    Position separate{2, 3};
    EXPECT_EQ(cells.at(separate), "a");
    EXPECT_EQ(cells.at(Position(3, 2)), "b");
    EXPECT_NE(Position(2, 3), Position(3, 2));
    EXPECT_EQ(cells.size(), 2u);
}

// Manhattan distance adds the row and column gaps and Chebyshev takes the larger: (0, 0) to (2, 1)
// gives 3 and 2. Attack distance equals the Manhattan one in every row, so a diagonal neighbour is
// at attack distance 2 although it counts as adjacent.
TEST(PositionTest, MeasuresDistances) {
    struct Case {
        Position from, to;
        std::int64_t manhattan, chebyshev, attack;
        bool adjacent;
    };
    const std::vector<Case> cases = {
        {{0, 0}, {2, 1}, 3, 2, 3, false},
        {{0, 0}, {1, 1}, 2, 1, 2, true},
        {{5, 5}, {5, 5}, 0, 0, 0, false},   // a cell is not adjacent to itself
        {{5, 5}, {5, 7}, 2, 2, 2, false},   // two columns away
        {{5, 5}, {4, 5}, 1, 1, 1, true},
        {{14, 14}, {0, 0}, 28, 14, 28, false},
        {{0, 14}, {-1, 15}, 2, 1, 2, true},  // off-board cells still measure
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from.toString() + " -> " + c.to.toString());
        EXPECT_EQ(c.from.distanceTo(c.to), c.manhattan);
        // Distance and adjacency must not depend on which cell asks.
        EXPECT_EQ(c.to.distanceTo(c.from), c.manhattan);
        EXPECT_EQ(c.from.chebyshevDistanceTo(c.to), c.chebyshev);
        EXPECT_EQ(c.from.attackDistanceTo(c.to), c.attack);
        EXPECT_EQ(c.from.isAdjacentTo(c.to), c.adjacent);
        EXPECT_EQ(c.to.isAdjacentTo(c.from), c.adjacent);
    }
}

// The order is up, down, left, right, then the four diagonals. Cells with -1 or 15 are kept, so
// callers must check the bounds before looking a tile up.
TEST(PositionTest, ListsAllEightNeighboursInFixedOrderIncludingOffBoardCells) {
    const std::vector<Position> corner = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    EXPECT_EQ(Position(0, 0).allNeighbors(), corner);
    const std::vector<Position> farCorner = {{13, 14}, {15, 14}, {14, 13}, {14, 15},
                                             {13, 13}, {13, 15}, {15, 13}, {15, 15}};
    EXPECT_EQ(Position(14, 14).allNeighbors(), farCorner);
    for (const auto& n : Position(7, 7).allNeighbors()) EXPECT_TRUE(Position(7, 7).isAdjacentTo(n));
}

// toString puts the enumeration's name in front of the value, while valueName gives the value
// alone.
TEST(PositionTest, TextForms) {
    EXPECT_EQ(Position(3, 7).toString(), "Position(3, 7)");
    EXPECT_EQ(Position(-1, 0).toString(), "Position(-1, 0)");
    EXPECT_EQ(toString(Player::player2), "Player.player2");
    EXPECT_EQ(valueName(Player::player1), "player1");
    EXPECT_EQ(toString(GamePhase::postCombatPhase), "GamePhase.postCombatPhase");
    EXPECT_EQ(toString(TileType::stoneFloor), "TileType.stoneFloor");
    EXPECT_EQ(toString(UnitCategory::champion), "UnitCategory.champion");
    EXPECT_EQ(opponentOf(Player::player1), Player::player2);
    EXPECT_EQ(opponentOf(Player::player2), Player::player1);
    // Phases compare by their order of declaration, so a new phase has to be inserted at its place
    // in the turn.
    EXPECT_LT(GamePhase::battlePhase, GamePhase::postCombatPhase);
    EXPECT_LT(GamePhase::endPhase, GamePhase::gameOver);
    // Failures print enumerations by their text form.
    EXPECT_EQ(::testing::PrintToString(Player::player2), "Player.player2");
    EXPECT_EQ(::testing::PrintToString(TileType::river), "TileType.river");
}

// Entering, getting wet and blocking sight are independent: blocked ground refuses entry but can
// be seen across, while a bush can be entered but hides what lies behind it. A bridge keeps its
// walker dry.
TEST(TileTest, TerrainDecidesEnteringWaterloggingAndSight) {
    struct Case {
        TileType type;
        bool enter, waterlog, blocksSight;
    };
    const std::vector<Case> cases = {
        {TileType::grass, true, false, false},      {TileType::stoneFloor, true, false, false},
        {TileType::river, true, true, false},       {TileType::bridge, true, false, false},
        {TileType::water, true, true, false},       {TileType::hazard, true, false, false},
        {TileType::blocked, false, false, false},   {TileType::bush, true, false, true},
        {TileType::coast, true, true, false},       {TileType::ocean, true, true, false},
        {TileType::riverOcean, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(toString(c.type));
        Tile tile{.position = {4, 4}, .type = c.type};
        EXPECT_EQ(tile.canBeEntered(), c.enter);
        EXPECT_EQ(tile.causesWaterlogged(), c.waterlog);
        EXPECT_EQ(tile.blocksVision(), c.blocksSight);
    }
    Tile fresh;
    EXPECT_EQ(fresh.type, TileType::grass);
    EXPECT_TRUE(fresh.effects.empty());
}

}  // namespace
}  // namespace veyra
