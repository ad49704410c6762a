/*
 * Finds the popup's corner by rebuilding the board's layout from the flex weights, then trying
 * four places around the anchor in order of preference. The cells popupBlockingCells collects come
 * in through the input, and popupBoardCell turns them into rectangles to test against the reserved
 * box. Both share boardGeometry, so a change there moves them together.
 */
#include "ui/match_screen/popups/selection_popup_placement.h"

#include "base/numeric.h"
#include "model/match/game_state.h"
#include "model/unit/unit_on_board.h"

namespace veyra {

namespace {

constexpr const char* kWallCardId = "wall_structure";
constexpr double kEdge = 8;
constexpr double kGap = 12;

double share(double part, double whole) {
    return whole > 0 ? part / whole : 0;
}

struct BoardGeometry {
    double gameHeight = 0;
    double left = 0;
    double cellWidth = 0;
    double cellHeight = 0;
};

// For a 1504 x 750 body without action panel, weights 1:3:1 across and 4:1 down: columns is 1500,
// left 308 and a cell 60 x 40. Weights that sum to zero give 0 through share() instead of a
// division by zero.
BoardGeometry boardGeometry(const PopupPlacementInput& in) {
    const double sum = static_cast<double>(in.infoPanelFlex) + in.boardFlex + in.playerPanelFlex;
    const double columns = in.width - in.actionPanelWidth - 4;
    BoardGeometry g;
    g.gameHeight = share(in.gameAreaFlex, static_cast<double>(in.gameAreaFlex) + in.handAreaFlex) * in.height;
    g.left = share(in.infoPanelFlex, sum) * columns + kEdge;
    g.cellWidth = share(in.boardFlex, sum) * columns / 15;
    g.cellHeight = g.gameHeight / 15;
    return g;
}

}  // namespace

QRectF popupBoardCell(const PopupPlacementInput& input, Position cell) {
    const BoardGeometry g = boardGeometry(input);
    return {g.left + static_cast<double>(cell.col) * g.cellWidth, kEdge + static_cast<double>(cell.row) * g.cellHeight,
            g.cellWidth, g.cellHeight};
}

QPointF placeSelectionPopup(const PopupPlacementInput& in) {
    const BoardGeometry g = boardGeometry(in);
    const auto clampLeft = [&](double x) { return clampSafe(x, g.left, in.width - kPopupBoxWidth - 208); };
    const QRectF& a = in.anchor;
    const double centreX = a.center().x();
    // An anchor this low is in the hand area: the box goes just above the hand and blocking cells
    // are not consulted. With gameHeight 600 its top is 464.
    if (a.top() >= g.gameHeight - 20)
        return {clampLeft(centreX - kPopupBoxWidth / 2), g.gameHeight - kPopupBoxHeight - 16};

    const double sideTop = clampSafe(a.center().y() - kPopupBoxHeight / 2, kEdge, in.height - kPopupBoxHeight - kEdge);
    const QPointF candidates[] = {
        {clampLeft(centreX - kPopupBoxWidth / 2), a.top() - kPopupBoxHeight - kGap},  // above
        {clampLeft(a.right() + kGap), sideTop},                                       // right
        {clampLeft(a.left() - kPopupBoxWidth - kGap), sideTop},                       // left
        {clampLeft(centreX - kPopupBoxWidth / 2), a.bottom() + kGap},                 // below
    };
    for (const QPointF& corner : candidates) {
        // Only y is tested, as clampLeft has already bounded x. An anchor top of 130 puts the box
        // above it at -2, so that place is skipped.
        if (corner.y() < kEdge || corner.y() > in.height - kPopupBoxHeight) continue;
        const QRectF box(corner, QSizeF(kPopupBoxWidth, kPopupBoxHeight));
        bool covers = false;
        for (const Position& cell : in.blockingCells) {
            // Strict overlap: boxes that only touch share no area.
            const QRectF c = popupBoardCell(in, cell);
            if (box.left() < c.right() && c.left() < box.right() && box.top() < c.bottom() && c.top() < box.bottom()) {
                covers = true;
                break;
            }
        }
        if (!covers) return corner;
    }
    // No place passed both tests, so the first choice is used regardless.
    return candidates[0];
}

std::vector<Position> popupBlockingCells(const GameState& game, std::optional<Player> viewer) {
    std::vector<Position> cells;
    for (const auto& [cell, unit] : game.units) {
        if (!unit || unit->card->id == kWallCardId) continue;
        // An enemy unit out of the viewer's sight is left out: avoiding it would hint at where it
        // stands.
        if (viewer && unit->owner != *viewer && !game.getVisiblePositions(*viewer).contains(cell)) continue;
        cells.push_back(cell);
    }
    return cells;
}

// A box 320 wide at 900, in an area from 0 to 1000, moves to 680.
QRectF keptInside(const QRectF& box, const QRectF& area) {
    const double left = clampSafe(box.left(), area.left(), area.right() - box.width());
    const double top = clampSafe(box.top(), area.top(), area.bottom() - box.height());
    return {QPointF(left, top), box.size()};
}

}  // namespace veyra
