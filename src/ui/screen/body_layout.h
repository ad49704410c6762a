#pragma once

#include <QRect>
#include <QSize>

namespace veyra {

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
    QRect board;
    QRect playerColumn;
};

// The action panel's width for a body `bodyWidth` wide when the settings ask
// for `requested`: never under 80, and never over a quarter of the body
// unless 80 needs more. Crossing limits fall back to the lower one.
int effectiveActionPanelWidth(int bodyWidth, double requested);

// Geometry set by hand rather than by layout stretch factors, whose minimum
// sizes would distort the ratios. Edges are rounded to whole pixels and the
// last region of each split takes the rest, so regions tile without gaps.
// Negative weights count as 0; all-zero weights split evenly.
BodyLayout computeBodyLayout(QSize size, const BodyFlex& flex, double actionPanelWidth);

}  // namespace veyra
