/*
 * Checks the arithmetic that turns a board area into a grid of 15 by 15 cells and maps between
 * grid positions and points. The tests first derive a cell size from the area, then pass that size
 * to the placing and hit-testing functions, so both directions must agree on the same margins and
 * gaps.
 */
#include "ui/match_screen/board/board_geometry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veyra {
namespace {

// 15 cells of 40 x 20 with the 1 px gaps and 8 px margins.
const QSizeF kGeometryArea(16 + 14 + 15 * 40, 16 + 14 + 15 * 20);

TEST(BoardGeometry, CellsStretchWithTheArea) {
    EXPECT_EQ(boardCellSize(kGeometryArea), QSizeF(40, 20));
    // Sizes stay fractional and each axis is worked out alone: (37.5 - 30) / 15 = 0.5 and (45 -
    // 30) / 15 = 1.
    EXPECT_EQ(boardCellSize(QSizeF(37.5, 45)), QSizeF(0.5, 1));
}

TEST(BoardGeometry, PlacesCellsInsideTheMarginWithOnePixelGaps) {
    const QSizeF cell = boardCellSize(kGeometryArea);
    struct Case {
        Position pos;
        QPointF topLeft;
    };
    // A step is the cell plus its gap, 41 across and 21 down, so row 2, column 3 starts at (131,
    // 50).
    const std::vector<Case> cases = {
        {Position(0, 0), QPointF(8, 8)},
        {Position(0, 1), QPointF(49, 8)},
        {Position(2, 3), QPointF(8 + 3 * 41, 8 + 2 * 21)},
        {Position(14, 14), QPointF(8 + 14 * 41, 8 + 14 * 21)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pos.row) + "," + std::to_string(c.pos.col));
        EXPECT_EQ(tileToScreen(c.pos, cell), c.topLeft);
        EXPECT_EQ(cellRect(c.pos, cell), QRectF(c.topLeft, QSizeF(40, 20)));
        EXPECT_EQ(cellCenter(c.pos, cell), c.topLeft + QPointF(20, 10));
        // Hit-testing must undo placement, with row and column not swapped.
        EXPECT_EQ(cellAt(cellCenter(c.pos, cell), cell), c.pos);
    }
    // The last cell ends at the far margin.
    EXPECT_EQ(cellRect(Position(14, 14), cell).bottomRight(),
              QPointF(kGeometryArea.width() - 8, kGeometryArea.height() - 8));
}

TEST(BoardGeometry, FindsNoCellInMarginsGapsOrOffTheGrid) {
    const QSizeF cell = boardCellSize(kGeometryArea);
    struct Case {
        QPointF point;
        std::optional<Position> expected;
    };
    // Column 0 covers x from 8 up to 48 and column 1 starts at 49, so a point between them belongs
    // to neither.
    const std::vector<Case> cases = {
        {QPointF(8, 8), Position(0, 0)},        // the first pixel of a cell
        {QPointF(47.9, 27.9), Position(0, 0)},  // its last
        {QPointF(48.5, 10), std::nullopt},      // the gap between columns 0 and 1
        {QPointF(10, 28.5), std::nullopt},      // the gap between rows 0 and 1
        {QPointF(49, 29), Position(1, 1)},
        {QPointF(7.9, 10), std::nullopt},       // the left margin
        {QPointF(10, kGeometryArea.height() - 7), std::nullopt},  // the bottom margin
        {QPointF(-5, -5), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.point.x()) + "," + std::to_string(c.point.y()));
        EXPECT_EQ(cellAt(c.point, cell), c.expected);
    }
}

TEST(BoardGeometry, TooSmallBoardHasNoCells) {
    struct Case {
        QSizeF area;
        bool tooSmall;
    };
    // One axis with no room left after the 30 px of margins and gaps is enough; 31 still leaves
    // cells 1/15 px wide.
    const std::vector<Case> cases = {
        {QSizeF(30, 30), true},     // margins and gaps only
        {QSizeF(31, 400), false},
        {QSizeF(400, 29), true},
        {QSizeF(0, 0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.area.width()) + "x" + std::to_string(c.area.height()));
        EXPECT_EQ(boardTooSmall(c.area), c.tooSmall);
    }
    // Here the cell size is 0 x 0, so even the first cell's own corner finds nothing.
    EXPECT_EQ(cellAt(QPointF(8, 8), boardCellSize(QSizeF(30, 30))), std::nullopt);
}

}  // namespace
}  // namespace veyra
