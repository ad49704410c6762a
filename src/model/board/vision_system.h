#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/ordered.h"
#include "model/board/position.h"

namespace veyra {

class UnitOnBoard;

// Whether a cell stops lines of sight passing through it.
using VisionBlockingTest = std::function<bool(const Position&)>;
// Whether (row, col) lies in a side's starting base.
using StartingBaseTest = std::function<bool(std::int64_t row, std::int64_t col, Player player)>;

// Every result is a new insertion-ordered set.

// The union, in list order, of what each piece sees from its cell with its
// effective vision range.
OrderedSet<Position> calculatePlayerVision(const std::vector<std::shared_ptr<UnitOnBoard>>& pieces,
                                           const VisionBlockingTest& blocks);
// The origin (always, even for a negative range) and every cell within the
// square of half-width `range`, row by row, that the origin has line of sight to.
OrderedSet<Position> calculateVisionFromPoint(const Position& origin, std::int64_t range,
                                              const VisionBlockingTest& blocks);
// A Bresenham walk from `from` to `to`. Neither end is tested for blocking;
// a diagonal step cannot squeeze between two blocking cells.
bool hasLineOfSight(const Position& from, const Position& to, const VisionBlockingTest& blocks);
// Every cell of the board, row by row, for which the base test holds.
OrderedSet<Position> getSetupPhaseVisibility(Player player, const StartingBaseTest& isInStartingBase);

}  // namespace veyra
