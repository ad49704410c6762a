/*
 * Converts between board cells and points in board coordinates. A cell size is first derived from
 * the area, and the placing and hit-testing functions then take that size, so they agree with each
 * other only when given the same one.
 */
#include "ui/match_screen/board/board_geometry.h"

#include <cmath>

namespace veyra {

namespace {

// Space along one axis that no cell covers: 2 * 8 + 14 * 1 = 30, so an area 480 wide gives cells
// (480 - 30) / 15 = 30 wide.
constexpr double kBoardSpare = 2 * kBoardMargin + (kBoardCells - 1) * kBoardCellGap;

// Index of the cell whose span holds `offset` (measured from the margin) along
// one axis, or -1 in a gap or off the grid.
int boardAxisIndex(double offset, double cellExtent) {
    if (offset < 0) return -1;
    const double pitch = cellExtent + kBoardCellGap;
    // With 30 px cells the pitch is 31: offset 65 gives index 2 and remainder 3, a hit, while
    // offset 61 gives index 1 and remainder 30, the gap.
    const double index = std::floor(offset / pitch);
    if (index >= kBoardCells) return -1;
    if (offset - index * pitch >= cellExtent) return -1;
    return static_cast<int>(index);
}

}  // namespace

QSizeF boardCellSize(QSizeF area) {
    return {(area.width() - kBoardSpare) / kBoardCells, (area.height() - kBoardSpare) / kBoardCells};
}

bool boardTooSmall(QSizeF area) {
    const QSizeF cell = boardCellSize(area);
    // Written as a negation so that a NaN side also counts as too small.
    return !(cell.width() > 0 && cell.height() > 0);
}

QPointF tileToScreen(Position cell, QSizeF cellSize) {
    return {static_cast<double>(cell.col) * (cellSize.width() + kBoardCellGap) + kBoardMargin,
            static_cast<double>(cell.row) * (cellSize.height() + kBoardCellGap) + kBoardMargin};
}

QRectF cellRect(Position cell, QSizeF cellSize) {
    return {tileToScreen(cell, cellSize), cellSize};
}

QPointF cellCenter(Position cell, QSizeF cellSize) {
    return cellRect(cell, cellSize).center();
}

std::optional<Position> cellAt(QPointF point, QSizeF cellSize) {
    if (!(cellSize.width() > 0 && cellSize.height() > 0)) return std::nullopt;
    const int col = boardAxisIndex(point.x() - kBoardMargin, cellSize.width());
    const int row = boardAxisIndex(point.y() - kBoardMargin, cellSize.height());
    if (col < 0 || row < 0) return std::nullopt;
    return Position(row, col);
}

}  // namespace veyra
