#include "ui/match_screen/board/board_cells.h"

#include <QPointer>
#include <algorithm>

#include "async/detach.h"
#include "controller/debug_gameplay_state.h"
#include "controller/unified_game_controller.h"
#include "match/card_activation_manager.h"
#include "match/game_manager.h"
#include "model/board/board_queries.h"
#include "model/match/game_state.h"
#include "rules/activated_ability_system.h"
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
    GameState* game = nullptr;
    std::optional<Player> viewer;
    const GameState::PositionSet* visible = nullptr;
    UnitPtr selected;
    std::vector<Position> spellTargetCells;

    bool isVisible(Position cell) const { return !viewer || (visible && visible->find(cell) != visible->end()); }
};

// Whether one of the human's units may still do something this phase.
bool canUnitAct(const UnitOnBoard& unit, bool isActiveUnit, const GameState& game, const DebugGameplayState& state) {
    if (game.phase == GamePhase::battlePhase) {
        return !isActiveUnit && unit.canDeclareAttacks() && !unit.hasAttacked && !unit.isTapped;
    }
    if (game.phase == GamePhase::mainPhase && game.currentPlayer == state.humanPlayer) {
        // A fresh system over an empty tracker: the board asks what the rules
        // allow, not what this turn's uses have spent.
        const ActivatedAbilitySystem system;
        const auto abilities = ActivatedAbilitySystem::getActivatedAbilities(unit);
        for (std::size_t i = 0; i < abilities.size(); ++i)
            if (system.canUseAbility(unit, static_cast<std::int64_t>(i), game, game.phase).canUse) return true;
    }
    return false;
}

}  // namespace

BoardInputs boardInputsFor(UnifiedGameController& controller) {
    QPointer<UnifiedGameController> guarded(&controller);
    const auto alive = [guarded] { return guarded && !guarded->isDisposed(); };
    BoardInputs inputs;
    inputs.state = &controller.state();
    inputs.gameManager = &controller.gameManager();
    inputs.onCellTap = [guarded, alive](Position cell, UnitPtr unit) {
        if (!alive()) return;
        detach(guarded->onCellTap(cell, std::move(unit)), kBoardTag, guarded->gameManager().lifetimeToken());
    };
    inputs.onCellSecondaryTap = [guarded, alive](Position cell) {
        if (alive()) guarded->onCellSecondaryTap(cell);
    };
    inputs.onSelectedElementPositionChanged = [guarded, alive](QRectF rect) {
        if (alive()) guarded->onSelectedElementPositionChanged(rect);
    };
    inputs.unitVisualPositions = controller.unitVisualPositions;
    inputs.hitsplatController = &controller.gameManager().hitsplatController();
    inputs.socketNotificationController = &controller.gameManager().socketNotificationController();
    inputs.vfxController = &controller.gameManager().vfxController();
    inputs.unitOverlayController = &controller.unitOverlayController();
    inputs.currentBattleUnit = controller.currentBattleUnit;
    inputs.hasPendingPlacement = controller.pendingPlacementCard() != nullptr;
    return inputs;
}

std::uint32_t highlightColor(CellHighlight highlight) {
    using palette::atPercent;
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

QColor baseCellColor(const GameState& game, Position cell) {
    using palette::atPercent;
    const bool sun = game.isSunPhase();
    if (const auto owner = compoundOwner(cell)) {
        if (*owner == Player::player1) return argbColor(sun ? atPercent(0xFFFFD54F, 50) : atPercent(0xFFFFE082, 30));
        return argbColor(sun ? atPercent(0xFF9FA8DA, 30) : atPercent(0xFF7986CB, 50));
    }
    if (const Tile* tile = game.getTile(cell)) return GameColors::getTileColor(tile->type);
    return argbColor((cell.row + cell.col) % 2 == 0 ? 0xFF616161 : 0xFF424242);
}

namespace detail {

ManifestRangeInfo getManifestRangeInfo(const DebugGameplayState& state, Position cell) {
    const UnitPtr selected = state.selectedUnit();
    if (!selected || !state.showAttacks || !selected->card || !selected->card->stats) return {};
    const auto& basic = selected->card->stats->basicAttackManifests;
    if (basic.size() < 2) return {};
    std::vector<std::string> inRange = selected->getManifestsInRange(cell);
    if (inRange.empty()) return {};
    const bool all = inRange.size() == basic.size();
    return {all, !all, std::move(inRange)};
}

bool isValidDeploymentPosition(GameManager& manager, const DebugGameplayState& state, Position cell) {
    const GameState& game = *manager.gameState();
    if (game.units.find(cell) != game.units.end()) return false;
    Player side = state.humanPlayer;
    const CardActivationPtr& activation = manager.activationManager().currentActivation;
    if (activation && activation->type == CardActivationType::summon && !activation->targetPosition)
        side = activation->player;
    return isInDeploymentZone(cell, side);
}

bool isValidSetupPosition(const GameManager& manager, Position cell) {
    if (manager.gameState()->phase != GamePhase::setup) return false;
    switch (manager.setupSubPhase()) {
        case SetupSubPhase::placeChampion: return holdsPosition(manager.getValidChampionPositions(), cell);
        case SetupSubPhase::placeCastle: return holdsPosition(manager.getValidCastlePositions(), cell);
        case SetupSubPhase::complete: return false;
    }
    return false;
}

}  // namespace detail

SelectionSquares selectionSquares(const BoardInputs& inputs) {
    SelectionSquares squares;
    if (!inputs.state || !inputs.gameManager || !inputs.gameManager->gameState()) return squares;
    const UnitPtr selected = inputs.state->selectedUnit();
    if (!selected) return squares;
    if (inputs.state->showMoves) squares.moves = inputs.gameManager->getValidMovePositions(selected);
    if (inputs.state->showAttacks)
        for (const UnitPtr& target : inputs.gameManager->getValidAttackTargets(selected))
            if (target) squares.attackTargets.push_back(target->position);
    return squares;
}

std::vector<BoardCell> computeBoardCells(const BoardInputs& inputs) {
    return computeBoardCells(inputs, selectionSquares(inputs));
}

std::vector<BoardCell> computeBoardCells(const BoardInputs& inputs, const SelectionSquares& squares) {
    std::vector<BoardCell> cells(kBoardCells * kBoardCells);
    for (int i = 0; i < kBoardCells * kBoardCells; ++i) cells[i].position = Position(i / kBoardCells, i % kBoardCells);
    if (!inputs.state || !inputs.gameManager || !inputs.gameManager->gameState()) return cells;

    const DebugGameplayState& state = *inputs.state;
    GameManager& manager = *inputs.gameManager;
    BoardQueryCache query;
    query.game = manager.gameState().get();
    const GameState& game = *query.game;
    query.viewer = state.visionPlayer();
    if (query.viewer) query.visible = &game.getVisiblePositions(*query.viewer);
    query.selected = state.selectedUnit();
    if (state.spellTargetingCard)
        for (const UnitPtr& target : state.validSpellTargets)
            if (target) query.spellTargetCells.push_back(target->position);
    const bool setup = game.phase == GamePhase::setup;
    const bool deploying = game.phase == GamePhase::mainPhase && inputs.hasPendingPlacement;

    for (const auto& [square, unit] : game.units) {
        if (!unit || square.row < 0 || square.row >= kBoardCells || square.col < 0 || square.col >= kBoardCells)
            continue;
        if (inputs.unitVisualPositions.find(unit->id) != inputs.unitVisualPositions.end()) continue;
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
        const bool abilityHere =
            state.battleAbilityUnit &&
            (state.isBattleAbilityUnitTargeting ? shown && state.isValidBattleAbilityTarget(shown)
                                                : state.isValidBattleAbilityPosition(at));
        const bool tributeSelected = state.tributeCard && shown && state.isTributeSelected(shown);
        const bool tributeTarget = state.tributeCard && shown && state.isValidTributeTarget(shown);
        const bool moveHere = query.selected && state.showMoves && holdsPosition(squares.moves, at);
        const bool placementHere = (setup && detail::isValidSetupPosition(manager, at)) ||
                                   (deploying && detail::isValidDeploymentPosition(manager, state, at));

        if (selectedHere) cell.highlight = CellHighlight::selectedUnit;
        else if (attackHere)
            cell.highlight = detail::getManifestRangeInfo(state, at).some ? CellHighlight::attackTargetPartial
                                                                          : CellHighlight::attackTarget;
        else if (spellHere || abilityHere) cell.highlight = CellHighlight::spellTarget;
        else if (tributeSelected) cell.highlight = CellHighlight::tributeSelected;
        else if (tributeTarget) cell.highlight = CellHighlight::tributeTarget;
        else if (moveHere) cell.highlight = CellHighlight::moveTarget;
        else if (placementHere) cell.highlight = CellHighlight::placement;

        if (!shown) continue;
        const bool human = shown->owner == state.humanPlayer;
        const bool active = human && inputs.currentBattleUnit && inputs.currentBattleUnit->id == shown->id;
        cell.activeBorder = active;
        cell.flags.isActiveUnit = active;
        cell.flags.canAct = human && canUnitAct(*shown, active, game, state);
        cell.flags.isSpellTarget = spellHere;
        cell.flags.isAttackTarget = attackHere;
        cell.flags.isTributeTarget = tributeTarget;
        cell.flags.isTributeSelected = tributeSelected;
    }
    return cells;
}

}  // namespace veyra
