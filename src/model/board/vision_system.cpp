#include "model/board/vision_system.h"

#include <algorithm>
#include <cstdlib>

#include "model/board/board_layout.h"
#include "model/unit/unit_on_board.h"

namespace veyra {

OrderedSet<Position> calculatePlayerVision(const std::vector<std::shared_ptr<UnitOnBoard>>& pieces,
                                           const VisionBlockingTest& blocks) {
    OrderedSet<Position> visible;
    for (const auto& piece : pieces) {
        auto seen = calculateVisionFromPoint(piece->position, piece->effectiveVisionWithItems(), blocks);
        visible.insert(seen.begin(), seen.end());
    }
    return visible;
}

OrderedSet<Position> calculateVisionFromPoint(const Position& origin, std::int64_t range,
                                              const VisionBlockingTest& blocks) {
    OrderedSet<Position> visible;
    visible.insert(origin);
    for (std::int64_t row = 0; row < kBoardSize; ++row) {
        for (std::int64_t col = 0; col < kBoardSize; ++col) {
            if (std::max(std::abs(row - origin.row), std::abs(col - origin.col)) > range) continue;
            Position cell(row, col);
            if (hasLineOfSight(origin, cell, blocks)) visible.insert(cell);
        }
    }
    return visible;
}

bool hasLineOfSight(const Position& from, const Position& to, const VisionBlockingTest& blocks) {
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
            if (blocks(Position(r, c))) return false;
            bool diagonalStep = r != pr && c != pc;
            if (diagonalStep && blocks(Position(pr, c)) && blocks(Position(r, pc))) return false;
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

OrderedSet<Position> getSetupPhaseVisibility(Player player, const StartingBaseTest& isInStartingBase) {
    OrderedSet<Position> visible;
    for (std::int64_t row = 0; row < kBoardSize; ++row)
        for (std::int64_t col = 0; col < kBoardSize; ++col)
            if (isInStartingBase(row, col, player)) visible.insert(Position(row, col));
    return visible;
}

}  // namespace veyra
