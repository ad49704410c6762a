/*
 * Decides whether a tile admits a piece and which status change follows the step; both answers are
 * returned as values for the caller to apply.
 */
#include "model/board/movement_rules.h"

#include "model/board/board_layout.h"
#include "model/unit/passive_ability_system.h"
#include "model/unit/unit_on_board.h"

namespace veyra {

MoveValidation validateMoveToTile(const Tile& target, const UnitOnBoard* occupant, const UnitOnBoard& /*mover*/) {
    if (!isOnBoard(target.position)) return MoveValidation::invalid();
    if (target.type == TileType::blocked) return MoveValidation::invalid();
    if (occupant) return MoveValidation::invalid();
    return MoveValidation::valid();
}

// Exactly one list gets an entry. The removal is listed without checking that the mover has the
// status.
StatusUpdate getStatusUpdateAfterMove(const UnitOnBoard& mover, const Tile& tile) {
    StatusUpdate update;
    if (tile.causesWaterlogged() && !PassiveAbilitySystem::hasFlying(mover))
        update.statusesToAdd.push_back(kStatusWaterlogged);
    else
        update.statusesToRemove.push_back(kStatusWaterlogged);
    return update;
}

}  // namespace veyra
