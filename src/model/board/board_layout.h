#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/ordered.h"
#include "model/card/card_model.h"
#include "model/board/position.h"
#include "model/board/tile.h"

namespace veyra {

// The fixed 15x15 board every match is played on.
inline constexpr std::int64_t kBoardSize = 15;

bool isOnBoard(std::int64_t row, std::int64_t col);
inline bool isOnBoard(const Position& position) { return isOnBoard(position.row, position.col); }

// Terrain of a cell, computed from the layout rules.
TileType getTileTypeForPosition(std::int64_t row, std::int64_t col);
bool isWallPosition(std::int64_t row, std::int64_t col);
// That side's 12 wall cells in placement order; any value other than player2
// counts as player 1.
std::vector<Position> getWallPositions(Player player);
// The one open cell of that side's inner wall row: the way into its
// compound, where its castle stands.
Position getCompoundGate(Player player);
// All 225 tiles, row by row and within a row column by column.
OrderedMap<Position, Tile> createBoardTiles();

// A fresh wall card for each wall piece.
std::shared_ptr<const CardModel> createWallCard();
// The built-in castle of a side that brings none; built anew on every call.
std::shared_ptr<const CardModel> createDefaultCastleCard(Player player);

}  // namespace veyra
