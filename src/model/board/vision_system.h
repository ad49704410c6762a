#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/ordered.h"
#include "model/board/board_layout.h"
#include "model/board/position.h"

namespace veyra {

class UnitOnBoard;

// Whether a cell stops lines of sight passing through it.
using VisionBlockingTest = std::function<bool(const Position&)>;
// Whether (row, col) lies in a side's starting base.
using StartingBaseTest = std::function<bool(std::int64_t row, std::int64_t col, Player player)>;

// One flag per cell of the board, at row * kBoardSize + col.
using BoardCells = std::array<bool, static_cast<std::size_t>(kBoardSize * kBoardSize)>;

// Every result is a new insertion-ordered set.

// The union, in list order, of what each piece sees from its cell with its
// effective vision range.
OrderedSet<Position> calculatePlayerVision(const std::vector<std::shared_ptr<UnitOnBoard>>& pieces,
                                           const VisionBlockingTest& blocks);
// Each piece's own view (its cell first, then row by row every cell within
// range it has a line to) by its cell and range, over one board's blocking
// cells. A view depends on nothing else, so a side whose pieces mostly stand
// still walks only the lines of the ones that moved; the views are dropped
// whenever they are asked for over other blocking cells.
class PieceViews {
public:
    // Keeps the views when `blocking` is the one they were walked over.
    void walkOver(const BoardCells& blocking);
    // The view from a cell of the board, walked on first use.
    const std::vector<Position>& from(const Position& origin, std::int64_t range);

private:
    struct View {
        std::int64_t range = 0;
        std::vector<Position> cells;
    };
    bool walked_ = false;
    BoardCells blocking_{};
    std::array<std::vector<View>, static_cast<std::size_t>(kBoardSize * kBoardSize)> views_{};
};

// The same over the board's blocking cells given as flags, with the pieces'
// views kept in `views`. A piece off the board (only a test's set-up puts one
// there) looks with `offBoard`, or else sees every cell off the board as
// blocking.
OrderedSet<Position> calculatePlayerVision(const std::vector<std::shared_ptr<UnitOnBoard>>& pieces,
                                           const BoardCells& blocking, PieceViews& views,
                                           const VisionBlockingTest& offBoard = nullptr);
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
