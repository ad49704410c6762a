/*
 * Routes what the player does on the board and in the hand to the match. A cell tap arrives
 * through tapCell, which starts onCellTap as a detached coroutine, and that method tries the
 * screen's modes in a fixed order until one takes the tap; if none does, the tap becomes a plain
 * selection. What is chosen lives in state_, while selectedElementRect_ holds the popup's anchor
 * and is dropped when a popup should no longer stay where it was. Game rules are asked of
 * gameManager_, whose calls return a text on refusal and nothing on success.
 */
#include <algorithm>
#include <cmath>

#include "controller/unified_game_controller.h"
#include "async/detach.h"
#include "controller/hand_choice.h"
#include "model/match/player_state.h"

namespace veyra {

namespace {

// Fogged counts as seen, so a tap on a fogged unit still opens it. The state is compared as text:
// any value other than these two hides the unit.
bool seenByViewer(const GameState& game, const UnitOnBoard& unit, Player viewer) {
    const std::string visibility = game.getUnitVisibilityState(unit, viewer);
    return visibility == "visible" || visibility == "fogged";
}

}  // namespace

// Both arguments are taken by value because the coroutine can suspend in steps 2 and 8 and still
// needs them afterwards. The order of the steps is the priority of the modes: a pending target
// choice takes the tap before placement, movement or selection can. Steps 7 and 8 go on to the
// later steps when they refuse a tap.
QCoro::Task<> UnifiedGameController::onCellTap(Position cell, UnitPtr unit) {
    if (isDisposed()) co_return;
    GameState* game = gameState();
    if (!game) co_return;
    const Player human = localSide();

    // A spectator only looks: a unit the board shows opens in the detail
    // panel, anything else clears the selection.
    if (state_->isSpectatorMode) {
        // With no vision player the spectator is not tied to one side, so any tapped unit opens.
        // Otherwise the unit must belong to that side or be seen by it.
        const std::optional<Player> viewer = state_->visionPlayer();
        if (unit && (!viewer || unit->owner == *viewer || seenByViewer(*game, *unit, *viewer))) {
            state_->selectUnit(unit, false);
        } else {
            state_->clearSelection(false);
        }
        selectedElementRect_.reset();
        notifyListeners();
        co_return;
    }

    // An announcement only lets the player look at units.
    if (course_.announcedPhase || course_.announcedShift) {
        if (!unit) co_return;
        if (unit->owner == human) {
            state_->selectUnit(unit, false);
        } else if (seenByViewer(*game, *unit, human)) {
            state_->selectUnit(unit, true);
        } else {
            // Unlike the spectator's tap, a tap on a hidden unit or an empty cell leaves the
            // present selection alone here.
            co_return;
        }
        selectedElementRect_.reset();
        notifyListeners();
        co_return;
    }

    // 1. Spell or item targeting.
    if (state_->spellTargetingCard) {
        const CardPtr card = state_->spellTargetingCard;
        if (unit && state_->isValidSpellTarget(unit)) {
            const bool fromSocket = socketCastCard_ && socketCastCard_ == card;
            // This calls the state directly and not cancelTargeting(), which would also reset
            // socketCastSlot_ and socketCastCard_. completeSocketCast still has to read both to
            // find the slot.
            state_->cancelSpellTargeting();
            if (fromSocket) {
                completeSocketCast(unit);
            } else if (card->isItem()) {
                onEquipItem(card, unit);
            } else {
                castSpellWithTarget(card, unit);
            }
        } else if (unit) {
            // A wrong unit keeps targeting open, so the player can tap another one. Only an empty
            // cell cancels the choice.
            showError(kInvalidTarget);
        } else {
            cancelTargeting();
            showError(kTargetingCancelled);
        }
        co_return;
    }

    // 2. Battle-ability targeting.
    if (state_->battleAbilityUnit) {
        if (battleActionInFlight_) co_return;
        // An ability aimed at units needs a valid unit on the cell, and one aimed at places is
        // judged by the cell alone. Either way the cell is what executeBattleAbility gets.
        const bool accepted = state_->isBattleAbilityUnitTargeting
                                  ? unit && state_->isValidBattleAbilityTarget(unit)
                                  : state_->isValidBattleAbilityPosition(cell);
        if (accepted) {
            co_await executeBattleAbility(cell);
        } else {
            cancelTargeting();
            showError(kBattleAbilityCancelled);
            notifyListeners();
        }
        co_return;
    }

    // 3. Tribute picking.
    if (state_->tributeCard) {
        // A valid unit is toggled, so a second tap takes it out again, and an empty cell cancels
        // the whole choice. A unit that is not a valid tribute is ignored without a message.
        if (unit && state_->isValidTributeTarget(unit)) {
            state_->toggleTributeSelection(unit);
            notifyListeners();
        } else if (!unit) {
            cancelTributeSelection();
            showError(kTributeSelectionCancelled);
        }
        co_return;
    }

    // 4. Set-up placement.
    if (game->phase == GamePhase::setup) {
        handleSetupTap(cell);
        co_return;
    }

    // 5. A resolved unit card waits for its cell, but only in its owner's
    // main phase: battle-phase taps must still move and attack.
    if (!pendingPlacements_.empty() && game->phase == GamePhase::mainPhase &&
        game->currentPlayer == pendingPlacements_.front().player) {
        const CardPtr card = pendingPlacements_.front().card;
        // A refused cell leaves the card at the front of the queue, so the next tap can try
        // another cell.
        if (auto text = gameManager_->placeUnitAfterCast(card, cell)) {
            showError(*text);
            co_return;
        }
        if (isDisposed()) co_return;
        // The front is compared again because the queue may have changed during the call. Popping
        // blindly could then drop the placement of a different card.
        if (!pendingPlacements_.empty() && pendingPlacements_.front().card == card) pendingPlacements_.pop_front();
        notifyListeners();
        co_return;
    }

    // 6. A unit is moving.
    if (movementAnimator_ && movementAnimator_->isAnimating()) co_return;

    const UnitPtr selected = state_->selectedUnit();
    // 7. Move mode.
    if (state_->showMoves && selected) {
        const std::vector<Position> moves = gameManager_->getValidMovePositions(selected);
        if (std::find(moves.begin(), moves.end(), cell) != moves.end()) {
            if (movementAnimator_) movementAnimator_->startMovement(selected, cell);
            co_return;
        }
        // There is no return here. A refused tap on an empty cell therefore also clears the
        // selection in step 9, and one on a unit can go on to select it.
        showError(kCannotMoveThere);
    }

    // 8. Attack mode.
    if (state_->showAttacks && selected && unit) {
        // One awaited action at a time; the next would end another unit's turn.
        if (battleActionInFlight_) co_return;
        const std::vector<UnitPtr> targets = gameManager_->getValidAttackTargets(selected);
        const std::optional<std::string> manifest = state_->selectedAttackManifest;
        bool reachable = std::find(targets.begin(), targets.end(), unit) != targets.end();
        // A picked damage type must itself reach the target.
        if (reachable && manifest) {
            const std::vector<std::string> inRange = selected->getManifestsInRange(unit->position);
            reachable = std::find(inRange.begin(), inRange.end(), *manifest) != inRange.end();
        }
        if (!reachable) {
            showError(kCannotAttack);
        } else {
            // The controller and the match manager can end separately during the await, so each
            // has its own token. The copy of lifetime_ must be local, since the member cannot be
            // read once the controller is gone.
            const LifetimeToken alive = lifetime_;
            const LifetimeToken token = gameManager_->lifetimeToken();
            battleActionInFlight_ = true;
            const std::optional<std::string> text =
                co_await gameManager_->attackWithUnitAnimated(selected, unit, manifest);
            if (!alive.isAlive()) co_return;
            // The flag is cleared before the manager's token is checked. Otherwise a manager that
            // ended during the attack would leave the controller ignoring later battle taps.
            battleActionInFlight_ = false;
            if (!token.isAlive()) co_return;
            if (!text) {
                gameManager_->completeBattleAction();
                state_->clearSelection(true);
                currentBattleUnit_.reset();
                state_->currentBattleUnit.reset();
                selectedElementRect_.reset();
                notifyListeners();
                co_return;
            }
            // After a refusal the tap still goes on to handleUnitSelection, so the unit that could
            // not be attacked is selected for viewing.
            showError(*text);
        }
    }

    // 9. Plain selection.
    if (!unit) {
        state_->clearSelection(false);
        selectedElementRect_.reset();
        notifyListeners();
        co_return;
    }
    handleUnitSelection(unit);
}

void UnifiedGameController::handleUnitSelection(const UnitPtr& unit) {
    if (isDisposed() || !unit) return;
    GameState* game = gameState();
    if (!game) return;
    const Player human = localSide();
    if (unit->owner == human) {
        state_->selectUnit(unit, false);
        // The popup of a unit that carries items, or of the unit whose battle
        // turn it is, anchors to its cell.
        const bool keepAnchor = (game->phase == GamePhase::mainPhase && unit->itemSlotCount() > 0) ||
                                (game->phase == GamePhase::battlePhase && unit == currentBattleUnit_);
        // An own unit with two item slots keeps its anchor in the main phase, and one with none
        // loses it. In the battle phase only the unit whose turn it is keeps it.
        if (keepAnchor) {
            // Its popup may have been closed while it stayed selected.
            ++anchorRequest_;
        } else {
            selectedElementRect_.reset();
        }
        notifyListeners();
        return;
    }
    if (seenByViewer(*game, *unit, human)) {
        state_->selectUnit(unit, true);
    } else {
        // A hidden unit gives the same result as an empty cell in step 9, so the selection does
        // not betray that something stands there.
        state_->clearSelection(false);
    }
    selectedElementRect_.reset();
    notifyListeners();
}

void UnifiedGameController::handleSetupTap(const Position& cell) {
    if (isDisposed()) return;
    switch (gameManager_->setupSubPhase()) {
        case SetupSubPhase::placeChampion:
            if (auto text = gameManager_->placeChampionDuringSetup(cell)) {
                showError(*text);
                return;
            }
            notifyListeners();
            return;
        case SetupSubPhase::placeCastle:
            if (auto text = gameManager_->placeCastleDuringSetup(cell)) {
                showError(*text);
                return;
            }
            notifyListeners();
            // Placing the castle is the last set-up tap, so the turn loop starts here.
            // startTurnProcessing ignores repeated calls.
            startTurnProcessing();
            return;
        case SetupSubPhase::complete:
            return;
    }
}

void UnifiedGameController::onEquipItem(const CardPtr& item, const UnitPtr& unit) {
    if (isDisposed()) return;
    // The hand is copied before the item leaves it, because followPlayedHandCard needs the earlier
    // hand to compare with.
    const std::vector<CardPtr> handBefore = state_->currentHand();
    if (auto text = gameManager_->equipItemToUnit(item, unit)) {
        showError(*text);
        return;
    }
    if (isDisposed()) return;
    followPlayedHandCard(*state_, handBefore);
    state_->clearSelection(true);
    selectedElementRect_.reset();
    notifyListeners();
}

void UnifiedGameController::onCellSecondaryTap(const Position& cell) {
    if (isDisposed()) return;
    state_->selectTile(cell);
    selectedElementRect_.reset();
    notifyListeners();
}

void UnifiedGameController::onSelectedElementPositionChanged(const QRectF& rect) {
    if (isDisposed()) return;
    if (selectedElementRect_) {
        const QRectF& old = *selectedElementRect_;
        // An edge must shift by more than 1.0 to count, which keeps a rebuild that reports nearly
        // the same rect from causing another rebuild. The stored rect stays when a shift is
        // dropped, so small steps add up: with left at 10.0, a report of 10.8 is ignored, but 11.2
        // is stored.
        const bool moved = std::abs(rect.left() - old.left()) > 1.0 || std::abs(rect.top() - old.top()) > 1.0 ||
                           std::abs(rect.right() - old.right()) > 1.0 ||
                           std::abs(rect.bottom() - old.bottom()) > 1.0;
        if (!moved) return;
    }
    selectedElementRect_ = rect;
    notifyListeners();
}

void UnifiedGameController::tapCell(Position cell, UnitPtr unit, const char* tag) {
    if (isDisposed()) return;
    detach(onCellTap(cell, std::move(unit)), tag, gameManager_->lifetimeToken());
}

void UnifiedGameController::hoverCell(std::optional<Position> cell) {
    if (isDisposed()) return;
    state_->setHoveredPosition(cell);
}

void UnifiedGameController::cancelTargeting() {
    if (isDisposed()) return;
    if (state_->spellTargetingCard) {
        // Forgetting the socket cast keeps it from being matched with a later targeting. The card
        // itself has not left its slot, so nothing has to be put back.
        socketCastSlot_.reset();
        socketCastCard_.reset();
        state_->cancelSpellTargeting();
    } else if (state_->battleAbilityUnit) {
        state_->cancelBattleAbilityTargeting();
    }
}

void UnifiedGameController::selectUnit(const UnitPtr& unit, bool isEnemy) {
    if (isDisposed()) return;
    state_->selectUnit(unit, isEnemy);
}

void UnifiedGameController::chooseHandCard(std::int64_t index, std::optional<QRectF> anchor) {
    if (isDisposed()) return;
    // Choosing the selected card again deselects it: with index 2 selected, 2 clears the selection
    // and 3 moves it. selectHandCard has no such toggle.
    if (state_->selectedHandIndex == index) {
        state_->clearSelection();
        return;
    }
    // Choosing a card changes its glow, not its place: the anchor given now
    // is the one the popup finds after the rebuild.
    if (anchor) selectedElementRect_ = *anchor;
    state_->selectCard(index);
}

void UnifiedGameController::selectHandCard(std::int64_t index) {
    if (isDisposed()) return;
    state_->selectCard(index);
}

void UnifiedGameController::hoverHandCard(std::optional<std::int64_t> index) {
    if (isDisposed()) return;
    state_->setHoveredCardIndex(index);
}

void UnifiedGameController::discardHandCard(std::int64_t index, const CardPtr& card) {
    if (isDisposed()) return;
    PlayerState* player = state_->humanPlayerState();
    // The index and the card must agree, because the hand may have shifted since the index was
    // taken. The range is checked before the cast to an unsigned type, where a negative index
    // would become huge.
    if (!player || index < 0 || index >= static_cast<std::int64_t>(player->hand.size()) ||
        player->hand[static_cast<std::size_t>(index)] != card)
        return;
    player->discardCardAt(index);
    state_->handCardRemoved(index);
}

void UnifiedGameController::setShowDebugOverlay(bool on) { state_->showDebugOverlay = on; }

}  // namespace veyra
