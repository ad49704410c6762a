#pragma once

#include <QPointF>
#include <QRectF>
#include <optional>
#include <vector>

#include "model/board/board_enums.h"
#include "model/board/position.h"

namespace veyra {

class GameState;

// Where the selection popup goes, worked out from the body's geometry alone:
// the popup is reserved a 320 x 120 box beside its anchor that covers no unit
// the viewer can see.
struct PopupPlacementInput {
    // The selected cell's or hand card's rectangle, in body coordinates.
    QRectF anchor;
    // The body's size.
    double width = 0;
    double height = 0;
    // The layout settings' weights and the action panel's width.
    int infoPanelFlex = 1;
    int boardFlex = 1;
    int playerPanelFlex = 1;
    int gameAreaFlex = 1;
    int handAreaFlex = 1;
    double actionPanelWidth = 0;
    // The cells of the units the popup must not cover.
    std::vector<Position> blockingCells;
};

inline constexpr double kPopupBoxWidth = 320;
inline constexpr double kPopupBoxHeight = 120;

// The popup box's top-left corner. A window too small for the limits keeps
// the lower one: the board's left edge, and 8 from the top.
QPointF placeSelectionPopup(const PopupPlacementInput& input);

// The board cell (row, column) in body coordinates, as placeSelectionPopup
// lays the board out.
QRectF popupBoardCell(const PopupPlacementInput& input, Position cell);

// The cells of the units a popup must not cover: every unit but the starting
// walls; with a viewer, only those on cells it sees or its own.
std::vector<Position> popupBlockingCells(const GameState& game, std::optional<Player> viewer);

// `box` moved the least so that it lies inside `area`; when it cannot fit,
// its top-left corner stays inside.
QRectF keptInside(const QRectF& box, const QRectF& area);

}  // namespace veyra
