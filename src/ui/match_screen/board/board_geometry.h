#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <optional>

#include "model/board/position.h"

namespace veyra {

// The board's grid: 15 x 15 cells inside an 8 px margin with 1 px between
// neighbours. Cells stretch with the area, so they are not square in general.
inline constexpr int kBoardCells = 15;
inline constexpr double kBoardMargin = 8.0;
inline constexpr double kBoardCellGap = 1.0;

// Cell size for a board area: ((W - 16 - 14) / 15, (H - 16 - 14) / 15).
// Either side can come out zero or negative for a small area.
QSizeF boardCellSize(QSizeF area);

// True when the area leaves no room for a cell after the margins and gaps.
bool boardTooSmall(QSizeF area);

// Top-left corner of a cell in board coordinates.
QPointF tileToScreen(Position cell, QSizeF cellSize);
QRectF cellRect(Position cell, QSizeF cellSize);
QPointF cellCenter(Position cell, QSizeF cellSize);

// The cell under a board point; none in the margin, in a gap between cells,
// off the grid, or when the cell size is empty.
std::optional<Position> cellAt(QPointF point, QSizeF cellSize);

}  // namespace veyra
