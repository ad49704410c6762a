#pragma once

#include <QRect>
#include <QRectF>
#include <QSize>
#include <optional>

namespace veyra {

class UISettings;

// The weights of the body's regions, as the layout settings give them.
struct BodyFlex {
    int infoPanel = 1;
    int board = 1;
    int playerPanel = 1;
    int gameArea = 1;
    int handArea = 1;
};

// Rects of the body's regions in body coordinates. The 2 px bars and gaps
// between them are left uncovered, so the black background shows through.
struct BodyLayout {
    QRect leftColumn;
    QRect actionPanel;
    QRect gameArea;
    QRect handArea;
    QRect detailPanel;
    // The room the board's width share leaves it, and the board inside it.
    QRect boardSlot;
    QRect board;
    QRect playerColumn;
};

// The board's proportions as the layout settings give them: square while
// the aspect lock is on (its width and height percentages are then one);
// while it is off, as high against its width as the height percentage is
// against the width percentage (62 % wide and 45 % high: 45/62 as high as
// wide). The board is as large as its slot (the room its share of the row and
// the game area give it) allows, centred in it.
struct BoardShape {
    bool aspectLocked = true;
    double widthPercent = 50;
    double heightPercent = 50;

    bool operator==(const BoardShape&) const = default;
};

// The shape the layout settings ask for.
BoardShape boardShapeOf(const UISettings& settings);

// Height over width of the board: 1 while locked, else the height
// percentage over the width percentage; a damaged percentage (not above 0,
// not finite) counts as square.
double boardAspect(const BoardShape& shape);

// The largest rect of the shape's proportions inside `slot`, centred in it.
QRectF fitBoard(const QRectF& slot, const BoardShape& shape);

// The action panel's width for a body `bodyWidth` wide when the settings ask
// for `requested`: never under 80, and never over a quarter of the body
// unless 80 needs more. Crossing limits fall back to the lower one.
int effectiveActionPanelWidth(int bodyWidth, double requested);

// Geometry set by hand rather than by layout stretch factors, whose minimum
// sizes would distort the ratios. Edges are rounded to whole pixels and the
// last region of each split takes the rest, so regions tile without gaps.
// Negative weights count as 0; all-zero weights split evenly. With a board
// shape the board is fitted into its slot (whole pixels, centred); without
// one it fills the slot.
BodyLayout computeBodyLayout(QSize size, const BodyFlex& flex, double actionPanelWidth,
                             const std::optional<BoardShape>& shape = std::nullopt);

}  // namespace veyra
