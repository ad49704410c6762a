#pragma once

#include <memory>
#include <vector>

#include "base/ordered.h"
#include "model/board/position.h"
#include "model/board/tile.h"

namespace veyra {

class UnitOnBoard;

using UnitMap = OrderedMap<Position, std::shared_ptr<UnitOnBoard>>;
using TileMap = OrderedMap<Position, Tile>;

// That side's pieces in the map's order.
std::vector<std::shared_ptr<UnitOnBoard>> getPlayerUnits(const UnitMap& units, Player player);
// Columns 5-9 of rows 0-2 for player 2, of rows 12-14 for any other value.
bool isInDeploymentZone(const Position& position, Player player);
bool isValidSetupPosition(const UnitMap& units, Player player, const Position& position, const TileMap& tiles);

}  // namespace veyra
