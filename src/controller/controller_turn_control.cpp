/*
 * Carries the local player's turn commands to the match manager and reports what the turn loop is
 * waiting for. startTurnProcessing launches that loop, humanWait reads its waits, and calls such
 * as pass() and endTurn() are the player's answers to it. Actions that can be refused return a
 * text, which is shown and ends the call with the selection untouched. The set-up helpers at the
 * end bypass the taps and leave messages and redrawing to their caller.
 */
#include "async/detach.h"
#include "base/log.h"
#include "controller/unified_game_controller.h"
#include "model/match/player_state.h"

namespace veyra {

void UnifiedGameController::startTurnProcessing() {
    if (isDisposed() || turnProcessingStarted_) return;
    // The flag is raised before the loop is launched, so a call that comes in while it starts
    // cannot launch a second one.
    turnProcessingStarted_ = true;
    const LifetimeToken token = gameManager_->lifetimeToken();
    detach(gameManager_->startTurnProcessing(), kComponent, token);
}

void UnifiedGameController::endTurn() {
    if (isDisposed() || course_.announcedPhase) return;
    // The game-over pages show the turns played, one for each main phase of
    // player 2 that ends. The AI's loop counts its own; a person on player 2
    // ends theirs here, or the count would read 0 however long they played.
    const GameState* game = gameState();
    // This is read before endTurn(), which may pass the turn on and change currentPlayer.
    const bool player2Human = config.player2Human() && game && game->currentPlayer == Player::player2;
    // endTurn() has to stand first in the condition. Behind player2Human it would be skipped
    // whenever that is false, and player 1's turn would not end.
    if (gameManager_->endTurn() && player2Human && !isDisposed()) ++course_.turnsPlayed;
    state_->clearSelection(true);
    selectedElementRect_.reset();
    notifyListeners();
}

// The first matching wait wins. A response window held by a side that is not human gives none,
// even if the phase below it is also waiting.
HumanWait UnifiedGameController::humanWait() const {
    if (isDisposed()) return HumanWait::none;
    const GameState* game = gameState();
    if (!game || game->phase == GamePhase::gameOver) return HumanWait::none;
    const TurnManager& turns = gameManager_->turnManager();
    // A window can open inside any phase; while it is open the loop waits on it.
    if (const std::optional<Player> holder = turns.priorityHolder())
        return isHumanSide(*holder) ? HumanWait::responseWindow : HumanWait::none;
    if (turns.waitingForStandby()) return HumanWait::standby;
    if (turns.waitingForMainPhaseEnd()) return HumanWait::mainPhase;
    if (turns.waitingForBattleAction()) return HumanWait::battleTurn;
    return HumanWait::none;
}

bool UnifiedGameController::canPass() const {
    const HumanWait wait = humanWait();
    // A main phase or a battle turn cannot be passed, so pass() ignores a call made during one.
    return wait == HumanWait::standby || wait == HumanWait::responseWindow;
}

void UnifiedGameController::pass() {
    if (isDisposed() || !canPass()) return;
    gameManager_->pass();
    if (isDisposed()) return;
    notifyListeners();
}

void UnifiedGameController::endMulliganPhase() {
    if (isDisposed() || course_.announcedPhase || !gameManager_->isInMulliganPhase()) return;
    gameManager_->endMulliganPhase();
    notifyListeners();
}

// The redraw is the local side's, with the controller's random source, so a
// human on player 2 redraws their own hand.
void UnifiedGameController::doMulligan() {
    if (isDisposed() || course_.announcedPhase) return;
    GameState* game = gameState();
    if (!game) return;
    // A refused redraw leaves the mulligan phase open, so the player can still keep the hand
    // through endMulliganPhase().
    if (auto refusal = game->playerState(state_->humanPlayer).mulligan(random_)) {
        showError(*refusal);
        return;
    }
    gameManager_->endMulliganPhase();
    notifyListeners();
}

void UnifiedGameController::togglePause() {
    if (isDisposed()) return;
    isPaused_ = !isPaused_;
    notifyListeners();
}

void UnifiedGameController::onUseUnitAbility(const UnitPtr& unit, std::int64_t abilityIndex,
                                             const CardPtr& cardToDiscard) {
    if (isDisposed()) return;
    if (auto refusal = gameManager_->useActivatedAbility(unit, abilityIndex, cardToDiscard)) {
        showError(*refusal);
        return;
    }
    // Only a successful use closes the popup. After a refusal the unit stays selected, so another
    // ability or discard can be tried.
    state_->clearSelection(true);
    selectedElementRect_.reset();
    notifyListeners();
}

void UnifiedGameController::onUnequipItem(const UnitPtr& unit, std::int64_t slot) {
    if (isDisposed()) return;
    if (auto refusal = gameManager_->unequipItemFromUnit(unit, slot)) {
        showError(*refusal);
        return;
    }
    // The selection and the anchor are kept here and in onUseItem, so the unit's popup can stay
    // open for the next item.
    notifyListeners();
}

void UnifiedGameController::onUseItem(const UnitPtr& unit, std::int64_t slot) {
    if (isDisposed()) return;
    if (auto refusal = gameManager_->useItemAbility(unit, slot)) {
        showError(*refusal);
        return;
    }
    notifyListeners();
}

// A debug aid: no cap on purpose.
void UnifiedGameController::debugAddFlow() {
    GameState* game = gameState();
    if (isDisposed() || !game) return;
    PlayerState& player = game->playerState(state_->humanPlayer);
    player.flow += 1;
    Log::print(kDebugAddedFlow + std::to_string(player.flow));
    notifyListeners();
}

void UnifiedGameController::debugDrawCard() {
    GameState* game = gameState();
    if (isDisposed() || !game) return;
    PlayerState& player = game->playerState(state_->humanPlayer);
    if (player.deck.empty()) {
        showError(kDeckIsEmpty);
        return;
    }
    // The draw can still give no card although the deck was not empty, so the name is read only
    // from a card that exists.
    if (CardPtr card = player.drawCard()) Log::print(kDebugDrewCard + card->name);
    notifyListeners();
}

// This takes no cell and uses a different manager call from the board tap, which places the
// champion on the tapped cell. A refusal is returned and not shown.
std::optional<std::string> UnifiedGameController::placeChampionInSetup() {
    return gameManager_->placeKingDuringSetup();
}

// Unlike the castle tap in handleSetupTap, this does not start the turn loop, so the caller has to
// call startTurnProcessing itself.
std::optional<std::string> UnifiedGameController::placeCastleInSetup(Position cell) {
    return gameManager_->placeCastleDuringSetup(cell);
}

void UnifiedGameController::skipMulligans() {
    GameState* game = gameState();
    if (!game) return;
    // Both sides are marked as having redrawn while their hands stay as dealt. The mulligan phase
    // itself is not ended here.
    game->player1->hasUsedMulligan = true;
    game->player2->hasUsedMulligan = true;
}

}  // namespace veyra
