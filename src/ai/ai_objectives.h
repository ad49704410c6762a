#pragma once

#include <memory>

#include "model/board/board_enums.h"
#include "model/board/position.h"

namespace veyra {

class GameState;
class UnitOnBoard;

// An enemy objective (champion or castle) as one side's AI knows it: the
// piece in view, else its fog copy with the HP it had when last seen.
struct KnownObjective {
    std::shared_ptr<UnitOnBoard> unit;  // null when never seen
    double confidence = 0.0;            // 1.0 in view, fading under fog, 0 when unknown
    Position cell;                      // last-known cell by unit id, else the piece's own

    bool present() const { return unit != nullptr; }
};

KnownObjective knownEnemyChampion(const GameState& state, Player viewer);
KnownObjective knownEnemyCastle(const GameState& state, Player viewer);

}  // namespace veyra
