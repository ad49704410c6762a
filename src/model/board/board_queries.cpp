/*
 * Picks out one side's pieces and judges setup placement, working only from the maps passed in and
 * changing neither.
 */
#include "model/board/board_queries.h"

#include "model/unit/unit_on_board.h"

namespace veyra {

std::vector<std::shared_ptr<UnitOnBoard>> getPlayerUnits(const UnitMap& units, Player player) {
    std::vector<std::shared_ptr<UnitOnBoard>> out;
    // One allocation instead of a growth step every few units.
    out.reserve(units.size());
    for (const auto& [position, unit] : units)
        if (unit->owner == player) out.push_back(unit);
    return out;
}

// Both bounds are inclusive, giving each side 5 columns by 3 rows, 15 cells.
bool isInDeploymentZone(const Position& position, Player player) {
    if (position.col < 5 || position.col > 9) return false;
    if (player == Player::player2) return position.row >= 0 && position.row <= 2;
    return position.row >= 12 && position.row <= 14;
}

bool isValidSetupPosition(const UnitMap& units, Player player, const Position& position, const TileMap& tiles) {
    // The zone test knows nothing of tiles or pieces, so both maps are consulted here as well.
    if (!tiles.contains(position)) return false;
    return isInDeploymentZone(position, player) && !units.contains(position);
}

}  // namespace veyra
