/*
 * Handles a person's side of the battle phase: a unit's turn begins, the person waits or uses an
 * ability, and the turn loop is told that the action is over. An ability without a target runs at
 * once, while one that needs a unit or a cell first puts the view state into targeting and is
 * finished by executeBattleAbility when a cell is picked. The acting unit is held both here and in
 * the view state, and the two are set and cleared together. One in-flight flag keeps a second
 * action from starting while an ability is awaited.
 */
#include <QMetaObject>

#include "base/log.h"
#include "controller/unified_game_controller.h"

namespace veyra {

// Runs for the units of both sides, but only a unit of the human player is selected and given a
// popup.
void UnifiedGameController::handleBattlePhaseUnitTurn(const UnitPtr& unit) {
    if (isDisposed()) return;
    currentBattleUnit_ = unit;
    state_->currentBattleUnit = unit;
    const bool human = unit && unit->owner == state_->humanPlayer && isHumanSide(unit->owner);
    if (human) {
        selectedElementRect_.reset();
        // The unit may still be selected from an earlier turn, its anchor
        // dropped when that turn's action ended.
        ++anchorRequest_;
        state_->selectUnit(unit, false);
    }
    notifyListeners();
    if (!human) return;
    // Once the board has drawn the cell, the popup can anchor to it.
    QMetaObject::invokeMethod(
        this,
        [this, unit, token = gameManager_->lifetimeToken()] {
            // This runs later from the event queue, when the match may have been reset or the
            // controller disposed.
            if (!token.isAlive() || isDisposed()) return;
            // Skipped when an anchor has already arrived or the person has selected something else
            // meanwhile.
            if (!selectedElementRect_ && state_->selectedUnit() == unit) notifyListeners();
        },
        Qt::QueuedConnection);
}

// The turn loop already waits for the human's action; nothing to do.
void UnifiedGameController::handleWaitingForBattleAction() {}

void UnifiedGameController::onWaitBattleAction() {
    if (isDisposed() || course_.announcedPhase || !currentBattleUnit_) return;
    // The awaited attack or ability would otherwise end the next unit's turn.
    if (battleActionInFlight_) return;
    gameManager_->skipBattleAction();
    if (isDisposed()) return;
    state_->clearSelection(true);
    currentBattleUnit_.reset();
    state_->currentBattleUnit.reset();
    selectedElementRect_.reset();
    notifyListeners();
}

void UnifiedGameController::onAttackTypeSelected(const std::string& manifestId) {
    if (isDisposed()) return;
    state_->selectAttackType(manifestId);
    notifyListeners();
}

QCoro::Task<> UnifiedGameController::onUseBattleAbility(UnitPtr unit) {
    if (isDisposed() || course_.announcedPhase || battleActionInFlight_) co_return;
    // Only the unit whose turn it is may act, compared as the same object.
    if (!unit || unit != currentBattleUnit_) {
        showError(kNotThisUnitsTurn);
        co_return;
    }
    const BattleAbilityCheckResult check = gameManager_->canUseBattleAbility(unit);
    if (!check.canUse) {
        showError(check.reason ? *check.reason : std::string(kCannotUseBattleAbility));
        co_return;
    }
    const std::optional<BattleAbility> ability = gameManager_->getUnitBattleAbility(unit);
    if (!ability) {
        showError(kNoBattleAbility);
        co_return;
    }
    if (ability->requiresTargeting()) {
        std::vector<UnitPtr> targets = gameManager_->getBattleAbilityTargets(unit);
        if (targets.empty()) {
            showError(kNoTargetsInRange);
            co_return;
        }
        // Counted before the move below, which gives the list away and leaves its size unreliable
        // for the log line.
        const std::size_t count = targets.size();
        state_->startBattleAbilityUnitTargeting(unit, std::move(targets));
        Log::print(std::string("[") + kComponent + "] " + kUnitTargetingStarted + std::to_string(count) +
                   kValidTargetsSuffix);
    } else if (ability->requiresPlacement()) {
        std::vector<Position> cells = gameManager_->getBattleAbilityPlacements(unit);
        if (cells.empty()) {
            showError(kNoPlacementPositions);
            co_return;
        }
        const std::size_t count = cells.size();
        state_->startBattleAbilityTargeting(unit, std::move(cells));
        Log::print(std::string("[") + kComponent + "] " + kTileTargetingStarted + std::to_string(count) +
                   kValidPositionsSuffix);
    } else {
        // Two lifetimes are watched: `alive` for this controller, `token` for the current match
        // generation.
        const LifetimeToken alive = lifetime_;
        const LifetimeToken token = gameManager_->lifetimeToken();
        battleActionInFlight_ = true;
        std::optional<Position> noCell;
        CardPtr noCard;
        const std::optional<std::string> text = co_await gameManager_->useBattleAbility(unit, noCard, noCell);
        // The order matters: members may be touched only if the controller still lives, and the
        // flag is cleared before the match check because a reset would otherwise leave it set and
        // block abilities in the next match.
        if (!alive.isAlive()) co_return;
        battleActionInFlight_ = false;
        if (!token.isAlive()) co_return;
        // A returned text is a refusal: the battle action is not completed, so the unit keeps its
        // turn.
        if (text) {
            showError(*text);
        } else {
            gameManager_->completeBattleAction();
            state_->clearSelection(true);
            currentBattleUnit_.reset();
            state_->currentBattleUnit.reset();
            selectedElementRect_.reset();
            Log::print(std::string("[") + kComponent + "] " + kSelfAbilityDone);
        }
    }
    notifyListeners();
}

// Second half of a targeted ability, run with the picked cell. A bad pick shows an error and
// leaves targeting open for another try, whereas a refusal by the game manager closes targeting
// but not the unit's turn.
QCoro::Task<> UnifiedGameController::executeBattleAbility(Position cell) {
    if (isDisposed() || battleActionInFlight_) co_return;
    // Held locally, so the unit outlasts the cancelling of the targeting state and the await
    // below.
    const UnitPtr unit = state_->battleAbilityUnit;
    GameState* game = gameState();
    if (!unit || !game) {
        state_->cancelBattleAbilityTargeting();
        co_return;
    }
    if (state_->isBattleAbilityUnitTargeting) {
        // Unit targeting also arrives as a cell, so the unit standing there is looked up; an empty
        // cell gives null and is refused.
        const auto found = game->units.find(cell);
        const UnitPtr target = found == game->units.end() ? nullptr : found->second;
        if (!target || !state_->isValidBattleAbilityTarget(target)) {
            showError(kInvalidTarget);
            notifyListeners();
            co_return;
        }
    } else if (!state_->isValidBattleAbilityPosition(cell)) {
        showError(kInvalidPosition);
        notifyListeners();
        co_return;
    }
    const std::optional<BattleAbility> ability = gameManager_->getUnitBattleAbility(unit);
    CardPtr discard;
    if (ability && ability->costType == "discard_card") {
        const PlayerState& owner = game->playerState(unit->owner);
        if (owner.hand.empty()) {
            showError(kNoCardsToDiscard);
            state_->cancelBattleAbilityTargeting();
            notifyListeners();
            co_return;
        }
        // The person isn't asked which card to give up: the first card in the owner's hand is
        // offered as the cost.
        discard = owner.hand.front();
    }
    const LifetimeToken alive = lifetime_;
    const LifetimeToken token = gameManager_->lifetimeToken();
    battleActionInFlight_ = true;
    std::optional<Position> target = cell;
    const std::optional<std::string> text = co_await gameManager_->useBattleAbility(unit, discard, target);
    if (!alive.isAlive()) co_return;
    battleActionInFlight_ = false;
    if (!token.isAlive()) co_return;
    if (text) {
        // The unit's turn goes on: it can still wait, attack or try again.
        showError(*text);
        state_->cancelBattleAbilityTargeting();
    } else {
        gameManager_->completeBattleAction();
        state_->cancelBattleAbilityTargeting();
        state_->clearSelection(true);
        currentBattleUnit_.reset();
        state_->currentBattleUnit.reset();
        selectedElementRect_.reset();
        Log::print(std::string("[") + kComponent + "] " + kAbilityDoneAt + cell.toString());
    }
    notifyListeners();
}

}  // namespace veyra
