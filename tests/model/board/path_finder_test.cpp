/*
 * Checks where pieces may walk or fly and which route they take. The fixture puts pieces on a
 * fresh game, and a Pathfinder over that game answers two kinds of question: findPath gives one
 * route to a goal, while the reachable searches list the cells within a piece's move. The two do
 * not agree everywhere, water being the main case, and the tests record the difference. Below them
 * come the tile and status rules for a single step, and the queue and node types whose tie order
 * and keys are fixed here.
 */
#include <gtest/gtest.h>

#include "base/log.h"
#include "model/match/game_state.h"
#include "model/board/movement_rules.h"
#include "model/board/path_finder.h"
#include "model/match_test_support.h"

using namespace veyra;
using veyra::test_support::flyingEffects;
using veyra::test_support::makeUnit;
using veyra::test_support::newGame;

namespace {

// A new fixture, and so a new game without walls, is made for each test; tests that need walls
// place them first.
class PathFinderTest : public ::testing::Test {
protected:
    // Builds a piece with 5 HP and the given move, places it and returns it, so that a test can
    // change its stats afterwards.
    std::shared_ptr<UnitOnBoard> put(const std::string& id, Player owner, Position cell, std::int64_t move = 3,
                                     bool flies = false, const Json& moreStats = Json::object()) {
        Json stats = {{"hp", 5}, {"move", move}};
        // Written after the defaults, so an entry here replaces hp or move.
        for (const auto& [k, v] : moreStats.items()) stats[k] = v;
        Json extra = Json::object();
        if (flies) extra["effects"] = flyingEffects();
        auto unit = makeUnit(id, owner, {}, stats, extra);
        // EXPECT rather than ASSERT, because ASSERT can only be used in a function that returns
        // void.
        EXPECT_TRUE(game->placeUnit(unit, cell)) << id;
        return unit;
    }

    std::shared_ptr<GameState> game = newGame();
    LogCapture quiet;
};

using Path = std::vector<Position>;

}  // namespace

// Asking for the piece's own cell succeeds with an empty path, so an empty path alone does not
// mean failure; callers have to look at found.
TEST_F(PathFinderTest, FindPathAnswersForTheOwnCellOccupiedAndOffBoardGoals) {
    auto walker = put("W", Player::player1, {6, 0});
    put("X", Player::player1, {5, 0});
    Pathfinder finder(*game);
    PathResult own = finder.findPath(*walker, {6, 0});
    EXPECT_TRUE(own.found);
    EXPECT_TRUE(own.path.empty());
    EXPECT_EQ(own.cost, 0);
    // One goal held by a friendly piece, one above the board and one past its last column.
    for (Position goal : {Position(5, 0), Position(-1, 0), Position(6, 15)}) {
        PathResult none = finder.findPath(*walker, goal);
        EXPECT_FALSE(none.found) << goal.toString();
        EXPECT_TRUE(none.path.empty()) << goal.toString();
    }
}

// A walker may step into the river but its reachable search does not go on from there: (7, 0) is
// offered and (8, 0) behind it is not.
TEST_F(PathFinderTest, WaterEndsAWalkersReachButFindPathMayCrossOneRiverCell) {
    auto walker = put("W", Player::player1, {6, 0}, 3);
    Pathfinder finder(*game);
    auto reach = finder.getReachablePositions(*walker);
    ASSERT_TRUE(reach.contains(Position(7, 0)));
    EXPECT_EQ(reach.at(Position(7, 0)).cost, 1);
    EXPECT_FALSE(reach.contains(Position(8, 0)));
    EXPECT_FALSE(reach.contains(Position(8, 2)));  // the bridge route needs 4
    EXPECT_FALSE(reach.contains(Position(6, 0)));

    // The route costs 2, less than the walker's move of 3, yet the reachable search does not offer
    // (8, 0). Comparing a findPath cost with the move is therefore not enough to tell whether a
    // cell is offered.
    PathResult across = finder.findPath(*walker, {8, 0});
    EXPECT_TRUE(across.found);
    EXPECT_EQ(across.path, (Path{{6, 0}, {7, 0}, {8, 0}}));
    EXPECT_EQ(across.cost, 2);

    // The move is read at each search, so the same finder gives a longer reach without being
    // rebuilt.
    walker->move = 4;
    auto further = finder.getReachablePositions(*walker);
    ASSERT_TRUE(further.contains(Position(8, 2)));
    EXPECT_EQ(further.at(Position(8, 2)).path, (Path{{6, 0}, {6, 1}, {6, 2}, {7, 2}, {8, 2}}));
    EXPECT_EQ(further.at(Position(8, 2)).cost, 4);
}

// Cells come in the order up, down, left, right, and each path begins with the starting cell while
// the cost counts only the steps.
TEST_F(PathFinderTest, ReachableCellsComeInDiscoveryOrderWithinTheLimit) {
    auto walker = put("W", Player::player1, {10, 1}, 1);
    auto reach = Pathfinder(*game).getReachablePositions(*walker);
    std::vector<Position> cells;
    for (const auto& [cell, result] : reach) {
        cells.push_back(cell);
        EXPECT_TRUE(result.found);
        EXPECT_EQ(result.cost, 1);
        EXPECT_EQ(result.path, (Path{{10, 1}, cell}));
    }
    EXPECT_EQ(cells, (Path{{9, 1}, {11, 1}, {10, 0}, {10, 2}}));
}

// Starting in the water, the first step has to leave it. The next river cell (7, 3) is one column
// away but costs 3, by way of (6, 4) and (6, 3).
TEST_F(PathFinderTest, WalkerStartingInRiverMayOnlyStepOntoDryLand) {
    auto wader = put("R", Player::player1, {7, 4}, 1);
    Pathfinder finder(*game);
    std::vector<Position> cells;
    for (const auto& [cell, result] : finder.getReachablePositions(*wader)) cells.push_back(cell);
    EXPECT_EQ(cells, (Path{{6, 4}, {8, 4}}));  // never river to river

    wader->move = 3;
    auto reach = finder.getReachablePositions(*wader);
    EXPECT_EQ(reach.at(Position(4, 4)).cost, 3);  // goes on from dry land
    // The neighbouring river cell is only reached round over the bank.
    EXPECT_EQ(reach.at(Position(7, 3)).path, (Path{{7, 4}, {6, 4}, {6, 3}, {7, 3}}));
    // Here findPath keeps the same rule and does not take the direct river step, which would cost
    // 1.
    EXPECT_EQ(finder.findPath(*wader, {7, 3}).cost, 3);
}

// Friendly pieces can be crossed but not stopped on; enemies, and structures of either side,
// cannot be crossed at all.
TEST_F(PathFinderTest, WalkersPassOwnUnitsButNotStructuresOrEnemies) {
    game->placeStartingWalls();
    auto walker = put("W", Player::player1, {9, 1}, 2);
    auto friendUnit = put("F", Player::player1, {9, 2});
    put("E", Player::player2, {10, 1});
    Pathfinder finder(*game);
    EXPECT_TRUE(finder.canPassThrough(*walker, {9, 2}));
    EXPECT_FALSE(finder.canPassThrough(*walker, {10, 1}));
    auto reach = finder.getReachablePositions(*walker);
    EXPECT_FALSE(reach.contains(Position(9, 2)));  // crossed, never offered
    EXPECT_TRUE(reach.contains(Position(9, 3)));
    EXPECT_EQ(reach.at(Position(9, 3)).path, (Path{{9, 1}, {9, 2}, {9, 3}}));
    // The one two-step route runs through the enemy on (10, 1), and a way round takes more than
    // the move of 2.
    EXPECT_FALSE(reach.contains(Position(11, 1)));

    // Own walls and an own castle stop a walker too.
    auto castle = put("K", Player::player1, {13, 6}, 0, false, {{"is_structure", true}});
    // This piece stands between the wall on (13, 4) and the castle on (13, 6). It still gets to
    // (12, 7) in three steps along row 12, but (13, 7) would need a fourth.
    auto inside = put("I", Player::player1, {13, 5}, 3);
    EXPECT_FALSE(finder.canPassThrough(*inside, {13, 4}));  // own wall
    EXPECT_FALSE(finder.canPassThrough(*inside, {13, 6}));  // own castle
    auto fromInside = finder.getReachablePositions(*inside);
    EXPECT_FALSE(fromInside.contains(Position(13, 3)));
    EXPECT_FALSE(fromInside.contains(Position(13, 7)));
    EXPECT_TRUE(fromInside.contains(Position(12, 7)));
    EXPECT_FALSE(friendUnit->blocksMovement);
    EXPECT_EQ(castle->owner, Player::player1);
}

// A side weighing where its piece may go asks where the enemy walks once the
// piece has left its cell: that cell is then searched as empty, offered as a
// stop and passed through; every other piece still stands in the way.
TEST_F(PathFinderTest, ACellTreatedAsEmptyIsWalkedThrough) {
    auto walker = put("W", Player::player1, {9, 1}, 2);
    put("E", Player::player2, {10, 1});
    put("G", Player::player2, {9, 2});
    // The finder is taken by value, so a temporary can be handed straight in.
    const auto reach = [&](Pathfinder finder) { return finder.getReachablePositions(*walker); };
    const auto blocked = reach(Pathfinder(*game));
    EXPECT_FALSE(blocked.contains(Position(10, 1)));
    EXPECT_FALSE(blocked.contains(Position(11, 1)));
    const auto vacated = reach(Pathfinder(*game).treatingAsEmpty({10, 1}));
    EXPECT_TRUE(vacated.contains(Position(10, 1)));
    ASSERT_TRUE(vacated.contains(Position(11, 1)));
    EXPECT_EQ(vacated.at(Position(11, 1)).path, (Path{{9, 1}, {10, 1}, {11, 1}}));
    EXPECT_FALSE(vacated.contains(Position(9, 2)));  // the other enemy still stands
    // (9, 3) is two steps away only through (9, 2), where the other enemy still stands.
    EXPECT_FALSE(vacated.contains(Position(9, 3)));
}

// The goal is three rows up, but the wall on (11, 5) is in the way. The route takes four steps to
// the gate at (11, 7) and three more to (10, 5), which makes 7.
TEST_F(PathFinderTest, ShortestPathLeavesTheCompoundThroughTheGate) {
    game->placeStartingWalls();
    auto walker = put("W", Player::player1, {13, 5}, 9);
    PathResult out = Pathfinder(*game).findPath(*walker, {10, 5});
    ASSERT_TRUE(out.found);
    EXPECT_EQ(out.cost, 7);
    EXPECT_EQ(out.path.front(), Position(13, 5));
    EXPECT_EQ(out.path.back(), Position(10, 5));
    EXPECT_NE(std::find(out.path.begin(), out.path.end(), Position(11, 7)), out.path.end());
    // Consecutive cells must be one orthogonal step apart, so the route has neither jumps nor
    // diagonals.
    for (std::size_t i = 1; i < out.path.size(); ++i) EXPECT_EQ(out.path[i - 1].distanceTo(out.path[i]), 1);

    // A shut gate leaves no way out.
    put("Block", Player::player2, {11, 7});
    EXPECT_FALSE(Pathfinder(*game).findPath(*walker, {10, 5}).found);
}

// A flier does not stop at water: (8, 0) and (9, 0) lie 2 and 3 steps away across the river. Only
// another flier blocks its way.
TEST_F(PathFinderTest, FliersCrossWaterWallsAndWalkersButNotOtherFliers) {
    game->placeStartingWalls();
    auto flier = put("F", Player::player1, {6, 0}, 3, true);
    Pathfinder finder(*game);
    auto reach = finder.getReachablePositions(*flier);
    EXPECT_TRUE(reach.contains(Position(8, 0)));
    EXPECT_TRUE(reach.contains(Position(9, 0)));

    auto high = put("H", Player::player1, {1, 3}, 2, true);
    EXPECT_TRUE(finder.canPassThrough(*high, {1, 4}));  // over an enemy wall
    PathResult overWall = finder.findPath(*high, {1, 5});
    EXPECT_EQ(overWall.path, (Path{{1, 3}, {1, 4}, {1, 5}}));

    put("Walker", Player::player2, {5, 12});
    put("OtherFlier", Player::player2, {4, 11}, 3, true);
    auto hawk = put("Hawk", Player::player1, {5, 11}, 2, true);
    EXPECT_TRUE(finder.canPassThrough(*hawk, {5, 12}));
    EXPECT_FALSE(finder.canPassThrough(*hawk, {4, 11}));
    EXPECT_FALSE(finder.findPath(*hawk, {5, 12}).found);  // never ends on a piece
    // The straight route passes over the walker on (5, 12), so two steps are enough.
    EXPECT_EQ(finder.findPath(*hawk, {5, 13}).cost, 2);
}

// getReachableCells has to give the same cells in the same order as the search that also builds
// paths. The fixed counts catch a change that alters both searches alike.
TEST_F(PathFinderTest, ReachableCellsAreTheReachablePositionsInTheirOrder) {
    game->placeStartingWalls();
    put("Friend", Player::player1, {9, 2});
    put("Enemy", Player::player2, {10, 1});
    put("Walker", Player::player2, {5, 12});
    put("OtherFlier", Player::player2, {4, 11}, 3, true);
    struct Case {
        std::string name;
        std::shared_ptr<UnitOnBoard> unit;
        std::size_t expectedCount;
    };
    // All six pieces are placed while this list is built, before the first search, so each one is
    // an obstacle in the others' cases. Adding or moving a row can change the other counts.
    const std::vector<Case> cases = {
        {"walker at the river bank", put("Bank", Player::player1, {6, 0}, 4), 19},
        {"wader in the river", put("Wader", Player::player1, {7, 4}, 3), 20},
        {"walker among own and enemy pieces", put("Among", Player::player1, {9, 1}, 3), 15},
        {"walker in the compound", put("Inside", Player::player1, {13, 5}, 3), 9},
        {"flier over water, walls and walkers", put("Hawk", Player::player1, {5, 11}, 3, true), 19},
        {"piece that cannot move", put("Still", Player::player1, {3, 3}, 0), 0},
    };
    // One finder serves all the cases, so nothing from one piece's search may leak into the next.
    Pathfinder finder(*game);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Path fromPaths;
        for (const auto& [cell, result] : finder.getReachablePositions(*c.unit)) fromPaths.push_back(cell);
        EXPECT_EQ(finder.getReachableCells(*c.unit), fromPaths);
        EXPECT_EQ(fromPaths.size(), c.expectedCount);
    }
}

// The second argument is the piece standing on the tile, null when it is empty. Any occupant makes
// the move invalid here, even a friendly flier under a walker.
TEST(MovementRulesTest, TileRuleAndStatusRule) {
    auto walker = makeUnit("W", Player::player1, {});
    auto flier = makeUnit("F", Player::player1, {}, {{"hp", 5}}, {{"effects", flyingEffects()}});
    Tile grass{Position(4, 4), TileType::grass, {}};
    Tile coast{Position(4, 13), TileType::coast, {}};
    Tile blocked{Position(4, 4), TileType::blocked, {}};
    // Grass, but in column 15, so the position alone has to refuse it.
    Tile offBoard{Position(4, 15), TileType::grass, {}};
    EXPECT_TRUE(validateMoveToTile(grass, nullptr, *walker).isValid);
    EXPECT_FALSE(validateMoveToTile(grass, flier.get(), *walker).isValid);
    EXPECT_FALSE(validateMoveToTile(blocked, nullptr, *walker).isValid);
    EXPECT_FALSE(validateMoveToTile(offBoard, nullptr, *walker).isValid);

    StatusUpdate wet = getStatusUpdateAfterMove(*walker, coast);
    EXPECT_EQ(wet.statusesToAdd, std::vector<std::string>{"waterlogged"});
    EXPECT_TRUE(wet.statusesToRemove.empty());
    // Dry ground asks for the removal even though this walker was not given the status, so
    // removing an absent status has to be harmless to whoever applies the update.
    StatusUpdate dry = getStatusUpdateAfterMove(*walker, grass);
    EXPECT_TRUE(dry.statusesToAdd.empty());
    EXPECT_EQ(dry.statusesToRemove, std::vector<std::string>{"waterlogged"});
    // A flier over the coast does not get wet; it is told to drop the status, as on dry land.
    EXPECT_EQ(getStatusUpdateAfterMove(*flier, coast).statusesToRemove, std::vector<std::string>{"waterlogged"});
}

// Equal keys leave first in, first out: e has key 0, then b and d with 1, then a and c with 2. A
// plain binary heap does not promise this, and a different tie order could change which of two
// equal routes is chosen.
TEST(PriorityQueueTest, EqualKeysLeaveInTheOrderAdded) {
    struct Item { int key; char name; };
    auto less = [](const Item& a, const Item& b) { return a.key < b.key; };
    PriorityQueue<Item, decltype(less)> queue(less);
    for (Item item : {Item{2, 'a'}, Item{1, 'b'}, Item{2, 'c'}, Item{1, 'd'}, Item{0, 'e'}}) queue.add(item);
    std::string order;
    while (!queue.isEmpty()) order += queue.removeFirst().name;
    EXPECT_EQ(order, "ebdac");
}

TEST(PathNodeTest, StateKeyText) {
    PathNode node{Position(7, 2), nullptr, 3, 4, false};
    EXPECT_EQ(node.stateKey(), "7,2,false");
    EXPECT_EQ(node.fCost(), 7);
    // Equality ignores the costs: 3 and 4 on one side, 0 and 0 on the other.
    EXPECT_EQ(node, (PathNode{Position(7, 2), nullptr, 0, 0, false}));
}
