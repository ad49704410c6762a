/*
 * Pins the fixed layout of the 15 by 15 board and what is built on it: terrain, wall cells,
 * starting walls, default castle cards and set-up zones. Player two holds the low rows and player
 * one the high rows, with the river along row 7 between them. The first tests ask plain functions
 * about cells; the later ones let a game place walls or pieces and read its unit and tile maps.
 * Several checks go by insertion order, because wall ids are numbered in the order the wall cells
 * are listed.
 */
#include <gtest/gtest.h>

#include "base/log.h"
#include "model/board/board_layout.h"
#include "model/board/board_queries.h"
#include "model/match/game_state.h"
#include "model/unit/unit_on_board.h"
#include "model/match_test_support.h"

using namespace veyra;
using veyra::test_support::makeCard;

using veyra::test_support::makeUnit;
using veyra::test_support::newGame;

// Row 7 is where the rules overlap: it is river at columns 0 and 12, but bridge at 2, 6 and 8,
// river ocean at 13 and ocean at 14. Cells that carry walls, such as (0, 4) and (11, 10), have a
// stone floor beneath them.
TEST(BoardLayoutTest, TerrainAtNamedCells) {
    struct Case { std::int64_t row, col; TileType type; };
    const Case cases[] = {
        {7, 14, TileType::ocean},      {7, 13, TileType::riverOcean}, {7, 12, TileType::river},
        {7, 2, TileType::bridge},      {7, 6, TileType::bridge},      {7, 8, TileType::bridge},
        {7, 0, TileType::river},       {3, 7, TileType::stoneFloor},  {4, 5, TileType::grass},
        {4, 6, TileType::stoneFloor},  {0, 13, TileType::coast},      {0, 4, TileType::stoneFloor},
        {13, 7, TileType::stoneFloor}, {14, 14, TileType::ocean},     {10, 9, TileType::grass},
        {0, 0, TileType::grass},       {11, 10, TileType::stoneFloor},
    };
    for (const Case& c : cases)
        EXPECT_EQ(getTileTypeForPosition(c.row, c.col), c.type) << "(" << c.row << ", " << c.col << ")";
}

// Each gate is the gap at column 7 in a compound's front row, row 3 or row 11. Cell (4, 4) lies
// one row outside player two's corner at (3, 4).
TEST(BoardLayoutTest, WallCellsLeaveTheGatesOpen) {
    EXPECT_FALSE(isWallPosition(3, 7));
    EXPECT_FALSE(isWallPosition(11, 7));
    EXPECT_FALSE(isWallPosition(4, 4));
    EXPECT_TRUE(isWallPosition(11, 4));
    EXPECT_TRUE(isWallPosition(0, 10));
    int count = 0;
    for (int r = 0; r < 15; ++r)
        for (int c = 0; c < 15; ++c) count += isWallPosition(r, c);
    // Twelve walls a side: two flanks of three, four in the front row around the gate, and two
    // corners.
    EXPECT_EQ(count, 24);
}

// The order is part of the contract: flanks first, then the front row, then the corners.
// Reordering a list would give the starting walls different ids.
TEST(BoardLayoutTest, WallPositionsComeInPlacementOrder) {
    const std::vector<Position> player2 = {{0, 4}, {1, 4}, {2, 4}, {0, 10}, {1, 10}, {2, 10},
                                           {3, 5}, {3, 6}, {3, 8}, {3, 9},  {3, 4},  {3, 10}};
    const std::vector<Position> player1 = {{12, 4}, {13, 4}, {14, 4}, {12, 10}, {13, 10}, {14, 10},
                                           {11, 5}, {11, 6}, {11, 8}, {11, 9},  {11, 4},  {11, 10}};
    EXPECT_EQ(getWallPositions(Player::player2), player2);
    EXPECT_EQ(getWallPositions(Player::player1), player1);
}

TEST(BoardLayoutTest, TilesCoverTheBoardRowByRow) {
    auto tiles = createBoardTiles();
    ASSERT_EQ(tiles.size(), 225u);
    EXPECT_EQ(tiles.nth(0)->first, Position(0, 0));
    EXPECT_EQ(tiles.nth(1)->first, Position(0, 1));
    // Cells are stored row by row, so the index is row * 15 + column and entry 15 opens row 1.
    EXPECT_EQ(tiles.nth(15)->first, Position(1, 0));
    const Tile& bridge = tiles.at(Position(7, 2));
    EXPECT_EQ(bridge.type, TileType::bridge);
    // The tile repeats its map key as its own position, and the two have to agree.
    EXPECT_EQ(bridge.position, Position(7, 2));
    EXPECT_TRUE(bridge.effects.empty());
}

// One counter runs over both sides: player one's twelve walls take 0 to 11 and player two's take
// 12 to 23. (11, 5) is at index 6 of player one's list, giving player1_wall_6; (3, 10) is at index
// 11 of player two's, giving 12 + 11 = 23.
TEST(BoardLayoutTest, StartingWallsGetNumberedIdsPlayerOneFirst) {
    auto game = newGame();
    game->placeStartingWalls();
    ASSERT_EQ(game->units.size(), 24u);
    EXPECT_EQ(game->units.at(Position(11, 5))->id, "player1_wall_6");
    EXPECT_EQ(game->units.at(Position(3, 10))->id, "player2_wall_23");
    EXPECT_EQ(game->units.nth(0)->second->id, "player1_wall_0");
    EXPECT_EQ(game->units.nth(12)->second->id, "player2_wall_12");
    for (const auto& [position, wall] : game->units) {
        EXPECT_EQ(wall->position, position);
        EXPECT_EQ(wall->category, UnitCategory::building);
        EXPECT_EQ(wall->zIndex, 5);
        EXPECT_TRUE(wall->blocksMovement);
        EXPECT_TRUE(wall->blocksVision);
        // A wall sees one cell around itself, so it adds to its owner's view.
        EXPECT_EQ(wall->visionRange, 1);
    }
    const auto& wall = *game->units.at(Position(0, 4));
    EXPECT_EQ(wall.owner, Player::player2);
    EXPECT_EQ(wall.card->id, "wall_structure");
    EXPECT_EQ(wall.card->name, "Wall");
    EXPECT_EQ(wall.card->cardNumber, "W-001");
    EXPECT_EQ(wall.card->description, "A defensive wall that blocks movement and vision.");
    EXPECT_EQ(wall.currentHp, 10);
    EXPECT_EQ(wall.def, 3);
    EXPECT_EQ(wall.move, 0);
    EXPECT_TRUE(wall.card->stats->isStructure);
    EXPECT_FALSE(wall.card->stats->isCastle);
    // Each wall has a card object of its own.
    EXPECT_NE(game->units.at(Position(0, 4))->card, game->units.at(Position(1, 4))->card);
}

// Player one's default is the diamonds jack and player two's the clubs queen. The texts are
// compared in full, so any rewording of a card has to be made here too.
TEST(BoardLayoutTest, DefaultCastlesCarryTheirExactValues) {
    auto merchant = createDefaultCastleCard(Player::player1);
    EXPECT_EQ(merchant->id, "castle_jack_diamonds");
    EXPECT_EQ(merchant->name, "Merchant's Stronghold");
    EXPECT_EQ(merchant->subtype, std::optional<std::string>("castle"));
    EXPECT_EQ(merchant->karma, "neutral");
    EXPECT_EQ(merchant->cost, 10);
    EXPECT_EQ(merchant->rarity, "legendary");
    EXPECT_EQ(merchant->cardNumber, "C06/006");
    EXPECT_EQ(merchant->description,
              "A fortified trading post where information flows like gold. The merchants within ensure you "
              "start each battle well-prepared.");
    // The art pointer is read on the next lines, so a missing one has to end the test here.
    ASSERT_TRUE(merchant->art);
    EXPECT_EQ(merchant->art->imagePath, "assets/card_art/minor_arcana/image(13).jpg");
    EXPECT_TRUE(merchant->art->isTemp);
    const CardStats& ms = *merchant->stats;
    EXPECT_EQ(ms.hp, 25);
    EXPECT_EQ(ms.visionRange, std::optional<std::int64_t>(5));
    // A stat the card does not give stays std::nullopt, which is distinct from a stat of 0.
    EXPECT_EQ(ms.atk, std::nullopt);
    EXPECT_EQ(ms.def, std::nullopt);
    EXPECT_EQ(ms.magicDef, std::optional<std::int64_t>(5));
    EXPECT_EQ(ms.crushDef, std::nullopt);
    EXPECT_TRUE(ms.isStructure);
    EXPECT_TRUE(ms.isCastle);
    EXPECT_EQ(ms.heroRank, std::optional<std::string>("jack"));
    EXPECT_EQ(ms.suit, std::optional<std::string>("diamonds"));
    ASSERT_EQ(merchant->effects.size(), 1u);
    EXPECT_EQ(merchant->effects[0].trigger, "on_game_start");
    EXPECT_EQ(merchant->effects[0].effect, "draw_cards");
    EXPECT_EQ(merchant->effects[0].effectiveIntValue(), std::optional<std::int64_t>(1));
    EXPECT_EQ(merchant->effects[0].description, "Trade Routes: Draw 1 extra card at the start of the game.");

    auto bastion = createDefaultCastleCard(Player::player2);
    EXPECT_EQ(bastion->id, "castle_queen_clubs");
    EXPECT_EQ(bastion->name, "War Bastion");
    EXPECT_EQ(bastion->karma, "black");
    EXPECT_EQ(bastion->cardNumber, "C03/006");
    EXPECT_EQ(bastion->art->imagePath, "assets/card_art/minor_arcana/image(17).jpg");
    const CardStats& bs = *bastion->stats;
    EXPECT_EQ(bs.visionRange, std::optional<std::int64_t>(3));
    EXPECT_EQ(bs.crushDef, std::optional<std::int64_t>(6));
    EXPECT_EQ(bs.poisonDef, std::optional<std::int64_t>(4));
    EXPECT_EQ(bs.heroRank, std::optional<std::string>("queen"));
    // at(0) throws on an empty list, which fails the test instead of reading past the end.
    const CardEffect& banner = bastion->effects.at(0);
    EXPECT_EQ(banner.trigger, "passive");
    EXPECT_EQ(banner.effect, "aura_manifest_atk");
    EXPECT_EQ(banner.target, std::optional<std::string>("nearby_allies_range_2"));
    // Comparing the dumped text also fixes the key order. slashAtk, stabAtk, crushAtk is not
    // alphabetical, so the Json type has to keep this order.
    EXPECT_EQ(banner.value->dump(), R"({"slashAtk":1,"stabAtk":1,"crushAtk":1})");
    EXPECT_EQ(banner.description, "War Banner: Allies within 2 tiles gain +1 Slash/Stab/Crush ATK.");
}

// A side's own card comes back as the same object. A side without one gets a new default on each
// call, so a caller that needs one lasting card must hold on to the pointer it received.
TEST(BoardLayoutTest, CastleCardIsTheSidesOwnElseAFreshDefault) {
    auto own = makeCard("my_castle");
    auto game = newGame();
    game->player1->castleCard = own;
    EXPECT_EQ(game->getCastleCardForPlayer(Player::player1), own);
    auto first = game->getCastleCardForPlayer(Player::player2);
    auto second = game->getCastleCardForPlayer(Player::player2);
    EXPECT_EQ(first->id, "castle_queen_clubs");
    EXPECT_NE(first, second);
}

TEST(BoardQueriesTest, DeploymentZonesAndSetupCells) {
    // (12, 4) is a wall cell just left of the zone, whose columns begin at 5.
    EXPECT_FALSE(isInDeploymentZone(Position(12, 4), Player::player1));
    EXPECT_TRUE(isInDeploymentZone(Position(2, 9), Player::player2));
    EXPECT_FALSE(isInDeploymentZone(Position(2, 9), Player::player1));
    EXPECT_TRUE(GameState::isInStartingBase(14, 5, Player::player1));

    auto game = newGame();
    EXPECT_TRUE(game->isValidSetupPosition(Position(13, 7), Player::player1));
    LogCapture quiet;
    // The piece is made with position (0, 0) but placed on (13, 7); it is the placement that makes
    // the cell taken.
    game->placeUnit(makeUnit("u", Player::player1, Position(0, 0)), Position(13, 7));
    EXPECT_FALSE(game->isValidSetupPosition(Position(13, 7), Player::player1));
    // A cell without a tile is refused even though it is empty and inside the zone.
    game->tiles.erase(Position(13, 8));
    EXPECT_FALSE(game->isValidSetupPosition(Position(13, 8), Player::player1));
}
