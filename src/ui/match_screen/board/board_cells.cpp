/*
 * Turns the state of a match into the list of cells the board draws, and supplies their base and
 * highlight colours. boardInputsFor gathers what the board needs from the controller,
 * selectionSquares asks for the selected unit's move and attack squares, and computeBoardCells
 * joins these with visibility, targeting and placement into one entry per square. It first puts
 * the units into their cells and only then works out fog, highlights and flags, because several of
 * those depend on the unit a cell shows.
 */
#include "ui/match_screen/board/board_cells.h"

#include <QPointer>
#include <algorithm>

#include "controller/match_selection.h"
#include "controller/unified_game_controller.h"
#include "model/match/game_state.h"
#include "ui/match_screen/board/board_geometry.h"
#include "ui/views/game_colors.h"
#include "ui/kit/paint/palette.h"

namespace veyra {

namespace {

constexpr const char* kBoardTag = "GameBoardWidget";

// The compounds: player 1's at rows 12-14, player 2's at rows 0-2, both over
// columns 5-9.
std::optional<Player> compoundOwner(Position cell) {
    if (cell.col < 5 || cell.col > 9) return std::nullopt;
    if (cell.row >= 12 && cell.row <= 14) return Player::player1;
    if (cell.row >= 0 && cell.row <= 2) return Player::player2;
    return std::nullopt;
}

bool holdsPosition(const std::vector<Position>& cells, Position cell) {
    return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

// What every cell asks of the match, looked up once per rebuild.
struct BoardQueryCache {
    const GameState* game = nullptr;
    std::optional<Player> viewer;
    const GameState::PositionSet* visible = nullptr;
    UnitPtr selected;
    std::vector<Position> spellTargetCells;

    // Without a viewer the whole board counts as visible; with a viewer, only the squares in the
    // set do.
    bool isVisible(Position cell) const { return !viewer || (visible && visible->find(cell) != visible->end()); }
};

}  // namespace

BoardInputs boardInputsFor(UnifiedGameController& controller) {
    // The QPointer turns null when the controller is destroyed, and isDisposed covers one that
    // still exists but has been shut down. Each callback holds its own copy of both checks, so it
    // may be called after either has happened and then does nothing.
    QPointer<UnifiedGameController> guarded(&controller);
    const auto alive = [guarded] { return guarded && !guarded->isDisposed(); };
    BoardInputs inputs;
    inputs.view = controller.view();
    inputs.onCellTap = [guarded, alive](Position cell, UnitPtr unit) {
        if (alive()) guarded->tapCell(cell, std::move(unit), kBoardTag);
    };
    inputs.onCellSecondaryTap = [guarded, alive](Position cell) {
        if (alive()) guarded->onCellSecondaryTap(cell);
    };
    inputs.onCellHover = [guarded, alive](std::optional<Position> cell) {
        if (alive()) guarded->hoverCell(cell);
    };
    inputs.onSelectedElementPositionChanged = [guarded, alive](QRectF rect) {
        if (alive()) guarded->onSelectedElementPositionChanged(rect);
    };
    inputs.anchorRequest = controller.anchorRequest();
    inputs.unitVisualPositions = controller.unitVisualPositions();
    inputs.hitsplatController = &controller.hitsplatController();
    inputs.socketNotificationController = &controller.socketNotificationController();
    inputs.vfxController = &controller.vfxController();
    inputs.unitOverlayController = &controller.unitOverlayController();
    inputs.currentBattleUnit = controller.currentBattleUnit();
    inputs.hasPendingPlacement = controller.pendingPlacementCard() != nullptr;
    return inputs;
}

std::uint32_t highlightColor(CellHighlight highlight) {
    using palette::atPercent;
    // There is no default case, so a compiler can warn when a new highlight is added without a
    // colour. The return after the switch answers for a value outside the enum.
    switch (highlight) {
        case CellHighlight::none: return palette::transparent;
        case CellHighlight::selectedUnit: return atPercent(palette::yellow, 50);
        case CellHighlight::attackTarget: return atPercent(palette::orange, 50);
        case CellHighlight::attackTargetPartial: return atPercent(palette::orange, 25);
        case CellHighlight::spellTarget: return atPercent(palette::purple, 50);
        case CellHighlight::tributeSelected: return atPercent(palette::red, 70);
        case CellHighlight::tributeTarget: return atPercent(palette::red, 40);
        case CellHighlight::moveTarget: return atPercent(palette::green, 50);
        case CellHighlight::placement: return atPercent(palette::cyan, 80);
    }
    return palette::transparent;
}

std::optional<HighlightRing> highlightRing(CellHighlight highlight) {
    if (highlight != CellHighlight::moveTarget) return std::nullopt;
    // Green 50 and a green so dark it is nearly black.
    return HighlightRing{0xFFE8F5E9, 0xFF002200, 2};
}

QColor baseCellColor(const GameState& game, Position cell) {
    using palette::atPercent;
    const bool sun = game.isSunPhase();
    // The compounds are tested before the tile, so terrain inside them does not set the colour.
    // Player 1's tint is the stronger one in the sun phase, 50 against 30 %, and player 2's is the
    // stronger one otherwise.
    if (const auto owner = compoundOwner(cell)) {
        if (*owner == Player::player1) return argbColor(sun ? atPercent(0xFFFFD54F, 50) : atPercent(0xFFFFE082, 30));
        return argbColor(sun ? atPercent(0xFF9FA8DA, 30) : atPercent(0xFF7986CB, 50));
    }
    if (const Tile* tile = game.getTile(cell)) return GameColors::getTileColor(tile->type);
    // Neighbouring squares differ in the parity of row plus column: (3, 4) adds up to 7 and gets
    // the darker grey, (3, 5) to 8 and gets the lighter one.
    return argbColor((cell.row + cell.col) % 2 == 0 ? 0xFF616161 : 0xFF424242);
}

SelectionSquares selectionSquares(const BoardInputs& inputs) {
    SelectionSquares squares;
    const MatchSelection* state = inputs.view.selection();
    // No selection, no game or no selected unit gives two empty lists, and each list also stays
    // empty while its own mode is off.
    if (!state || !inputs.view.game()) return squares;
    const UnitPtr selected = state->selectedUnit();
    if (!selected) return squares;
    // The two modes are tested independently, so both lists can be filled; where they share a
    // square, the order of the highlights in computeBoardCells decides.
    if (state->showMoves) squares.moves = inputs.view.validMovePositions(selected);
    if (state->showAttacks)
        for (const UnitPtr& target : inputs.view.validAttackTargets(selected))
            if (target) squares.attackTargets.push_back(target->position);
    return squares;
}

std::vector<BoardCell> computeBoardCells(const BoardInputs& inputs) {
    // A caller that already holds the squares passes them to the other overload, which saves
    // asking the view for them again.
    return computeBoardCells(inputs, selectionSquares(inputs));
}

std::vector<BoardCell> computeBoardCells(const BoardInputs& inputs, const SelectionSquares& squares) {
    std::vector<BoardCell> cells(kBoardCells * kBoardCells);
    // Positions are set before the early return below, so an empty grid still knows its squares.
    // With 15 cells a side, index 47 is row 47 / 15 = 3 and column 47 % 15 = 2.
    for (int i = 0; i < kBoardCells * kBoardCells; ++i) cells[i].position = Position(i / kBoardCells, i % kBoardCells);
    const MatchView& view = inputs.view;
    if (!view.selection() || !view.game()) return cells;

    const MatchSelection& state = *view.selection();
    BoardQueryCache query;
    query.game = view.game();
    const GameState& game = *query.game;
    query.viewer = state.visionPlayer();
    if (query.viewer) query.visible = &game.getVisiblePositions(*query.viewer);
    query.selected = state.selectedUnit();
    // The targets are units, so their squares are collected for the test by position below. The
    // list stays empty when no spell is being aimed, whatever validSpellTargets holds.
    if (state.spellTargetingCard)
        for (const UnitPtr& target : state.validSpellTargets)
            if (target) query.spellTargetCells.push_back(target->position);
    const bool setup = game.phase == GamePhase::setup;
    // Deployment squares need both the main phase and a card waiting to be placed; set-up squares
    // depend on the phase alone.
    const bool deploying = game.phase == GamePhase::mainPhase && inputs.hasPendingPlacement;

    for (const auto& [square, unit] : game.units) {
        // Row and column form the index directly, so a position off the board has to be dropped
        // here: column 15 would otherwise land in the next row.
        if (!unit || square.row < 0 || square.row >= kBoardCells || square.col < 0 || square.col >= kBoardCells)
            continue;
        // Leaving the unit out also makes `shown` null in the second loop, so its square gets no
        // unit flags and no tribute highlight while the unit has a visual position.
        if (inputs.unitVisualPositions.find(unit->id) != inputs.unitVisualPositions.end()) continue;
        // The viewer's own units are shown even on squares outside the visible set, so a cell can
        // be fogged and hold a unit at once.
        if (query.isVisible(square) || (query.viewer && unit->owner == *query.viewer))
            cells[square.row * kBoardCells + square.col].unit = unit;
    }

    for (BoardCell& cell : cells) {
        const Position at = cell.position;
        const UnitPtr& shown = cell.unit;
        cell.fogged = !query.isVisible(at);

        const bool selectedHere = query.selected && query.selected->position == at;
        const bool attackHere = query.selected && state.showAttacks && holdsPosition(squares.attackTargets, at);
        const bool spellHere = holdsPosition(query.spellTargetCells, at);
        // An ability that aims at units needs a unit shown in the cell, so a hidden one does not
        // light up. Any other ability tests the square alone, and an empty square can pass.
        const bool abilityHere =
            state.battleAbilityUnit &&
            (state.isBattleAbilityUnitTargeting ? shown && state.isValidBattleAbilityTarget(shown)
                                                : state.isValidBattleAbilityPosition(at));
        const bool tributeSelected = state.tributeCard && shown && state.isTributeSelected(shown);
        const bool tributeTarget = state.tributeCard && shown && state.isValidTributeTarget(shown);
        const bool moveHere = query.selected && state.showMoves && holdsPosition(squares.moves, at);
        const bool placementHere =
            (setup && view.isValidSetupPosition(at)) || (deploying && view.isValidDeploymentPosition(at));

        // Kept apart from the highlight because a selected unit or an attack target takes the
        // cell's colour first, although the cell may still be aimed at.
        cell.aimable = spellHere || abilityHere;
        // Several conditions can hold for one cell and the first match wins, so the order of these
        // branches is the priority. A unit that is both a chosen and a valid tribute gets the
        // chosen colour, and a square that is open to both a move and a placement gets the move
        // colour.
        if (selectedHere) cell.highlight = CellHighlight::selectedUnit;
        else if (attackHere)
            cell.highlight = view.manifestRangeInfo(at).some ? CellHighlight::attackTargetPartial
                                                             : CellHighlight::attackTarget;
        else if (spellHere || abilityHere) cell.highlight = CellHighlight::spellTarget;
        else if (tributeSelected) cell.highlight = CellHighlight::tributeSelected;
        else if (tributeTarget) cell.highlight = CellHighlight::tributeTarget;
        else if (moveHere) cell.highlight = CellHighlight::moveTarget;
        else if (placementHere) cell.highlight = CellHighlight::placement;

        // The fields below describe the unit, so a cell that shows none keeps their defaults, even
        // when it is highlighted as a target.
        if (!shown) continue;
        const bool human = shown->owner == state.humanPlayer;
        // Units are matched by id rather than by pointer, and an opponent's activation gives no
        // border because the owner is tested as well.
        const bool active = human && inputs.currentBattleUnit && inputs.currentBattleUnit->id == shown->id;
        cell.activeBorder = active;
        cell.flags.isActiveUnit = active;
        cell.flags.canAct = human && view.canUnitAct(*shown, active);
        // The flags carry each condition itself, not the highlight that won: a unit that is both
        // an attack and a spell target has both flags set while its cell shows the attack colour.
        cell.flags.isSpellTarget = spellHere;
        cell.flags.isAttackTarget = attackHere;
        cell.flags.isTributeTarget = tributeTarget;
        cell.flags.isTributeSelected = tributeSelected;
    }
    return cells;
}

}  // namespace veyra
