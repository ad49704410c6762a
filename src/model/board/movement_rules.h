#pragma once

#include <string>
#include <vector>

#include "model/board/tile.h"

namespace veyra {

class UnitOnBoard;

// The answer of the tile rule.
struct MoveValidation {
    bool isValid = false;
    static MoveValidation valid() { return {true}; }
    static MoveValidation invalid() { return {false}; }
};

// Statuses to change on a piece after it stepped onto a tile.
struct StatusUpdate {
    std::vector<std::string> statusesToAdd;
    std::vector<std::string> statusesToRemove;
};

// May a piece enter this tile: on the board, not blocked terrain, nobody
// standing there. The moving piece plays no part.
MoveValidation validateMoveToTile(const Tile& target, const UnitOnBoard* occupant, const UnitOnBoard& mover);

// A walker ending a step on waterlogging terrain becomes waterlogged; any
// other step (and any step of a flier) washes the status off.
StatusUpdate getStatusUpdateAfterMove(const UnitOnBoard& mover, const Tile& tile);

}  // namespace veyra
