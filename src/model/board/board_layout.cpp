/*
 * Derives the fixed board geometry from row and column: walls, gates and terrain, plus the tile
 * map and the card that walls use. Player 2's compound fills rows 0 to 3 and player 1's mirrors it
 * in rows 11 to 14, each with a gate at column 7. The wall layout is written twice, as a test in
 * isWallPosition and as a list in getWallPositions, and the two must agree.
 */
#include "model/board/board_layout.h"

#include "base/json.h"

namespace veyra {

namespace {

// Columns 5 to 9 are the space between the side walls at columns 4 and 10.
bool inDeploymentColumns(std::int64_t col) { return col >= 5 && col <= 9; }

// The three base rows of a side's compound and its inner (gate) row.
struct Compound {
    // The lowest-numbered of three consecutive rows: 12 stands for rows 12, 13 and 14.
    std::int64_t firstBaseRow;
    std::int64_t innerRow;
};

Compound compoundOf(Player player) {
    return player == Player::player2 ? Compound{0, 3} : Compound{12, 11};
}

// Column 7 is left out for the gate. The sequence matters, as getWallPositions returns the inner
// walls in this order.
constexpr std::int64_t kInnerWallColumns[] = {5, 6, 8, 9, 4, 10};

}  // namespace

bool isOnBoard(std::int64_t row, std::int64_t col) {
    return row >= 0 && row < kBoardSize && col >= 0 && col < kBoardSize;
}

bool isWallPosition(std::int64_t row, std::int64_t col) {
    bool baseRows = (row >= 0 && row <= 2) || (row >= 12 && row <= 14);
    // Base rows have side walls only, while the inner row is closed except at the gate: (1, 7) and
    // (3, 7) are open, (3, 6) is a wall.
    if (baseRows) return col == 4 || col == 10;
    if (row == 3 || row == 11) return col >= 4 && col <= 10 && col != 7;
    return false;
}

// The first matching rule wins, so the order of the tests is part of the layout.
TileType getTileTypeForPosition(std::int64_t row, std::int64_t col) {
    bool zoneRows = (row >= 0 && row <= 2) || (row >= 12 && row <= 14);
    if (zoneRows && inDeploymentColumns(col)) return TileType::stoneFloor;
    if (isWallPosition(row, col)) return TileType::stoneFloor;
    // Must precede the two column rules, or (7, 13) would become plain coast.
    if (row == 7 && col == 13) return TileType::riverOcean;
    if (col == 14) return TileType::ocean;
    if (col == 13) return TileType::coast;
    // Must precede the centre rule below, which would otherwise turn the bridge at (7, 7) into
    // stone floor.
    if (row == 7) return (col == 2 || col == 6 || col == 7 || col == 8) ? TileType::bridge : TileType::river;
    // This centre strip also covers both gates, which the wall test above leaves out.
    if (col >= 6 && col <= 8) return TileType::stoneFloor;
    return TileType::grass;
}

std::vector<Position> getWallPositions(Player player) {
    Compound compound = compoundOf(player);
    std::vector<Position> out;
    // Three rows on each of two side columns plus six inner walls make 12.
    out.reserve(12);
    for (std::int64_t col : {4, 10})
        for (std::int64_t r = 0; r < 3; ++r) out.emplace_back(compound.firstBaseRow + r, col);
    for (std::int64_t col : kInnerWallColumns) out.emplace_back(compound.innerRow, col);
    return out;
}

Position getCompoundGate(Player player) { return Position(compoundOf(player).innerRow, 7); }

OrderedMap<Position, Tile> createBoardTiles() {
    OrderedMap<Position, Tile> tiles;
    tiles.reserve(kBoardSize * kBoardSize);
    for (std::int64_t row = 0; row < kBoardSize; ++row) {
        for (std::int64_t col = 0; col < kBoardSize; ++col) {
            Position position(row, col);
            tiles.emplace(position, Tile{position, getTileTypeForPosition(row, col), {}});
        }
    }
    return tiles;
}

std::shared_ptr<const CardModel> createWallCard() {
    // Parsed once, on the first call; each call still builds a separate card from it.
    static const Json kWallCard = Json::parse(R"({
        "id": "wall_structure",
        "name": "Wall",
        "type": "unit",
        "karma": "neutral",
        "cost": 0,
        "rarity": "common",
        "effects": [],
        "description": "A defensive wall that blocks movement and vision.",
        "card_number": "W-001",
        "stats": {
            "atk": 0, "def": 3, "hp": 10, "speed": 0, "move": 0,
            "is_structure": true, "is_castle": false, "isHeroUnit": false,
            "uses_projectile": false, "item_slots": 0
        }
    })");
    return std::make_shared<const CardModel>(CardModel::fromJson(kWallCard));
}

}  // namespace veyra
