#pragma once

#include <QColor>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QRectF>

#include "base/ordered.h"
#include "controller/match_view.h"
#include "controller/unit_movement_animator.h"
#include "model/board/position.h"
#include "model/unit/unit_on_board.h"
#include "ui/views/unit_art_widget.h"

namespace veyra {

class GameState;
class HitsplatController;
class SocketNotificationController;
class UnifiedGameController;
class UnitOverlayController;
class VfxController;

// What the board is handed at every rebuild of the screen body. Without a
// state or game manager the board draws its empty grid.
struct BoardInputs {
    // The match as the screens read it: the selection, the move and attack
    // squares, set-up squares, the current activation. Read at the time of
    // use: the controller replaces the match when one starts.
    MatchView view;
    std::function<void(Position, UnitPtr)> onCellTap;
    std::function<void(Position)> onCellSecondaryTap;
    // The cell under the pointer; none when it leaves the board.
    std::function<void(std::optional<Position>)> onCellHover;
    std::function<void(QRectF)> onSelectedElementPositionChanged;
    // The controller's anchor request: when it changes, the selected cell is
    // reported again though the selection stayed the same.
    std::uint64_t anchorRequest = 0;
    OrderedMap<std::string, VisualPosition> unitVisualPositions;
    HitsplatController* hitsplatController = nullptr;
    SocketNotificationController* socketNotificationController = nullptr;
    VfxController* vfxController = nullptr;
    UnitOverlayController* unitOverlayController = nullptr;
    UnitPtr currentBattleUnit;
    bool hasPendingPlacement = false;
};

// The board's inputs bound to a match controller: taps go to its handlers
// (a cell tap detached on the match's lifetime token), and nothing is called
// once the controller is disposed or gone.
BoardInputs boardInputsFor(UnifiedGameController& controller);

// The one highlight a cell paints, in priority order.
enum class CellHighlight {
    none,
    selectedUnit,          // yellow at 50 %
    attackTarget,          // orange at 50 %
    attackTargetPartial,   // orange at 25 %: only some damage types reach
    spellTarget,           // purple at 50 %, also battle-ability targets
    tributeSelected,       // red at 70 %
    tributeTarget,         // red at 40 %
    moveTarget,            // green at 50 %
    placement,             // cyan at 80 %: set-up and deployment squares
};

// The highlight's ARGB colour; transparent for none.
std::uint32_t highlightColor(CellHighlight highlight);

// A ring inside a lit cell's edge: a light band along the edge and a dark
// band inside it, `width` px each. Against any terrain one of the two stands
// out, so the squares read where a tint alone melts into the ground (green
// on grass, on sand or on stone). Move targets have one.
struct HighlightRing {
    std::uint32_t light = 0;
    std::uint32_t dark = 0;
    double width = 0;

    bool operator==(const HighlightRing&) const = default;
};
std::optional<HighlightRing> highlightRing(CellHighlight highlight);


// Everything one cell draws, worked out at each rebuild.
struct BoardCell {
    Position position;
    // The unit the cell shows: none when the square is empty, its unit is
    // moving, or the viewer cannot see an enemy there.
    UnitPtr unit;
    CellHighlight highlight = CellHighlight::none;
    // The black veil: a viewer who cannot see the square.
    bool fogged = false;
    // The cyan 2 px border of the human's current battle unit.
    bool activeBorder = false;
    // The aiming spell or battle ability may be aimed here: what the
    // targeting bar counts, so its count is what the board lights.
    bool aimable = false;
    UnitArtFlags flags;

    bool operator==(const BoardCell&) const = default;
};

// The base colour of a cell: the compounds' translucent tints by cycle, the
// terrain colour, or the grey checker of a square without a tile.
QColor baseCellColor(const GameState& game, Position cell);

// The squares the game manager gives the selected unit, asked once per
// rebuild: where it may move (in move mode) and where its attack targets
// stand (in attack mode).
struct SelectionSquares {
    std::vector<Position> moves;
    std::vector<Position> attackTargets;
};
SelectionSquares selectionSquares(const BoardInputs& inputs);

// The 225 cells in row order for the inputs; an empty grid without a state
// or game manager.
std::vector<BoardCell> computeBoardCells(const BoardInputs& inputs, const SelectionSquares& squares);
std::vector<BoardCell> computeBoardCells(const BoardInputs& inputs);


}  // namespace veyra
