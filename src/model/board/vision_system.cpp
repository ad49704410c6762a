#include "model/board/vision_system.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "model/board/board_layout.h"
#include "model/unit/unit_on_board.h"

namespace veyra {

namespace {

using Cells = BoardCells;

std::size_t cellIndex(std::int64_t row, std::int64_t col) {
    return static_cast<std::size_t>(row * kBoardSize + col);
}

// The Bresenham walk, over any blocking test: the board's blocking array
// when a whole side's vision is worked out, the caller's test otherwise.
template <typename Blocks>
bool lineOfSight(const Position& from, const Position& to, const Blocks& blocks) {
    if (from == to) return true;
    const std::int64_t dc = std::abs(to.col - from.col);
    const std::int64_t dr = std::abs(to.row - from.row);
    const std::int64_t sc = from.col < to.col ? 1 : -1;
    const std::int64_t sr = from.row < to.row ? 1 : -1;
    std::int64_t err = dc - dr;
    std::int64_t r = from.row, c = from.col;
    std::int64_t pr = r, pc = c;
    while (true) {
        if (r != from.row || c != from.col) {
            if (r == to.row && c == to.col) return true;
            if (blocks(r, c)) return false;
            bool diagonalStep = r != pr && c != pc;
            if (diagonalStep && blocks(pr, c) && blocks(r, pc)) return false;
        }
        pr = r;
        pc = c;
        if (r == to.row && c == to.col) return true;
        const std::int64_t e2 = 2 * err;
        if (e2 > -dr) {
            err -= dr;
            c += sc;
        }
        if (e2 < dc) {
            err += dc;
            r += sr;
        }
    }
}

// Calls `visit` with the origin and then, row by row, each cell of the
// square of half-width `range` (clipped to the board) that the origin sees
// and `skip` does not rule out. Only the square is walked: a cell outside it
// is never in range. `skip` is asked before the line is walked, so a cell the
// caller already has costs no walk.
template <typename Blocks, typename Skip, typename Visit>
void forEachSeenCell(const Position& origin, std::int64_t range, const Blocks& blocks, const Skip& skip,
                     Visit&& visit) {
    visit(origin);
    if (range < 0) return;
    const std::int64_t top = std::max<std::int64_t>(0, origin.row - range);
    const std::int64_t bottom = std::min<std::int64_t>(kBoardSize - 1, origin.row + range);
    const std::int64_t left = std::max<std::int64_t>(0, origin.col - range);
    const std::int64_t right = std::min<std::int64_t>(kBoardSize - 1, origin.col + range);
    for (std::int64_t row = top; row <= bottom; ++row) {
        for (std::int64_t col = left; col <= right; ++col) {
            if (skip(row, col)) continue;
            Position cell(row, col);
            if (lineOfSight(origin, cell, blocks)) visit(cell);
        }
    }
}

}  // namespace

void PieceViews::walkOver(const BoardCells& blocking) {
    if (walked_ && blocking_ == blocking) return;
    for (auto& views : views_) views.clear();
    blocking_ = blocking;
    walked_ = true;
}

const std::vector<Position>& PieceViews::from(const Position& origin, std::int64_t range) {
    auto& here = views_[cellIndex(origin.row, origin.col)];
    for (const View& view : here)
        if (view.range == range) return view.cells;
    View& view = here.emplace_back();
    view.range = range;
    const auto blocksCell = [&](std::int64_t row, std::int64_t col) { return blocking_[cellIndex(row, col)]; };
    const auto isOrigin = [&](std::int64_t row, std::int64_t col) { return row == origin.row && col == origin.col; };
    forEachSeenCell(origin, range, blocksCell, isOrigin, [&](const Position& cell) { view.cells.push_back(cell); });
    return view.cells;
}

OrderedSet<Position> calculatePlayerVision(const std::vector<std::shared_ptr<UnitOnBoard>>& pieces,
                                           const VisionBlockingTest& blocks) {
    // The test is asked once per cell of the board.
    Cells blocked{};
    for (std::int64_t row = 0; row < kBoardSize; ++row)
        for (std::int64_t col = 0; col < kBoardSize; ++col) blocked[cellIndex(row, col)] = blocks(Position(row, col));
    PieceViews views;
    return calculatePlayerVision(pieces, blocked, views, blocks);
}

OrderedSet<Position> calculatePlayerVision(const std::vector<std::shared_ptr<UnitOnBoard>>& pieces,
                                           const BoardCells& blocking, PieceViews& views,
                                           const VisionBlockingTest& offBoard) {
    views.walkOver(blocking);
    // Room for the whole board up front: the set would otherwise grow and
    // rehash several times on every update.
    OrderedSet<Position> visible;
    visible.reserve(static_cast<std::size_t>(kBoardSize * kBoardSize));
    // Each cell goes into the answer once, where the first piece sees it: a
    // side's pieces see mostly the same cells.
    Cells seen{};
    const auto addOnBoard = [&](const Position& cell) {
        bool& known = seen[cellIndex(cell.row, cell.col)];
        if (known) return;
        known = true;
        visible.insert(cell);
    };
    for (const auto& piece : pieces) {
        const std::int64_t range = piece->effectiveVisionWithItems();
        if (isOnBoard(piece->position)) {
            // A view from the board stays on it.
            for (const Position& cell : views.from(piece->position, range)) addOnBoard(cell);
            continue;
        }
        const VisionBlockingTest offBoardTest = offBoard ? offBoard : [&](const Position& cell) {
            return !isOnBoard(cell) || blocking[cellIndex(cell.row, cell.col)];
        };
        for (const Position& cell : calculateVisionFromPoint(piece->position, range, offBoardTest)) {
            if (isOnBoard(cell))
                addOnBoard(cell);
            else
                visible.insert(cell);
        }
    }
    return visible;
}

OrderedSet<Position> calculateVisionFromPoint(const Position& origin, std::int64_t range,
                                              const VisionBlockingTest& blocks) {
    OrderedSet<Position> visible;
    const auto blocksCell = [&](std::int64_t row, std::int64_t col) { return blocks(Position(row, col)); };
    const auto none = [](std::int64_t, std::int64_t) { return false; };
    forEachSeenCell(origin, range, blocksCell, none, [&](const Position& cell) { visible.insert(cell); });
    return visible;
}

bool hasLineOfSight(const Position& from, const Position& to, const VisionBlockingTest& blocks) {
    return lineOfSight(from, to, [&](std::int64_t row, std::int64_t col) { return blocks(Position(row, col)); });
}

OrderedSet<Position> getSetupPhaseVisibility(Player player, const StartingBaseTest& isInStartingBase) {
    OrderedSet<Position> visible;
    for (std::int64_t row = 0; row < kBoardSize; ++row)
        for (std::int64_t col = 0; col < kBoardSize; ++col)
            if (isInStartingBase(row, col, player)) visible.insert(Position(row, col));
    return visible;
}

}  // namespace veyra
